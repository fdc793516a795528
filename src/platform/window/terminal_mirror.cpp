#include "platform/window/terminal_mirror.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files/file_writing.h"
#include "platform/pc/cp437.h"
#include "platform/pc/text_console.h"
#include "platform/pc/vga_palette.h"

namespace window {

namespace {

using platform::console_columns;
using platform::console_rows;
using platform::ConsoleCell;

struct Terminal {
    int fd = -1;
    termios saved{};
    termios quiet{};
    TerminalColours colours = TerminalColours::none;
    bool drawn = false;  // the screen was cleared and holds the cells below
    ConsoleCell shown[console_rows][console_columns] = {};
    int shown_columns = 0;
    int shown_rows = 0;
    std::vector<std::string> held_messages;
    volatile sig_atomic_t redraw = 0;   // set after a stop: the screen may hold anything
    volatile sig_atomic_t resized = 1;  // the terminal's size is to be looked at again
    int shown_cursor_row = -1;          // the console's cursor when the restore sequence was made
    int shown_cursor_column = -1;
    // What the signal handler writes, made ready beforehand.
    char restore_sequence[64] = {};
    size_t restore_length = 0;
};

Terminal terminal;

// The PC's colour numbers in ANSI's order (blue and red, cyan and brown swap places).
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int number) { out += std::to_string(number); }

void append_move(std::string& out, int row, int column) {
    out += "\x1b[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, column + 1);
    out += 'H';
}

void append_colours(std::string& out, uint8_t foreground, uint8_t background) {
    out += "\x1b[0";
    switch (terminal.colours) {
        case TerminalColours::true_colour:
            for (int layer = 0; layer < 2; ++layer) {
                const uint8_t* rgb = platform::pc_colours[layer == 0 ? foreground & 15 : background & 7];
                out += layer == 0 ? ";38;2" : ";48;2";
                for (int c = 0; c < 3; ++c) {
                    out += ';';
                    append_number(out, platform::palette_component_8bit(rgb[c]));
                }
            }
            break;
        case TerminalColours::sixteen:
            out += ';';
            append_number(out, (foreground & 8 ? 90 : 30) + ansi_of_pc[foreground & 7]);
            out += ';';
            append_number(out, 40 + ansi_of_pc[background & 7]);
            break;
        case TerminalColours::mono:
        case TerminalColours::none:
            // A monochrome screen shows bright text bold and a coloured background reversed.
            if (foreground & 8) out += ";1";
            if (background != 0) out += ";7";
            break;
    }
    out += 'm';
}

void terminal_size(int& columns, int& rows) {
    winsize size{};
    columns = console_columns;
    rows = console_rows;
    if (ioctl(terminal.fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns = std::min<int>(columns, size.ws_col);
        rows = std::min<int>(rows, size.ws_row);
    }
}

bool same_cell(const ConsoleCell& a, const ConsoleCell& b) {
    return a.character == b.character && a.foreground == b.foreground && a.background == b.background;
}

// A few unchanged cells between changed ones are written again rather than jumped over.
bool changed_soon(int row, int column, int columns) {
    constexpr int look_ahead = 6;
    for (int c = column + 1; c < std::min(columns, column + 1 + look_ahead); ++c)
        if (!same_cell(platform::text_console.cells[row][c], terminal.shown[row][c])) return true;
    return false;
}

void on_resize(int) { terminal.resized = 1; }

// Nothing to write: the screen shows every cell and the cursor is where the restore sequence
// puts it. The program looks here at every wake-up, mostly to find nothing.
bool mirror_up_to_date() {
    if (!terminal.drawn || terminal.redraw || terminal.resized) return false;
    if (platform::text_console.row != terminal.shown_cursor_row ||
        platform::text_console.column != terminal.shown_cursor_column)
        return false;
    for (int row = 0; row < terminal.shown_rows; ++row)
        for (int column = 0; column < terminal.shown_columns; ++column)
            if (!same_cell(platform::text_console.cells[row][column], terminal.shown[row][column])) return false;
    return true;
}

// Where the cursor goes when the program leaves: the console's cursor, on the screen.
void prepare_restore_sequence() {
    terminal.shown_cursor_row = platform::text_console.row;
    terminal.shown_cursor_column = platform::text_console.column;
    std::string text = "\x1b[0m\x1b[?7h\x1b[?25h";
    int rows = terminal.shown_rows > 0 ? terminal.shown_rows : console_rows;
    append_move(text, std::min(platform::text_console.row, rows - 1), 0);
    if (platform::text_console.column > 0) {
        text += "\x1b[";
        append_number(text, platform::text_console.column);
        text += 'C';
    }
    size_t length = std::min(text.size(), sizeof terminal.restore_sequence);
    std::memcpy(terminal.restore_sequence, text.data(), length);
    terminal.restore_length = length;
}

}  // namespace

bool terminal_open() {
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // A program in the background would be stopped for touching the terminal: it leaves it alone.
    if (tcgetpgrp(fd) != getpgrp() || tcgetattr(fd, &terminal.saved) != 0) {
        close(fd);
        return false;
    }
    terminal.fd = fd;
    terminal.colours = terminal_colours();
    // Keys typed into the terminal neither echo over the screen nor wait for a line;
    // Ctrl+C still interrupts.
    terminal.quiet = terminal.saved;
    terminal.quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    terminal.quiet.c_cc[VMIN] = 0;
    terminal.quiet.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &terminal.quiet);
    struct sigaction action = {};
    action.sa_handler = on_resize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    prepare_restore_sequence();
    // Whatever calls exit, the program's own end or a library's, finds the terminal put back.
    static bool restored_at_exit = std::atexit(terminal_restore) == 0;
    (void)restored_at_exit;
    return true;
}

bool terminal_is_open() { return terminal.fd >= 0; }

TerminalColours terminal_colours() {
    const char* term = std::getenv("TERM");
    const char* no_colour = std::getenv("NO_COLOR");
    const char* colour_term = std::getenv("COLORTERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0 || std::strncmp(term, "vt", 2) == 0 ||
        (no_colour && *no_colour))
        return TerminalColours::mono;
    if (colour_term && (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0))
        return TerminalColours::true_colour;
    return TerminalColours::sixteen;
}

bool terminal_is(int fd) {
    // Only the controlling terminal answers with a session; any other terminal is another place.
    return terminal.fd >= 0 && isatty(fd) && tcgetsid(fd) != -1;
}

void terminal_mirror_console() {
    if (terminal.fd < 0 || mirror_up_to_date()) return;
    terminal.resized = 0;
    int columns, rows;
    terminal_size(columns, rows);
    std::string out;
    bool everything =
        !terminal.drawn || terminal.redraw || columns != terminal.shown_columns || rows != terminal.shown_rows;
    terminal.redraw = 0;
    if (everything) {
        out += "\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
        terminal.drawn = true;
        terminal.shown_columns = columns;
        terminal.shown_rows = rows;
    }
    int cursor_row = -1, cursor_column = -1;
    int colours = -1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const ConsoleCell& cell = platform::text_console.cells[row][column];
            ConsoleCell& shown = terminal.shown[row][column];
            if (!everything && same_cell(cell, shown) &&
                !(row == cursor_row && column == cursor_column && changed_soon(row, column, columns)))
                continue;
            if (row != cursor_row || column != cursor_column) append_move(out, row, column);
            int wanted = (cell.foreground & 15) | (cell.background & 7) << 4;
            if (wanted != colours) {
                append_colours(out, cell.foreground, cell.background);
                colours = wanted;
            }
            platform::append_utf8(out, platform::cp437_to_unicode(cell.character));
            shown = cell;
            cursor_row = row;
            // Without wrapping, the cursor stays on the last column: the next cell needs a move.
            cursor_column = column + 1 < columns ? column + 1 : -1;
        }
    prepare_restore_sequence();
    if (out.empty()) return;
    // A terminal that went away takes nothing more.
    platform::write_whole(terminal.fd, out.data(), out.size());
}

void terminal_hold_message(const std::string& text) { terminal.held_messages.push_back(text); }

void terminal_restore() {
    if (terminal.fd < 0) return;
    terminal_mirror_console();
    std::string out(terminal.restore_sequence, terminal.restore_length);
    // The shell's prompt comes on a line of its own.
    if (platform::text_console.column > 0) out += "\r\n";
    // A terminal that went away takes nothing more.
    platform::write_whole(terminal.fd, out.data(), out.size());
    tcsetattr(terminal.fd, TCSAFLUSH, &terminal.saved);
    close(terminal.fd);
    terminal.fd = -1;
    for (const auto& message : terminal.held_messages) std::fprintf(stderr, "%s", message.c_str());
    terminal.held_messages.clear();
}

void terminal_restore_from_signal() {
    int fd = terminal.fd;
    if (fd < 0) return;
    ssize_t ignored = write(fd, terminal.restore_sequence, terminal.restore_length);
    (void)ignored;
    ignored = write(fd, "\r\n", 2);
    (void)ignored;
    tcsetattr(fd, TCSAFLUSH, &terminal.saved);
}

void terminal_resume_from_signal() {
    if (terminal.fd < 0) return;
    tcsetattr(terminal.fd, TCSANOW, &terminal.quiet);
    ssize_t ignored = write(terminal.fd, "\x1b[?25l\x1b[?7l", 10);
    (void)ignored;
    terminal.redraw = 1;
}

}  // namespace window
