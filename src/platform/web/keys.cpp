#include "platform/web/keys.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace web {

namespace {

struct PositionKey {
    const char* code;
    platform::Key key;
};

// The keys without a character, by where they sit on the keyboard. The keypad gives its
// navigation keys when it gives no digits, as the PC's did with Num Lock off.
constexpr PositionKey position_keys[] = {
    {"Escape", pc_keys::esc},
    {"Enter", pc_keys::enter},
    {"NumpadEnter", pc_keys::enter},
    {"Backspace", pc_keys::backspace},
    {"Tab", pc_keys::tab},
    {"ArrowUp", pc_keys::up},
    {"ArrowLeft", pc_keys::left},
    {"ArrowRight", pc_keys::right},
    {"ArrowDown", pc_keys::down},
    {"Home", pc_keys::home},
    {"PageUp", pc_keys::page_up},
    {"End", pc_keys::end},
    {"PageDown", pc_keys::page_down},
    {"Insert", pc_keys::insert},
    {"Delete", pc_keys::del},
    {"Numpad8", pc_keys::up},
    {"Numpad4", pc_keys::left},
    {"Numpad6", pc_keys::right},
    {"Numpad2", pc_keys::down},
    {"Numpad7", pc_keys::home},
    {"Numpad9", pc_keys::page_up},
    {"Numpad1", pc_keys::end},
    {"Numpad3", pc_keys::page_down},
    {"Numpad0", pc_keys::insert},
    {"NumpadDecimal", pc_keys::del},
    {"F1", pc_keys::f1},
    {"F2", pc_keys::f2},
    {"F3", pc_keys::f3},
    {"F4", pc_keys::f4},
    {"F5", pc_keys::f5},
    {"F6", pc_keys::f6},
    {"F7", pc_keys::f7},
    {"F8", pc_keys::f8},
    {"F9", pc_keys::f9},
    {"F10", pc_keys::f10},
};

// The one character a key value names, or -1 when it names a key ("ArrowUp", "Dead").
long single_character(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t length = std::strlen(text);
    if (length == 0) return -1;
    size_t size = bytes[0] < 0x80         ? 1
                  : bytes[0] >> 5 == 0x6  ? 2
                  : bytes[0] >> 4 == 0xE  ? 3
                  : bytes[0] >> 3 == 0x1E ? 4
                                          : 0;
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
