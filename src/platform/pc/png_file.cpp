#include "platform/pc/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace platform {

bool write_indexed_png(const std::string& path, const uint8_t* pixels, int width, int height,
                       const uint8_t palette[256][3]) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    return file && write_indexed_png(file.get(), pixels, width, height, palette);
}

bool write_indexed_png(FILE* file, const uint8_t* pixels, int width, int height, const uint8_t palette[256][3]) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {palette_component_8bit(palette[i][0]), palette_component_8bit(palette[i][1]),
                      palette_component_8bit(palette[i][2])};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file) == 0;
}

}  // namespace platform
