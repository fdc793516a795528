#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/video.h"
#include "game/game_state.h"
#include "game/menu_picture.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/headless/headless.h"
#include "shell/intro.h"
#include "shell/menu.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

using test_support::read_dump_pixels;

class MenuTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        test_support::write_test_pictures();
    }
    void fresh(const std::string& script, uint64_t limit_ms) {
        headless::Options options = quiet_options();
        options.limit_ms = limit_ms;
        restart(script, options);
        video_init();
    }

    struct MenuRun {
        int returned_at;  // the event, counted from 1, after which the menu returned; 0: never
        bool game_started;
    };
    // One event line every 100 ms: the time at which the menu returns tells which one ended it.
    MenuRun run_menu(const std::vector<std::string>& events) {
        std::string script;
        for (const std::string& event : events) script += "wait 100\n" + event + "\n";
        fresh(script, 100 * (events.size() + 2));
        MenuRun run{0, false};
        try {
            menu_loop();
            run.returned_at = static_cast<int>(headless::now_us() / 100000);
        } catch (const headless::Stop&) {
        }
        run.game_started = game.level != 0;  // a new game starts at level 1
        return run;
    }
    static bool uniform(const std::vector<uint8_t>& pixels, uint8_t colour) {
        return pixels.size() == platform::surface_size &&
               std::all_of(pixels.begin(), pixels.end(), [colour](uint8_t p) { return p == colour; });
    }
};

TEST_F(MenuTest, IntroShowsEachPictureForItsTimeAndAKeyCutsOneShort) {
    fresh("wait 4900\ndump a\nwait 200\ndump b\nwait 3800\ndump c\nwait 200\ndump d\nwait 6800\ndump e", 60000);
    intro_slideshow();
    EXPECT_GE(headless::now_us(), 16000000u);
    EXPECT_LT(headless::now_us(), 16010000u);
    const std::pair<const char*, uint8_t> shown[] = {
        {"a", test_support::intro_colours[0]}, {"b", test_support::intro_colours[1]},
        {"c", test_support::intro_colours[1]}, {"d", test_support::intro_colours[2]},
        {"e", test_support::intro_colours[2]}};
    for (const auto& [dump, colour] : shown)
        EXPECT_TRUE(uniform(read_dump_pixels(scratch.path() / (std::string(dump) + ".png")), colour)) << dump;
    EXPECT_TRUE(uniform(test_support::surface_pixels(), 0));

    struct Case {
        const char* script;
        uint64_t end_ms;
        int held;  // the byte left for the menu, or -1
        bool key_left;
    };
    const Case cases[] = {
        {"wait 1000\nkey a", 12000, -1, false},
        {"wait 1000\nkey a\nwait 1000\nkey b\nwait 1000\nkey c", 3000, -1, false},
        // The 0 of an arrow key ends a picture; its second byte ends nothing and waits for the menu.
        {"wait 1000\nkey up", 12000, 72, false},
        // Keys pressed before a picture is shown end it as soon as its wait begins.
        {"key a b c d", 0, -1, true},
    };
    for (const Case& c : cases) {
        fresh(c.script, 60000);
        intro_slideshow();
        EXPECT_GE(headless::now_us(), c.end_ms * 1000) << c.script;
        EXPECT_LT(headless::now_us(), c.end_ms * 1000 + 10000) << c.script;
        if (c.held >= 0) {
            EXPECT_EQ(read_key(), c.held) << c.script;
        }
        EXPECT_EQ(key_waiting() != 0, c.key_left) << c.script;
    }
}

TEST_F(MenuTest, DrawMenuShowsThePictureAndThePointer) {
    fresh("", 1000);
    mouse_hide();
    mouse_hide();
    draw_menu();
    EXPECT_TRUE(uniform(test_support::surface_pixels(), test_support::menu_colour));
    EXPECT_TRUE(headless::pointer_visible());
    EXPECT_EQ(headless::palette()[255][1], test_support::test_palette_component(255, 1) >> 2);
}

TEST_F(MenuTest, KeysOfTheFourActions) {
    struct Case {
        std::vector<std::string> events;
        int returned_at;
        bool game_started;
    };
    const Case cases[] = {
        // New game; the Esc that leaves it ends the menu in the same pass.
        {{"key n", "key esc"}, 2, true},
        {{"key N", "key esc"}, 2, true},
        {{"key ;", "key esc"}, 2, true},
        // F1 gives 0 and then 59, read only once a further key has been pressed.
        {{"key f1"}, 0, false},
        {{"key f1", "key x", "key esc"}, 3, true},
        // Options does nothing.
        {{"key o", "key O", "key <", "key end", "key x", "key q"}, 6, false},
        // The high-score table waits for a key of its own.
        {{"key h", "key q", "key q"}, 3, false},
        {{"key H", "key q", "key q"}, 3, false},
        {{"key =", "key q", "key q"}, 3, false},
        {{"key up", "key x", "key q"}, 3, false},  // 72 is "H"; the x closes the table
        // Quit.
        {{"key q"}, 1, false},
        {{"key esc"}, 1, false},
        {{"key >"}, 1, false},
        {{"key Q", "key Q"}, 0, false},
        {{"key f4"}, 0, false},
        {{"key f4", "key x"}, 2, false},
        {{"key a", "key z", "key enter", "key space", "key q"}, 5, false},
    };
    for (const Case& c : cases) {
        MenuRun run = run_menu(c.events);
        std::string keys;
        for (const std::string& event : c.events) keys += event + "; ";
        EXPECT_EQ(run.returned_at, c.returned_at) << keys;
        EXPECT_EQ(run.game_started, c.game_started) << keys;
    }
}

TEST_F(MenuTest, LeftButtonAloneInABandFromColumn93) {
    struct Case {
        int x, y, buttons;  // x in driver units, two to a column
        bool game_started;
    };
    const Case cases[] = {
        {186, 80, 1, true},   {186, 95, 1, true},   {511, 88, 1, true},  // 511 is column 255
        {185, 88, 1, false},  {186, 79, 1, false},  {186, 96, 1, false}, {186, 98, 1, false},
        {400, 88, 2, false},  {400, 88, 3, false},
        {600, 88, 1, false},  // nine bits of 600 are 88: column 44
    };
    for (const Case& c : cases) {
        MenuRun run = run_menu({"mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                                    std::to_string(c.buttons),
                                "mouse 0 0 0", "key esc"});
        EXPECT_EQ(run.game_started, c.game_started) << c.x << " " << c.y << " " << c.buttons;
        EXPECT_EQ(run.returned_at, 3) << c.x << " " << c.y << " " << c.buttons;
    }

    struct Quit {
        int x, y, buttons;
        bool quits;
    };
    const Quit quits[] = {{186, 137, 1, true},  {186, 152, 1, true},  {639, 140, 1, false},
                          {186, 136, 1, false}, {186, 153, 1, false}, {186, 140, 2, false}};
    for (const Quit& c : quits) {
        MenuRun run = run_menu({"mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                                std::to_string(c.buttons)});
        EXPECT_EQ(run.returned_at, c.quits ? 1 : 0) << c.x << " " << c.y << " " << c.buttons;
    }
}

// A tap: the button goes down and up again before the menu's next look at the driver.
TEST_F(MenuTest, AQuickClickChoosesAnEntry) {
    MenuRun run = run_menu({"mouse 186 88 1\nmouse 186 88 0", "key esc"});
    EXPECT_TRUE(run.game_started);
    EXPECT_EQ(run.returned_at, 2);
    run = run_menu({"mouse 186 140 1\nmouse 186 140 0"});
    EXPECT_EQ(run.returned_at, 1);
}

}  // namespace
