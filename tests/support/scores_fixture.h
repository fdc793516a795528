// Pictures, tables and screen dumps for the tests of the menu, the high scores and the end
// of a game: small pictures in plain colours, so that a test can tell what is on the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scores/high_score_file.h"

namespace test_support {

// The colours of the test pictures.
constexpr uint8_t intro_colours[3] = {1, 2, 3};  // korlogo, present, tarvel2
constexpr uint8_t menu_colour = 4;
constexpr uint8_t play_field_colour = 8;  // around the well, which is colour 0
constexpr uint8_t table_colour = 7;       // the high-score screen
constexpr uint8_t fruit_colour = 20;      // texture slot i is fruit_colour + i, for i 0 to 4
constexpr uint8_t joker_colour = 26;
constexpr uint8_t digit_colour = 30;
constexpr uint8_t game_over_colour = 40;  // the game-over panel, with a see-through hole of colour 0
constexpr uint8_t pause_panel_colour = 41;
// The see-through hole of the game-over panel, in screen coordinates once drawn at (81, 50).
constexpr int panel_hole_left = 101, panel_hole_top = 60, panel_hole_right = 121, panel_hole_bottom = 75;

// The 8-bit components of every test picture's palette: colours far apart, entry 0 black.
uint8_t test_palette_component(int index, int component);
// Writes the eight pictures of the game into ./data.
void write_test_pictures();

// A record as it is written by hand: the name is copied as it is, up to 14 bytes.
HighScoreEntry score_entry(uint32_t score, uint8_t level, const std::string& name, uint8_t terminator = 0);
// The default table, record by record, as it must be in memory and in the file.
HighScoreTable default_table();
std::string table_bytes(const HighScoreTable& table);
void write_table_file(const std::string& bytes);

// The palette indexes of a dumped PNG, row by row; empty when it cannot be read.
std::vector<uint8_t> read_dump_pixels(const std::filesystem::path& path);
// The current surface as a vector, to compare with a dump.
std::vector<uint8_t> surface_pixels();

}  // namespace test_support
