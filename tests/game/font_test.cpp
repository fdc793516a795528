#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/video.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"

namespace {

class FontTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        video_init();
    }

    // The surface holds exactly the art's '#' pixels in colour 15 with the art's top-left
    // corner at (x, y), and nothing anywhere else.
    static void expect_drawn(int x, int y, const std::vector<std::string>& art) {
        std::vector<uint8_t> expected(platform::surface_size, 0);
        for (size_t row = 0; row < art.size(); ++row)
            for (size_t column = 0; column < art[row].size(); ++column)
                if (art[row][column] == '#') expected[(y + row) * 320 + x + column] = 15;
        for (int n = 0; n < platform::surface_size; ++n)
            if (screen[n] != expected[n]) {
                ADD_FAILURE() << "pixel (" << n % 320 << ", " << n / 320 << ") is " << int{screen[n]};
                return;
            }
    }
};

const std::vector<std::string> a_then_b = {
    ".###..####.",
    "#...#.#...#",
    "#...#.#...#",
    "#####.#.##.",
    "#...#.#...#",
    "#...#.#...#",
    "#...#.####.",
};

const std::vector<std::string> a_gap_b = {
    ".###........####.",
    "#...#.......#...#",
    "#...#.......#...#",
    "#####.......#.##.",
    "#...#.......#...#",
    "#...#.......#...#",
    "#...#.......####.",
};

TEST_F(FontTest, TextsRunRightFromTheirFirstCell) {
    struct Case {
        std::string text;
        int32_t direction;
        const std::vector<std::string>& art;
    };
    const std::vector<std::string> nothing;
    const std::vector<Case> cases = {
        {"AB\r\n", 0, a_then_b},
        {"ab\r\n", 0, a_then_b},
        {"AB\r\n", 0x100, a_then_b},
        {"A B\r\n", 0, a_gap_b},
        {std::string("A\0B\r\n", 5), 0, a_gap_b},
        {"A\x82" "B\r", 0, a_gap_b},
        {"\rAB\r\n", 0, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clear_screen(0);
        draw_text(10, 20, 15, c.text.c_str(), c.direction);
        expect_drawn(10, 20, c.art);
    }
}

TEST_F(FontTest, DirectionOneGoesDownAndOthersStayInPlace) {
    const std::vector<std::string> one_over_two = {
        "....#", "...##", "..#.#", ".#..#", "....#", "....#", "....#", ".....",
        "..##.", ".#..#", "#...#", "...#.", "..#..", ".#...", "#####",
    };
    const std::vector<std::string> one_on_two = {
        "..###", ".#.##", "#.#.#", ".#.##", "..#.#", ".#..#", "#####",
    };
    struct Case {
        int32_t direction;
        const std::vector<std::string>& art;
    };
    for (Case c : {Case{1, one_over_two}, Case{0x101, one_over_two}, Case{2, one_on_two}, Case{-1, one_on_two}}) {
        SCOPED_TRACE(c.direction);
        clear_screen(0);
        draw_text(100, 50, 15, "12\r\n", c.direction);
        expect_drawn(100, 50, c.art);
    }
}

TEST_F(FontTest, SignsAndTheFullestGlyphs) {
    struct Case {
        const char* text;
        std::vector<std::string> art;
    };
    const std::vector<Case> cases = {
        {",.:\r", {".................", ".................", ".............#...", ".................",
                   ".............#...", "...#.............", "...#....#........", "..#.............."}},
        {"@_\r", {".###.......", "#...#......", "#.###......", "#.###......", "#.##.......", "#..........",
                  ".###.......", "......#####"}},
        {"?!Qq\r", {".###....#.....#.....#..", "#...#..###...#.#...#.#.", "#...#..###..#...#.#...#",
                    "...#....#...#...#.#...#", "..#.....#...#...#.#...#", ".............#.#...#.#.",
                    "..#.....#.....#.#...#.#"}},
        {"W6\r", {"#...#....##", "#...#..##..", "#...#.#....", "#...#.#.##.", "#.#.#.##..#", "##.##..#..#",
                  "#...#...##."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clear_screen(0);
        draw_text(0, 0, 15, c.text, 0);
        expect_drawn(0, 0, c.art);
    }
}

TEST_F(FontTest, OnlyTheColoursLowByteIsWritten) {
    draw_text(0, 0, 0x10F, ".\r", 0);
    expect_drawn(0, 0, {".....", ".....", ".....", ".....", ".....", ".....", "..#.."});
}

TEST_F(FontTest, TextWithoutCarriageReturnEndsAfter256Characters) {
    // All in one place: the W at position 256 would show if drawing went on.
    std::string text(256, '.');
    text += "W\r";
    draw_text(0, 0, 15, text.c_str(), 2);
    expect_drawn(0, 0, {".....", ".....", ".....", ".....", ".....", ".....", "..#.."});
}

TEST_F(FontTest, GlyphsOutsideTheSurfaceAreDroppedNotWrapped) {
    draw_text(318, 196, 15, "H\r", 0);
    expect_drawn(318, 196, {"#.", "#.", "#.", "##"});
    clear_screen(0);
    draw_text(-3, -4, 15, "H\r", 0);
    expect_drawn(0, 0, {".#", ".#", ".#"});
    clear_screen(0);
    std::string long_text(250, 'H');
    long_text += '\r';
    draw_text(INT32_MAX - 100, INT32_MAX - 100, 15, long_text.c_str(), 0);
    draw_text(INT32_MIN, INT32_MIN, 15, long_text.c_str(), 1);
    expect_drawn(0, 0, {});
}

}  // namespace
