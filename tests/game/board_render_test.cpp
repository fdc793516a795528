#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "display/textures.h"
#include "display/video.h"
#include "game/board_render.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

using namespace test_support;

namespace {

class BoardRenderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        clear_screen(fond_colour);
    }
    // Pixels that differ from the background.
    static int drawn_pixels() {
        int count = 0;
        for (int i = 0; i < platform::surface_size; ++i) count += platform::surface()[i] != fond_colour;
        return count;
    }
};

TEST_F(BoardRenderTest, BoardPaintsEveryCellAndAnEmptyCellOneColumnWider) {
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r) game.board[c][r] = static_cast<uint8_t>((c + r) % 6);
    draw_board();
    EXPECT_TRUE(well_shows_board());
    // Column 14's empty cells reach one pixel past the well; the other rows keep the picture.
    const uint8_t* surface = platform::surface();
    for (int r = 0; r < BOARD_ROWS; ++r) {
        uint8_t expected = game.board[14][r] == CELL_EMPTY ? 0 : fond_colour;
        for (int y = 190 - 10 * r; y < 200 - 10 * r; ++y) {
            EXPECT_EQ(surface[y * 320 + 190], expected) << "row " << r;
            EXPECT_EQ(surface[y * 320 + 39], fond_colour);
            EXPECT_EQ(surface[y * 320 + 191], fond_colour);
        }
    }
    // Drawing it again repairs whatever lay over the well.
    fill_rect(48, 104, 180, 50, 7);
    draw_board();
    EXPECT_TRUE(well_shows_board());
}

TEST_F(BoardRenderTest, PreviewShowsTheNextPieceBottomCellLowest) {
    game.next = {1, 2, 3};
    draw_preview();
    EXPECT_EQ(slot_at(15, 31), 0);
    EXPECT_EQ(slot_at(15, 21), 1);
    EXPECT_EQ(slot_at(15, 11), 2);
    EXPECT_EQ(drawn_pixels(), 300);
}

TEST_F(BoardRenderTest, PieceShowsOnlyItsCellsOnTheBoard) {
    struct Case {
        uint8_t row;
        int cells_shown;
    };
    for (Case test : {Case{0, 3}, Case{17, 3}, Case{18, 2}, Case{19, 1}}) {
        SCOPED_TRACE(test.row);
        game.current = {1, 4, 5};
        game.column = 3;
        game.row = test.row;
        clear_screen(fond_colour);
        draw_piece();
        EXPECT_EQ(drawn_pixels(), 100 * test.cells_shown);
        for (int i = 0; i < test.cells_shown; ++i) EXPECT_EQ(cell_slot(3, test.row + i), game.current[i] - 1);
        erase_piece();
        EXPECT_EQ(drawn_pixels(), 100 * test.cells_shown);
        for (int i = 0; i < test.cells_shown; ++i) EXPECT_EQ(cell_slot(3, test.row + i), TEXTURE_BLANK);
        EXPECT_EQ(game.board, Board{});
    }
}

TEST_F(BoardRenderTest, AJokerShowsAsThreeJokerTiles) {
    game.current = {CELL_JOKER, 2, 3};
    game.column = 0;
    game.row = 4;
    draw_piece();
    game.next = {CELL_JOKER, 1, 1};
    draw_preview();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell_slot(0, 4 + i), TEXTURE_JOKER);
        EXPECT_EQ(slot_at(15, 31 - 10 * i), TEXTURE_JOKER);
    }
}

TEST_F(BoardRenderTest, CountersShowTheirDigits) {
    struct Case {
        uint32_t score;
        uint8_t cleared;
        uint8_t level;
        const char* score_shown;
        const char* cleared_shown;
        const char* level_shown;
    };
    const Case cases[] = {
        {0, 0, 1, "0000000000", "0000", "01"},
        {1234567, 7, 5, "0001234567", "0007", "05"},
        {4294967295u, 255, 100, "4294967295", "0255", "10"},  // only "10" of "100"
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.score_shown);
        clear_screen(fond_colour);
        game.score = test.score;
        game.cleared_count = test.cleared;
        game.level = test.level;
        draw_score();
        draw_cleared_count();
        draw_level();
        EXPECT_EQ(digits_at(225, 20, 10), test.score_shown);
        EXPECT_EQ(digits_at(275, 120, 4), test.cleared_shown);
        EXPECT_EQ(digits_at(295, 70, 2), test.level_shown);
        EXPECT_EQ(drawn_pixels(), 90 * 16);
    }
}

}  // namespace
