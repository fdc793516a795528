// The game record: the well, the pieces, the counters, the play-loop state and the two
// constant tables.
#pragma once

#include <array>
#include <cstdint>

constexpr int BOARD_COLUMNS = 15;
constexpr int BOARD_ROWS = 20;

enum CellCode : uint8_t {
    CELL_EMPTY = 0,        // 1 to 4: the fruits of pieces
    CELL_FIFTH_FRUIT = 5,  // drawn, never produced
    CELL_JOKER = 6,        // handled when falling, never produced
};

// Column by column, row 0 at the bottom: board[column][row].
using Board = std::array<std::array<uint8_t, BOARD_ROWS>, BOARD_COLUMNS>;
// Index 0 is the bottom cell.
using Piece = std::array<uint8_t, 3>;

enum PlayState : uint8_t {
    PLAYING = 0,
    ESCAPED = 1,
    LOST = 3,
};

constexpr int LEVEL_THRESHOLD_COUNT = 21;  // levels 1 to 21
constexpr int CHAIN_BONUS_COUNT = 5;       // chain steps 2 to 6

struct GameState {
    Piece next;
    Piece current;
    Board board;
    Board board_copy;
    uint8_t state;
    uint8_t key;
    uint8_t column;
    uint8_t row;
    uint8_t landed;
    uint32_t pass_count;
    uint32_t score;
    uint8_t cleared_count;
    uint8_t level;
    uint8_t cleared_any;
    // Entry L - 1 is the score to exceed at level L for the level to rise.
    uint32_t level_thresholds[LEVEL_THRESHOLD_COUNT];
    // Entry s - 2 is the bonus of chain step s.
    uint32_t chain_bonus[CHAIN_BONUS_COUNT];
    int8_t chain;
};

extern GameState game;

void init_tables(uint8_t verbose);
void next_piece();
void rotate_piece();
