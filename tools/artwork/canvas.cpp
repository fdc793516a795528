/*
 * Draws shapes into a canvas of palette indexes, each later shape covering the earlier ones, so
 * callers paint from back to front. Every shape reaches the pixels through plot, which does the
 * clipping; the shapes themselves work with unclipped coordinates. Balls and gradients compute a
 * level in sixteenths of a shade and let dithered_shade choose between two neighbouring shades for
 * each pixel.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace art {

// The one place that writes pixels. It relies on the vector holding width * height entries, row by
// row.
void plot(Canvas& canvas, int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    canvas.pixels[static_cast<size_t>(y) * canvas.width + x] = colour;
}

// Outside the picture the answer is BLACK, which a caller can't tell from a black pixel inside.
uint8_t pixel_at(const Canvas& canvas, int x, int y) {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return BLACK;
    return canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
}

void fill_box(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour) {
    // The corners may come in either order here. frame_box, bevel, fill_rounded and
    // vertical_gradient need x1 <= x2 and y1 <= y2, as their loops run upwards only.
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) plot(canvas, x, y, colour);
}

void frame_box(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int x = x1; x <= x2; ++x) {
        plot(canvas, x, y1, colour);
        plot(canvas, x, y2, colour);
    }
    for (int y = y1; y <= y2; ++y) {
        plot(canvas, x1, y, colour);
        plot(canvas, x2, y, colour);
    }
}

void line(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour) {
    // Bresenham's line with dy kept negative, so one error term serves all directions. From (0,0)
    // to (4,2) it starts at 4 - 2 = 2 and plots (0,0), (1,1), (2,1), (3,2), (4,2).
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(canvas, x1, y1, colour);
        if (x1 == x2 && y1 == y2) return;
        // Taken once, before either step: both tests must see the same error, though the first may
        // change it. When both pass, the step is diagonal.
        int twice = 2 * error;
        if (twice >= dy) error += dy, x1 += sx;
        if (twice <= dx) error += dx, y1 += sy;
    }
}

void bevel(Canvas& canvas, int x1, int y1, int x2, int y2, int width, uint8_t light, uint8_t dark,
           bool raised) {
    uint8_t top_left = raised ? light : dark;
    uint8_t bottom_right = raised ? dark : light;
    for (int i = 0; i < width; ++i) {
        for (int x = x1 + i; x <= x2 - i; ++x) {
            plot(canvas, x, y1 + i, top_left);
            plot(canvas, x, y2 - i, bottom_right);
        }
        // These columns run through the corners too and leave the top right in the bottom_right
        // colour and the bottom left in the top_left one. The two plots after the loop swap them
        // back, so they must stay last.
        for (int y = y1 + i; y <= y2 - i; ++y) {
            plot(canvas, x1 + i, y, top_left);
            plot(canvas, x2 - i, y, bottom_right);
        }
        // The corners where light meets shadow are split along the diagonal.
        plot(canvas, x2 - i, y1 + i, top_left);
        plot(canvas, x1 + i, y2 - i, bottom_right);
    }
}

void fill_rounded(Canvas& canvas, int x1, int y1, int x2, int y2, int radius, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // The nearest point of the inner rectangle, inset by radius. Along the straight edges
            // the distance is at most radius, so only the corners can lose pixels.
            int cx = x < x1 + radius ? x1 + radius : x > x2 - radius ? x2 - radius : x;
            int cy = y < y1 + radius ? y1 + radius : y > y2 - radius ? y2 - radius : y;
            double dx = x - cx, dy = y - cy;
            // The extra 0.3 keeps the curve from looking pinched. With radius 2 the limit is 5.29:
            // offset (2,1) gives 5 and is painted, (2,2) gives 8 and is cut.
            if (dx * dx + dy * dy <= (radius + 0.3) * (radius + 0.3)) plot(canvas, x, y, colour);
        }
    }
}

void shaded_ball(Canvas& canvas, double cx, double cy, double radius, Ramp ramp, int low, int high) {
    for (int y = static_cast<int>(std::floor(cy - radius)); y <= static_cast<int>(std::ceil(cy + radius)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - radius)); x <= static_cast<int>(std::ceil(cx + radius)); ++x) {
            double nx = (x - cx) / radius, ny = (y - cy) / radius;
            double d2 = nx * nx + ny * ny;
            // Skipping points outside the circle also keeps the square root below from a negative
            // number.
            if (d2 > 1.0) continue;
            double nz = std::sqrt(1.0 - d2);
            // Light from the upper left, in front.
            double light = std::max(0.0, (-0.45 * nx - 0.55 * ny + 0.70 * nz));
            // Light to the power 1.5 darkens the middle tones and leaves the extremes: 0.25
            // becomes 0.125. The light direction is just under unit length, so the level does not
            // pass high.
            double lit = light * std::sqrt(light);
            int level16 = static_cast<int>(std::lround((low + (high - low) * lit) * 16));
            plot(canvas, x, y, dithered_shade(ramp, level16, x, y));
        }
    }
}

uint8_t dithered_shade(Ramp ramp, int level_16ths, int x, int y) {
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    if (level_16ths < 0) return shade(ramp, 0);
    // Level 40 is shade 2 and 8 sixteenths: the eight cells with thresholds 0 to 7 get shade 3,
    // the others shade 2. A whole level such as 32 gives one flat shade. The threshold goes by
    // canvas position, so the pattern runs on across neighbouring shapes.
    int base = level_16ths >> 4;
    int fraction = level_16ths & 15;
    return shade(ramp, base + (fraction > bayer[y & 3][x & 3] ? 1 : 0));
}

void vertical_gradient(Canvas& canvas, int x1, int y1, int x2, int y2, Ramp ramp, int top, int bottom) {
    // At least 1, so a rectangle one row high does not divide by zero.
    int span = std::max(1, y2 - y1);
    for (int y = y1; y <= y2; ++y) {
        // From shade 4 to 1 over 16 rows the span is 15, and row 5 gets (64 * 10 + 16 * 5) / 15 =
        // 48, exactly shade 3.
        int level16 = (top * 16 * (span - (y - y1)) + bottom * 16 * (y - y1)) / span;
        for (int x = x1; x <= x2; ++x) plot(canvas, x, y, dithered_shade(ramp, level16, x, y));
    }
}

void paint_art(Canvas& canvas, int x, int y, const char* const* rows, int row_count,
               const std::vector<ArtKey>& keys, int scale) {
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; rows[r][c] != '\0'; ++c) {
            char symbol = rows[r][c];
            if (symbol == '.') continue;
            auto key = std::find_if(keys.begin(), keys.end(), [symbol](const ArtKey& k) { return k.symbol == symbol; });
            // A symbol missing from keys stops the run instead of leaving a hole in the picture.
            if (key == keys.end()) throw std::logic_error(std::string("no colour for art symbol ") + symbol);
            // One symbol becomes a square of scale by scale pixels. fill_box includes both
            // corners, hence the - 1: at scale 2, column 3 covers x + 6 and x + 7.
            fill_box(canvas, x + c * scale, y + r * scale, x + c * scale + scale - 1, y + r * scale + scale - 1,
                     key->colour);
        }
    }
}

int Scatter::below(int n) {
    // A linear congruential generator; the unsigned arithmetic wraps at 2^32 by design. The result
    // comes from the upper 16 bits, as the low bits of such a generator repeat quickly. n must be
    // above 0.
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
}

}  // namespace art
