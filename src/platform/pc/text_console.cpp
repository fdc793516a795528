#include "platform/pc/text_console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace platform {

TextConsole text_console;

namespace {

constexpr uint8_t light_grey = 7;

void clear_cells() {
    for (auto& row : text_console.cells)
        for (auto& cell : row) cell = {' ', text_console.foreground, text_console.background};
}

void scroll_up() {
    std::memmove(&text_console.cells[0], &text_console.cells[1], sizeof(text_console.cells[0]) * (console_rows - 1));
    for (auto& cell : text_console.cells[console_rows - 1])
        cell = {' ', text_console.foreground, text_console.background};
}

void line_feed() {
    if (++text_console.row == console_rows) {
        text_console.row = console_rows - 1;
        scroll_up();
    }
}

void put_byte(uint8_t byte) {
    if (byte == '\r') {
        text_console.column = 0;
        return;
    }
    if (byte == '\n') {
        line_feed();
        return;
    }
    console_put_cell(text_console, text_console.column, text_console.row,
                     {byte, text_console.foreground, text_console.background});
    // The cursor wraps as soon as column 80 is written, as the PC's console did.
    if (++text_console.column == console_columns) {
        text_console.column = 0;
        line_feed();
    }
}

std::vector<char> format_text(const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(length > 0 ? length + 1 : 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(length > 0 ? length : 0);
    return text;
}

}  // namespace

void console_put_cell(TextConsole& console, int column, int row, ConsoleCell cell) {
    if (column >= 0 && column < console_columns && row >= 0 && row < console_rows) console.cells[row][column] = cell;
}

void text_console_reset() {
    text_console.foreground = light_grey;
    text_console.background = 0;
    text_console.column = 0;
    text_console.row = 0;
    clear_cells();
}

void console_clear() {
    clear_cells();
    text_console.column = 0;
    text_console.row = 0;
}

void console_write(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) put_byte(static_cast<uint8_t>(bytes[i]));
}

void console_set_foreground(uint8_t colour) { text_console.foreground = colour & 15; }

void console_set_background(uint8_t colour) { text_console.background = colour & 7; }

void console_goto(int column, int row) {
    if (column < 1 || column > console_columns || row < 1 || row > console_rows) return;
    text_console.column = column - 1;
    text_console.row = row - 1;
}

int console_column() { return text_console.column + 1; }

int console_row() { return text_console.row + 1; }

void console_printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vector<char> text = format_text(format, arguments);
    va_end(arguments);
    console_write(text.data(), text.size());
}

void stdout_printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vector<char> text = format_text(format, arguments);
    va_end(arguments);
    stdout_write(text.data(), text.size());
}

}  // namespace platform
