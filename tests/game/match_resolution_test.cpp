#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/video.h"
#include "game/game_state.h"
#include "game/match_resolution.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

using namespace test_support;

namespace {

// One clock tick in microseconds.
constexpr double tick_us = 65536.0 / 1193182.0 * 1e6;

class MatchResolutionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        clear_screen(fond_colour);
    }
    void resolve(const Board& board, uint8_t level, uint8_t show = 0) {
        game.board = board;
        game.level = level;
        game.score = 0;
        resolve_matches(show);
    }
};

// Column 0 stacked so that every removal brings down the next line of three: pairs below,
// the first line in the middle, singles above. passes is 1 to 6.
Board chain_board(int passes) {
    auto code = [](int step) { return static_cast<uint8_t>(step % 2 == 1 ? 1 : 2); };
    Board board{};
    int row = 0;
    for (int step = passes; step >= 2; --step) {
        board[0][row++] = code(step);
        board[0][row++] = code(step);
    }
    for (int i = 0; i < 3; ++i) board[0][row++] = code(1);
    for (int step = 2; step <= passes; ++step) board[0][row++] = code(step);
    return board;
}

TEST_F(MatchResolutionTest, LinesCountEveryCellOnceForEachRunFromIt) {
    struct Case {
        const char* name;
        Board board;
        uint8_t level;
        uint8_t cleared_count;
        uint32_t score;
        Board after;
    };
    const Case cases[] = {
        {"three in row 0", board_from({"2", "111"}), 1, 3, 15, board_from({"2"})},
        {"three in row 0 at level 10", board_from({"111"}), 10, 3, 150, {}},
        {"four in a column", board_from({"1", "1", "1", "1"}), 1, 7, 35, {}},
        {"four in a column at level 10", board_from({"1", "1", "1", "1"}), 10, 7, 350, {}},
        {"a whole row", board_from({"3..3", "222222222222222"}), 1, 117, 585, board_from({"3..3"})},
        {"a row and a column from one cell", board_from({"1", "1", "111"}), 1, 6, 30, {}},
        {"the anti-diagonal from (2, 0)", board_from({"1", "31", "241"}), 1, 3, 15, board_from({"3", "24"})},
        {"the diagonal from (0, 0)", board_from({"..1", ".13", "124"}), 1, 3, 15, board_from({"..3", ".24"})},
        {"the right edge", board_from({"............111"}), 1, 3, 15, {}},
        {"an L is no line", board_from({"1", "112"}), 1, 0, 0, board_from({"1", "112"})},
        {"three whole rows, counted modulo 256", board_from({"111111111111111", "111111111111111",
                                                             "111111111111111"}),
         1, 474 % 256, 474 % 256 * 5, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        resolve(test.board, test.level);
        EXPECT_EQ(game.cleared_count, 0);  // the last pass found nothing
        EXPECT_EQ(game.score, test.score);
        EXPECT_EQ(game.board, test.after);
        EXPECT_TRUE(well_shows_board());
        // The counter shows the count of the last pass that found runs.
        if (test.cleared_count != 0) {
            std::string count = std::to_string(test.cleared_count);
            EXPECT_EQ(digits_at(275, 120, 4), std::string(4 - count.size(), '0') + count);
        }
    }
}

TEST_F(MatchResolutionTest, AColumnEndingInTheTopRowIsALine) {
    Board board{};
    for (int r = 0; r < 17; ++r) board[14][r] = static_cast<uint8_t>(2 + r % 2);
    for (int r = 17; r < 20; ++r) board[14][r] = 1;
    Board after = board;
    for (int r = 17; r < 20; ++r) after[14][r] = CELL_EMPTY;
    resolve(board, 1);
    EXPECT_EQ(game.score, 15u);
    EXPECT_EQ(game.board, after);
}

TEST_F(MatchResolutionTest, ChainBonusesFromTheSecondToTheSixthPass) {
    struct Case {
        int passes;
        uint32_t bonus;
    };
    for (Case test : {Case{1, 0}, Case{2, 100}, Case{3, 400}, Case{4, 1400}, Case{5, 6400}, Case{6, 26400}}) {
        SCOPED_TRACE(test.passes);
        resolve(chain_board(test.passes), 1);
        EXPECT_EQ(game.chain, test.passes);
        EXPECT_EQ(game.score, 15u * test.passes + test.bonus);
        EXPECT_EQ(game.board, Board{});
    }
    // Two more cells on the six-pass column come down after the sixth pass onto a line in
    // row 0: a seventh pass, with no bonus of its own.
    Board board = chain_board(6);
    board[0][18] = 3;
    board[0][19] = 4;
    board[1][0] = 3;
    board[2][0] = 3;
    resolve(board, 1);
    EXPECT_EQ(game.chain, 7);
    EXPECT_EQ(game.score, 15u * 7 + 26400);
    EXPECT_EQ(game.board, board_from({"4"}));
}

TEST_F(MatchResolutionTest, ABoardWithoutRunsIsOnlyDrawn) {
    game.cleared_count = 9;
    game.score = 1234;
    game.level = 3;
    game.board = board_from({"21", "12"});
    Board before = game.board;
    resolve_matches(1);
    EXPECT_EQ(game.board, before);
    EXPECT_EQ(game.chain, 0);
    EXPECT_EQ(game.score, 1234u);
    EXPECT_EQ(game.cleared_count, 0);
    EXPECT_TRUE(well_shows_board());
    EXPECT_EQ(headless::now_us(), 0u);  // nothing blinked
    EXPECT_EQ(area_colour(225, 20, 90), fond_colour);
    EXPECT_EQ(area_colour(275, 120, 36), fond_colour);
}

TEST_F(MatchResolutionTest, ShownLinesBlinkTwelveTicksThenFall) {
    resolve(board_from({"2", "111"}), 1, 1);
    uint64_t elapsed = headless::now_us();
    EXPECT_GT(elapsed, 11 * tick_us);
    EXPECT_LT(elapsed, 12 * tick_us + 1000);
    EXPECT_EQ(game.board, board_from({"2"}));
    EXPECT_TRUE(well_shows_board());
    EXPECT_EQ(digits_at(225, 20, 10), "0000000015");
    EXPECT_EQ(digits_at(275, 120, 4), "0003");

    // Without the animation no time passes at all.
    uint64_t start = headless::now_us();
    resolve(board_from({"2", "111"}), 1, 0);
    EXPECT_EQ(headless::now_us(), start);
}

TEST_F(MatchResolutionTest, GravityPacksEveryColumnInOrder) {
    game.board = board_from({"1.4", "...", "3.2", ".5.", "2.."});
    apply_gravity(0);
    EXPECT_EQ(game.board, board_from({"1..", "3.4", "252"}));
    EXPECT_EQ(area_colour(40, 0, 150), fond_colour);  // nothing drawn
    apply_gravity(1);
    EXPECT_TRUE(well_shows_board());
}

}  // namespace
