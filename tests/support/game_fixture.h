// What the game tests share: textures of known colours, the play-field pictures written
// into the scratch directory, boards drawn as text, and readers of the surface.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"
#include "support/board_text.h"
#include "support/headless_fixture.h"

namespace test_support {

// Every texture slot is a solid tile of its own colour, so the surface tells which was drawn.
constexpr uint8_t slot_colour(int slot) { return static_cast<uint8_t>(100 + slot); }
constexpr uint8_t fond_colour = 60;   // all of data/fond.pcx
constexpr uint8_t panel_colour = 61;  // the pause panel in data/autres.pcx

// A headless machine with data/fond.pcx and data/autres.pcx in the scratch directory, the
// textures in their colours, the tables filled and the graphics mode on.
class GameTest : public HeadlessTest {
protected:
    void SetUp() override;
    // A fresh machine with this script, set up as above again.
    void restart_game(const std::string& script_text, headless::Options options = quiet_options());
};


// The colour that fills the width by 10 area at (x, y), or -1 when it is not one colour.
int area_colour(int x, int y, int width = 10);
// The slot whose colour fills the width by 10 area at (x, y), or -1 for anything else.
int slot_at(int x, int y, int width = 10);
// The slot drawn over cell (column, row) of the well.
int cell_slot(int column, int row);
// The digits drawn at x, x + 9, ... in y; '?' where no digit image is.
std::string digits_at(int x, int y, int count);
// Every cell of the well shows what game.board holds (colour 0 for an empty cell), apart
// from the falling piece's place when except_piece is set.
::testing::AssertionResult well_shows_board(bool except_piece = false);

}  // namespace test_support
