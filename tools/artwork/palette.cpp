#include "palette.h"

#include "platform/pc/png_file.h"

namespace art {

namespace {

// Components run from 0 to 63, the VGA's range.
struct Rgb {
    int r, g, b;
};

// The 16 colours as the VGA shows them in text mode.
constexpr Rgb pc_colours[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// Each ramp passes through four colours, at shades 0, 5, 10 and 15: the shadows lean cool,
// the lights warm, as paint does.
struct RampKeys {
    // Its value is the palette index of the ramp's darkest shade, so the order of the rows below
    // does not matter.
    Ramp ramp;
    Rgb keys[4];
};

// Fifteen ramps of 16 shades fill entries 16 to 255 exactly, with no gap or overlap.
constexpr RampKeys ramps[] = {
    {GREYS, {{0, 0, 0}, {20, 20, 21}, {42, 42, 42}, {63, 63, 63}}},
    {REDS, {{10, 0, 4}, {38, 3, 7}, {58, 14, 12}, {63, 46, 42}}},
    {ORANGES, {{16, 4, 0}, {44, 17, 0}, {62, 36, 4}, {63, 57, 36}}},
    {YELLOWS, {{16, 10, 0}, {46, 36, 0}, {62, 56, 8}, {63, 63, 46}}},
    {GREENS, {{0, 8, 3}, {6, 26, 6}, {24, 46, 10}, {50, 62, 32}}},
    {BLUES, {{0, 2, 10}, {4, 12, 34}, {16, 32, 56}, {44, 56, 63}}},
    {PURPLES, {{8, 0, 14}, {26, 6, 38}, {44, 20, 56}, {58, 46, 63}}},
    {BROWNS, {{8, 4, 2}, {24, 12, 5}, {42, 26, 12}, {60, 48, 30}}},
    {CREAMS, {{28, 22, 14}, {46, 40, 28}, {58, 54, 42}, {63, 62, 54}}},
    {PINKS, {{14, 0, 8}, {40, 6, 26}, {58, 24, 44}, {63, 50, 58}}},
    {TEALS, {{0, 8, 10}, {2, 24, 28}, {10, 44, 44}, {42, 63, 58}}},
    {NIGHTS, {{0, 0, 3}, {3, 4, 14}, {8, 10, 26}, {16, 20, 40}}},
    {GOLDS, {{16, 6, 0}, {40, 22, 2}, {58, 44, 8}, {63, 62, 40}}},
    {DUSKS, {{14, 4, 20}, {36, 10, 30}, {58, 28, 22}, {63, 52, 26}}},
    {SLATES, {{4, 6, 10}, {14, 17, 24}, {28, 32, 40}, {52, 56, 62}}},
};

// Linear mix in whole numbers; adding half of steps rounds to the nearest. From 10 to 38, step 1
// of 5 is 15.6 and gives 16. Both ends come out exact.
int blend(int from, int to, int step, int steps) {
    return (from * (steps - step) + to * step + steps / 2) / steps;
}

}  // namespace

void palette_6bit(uint8_t palette[256][3]) {
    for (int i = 0; i < 256; ++i) palette[i][0] = palette[i][1] = palette[i][2] = 0;
    for (int i = 0; i < 16; ++i) {
        palette[i][0] = static_cast<uint8_t>(pc_colours[i].r);
        palette[i][1] = static_cast<uint8_t>(pc_colours[i].g);
        palette[i][2] = static_cast<uint8_t>(pc_colours[i].b);
    }
    for (const RampKeys& ramp : ramps) {
        for (int level = 0; level < ramp_length; ++level) {
            // Shade 15 stays in the last segment with step 5, which yields the fourth key itself;
            // plain division would give segment 3 and read past the keys. Shade 7 is segment 1,
            // step 2: for REDS, entry 39, its red goes from 38 towards 58 and comes to 46.
            int segment = level == 15 ? 2 : level / 5;
            int step = level - segment * 5;
            const Rgb& a = ramp.keys[segment];
            const Rgb& b = ramp.keys[segment + 1];
            uint8_t* entry = palette[ramp.ramp + level];
            entry[0] = static_cast<uint8_t>(blend(a.r, b.r, step, 5));
            entry[1] = static_cast<uint8_t>(blend(a.g, b.g, step, 5));
            entry[2] = static_cast<uint8_t>(blend(a.b, b.b, step, 5));
        }
    }
}

// Stored so that the game's loader (which keeps the top six bits) and any image viewer
// show exactly the same colours.
std::vector<uint8_t> palette_8bit() {
    uint8_t palette[256][3];
    palette_6bit(palette);
    std::vector<uint8_t> bytes;
    // 256 entries of three components, stored in index order as red, green, blue.
    bytes.reserve(768);
    for (const auto& entry : palette)
        for (uint8_t component : entry) bytes.push_back(platform::palette_component_8bit(component));
    return bytes;
}

}  // namespace art
