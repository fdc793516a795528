// Linux console fonts (PSF, versions 1 and 2, plain or gzipped): their glyphs and the
// Unicode table that says which characters each glyph shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PsfFont {
    int width = 0;
    int height = 0;
    int bytes_per_row = 0;
    std::vector<std::vector<uint8_t>> glyphs;  // rows top first, bit 7 of a row's first byte leftmost
    std::map<char32_t, int> glyph_of;          // a character to the first glyph that shows it alone
};

// Reads the font; on failure returns false and says why in error.
bool read_psf_font(const std::string& path, PsfFont& font, std::string& error);
