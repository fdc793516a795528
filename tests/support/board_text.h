// Wells written as text, for the tests and the benchmarks.
#pragma once

#include <initializer_list>

#include "game/game_state.h"

namespace test_support {

// Rows from the top down, the last one row 0; '.' empty, a digit the cell code. Shorter rows
// and missing rows are empty.
Board board_from(std::initializer_list<const char*> rows);

}  // namespace test_support
