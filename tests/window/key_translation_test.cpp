#include <gtest/gtest.h>

#include "platform/window/key_translation.h"

using window::KeyEffect;
using window::WindowAction;

namespace {

struct PositionCase {
    SDL_Scancode scancode;
    uint8_t character;
    uint8_t scan;
};

TEST(KeyTranslation, KeysWithoutACharacterGiveThePcCodes) {
    const PositionCase cases[] = {
        {SDL_SCANCODE_UP, 0, 72},       {SDL_SCANCODE_LEFT, 0, 75},     {SDL_SCANCODE_RIGHT, 0, 77},
        {SDL_SCANCODE_DOWN, 0, 80},     {SDL_SCANCODE_F1, 0, 59},       {SDL_SCANCODE_F4, 0, 62},
        {SDL_SCANCODE_F10, 0, 68},      {SDL_SCANCODE_HOME, 0, 71},     {SDL_SCANCODE_PAGEUP, 0, 73},
        {SDL_SCANCODE_END, 0, 79},      {SDL_SCANCODE_PAGEDOWN, 0, 81}, {SDL_SCANCODE_INSERT, 0, 82},
        {SDL_SCANCODE_DELETE, 0, 83},   {SDL_SCANCODE_ESCAPE, 27, 1},   {SDL_SCANCODE_RETURN, 13, 28},
        {SDL_SCANCODE_KP_ENTER, 13, 28}, {SDL_SCANCODE_BACKSPACE, 8, 14}, {SDL_SCANCODE_TAB, 9, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        // The layout's keycode does not matter for them: they go by position.
        KeyEffect press = window::translate_key_down(c.scancode, SDLK_UNKNOWN, KMOD_NONE, false);
        EXPECT_EQ(press.action, WindowAction::none);
        ASSERT_TRUE(press.gives_key);
        EXPECT_EQ(press.key.character, c.character);
        EXPECT_EQ(press.key.scan, c.scan);
    }
}

TEST(KeyTranslation, KeysWithACharacterLeaveItToTheTextSoOnePressIsOneKey) {
    struct Key {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
    };
    const Key keys[] = {{SDL_SCANCODE_A, SDLK_a},         {SDL_SCANCODE_Q, SDLK_a},    {SDL_SCANCODE_2, 0xE9},
                        {SDL_SCANCODE_SPACE, SDLK_SPACE}, {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS},
                        {SDL_SCANCODE_MINUS, SDLK_MINUS}};
    for (const auto& [scancode, keycode] : keys) {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        for (uint16_t modifiers : {KMOD_NONE, KMOD_LSHIFT, KMOD_NUM, KMOD_RALT}) {
            KeyEffect press = window::translate_key_down(scancode, keycode, modifiers, false);
            EXPECT_FALSE(press.gives_key);
            EXPECT_EQ(press.action, WindowAction::none);
        }
    }
}

TEST(KeyTranslation, CtrlWithALetterOfTheLayoutGivesItsControlCode) {
    // On AZERTY the key where QWERTY has Q is A: Ctrl+A is 1 wherever the A is.
    KeyEffect azerty = window::translate_key_down(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, false);
    ASSERT_TRUE(azerty.gives_key);
    EXPECT_EQ(azerty.key.character, 1);
    KeyEffect z = window::translate_key_down(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, false);
    ASSERT_TRUE(z.gives_key);
    EXPECT_EQ(z.key.character, 26);
    // Ctrl and Alt together is AltGr on many layouts: the key types its character as text.
    EXPECT_FALSE(window::translate_key_down(SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_LALT, false).gives_key);
    EXPECT_FALSE(window::translate_key_down(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, false).gives_key);
}

TEST(KeyTranslation, WindowKeysNeverReachTheGameAndDoNotRepeat) {
    struct Case {
        SDL_Scancode scancode;
        uint16_t modifiers;
        WindowAction action;
    };
    const Case cases[] = {{SDL_SCANCODE_F11, KMOD_NONE, WindowAction::toggle_fullscreen},
                          {SDL_SCANCODE_RETURN, KMOD_LALT, WindowAction::toggle_fullscreen},
                          {SDL_SCANCODE_KP_ENTER, KMOD_RALT, WindowAction::toggle_fullscreen},
                          {SDL_SCANCODE_F12, KMOD_NONE, WindowAction::screenshot},
                          {SDL_SCANCODE_F12, KMOD_LSHIFT, WindowAction::screenshot}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        KeyEffect press = window::translate_key_down(c.scancode, SDLK_UNKNOWN, c.modifiers, false);
        EXPECT_EQ(press.action, c.action);
        EXPECT_FALSE(press.gives_key);
        KeyEffect held = window::translate_key_down(c.scancode, SDLK_UNKNOWN, c.modifiers, true);
        EXPECT_EQ(held.action, WindowAction::none);
        EXPECT_FALSE(held.gives_key);
    }
}

TEST(KeyTranslation, HeldKeysRepeatAsTheTypematicDid) {
    KeyEffect repeat = window::translate_key_down(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, true);
    ASSERT_TRUE(repeat.gives_key);
    EXPECT_EQ(repeat.key.scan, 75);
}

// The keypad as on the PC: with Num Lock on its digits and point type characters, which come as
// text; with it off they are the keys of their second labels.
TEST(KeyTranslation, TheKeypadGivesItsNavigationKeysWithNumLockOff) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        uint8_t scan;  // with Num Lock off; 0: no key
    };
    const Case cases[] = {
        {SDL_SCANCODE_KP_8, SDLK_KP_8, 72},      {SDL_SCANCODE_KP_4, SDLK_KP_4, 75},
        {SDL_SCANCODE_KP_6, SDLK_KP_6, 77},      {SDL_SCANCODE_KP_2, SDLK_KP_2, 80},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, 71},      {SDL_SCANCODE_KP_9, SDLK_KP_9, 73},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, 79},      {SDL_SCANCODE_KP_3, SDLK_KP_3, 81},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 82},      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 83},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 0},       {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        KeyEffect off = window::translate_key_down(c.scancode, c.keycode, KMOD_NONE, false);
        EXPECT_EQ(off.gives_key, c.scan != 0);
        if (off.gives_key) {
            EXPECT_EQ(off.key.character, 0);
            EXPECT_EQ(off.key.scan, c.scan);
        }
        EXPECT_FALSE(window::translate_key_down(c.scancode, c.keycode, KMOD_NUM, false).gives_key);
        EXPECT_FALSE(window::translate_key_down(c.scancode, c.keycode, KMOD_NUM | KMOD_LSHIFT, false).gives_key);
    }
    // Enter on the keypad is Enter either way.
    EXPECT_EQ(window::translate_key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, false).key.character, 13);
}

}  // namespace
