// Picture files for the display tests: raw headers and streams for the cases the writer
// cannot make, and patterned pictures made with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/pcx_writer.h"

namespace test_support {

// The 128-byte header of an accepted 256-colour PCX with this size at bytes 12 and 14
// and an empty window.
std::vector<uint8_t> pcx_header(int width, int height);

// The header, the pixel stream as given, the 0x0C marker and a palette of 768 bytes.
std::vector<uint8_t> pcx_file_bytes(int width, int height, const std::vector<uint8_t>& stream,
                                    const std::vector<uint8_t>& palette = std::vector<uint8_t>(768, 0));

// A picture whose pixel (x, y) is (x + 3y) mod 256, so that every place has a known colour.
PcxPicture pattern_picture(int width, int height);
inline uint8_t pattern_at(int x, int y) { return static_cast<uint8_t>((x + 3 * y) & 0xFF); }

// Writes the bytes to the file; fails the test when it cannot.
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
void write_picture(const std::string& path, const PcxPicture& picture);

}  // namespace test_support
