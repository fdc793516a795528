#include "display/image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/pcx.h"
#include "display/video.h"
#include "platform/platform.h"

namespace {

// 0 when the file is too short to hold the field.
uint32_t read_u32_at(FILE* file, long offset) {
    uint8_t bytes[4];
    if (std::fseek(file, offset, SEEK_SET) != 0 || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return 0;
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | static_cast<uint32_t>(bytes[3]) << 24;
}

// Bitmaps are measured against the rectangle but their pixels are not read: the game cuts
// all its images out of PCX sheets.
uint8_t measure_bitmap(FILE* file, const Image& image) {
    if (static_cast<uint32_t>(image.right) > read_u32_at(file, 18)) return IMAGE_RIGHT_OUTSIDE;
    if (static_cast<uint32_t>(image.bottom) > read_u32_at(file, 22)) return IMAGE_BOTTOM_OUTSIDE;
    return IMAGE_LOADED;
}

// Decodes the sheet's pixel stream and keeps the rectangle's pixels. Decoding ends after
// the rectangle's bottom row, or earlier at the end of the file; pixels never decoded stay 0.
void cut_rectangle(FILE* file, Image& image, uint32_t picture_width) {
    // right - left and bottom - top are below 2^32, so the unsigned sizes are always the true ones.
    const uint32_t width = static_cast<uint32_t>(image.width);
    const size_t size = size_t{width} * static_cast<uint32_t>(image.height);
    image.pixels = std::make_unique<uint8_t[]>(size);
    if (std::fseek(file, pcx_pixels_offset, SEEK_SET) != 0) return;
    // The rectangle lies within the picture: 0 <= left <= right < picture_width, 0 <= top <= bottom.
    const uint32_t left = static_cast<uint32_t>(image.left);
    const uint32_t right = static_cast<uint32_t>(image.right);
    const uint32_t top = static_cast<uint32_t>(image.top);
    // Pixels are counted from the picture's first; the rows above the rectangle are only counted.
    const uint64_t start = uint64_t{top} * picture_width;
    const uint64_t end = (uint64_t(static_cast<uint32_t>(image.bottom)) + 1) * picture_width;
    uint64_t n = 0;
    PcxRun run{};
    while (n <= start && pcx_read_run(file, run)) n += run.count;
    if (n <= start) return;
    // The run that reached the top row, then the rest.
    uint64_t from = std::max(n - run.count, start);
    for (;;) {
        // A run may go on over the ends of rows: it is kept a row's piece at a time.
        for (uint64_t to = std::min(n, end); from < to;) {
            const uint32_t row = static_cast<uint32_t>(from / picture_width);
            const uint32_t column = static_cast<uint32_t>(from % picture_width);
            const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(to - from, picture_width - column));
            const uint32_t first = std::max(column, left);
            const uint32_t last = std::min(column + count - 1, right);
            if (first <= last)
                std::memset(image.pixels.get() + size_t(row - top) * width + (first - left), run.colour,
                            last - first + 1);
            from += count;
        }
        if (n >= end || !pcx_read_run(file, run)) return;
        from = n;
        n += run.count;
    }
}

uint8_t read_image(FILE* file, Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    uint8_t head[2] = {};
    size_t got = std::fread(head, 1, sizeof head, file);
    if (std::ferror(file)) return IMAGE_CANNOT_OPEN;
    image.left = std::min(x1, x2);
    image.right = std::max(x1, x2);
    image.top = std::min(y1, y2);
    image.bottom = std::max(y1, y2);
    // Wrapping 32-bit arithmetic: no pair of corners overflows.
    image.width = static_cast<int32_t>(static_cast<uint32_t>(image.right) - static_cast<uint32_t>(image.left) + 1u);
    image.height = static_cast<int32_t>(static_cast<uint32_t>(image.bottom) - static_cast<uint32_t>(image.top) + 1u);
    if (got == 2 && head[0] == 'B' && head[1] == 'M') return measure_bitmap(file, image);
    if (got < 1 || head[0] != 0x0A) return IMAGE_UNKNOWN_FORMAT;
    uint32_t picture_width = 0;
    uint32_t picture_height = 0;
    pcx_read_size(file, picture_width, picture_height);
    if (static_cast<uint32_t>(image.right) >= picture_width) return IMAGE_RIGHT_OUTSIDE;
    if (static_cast<uint32_t>(image.bottom) >= picture_height) return IMAGE_BOTTOM_OUTSIDE;
    cut_rectangle(file, image, picture_width);
    return IMAGE_LOADED;
}

// The cells are 9 and 10 pixels wide: eight bytes at a time beats a call to memcpy.
inline void copy_row(uint8_t* to, const uint8_t* from, size_t width) {
    size_t i = 0;
    for (; i + 8 <= width; i += 8) std::memcpy(to + i, from + i, 8);
    if (i + 4 <= width) {
        std::memcpy(to + i, from + i, 4);
        i += 4;
    }
    for (; i < width; ++i) to[i] = from[i];
}

}  // namespace

Image image_load(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t transparent,
                 uint8_t key_colour) {
    Image image{};
    image.file_name = name;
    image.transparent = transparent;
    image.key_colour = key_colour;
    FILE* file = platform::open_regular_file(name);
    if (!file) {
        image.status = IMAGE_CANNOT_OPEN;
        return image;
    }
    image.status = read_image(file, image, x1, y1, x2, y2);
    std::fclose(file);
    return image;
}

// Column by column from the left, each column from the top. An image without pixels draws
// nothing; pixels that fall outside the surface are dropped rather than wrapped onto other rows.
void image_blit(const Image& image, int32_t x, int32_t y) {
    if (!image.pixels || image.transparent > 1) return;
    // The falling piece is drawn at every pass of the play loop, thousands of times a second:
    // an image wholly on the surface goes in row by row. Each pixel is written once either way.
    if (rows_go_straight_to_screen(x, y, image.width, image.height)) {
        const size_t width = static_cast<uint32_t>(image.width);
        for (int32_t j = 0; j < image.height; ++j) {
            const uint8_t* from = image.pixels.get() + size_t(j) * width;
            uint8_t* to = screen + (size_t(y) + size_t(j)) * size_t(screen_width) + size_t(x);
            if (image.transparent == 0) {
                copy_row(to, from, width);
                continue;
            }
            for (size_t i = 0; i < width; ++i)
                if (from[i] != image.key_colour) to[i] = from[i];
        }
        return;
    }
    for (int32_t i = 0; i < image.width; ++i) {
        for (int32_t j = 0; j < image.height; ++j) {
            uint8_t colour = image.pixels[size_t(j) * static_cast<uint32_t>(image.width) + size_t(i)];
            if (image.transparent == 1 && colour == image.key_colour) continue;
            int64_t column = int64_t{x} + i;
            int64_t row = int64_t{y} + j;
            if (column < 0 || column >= screen_width || row < 0 || row >= screen_height) continue;
            put_pixel(static_cast<int32_t>(column), static_cast<int32_t>(row), colour);
        }
    }
}

void image_release(Image& image) { image.pixels.reset(); }
