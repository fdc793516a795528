// The high-score table and its file, highscor.dat: ten 20-byte records, the same in
// memory and on disk.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the records are little-endian");

constexpr int HIGH_SCORE_NAME_SIZE = 14;
constexpr int HIGH_SCORE_COUNT = 10;

struct HighScoreEntry {
    uint32_t score;
    uint8_t level;
    char name[HIGH_SCORE_NAME_SIZE];  // padded with spaces; ends at a zero byte or after 14
    uint8_t terminator;               // always 0
};
static_assert(sizeof(HighScoreEntry) == 20);

using HighScoreTable = std::array<HighScoreEntry, HIGH_SCORE_COUNT>;
static_assert(sizeof(HighScoreTable) == 200);

extern HighScoreTable high_scores;

void load_high_scores(uint8_t verbose);
// Writes the table in memory as the whole file.
void save_high_scores();
// Puts a new entry into the table as the file holds it now, so that what another game saved
// meanwhile stays, and saves it; the table in memory becomes the saved one.
void save_high_score_entry(const HighScoreEntry& entry);
// Saves the table as the file holds it now, cut or filled to 200 bytes, after a game that
// did not enter it; the table in memory becomes the saved one.
void save_high_scores_as_found();
void reset_high_scores();

// Where a score enters the table: above the first entry, from the top, that it beats, so
// that among equal scores the older entry stays above. HIGH_SCORE_COUNT when it beats none.
uint8_t high_score_rank(const HighScoreTable& table, uint32_t score);
// Moves the entries from rank down by one, the tenth dropping out, and puts the entry's
// score, level and name at rank; the terminators stay where they are.
void insert_high_score(HighScoreTable& table, uint8_t rank, const HighScoreEntry& entry);
