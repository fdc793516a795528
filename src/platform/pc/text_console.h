// The model of the 80x25 colour text screen that every host shares: cells of a code
// page 437 byte and its colours, the cursor and the current colours. Tests read it; the
// window's host mirrors it onto the terminal.
#pragma once

#include <cstdint>

namespace platform {

constexpr int console_columns = 80;
constexpr int console_rows = 25;

struct ConsoleCell {
    uint8_t character;
    uint8_t foreground;  // 0 to 15
    uint8_t background;  // 0 to 7
};

struct TextConsole {
    ConsoleCell cells[console_rows][console_columns];
    int column;  // cursor, from 0
    int row;     // cursor, from 0
    uint8_t foreground;
    uint8_t background;
};

extern TextConsole text_console;

// Writes one cell of a console; a cell outside its 80x25 is dropped, so that no drawing runs
// past the screen.
void console_put_cell(TextConsole& console, int column, int row, ConsoleCell cell);

// The text mode's state: blank, light grey on black, cursor at the top left.
void text_console_reset();

}  // namespace platform
