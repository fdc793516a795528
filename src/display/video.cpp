/*
 * Sets up the drawing surface and clears, fills or outlines areas on it. video_init has to run
 * before any drawing, because until then the hooks are null and the size is zero. Clearing and
 * filling first ask rows_go_straight_to_screen whether whole rows may be written with memset, and
 * otherwise send each pixel through put_pixel, as draw_rect does for all its pixels.
 */
#include "display/video.h"

#include <cstring>

#include "platform/platform.h"

uint8_t* screen = nullptr;
int32_t screen_width = 0;
int32_t screen_height = 0;
int32_t video_mode = 0;
uint8_t bits_per_pixel = 0;
PutPixelRoutine put_pixel = nullptr;
GetPixelRoutine get_pixel = nullptr;

namespace {

// Pixel (x, y) is byte y * width + x, so x past the row's end reaches the rows below.
// A write beyond the surface is dropped.
void mode13_put_pixel(int32_t x, int32_t y, int32_t colour) {
    // Computed in 64 bits so that no coordinate overflows before the range check. At width 320,
    // (325, 2) gives 965, the byte of (5, 3).
    int64_t offset = int64_t{y} * screen_width + x;
    if (offset < 0 || offset >= platform::surface_size) return;
    screen[offset] = static_cast<uint8_t>(colour);
}

int32_t mode13_get_pixel(int32_t x, int32_t y) {
    int64_t offset = int64_t{y} * screen_width + x;
    if (offset < 0 || offset >= platform::surface_size) return 0;
    return screen[offset];
}

}  // namespace

bool rows_go_straight_to_screen(int64_t x, int64_t y, int64_t width, int64_t height) {
    // The surface product is checked because the sizes are plain globals: memset has no bounds
    // check of its own, unlike the hook.
    return put_pixel == mode13_put_pixel && int64_t{screen_width} * screen_height <= platform::surface_size && x >= 0 &&
           y >= 0 && width >= 0 && height >= 0 && x + width <= screen_width && y + height <= screen_height;
}

int video_init() {
    platform::enter_graphics_mode();
    screen = platform::surface();
    bits_per_pixel = 8;
    screen_width = 320;
    screen_height = 200;
    put_pixel = mode13_put_pixel;
    get_pixel = mode13_get_pixel;
    video_mode = 0x13;
    return 1;
}

void clear_screen(int32_t colour) {
    if (rows_go_straight_to_screen(0, 0, screen_width, screen_height)) {
        std::memset(screen, static_cast<uint8_t>(colour), size_t(screen_width) * size_t(screen_height));
        return;
    }
    // The row stays 0 while i runs over the whole surface: at width 320, i = 320 lands on (0, 1).
    for (int32_t i = 0; i < screen_width * screen_height; ++i) put_pixel(i, 0, colour);
}

void fill_rect(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, int32_t colour) {
    auto fill = [colour](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
        // The empty cells of the well are filled at every redraw of the board: whole rows at once.
        if (rows_go_straight_to_screen(left, top, int64_t{right} - left + 1, int64_t{bottom} - top + 1)) {
            for (uint32_t y = top; y <= bottom; ++y)
                std::memset(screen + size_t(y) * size_t(screen_width) + left, static_cast<uint8_t>(colour),
                            right - left + 1);
            return;
        }
        for (uint32_t y = top; y <= bottom; ++y)
            for (uint32_t x = left; x <= right; ++x)
                put_pixel(static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
    };
    // Both corners are inclusive: (40, 199) to (50, 190) is swapped to run downwards and fills 11
    // by 10 pixels. Corners equal on either axis match no branch, so nothing is drawn.
    if (x2 > x1 && y2 > y1)
        fill(x1, y1, x2, y2);
    else if (x1 > x2 && y2 > y1)
        fill(x2, y1, x1, y2);
    else if (x2 > x1 && y1 > y2)
        fill(x1, y2, x2, y1);
    else if (x1 > x2 && y1 > y2)
        fill(x2, y2, x1, y1);
}

void draw_rect(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, int32_t colour) {
    auto put = [colour](uint32_t x, uint32_t y) {
        put_pixel(static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
    };
    // Corners are not swapped here: a side whose start exceeds its end is left out.
    for (uint32_t x = x1; x <= x2; ++x) put(x, y1);
    for (uint32_t x = x1; x <= x2; ++x) put(x, y2);
    for (uint32_t y = y1; y <= y2; ++y) put(x1, y);
    for (uint32_t y = y1; y <= y2; ++y) put(x2, y);
}

void video_reset() {
    screen = nullptr;
    screen_width = 0;
    screen_height = 0;
    video_mode = 0;
    bits_per_pixel = 0;
    put_pixel = nullptr;
    get_pixel = nullptr;
}
