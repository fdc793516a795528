// The text screen as the VGA showed it: 80x25 cells of 9x16 pixels, 720x400 in all, drawn
// from the text console with the PC font in the 16 PC colours. No window here: a host
// puts the pixels on its screen, repainting only the cells that changed.
#pragma once

#include <cstdint>

#include "platform/pc/text_console.h"

namespace platform {

constexpr int text_cell_width = 9;
constexpr int text_cell_height = 16;
constexpr int text_screen_width = console_columns * text_cell_width;  // 720
constexpr int text_screen_height = console_rows * text_cell_height;   // 400

// A rectangle of cells; empty when columns or rows is 0.
struct TextCellRect {
    int column;
    int row;
    int columns;
    int rows;
};

constexpr TextCellRect whole_text_screen = {0, 0, console_columns, console_rows};

// Draws the cells of the rectangle into pixels, 720x400 colour indexes 0 to 15, rows top
// first. With show_cursor, the cursor's cell gets its bottom two rows in its foreground.
void render_text_screen(const TextConsole& console, bool show_cursor, uint8_t* pixels,
                        TextCellRect cells = whole_text_screen);

// The smallest rectangle holding every cell that looks different between the two consoles,
// counting the cursor's old and new cells when it moved.
TextCellRect changed_text_cells(const TextConsole& before, const TextConsole& after);

// The 16 PC colours of the text mode in 8-bit red, green, blue.
void text_screen_colours(uint8_t colours[16][3]);

}  // namespace platform
