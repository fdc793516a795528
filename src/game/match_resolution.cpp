#include "game/match_resolution.h"

#include "game/board_render.h"
#include "game/game_state.h"
#include "input/waits.h"

namespace {

struct Direction {
    int column_step;
    int row_step;
};

// Horizontal, vertical, diagonal, anti-diagonal: every line is found from its lowest or
// leftmost cell, and again from each later cell that still has two equal cells after it.
constexpr Direction directions[] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};

bool on_board(int column, int row) { return column >= 0 && column < BOARD_COLUMNS && row >= 0 && row < BOARD_ROWS; }

int run_length(int column, int row, Direction direction) {
    uint8_t code = game.board[column][row];
    int length = 1;
    int c = column + direction.column_step;
    int r = row + direction.row_step;
    while (on_board(c, r) && game.board[c][r] == code) {
        ++length;
        c += direction.column_step;
        r += direction.row_step;
    }
    return length;
}

// Marks the runs of three or more in board_copy, counting a cell once for every run over it.
void mark_runs() {
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        for (int r = 0; r < BOARD_ROWS; ++r) {
            if (game.board[c][r] == CELL_EMPTY) continue;
            int lengths[4];
            for (int d = 0; d < 4; ++d) lengths[d] = run_length(c, r, directions[d]);
            for (int d = 0; d < 4; ++d) {
                if (lengths[d] < 3) continue;
                for (int i = 0; i < lengths[d]; ++i) {
                    game.board_copy[c + i * directions[d].column_step][r + i * directions[d].row_step] = CELL_EMPTY;
                    ++game.cleared_count;
                }
                game.cleared_any = 1;
            }
        }
    }
}

}  // namespace

void resolve_matches(uint8_t show) {
    game.cleared_any = 1;
    game.chain = 0;
    while (game.cleared_any == 1) {
        game.cleared_count = 0;
        game.cleared_any = 0;
        game.board_copy = game.board;
        mark_runs();
        if (game.cleared_count != 0) {
            ++game.chain;
            if (game.chain >= 2 && game.chain <= 6) game.score += game.chain_bonus[game.chain - 2];
        }
        flash_cleared(show);
        apply_gravity(1);
        if (game.cleared_count != 0) {
            game.score += uint32_t{game.cleared_count} * game.level * 5;
            draw_score();
            draw_cleared_count();
        }
    }
}

void flash_cleared(uint8_t show) {
    const Board saved = game.board;
    bool blink = game.cleared_any == 1 && show == 1;
    // KEPT: the keyboard is not read while the lines blink; keys typed meanwhile act afterwards,
    // unless the keys are mended.
    if (blink) {
        for (int i = 0; i < 6; ++i) {
            game.board = game.board_copy;
            draw_board();
            wait_ticks(1);
            game.board = saved;
            draw_board();
            wait_ticks(1);
        }
    }
    game.board = game.board_copy;
    if (blink) draw_board();
}

void apply_gravity(uint8_t draw) {
    bool moved = true;
    while (moved) {
        moved = false;
        for (int c = 0; c < BOARD_COLUMNS; ++c) {
            for (int r = BOARD_ROWS - 2; r >= 0; --r) {
                if (game.board[c][r] == CELL_EMPTY && game.board[c][r + 1] != CELL_EMPTY) {
                    game.board[c][r] = game.board[c][r + 1];
                    game.board[c][r + 1] = CELL_EMPTY;
                    moved = true;
                }
            }
        }
    }
    if (draw == 1) draw_board();
}
