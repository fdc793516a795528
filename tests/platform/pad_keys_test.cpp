#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drive/pad_keys.h"
#include "support/key_names.h"

namespace {

using platform::Key;
using platform::PadState;

uint32_t button(platform::PadButton which) { return 1u << which; }

TEST(PadKeys, ButtonsAndTheLeftStickOfTheStandardLayoutHoldTheGamesKeys) {
    struct Case {
        const char* what;
        PadState pad;
        uint8_t keys;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"A turns", {button(platform::pad_a), 0, 0}, platform::pad_turn},
        {"pad up turns", {button(platform::pad_dpad_up), 0, 0}, platform::pad_turn},
        {"B drops", {button(platform::pad_b), 0, 0}, platform::pad_down},
        {"X is the new game", {button(platform::pad_x), 0, 0}, platform::pad_new_game},
        {"Y is the scores", {button(platform::pad_y), 0, 0}, platform::pad_scores},
        {"Start pauses", {button(platform::pad_start), 0, 0}, platform::pad_pause},
        {"Back is Esc", {button(platform::pad_back), 0, 0}, platform::pad_escape},
        {"the pad's directions",
         {button(platform::pad_dpad_left) | button(platform::pad_dpad_right) | button(platform::pad_dpad_down), 0, 0},
         platform::pad_left | platform::pad_right | platform::pad_down},
        {"B and pad down are one key",
         {button(platform::pad_b) | button(platform::pad_dpad_down), 0, 0},
         platform::pad_down},
        {"the guide, the shoulders and the triggers send nothing",
         {button(platform::pad_guide) | button(platform::pad_left_shoulder) | button(platform::pad_right_trigger), 0, 0},
         0},
        {"the stick half way is within the dead zone", {0, -0.5f, 0.5f}, 0},
        {"the stick past half way left", {0, -0.51f, 0}, platform::pad_left},
        {"the stick past half way right and down", {0, 0.51f, 0.51f}, platform::pad_right | platform::pad_down},
        {"the stick up is nothing", {0, 0, -1}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::pad_keys(c.pad), c.keys) << c.what;
}

TEST(PadKeys, HeldDirectionsRepeatAsTheKeyboardDoes) {
    // Changes of what pads hold and looks for repeats, in time order; the keys sent at each.
    struct Step {
        uint64_t time_us;
        int pad;           // 0 or 1; -1: a look for repeats only
        uint8_t holds;     // what that pad holds from now on
        const char* sent;  // the keys sent, by their script names
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        uint64_t next_repeat_us;  // after the last step
    };
    const uint8_t left = platform::pad_left, right = platform::pad_right, turn = platform::pad_turn;
    const Case cases[] = {
        {"the first repeat after 250 ms, then 30 a second",
         {{0, 0, left, "left"},
          {249999, -1, 0, ""},
          {250000, -1, 0, "left"},
          {283332, -1, 0, ""},
          {283333, -1, 0, "left"},
          {316666, -1, 0, "left"}},
         349999},
        {"a late look sends one repeat, not the missed ones",
         {{0, 0, left, "left"}, {1000000, -1, 0, "left"}},
         1033333},
        {"letting go ends the repeat", {{0, 0, left, "left"}, {100000, 0, 0, ""}, {300000, -1, 0, ""}}, 0},
        {"the turn does not repeat", {{0, 0, turn, "up"}, {1000000, -1, 0, ""}}, 0},
        {"two directions repeat each on its own",
         {{0, 0, left, "left"},
          {100000, 0, left | right, "right"},
          {250000, -1, 0, "left"},
          {350000, -1, 0, "left right"}},
         383333},
        {"a key two pads hold is pressed once and held until both let go",
         {{0, 0, left, "left"},
          {10000, 1, left, ""},
          {20000, 0, 0, ""},
          {250000, -1, 0, "left"},
          {260000, 1, 0, ""},
          {400000, -1, 0, ""}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::PadKeysHeld held;
        uint8_t pads[2] = {0, 0};
        for (const Step& step : c.steps) {
            std::vector<Key> sent;
            if (step.pad >= 0) {
                platform::pad_keys_changed(held, pads[step.pad], step.holds, step.time_us, sent);
                pads[step.pad] = step.holds;
            }
            platform::pad_repeats(held, step.time_us, sent);
            EXPECT_EQ(key_names(sent), step.sent) << "at " << step.time_us;
        }
        EXPECT_EQ(platform::pad_next_repeat_us(held), c.next_repeat_us);
    }
}

// A host that hands over each pad's whole state by a number of its own, as the page does.
TEST(PadKeys, PadsKnownByNumberHoldTheirKeysUntilTheyAreGone) {
    platform::Pads pads;
    std::vector<Key> sent;
    const PadState left{1u << platform::pad_dpad_left, 0, 0};
    platform::pad_holds(pads, 3, left, 0, sent);
    platform::pad_holds(pads, 3, left, 1000, sent);  // the same state again sends nothing
    platform::pad_holds(pads, 7, {0, -1, 0}, 2000, sent);
    EXPECT_EQ(key_names(sent), "left");
    EXPECT_EQ(pads.holding.size(), 2u);
    sent.clear();
    platform::pad_holds(pads, 3, {}, 3000, sent);
    EXPECT_EQ(pads.holding.count(3), 0u) << "a pad that holds nothing is forgotten";
    EXPECT_NE(platform::pad_next_repeat_us(pads.keys), 0u) << "the stick of pad 7 still holds left";
    platform::pad_holds(pads, 7, {}, 4000, sent);
    EXPECT_TRUE(pads.holding.empty());
    EXPECT_EQ(platform::pad_next_repeat_us(pads.keys), 0u);
    EXPECT_EQ(key_names(sent), "");
}

}  // namespace
