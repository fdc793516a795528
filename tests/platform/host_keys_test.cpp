#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/drive/host_keys.h"
#include "platform/pc/cp437.h"

namespace {

// Every place by both of its names, as the window (USB usages, SDL's scancodes) and the page
// (the standard code names) look them up, with Num Lock off and on.
TEST(HostKeys, EachPlaceGivesThePcKeyByItsUsageAndByItsCodeName) {
    struct Case {
        int usage;
        const char* code;
        uint8_t character;
        uint8_t scan;
        bool num_lock_types;  // with Num Lock on it gives no key: its character comes as text
    };
    const Case cases[] = {
        {0x29, "Escape", 27, 1, false},        {0x28, "Enter", 13, 28, false},
        {0x58, "NumpadEnter", 13, 28, false},  {0x2A, "Backspace", 8, 14, false},
        {0x2B, "Tab", 9, 15, false},           {0x52, "ArrowUp", 0, 72, false},
        {0x50, "ArrowLeft", 0, 75, false},     {0x4F, "ArrowRight", 0, 77, false},
        {0x51, "ArrowDown", 0, 80, false},     {0x4A, "Home", 0, 71, false},
        {0x4B, "PageUp", 0, 73, false},        {0x4D, "End", 0, 79, false},
        {0x4E, "PageDown", 0, 81, false},      {0x49, "Insert", 0, 82, false},
        {0x4C, "Delete", 0, 83, false},        {0x3A, "F1", 0, 59, false},
        {0x3D, "F4", 0, 62, false},            {0x43, "F10", 0, 68, false},
        {0x60, "Numpad8", 0, 72, true},        {0x5C, "Numpad4", 0, 75, true},
        {0x5E, "Numpad6", 0, 77, true},        {0x5A, "Numpad2", 0, 80, true},
        {0x5F, "Numpad7", 0, 71, true},        {0x61, "Numpad9", 0, 73, true},
        {0x59, "Numpad1", 0, 79, true},        {0x5B, "Numpad3", 0, 81, true},
        {0x62, "Numpad0", 0, 82, true},        {0x63, "NumpadDecimal", 0, 83, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        for (bool num_lock : {false, true}) {
            const platform::Key* by_usage = host_keys::key_at_usage(c.usage, num_lock);
            const platform::Key* by_code = host_keys::key_at_code(c.code, num_lock);
            EXPECT_EQ(by_usage, by_code) << "one entry under both names";
            if (num_lock && c.num_lock_types) {
                EXPECT_EQ(by_code, nullptr);
                continue;
            }
            ASSERT_NE(by_code, nullptr);
            EXPECT_EQ(by_code->character, c.character);
            EXPECT_EQ(by_code->scan, c.scan);
        }
    }
    // Places that type characters, the keypad's 5, the window's own keys: no key by place.
    for (const char* code : {"KeyA", "Space", "Numpad5", "NumpadAdd", "F11", "F12", ""}) {
        EXPECT_EQ(host_keys::key_at_code(code, false), nullptr) << code;
    }
    for (int usage : {0x04, 0x2C, 0x5D, 0x57, 0x44, 0x45, 0}) EXPECT_EQ(host_keys::key_at_usage(usage, false), nullptr);
}

TEST(HostKeys, CtrlWithALetterGivesItsControlCodeAndAltGrTypesInstead) {
    struct Case {
        char32_t character;
        bool ctrl, alt;
        int code;  // -1: no control key
    };
    const Case cases[] = {
        {'a', true, false, 1},    {'A', true, false, 1},  {'z', true, false, 26}, {'Z', true, false, 26},
        {'m', true, false, 13},   {'e', true, true, -1},  {'a', false, false, -1}, {'1', true, false, -1},
        {'+', true, false, -1},   {U'é', true, false, -1}, {'[', true, false, -1}, {'@', true, false, -1},
    };
    for (const Case& c : cases) {
        std::optional<platform::Key> key = host_keys::control_key(c.character, c.ctrl, c.alt);
        SCOPED_TRACE(static_cast<int>(c.character));
        ASSERT_EQ(key.has_value(), c.code >= 0);
        if (key) {
            EXPECT_EQ(key->character, c.code);
            EXPECT_EQ(key->scan, 0);
        }
    }
}

TEST(HostKeys, ATextNamesOneCharacterOnlyWhenItIsThatCharacterAlone) {
    struct Case {
        const char* text;
        char32_t character;  // 0: none
    };
    const Case cases[] = {
        {"a", 'a'},   {"é", U'é'},       {"€", U'€'},       {"😀", U'😀'},       {" ", ' '},
        {"ab", 0},    {"ArrowUp", 0},    {"Dead", 0},       {"", 0},            {"\xC3", 0},
        {"a\x80", 0}, {"\xE2\x82", 0},   {"\xFF", 0},
    };
    for (const Case& c : cases) {
        std::optional<char32_t> character = host_keys::single_character(c.text);
        EXPECT_EQ(character.value_or(0), c.character) << c.text;
    }
}

std::vector<int> text_bytes(const std::string& utf8) {
    std::vector<int> bytes;
    for (platform::Key key : host_keys::keys_for_text(utf8)) {
        EXPECT_EQ(key.scan, 0);
        bytes.push_back(key.character);
    }
    return bytes;
}

TEST(HostKeys, TextBecomesCodePage437OneKeyACharacter) {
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
    // A key value's one character types the same key as the text of it.
    for (char32_t character : {U'q', U'é', U'ß', U' '}) {
        std::optional<platform::Key> key = host_keys::key_for_character(character);
        ASSERT_TRUE(key.has_value());
        std::string utf8;
        platform::append_utf8(utf8, character);
        EXPECT_EQ(text_bytes(utf8), std::vector<int>{key->character});
    }
    EXPECT_FALSE(host_keys::key_for_character(U'€').has_value());
    EXPECT_FALSE(host_keys::key_for_character(0).has_value());
}

}  // namespace
