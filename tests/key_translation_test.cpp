#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/key_translation.h"

using window::KeyEffect;
using window::WindowAction;

namespace {

// Character 0 stands for a key known by its scan code alone; Esc, Return, Backspace and Tab have a
// control character as well.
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
        // ASSERT ends the test here, so the fields of a key that was not given are never compared.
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
                        {SDL_SCANCODE_KP_8, SDLK_KP_8},   {SDL_SCANCODE_MINUS, SDLK_MINUS}};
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
    // The code is the letter's place in the alphabet, so z gives 26; the right Ctrl works like the
    // left, and Shift makes no difference.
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
    // Alt turns Enter into a window key; without a modifier the same two keys give the game 13 and
    // 28.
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
        // The same press again with the repeat flag: a held F11 must not switch back and forth,
        // and a held Alt+Enter must not fall through to the game as Enter.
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

std::vector<int> text_bytes(const std::string& utf8) {
    std::vector<int> bytes;
    for (platform::Key key : window::keys_for_text(utf8)) {
        EXPECT_EQ(key.scan, 0);
        bytes.push_back(key.character);
    }
    return bytes;
}

TEST(KeyTranslation, TextBecomesCodePage437OneKeyACharacter) {
    struct Case {
        const char* text;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {"q", {'q'}},
        {"+", {'+'}},
        {"é", {0x82}},
        {"àçè", {0x85, 0x87, 0x8A}},
        {"ß", {0xE1}},
        {"½°", {0xAB, 0xF8}},
        {"€", {}},                  // no code page 437 byte: dropped
        {"a€b", {'a', 'b'}},
        {"\xC3", {}},               // a cut sequence gives nothing
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_bytes(c.text), c.bytes);
    }
}

}  // namespace
