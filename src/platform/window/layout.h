// Where the 320x200 surface goes in the window: shown at the VGA monitor's 4:3 (each pixel
// 1.2 times as high as wide) or with square pixels, as large as the window allows, centred
// between black bars.
#pragma once

#include "platform/pc/text_screen.h"
#include "platform/platform.h"

namespace window {

struct Size {
    int width;
    int height;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;
};

// The picture's shape at scale 1: 320x240 at 4:3, 320x200 with square pixels.
Size picture_shape(bool square_pixels);
// What the window shows in pixels: the 320x200 surface, or the 720x400 text screen.
Size picture_source(bool text_mode);
// The shape of either mode on the screen: 4:3, or the source's own with square pixels.
Size mode_shape(bool text_mode, bool square_pixels);

// The first window's scale: the one asked for when the window fits the desktop at it, else the
// largest that fits; without one, the largest whole multiple that leaves room around it on the
// desktop. At least 1 either way.
int first_window_scale(Size desktop, bool square_pixels, int scale);
// The first window: the shape at that scale.
Size first_window_size(Size desktop, bool square_pixels, int scale);

// The whole multiple of the picture's shape nearest to what a window of this size shows, 1 to
// the largest scale: what a window the player sized is kept as.
int nearest_scale(Size window, bool square_pixels);

// The largest rectangle of the picture's shape inside the window, centred.
Rect picture_rect(Size window, bool square_pixels);
Rect picture_rect(Size window, Size shape);

}  // namespace window
