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
void save_high_scores();
void reset_high_scores();
