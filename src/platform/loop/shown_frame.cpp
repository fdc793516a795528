#include "platform/loop/shown_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/cp437.h"
#include "platform/pc/vga_palette.h"
#include "platform/settings/setup_screen.h"

namespace platform {

namespace {

void mark_all(Frame& frame) {
    frame.first_row = 0;
    frame.last_row = frame.height - 1;
    frame.first_column = 0;
    frame.last_column = frame.width - 1;
}

void mark_nothing(Frame& frame) {
    frame.first_row = 0;
    frame.last_row = -1;
    frame.first_column = 0;
    frame.last_column = -1;
}

// The rows of the surface that differ from those shown, and the columns within them.
void mark_surface_changes(const uint8_t* now, const uint8_t* shown, Frame& frame) {
    constexpr int width = surface_width;
    mark_nothing(frame);
    for (int row = 0; row < surface_height; ++row)
        if (std::memcmp(now + row * width, shown + row * width, width) != 0) {
            if (!frame.changed()) frame.first_row = row;
            frame.last_row = row;
        }
    if (!frame.changed()) return;
    int left = width, right = -1;
    for (int row = frame.first_row; row <= frame.last_row; ++row) {
        const uint8_t* now_row = now + row * width;
        const uint8_t* shown_row = shown + row * width;
        for (int x = 0; x < left; ++x)
            if (now_row[x] != shown_row[x]) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (now_row[x] != shown_row[x]) {
                right = x;
                break;
            }
    }
    frame.first_column = left;
    frame.last_column = right;
}

void take_graphics(ShownScreen& shown, const Pc& pc) {
    Frame& frame = shown.frame;
    if (frame.full || std::memcmp(pc.palette, shown.palette, sizeof shown.palette) != 0) {
        // A new palette recolours every pixel at once.
        frame.full = true;
        std::memcpy(shown.palette, pc.palette, sizeof shown.palette);
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c) frame.palette[i][c] = palette_component_8bit(pc.palette[i][c]);
        std::memcpy(shown.surface, pc.surface, sizeof shown.surface);
        frame.picture_changed = true;
        mark_all(frame);
        return;
    }
    mark_surface_changes(pc.surface, shown.surface, frame);
    frame.picture_changed = frame.changed();
    if (!frame.changed()) return;
    int first = frame.first_row * surface_width, end = (frame.last_row + 1) * surface_width;
    std::memcpy(shown.surface + first, pc.surface + first, end - first);
}

// The rectangle grown to hold the cell at column, row, when that cell is on the screen.
TextCellRect with_cell(TextCellRect cells, int column, int row) {
    if (column >= console_columns || row >= console_rows) return cells;
    if (cells.columns == 0) return {column, row, 1, 1};
    int right = std::max(cells.column + cells.columns, column + 1);
    int bottom = std::max(cells.row + cells.rows, row + 1);
    cells.column = std::min(cells.column, column);
    cells.row = std::min(cells.row, row);
    return {cells.column, cells.row, right - cells.column, bottom - cells.row};
}

void take_text(ShownScreen& shown, const TextConsole& console, bool cursor_lit) {
    Frame& frame = shown.frame;
    TextCellRect cells = changed_text_cells(shown.console, console);
    frame.picture_changed = frame.full || cells.columns > 0;
    if (frame.full) {
        cells = whole_text_screen;
        std::memset(frame.palette, 0, sizeof frame.palette);
        text_screen_colours(frame.palette);
    } else if (cursor_lit != shown.cursor_lit) {
        cells = with_cell(cells, console.column, console.row);
    }
    shown.console = console;
    shown.cursor_lit = cursor_lit;
    if (cells.columns == 0) {
        mark_nothing(frame);
        return;
    }
    render_text_screen(console, cursor_lit, shown.text_pixels, cells);
    frame.first_row = cells.row * text_cell_height;
    frame.last_row = (cells.row + cells.rows) * text_cell_height - 1;
    frame.first_column = cells.column * text_cell_width;
    frame.last_column = (cells.column + cells.columns) * text_cell_width - 1;
}

}  // namespace

bool cursor_lit_at(uint64_t now_us) { return now_us / cursor_blink_us % 2 == 0; }

uint64_t until_cursor_blink(uint64_t now_us) { return cursor_blink_us - now_us % cursor_blink_us; }

namespace {

const Frame& frame_of(ShownScreen& shown, bool text, const Pc& pc, const TextConsole& console, bool cursor_lit) {
    Frame& frame = shown.frame;
    frame.full = !shown.started || text != frame.text;
    shown.started = true;
    frame.text = text;
    frame.width = text ? text_screen_width : surface_width;
    frame.height = text ? text_screen_height : surface_height;
    frame.pixels = text ? shown.text_pixels : shown.surface;
    if (text)
        take_text(shown, console, cursor_lit);
    else
        take_graphics(shown, pc);
    return frame;
}

}  // namespace

const Frame& next_frame(ShownScreen& shown, const Pc& pc, const TextConsole& console, bool cursor_lit) {
    return frame_of(shown, !pc.graphics_mode, pc, console, cursor_lit);
}

bool text_shown() { return setup_screen.open || !pc.graphics_mode; }

const TextConsole& shown_console() { return setup_screen.open ? setup_screen.console : text_console; }

const Frame& next_shown_frame(ShownScreen& shown, uint64_t host_us) {
    if (setup_screen.open) return frame_of(shown, true, pc, setup_screen.console, false);
    return next_frame(shown, pc, text_console, cursor_lit_at(host_us));
}

std::string text_screen_text(const TextConsole& console) {
    std::string text;
    for (int row = 0; row < console_rows; ++row) {
        if (row > 0) text += '\n';
        for (const ConsoleCell& cell : console.cells[row]) append_utf8(text, cp437_to_unicode(cell.character));
    }
    return text;
}

}  // namespace platform
