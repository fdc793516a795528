// The surface as the window shows it: each pixel blown up by a whole number with nearest
// sampling, then brought to the picture rectangle with linear filtering, so that it stays
// sharp and its rows stay even at any window size. Works on 32-bit pixels with 8-bit
// channels, in whatever order the window's pixels have them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/layout.h"

namespace window {

// One direction of the scaling: for each output pixel, the two surface pixels it is made of
// and the weight of the second, 0 to 256.
struct ScaleAxis {
    int source = 0;
    int output = 0;
    std::vector<uint16_t> first;
    std::vector<uint16_t> second;
    std::vector<uint16_t> weight;
};

ScaleAxis make_scale_axis(int source, int output);

struct PictureScaler {
    ScaleAxis columns;
    ScaleAxis rows;
};

// The surface's scaler, and any picture's: source pixels to the picture rectangle's size.
PictureScaler make_picture_scaler(Size picture);
PictureScaler make_scaler(Size source, Size picture);

// A region of the source picture, all bounds included.
struct SurfaceRegion {
    int left;
    int top;
    int right;
    int bottom;
};

// Paints the part of the picture that the region reaches from source pixels (rows as wide as
// the scaler's source), through colours; pixels is the picture's top-left
// pixel, pitch the pixels from one row to the next. Returns what was painted, in the
// picture's own coordinates (empty when nothing was).
Rect paint_picture(const PictureScaler& scaler, const uint8_t* surface, const uint32_t colours[256],
                   SurfaceRegion region, uint32_t* pixels, int pitch);

}  // namespace window
