#include "platform/pc/vga_palette.h"

namespace platform {

const uint8_t pc_colours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                   {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                   {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

void vga_default_palette(uint8_t palette[256][3]) {
    static constexpr uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    // Three brightnesses, each at three saturations, each a wheel of 24 hues.
    static constexpr uint8_t highs[3] = {63, 28, 16};
    static constexpr uint8_t lows[3][3] = {{0, 31, 45}, {0, 14, 20}, {0, 8, 11}};

    int index = 0;
    for (const auto& colour : pc_colours) {
        for (int c = 0; c < 3; ++c) palette[index][c] = colour[c];
        ++index;
    }
    for (uint8_t grey : greys) {
        palette[index][0] = palette[index][1] = palette[index][2] = grey;
        ++index;
    }
    for (int brightness = 0; brightness < 3; ++brightness) {
        for (int saturation = 0; saturation < 3; ++saturation) {
            int lo = lows[brightness][saturation];
            int hi = highs[brightness];
            int step[5];
            for (int s = 0; s < 5; ++s) step[s] = lo + ((hi - lo) * s + 2) / 4;
            // Blue, magenta, red, yellow, green, cyan, four steps between each.
            for (int hue = 0; hue < 24; ++hue) {
                int phase = hue / 4, k = hue % 4;
                int rising = step[k], falling = step[4 - k];
                int r = 0, g = 0, b = 0;
                switch (phase) {
                    case 0: r = rising, g = lo, b = hi; break;
                    case 1: r = hi, g = lo, b = falling; break;
                    case 2: r = hi, g = rising, b = lo; break;
                    case 3: r = falling, g = hi, b = lo; break;
                    case 4: r = lo, g = hi, b = rising; break;
                    default: r = lo, g = falling, b = hi; break;
                }
                palette[index][0] = static_cast<uint8_t>(r);
                palette[index][1] = static_cast<uint8_t>(g);
                palette[index][2] = static_cast<uint8_t>(b);
                ++index;
            }
        }
    }
    for (; index < 256; ++index) palette[index][0] = palette[index][1] = palette[index][2] = 0;
}

}  // namespace platform
