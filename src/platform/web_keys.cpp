#include "platform/web_keys.h"

#include <cstring>

#include "platform/cp437.h"

namespace web {

namespace {

struct PositionKey {
    const char* code;
    platform::Key key;
};

// The keys without a character, by where they sit on the keyboard. The keypad gives its
// navigation keys when it gives no digits, as the PC's did with Num Lock off.
constexpr PositionKey position_keys[] = {
    {"Escape", {27, 0}},      {"Enter", {13, 0}},       {"NumpadEnter", {13, 0}},  {"Backspace", {8, 0}},
    {"Tab", {9, 0}},          {"ArrowUp", {0, 72}},     {"ArrowLeft", {0, 75}},    {"ArrowRight", {0, 77}},
    {"ArrowDown", {0, 80}},   {"Home", {0, 71}},        {"PageUp", {0, 73}},       {"End", {0, 79}},
    {"PageDown", {0, 81}},    {"Insert", {0, 82}},      {"Delete", {0, 83}},       {"Numpad8", {0, 72}},
    {"Numpad4", {0, 75}},     {"Numpad6", {0, 77}},     {"Numpad2", {0, 80}},      {"Numpad7", {0, 71}},
    {"Numpad9", {0, 73}},     {"Numpad1", {0, 79}},     {"Numpad3", {0, 81}},      {"Numpad0", {0, 82}},
    {"NumpadDecimal", {0, 83}}, {"F1", {0, 59}},        {"F2", {0, 60}},           {"F3", {0, 61}},
    {"F4", {0, 62}},          {"F5", {0, 63}},          {"F6", {0, 64}},           {"F7", {0, 65}},
    {"F8", {0, 66}},          {"F9", {0, 67}},          {"F10", {0, 68}},
};

// The one character a key value names, or -1 when it names a key ("ArrowUp", "Dead").
long single_character(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t length = std::strlen(text);
    if (length == 0) return -1;
    size_t size = bytes[0] < 0x80 ? 1 : bytes[0] >> 5 == 0x6 ? 2 : bytes[0] >> 4 == 0xE ? 3 : bytes[0] >> 3 == 0x1E ? 4 : 0;
    if (size == 0 || size != length) return -1;
    if (size == 1) return bytes[0];
    long character = bytes[0] & (0x7F >> size);
    for (size_t i = 1; i < size; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return -1;
        character = character << 6 | (bytes[i] & 0x3F);
    }
    return character;
}

}  // namespace

KeyUse key_for_event(const EmscriptenKeyboardEvent& event, platform::Key& key) {
    // A key that an input method is composing comes as its text later.
    if (event.keyCode == 229 || event.metaKey) return KeyUse::none;
    long character = single_character(event.key);
    if (character >= 0) {
        bool letter = (character | 0x20) >= 'a' && (character | 0x20) <= 'z';
        if (event.ctrlKey && !event.altKey) {
            // Ctrl with a letter is its control code; with anything else it is the browser's
            // (zoom, for one), and "+" must not reach the game as a level change.
            if (!letter) return KeyUse::none;
            key = {static_cast<uint8_t>(character & 0x1F), 0};
            return KeyUse::game_and_page;
        }
        int byte = platform::unicode_to_cp437(static_cast<char32_t>(character));
        if (byte <= 0) return KeyUse::none;
        key = {static_cast<uint8_t>(byte), 0};
        // Alt alone still opens the browser's menus; Ctrl with Alt is AltGr, a character.
        return event.altKey && !event.ctrlKey ? KeyUse::game_and_page : KeyUse::game;
    }
    if (event.ctrlKey || event.altKey) return KeyUse::none;
    for (const auto& position : position_keys) {
        if (std::strcmp(position.code, event.code) == 0) {
            key = position.key;
            return KeyUse::game;
        }
    }
    return KeyUse::none;
}

}  // namespace web
