/*
 * Paints palette-indexed source pixels into a 32-bit picture of another size. A scaler depends
 * only on the two sizes and holds, for each output column and row, the source pixels that feed it
 * and their mix. Painting finds the outputs that a region reaches, scales the source rows they
 * need across, then blends pairs of those rows downwards. No state outlives a call, so a scaler
 * stays valid until one of the sizes changes.
 */
#include "platform/window/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace window {

namespace {

// Each 8-bit channel of a and b mixed, b weighing weight / 256.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
    // Two channels share one multiplication, each with 16 bits to itself. keep and weight add up
    // to 256, so a sum is at most 255 * 256 = 65280 and does not carry into its neighbour; weight
    // must not exceed 256.
    uint32_t keep = 256 - weight;
    uint32_t even = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    uint32_t odd = ((((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    return even | (odd << 8);
}

// The outputs of an axis that a span of surface pixels reaches: contiguous, since the
// axis only ever moves forward.
bool output_span(const ScaleAxis& axis, int low, int high, int& from, int& to) {
    from = -1;
    to = -1;
    for (int o = 0; o < axis.output; ++o) {
        bool reached =
            (axis.first[o] >= low && axis.first[o] <= high) || (axis.second[o] >= low && axis.second[o] <= high);
        if (!reached) continue;
        if (from < 0) from = o;
        to = o;
    }
    // A shrunk axis can skip source pixels: 4 brought to 1 use only pixels 1 and 2, so a region
    // holding pixel 0 alone reaches no output.
    return from >= 0;
}

}  // namespace

ScaleAxis make_scale_axis(int source, int output) {
    ScaleAxis axis;
    axis.source = source;
    axis.output = output;
    axis.first.resize(output);
    axis.second.resize(output);
    axis.weight.resize(output);
    // Rounded up, so the upscale is at least as large as the output; source must not be 0. For 320
    // to 800 this gives 3 and 960: output pixel 2 lies at 2.5 * 1.2 - 0.5 = 2.5, halfway between
    // upscaled pixels 2 and 3, which are source pixels 0 and 1, so its weight is 128.
    int multiple = std::max(1, (output + source - 1) / source);
    int upscaled = multiple * source;
    for (int o = 0; o < output; ++o) {
        // The centre of output pixel o on the nearest-sampled upscale, between two of its pixels.
        double position = std::max(0.0, (o + 0.5) * upscaled / output - 0.5);
        int left = static_cast<int>(position);
        int right = std::min(left + 1, upscaled - 1);
        int weight = static_cast<int>(std::lround((position - left) * 256));
        int a = left / multiple;
        int b = right / multiple;
        if (weight == 256) {
            a = b;
            weight = 0;
        }
        // An output made of one source pixel names it twice with weight 0: the painter skips the
        // blend, and output_span sees no neighbour that adds nothing.
        if (a == b || weight == 0) {
            b = a;
            weight = 0;
        }
        axis.first[o] = static_cast<uint16_t>(a);
        axis.second[o] = static_cast<uint16_t>(b);
        axis.weight[o] = static_cast<uint16_t>(weight);
    }
    return axis;
}

PictureScaler make_picture_scaler(Size picture) { return make_scaler(picture_source(false), picture); }

PictureScaler make_scaler(Size source, Size picture) {
    return {make_scale_axis(source.width, picture.width), make_scale_axis(source.height, picture.height)};
}

Rect paint_picture(const PictureScaler& scaler, const uint8_t* surface, const uint32_t colours[256],
                   SurfaceRegion region, uint32_t* pixels, int pitch) {
    int column_from, column_to, row_from, row_to;
    if (!output_span(scaler.columns, region.left, region.right, column_from, column_to) ||
        !output_span(scaler.rows, region.top, region.bottom, row_from, row_to))
        return {0, 0, 0, 0};
    int width = column_to - column_from + 1;

    // A surface row scaled across: rows of the output mostly repeat one surface row, so the
    // last two are kept.
    std::vector<uint32_t> scaled[2] = {std::vector<uint32_t>(width), std::vector<uint32_t>(width)};
    int scaled_row[2] = {-1, -1};
    auto scaled_surface_row = [&](int row, int keep) -> int {
        for (int i = 0; i < 2; ++i)
            if (scaled_row[i] == row) return i;
        // The slot in keep survives; the other is overwritten.
        int slot = keep == 0 ? 1 : 0;
        const uint8_t* line = surface + row * scaler.columns.source;
        uint32_t* out = scaled[slot].data();
        for (int o = column_from; o <= column_to; ++o) {
            uint32_t colour = colours[line[scaler.columns.first[o]]];
            if (scaler.columns.weight[o] != 0)
                colour = blend(colour, colours[line[scaler.columns.second[o]]], scaler.columns.weight[o]);
            out[o - column_from] = colour;
        }
        scaled_row[slot] = row;
        return slot;
    };

    int last_slot = 0;
    for (int o = row_from; o <= row_to; ++o) {
        uint32_t* out = pixels + static_cast<ptrdiff_t>(o) * pitch + column_from;
        int upper = scaled_surface_row(scaler.rows.first[o], last_slot);
        last_slot = upper;
        if (scaler.rows.weight[o] == 0) {
            std::memcpy(out, scaled[upper].data(), sizeof(uint32_t) * width);
            continue;
        }
        // Passing upper protects that row until the blend below has read it.
        int lower = scaled_surface_row(scaler.rows.second[o], upper);
        last_slot = lower;
        const uint32_t* top = scaled[upper].data();
        const uint32_t* bottom = scaled[lower].data();
        uint32_t weight = scaler.rows.weight[o];
        for (int x = 0; x < width; ++x) out[x] = blend(top[x], bottom[x], weight);
    }
    return {column_from, row_from, width, row_to - row_from + 1};
}

}  // namespace window
