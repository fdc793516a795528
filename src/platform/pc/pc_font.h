// The text screen's font: the 256 code page 437 characters in glyphs of 8x16 pixels, a
// VGA-style font (source and licence in docs/font-licence.txt).
#pragma once

#include <cstdint>

namespace platform {

// Rows top first; bit 7 of a row is its leftmost pixel.
extern const uint8_t pc_font[256][16];

}  // namespace platform
