// The browser backend: the PC in a page. The game's loops block as they did on the PC;
// whenever machine time runs ahead of the wall clock the program sleeps, and the browser
// then delivers keys and mouse moves and paints the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/time.h>

#include "platform/cp437.h"
#include "platform/machine_time.h"
#include "platform/platform.h"
#include "platform/text_console.h"
#include "platform/vga_palette.h"
#include "platform/web_files.h"
#include "platform/web_keys.h"
#include "platform/web_page.h"
#include "shell/program.h"

namespace {

// How far machine time may run ahead of the wall clock before the program sleeps, and the
// longest sleep, so that the page answers within a few milliseconds.
constexpr double lead_us = 5000;
constexpr int slice_ms = 8;
// A page held up for longer (a hidden tab gets its timers slowed to one a second) goes on
// from where the game was, rather than racing through the time it missed.
constexpr double lag_limit_us = 250000;
// Even a page that cannot keep up paints and takes keys this often.
constexpr double longest_run_ms = 50;

constexpr int text_cells = platform::console_rows * platform::console_columns;

struct Machine {
    uint8_t surface[platform::surface_size];
    uint8_t palette[256][3];
    bool graphics_mode;

    platform::Key keys[platform::keyboard_buffer_size];
    int first_key;
    int key_count;

    platform::MouseState mouse;
    int pointer_count;  // the driver's count: the pointer shows while it is 0

    uint64_t now_us;
    double origin_ms;  // the wall clock's reading at machine time 0, moved on when the page was held up
    double last_yield_ms;
    int start_hundredths;

    // What the page shows, to tell when it must be shown again.
    enum class Shown { nothing, graphics, text } shown;
    uint8_t shown_surface[platform::surface_size];
    uint8_t shown_palette[256][3];
    uint8_t frame[platform::surface_size * 4];
    uint8_t shown_cells[text_cells * 3];
    int shown_column;
    int shown_row;
};

Machine machine;

double wall_us() { return (emscripten_get_now() - machine.origin_ms) * 1000.0; }

uint8_t eight_bits(uint8_t six_bits) { return static_cast<uint8_t>((six_bits * 255 + 31) / 63); }

void show_graphics() {
    if (machine.shown == Machine::Shown::graphics &&
        std::memcmp(machine.shown_surface, machine.surface, sizeof machine.surface) == 0 &&
        std::memcmp(machine.shown_palette, machine.palette, sizeof machine.palette) == 0)
        return;
    std::memcpy(machine.shown_surface, machine.surface, sizeof machine.surface);
    std::memcpy(machine.shown_palette, machine.palette, sizeof machine.palette);
    uint8_t colours[256][4];
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) colours[i][c] = eight_bits(machine.palette[i][c]);
        colours[i][3] = 255;
    }
    for (int i = 0; i < platform::surface_size; ++i) std::memcpy(&machine.frame[i * 4], colours[machine.surface[i]], 4);
    machine.shown = Machine::Shown::graphics;
    web_page_show_frame(machine.frame);
}

void show_text() {
    uint8_t cells[text_cells * 3];
    int i = 0;
    for (const auto& row : platform::text_console.cells) {
        for (const auto& cell : row) {
            cells[i++] = cell.character;
            cells[i++] = cell.foreground;
            cells[i++] = cell.background;
        }
    }
    int column = platform::text_console.column;
    int row = platform::text_console.row;
    if (machine.shown == Machine::Shown::text && std::memcmp(cells, machine.shown_cells, sizeof cells) == 0 &&
        column == machine.shown_column && row == machine.shown_row)
        return;
    std::memcpy(machine.shown_cells, cells, sizeof cells);
    machine.shown_column = column;
    machine.shown_row = row;
    machine.shown = Machine::Shown::text;
    web_page_show_text(machine.shown_cells, column, row);
}

void show() {
    if (machine.graphics_mode)
        show_graphics();
    else
        show_text();
}

// Hands the page over to the browser for ms milliseconds: it paints and delivers events.
void yield(int ms) {
    show();
    emscripten_sleep(static_cast<unsigned>(ms));
    machine.last_yield_ms = emscripten_get_now();
}

// The pace rule: machine time never runs ahead of the wall clock.
void keep_pace() {
    double wall = wall_us();
    if (wall - static_cast<double>(machine.now_us) > lag_limit_us) machine.origin_ms += (wall - machine.now_us) / 1000.0;
    while (static_cast<double>(machine.now_us) > wall + lead_us) {
        double ahead_ms = (machine.now_us - wall) / 1000.0;
        yield(std::clamp(static_cast<int>(std::ceil(ahead_ms)), 1, slice_ms));
        wall = wall_us();
    }
    if (emscripten_get_now() - machine.last_yield_ms > longest_run_ms) yield(0);
}

void poll() {
    machine.now_us += platform::poll_cost_us;
    keep_pace();
}

void push_key(platform::Key key) {
    if (machine.key_count == platform::keyboard_buffer_size) return;
    machine.keys[(machine.first_key + machine.key_count) % platform::keyboard_buffer_size] = key;
    ++machine.key_count;
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    platform::Key key{};
    web::KeyUse use = web::key_for_event(*event, key);
    if (use == web::KeyUse::none) return EM_FALSE;
    push_key(key);
    return use == web::KeyUse::game ? EM_TRUE : EM_FALSE;
}

// The pointer's place on the picture, as the surface pixel under it (clamped to the
// surface), the column doubled into driver units.
EM_BOOL on_mouse(int, const EmscriptenMouseEvent* event, void*) {
    machine.mouse.buttons = static_cast<uint8_t>(event->buttons & 3);
    double left = 0, top = 0, width = 0, height = 0;
    web_page_picture_rect(&left, &top, &width, &height);
    if (width <= 0 || height <= 0) return EM_FALSE;
    int x = static_cast<int>(std::floor((event->clientX - left) * platform::surface_width / width));
    int y = static_cast<int>(std::floor((event->clientY - top) * platform::surface_height / height));
    machine.mouse.x = std::clamp(x, 0, platform::surface_width - 1) * 2;
    machine.mouse.y = std::clamp(y, 0, platform::surface_height - 1);
    return EM_FALSE;
}

void open_page() {
    uint8_t default_palette[256][3];
    platform::vga_default_palette(default_palette);
    uint8_t text_colours[16][3];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) text_colours[i][c] = eight_bits(default_palette[i][c]);
    uint32_t glyphs[256];
    for (int i = 0; i < 256; ++i) glyphs[i] = platform::cp437_to_unicode(static_cast<uint8_t>(i));
    web_page_open(&text_colours[0][0], glyphs);

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_key_down);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
}

void start_machine() {
    platform::vga_default_palette(machine.palette);
    machine.pointer_count = -1;
    web_page_show_pointer(0);
    timeval time_of_day{};
    gettimeofday(&time_of_day, nullptr);
    machine.start_hundredths = static_cast<int>(time_of_day.tv_usec / 10000);
    machine.origin_ms = emscripten_get_now();
    machine.last_yield_ms = machine.origin_ms;
    platform::text_console_reset();
}

}  // namespace

int main() {
    open_page();
    web::open_files();
    start_machine();
    int status = 0;
    try {
        status = game_main();
    } catch (const platform::ProgramExit& exit) {
        status = exit.status;
    }
    std::fflush(stdout);
    show();
    emscripten_html5_remove_all_event_listeners();
    web_page_end(status);
    return status;
}

namespace platform {

void enter_graphics_mode() {
    std::memset(machine.surface, 0, sizeof machine.surface);
    vga_default_palette(machine.palette);
    machine.graphics_mode = true;
}

uint8_t* surface() { return machine.surface; }

void set_palette_entry(int index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index < 0 || index > 255) return;
    machine.palette[index][0] = red & 63;
    machine.palette[index][1] = green & 63;
    machine.palette[index][2] = blue & 63;
}

void enter_text_mode() {
    machine.graphics_mode = false;
    text_console_reset();
}

// The page is the PC's one screen: what the program writes to standard output lands on
// the text screen at the cursor, and in the browser's console for whoever looks there.
void stdout_write(const char* bytes, size_t count) {
    console_write(bytes, count);
    std::string text = cp437_to_host_text(bytes, count);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void report_problem(const char* text) {
    std::fprintf(stderr, "tarvel2: %s\n", text);
    web_page_problem(text);
}

// A coprocessor, 80x25 colour, and a game port when a game controller is attached.
uint16_t equipment_word() { return static_cast<uint16_t>(0x0022 | (web_page_game_port() ? 0x1000 : 0)); }

bool key_in_buffer() {
    poll();
    return machine.key_count > 0;
}

Key take_key() {
    poll();
    // Waiting on an empty buffer: machine time follows the wall clock until a key comes.
    while (machine.key_count == 0) {
        yield(slice_ms);
        machine.now_us = std::max(machine.now_us, static_cast<uint64_t>(std::max(0.0, wall_us())));
    }
    Key key = machine.keys[machine.first_key];
    machine.first_key = (machine.first_key + 1) % keyboard_buffer_size;
    --machine.key_count;
    return key;
}

void mouse_reset() {
    machine.pointer_count = -1;
    web_page_show_pointer(machine.pointer_count == 0);
}

void mouse_show() {
    if (machine.pointer_count < 0) ++machine.pointer_count;
    web_page_show_pointer(machine.pointer_count == 0);
}

void mouse_hide() {
    --machine.pointer_count;
    web_page_show_pointer(machine.pointer_count == 0);
}

MouseState mouse_read() {
    poll();
    return machine.mouse;
}

uint32_t clock_ticks() {
    poll();
    return ticks_at(machine.now_us);
}

uint32_t calendar_seconds() {
    poll();
    return calendar_seconds_at(machine.start_hundredths, machine.now_us);
}

int time_of_day_hundredths() {
    poll();
    return hundredths_at(machine.start_hundredths, machine.now_us);
}

void delay(uint32_t ms) {
    machine.now_us += uint64_t{ms} * 1000;
    keep_pace();
}

[[noreturn]] void exit_program(int status) { throw ProgramExit{status}; }

}  // namespace platform
