// The soak: whole games one after another on the headless machine, with random keys and
// clicks, and the rules of the well, the score, the level and the table checked as they go.
//
// Each game is played as play_game plays it (new_game, then play_pass until the game is no
// longer being played, the game-over sequence after a lost game, the menu redrawn unless
// it was left with Esc), so that the rules are checked after every pass: after every lock
// the columns are packed, no line of three is left, the 300 cells hold codes 0 to 5; the
// well changes only at a lock; the score never falls and stays a multiple of 5; the level
// stays within 1 to 100. After every lost game the table is the old one, or the old one
// with the new result in its place and the typed name; it is sorted and it is on disk.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

struct SoakSettings {
    int games = 50;
    uint32_t seed = 1;
    // Every session is a fresh start of the machine with its own hundredths of the time of
    // day, so that the game's generator starts from many seeds.
    int games_per_session = 10;
};

struct SoakTally {
    int games = 0;
    int lost = 0;
    int escaped = 0;
    long locks = 0;
    long passes = 0;
    int pauses = 0;
    int names_entered = 0;  // results that entered the table
    int table_views = 0;
    long keys = 0;
    uint64_t machine_ms = 0;
};

// Plays the games in the current directory, which holds data/ and may hold highscor.dat.
// Returns "" when every rule held, else the first broken rule, with the seed, the session,
// the game and the pass where it broke; the same settings play the same games again.
std::string soak(const SoakSettings& settings, SoakTally& tally);

}  // namespace test_support
