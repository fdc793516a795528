// 8-bit indexed PNG files of the surface, for dumps and screenshots.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A 6-bit palette component as 8 bits, rounded.
inline uint8_t palette_component_8bit(uint8_t component) {
    return static_cast<uint8_t>((component * 255 + 31) / 63);
}

// palette: 256 entries of red, green, blue in 6-bit components. False on failure.
bool write_indexed_png(const std::string& path, const uint8_t* pixels, int width, int height,
                       const uint8_t palette[256][3]);

}  // namespace platform
