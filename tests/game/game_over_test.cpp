#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "display/pcx.h"
#include "display/textures.h"
#include "display/video.h"
#include "game/game_over.h"
#include "game/game_state.h"
#include "input/chance.h"
#include "platform/headless/headless.h"
#include "scores/high_score_file.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace ts = test_support;

class GameOverTest : public ts::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ts::write_test_pictures();
    }
    // A lost game on the play field: a board of its own, the default table.
    void fresh(const std::string& script, int hundredths = 0) {
        headless::Options options = quiet_options();
        options.hundredths = hundredths;
        restart(script, options);
        seed_random(0);
        load_textures(0);
        video_init();
        show_picture("data/fond.pcx");
        // The table as the start-up report leaves it, in memory and in the file.
        high_scores = ts::default_table();
        ts::write_table_file(ts::table_bytes(high_scores));
        for (int c = 0; c < BOARD_COLUMNS; ++c)
            for (int r = 0; r < 5; ++r) game.board[c][r] = static_cast<uint8_t>(1 + (c + r) % 4);
        game.score = 0;
        game.level = 7;
    }
    std::vector<uint8_t> dump(const std::string& name) const {
        return ts::read_dump_pixels(scratch.path() / (name + ".png"));
    }
    // The one colour of the 10 by 10 area at (x, y), or -1.
    static int area(const std::vector<uint8_t>& pixels, int x, int y) {
        if (pixels.size() != platform::surface_size) return -1;
        int colour = pixels[y * 320 + x];
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                if (pixels[(y + j) * 320 + x + i] != colour) return -1;
        return colour;
    }
    static int cell(const std::vector<uint8_t>& pixels, int column, int row) {
        return area(pixels, 40 + 10 * column, 190 - 10 * row);
    }
    static bool under_panel(int column, int row) {
        int x = 40 + 10 * column, y = 190 - 10 * row;
        return x + 9 >= 81 && x <= 151 && y + 9 >= 50 && y <= 98;
    }
};

TEST_F(GameOverTest, SpiralFillPanelTenSecondsWipeThenTheTableAndTheSave) {
    fresh("wait 105\ndump row\nwait 250\ndump column\nwait 5345\ndump panel\nwait 10200\ndump waited\n"
          "wait 1950\ndump wiped\nwait 650\nkey x");
    Board board = game.board;
    game_over_sequence();

    // Row 0 from the right, then column 0 upwards.
    std::vector<uint8_t> row = dump("row");
    int tile = cell(row, 14, 0);
    ASSERT_GE(tile, ts::fruit_colour + 1);
    ASSERT_LE(tile, ts::fruit_colour + 4);  // never the fruit of slot 0
    for (int c = 0; c < BOARD_COLUMNS; ++c) EXPECT_EQ(cell(row, c, 0) == tile, c >= 4) << c;
    std::vector<uint8_t> column = dump("column");
    for (int r = 0; r < BOARD_ROWS; ++r) EXPECT_EQ(cell(column, 0, r), tile) << r;
    EXPECT_NE(cell(column, 1, 19), tile);

    // The whole well in the tile, the panel over it, the tile through the panel's holes.
    for (const char* name : {"panel", "waited"}) {
        std::vector<uint8_t> shown = dump(name);
        for (int c = 0; c < BOARD_COLUMNS; ++c)
            for (int r = 0; r < BOARD_ROWS; ++r)
                EXPECT_TRUE(under_panel(c, r) || cell(shown, c, r) == tile) << name << " " << c << " " << r;
        for (int y = 50; y <= 98; ++y)
            for (int x = 81; x <= 151; ++x) {
                bool hole = x >= ts::panel_hole_left && x <= ts::panel_hole_right && y >= ts::panel_hole_top &&
                            y <= ts::panel_hole_bottom;
                ASSERT_EQ(shown[y * 320 + x], hole ? tile : ts::game_over_colour) << name << " " << x << " " << y;
            }
    }

    // Rows 19 to 1 blank, row 0 still in the tile.
    std::vector<uint8_t> wiped = dump("wiped");
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        EXPECT_EQ(cell(wiped, c, 0), tile) << c;
        for (int r = 1; r < BOARD_ROWS; ++r) EXPECT_EQ(cell(wiped, c, r), 0) << c << " " << r;
    }

    // The score does not enter: the table waits for the x at 18.5 s, then the menu and the save.
    EXPECT_GE(headless::now_us(), 18500000u);
    EXPECT_LT(headless::now_us(), 18510000u);
    EXPECT_EQ(platform::surface()[0], ts::menu_colour);
    EXPECT_EQ(game.key, 0);
    EXPECT_TRUE(game.board == board);
    EXPECT_EQ(game.score, 0u);
    EXPECT_EQ(game.level, 7);
    EXPECT_EQ(ts::read_file("highscor.dat"), ts::table_bytes(ts::default_table()));
}

TEST_F(GameOverTest, TileIsAFruitOfSlotsOneToFourChosenEachTime) {
    std::set<int> tiles;
    for (int hundredths = 0; hundredths < 12; ++hundredths) {
        fresh("wait 5620\ndump filled\nkey x\nwait 10\nkey x", hundredths);
        game_over_sequence();
        std::vector<uint8_t> filled = dump("filled");
        int tile = cell(filled, 0, 0);
        for (int c = 0; c < BOARD_COLUMNS; ++c)
            for (int r = 0; r < BOARD_ROWS; ++r)
                ASSERT_TRUE(under_panel(c, r) || cell(filled, c, r) == tile) << hundredths;
        tiles.insert(tile - ts::fruit_colour);
    }
    EXPECT_EQ(tiles, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(GameOverTest, MissingPanelSheetDrawsNoPanelAndTheSequenceGoesOn) {
    std::filesystem::remove("data/autres.pcx");
    fresh("wait 5700\ndump filled\nkey x\nwait 10\nkey x");
    game_over_sequence();
    std::vector<uint8_t> filled = dump("filled");
    int tile = cell(filled, 0, 0);
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r) EXPECT_EQ(cell(filled, c, r), tile) << c << " " << r;
    EXPECT_EQ(platform::surface()[0], ts::menu_colour);
}

// The leak checker at the end of this test's process fails it if the panel outlives the stop.
TEST_F(GameOverTest, ProgramStoppedDuringTheFillHoldsNoPanel) {
    headless::Options options = quiet_options();
    options.limit_ms = 2000;
    restart("", options);
    video_init();
    EXPECT_THROW(game_over_sequence(), headless::Stop);
}

TEST_F(GameOverTest, KeyDuringTheFillCutsTheWaitAndAHeldByteIsTyped) {
    struct Case {
        const char* script;
        uint32_t score;
        uint64_t end_ms;  // the fill ends at 5.6 s, the wipe 1.9 s after the wait
        const char* name;  // of the new tenth entry, or null when the score does not enter
    };
    const Case cases[] = {
        {"wait 1000\nkey a\nwait 8000\nkey x", 0, 9000, nullptr},
        {"wait 1000\nkey up\nwait 6000\ntype bc\nkey enter\nwait 100\nkey x", 5000, 7500, "Hbc           "},
        {"wait 15000\nkey a\nwait 3000\nkey x", 0, 18000, nullptr},  // pressed during the wait
    };
    for (const Case& c : cases) {
        fresh(c.script);
        game.score = c.score;
        game_over_sequence();
        EXPECT_GE(headless::now_us(), c.end_ms * 1000) << c.script;
        EXPECT_LT(headless::now_us(), c.end_ms * 1000 + 10000) << c.script;
        HighScoreTable expected = ts::default_table();
        if (c.name) expected[9] = ts::score_entry(c.score, 7, c.name);
        EXPECT_EQ(ts::table_bytes(high_scores), ts::table_bytes(expected)) << c.script;
        EXPECT_EQ(ts::read_file("highscor.dat"), ts::table_bytes(expected)) << c.script;
        EXPECT_EQ(game.key, 0) << c.script;
    }
}

// The table is saved as soon as the name is in: a program ended while the new table is
// shown (the window closed, a signal) has already kept the entry.
TEST_F(GameOverTest, EntryIsSavedBeforeTheTableWaits) {
    fresh("wait 1000\nkey up\nwait 6000\ntype bc\nkey enter");
    game.score = 5000;
    EXPECT_ANY_THROW(game_over_sequence());  // the script ends while the table waits
    HighScoreTable expected = ts::default_table();
    expected[9] = ts::score_entry(5000, 7, "Hbc           ");
    EXPECT_EQ(ts::read_file("highscor.dat"), ts::table_bytes(expected));
}

}  // namespace
