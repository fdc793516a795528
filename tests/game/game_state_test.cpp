#include <gtest/gtest.h>

#include "game/game_state.h"
#include "input/chance.h"
#include "support/headless_fixture.h"

namespace {

class GameStateTest : public test_support::HeadlessTest {};

TEST_F(GameStateTest, TablesHoldTheBonusesAndThresholds) {
    init_tables(0);
    EXPECT_EQ(platform::console_column(), 1);  // silent
    const uint32_t bonuses[] = {100, 300, 1000, 5000, 20000};
    for (int i = 0; i < CHAIN_BONUS_COUNT; ++i) EXPECT_EQ(game.chain_bonus[i], bonuses[i]);
    EXPECT_EQ(game.level_thresholds[0], 500u);
    EXPECT_EQ(game.level_thresholds[6], 7500u);
    EXPECT_EQ(game.level_thresholds[13], 100000u);
    EXPECT_EQ(game.level_thresholds[20], 5000000u);
    init_tables(1);
    EXPECT_EQ(test_support::console_row(headless::console_text(), 1).substr(0, 2), "Ok");
}

TEST_F(GameStateTest, NextPieceTakesThePreviewAndDrawsAFreshOne) {
    seed_random(0);
    EXPECT_EQ(game.next, (Piece{0, 0, 0}));
    game.column = 3;
    game.row = 2;
    next_piece();
    EXPECT_EQ(game.current, (Piece{0, 0, 0}));
    Piece preview = game.next;
    next_piece();
    EXPECT_EQ(game.current, preview);
    EXPECT_EQ(game.column, 7);
    EXPECT_EQ(game.row, 19);
    for (int i = 0; i < 300; ++i) {
        next_piece();
        for (uint8_t cell : game.next) {
            EXPECT_GE(cell, 1);
            EXPECT_LE(cell, 4);
        }
    }
}

TEST_F(GameStateTest, RotationMovesCellsDownAndTheBottomToTheTop) {
    game.current = {1, 2, 3};
    rotate_piece();
    EXPECT_EQ(game.current, (Piece{2, 3, 1}));
    rotate_piece();
    EXPECT_EQ(game.current, (Piece{3, 1, 2}));
    rotate_piece();
    EXPECT_EQ(game.current, (Piece{1, 2, 3}));
}

}  // namespace
