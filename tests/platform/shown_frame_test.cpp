// The frames every host draws: what changed since the last frame, as a band of rows and the
// columns within it, the palette in 8 bits, a whole frame when the palette or the mode
// changes, the text screen drawn from the console with its blinking cursor, and its text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/shown_frame.h"
#include "platform/pc/vga_palette.h"

namespace {

using platform::Frame;

// A PC, a console and what was shown of them, the frame taken once in the given mode.
struct Screens {
    std::unique_ptr<platform::Pc> pc = std::make_unique<platform::Pc>();
    std::unique_ptr<platform::TextConsole> console = std::make_unique<platform::TextConsole>();
    std::unique_ptr<platform::ShownScreen> shown = std::make_unique<platform::ShownScreen>();
    bool lit = true;

    explicit Screens(bool graphics) {
        pc->graphics_mode = graphics;
        platform::vga_default_palette(pc->palette);
        for (auto& row : console->cells)
            for (auto& cell : row) cell = {'.', 7, 0};
        console->column = 40;
        console->row = 12;
        next();
    }
    const Frame& next() { return platform::next_frame(*shown, *pc, *console, lit); }
};

struct Band {
    int first_row, last_row, first_column, last_column;
};

void expect_band(const Frame& frame, Band band) {
    EXPECT_EQ(frame.first_row, band.first_row);
    EXPECT_EQ(frame.last_row, band.last_row);
    EXPECT_EQ(frame.first_column, band.first_column);
    EXPECT_EQ(frame.last_column, band.last_column);
}

std::vector<uint8_t> whole_text_screen(const platform::TextConsole& console, bool lit) {
    std::vector<uint8_t> pixels(platform::text_screen_width * platform::text_screen_height);
    platform::render_text_screen(console, lit, pixels.data());
    return pixels;
}

bool same_pixels(const Frame& frame, const uint8_t* expected) {
    return std::memcmp(frame.pixels, expected, static_cast<size_t>(frame.width) * frame.height) == 0;
}

TEST(ShownFrameTest, TheFirstFrameIsWholeInEitherMode) {
    for (bool graphics : {true, false}) {
        SCOPED_TRACE(graphics ? "graphics" : "text");
        Screens s(graphics);
        s.pc->surface[5] = 3;
        s.shown->started = false;
        const Frame& frame = s.next();
        EXPECT_TRUE(frame.full);
        EXPECT_TRUE(frame.picture_changed);
        EXPECT_EQ(frame.text, !graphics);
        EXPECT_EQ(frame.width, graphics ? 320 : 720);
        EXPECT_EQ(frame.height, graphics ? 200 : 400);
        expect_band(frame, {0, frame.height - 1, 0, frame.width - 1});
        if (graphics) EXPECT_TRUE(same_pixels(frame, s.pc->surface));
        else EXPECT_TRUE(same_pixels(frame, whole_text_screen(*s.console, true).data()));
    }
}

TEST(ShownFrameTest, ASurfaceChangeGivesTheRowsAndColumnsItReached) {
    struct Pixel {
        int x, y;
    };
    struct Case {
        const char* what;
        std::vector<Pixel> changed;
        Band band;
    };
    const Case cases[] = {
        {"one pixel",                     {{100, 57}},                       {57, 57, 100, 100}},
        {"the top left and bottom right", {{0, 0}, {319, 199}},              {0, 199, 0, 319}},
        {"two rows apart",                {{30, 10}, {5, 30}},               {10, 30, 5, 30}},
        {"a block of three rows",         {{60, 90}, {61, 91}, {59, 92}},    {90, 92, 59, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screens s(true);
        for (const Pixel& p : c.changed) s.pc->surface[p.y * platform::surface_width + p.x] = 9;
        const Frame& frame = s.next();
        EXPECT_FALSE(frame.full);
        EXPECT_TRUE(frame.picture_changed);
        expect_band(frame, c.band);
        EXPECT_TRUE(same_pixels(frame, s.pc->surface));
        // Shown once, the change is not told again.
        EXPECT_FALSE(s.next().changed());
    }
}

TEST(ShownFrameTest, AStillPictureGivesNoChange) {
    for (bool graphics : {true, false}) {
        SCOPED_TRACE(graphics ? "graphics" : "text");
        Screens s(graphics);
        const Frame& frame = s.next();
        EXPECT_FALSE(frame.changed());
        EXPECT_FALSE(frame.picture_changed);
        EXPECT_FALSE(frame.full);
    }
}

TEST(ShownFrameTest, APaletteChangeGivesAWholeFrameInItsNewColours) {
    Screens s(true);
    s.pc->palette[200][0] = 63;
    s.pc->palette[200][1] = 32;
    s.pc->palette[200][2] = 1;
    const Frame& frame = s.next();
    EXPECT_TRUE(frame.full);
    EXPECT_TRUE(frame.picture_changed);
    expect_band(frame, {0, 199, 0, 319});
    EXPECT_EQ(frame.palette[200][0], 255);
    EXPECT_EQ(frame.palette[200][1], platform::palette_component_8bit(32));
    EXPECT_EQ(frame.palette[200][2], platform::palette_component_8bit(1));
    EXPECT_FALSE(s.next().full);
}

TEST(ShownFrameTest, ASwitchOfModesGivesAWholeFrameOfTheNewMode) {
    uint8_t text_colours[16][3];
    platform::text_screen_colours(text_colours);
    for (bool to_graphics : {true, false}) {
        SCOPED_TRACE(to_graphics ? "to graphics" : "to text");
        Screens s(!to_graphics);
        s.pc->graphics_mode = to_graphics;
        const Frame& frame = s.next();
        EXPECT_TRUE(frame.full);
        EXPECT_TRUE(frame.picture_changed);
        EXPECT_EQ(frame.text, !to_graphics);
        expect_band(frame, {0, frame.height - 1, 0, frame.width - 1});
        if (to_graphics) {
            EXPECT_EQ(frame.width, 320);
            EXPECT_EQ(frame.palette[32][0], platform::palette_component_8bit(s.pc->palette[32][0]));
            EXPECT_TRUE(same_pixels(frame, s.pc->surface));
        } else {
            EXPECT_EQ(frame.width, 720);
            EXPECT_EQ(std::memcmp(frame.palette, text_colours, sizeof text_colours), 0);
            EXPECT_EQ(frame.palette[16][0] | frame.palette[255][2], 0) << "only the 16 text colours";
            EXPECT_TRUE(same_pixels(frame, whole_text_screen(*s.console, true).data()));
        }
    }
}

TEST(ShownFrameTest, TheTextScreenGivesTheCellsThatChangedAndTheCursorsBlink) {
    struct Case {
        const char* what;
        void (*change)(Screens&);
        bool picture_changed;
        Band band;
    };
    const Case cases[] = {
        {"a cell's character",
         [](Screens& s) { s.console->cells[3][10].character = 'A'; }, true,  {48, 63, 90, 98}},
        {"a cell's colour",
         [](Screens& s) { s.console->cells[24][79].background = 4; }, true,  {384, 399, 711, 719}},
        {"two cells: the rectangle holding both",
         [](Screens& s) { s.console->cells[1][2].character = 'x'; s.console->cells[2][5].character = 'y'; },
         true,  {16, 47, 18, 53}},
        {"the cursor moves: its old and its new cell",
         [](Screens& s) { s.console->column = 42; s.console->row = 13; }, true,  {192, 223, 360, 386}},
        {"the cursor blinks off: its cell",
         [](Screens& s) { s.lit = false; }, false, {192, 207, 360, 368}},
        {"the cursor blinks off past the last column: nothing to draw",
         [](Screens& s) { s.console->column = 80; s.next(); s.lit = false; }, false, {0, -1, 0, -1}},
        {"the cursor moves while it blinks on: its old and its new cell",
         [](Screens& s) { s.lit = false; s.next(); s.lit = true; s.console->column = 0; }, true, {192, 207, 0, 368}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screens s(false);
        c.change(s);
        const Frame& frame = s.next();
        EXPECT_FALSE(frame.full);
        EXPECT_EQ(frame.picture_changed, c.picture_changed);
        expect_band(frame, c.band);
        // The cells drawn again leave the whole screen as it is drawn afresh.
        EXPECT_TRUE(same_pixels(frame, whole_text_screen(*s.console, s.lit).data()));
        EXPECT_FALSE(s.next().changed());
    }
}

TEST(ShownFrameTest, TheCursorBlinksAtTheVgasRate) {
    struct Case {
        uint64_t now_us;
        bool lit;
        uint64_t until_blink_us;
    };
    const Case cases[] = {
        {0,              true,  228571},
        {228570,         true,  1},
        {228571,         false, 228571},
        {228571 + 1000,  false, 227571},
        {2 * 228571,     true,  228571},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now_us);
        EXPECT_EQ(platform::cursor_lit_at(c.now_us), c.lit);
        EXPECT_EQ(platform::until_cursor_blink(c.now_us), c.until_blink_us);
    }
}

TEST(ShownFrameTest, TheTextScreensTextIsItsLinesInUtf8) {
    platform::TextConsole console{};
    const char* line = "\xC9\xCD Tarvel \x01";
    for (auto& row : console.cells)
        for (auto& cell : row) cell = {' ', 7, 0};
    for (int i = 0; line[i]; ++i) console.cells[0][i].character = static_cast<uint8_t>(line[i]);
    console.cells[24][79].character = 0;
    std::string text = platform::text_screen_text(console);
    std::string spaces(80, ' ');
    EXPECT_EQ(text.substr(0, text.find('\n')), "╔═ Tarvel ☺" + spaces.substr(11));
    std::string expected_rest;
    for (int row = 1; row < 25; ++row) expected_rest += "\n" + spaces;
    EXPECT_EQ(text.substr(text.find('\n')), expected_rest) << "byte 0 shows as a space";
}

}  // namespace
