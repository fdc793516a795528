#include "platform/pc/cp437.h"

namespace platform {

namespace {

// What the bytes 0 to 31 and 127 to 255 show.
constexpr char32_t low_glyphs[32] = {U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙',
                                     U'♂', U'♀', U'♪', U'♫', U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§',
                                     U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

constexpr char32_t high_glyphs[129] = {
    U'⌂', U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê',     U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö',     U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ', U'á',
    U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬',     U'½', U'¼', U'¡', U'«', U'»', U'░', U'▒',
    U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',     U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬',
    U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠',     U'═', U'╬', U'╧', U'╨', U'╤', U'╥', U'╙',
    U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌',     U'▐', U'▀', U'α', U'ß', U'Γ', U'π', U'Σ',
    U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε',     U'∩', U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡',
    U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) {
    if (byte < 32) return low_glyphs[byte];
    if (byte < 127) return byte;
    return high_glyphs[byte - 127];
}

int unicode_to_cp437(char32_t character) {
    if (character < 127) return static_cast<int>(character);
    for (int i = 0; i < 129; ++i)
        if (high_glyphs[i] == character) return 127 + i;
    // The glyphs the PC showed for the control bytes: arrows, triangles, ...
    for (int byte = 1; byte < 32; ++byte)
        if (cp437_to_unicode(static_cast<uint8_t>(byte)) == character) return byte;
    // Other spellings of the same characters.
    if (character == U'β') return 0xE1;
    if (character == U'Ω') return 0xEA;
    if (character == U'μ') return 0xE6;
    return -1;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string cp437_to_host_text(const char* bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        auto byte = static_cast<uint8_t>(bytes[i]);
        if (byte == '\r') continue;
        if (byte == '\n')
            text += '\n';
        else
            append_utf8(text, cp437_to_unicode(byte));
    }
    return text;
}

std::u32string utf8_to_unicode(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<uint8_t>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            ++i;  // a stray or cut byte: no character
            continue;
        }
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            ++i;
            continue;
        }
        i += extra + 1;
        out += c;
    }
    return out;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    for (char32_t c : utf8_to_unicode(text)) {
        int byte = unicode_to_cp437(c);
        if (byte >= 0) out += static_cast<char>(byte);
    }
    return out;
}

}  // namespace platform
