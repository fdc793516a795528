// The text screen in pixels: cells drawn from the font in their colours, the VGA's ninth
// column, the cursor, the cells a repaint needs, the 16 colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/pc_font.h"
#include "platform/pc/text_screen.h"

using platform::text_cell_height;
using platform::text_cell_width;
using platform::text_screen_width;
using platform::TextConsole;

namespace {

// A console of yellow-on-blue dots with the cursor far from where the cases look.
TextConsole dotted_console() {
    TextConsole console{};
    for (auto& row : console.cells)
        for (auto& cell : row) cell = {'.', 14, 1};
    console.column = 40;
    console.row = 12;
    return console;
}

std::vector<uint8_t> render(const TextConsole& console, bool show_cursor) {
    std::vector<uint8_t> pixels(platform::text_screen_width * platform::text_screen_height, 0xEE);
    platform::render_text_screen(console, show_cursor, pixels.data());
    return pixels;
}

uint8_t pixel(const std::vector<uint8_t>& pixels, int column, int row, int x, int y) {
    return pixels[(row * text_cell_height + y) * text_screen_width + column * text_cell_width + x];
}

// The cell as the VGA draws it: the glyph's 8 columns, then the ninth, then the cursor.
std::string expected_cell(uint8_t character, uint8_t foreground, uint8_t background, bool ninth_repeats,
                          bool cursor) {
    std::string cell;
    for (int y = 0; y < text_cell_height; ++y)
        for (int x = 0; x < text_cell_width; ++x) {
            int column = x < 8 ? x : ninth_repeats ? 7 : -1;
            bool lit = (cursor && y >= 14) || (column >= 0 && platform::pc_font[character][y] & (0x80 >> column));
            cell += static_cast<char>(lit ? foreground : background);
        }
    return cell;
}

std::string drawn_cell(const std::vector<uint8_t>& pixels, int column, int row) {
    std::string cell;
    for (int y = 0; y < text_cell_height; ++y)
        for (int x = 0; x < text_cell_width; ++x) cell += static_cast<char>(pixel(pixels, column, row, x, y));
    return cell;
}

TEST(TextScreenTest, DrawsEachCellFromTheFontInItsColours) {
    struct Case {
        const char* name;
        uint8_t character, foreground, background;
        int column, row;
        bool cursor_here;
        bool ninth_repeats;
    };
    const Case cases[] = {
        {"a letter", 'A', 15, 1, 3, 2, false, false},
        {"a space is all background", ' ', 7, 4, 0, 0, false, false},
        {"a horizontal line joins the next cell", 0xC4, 10, 0, 10, 5, false, true},
        {"the first line-drawing character", 0xC0, 3, 2, 11, 5, false, true},
        {"the full block fills the whole cell", 0xDB, 12, 0, 79, 0, false, true},
        {"the upper half block", 0xDF, 9, 6, 0, 24, false, true},
        {"before the line-drawing characters", 0xBF, 13, 5, 1, 1, false, false},
        {"after them", 0xE0, 11, 3, 2, 1, false, false},
        {"a shade keeps its gap", 0xB1, 7, 0, 4, 1, false, false},
        {"the cursor on a letter", 'x', 14, 1, 20, 7, true, false},
        {"the cursor at the last cell", 'z', 2, 7, 79, 24, true, false},
        {"the cursor in its own colour on a space", ' ', 5, 0, 0, 0, true, false},
    };
    for (bool show_cursor : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (show_cursor ? ", cursor shown" : ", cursor hidden"));
            TextConsole console = dotted_console();
            console.cells[c.row][c.column] = {c.character, c.foreground, c.background};
            if (c.cursor_here) {
                console.column = c.column;
                console.row = c.row;
            }
            std::vector<uint8_t> pixels = render(console, show_cursor);
            EXPECT_EQ(drawn_cell(pixels, c.column, c.row),
                      expected_cell(c.character, c.foreground, c.background, c.ninth_repeats,
                                    c.cursor_here && show_cursor));
            // A neighbour is untouched by the cell.
            int other = c.column == 0 ? 1 : c.column - 1;
            EXPECT_EQ(drawn_cell(pixels, other, c.row), expected_cell('.', 14, 1, false, false));
        }
}

TEST(TextScreenTest, DrawsNoCursorOutsideTheScreenAndOnlyTheCellsAsked) {
    TextConsole console = dotted_console();
    console.column = 80;
    console.row = 24;
    std::vector<uint8_t> pixels = render(console, true);
    EXPECT_EQ(drawn_cell(pixels, 79, 24), expected_cell('.', 14, 1, false, false));
    EXPECT_EQ(drawn_cell(pixels, 0, 24), expected_cell('.', 14, 1, false, false));

    std::vector<uint8_t> part(platform::text_screen_width * platform::text_screen_height, 0xEE);
    platform::render_text_screen(console, true, part.data(), {78, 23, 5, 5});
    for (int row = 0; row < platform::console_rows; ++row)
        for (int column = 0; column < platform::console_columns; ++column) {
            bool asked = column >= 78 && row >= 23;
            EXPECT_EQ(pixel(part, column, row, 0, 0), asked ? 1 : 0xEE) << column << " " << row;
        }
}

TEST(TextScreenTest, FindsTheCellsThatChanged) {
    struct Case {
        const char* name;
        void (*change)(TextConsole&);
        platform::TextCellRect expected;
    };
    const Case cases[] = {
        {"nothing", [](TextConsole&) {}, {0, 0, 0, 0}},
        {"one character", [](TextConsole& c) { c.cells[3][7].character = 'q'; }, {7, 3, 1, 1}},
        {"a colour only", [](TextConsole& c) { c.cells[0][0].background = 2; }, {0, 0, 1, 1}},
        {"two far apart",
         [](TextConsole& c) {
             c.cells[2][70].foreground = 3;
             c.cells[20][5].character = 'w';
         },
         {5, 2, 66, 19}},
        {"the cursor moved", [](TextConsole& c) { c.column = 41, c.row = 13; }, {40, 12, 2, 2}},
        {"the cursor left the screen", [](TextConsole& c) { c.column = 80; }, {40, 12, 1, 1}},
        {"every cell", [](TextConsole& c) { c.cells[0][0].character = c.cells[24][79].character = 'k'; },
         platform::whole_text_screen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextConsole before = dotted_console(), after = before;
        c.change(after);
        platform::TextCellRect found = platform::changed_text_cells(before, after);
        EXPECT_EQ(found.column, c.expected.column);
        EXPECT_EQ(found.row, c.expected.row);
        EXPECT_EQ(found.columns, c.expected.columns);
        EXPECT_EQ(found.rows, c.expected.rows);
    }
}

TEST(TextScreenTest, GivesTheSixteenPcColoursIn8Bits) {
    uint8_t colours[16][3];
    platform::text_screen_colours(colours);
    const uint8_t expected[16][3] = {{0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                     {170, 0, 0},     {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                     {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                     {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(colours[i][c], expected[i][c]) << i << " " << c;
}

}  // namespace
