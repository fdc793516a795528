#include <gtest/gtest.h>

#include <algorithm>

#include "display/video.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"

namespace {

class VideoTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        video_init();
    }
    static int count(uint8_t colour) {
        const uint8_t* s = platform::surface();
        return static_cast<int>(std::count(s, s + platform::surface_size, colour));
    }
};

TEST_F(VideoTest, InitSetsTheModeAndPixelsFollowTheAddressingRule) {
    EXPECT_EQ(screen_width, 320);
    EXPECT_EQ(screen_height, 200);
    put_pixel(10, 2, 7);
    EXPECT_EQ(screen[650], 7);
    put_pixel(320, 0, 9);  // x past the row reaches the next row
    EXPECT_EQ(get_pixel(0, 1), 9);
    put_pixel(5, 5, 0x1AB);  // only the low 8 bits
    EXPECT_EQ(get_pixel(5, 5), 0xAB);
}

TEST_F(VideoTest, WritesBeyondTheSurfaceAreDropped) {
    put_pixel(0, 200, 1);
    put_pixel(-1, 0, 1);
    put_pixel(319, 199, 2);
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(screen[63999], 2);
}

TEST_F(VideoTest, ClearScreenWritesTheLowByteEverywhere) {
    clear_screen(0x1FF);
    EXPECT_EQ(count(0xFF), platform::surface_size);
    clear_screen(0);
    EXPECT_EQ(count(0), platform::surface_size);
}

TEST_F(VideoTest, FillRectTakesItsCornersInAnyOrderAndNeedsWidthAndHeight) {
    struct Case {
        uint32_t x1, y1, x2, y2;
        int pixels;
    };
    for (Case c : {Case{10, 10, 20, 15, 66}, Case{20, 15, 10, 10, 66}, Case{20, 10, 10, 15, 66},
                   Case{10, 15, 20, 10, 66}, Case{10, 10, 10, 15, 0}, Case{10, 10, 20, 10, 0}}) {
        clear_screen(0);
        fill_rect(c.x1, c.y1, c.x2, c.y2, 4);
        EXPECT_EQ(count(4), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        if (c.pixels) {
            EXPECT_EQ(get_pixel(10, 10), 4);
            EXPECT_EQ(get_pixel(20, 15), 4);
        }
    }
}

TEST_F(VideoTest, DrawRectDrawsOnlyTheEdgesItsCornerOrderAllows) {
    draw_rect(80, 70, 260, 140, 15);
    EXPECT_EQ(count(15), 500);
    EXPECT_EQ(get_pixel(81, 71), 0);
    clear_screen(0);
    draw_rect(5, 5, 5, 5, 3);
    EXPECT_EQ(count(3), 1);
    EXPECT_EQ(get_pixel(5, 5), 3);
    clear_screen(0);
    draw_rect(20, 5, 10, 9, 6);  // x1 > x2: only the vertical edges
    EXPECT_EQ(count(6), 10);
    for (int y = 5; y <= 9; ++y) {
        EXPECT_EQ(get_pixel(20, y), 6);
        EXPECT_EQ(get_pixel(10, y), 6);
    }
}

}  // namespace
