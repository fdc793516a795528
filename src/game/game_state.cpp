/*
 * Holds the one game record, fills its constant tables and deals and turns pieces. A new game
 * needs next_piece twice, since the first call only fills the preview.
 */
#include "game/game_state.h"

#include "input/chance.h"
#include "platform/platform.h"

GameState game;

void init_tables(uint8_t verbose) {
    static constexpr uint32_t chain_bonuses[CHAIN_BONUS_COUNT] = {100, 300, 1000, 5000, 20000};
    static constexpr uint32_t thresholds[LEVEL_THRESHOLD_COUNT] = {
        500,   1000,  2000,   3000,   4000,   5000,    7500,    10000,   20000,   30000,  40000,
        50000, 75000, 100000, 250000, 500000, 1000000, 2000000, 3000000, 4000000, 5000000};
    for (int i = 0; i < CHAIN_BONUS_COUNT; ++i) game.chain_bonus[i] = chain_bonuses[i];
    for (int i = 0; i < LEVEL_THRESHOLD_COUNT; ++i) game.level_thresholds[i] = thresholds[i];
    if (verbose == 1) platform::console_printf("Ok\r\n");
}

void next_piece() {
    game.column = 7;
    game.row = 19;
    // Must come before the redraw below, or the previewed piece would be lost.
    game.current = game.next;
    for (auto& cell : game.next) cell = static_cast<uint8_t>(random_below(4) + 1);
}

void rotate_piece() {
    Piece old = game.current;
    // Each cell moves down one and the bottom goes on top: {1, 2, 3} becomes {2, 3, 1}.
    game.current = {old[1], old[2], old[0]};
}
