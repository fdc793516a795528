// The one palette of every picture: the 16 PC colours, then ramps of 16 shades each,
// darkest first, for shading and light. The game shows the sheets under the play field's
// palette, so every picture must be painted from this one.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

enum PcColour : uint8_t {
    BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6, LIGHT_GREY = 7,
    DARK_GREY = 8, LIGHT_BLUE = 9, LIGHT_GREEN = 10, LIGHT_CYAN = 11, LIGHT_RED = 12,
    LIGHT_MAGENTA = 13, YELLOW = 14, WHITE = 15,
};

// First index of each ramp.
enum Ramp : uint8_t {
    GREYS = 16,  // its first shade is a black that is not colour 0, so it never shows through
    REDS = 32,
    ORANGES = 48,
    YELLOWS = 64,
    GREENS = 80,
    BLUES = 96,
    PURPLES = 112,
    BROWNS = 128,
    CREAMS = 144,
    PINKS = 160,
    TEALS = 176,
    NIGHTS = 192,
    GOLDS = 208,
    DUSKS = 224,
    SLATES = 240,
};

constexpr int ramp_length = 16;

// Shade 0 (darkest) to 15 (lightest) of a ramp; shades out of range are held at the ends.
constexpr uint8_t shade(Ramp ramp, int level) {
    return static_cast<uint8_t>(ramp + (level < 0 ? 0 : level > 15 ? 15 : level));
}

// A black that stays opaque where colour 0 is the transparent one.
constexpr uint8_t ink = shade(GREYS, 0);

// The 256 entries in the VGA's 6-bit components.
void palette_6bit(uint8_t palette[256][3]);
// The same as a picture file holds them: 768 bytes of 8-bit components.
std::vector<uint8_t> palette_8bit();

}  // namespace art
