#include "platform/window/layout.h"

#include <algorithm>

#include "platform/settings/settings.h"

namespace window {

Size picture_shape(bool square_pixels) { return mode_shape(false, square_pixels); }

int first_window_scale(Size desktop, bool square_pixels, int scale) {
    Size shape = picture_shape(square_pixels);
    // The tighter side decides: 1920x1080 over 320x240 gives 6 and 4, so 4. A desktop smaller than
    // the shape gives 0, which the returns raise to 1.
    int fitting = std::min(desktop.width / shape.width, desktop.height / shape.height);
    if (scale > 0) return std::max(1, std::min(scale, fitting));
    // A tenth of the desktop stays free for the frame, the panels and the terminal.
    int room_width = desktop.width * 9 / 10;
    int room_height = desktop.height * 9 / 10;
    return std::max(1, std::min(room_width / shape.width, room_height / shape.height));
}

Size first_window_size(Size desktop, bool square_pixels, int scale) {
    Size shape = picture_shape(square_pixels);
    scale = first_window_scale(desktop, square_pixels, scale);
    return {shape.width * scale, shape.height * scale};
}

int nearest_scale(Size window, bool square_pixels) {
    Size shape = picture_shape(square_pixels);
    int width = picture_rect(window, shape).width;
    // Adding half the shape's width rounds to the nearest multiple, halves upwards: 800 over 320
    // is 1920 / 640 = 3.
    return std::clamp((width * 2 + shape.width) / (2 * shape.width), 1, platform::max_scale);
}

Size picture_source(bool text_mode) {
    return text_mode ? Size{platform::text_screen_width, platform::text_screen_height}
                     : Size{platform::surface_width, platform::surface_height};
}

Size mode_shape(bool text_mode, bool square_pixels) {
    Size source = picture_source(text_mode);
    return square_pixels ? source : Size{source.width, source.width * 3 / 4};
}

Rect picture_rect(Size window, bool square_pixels) { return picture_rect(window, picture_shape(square_pixels)); }

Rect picture_rect(Size window, Size shape) {
    int width = std::max(window.width, 1);
    int height = std::max(window.height, 1);
    Rect rect{0, 0, width, height};
    // Cross products compare the two ratios without rounding, in long long against overflow. A
    // 1920x1080 window is wider than 320x240, so the height stays and the width becomes 1440, with
    // 240 left over at each side.
    if (static_cast<long long>(width) * shape.height > static_cast<long long>(height) * shape.width)
        rect.width = std::max(1, static_cast<int>((static_cast<long long>(height) * shape.width * 2 + shape.height) /
                                                  (2LL * shape.height)));
    else
        rect.height = std::max(1, static_cast<int>((static_cast<long long>(width) * shape.height * 2 + shape.width) /
                                                   (2LL * shape.width)));
    rect.x = (width - rect.width) / 2;
    rect.y = (height - rect.height) / 2;
    return rect;
}

}  // namespace window
