// The settings that change the game, each played through a whole scripted run on the test
// pictures, against the same run as in 1998; and the setup screen opened over a game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace ts = test_support;

// Three keys cut the intro short, each while its picture shows (with the keys mended, what is
// typed during a picture's wait beyond the key that cuts it is dropped); "n" starts a game.
constexpr char to_the_menu[] = "wait 600\nkey x\nwait 100\nkey x\nwait 100\nkey x\nwait 100\n";
const std::string to_a_game = std::string(to_the_menu) + "key n\nwait 500\n";

// With this seed the game at level 100 is lost at about 3.1 s after its start with 12600 points,
// a place in the default table; the well fills until about 8.7 s after the start, when the
// game-over panel comes up.
constexpr int seed_of_12600_points = 66;

std::string game_to_level_100() {
    std::string script = std::string(to_the_menu) + "key n\n";
    for (int i = 0; i < 10; ++i) script += "wait 5\nkey + + + + + + + + + +\n";
    return script;
}

class GameSettingsTest : public ts::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ts::write_test_pictures();
    }
    ts::RunResult run(const std::string& script, uint64_t limit_ms = 3000, int hundredths = 0) {
        headless::Options options;
        options.out_dir = scratch.path().string();
        options.limit_ms = limit_ms;
        options.hundredths = hundredths;
        return ts::run_program(script, options);
    }
    std::vector<uint8_t> dump(const std::string& name) const {
        return ts::read_dump_pixels(scratch.path() / (name + ".png"));
    }
    static bool ends_with_credits(const ts::RunResult& result) {
        return ts::console_row(result.console_text, 1).rfind(" TARVEL 2 Version", 0) == 0;
    }
};

TEST_F(GameSettingsTest, EscInAGameEndsTheProgramOrGoesBackToTheMenu) {
    struct Case {
        const char* settings;
        const char* then;  // after Esc in a game
        bool ends;
    };
    const Case cases[] = {
        {"", "", true},
        {"set escape=menu\n", "", false},
        // At the menu Esc still quits.
        {"set escape=menu\n", "wait 200\nkey esc\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + c.then);
        ts::RunResult result = run(std::string(c.settings) + to_a_game + "key esc\n" + c.then);
        EXPECT_EQ(ends_with_credits(result), c.ends);
        EXPECT_EQ(result.status, c.ends ? 0 : headless::status_time_limit);
        if (!c.ends) {
            std::vector<uint8_t> last = dump("final");
            ASSERT_EQ(last.size(), platform::surface_size);
            EXPECT_EQ(last[0], ts::menu_colour);
        }
    }
}

// Each pair of runs differs in one key; with the keys as in 1998 or mended, the screens at the
// end are the same or not as the table says.
TEST_F(GameSettingsTest, MendedKeysActAsTheirNamesSay) {
    struct Case {
        const char* what;
        std::string script;
        std::string other;  // the same run with another key
        bool same_in_1998;
        bool same_mended;
    };
    const std::string& game = to_a_game;
    const Case cases[] = {
        // P is the down arrow in 1998; mended, it pauses as p does.
        {"P", game + "key P\nwait 100\n", game + "key down\nwait 100\n", true, false},
        {"P pauses", game + "key P\nwait 100\n", game + "key p\nwait 100\n", false, true},
        // F1 alone starts nothing in 1998; mended, it starts the game as n does.
        {"F1", std::string(to_the_menu) + "key f1\nwait 500\n", std::string(to_the_menu) + "key n\nwait 500\n", false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* keys : {"1998", "mended"}) {
            SCOPED_TRACE(keys);
            std::string set = std::string("set keys=") + keys + "\n";
            run(set + c.script);
            std::vector<uint8_t> first = dump("final");
            run(set + c.other);
            std::vector<uint8_t> second = dump("final");
            ASSERT_EQ(first.size(), platform::surface_size);
            EXPECT_EQ(first == second, std::string(keys) == "1998" ? c.same_in_1998 : c.same_mended);
        }
    }
}

// Keys held into a loss: in 1998 they cut the game-over panel's wait short at once and type
// into the name; mended, they are dropped and the panel stays until a key pressed after it.
// In the name, an arrow and the game's own F10 type letters in 1998 only.
TEST_F(GameSettingsTest, MendedKeysDropWhatIsTypedWhileTheGameDoesNotReadTheKeyboard) {
    struct Case {
        const char* keys;
        bool panel_up;
        const char* name;
    };
    const Case cases[] = {{"1998", false, "ZHDed"}, {"mended", true, "Zed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string script = std::string("set keys=") + c.keys + "\n" + game_to_level_100() + "wait 4500\n";
        for (int i = 0; i < 5; ++i) script += "wait 100\nkey right\n";
        script += "wait 4500\ndump panel\nkey a\nwait 3000\n"
                  "key backspace backspace backspace backspace backspace backspace backspace\n"
                  "type Z\nkey up scan:68\ntype ed\nkey enter\nwait 100\nkey y\nwait 100\nkey q\n";
        ts::RunResult result = run(script, 30000, seed_of_12600_points);
        EXPECT_EQ(result.status, 0);
        std::vector<uint8_t> panel = dump("panel");
        ASSERT_EQ(panel.size(), platform::surface_size);
        EXPECT_EQ(panel[55 * 320 + 90] == ts::game_over_colour, c.panel_up);
        std::string table = ts::read_file("highscor.dat");
        EXPECT_NE(table.find(std::string(c.name) + "  "), std::string::npos) << table;
    }
}

// F10 opens the setup screen over the game, which stands still: the game's screen is the same
// before and after, at the same machine time, and what was changed there holds.
TEST_F(GameSettingsTest, TheSetupScreenFreezesTheGameAndItsChangesHold) {
    ts::RunResult result = run(std::string(to_a_game) +
                               "dump before\nkey f10\ndump setup\nkey enter\ndump changed\nkey esc\ndump after\n"
                               "key esc\nwait 200\n");
    EXPECT_EQ(result.status, headless::status_time_limit);
    EXPECT_FALSE(ends_with_credits(result));
    std::vector<uint8_t> before = dump("before");
    ASSERT_EQ(before.size(), platform::surface_size);
    EXPECT_TRUE(before == dump("after"));
    std::string setup = ts::read_file("setup.txt");
    EXPECT_NE(setup.find("Tarvel 2 - Configuration"), std::string::npos) << setup;
    EXPECT_NE(ts::read_file("setup.txt").find("quitte le jeu"), std::string::npos);
    EXPECT_NE(ts::read_file("changed.txt").find("revient au menu"), std::string::npos);
    // Esc in the game then went back to the menu.
    EXPECT_EQ(dump("final")[0], ts::menu_colour);
}

}  // namespace
