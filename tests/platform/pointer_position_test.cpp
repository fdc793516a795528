#include <gtest/gtest.h>

#include "platform/drive/pointer_position.h"

namespace {

using platform::MouseState;
using platform::PictureRect;

TEST(PointerPosition, APixelMapsThroughThePictureToDriverUnitsAndIsHeldToIt) {
    struct Case {
        const char* what;
        PictureRect picture;
        double x, y;
        int driver_x, driver_y;
    };
    const PictureRect window{100, 0, 800, 600};  // a 1000x600 window, bars of 100 each side
    // A page's picture 427.5 CSS pixels wide, from a fraction of a pixel on.
    const PictureRect page{10.25, 20.5, 427.5, 320.625};
    const Case cases[] = {
        {"the top left pixel", window, 100, 0, 0, 0},
        {"the bottom right pixel", window, 899, 599, 638, 199},
        {"within the first column", window, 101, 2, 0, 0},
        {"the second column and row", window, 103, 3, 2, 1},
        {"the middle", window, 500, 300, 320, 100},
        {"the left bar", window, 0, 300, 0, 100},
        {"beyond the right and above", window, 999, -20, 638, 0},
        {"beyond the left and below", window, -5, 700, 0, 199},
        {"a page pixel whose centre is just in the picture", page, 10, 20, 0, 0},
        {"the page's pixel 11 has its centre before the second column, at 11.59", page, 11, 22, 0, 1},
        {"the page's pixel 12 has it after", page, 12, 22, 2, 1},
        {"the page's last pixel", page, 437, 340, 638, 199},
        {"far outside the page's picture", page, 1e9, -1e9, 638, 0},
    };
    for (const Case& c : cases) {
        MouseState mouse{5, 5, 3};
        platform::place_mouse(mouse, c.picture, c.x, c.y);
        EXPECT_EQ(mouse.x, c.driver_x) << c.what;
        EXPECT_EQ(mouse.y, c.driver_y) << c.what;
        EXPECT_EQ(mouse.buttons, 3) << c.what;
    }
}

// A page's picture not yet laid out has no size: the pointer stays where the driver had it.
TEST(PointerPosition, APictureWithoutASizeLeavesThePointerWhereItWas) {
    for (PictureRect picture : {PictureRect{0, 0, 0, 0}, PictureRect{0, 0, 320, 0}, PictureRect{0, 0, -1, 200}}) {
        MouseState mouse{40, 50, 1};
        platform::place_mouse(mouse, picture, 100, 100);
        EXPECT_EQ(mouse.x, 40);
        EXPECT_EQ(mouse.y, 50);
    }
}

}  // namespace
