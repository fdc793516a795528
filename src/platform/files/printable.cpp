#include "platform/files/printable.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Decodes the UTF-8 character at the start of bytes; its length, or 0 when the bytes there
// are not UTF-8 (a stray byte, an overlong or cut sequence, a surrogate, beyond U+10FFFF).
size_t utf8_character(std::string_view bytes, char32_t& character) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    uint8_t lead = byte(0);
    size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || length > bytes.size()) return 0;
    if (length == 1) {
        character = lead;
        return 1;
    }
    // The second byte's range rules out the overlong forms, the surrogates and what lies past U+10FFFF.
    uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) return 0;
    character = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        character = character << 6 | (byte(i) & 0x3F);
    }
    return length;
}

}  // namespace

std::string printable(std::string_view bytes, size_t longest) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    while (!bytes.empty()) {
        if (text.size() >= longest) {
            text += "...";
            break;
        }
        char32_t character = 0;
        size_t length = utf8_character(bytes, character);
        bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
        if (length > 0 && !control) {
            text += bytes.substr(0, length);
        } else {
            length = std::max<size_t>(length, 1);
            for (size_t i = 0; i < length; ++i) {
                uint8_t byte = static_cast<uint8_t>(bytes[i]);
                text += "\\x";
                text += hex[byte >> 4];
                text += hex[byte & 15];
            }
        }
        bytes.remove_prefix(length);
    }
    return text;
}

}  // namespace platform
