// Where the pointer is on the PC's mouse driver, the same for every host: a host pixel is
// mapped through the rectangle where the picture was last shown to the surface pixel under its
// centre, held within the surface, the column doubled into driver units.
#pragma once

#include "platform/platform.h"

namespace platform {

// Where the picture is shown, in the host's pixels (a browser's may be fractions of one).
struct PictureRect {
    double left;
    double top;
    double width;
    double height;
};

// Moves mouse to the driver position under the host pixel (x, y); a picture that has no size
// yet leaves it where it was.
void place_mouse(MouseState& mouse, const PictureRect& picture, double x, double y);

}  // namespace platform
