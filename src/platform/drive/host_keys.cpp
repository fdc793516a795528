#include "platform/drive/host_keys.h"

#include <string>

#include "platform/pc/cp437.h"
#include "platform/pc_keys.h"

namespace host_keys {

namespace {

// The keys without a character: the character byte when the PC gave one (Esc, Enter,
// Backspace, Tab), else 0 and the scan code. The keypad gives the navigation keys of its
// second labels with Num Lock off; its 5 gives nothing then, as the PC's gave no key.
constexpr PlacedKey placed_keys[] = {
    {0x29, "Escape", pc_keys::esc, false},
    {0x28, "Enter", pc_keys::enter, false},
    {0x58, "NumpadEnter", pc_keys::enter, false},
    {0x2A, "Backspace", pc_keys::backspace, false},
    {0x2B, "Tab", pc_keys::tab, false},
    {0x52, "ArrowUp", pc_keys::up, false},
    {0x50, "ArrowLeft", pc_keys::left, false},
    {0x4F, "ArrowRight", pc_keys::right, false},
    {0x51, "ArrowDown", pc_keys::down, false},
    {0x4A, "Home", pc_keys::home, false},
    {0x4B, "PageUp", pc_keys::page_up, false},
    {0x4D, "End", pc_keys::end, false},
    {0x4E, "PageDown", pc_keys::page_down, false},
    {0x49, "Insert", pc_keys::insert, false},
    {0x4C, "Delete", pc_keys::del, false},
    {0x60, "Numpad8", pc_keys::up, true},
    {0x5C, "Numpad4", pc_keys::left, true},
    {0x5E, "Numpad6", pc_keys::right, true},
    {0x5A, "Numpad2", pc_keys::down, true},
    {0x5F, "Numpad7", pc_keys::home, true},
    {0x61, "Numpad9", pc_keys::page_up, true},
    {0x59, "Numpad1", pc_keys::end, true},
    {0x5B, "Numpad3", pc_keys::page_down, true},
    {0x62, "Numpad0", pc_keys::insert, true},
    {0x63, "NumpadDecimal", pc_keys::del, true},
    {0x3A, "F1", pc_keys::f1, false},
    {0x3B, "F2", pc_keys::f2, false},
    {0x3C, "F3", pc_keys::f3, false},
    {0x3D, "F4", pc_keys::f4, false},
    {0x3E, "F5", pc_keys::f5, false},
    {0x3F, "F6", pc_keys::f6, false},
    {0x40, "F7", pc_keys::f7, false},
    {0x41, "F8", pc_keys::f8, false},
    {0x42, "F9", pc_keys::f9, false},
    {0x43, "F10", pc_keys::f10, false},
};

const platform::Key* placed(const PlacedKey& place, bool num_lock) {
    return place.num_lock_types && num_lock ? nullptr : &place.key;
}

}  // namespace

const platform::Key* key_at_usage(int usage, bool num_lock) {
    for (const auto& place : placed_keys)
        if (place.usage == usage) return placed(place, num_lock);
    return nullptr;
}

const platform::Key* key_at_code(std::string_view code, bool num_lock) {
    for (const auto& place : placed_keys)
        if (code == place.code) return placed(place, num_lock);
    return nullptr;
}

std::optional<platform::Key> control_key(char32_t character, bool ctrl, bool alt) {
    bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    if (!ctrl || alt || !letter) return std::nullopt;
    return platform::Key{static_cast<uint8_t>(character & 0x1F), 0};
}

std::optional<char32_t> single_character(std::string_view utf8) {
    std::u32string characters = platform::utf8_to_unicode(utf8);
    if (characters.size() != 1) return std::nullopt;
    // Only a text that is that character and nothing more: no stray bytes around it.
    std::string again;
    platform::append_utf8(again, characters[0]);
    if (again != utf8) return std::nullopt;
    return characters[0];
}

std::optional<platform::Key> key_for_character(char32_t character) {
    int byte = platform::unicode_to_cp437(character);
    if (byte <= 0) return std::nullopt;
    return platform::Key{static_cast<uint8_t>(byte), 0};
}

std::vector<platform::Key> keys_for_text(std::string_view utf8) {
    std::vector<platform::Key> keys;
    for (char32_t character : platform::utf8_to_unicode(utf8))
        if (auto key = key_for_character(character)) keys.push_back(*key);
    return keys;
}

}  // namespace host_keys
