/*
 * Loads a PSF console font, gzipped or plain, into a PsfFont. read_psf_font reads the whole file
 * into memory, tells the version by its first bytes and hands the buffer to read_psf1 or
 * read_psf2. Both test the glyph block against the buffer's size, cut it up with take_glyphs, then
 * walk the Unicode table behind it to fill glyph_of. little_endian and take_glyphs check no bounds
 * themselves, so the size tests must come first.
 */
#include "psf_font.h"

#include <zlib.h>

namespace {

// Console fonts are a few kilobytes; anything far larger is not one.
constexpr size_t largest_font = 4 << 20;

// Succeeds only when gzread reaches the end and gives 0; a negative result is a read or
// decompression error. The size test in the loop bounds the memory to the limit plus one buffer,
// however far a small gzipped file would expand.
bool read_whole(const std::string& path, std::vector<uint8_t>& bytes) {
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (!file) return false;
    uint8_t buffer[16384];
    int got;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0 && bytes.size() <= largest_font)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool ok = got == 0;
    gzclose(file);
    return ok && bytes.size() <= largest_font;
}

uint32_t little_endian(const std::vector<uint8_t>& bytes, size_t at) {
    // The last byte is widened to unsigned first, because 0x80 or more shifted left by 24 does not
    // fit an int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// One UTF-8 character at pos, or none when the bytes are not one.
bool next_utf8(const std::vector<uint8_t>& bytes, size_t& pos, size_t end, char32_t& character) {
    uint8_t lead = bytes[pos];
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0 || pos + extra >= end) return false;
    // The lead byte keeps 5, 4 or 3 payload bits when 1, 2 or 3 bytes follow: E2 96 BA gives 2,
    // then 0x96, then 0x25BA.
    character = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((bytes[pos + i] & 0xC0) != 0x80) return false;
        character = character << 6 | (bytes[pos + i] & 0x3F);
    }
    pos += extra + 1;
    return true;
}

void take_glyphs(const std::vector<uint8_t>& bytes, size_t at, size_t count, size_t size, PsfFont& font) {
    for (size_t i = 0; i < count; ++i)
        font.glyphs.emplace_back(bytes.begin() + at + i * size, bytes.begin() + at + (i + 1) * size);
}

bool read_psf1(const std::vector<uint8_t>& bytes, PsfFont& font, std::string& error) {
    uint8_t mode = bytes[2];
    size_t count = mode & 1 ? 512 : 256;
    size_t size = bytes[3];
    font.width = 8;
    font.height = static_cast<int>(size);
    font.bytes_per_row = 1;
    if (size == 0 || bytes.size() < 4 + count * size) return error = "is cut short", false;
    take_glyphs(bytes, 4, count, size, font);
    if (!(mode & 2)) return true;
    // Each glyph's entry: the characters it shows, then sequences of combined characters
    // (which a screen of single bytes has no use for), then 0xFFFF.
    size_t pos = 4 + count * size;
    // A skipped sequence leaves pos on its last value, so this step of 2 lands on the 0xFFFF that
    // moves to the next glyph. A table that ends early is accepted and leaves the remaining glyphs
    // without characters.
    for (int glyph = 0; glyph < static_cast<int>(count) && pos + 1 < bytes.size(); pos += 2) {
        uint16_t value = bytes[pos] | bytes[pos + 1] << 8;
        if (value == 0xFFFF) {
            ++glyph;
        } else if (value == 0xFFFE) {
            while (pos + 3 < bytes.size() && (bytes[pos + 2] | bytes[pos + 3] << 8) != 0xFFFF) pos += 2;
        } else {
            // emplace leaves an existing entry alone, so the first glyph that shows a character
            // wins.
            font.glyph_of.emplace(value, glyph);
        }
    }
    return true;
}

bool read_psf2(const std::vector<uint8_t>& bytes, PsfFont& font, std::string& error) {
    if (bytes.size() < 32) return error = "is cut short", false;
    uint32_t header = little_endian(bytes, 8), flags = little_endian(bytes, 12), count = little_endian(bytes, 16),
             size = little_endian(bytes, 20), height = little_endian(bytes, 24), width = little_endian(bytes, 28);
    if (width == 0 || height == 0 || width > 64 || height > 64 || size != (width + 7) / 8 * height)
        return error = "has glyphs whose size does not match their width and height", false;
    // The header is compared first so that the subtraction cannot wrap. For 256 glyphs of 8x16,
    // 256 * 16 = 4096 bytes must follow it.
    if (count > 65536 || header > bytes.size() || bytes.size() - header < static_cast<size_t>(count) * size)
        return error = "is cut short", false;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.bytes_per_row = static_cast<int>((width + 7) / 8);
    take_glyphs(bytes, header, count, size, font);
    if (!(flags & 1)) return true;
    // As in version 1, in UTF-8: the characters, sequences after 0xFE, then 0xFF.
    size_t pos = header + static_cast<size_t>(count) * size;
    for (int glyph = 0; glyph < static_cast<int>(count) && pos < bytes.size();) {
        if (bytes[pos] == 0xFF) {
            ++glyph;
            ++pos;
        } else if (bytes[pos] == 0xFE) {
            while (pos < bytes.size() && bytes[pos] != 0xFF) ++pos;
        } else {
            char32_t character;
            if (!next_utf8(bytes, pos, bytes.size(), character))
                return error = "has bad UTF-8 in its Unicode table", false;
            font.glyph_of.emplace(character, glyph);
        }
    }
    return true;
}

}  // namespace

// A failure sets error to a phrase that reads on from the file's name, and may leave font partly
// filled.
bool read_psf_font(const std::string& path, PsfFont& font, std::string& error) {
    font = PsfFont{};
    std::vector<uint8_t> bytes;
    if (!read_whole(path, bytes)) return error = "cannot be read", false;
    if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) return read_psf1(bytes, font, error);
    if (bytes.size() >= 4 && little_endian(bytes, 0) == 0x864AB572) return read_psf2(bytes, font, error);
    return error = "is not a PSF font", false;
}
