/*
 * Builds landscapes out of gradients, single pixels, dithered columns and shaded balls, straight
 * onto the caller's canvas. Each function paints over what is there, so callers go from back to
 * front: sky, hills, then trees. Nothing is kept between calls: the stars start from a fixed seed
 * and a tree's fruit turns with the seed it is given.
 */
#include "orchard.h"

#include <algorithm>
#include <cmath>

namespace art {

void paint_sky(Canvas& canvas, int y1, int y2, Ramp ramp, int top, int bottom, int stars) {
    vertical_gradient(canvas, 0, y1, canvas.width - 1, y2, ramp, top, bottom);
    Scatter scatter{0x5EED1998u};
    for (int i = 0; i < stars; ++i) {
        int x = scatter.below(canvas.width);
        // Stars keep to the upper two thirds: rows 0 to 199 give a bound of 132. The bound stays
        // at least 1 for a very short sky.
        int y = y1 + scatter.below(std::max(1, (y2 - y1) * 2 / 3));
        bool bright = scatter.below(5) == 0;
        plot(canvas, x, y, bright ? uint8_t{WHITE} : shade(SLATES, 11));
        if (bright) {
            plot(canvas, x - 1, y, shade(SLATES, 9));
            plot(canvas, x + 1, y, shade(SLATES, 9));
            plot(canvas, x, y - 1, shade(SLATES, 9));
            plot(canvas, x, y + 1, shade(SLATES, 9));
        }
    }
}

void paint_hill(Canvas& canvas, int centre_x, int crest_y, int half_width, int drop, Ramp ramp, int light,
                int dark) {
    for (int x = centre_x - half_width; x <= centre_x + half_width; ++x) {
        // Runs from -1 to 1 across the hill, so half_width must not be zero. Its square bends the
        // crest: with a drop of 40, halfway out lies 10 rows lower.
        double t = static_cast<double>(x - centre_x) / half_width;
        int top = crest_y + static_cast<int>(std::lround(drop * t * t));
        for (int y = top; y < canvas.height; ++y) {
            // Lit along the crest, darker lower down and away from the middle.
            int depth = y - top;
            // Counted in sixteenths of a shade for the dithering. Light 11 starts at 176 mid-crest
            // and is 116, or 7.25 shades, ten rows down.
            int level16 = (light * 16) - depth * 6 - static_cast<int>(std::fabs(t) * 24);
            if (level16 < dark * 16) level16 = dark * 16;
            plot(canvas, x, y, dithered_shade(ramp, level16, x, y));
        }
    }
}

void paint_tree(Canvas& canvas, int x, int y, int r, Ramp fruit, uint32_t seed) {
    // The trunk, widening to the foot, and two branches into the crown.
    int trunk_top = y - r - r / 2;
    for (int ty = trunk_top; ty <= y; ++ty) {
        // For r 16 the half width grows from 2 at the top to 5 at the foot. The max avoids
        // dividing by zero when r is 0.
        int half = 1 + (ty - trunk_top) * r / 5 / std::max(1, y - trunk_top) + r / 10;
        for (int tx = x - half; tx <= x + half; ++tx)
            plot(canvas, tx, ty, shade(BROWNS, tx < x ? 8 : tx == x ? 6 : 4));
    }
    line(canvas, x, y - r, x - r / 2, y - r - r / 2, shade(BROWNS, 5));
    line(canvas, x, y - r, x + r / 2, y - r - r / 2, shade(BROWNS, 5));
    // The crown: overlapping lit balls of leaves.
    const double cy = y - r - r * 0.9;
    const double lobes[][3] = {{-0.55, 0.25, 0.62}, {0.55, 0.25, 0.62}, {0.0, 0.35, 0.7},
                               {-0.3, -0.35, 0.6}, {0.35, -0.3, 0.6}, {0.0, -0.05, 0.75}};
    for (const auto& lobe : lobes)
        shaded_ball(canvas, x + lobe[0] * r, cy + lobe[1] * r, lobe[2] * r, GREENS, 2, 12);
    // Fruit spread evenly over the crown (a sunflower's spiral), each tree turned its own way.
    int count = 5 + r / 3;
    for (int i = 0; i < count; ++i) {
        double angle = i * 2.39996322972865 + seed;
        // The square root gives each fruit an equal share of area; without it they would crowd the
        // middle. With r 16, ten fruits lie from about 3 to 13.3 pixels out, before the height is
        // flattened.
        double distance = std::sqrt((i + 0.5) / count) * 0.85 * r;
        double fx = x + std::cos(angle) * distance;
        double fy = cy + std::sin(angle) * distance * 0.8;
        double size = std::max(1.2, r / 9.0);
        shaded_ball(canvas, fx, fy, size, fruit, 3, 14);
    }
}

}  // namespace art
