// The browser backend: the PC in a page. The game's loops block as they did on the PC;
// whenever machine time runs ahead of the wall clock the program sleeps, and the browser
// then delivers keys and mouse moves and paints the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>
#include <sys/time.h>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/pace.h"
#include "platform/pad_keys.h"
#include "platform/pc.h"
#include "platform/pc_font.h"
#include "platform/pointer_position.h"
#include "platform/vga_palette.h"
#include "platform/text_console.h"
#include "platform/text_screen.h"
#include "platform/vga_palette.h"
#include "platform/web/files.h"
#include "platform/web/keys.h"
#include "platform/web/page.h"
#include "shell/program.h"

namespace {

using platform::pc;

// The longest sleep while the picture changes; while it stands still the game sleeps as long
// as machine time's lead. Input ends a sleep at once.
constexpr int slice_ms = 8;
// Even a page that cannot keep up paints and takes keys this often.
constexpr double longest_run_ms = 50;
// Polls look at the wall clock once a millisecond of machine time, not at every poll.
constexpr uint64_t clock_look_us = 1000;

constexpr int text_cells = platform::console_rows * platform::console_columns;

struct Page {
    platform::Pace pace;
    uint64_t next_clock_look_us;
    // The mouse's changes on their way to the driver, each at its machine time, and the last.
    std::deque<platform::MouseChange> mouse_changes;
    platform::MouseChange last_mouse;
    bool input_came;  // a key or the mouse, since the pace last looked
    double last_yield_ms;

    // What the page shows, to tell when it must be shown again.
    enum class Shown { nothing, graphics, text } shown;
    uint8_t shown_surface[platform::surface_size];
    uint8_t shown_palette[256][3];
    uint8_t frame[platform::surface_size * 4];
    uint8_t shown_cells[text_cells * 3];
    int shown_column;
    int shown_row;
};

Page page;

uint64_t host_us() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

uint64_t wall_us() { return platform::pace_wall(page.pace, host_us(), pc.now_us); }

bool still(uint64_t wall) {
    bool input = page.input_came;
    page.input_came = false;
    return platform::pace_still(page.pace, pc.now_us, wall, input);
}

// Each returns whether the picture changed.
bool show_graphics() {
    if (page.shown == Page::Shown::graphics && std::memcmp(page.shown_surface, pc.surface, sizeof pc.surface) == 0 &&
        std::memcmp(page.shown_palette, pc.palette, sizeof pc.palette) == 0)
        return false;
    std::memcpy(page.shown_surface, pc.surface, sizeof pc.surface);
    std::memcpy(page.shown_palette, pc.palette, sizeof pc.palette);
    uint8_t colours[256][4];
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) colours[i][c] = platform::palette_component_8bit(pc.palette[i][c]);
        colours[i][3] = 255;
    }
    for (int i = 0; i < platform::surface_size; ++i) std::memcpy(&page.frame[i * 4], colours[pc.surface[i]], 4);
    page.shown = Page::Shown::graphics;
    web_page_show_frame(page.frame);
    return true;
}

bool show_text() {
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
    if (page.shown == Page::Shown::text && std::memcmp(cells, page.shown_cells, sizeof cells) == 0 &&
        column == page.shown_column && row == page.shown_row)
        return false;
    std::memcpy(page.shown_cells, cells, sizeof cells);
    page.shown_column = column;
    page.shown_row = row;
    page.shown = Page::Shown::text;
    web_page_show_text(page.shown_cells, column, row);
    return true;
}

void show() {
    if (pc.graphics_mode ? show_graphics() : show_text())
        platform::pace_picture_changed(page.pace, pc.now_us, wall_us());
}

// Hands the page over to the browser for up to ms milliseconds: it paints and delivers
// events, and any input ends the sleep.
void yield(uint64_t ms) {
    show();
    web_page_wait(static_cast<int>(ms));
    page.last_yield_ms = emscripten_get_now();
}

uint64_t longest_sleep_ms() { return page.pace.still ? platform::pace_still_lead_us / 1000 : slice_ms; }

// The pace rule: machine time runs no further ahead of the wall clock than its lead. While the
// picture stands still the game then sleeps the lead away, else only back within it.
void keep_pace() {
    page.next_clock_look_us = pc.now_us + clock_look_us;
    uint64_t wall = wall_us();
    still(wall);
    if (pc.now_us > wall + platform::pace_lead(page.pace, wall)) {
        for (;;) {
            uint64_t resume = page.pace.still ? platform::pace_lead_us : platform::pace_lead(page.pace, wall);
            if (pc.now_us <= wall + resume || page.input_came) break;
            yield(std::clamp<uint64_t>((pc.now_us - wall - resume + 999) / 1000, 1, longest_sleep_ms()));
            wall = wall_us();
        }
        still(wall);
    }
    if (emscripten_get_now() - page.last_yield_ms > longest_run_ms) yield(0);
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    platform::Key key{};
    web::KeyUse use = web::key_for_event(*event, key);
    if (use == web::KeyUse::none) return EM_FALSE;
    platform::pc_type_key(key);
    page.input_came = true;
    return use == web::KeyUse::game ? EM_TRUE : EM_FALSE;
}

// What has come of the mouse by now reaches the driver.
void deliver_mouse() {
    while (!page.mouse_changes.empty() && page.mouse_changes.front().time_us <= pc.now_us) {
        platform::pc_move_mouse(page.mouse_changes.front().mouse);
        page.mouse_changes.pop_front();
    }
}

// The pointer's place on the picture, through the rule every host shares. The browser gives a
// tap's move, press and release at once, while the game sleeps.
EM_BOOL on_mouse(int, const EmscriptenMouseEvent* event, void*) {
    platform::PictureRect picture{};
    web_page_picture_rect(&picture.left, &picture.top, &picture.width, &picture.height);
    platform::MouseState mouse = page.last_mouse.mouse;
    mouse.buttons = static_cast<uint8_t>(event->buttons & 3);
    platform::place_mouse(mouse, picture, static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    page.last_mouse = {platform::pc_mouse_change_time(pc.now_us, mouse, page.last_mouse), mouse};
    page.mouse_changes.push_back(page.last_mouse);
    deliver_mouse();
    page.input_came = true;
    return EM_FALSE;
}

// What the pads and the touch controls hold, as the page hands it over, and their keys.
platform::Pads pads;

int type_pad_keys(const std::vector<platform::Key>& keys) {
    for (platform::Key key : keys) platform::pc_type_key(key);
    if (!keys.empty()) page.input_came = true;
    return static_cast<int>(keys.size());
}

void open_page() {
    uint8_t text_colours[16][3];
    platform::text_screen_colours(text_colours);
    uint32_t glyphs[256];
    for (int i = 0; i < 256; ++i) glyphs[i] = platform::cp437_to_unicode(static_cast<uint8_t>(i));
    web_page_open(&text_colours[0][0], &platform::pc_font[0][0], glyphs);

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_key_down);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
}

// A coprocessor, 80x25 colour, and a game port when a game controller is attached.
void start_machine() {
    timeval time_of_day{};
    gettimeofday(&time_of_day, nullptr);
    platform::pc_start(static_cast<uint16_t>(0x0022 | (web_page_game_port() ? 0x1000 : 0)),
                       static_cast<int>(time_of_day.tv_usec / 10000));
    web_page_show_pointer(0);
    platform::pace_start(page.pace, host_us());
    page.last_yield_ms = emscripten_get_now();
}

}  // namespace

// The page hands these over while the game sleeps, and wakes it when they typed a key.
extern "C" {

// A pad (the browser's number, or -1 for the touch controls) holds these buttons of the
// standard layout and leans its left stick so; the keys typed, with the repeats now due.
EMSCRIPTEN_KEEPALIVE int web_pad_holds(int pad, uint32_t buttons, double stick_x, double stick_y) {
    std::vector<platform::Key> keys;
    platform::PadState state{buttons, static_cast<float>(stick_x), static_cast<float>(stick_y)};
    platform::pad_holds(pads, pad, state, host_us(), keys);
    platform::pad_repeats(pads.keys, host_us(), keys);
    return type_pad_keys(keys);
}

// The held directions' repeats now due; the keys typed.
EMSCRIPTEN_KEEPALIVE int web_pad_repeats() {
    std::vector<platform::Key> keys;
    platform::pad_repeats(pads.keys, host_us(), keys);
    return type_pad_keys(keys);
}

// In how many whole milliseconds the next repeat is due; -1 when nothing repeats.
EMSCRIPTEN_KEEPALIVE int web_pad_next_repeat_ms() {
    uint64_t due = platform::pad_next_repeat_us(pads.keys);
    if (due == 0) return -1;
    uint64_t now = host_us();
    return due > now ? static_cast<int>((due - now + 999) / 1000) : 0;
}
}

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

namespace backend {

void polled() {
    if (pc.now_us >= page.next_clock_look_us || page.input_came) keep_pace();
    if (!page.mouse_changes.empty()) deliver_mouse();
}

void keyboard_polled() {}

// Waiting on an empty buffer: machine time follows the wall clock until a key comes.
void wait_for_key() {
    while (pc.key_count == 0) {
        yield(longest_sleep_ms());
        uint64_t wall = wall_us();
        still(wall);
        pc.now_us = std::max(pc.now_us, wall);
    }
}

void key_taken() {}

void wait_until(uint64_t end_us) {
    pc.now_us = end_us;
    keep_pace();
}

void mode_entered() {}

void pointer_changed() { web_page_show_pointer(platform::pc_pointer_visible()); }

// The page is the PC's one screen: what the program writes to standard output lands on
// the text screen at the cursor, and in the browser's console for whoever looks there.
void write_stdout(const char* bytes, size_t count) {
    platform::console_write(bytes, count);
    std::string text = platform::cp437_to_host_text(bytes, count);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void report_problem(const char* text) {
    std::fprintf(stderr, "tarvel2: %s\n", text);
    web_page_problem(text);
}

}  // namespace backend
