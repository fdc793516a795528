// The orchard the maker is named after: skies, hills and fruit trees, for the intro pictures
// and the icon.
#pragma once

#include "canvas.h"

namespace art {

// A sky fading from the top shade of ramp to the bottom one, with a sprinkle of stars.
void paint_sky(Canvas& canvas, int y1, int y2, Ramp ramp, int top, int bottom, int stars);
// A rolling hill whose crest is at crest_y in the middle and drop pixels lower at its ends,
// filled down to the bottom.
void paint_hill(Canvas& canvas, int centre_x, int crest_y, int half_width, int drop, Ramp ramp, int light,
                int dark);
// A round-crowned tree with its trunk's foot at (x, y), crown radius r, hung with fruit of the
// given ramp.
void paint_tree(Canvas& canvas, int x, int y, int r, Ramp fruit, uint32_t seed);

}  // namespace art
