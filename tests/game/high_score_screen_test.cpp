#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/pcx.h"
#include "display/video.h"
#include "game/game_state.h"
#include "game/high_score_screen.h"
#include "game/menu_picture.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "scores/high_score_file.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

using test_support::default_table;
using test_support::score_entry;
using test_support::surface_pixels;
using test_support::table_bytes;

class HighScoreScreenTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        test_support::write_test_pictures();
        fresh("");
    }
    // A new machine in graphics mode, on the default table, in memory and in the file.
    void fresh(const std::string& script, headless::Options options = quiet_options()) {
        restart(script, options);
        video_init();
        high_scores = default_table();
        test_support::write_table_file(table_bytes(high_scores));
    }
    // The table screen drawn by hand from the texts it must show: rank, level and score, name.
    static std::vector<uint8_t> table_screen(const std::vector<std::vector<std::string>>& lines) {
        clear_screen(0);
        show_picture("data/highscor.pcx");
        for (size_t i = 0; i < lines.size(); ++i) {
            int32_t y = static_cast<int32_t>(75 + 10 * i);
            draw_text(i < 9 ? 60 : 55, y, 0, (lines[i][0] + "\r\n").c_str(), 0);
            draw_text(110, y, 0, (lines[i][1] + "\r\n").c_str(), 0);
            draw_text(210, y, 0, (lines[i][2] + "\r\n").c_str(), 0);
        }
        return surface_pixels();
    }
    static std::vector<std::vector<std::string>> default_lines() {
        return {{"1", "20    001000000", "Pomalu       "}, {"2", "18    000751340", "Kerbine      "},
                {"3", "16    000512350", "Vostrel      "}, {"4", "15    000123460", "Ilmaro       "},
                {"5", "14    000074000", "Dabrun       "}, {"6", "12    000036500", "Orvane       "},
                {"7", "10    000022140", "Ezmoll       "}, {"8", " 8    000009560", "Gartho       "},
                {"9", " 6    000005525", "Quilmar      "}, {"10", " 4    000002615", "Nurelk       "}};
    }
    static bool all_pixels(uint8_t colour) {
        std::vector<uint8_t> pixels = surface_pixels();
        return std::all_of(pixels.begin(), pixels.end(), [colour](uint8_t p) { return p == colour; });
    }
};

TEST_F(HighScoreScreenTest, TableShowsEveryEntryOverItsPicture) {
    // Names end at a zero byte or after 14 bytes, whatever follows them.
    draw_menu();  // the pointer as the menu leaves it
    high_scores[0] = score_entry(4294967295u, 255, std::string("Al\0xyz", 6));
    high_scores[9] = score_entry(7, 3, "ABCDEFGHIJKLMN", 'Z');
    show_high_scores(0);
    std::vector<uint8_t> shown = surface_pixels();
    EXPECT_TRUE(headless::pointer_visible());
    EXPECT_EQ(headless::palette()[200][0], test_support::test_palette_component(200, 0) >> 2);

    std::vector<std::vector<std::string>> lines = default_lines();
    lines[0] = {"1", "255    4294967295", "Al"};
    lines[9] = {"10", " 3    000000007", "ABCDEFGHIJKLMN"};
    EXPECT_TRUE(shown == table_screen(lines));
}

TEST_F(HighScoreScreenTest, ScoreTakesTheTopmostPlaceItBeatsAndTheTenthDropsOut) {
    struct Case {
        uint32_t score;
        int rank;  // index of the new entry, or -1 when it does not enter
    };
    const Case cases[] = {{0, -1},       {2615, -1},   {2616, 9},      {9560, 8},
                          {1000000, 1},  {751341, 1},  {1000001, 0},   {4294967295u, 0}};
    for (const Case& c : cases) {
        fresh(c.rank < 0 ? "key x" : "key enter\nkey x");
        game.score = c.score;
        game.level = 3;
        enter_high_score();

        HighScoreTable defaults = default_table();
        std::vector<HighScoreEntry> expected(defaults.begin(), defaults.end());
        if (c.rank >= 0) {
            expected.insert(expected.begin() + c.rank, score_entry(c.score, 3, std::string(14, ' ')));
            expected.pop_back();
        }
        HighScoreTable table;
        std::copy(expected.begin(), expected.end(), table.begin());
        EXPECT_EQ(table_bytes(high_scores), table_bytes(table)) << c.score;
        EXPECT_EQ(game.key, 0) << c.score;
        EXPECT_FALSE(key_waiting()) << c.score;  // the key that closed the table is used up
        EXPECT_TRUE(all_pixels(test_support::menu_colour)) << c.score;
    }
}

TEST_F(HighScoreScreenTest, NameEntryKeys) {
    struct Case {
        const char* keys;
        std::string name;
        bool mended = false;
    };
    const Case cases[] = {
        {"key enter", ""},
        {"type ab\nkey backspace\nkey enter", "a"},
        {"type ab\nkey backspace\ntype c\nkey enter", "ac"},
        {"key backspace\ntype x\nkey enter", "x"},
        {"key esc tab byte:0 byte:31\ntype A\nkey enter", "A"},
        {"key up down left right\nkey enter", "HPKM"},
        {"key byte:130 byte:127 byte:255\nkey enter", "\x82\x7F\xFF"},
        // The fourteenth character ends the entry: the next key closes the table.
        {"type abcdefghijklmn", "abcdefghijklmn"},
        {"type abcdefghijklm\nkey backspace\nwait 10\ntype yz", "abcdefghijklyz"},
        {"type Zo\xC3\xA9\nkey enter", "Zo\x82"},
        // With the keys mended, keys without a character type nothing and a letter with an accent
        // types its plain capital; the other bytes above 127 stay as they are.
        {"key up down left right f1\nkey enter", "", true},
        {"type Zo\xC3\xA9\nkey enter", "ZoE", true},
        {"key byte:128 byte:133 byte:144 byte:152 byte:164 byte:165 byte:145 byte:156 byte:166\nkey enter",
         "CAEYNN\x91\x9C\xA6", true},
    };
    for (const Case& c : cases) {
        headless::Options options = quiet_options();
        platform::set_setting(options.settings, platform::SettingName::keys,
                              c.mended ? platform::keys_mended : platform::keys_1998);
        fresh(std::string(c.keys) + "\nkey x", options);
        game.score = 3000;
        game.level = 2;
        enter_high_score();
        std::string expected = c.name + std::string(14 - c.name.size(), ' ');
        EXPECT_EQ(std::string(high_scores[9].name, 14), expected) << c.keys;
        EXPECT_EQ(high_scores[9].terminator, 0) << c.keys;
        EXPECT_EQ(game.key, 0) << c.keys;
        EXPECT_FALSE(key_waiting()) << c.keys;
    }
}

TEST_F(HighScoreScreenTest, DialogIsDrawnOverTheTableAsItWasBeforeTheEntry) {
    fresh("type ab");
    game.score = 751341;
    try {
        enter_high_score();
        FAIL() << "the name entry did not wait for its keys";
    } catch (const headless::Stop&) {
    }
    std::vector<uint8_t> shown = surface_pixels();

    fresh("");
    table_screen(default_lines());
    fill_rect(80, 70, 260, 140, 11);
    draw_rect(80, 70, 260, 140, 15);
    fill_rect(100, 120, 200, 130, 12);
    draw_text(90, 75, 15, "Felicitation, vous etes\r\n", 0);
    draw_text(90, 85, 15, "2 avec un score de: \r\n", 0);
    draw_text(90, 95, 15, "751341 pts\r\n", 0);
    draw_text(100, 110, 15, "Entrer votre nom:\r\n", 0);
    draw_text(100, 122, 15, (" ab" + std::string(12 + 2, ' ') + "\r\n").c_str(), 0);
    EXPECT_TRUE(shown == surface_pixels());
}

TEST_F(HighScoreScreenTest, WaitEndsOnAnyButtonOrOnAKeyOfWhichOneByteIsUsed) {
    struct Case {
        const char* script;
        std::vector<int> bytes_left;
    };
    const Case cases[] = {
        {"mouse 0 0 1\nwait 100\nkey a", {}},  // the key comes after the wait has ended
        {"mouse 0 0 2", {}},
        {"mouse 300 100 3", {}},
        {"wait 500\nkey a b", {'b'}},
        {"wait 500\nkey up\nkey n", {72, 'n'}},
    };
    for (const Case& c : cases) {
        fresh(c.script);
        show_high_scores(1);
        EXPECT_TRUE(all_pixels(test_support::menu_colour)) << c.script;
        EXPECT_TRUE(headless::pointer_visible()) << c.script;
        std::vector<int> left;
        for (size_t i = 0; i < c.bytes_left.size(); ++i) left.push_back(read_key());
        EXPECT_EQ(left, c.bytes_left) << c.script;
        EXPECT_FALSE(key_waiting()) << c.script;
    }

    headless::Options options = quiet_options();
    options.limit_ms = 3000;
    fresh("", options);
    EXPECT_THROW(show_high_scores(1), headless::Stop);  // no time-out of its own
}

}  // namespace
