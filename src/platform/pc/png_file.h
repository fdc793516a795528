// 8-bit indexed PNG files of the surface, for dumps and screenshots.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/pc/vga_palette.h"

namespace platform {

// palette: 256 entries of red, green, blue in 6-bit components. False on failure.
bool write_indexed_png(const std::string& path, const uint8_t* pixels, int width, int height,
                       const uint8_t palette[256][3]);
// The same into a file already open for writing, which stays open.
bool write_indexed_png(FILE* file, const uint8_t* pixels, int width, int height, const uint8_t palette[256][3]);

}  // namespace platform
