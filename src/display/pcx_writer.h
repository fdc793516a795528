// Writes 256-colour PCX files as the game reads them and as image editors expect them.
// Used by the artwork generator and the tests; the game itself never writes a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PcxPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // width * height palette indexes, row by row
    std::vector<uint8_t> palette;  // 768 bytes of 8-bit red, green, blue
};

// The whole file: header, run-length pixels, the 0x0C marker and the palette.
std::vector<uint8_t> pcx_encode(const PcxPicture& picture);
// Writes the file; false when it cannot be written.
bool pcx_write(const std::string& path, const PcxPicture& picture);
