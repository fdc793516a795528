#include "platform/pc/text_screen.h"

#include <algorithm>

#include "platform/pc/pc_font.h"
#include "platform/pc/png_file.h"
#include "platform/pc/vga_palette.h"

namespace platform {

namespace {

constexpr int cursor_first_row = 14;

bool line_drawing(uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

bool inside(int column, int row) { return column >= 0 && column < console_columns && row >= 0 && row < console_rows; }

bool cursor_at(const TextConsole& console, int column, int row) {
    return console.column == column && console.row == row;
}

void render_cell(const TextConsole& console, int column, int row, bool cursor, uint8_t* pixels) {
    const ConsoleCell& cell = console.cells[row][column];
    // The attribute's nibbles, as the VGA reads them.
    uint8_t foreground = cell.foreground & 0x0F;
    uint8_t background = cell.background & 0x0F;
    uint8_t* top_left = pixels + row * text_cell_height * text_screen_width + column * text_cell_width;
    for (int y = 0; y < text_cell_height; ++y) {
        uint8_t* out = top_left + y * text_screen_width;
        if (cursor && y >= cursor_first_row) {
            std::fill(out, out + text_cell_width, foreground);
            continue;
        }
        uint8_t bits = pc_font[cell.character][y];
        for (int x = 0; x < 8; ++x) out[x] = bits & (0x80 >> x) ? foreground : background;
        // The ninth column is the gap between cells, but the line-drawing characters carry their
        // eighth column on into it, so that lines join across cells.
        out[8] = line_drawing(cell.character) ? out[7] : background;
    }
}

bool cell_differs(const ConsoleCell& a, const ConsoleCell& b) {
    return a.character != b.character || a.foreground != b.foreground || a.background != b.background;
}

}  // namespace

void render_text_screen(const TextConsole& console, bool show_cursor, uint8_t* pixels, TextCellRect cells) {
    int first_column = std::max(cells.column, 0), first_row = std::max(cells.row, 0);
    int end_column = std::min(cells.column + cells.columns, console_columns);
    int end_row = std::min(cells.row + cells.rows, console_rows);
    for (int row = first_row; row < end_row; ++row)
        for (int column = first_column; column < end_column; ++column)
            render_cell(console, column, row, show_cursor && cursor_at(console, column, row), pixels);
}

TextCellRect changed_text_cells(const TextConsole& before, const TextConsole& after) {
    int first_column = console_columns, first_row = console_rows, last_column = -1, last_row = -1;
    auto take = [&](int column, int row) {
        if (!inside(column, row)) return;
        first_column = std::min(first_column, column);
        last_column = std::max(last_column, column);
        first_row = std::min(first_row, row);
        last_row = std::max(last_row, row);
    };
    for (int row = 0; row < console_rows; ++row)
        for (int column = 0; column < console_columns; ++column)
            if (cell_differs(before.cells[row][column], after.cells[row][column])) take(column, row);
    if (!cursor_at(before, after.column, after.row)) {
        take(before.column, before.row);
        take(after.column, after.row);
    }
    if (last_column < 0) return {0, 0, 0, 0};
    return {first_column, first_row, last_column - first_column + 1, last_row - first_row + 1};
}

void text_screen_colours(uint8_t colours[16][3]) {
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) colours[i][c] = palette_component_8bit(pc_colours[i][c]);
}

}  // namespace platform
