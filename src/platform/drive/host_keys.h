// How a host's keyboard becomes the PC's keys, the same rules for every host: characters come
// as text in the player's layout and become code page 437 bytes; Ctrl with a letter gives its
// control code; the keys without a character go by their place on the keyboard and give the
// PC's codes. The places are one list, known both by their USB usage (SDL's scancodes are these
// numbers) and by their standard code name (a browser's KeyboardEvent.code), so that each
// host's key table is this list read by its own names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace host_keys {

struct PlacedKey {
    uint16_t usage;    // the USB keyboard usage of the place
    const char* code;  // its standard code name
    platform::Key key;
    // A key of the keypad that types a digit or the decimal point with Num Lock on: its
    // character then comes as text, and it gives the key only with Num Lock off, as on the PC.
    bool num_lock_types;
};

// The PC key at a place, by usage or by code name; nullptr when the place gives none (with
// Num Lock on, a keypad digit gives its character as text instead).
const platform::Key* key_at_usage(int usage, bool num_lock);
const platform::Key* key_at_code(std::string_view code, bool num_lock);

// Ctrl with a letter of the player's layout, in either case, gives its control code, as on the
// PC. alt is Alt or AltGr held: Ctrl with Alt is AltGr on many layouts, which types a character.
std::optional<platform::Key> control_key(char32_t character, bool ctrl, bool alt);

// The one character a text names, or none ("ArrowUp", "Dead", a cut sequence).
std::optional<char32_t> single_character(std::string_view utf8);
// The key a character types; none when code page 437 has no byte for it, or for 0.
std::optional<platform::Key> key_for_character(char32_t character);
// The keys of a text, one for each character that code page 437 has.
std::vector<platform::Key> keys_for_text(std::string_view utf8);

}  // namespace host_keys
