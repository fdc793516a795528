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

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/host_loop.h"
#include "platform/pace.h"
#include "platform/pc.h"
#include "platform/pc_font.h"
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
constexpr uint64_t slice_us = 8000;
// Even a page that cannot keep up paints and takes keys this often.
constexpr double longest_run_ms = 50;

constexpr int text_cells = platform::console_rows * platform::console_columns;

struct Page {
    platform::MouseState last_mouse;  // as last given to the loop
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

bool show() { return pc.graphics_mode ? show_graphics() : show_text(); }

// Hands the page over to the browser for up to ms milliseconds: it paints and delivers
// events, and any input ends the sleep.
void yield(uint64_t ms) {
    web_page_wait(static_cast<int>(ms));
    page.last_yield_ms = emscripten_get_now();
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    platform::Key key{};
    web::KeyUse use = web::key_for_event(*event, key);
    if (use == web::KeyUse::none) return EM_FALSE;
    platform::arrive_key(key);
    return use == web::KeyUse::game ? EM_TRUE : EM_FALSE;
}

// The pointer's place on the picture, as the surface pixel under it (clamped to the
// surface), the column doubled into driver units. The browser gives a tap's move, press and
// release at once, while the game sleeps.
EM_BOOL on_mouse(int, const EmscriptenMouseEvent* event, void*) {
    double left = 0, top = 0, width = 0, height = 0;
    web_page_picture_rect(&left, &top, &width, &height);
    platform::MouseState mouse = page.last_mouse;
    mouse.buttons = static_cast<uint8_t>(event->buttons & 3);
    if (width > 0 && height > 0) {
        int x = static_cast<int>(std::floor((event->clientX - left) * platform::surface_width / width));
        int y = static_cast<int>(std::floor((event->clientY - top) * platform::surface_height / height));
        mouse.x = std::clamp(x, 0, platform::surface_width - 1) * 2;
        mouse.y = std::clamp(y, 0, platform::surface_height - 1);
    }
    page.last_mouse = mouse;
    platform::arrive_mouse(mouse);
    return EM_FALSE;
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
    platform::loop_start();
    page.last_yield_ms = emscripten_get_now();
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

namespace host {

uint64_t clock_us() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

bool show() { return ::show(); }

void sleep(uint64_t length_us, bool still) {
    uint64_t length = std::min(length_us, still ? platform::pace_still_lead_us : slice_us);
    yield(std::max<uint64_t>((length + 999) / 1000, 1));
}

bool time_to_look() { return emscripten_get_now() - page.last_yield_ms > longest_run_ms; }

void look() { yield(0); }

bool ending() { return false; }

void check_way_out() {}

void delivered(const platform::Arrival&) {}

void arrivals_wanted() {}

void waiting_for_key() {}

}  // namespace host

namespace backend {

void keyboard_polled() {}

void key_taken() {}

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
