#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_keys.h"
#include "platform/window/gamepad.h"

namespace {

using platform::Key;
using window::PadState;

uint32_t button(SDL_GameControllerButton which) { return 1u << which; }

std::string names(const std::vector<Key>& keys) {
    std::string text;
    for (Key key : keys) {
        const char* name = pc_keys::name_of_key(key);
        text +=
            (text.empty() ? "" : " ") + (name ? std::string(name) : std::string(1, static_cast<char>(key.character)));
    }
    return text;
}

TEST(WindowGamepad, ButtonsAndTheLeftStickHoldTheBrowsersKeys) {
    struct Case {
        const char* what;
        PadState pad;
        uint8_t keys;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"A turns", {button(SDL_CONTROLLER_BUTTON_A), 0, 0}, window::pad_turn},
        {"pad up turns", {button(SDL_CONTROLLER_BUTTON_DPAD_UP), 0, 0}, window::pad_turn},
        {"B drops", {button(SDL_CONTROLLER_BUTTON_B), 0, 0}, window::pad_down},
        {"X is the new game", {button(SDL_CONTROLLER_BUTTON_X), 0, 0}, window::pad_new_game},
        {"Y is the scores", {button(SDL_CONTROLLER_BUTTON_Y), 0, 0}, window::pad_scores},
        {"Start pauses", {button(SDL_CONTROLLER_BUTTON_START), 0, 0}, window::pad_pause},
        {"Back is Esc", {button(SDL_CONTROLLER_BUTTON_BACK), 0, 0}, window::pad_escape},
        {"the pad's directions",
         {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) | button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) |
              button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
          0, 0},
         window::pad_left | window::pad_right | window::pad_down},
        {"B and pad down are one key",
         {button(SDL_CONTROLLER_BUTTON_B) | button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), 0, 0},
         window::pad_down},
        {"the guide and the shoulders send nothing",
         {button(SDL_CONTROLLER_BUTTON_GUIDE) | button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 0, 0},
         0},
        {"the stick half way is within the dead zone", {0, -16384, 16384}, 0},
        {"the stick past half way left", {0, -16385, 0}, window::pad_left},
        {"the stick past half way right and down", {0, 16385, 16385}, window::pad_right | window::pad_down},
        {"the stick up is nothing", {0, 0, -32768}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(window::pad_keys(c.pad), c.keys) << c.what;
}

TEST(WindowGamepad, HeldDirectionsRepeatAsTheKeyboardDoes) {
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
    const uint8_t left = window::pad_left, right = window::pad_right, turn = window::pad_turn;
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
        window::PadKeysHeld held;
        uint8_t pads[2] = {0, 0};
        for (const Step& step : c.steps) {
            std::vector<Key> sent;
            if (step.pad >= 0) {
                window::pad_keys_changed(held, pads[step.pad], step.holds, step.time_us, sent);
                pads[step.pad] = step.holds;
            }
            window::pad_repeats(held, step.time_us, sent);
            EXPECT_EQ(names(sent), step.sent) << "at " << step.time_us;
        }
        EXPECT_EQ(window::pad_next_repeat_us(held), c.next_repeat_us);
    }
}

// SDL's virtual pad through the controller API: plugged in, pressed, unplugged while held.
TEST(WindowGamepad, APadPluggedInSendsItsKeysAndLetsGoWhenUnplugged) {
    ASSERT_TRUE(window::gamepads_start()) << SDL_GetError();
    uint64_t now = 0;
    auto pump = [&] {
        now += 10000;
        std::vector<Key> sent;
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) window::gamepad_event(event, now, sent);
        window::gamepad_repeats(now, sent);
        return names(sent);
    };
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pump();
    EXPECT_TRUE(window::gamepads_open());

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
    EXPECT_EQ(pump(), "n") << "X gives the menu's new game";
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(pump(), "left");
    EXPECT_NE(window::gamepad_next_repeat_us(), 0u);

    SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    pump();
    EXPECT_FALSE(window::gamepads_open());
    EXPECT_EQ(window::gamepad_next_repeat_us(), 0u) << "the unplugged pad's direction still repeats";
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
