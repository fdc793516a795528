// The application icon: fruit on a square of the well's night blue. The small sizes show a
// single cherry, the others a corner of the well with three cherries in a line about to go.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fruit_art.h"
#include "pictures.h"
#include "platform/pc/png_file.h"
#include "platform/pc/vga_palette.h"

namespace art {

namespace {

Canvas blank_tile(int size) {
    Canvas canvas{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size, BLACK)};
    vertical_gradient(canvas, 0, 0, size - 1, size - 1, NIGHTS, 4, 1);
    bevel(canvas, 0, 0, size - 1, size - 1, std::max(1, size / 32), shade(SLATES, 11), shade(SLATES, 1));
    return canvas;
}

// 16 pixels, or three times that: one cherry in the middle.
Canvas small_icon(int scale) {
    Canvas canvas = blank_tile(16 * scale);
    paint_fruit(canvas, 3 * scale, 3 * scale, 0, scale);
    return canvas;
}

// 32 pixels, or a multiple: a 3x3 patch of the well whose rising diagonal is three cherries.
Canvas large_icon(int scale) {
    Canvas canvas = blank_tile(32 * scale);
    const int fruit[3][3] = {{1, 2, 0}, {3, 0, 1}, {0, 2, 3}};  // top row first
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            paint_fruit(canvas, (1 + 10 * column) * scale, (1 + 10 * row) * scale, fruit[row][column], scale);
    return canvas;
}

}  // namespace

bool write_icons(const std::string& directory) {
    struct Size {
        int pixels;
        Canvas (*paint)(int);
        int scale;
    };
    const Size sizes[] = {{16, small_icon, 1}, {32, large_icon, 1}, {48, small_icon, 3}, {64, large_icon, 2},
                          {128, large_icon, 4}};
    uint8_t palette[256][3];
    palette_6bit(palette);
    for (const Size& size : sizes) {
        Canvas canvas = size.paint(size.scale);
        std::string path =
            (std::filesystem::path(directory) / ("tarvel2-" + std::to_string(size.pixels) + ".png")).string();
        if (!platform::write_indexed_png(path, canvas.pixels.data(), canvas.width, canvas.height, palette))
            return false;
    }
    return true;
}

bool write_window_icon(const std::string& path) {
    Canvas canvas = large_icon(2);
    uint8_t palette[256][3];
    palette_6bit(palette);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    bool written = true;
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        const uint8_t* colour = palette[canvas.pixels[i]];
        written = std::fprintf(file, "%d,%d,%d,%s", platform::palette_component_8bit(colour[0]),
                               platform::palette_component_8bit(colour[1]), platform::palette_component_8bit(colour[2]),
                               i % 16 == 15 ? "\n" : "") > 0 && written;
    }
    return std::fclose(file) == 0 && written;
}

}  // namespace art
