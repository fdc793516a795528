// The surface the window shows is drawn row by row when the mode-13h writer is hooked in and
// the drawing lies wholly on the surface. It must come out byte for byte as pixel by pixel
// through put_pixel, which every other writer still gets.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/image.h"
#include "display/video.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"

namespace {

PutPixelRoutine mode13_writer = nullptr;
int64_t pixels_through_hook = 0;

// Another writer: the pixels reach the surface the same way, one call each.
void forwarding_put_pixel(int32_t x, int32_t y, int32_t colour) {
    ++pixels_through_hook;
    mode13_writer(x, y, colour);
}

using Surface = std::array<uint8_t, platform::surface_size>;

Surface current_surface() {
    Surface copy;
    std::memcpy(copy.data(), screen, copy.size());
    return copy;
}

class FastDrawingTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        video_init();
        mode13_writer = put_pixel;
        pixels_through_hook = 0;
    }

    // A background that shows any pixel written in the wrong place.
    static void paint_background() {
        for (int i = 0; i < platform::surface_size; ++i) screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
    }

    // The drawing with the mode-13h writer, then the same drawing through another writer.
    template <typename Drawing>
    void expect_same_both_ways(Drawing draw) {
        put_pixel = mode13_writer;
        paint_background();
        draw();
        Surface fast = current_surface();
        put_pixel = forwarding_put_pixel;
        pixels_through_hook = 0;
        paint_background();
        draw();
        Surface slow = current_surface();
        put_pixel = mode13_writer;
        for (int i = 0; i < platform::surface_size; ++i)
            ASSERT_EQ(fast[i], slow[i]) << "pixel " << i % 320 << ", " << i / 320;
    }
};

TEST_F(FastDrawingTest, ImagesComeOutAsPixelByPixel) {
    struct Shape {
        int32_t width, height;
    };
    struct Place {
        int32_t x, y;
    };
    // Wholly on the surface (the fast way), touching its edges, and over them (pixel by pixel).
    const std::vector<Shape> shapes = {{10, 10}, {9, 10}, {1, 1}, {133, 55}, {320, 200}, {320, 1}, {1, 200}};
    const std::vector<Place> places = {{0, 0}, {40, 190}, {310, 190}, {311, 190}, {310, 191}, {-1, 5},
                                       {5, -1}, {319, 199}, {200, 100}};
    for (Shape shape : shapes) {
        std::vector<uint8_t> pixels(size_t(shape.width) * size_t(shape.height));
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 5 == 0 ? 3 : i * 13);
        for (uint8_t transparent : {uint8_t{0}, uint8_t{1}}) {
            Image image{};
            image.width = shape.width;
            image.height = shape.height;
            image.pixels = std::make_unique<uint8_t[]>(pixels.size());
            std::copy(pixels.begin(), pixels.end(), image.pixels.get());
            image.transparent = transparent;
            image.key_colour = 3;
            for (Place place : places) {
                SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " at " +
                             std::to_string(place.x) + ", " + std::to_string(place.y) + " transparent " +
                             std::to_string(transparent));
                expect_same_both_ways([&] { image_blit(image, place.x, place.y); });
                if (HasFatalFailure()) return;
                // Another writer is given every pixel drawn on the surface, one call each.
                int64_t drawn = 0;
                for (int32_t j = 0; j < shape.height; ++j)
                    for (int32_t i = 0; i < shape.width; ++i) {
                        bool on_surface = place.x + i >= 0 && place.x + i < 320 && place.y + j >= 0 &&
                                          place.y + j < 200;
                        bool keyed = transparent == 1 && pixels[size_t(j) * size_t(shape.width) + size_t(i)] == 3;
                        drawn += on_surface && !keyed;
                    }
                EXPECT_EQ(pixels_through_hook, drawn);
            }
        }
    }
}

TEST_F(FastDrawingTest, RectanglesAndClearingComeOutAsPixelByPixel) {
    struct Corners {
        uint32_t x1, y1, x2, y2;
    };
    // Inside, the whole surface, corners in every order, a rectangle with nothing in it, and
    // columns past the right edge, which reach the rows below as the addressing rule has it.
    for (Corners c : {Corners{10, 10, 20, 15}, Corners{20, 15, 10, 10}, Corners{0, 0, 319, 199},
                      Corners{319, 199, 0, 0}, Corners{10, 10, 10, 15}, Corners{300, 10, 330, 12},
                      Corners{0, 198, 319, 199}, Corners{5, 190, 10, 205}}) {
        SCOPED_TRACE(std::to_string(c.x1) + ", " + std::to_string(c.y1) + " - " + std::to_string(c.x2) + ", " +
                     std::to_string(c.y2));
        expect_same_both_ways([&] { fill_rect(c.x1, c.y1, c.x2, c.y2, 0x1AB); });
    }
    expect_same_both_ways([] { clear_screen(0x1FE); });
    EXPECT_EQ(pixels_through_hook, platform::surface_size);
}

}  // namespace
