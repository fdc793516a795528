#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "display/video.h"
#include "game/high_score_screen.h"
#include "game/menu_picture.h"
#include "platform/headless/headless.h"
#include "scores/high_score_file.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ts = test_support;

// Whole runs on the test pictures. The start-up report takes 500 ms; three keys cut the
// intro short; "+" takes the game to level 100, where it is lost within seconds.
class WholeProgramTest : public ts::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ts::write_test_pictures();
    }
    ts::RunResult run(const std::string& script, int hundredths) {
        headless::Options options;
        options.hundredths = hundredths;
        options.out_dir = scratch.path().string();
        options.limit_ms = 60000;
        return ts::run_program(script, options);
    }
    static std::string game_to_level_100(const std::string& start) {
        std::string script = "wait 600\nkey x x x\n" + start + "\n";
        for (int i = 0; i < 10; ++i) script += "wait 5\nkey + + + + + + + + + +\n";
        return script;
    }
    std::vector<uint8_t> dump(const std::string& name) const {
        return ts::read_dump_pixels(scratch.path() / (name + ".png"));
    }
    // The high-score screen of this table, as a fresh machine draws it.
    std::vector<uint8_t> table_screen(const HighScoreTable& table) {
        restart();
        video_init();
        draw_menu();
        high_scores = table;
        show_high_scores(0);
        return ts::surface_pixels();
    }
    static bool uniform(const std::vector<uint8_t>& pixels, uint8_t colour) {
        return pixels.size() == platform::surface_size &&
               std::all_of(pixels.begin(), pixels.end(), [colour](uint8_t p) { return p == colour; });
    }
    static bool ends_with_credits(const ts::RunResult& result) {
        return ts::console_row(result.console_text, 1).rfind(" TARVEL 2 Version", 0) == 0;
    }
};

// With the seed of hundredths 66 the game is lost at about 3.7 s with 12600 points, which
// take the eighth place of the default table. The panel is up from about 9.3 s to 19.3 s.
constexpr int seed_of_12600_points = 66;

TEST_F(WholeProgramTest, LostGameTakesANameTypedWithABackspaceAndSavesTheTable) {
    ts::RunResult result = run(game_to_level_100("key n") +
                                   "wait 3400\ndump playing\n"
                                   "wait 7000\ndump game_over\n"
                                   "key a\nwait 1850\ndump wiped\n"
                                   "wait 1000\ntype Zex\nkey backspace\ntype d\nkey enter\n"
                                   "wait 100\ndump table\nkey y\nwait 100\ndump menu\nkey q",
                               seed_of_12600_points);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(ends_with_credits(result));

    HighScoreTable expected = ts::default_table();
    std::copy_backward(expected.begin() + 7, expected.end() - 1, expected.end());
    expected[7] = ts::score_entry(12600, 100, "Zed           ");
    EXPECT_EQ(ts::read_file("highscor.dat"), ts::table_bytes(expected));

    std::vector<uint8_t> playing = dump("playing");
    ASSERT_EQ(playing.size(), platform::surface_size);
    EXPECT_EQ(playing[0], ts::play_field_colour);
    std::vector<uint8_t> game_over = dump("game_over");
    ASSERT_EQ(game_over.size(), platform::surface_size);
    EXPECT_EQ(game_over[55 * 320 + 90], ts::game_over_colour);
    std::vector<uint8_t> wiped = dump("wiped");
    ASSERT_EQ(wiped.size(), platform::surface_size);
    EXPECT_EQ(wiped[55 * 320 + 90], 0);  // the panel is wiped with the rows above the bottom one
    EXPECT_NE(wiped[195 * 320 + 45], 0);
    EXPECT_TRUE(dump("table") == table_screen(expected));
    EXPECT_TRUE(uniform(dump("menu"), ts::menu_colour));
}

TEST_F(WholeProgramTest, ScoreEqualToTheTenthDoesNotEnterAndTheSameTableIsSaved) {
    // A game started by a click in its band, lost with the 12600 points that the tenth has.
    HighScoreTable stored = ts::default_table();
    for (int i = 7; i < 10; ++i) stored[i].score = 12600;
    ts::write_table_file(ts::table_bytes(stored));
    ts::RunResult result = run(game_to_level_100("mouse 200 88 1\nwait 50\nmouse 200 88 0") +
                                   "wait 10000\nkey a\nwait 3000\ndump table\ntype Zed\nkey q",
                               seed_of_12600_points);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(ends_with_credits(result));
    EXPECT_EQ(ts::read_file("highscor.dat"), ts::table_bytes(stored));
    EXPECT_TRUE(dump("table") == table_screen(stored));
}

TEST_F(WholeProgramTest, MenuQuirksAndTheEscThatEndsTheProgram) {
    struct Case {
        const char* script;
        bool ends;  // within the run
        bool game_screen_left;
    };
    const Case cases[] = {
        {"wait 600\nkey x x x\nkey Q\nwait 100\nkey Q", false, false},
        // F1 starts nothing alone, not even with a click that does nothing.
        // A right click in the band, a left click left of column 93, one between two bands.
        {"wait 600\nkey x x x\nmouse 400 88 2\nwait 100\nmouse 184 88 0\nwait 10\nmouse 184 88 1\nwait 100\n"
         "mouse 186 97 0\nwait 10\nmouse 186 97 1",
         false, false},
        {"wait 600\nkey x x x\nkey f1\nwait 100\nmouse 400 140 2", false, false},
        {"wait 600\nkey x x x\nkey f1\nwait 100\nkey z\nwait 100\nkey esc", true, true},
        {"wait 600\nkey x x x\nkey ;\nwait 100\nkey esc", true, true},
        {"wait 600\nkey x x x\nkey q", true, false},
    };
    for (const Case& c : cases) {
        headless::Options options;
        options.out_dir = scratch.path().string();
        options.limit_ms = 3000;
        ts::RunResult result = ts::run_program(c.script, options);
        EXPECT_EQ(result.status, c.ends ? 0 : headless::status_time_limit) << c.script;
        EXPECT_EQ(ends_with_credits(result), c.ends) << c.script;
        std::vector<uint8_t> last = dump("final");
        ASSERT_EQ(last.size(), platform::surface_size) << c.script;
        EXPECT_EQ(last[0], c.game_screen_left ? ts::play_field_colour : ts::menu_colour) << c.script;
    }
}

TEST_F(WholeProgramTest, DirectoryInThePlaceOfTheFileLeavesTheGameWithItsTableInMemory) {
    fs::create_directory("highscor.dat");
    ts::ToolResult result = ts::run_tool("--hundredths 66 --limit-ms 60000",
                                         game_to_level_100("key n") +
                                             "wait 10000\nkey a\nwait 3000\ntype Zed\nkey enter\n"
                                             "wait 100\ndump table\nkey y\nwait 100\nkey h\nwait 100\n"
                                             "dump again\nkey y\nwait 100\nkey q");
    EXPECT_EQ(result.status, 0) << result.stderr_text;
    EXPECT_TRUE(fs::is_directory("highscor.dat"));
    EXPECT_TRUE(fs::is_empty("highscor.dat"));
    EXPECT_FALSE(fs::exists("highscor.dat.new"));
    EXPECT_EQ(std::count(result.stderr_text.begin(), result.stderr_text.end(), '\n'), 1) << result.stderr_text;
    EXPECT_NE(result.stderr_text.find("highscor.dat"), std::string::npos);

    HighScoreTable expected = ts::default_table();
    std::copy_backward(expected.begin() + 7, expected.end() - 1, expected.end());
    expected[7] = ts::score_entry(12600, 100, "Zed           ");
    std::vector<uint8_t> shown = table_screen(expected);
    EXPECT_TRUE(dump("table") == shown);
    EXPECT_TRUE(dump("again") == shown);  // the table from the menu, after the failed save
}

}  // namespace
