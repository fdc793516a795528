#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "display/textures.h"
#include "display/video.h"
#include "game/game_state.h"
#include "game/play_loop.h"
#include "input/chance.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "platform/pc_keys.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

using namespace test_support;

namespace {

constexpr platform::Key right_key = pc_keys::right;
constexpr platform::Key left_key = pc_keys::left;
constexpr platform::Key down_key = pc_keys::down;
constexpr platform::Key up_key = pc_keys::up;
constexpr platform::Key plus_key{'+', 13};
constexpr platform::Key minus_key{'-', 12};

class PlayLoopTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        clear_screen(fond_colour);
    }
    // A game in progress at level 1: the piece (1, 2, 3) falling at (column, row).
    static void set_game(const Board& board, uint8_t column, uint8_t row) {
        game.board = board;
        game.current = {1, 2, 3};
        game.next = {4, 4, 1};
        game.column = column;
        game.row = row;
        game.level = 1;
        game.score = 0;
        game.pass_count = 0;
        game.state = PLAYING;
    }
    static void pass_with(platform::Key key) {
        headless::push_key(key);
        play_pass();
    }
};

// A stack of height cells in a column, in two fruits that never line up with the piece.
void stack(Board& board, int column, int height) {
    for (int r = 0; r < height; ++r) board[column][r] = static_cast<uint8_t>(4 + r % 2);
}

TEST_F(PlayLoopTest, SidewaysMovesLookBesideTheBottomCell) {
    struct Case {
        const char* name;
        uint8_t column;
        int beside_height;  // of the column the piece moves towards
        platform::Key key;
        uint8_t column_after;
    };
    const Case cases[] = {
        {"right", 7, 0, right_key, 8},
        {"left", 7, 0, left_key, 6},
        {"right over a lower stack", 7, 10, right_key, 8},
        {"right into a stack", 7, 11, right_key, 7},
        {"left into a stack", 7, 11, left_key, 7},
        {"right onto the last column", 13, 0, right_key, 14},
        {"left onto the first column", 1, 0, left_key, 0},
        {"right at column 14", 14, 0, right_key, 14},
        {"left at column 0", 0, 0, left_key, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Board board{};
        int beside = test.column + (test.key.scan == right_key.scan ? 1 : -1);
        if (beside >= 0 && beside < BOARD_COLUMNS) stack(board, beside, test.beside_height);
        set_game(board, test.column, 10);
        clear_screen(fond_colour);
        pass_with(test.key);
        EXPECT_EQ(game.key, test.key.scan);
        EXPECT_EQ(game.column, test.column_after);
        EXPECT_EQ(game.row, 10);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cell_slot(game.column, 10 + i), game.current[i] - 1);
            if (test.column_after != test.column) {
                EXPECT_EQ(cell_slot(test.column, 10 + i), TEXTURE_BLANK);
            }
        }
    }
}

TEST_F(PlayLoopTest, ThePieceFallsOnceEveryFallLimitPlusOnePasses) {
    struct Case {
        uint8_t level;
        uint32_t passes;
    };
    for (Case test : {Case{1, 10001}, Case{2, 5001}, Case{10, 1001}, Case{100, 101}}) {
        SCOPED_TRACE(int{test.level});
        set_game({}, 7, 15);
        game.level = test.level;
        uint64_t start = headless::now_us();
        for (uint32_t i = 1; i < test.passes; ++i) play_pass();
        EXPECT_EQ(game.row, 15);
        EXPECT_EQ(game.pass_count, test.passes - 1);
        play_pass();
        EXPECT_EQ(game.row, 14);
        EXPECT_EQ(game.pass_count, 0u);
        // One keyboard poll a pass.
        EXPECT_EQ(headless::now_us() - start, uint64_t{test.passes} * platform::poll_cost_us);
    }
    // The down arrow falls at once and starts the count again.
    set_game({}, 7, 15);
    for (int i = 0; i < 500; ++i) play_pass();
    pass_with(down_key);
    EXPECT_EQ(game.row, 14);
    EXPECT_EQ(game.pass_count, 0u);
}

TEST_F(PlayLoopTest, ARestingPieceLocksUpToRow17AndLosesAbove) {
    struct Case {
        int height;  // of column 7
        bool locks;
    };
    for (Case test : {Case{0, true}, Case{16, true}, Case{17, true}, Case{18, false}, Case{19, false}}) {
        SCOPED_TRACE(test.height);
        Board board{};
        stack(board, 7, test.height);
        set_game(board, 7, 19);
        // Down to the stack: the piece rests there unlocked until the next fall step.
        for (int row = 18; row >= test.height; --row) pass_with(down_key);
        EXPECT_EQ(game.row, test.height);
        EXPECT_EQ(game.board, board);
        EXPECT_EQ(game.state, PLAYING);
        pass_with(down_key);
        EXPECT_EQ(game.landed, 1);
        if (test.locks) {
            for (int i = 0; i < 3; ++i) board[7][test.height + i] = static_cast<uint8_t>(1 + i);
            EXPECT_EQ(game.state, PLAYING);
            EXPECT_EQ(game.current, (Piece{4, 4, 1}));
            EXPECT_EQ(game.column, 7);
            EXPECT_EQ(game.row, 19);
            EXPECT_EQ(slot_at(15, 31), game.next[0] - 1);  // the new next piece in the preview
        } else {
            EXPECT_EQ(game.state, LOST);
            EXPECT_EQ(game.row, test.height);
        }
        EXPECT_EQ(game.board, board);
    }
}

TEST_F(PlayLoopTest, APieceMovedOffTheStackFallsOn) {
    Board board{};
    stack(board, 7, 5);
    set_game(board, 7, 6);
    pass_with(down_key);
    EXPECT_EQ(game.row, 5);  // resting on the stack, not yet locked
    pass_with(right_key);
    EXPECT_EQ(game.column, 8);
    pass_with(down_key);
    EXPECT_EQ(game.row, 4);
    EXPECT_EQ(game.board, board);
    for (int i = 0; i < 4; ++i) pass_with(down_key);
    EXPECT_EQ(game.row, 0);
    pass_with(down_key);
    for (int i = 0; i < 3; ++i) board[8][i] = static_cast<uint8_t>(1 + i);
    EXPECT_EQ(game.board, board);
}

TEST_F(PlayLoopTest, LevelKeysAndTheScoreSetTheLevelInOnePass) {
    struct Case {
        const char* name;
        uint8_t level;
        uint32_t score;
        bool with_key;
        platform::Key key;
        uint8_t level_after;
        const char* shown;  // "??" when the level was not drawn
    };
    const Case cases[] = {
        {"plus", 1, 0, true, plus_key, 2, "02"},
        {"plus at 100", 100, 0, true, plus_key, 100, "??"},
        {"minus", 5, 0, true, minus_key, 4, "04"},
        {"minus at 1", 1, 0, true, minus_key, 1, "??"},
        {"minus below the score's level", 2, 1500, true, minus_key, 2, "02"},
        {"score at the threshold", 1, 500, false, {}, 1, "??"},
        {"score past the threshold", 1, 501, false, {}, 2, "02"},
        {"one level a pass", 1, 1000000, false, {}, 2, "02"},
        {"past the last threshold", 21, 5000001, false, {}, 22, "22"},
        {"plus then the score", 20, 5000001, true, plus_key, 22, "22"},
        {"no threshold above 21", 22, 4294967295u, false, {}, 22, "??"},
        {"no threshold at 100", 100, 4294967295u, false, {}, 100, "??"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        clear_screen(fond_colour);
        set_game({}, 7, 10);
        game.level = test.level;
        game.score = test.score;
        if (test.with_key)
            pass_with(test.key);
        else
            play_pass();
        EXPECT_EQ(game.level, test.level_after);
        EXPECT_EQ(digits_at(295, 70, 2), test.shown);
    }
}

TEST_F(PlayLoopTest, TheFallTestUsesTheLevelTheKeysLeave) {
    set_game({}, 7, 10);
    game.pass_count = 5000;
    pass_with(plus_key);  // pass 5001 is past level 2's limit
    EXPECT_EQ(game.row, 9);

    set_game({}, 7, 10);
    game.level = 2;
    game.pass_count = 5000;
    pass_with(minus_key);  // but not past level 1's
    EXPECT_EQ(game.row, 10);
    EXPECT_EQ(game.pass_count, 5001u);
}

TEST_F(PlayLoopTest, ARotationInAPassWithALockTurnsTheNewPiece) {
    Board board{};
    stack(board, 7, 17);
    set_game(board, 7, 17);
    game.pass_count = 10000;
    pass_with(up_key);
    EXPECT_EQ(game.board[7][17], 1);
    EXPECT_EQ(game.current, (Piece{4, 1, 4}));
}

// Counts the pause panel's pixels as they are drawn.
PutPixelRoutine drawing_put_pixel = nullptr;
int panel_pixels_inside = 0;
int panel_pixels_outside = 0;
void counting_put_pixel(int32_t x, int32_t y, int32_t colour) {
    if (colour == panel_colour) {
        bool inside = x >= 48 && x <= 180 && y >= 50 && y <= 104;
        ++(inside ? panel_pixels_inside : panel_pixels_outside);
    }
    drawing_put_pixel(x, y, colour);
}

TEST_F(PlayLoopTest, APauseEndedByAnArrowLeavesItsSecondByteForALaterKey) {
    restart_game("key p\nwait 100\nkey up\nwait 100\nkey x");
    set_game(board_from({"1", "12", "213"}), 3, 10);
    drawing_put_pixel = put_pixel;
    put_pixel = counting_put_pixel;
    play_pass();
    put_pixel = drawing_put_pixel;
    EXPECT_EQ(panel_pixels_inside, 133 * 55);
    EXPECT_EQ(panel_pixels_outside, 0);
    EXPECT_TRUE(well_shows_board());  // the panel is gone, the piece not yet drawn again
    EXPECT_GE(headless::now_us(), 100000u);

    // The held 72 is not seen until the next key arrives at 200 ms; then it turns the piece.
    while (game.current == Piece{1, 2, 3} && headless::now_us() < 400000) play_pass();
    EXPECT_GE(headless::now_us(), 200000u);
    EXPECT_LT(headless::now_us(), 200200u);
    EXPECT_EQ(game.key, 72);
    EXPECT_EQ(game.current, (Piece{2, 3, 1}));
    EXPECT_EQ(key_waiting(), 1);  // the "x" comes in a later pass
    play_pass();
    EXPECT_EQ(game.key, 'x');
}

TEST_F(PlayLoopTest, AJokerTakesTheFruitItLandsOnOffTheBoard) {
    set_game(board_from({"2", "2", "1", "23", "31..1..2"}), 0, 5);
    game.current = {CELL_JOKER, CELL_JOKER, CELL_JOKER};
    lock_piece();
    EXPECT_EQ(game.board, board_from({"13", "31..1"}));
    EXPECT_EQ(game.current, (Piece{4, 4, 1}));

    // At row 0 it lands on nothing and takes nothing.
    Board before = game.board;
    game.column = 10;
    game.row = 0;
    game.current = {CELL_JOKER, 1, 1};
    lock_piece();
    EXPECT_EQ(game.board, before);
}

class NewGameTest : public GameTest {};

bool columns_packed() {
    for (const auto& column : game.board)
        for (int r = 1; r < BOARD_ROWS; ++r)
            if (column[r] != CELL_EMPTY && column[r - 1] == CELL_EMPTY) return false;
    return true;
}

bool has_line_of_three() {
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (const auto& step : steps) {
                int c2 = c + 2 * step[0];
                int r2 = r + 2 * step[1];
                if (c2 < 0 || c2 >= BOARD_COLUMNS || r2 >= BOARD_ROWS || game.board[c][r] == CELL_EMPTY) continue;
                if (game.board[c + step[0]][r + step[1]] == game.board[c][r] && game.board[c2][r2] == game.board[c][r])
                    return true;
            }
    return false;
}

TEST_F(NewGameTest, StartsOnAPackedBoardWithoutLinesAndFreshCounters) {
    for (int seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        headless::Options options = quiet_options();
        options.hundredths = seed;
        restart_game("", options);
        seed_random(0);
        game.score = 777;
        game.level = 9;
        new_game();
        EXPECT_TRUE(columns_packed());
        EXPECT_FALSE(has_line_of_three());
        int cells = 0;
        for (const auto& column : game.board)
            for (int r = 0; r < BOARD_ROWS; ++r) {
                EXPECT_TRUE(r < 10 || column[r] == CELL_EMPTY);
                cells += column[r] != CELL_EMPTY;
            }
        EXPECT_GT(cells, 0);
        EXPECT_EQ(game.score, 0u);
        EXPECT_EQ(game.level, 1);
        EXPECT_EQ(game.cleared_count, 0);
        EXPECT_EQ(game.pass_count, 0u);
        EXPECT_EQ(game.state, PLAYING);
        EXPECT_EQ(game.column, 7);
        EXPECT_EQ(game.row, 19);
        for (uint8_t cell : game.current) EXPECT_TRUE(cell >= 1 && cell <= 4);

        EXPECT_EQ(platform::surface()[0], fond_colour);  // the play field is shown
        EXPECT_TRUE(well_shows_board(true));
        EXPECT_EQ(cell_slot(7, 19), game.current[0] - 1);  // only the bottom cell shows
        for (int i = 0; i < 3; ++i) EXPECT_EQ(slot_at(15, 31 - 10 * i), game.next[i] - 1);
        EXPECT_EQ(digits_at(225, 20, 10), "0000000000");
        EXPECT_EQ(digits_at(295, 70, 2), "01");
        EXPECT_EQ(digits_at(275, 120, 4), "0000");
    }
}

TEST_F(NewGameTest, EscLeavesTheGameWithItsKeyAndWithoutTheMenu) {
    // Right at 50 ms; the first timed fall at pass 10001, 1000.1 ms; Esc at 1100 ms.
    restart_game("wait 50\nkey right\nwait 1050\nkey esc");
    // No data/menu.pcx here: drawing the menu would end the program.
    EXPECT_NO_THROW(play_game());
    EXPECT_EQ(game.key, 27);
    EXPECT_EQ(game.state, ESCAPED);
    EXPECT_EQ(game.column, 8);
    EXPECT_EQ(game.row, 18);
    EXPECT_GE(headless::now_us(), 1100000u);
    EXPECT_LT(headless::now_us(), 1101000u);
    EXPECT_EQ(cell_slot(8, 18), game.current[0] - 1);
    EXPECT_EQ(cell_slot(8, 19), game.current[1] - 1);
    EXPECT_EQ(cell_slot(7, 19), TEXTURE_BLANK);
}

}  // namespace
