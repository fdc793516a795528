#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/gamepad.h"
#include "support/key_names.h"

namespace {

using platform::Key;

// SDL's buttons are the standard layout's under other numbers.
TEST(WindowGamepad, SdlsButtonsAreTheStandardLayouts) {
    struct Case {
        SDL_GameControllerButton button;
        uint8_t keys;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, platform::pad_turn},          {SDL_CONTROLLER_BUTTON_B, platform::pad_down},
        {SDL_CONTROLLER_BUTTON_X, platform::pad_new_game},      {SDL_CONTROLLER_BUTTON_Y, platform::pad_scores},
        {SDL_CONTROLLER_BUTTON_BACK, platform::pad_escape},     {SDL_CONTROLLER_BUTTON_START, platform::pad_pause},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::pad_turn},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, platform::pad_down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::pad_left},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, platform::pad_right},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},                       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
        {SDL_CONTROLLER_BUTTON_MISC1, 0},                       {SDL_CONTROLLER_BUTTON_INVALID, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(platform::pad_keys({window::pad_button_bit(c.button), 0, 0}), c.keys);
    }
}

TEST(WindowGamepad, TheStickLeansPastHalfWayOfSdlsTravel) {
    struct Case {
        Sint16 x, y;
        uint8_t keys;
    };
    const Case cases[] = {
        {-16384, 16384, 0},
        {-16385, 0, platform::pad_left},
        {16385, 16385, platform::pad_right | platform::pad_down},
        {-32768, -32768, platform::pad_left},
        {32767, 0, platform::pad_right},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::pad_keys({0, window::pad_axis(c.x), window::pad_axis(c.y)}), c.keys) << c.x << "," << c.y;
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
        return key_names(sent);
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
