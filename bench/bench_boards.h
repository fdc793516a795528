// Wells to run the game's routines on: random ones and the worst that can be built.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "support/board_text.h"

namespace bench {

using test_support::board_from;

// Every cell a random fruit from 1 to 4.
Board random_full_board(uint32_t seed);
// The lower half random as a new game fills it (0 to 4), then packed.
Board random_half_board(uint32_t seed);
// One fruit in all 300 cells: every cell starts a line in all four directions.
Board one_fruit_board();
// A full well whose bottom row, middle column and both diagonals are one fruit, over a
// filling where no two neighbours match.
Board crossing_lines_board();
// A full well whose resolution finds lines in seven passes: every chain bonus and one pass
// beyond them.
Board seven_pass_chain_board();

}  // namespace bench
