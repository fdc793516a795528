// A picture being painted: palette indexes, row by row, and the shapes the artwork is
// built from. Everything is clipped to the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "palette.h"

namespace art {

struct Canvas {
    int width = 320;
    int height = 200;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200, BLACK);
};

void plot(Canvas& canvas, int x, int y, uint8_t colour);
uint8_t pixel_at(const Canvas& canvas, int x, int y);

// Rectangles by two corners, both included.
void fill_box(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour);
void frame_box(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour);
void line(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t colour);

// A raised (or, with raised false, sunken) edge of the given width: lit from the top left.
void bevel(Canvas& canvas, int x1, int y1, int x2, int y2, int width, uint8_t light, uint8_t dark,
           bool raised = true);

// A rectangle with its corners cut round by radius.
void fill_rounded(Canvas& canvas, int x1, int y1, int x2, int y2, int radius, uint8_t colour);

// A lit sphere: shades of the ramp from low to high, brightest towards the top left.
void shaded_ball(Canvas& canvas, double cx, double cy, double radius, Ramp ramp, int low, int high);

// Ordered dithering between shades: level in sixteenths of a shade step.
uint8_t dithered_shade(Ramp ramp, int level_16ths, int x, int y);
// A vertical blend of a ramp from shade top to shade bottom over the rectangle.
void vertical_gradient(Canvas& canvas, int x1, int y1, int x2, int y2, Ramp ramp, int top, int bottom);

// Pixel art written as text: each character of a row is looked up in keys ('.' leaves the canvas
// as it is) and painted at (x + column, y + row).
struct ArtKey {
    char symbol;
    uint8_t colour;
};
void paint_art(Canvas& canvas, int x, int y, const char* const* rows, int row_count,
               const std::vector<ArtKey>& keys, int scale = 1);

// A small generator with a fixed seed for scattered detail (stars): the same every run.
struct Scatter {
    uint32_t state;
    int below(int n);
};

}  // namespace art
