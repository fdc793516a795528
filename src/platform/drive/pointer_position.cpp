#include "platform/drive/pointer_position.h"

#include <cmath>

namespace platform {

namespace {

// The surface pixel under the centre of a host pixel, held within 0 to count - 1.
int surface_pixel(double position, double start, double length, int count) {
    double pixel = std::floor((position + 0.5 - start) * count / length);
    if (!(pixel > 0)) return 0;
    return pixel >= count - 1 ? count - 1 : static_cast<int>(pixel);
}

}  // namespace

void place_mouse(MouseState& mouse, const PictureRect& picture, double x, double y) {
    if (!(picture.width > 0 && picture.height > 0)) return;
    mouse.x = surface_pixel(x, picture.left, picture.width, surface_width) * 2;
    mouse.y = surface_pixel(y, picture.top, picture.height, surface_height);
}

}  // namespace platform
