#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window/layout.h"
#include "platform/window/picture.h"

namespace {

using window::Rect;
using window::Size;

TEST(WindowLayout, TheFirstWindowIsTheLargestWholeMultipleThatFitsComfortablyOrTheScaleThatFits) {
    struct Case {
        Size desktop;
        bool square;
        int scale;
        Size expected;
    };
    const Case cases[] = {
        {{1920, 1080}, false, 0, {1280, 960}},  // room for 1728x972: four times 320x240
        {{1920, 1080}, true, 0, {1280, 800}},
        {{1280, 1024}, false, 0, {960, 720}},
        {{1280, 720}, false, 0, {640, 480}},
        {{640, 480}, false, 0, {320, 240}},
        {{200, 100}, false, 0, {320, 240}},  // never smaller than once
        {{1920, 1080}, false, 2, {640, 480}},
        {{1920, 1080}, true, 3, {960, 600}},
        {{1280, 1024}, false, 5, {1280, 960}},  // a scale too large for the desktop: the largest that fits
        {{1280, 1024}, true, 5, {1280, 800}},
        {{1280, 1024}, false, 4, {1280, 960}},  // exactly the desktop's width
        {{1920, 1080}, false, 16, {1280, 960}},
        {{200, 100}, false, 3, {320, 240}},  // never smaller than once
    };
    for (const auto& c : cases) {
        Size size = window::first_window_size(c.desktop, c.square, c.scale);
        EXPECT_EQ(size.width, c.expected.width) << c.desktop.width << "x" << c.desktop.height;
        EXPECT_EQ(size.height, c.expected.height) << c.desktop.width << "x" << c.desktop.height;
    }
}

TEST(WindowLayout, ThePictureKeepsItsShapeCentredBetweenBars) {
    struct Case {
        Size window;
        bool square;
        Rect expected;
    };
    const Case cases[] = {
        {{960, 720}, false, {0, 0, 960, 720}},    {{1000, 600}, false, {100, 0, 800, 600}},
        {{800, 800}, false, {0, 100, 800, 600}},  {{1920, 1080}, false, {240, 0, 1440, 1080}},
        {{1280, 720}, true, {64, 0, 1152, 720}},  {{641, 481}, false, {0, 0, 641, 481}},
        {{1, 1}, false, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        Rect rect = window::picture_rect(c.window, c.square);
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.width, c.expected.width);
        EXPECT_EQ(rect.height, c.expected.height);
    }
}

// A window the player sized is kept as the whole multiple nearest to the picture it shows.
TEST(WindowLayout, ASizedWindowIsKeptAsTheNearestWholeMultiple) {
    struct Case {
        Size window;
        bool square;
        int expected;
    };
    const Case cases[] = {
        {{960, 720}, false, 3},   {{1000, 600}, false, 3},  // shows 800x600: 2.5 times, taken up
        {{799, 599}, false, 2},   {{1280, 1024}, false, 4}, {{640, 400}, true, 2},
        {{640, 400}, false, 2},  // 533x400 is 1.67 times
        {{160, 100}, false, 1},   {{1, 1}, false, 1},       {{16384, 16384}, false, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        EXPECT_EQ(window::nearest_scale(c.window, c.square), c.expected);
    }
}

TEST(WindowPicture, AWholeMultipleIsPlainNearestSampling) {
    window::ScaleAxis axis = window::make_scale_axis(320, 960);
    for (int o = 0; o < 960; ++o) {
        EXPECT_EQ(axis.first[o], o / 3);
        EXPECT_EQ(axis.weight[o], 0);
    }
}

TEST(WindowPicture, RowsStaySharpAtAnySizeBlendingOnlyWhereTwoRowsMeet) {
    // From twice the height on, each row covers more than two rows of the window.
    for (int output : {480, 720, 1000, 1080, 1333}) {
        SCOPED_TRACE(output);
        window::ScaleAxis axis = window::make_scale_axis(200, output);
        std::vector<int> seen(200, 0);
        for (int o = 0; o < output; ++o) {
            if (o > 0) {
                EXPECT_GE(axis.first[o], axis.first[o - 1]);
            }
            if (axis.weight[o] != 0) {
                EXPECT_EQ(axis.second[o], axis.first[o] + 1);
            }
            ++seen[axis.first[o]];
        }
        // Every row shows, and the output row at the centre of each is that row alone.
        for (int row = 0; row < 200; ++row) {
            EXPECT_GT(seen[row], 0) << row;
            int centre = static_cast<int>((row + 0.5) * output / 200);
            EXPECT_EQ(axis.first[centre], row);
            EXPECT_EQ(axis.weight[centre], 0);
        }
    }
}

TEST(WindowPicture, OnlyThePartThatChangedIsPaintedInThePalettesColours) {
    Size picture{960, 720};
    window::PictureScaler scaler = window::make_picture_scaler(picture);
    std::vector<uint8_t> surface(platform::surface_size, 0);
    uint32_t colours[256] = {};
    colours[0] = 0x00000000;
    colours[7] = 0x00A0B0C0;
    surface[50 * platform::surface_width + 100] = 7;
    std::vector<uint32_t> pixels(static_cast<size_t>(picture.width) * picture.height, 0xDEADBEEF);

    Rect painted = window::paint_picture(scaler, surface.data(), colours, {100, 50, 100, 50}, pixels.data(),
                                         picture.width);
    // Pixel 100 spans columns 300 to 302; row 50 covers 3.6 rows from 180, with the
    // blended rows beside it.
    EXPECT_EQ(painted.x, 300);
    EXPECT_EQ(painted.width, 3);
    EXPECT_LE(painted.y, 180);
    EXPECT_GE(painted.y + painted.height, 183);
    EXPECT_LE(painted.height, 6);
    EXPECT_EQ(pixels[181 * picture.width + 301], 0x00A0B0C0u);
    EXPECT_EQ(pixels[0], 0xDEADBEEFu);
    EXPECT_EQ(pixels[181 * picture.width + 303], 0xDEADBEEFu);
    // A blended row mixes each channel on its own.
    for (int y = painted.y; y < painted.y + painted.height; ++y) {
        uint32_t pixel = pixels[y * picture.width + 301];
        EXPECT_LE(pixel & 0xFF, 0xC0u);
        EXPECT_LE((pixel >> 8) & 0xFF, 0xB0u);
        EXPECT_LE((pixel >> 16) & 0xFF, 0xA0u);
        EXPECT_EQ(pixel >> 24, 0u);
    }
}

}  // namespace
