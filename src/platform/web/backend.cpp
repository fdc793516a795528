// The browser backend: the PC in a page. The game's loops block as they did on the PC;
// whenever machine time runs ahead of the wall clock the program sleeps, and the browser
// then delivers keys and mouse moves and paints the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <sys/time.h>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/pace.h"
#include "platform/pc.h"
#include "platform/shown_frame.h"
#include "platform/text_console.h"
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

struct Page {
    platform::Pace pace;
    uint64_t next_clock_look_us;
    // The mouse's changes on their way to the driver, each at its machine time, and the last.
    std::deque<platform::MouseChange> mouse_changes;
    platform::MouseChange last_mouse;
    bool input_came;  // a key or the mouse, since the pace last looked
    double last_yield_ms;

    // What the page was last given to show, to tell what changed since; the page reads its
    // frame from here.
    platform::ShownScreen shown;
};

Page page;

uint64_t host_us() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

uint64_t wall_us() { return platform::pace_wall(page.pace, host_us(), pc.now_us); }

bool still(uint64_t wall) {
    bool input = page.input_came;
    page.input_came = false;
    return platform::pace_still(page.pace, pc.now_us, wall, input);
}

// Hands the page what changed of the picture; true when the game's picture changed, not only
// the cursor's blink.
bool show_frame() {
    const platform::Frame& frame =
        platform::next_frame(page.shown, pc, platform::text_console, platform::cursor_lit_at(host_us()));
    if (!frame.changed()) return false;
    web_page_show_frame(frame.pixels, frame.width, frame.height, &frame.palette[0][0], frame.full, frame.first_row,
                        frame.last_row, frame.text);
    if (frame.text && frame.picture_changed)
        web_page_show_text(platform::text_screen_text(platform::text_console).c_str());
    return frame.picture_changed;
}

void show() {
    if (show_frame()) platform::pace_picture_changed(page.pace, pc.now_us, wall_us());
}

// A sleep of ms milliseconds, cut short on the text screen so that the cursor's next blink is shown.
uint64_t until_next_frame_ms(uint64_t ms) {
    if (pc.graphics_mode) return ms;
    return std::min(ms, (platform::until_cursor_blink(host_us()) + 999) / 1000);
}

// Once the program has ended its text screen stays, and the cursor goes on blinking.
void blink_after_end(void*) {
    show_frame();
    emscripten_set_timeout(blink_after_end, static_cast<double>((platform::until_cursor_blink(host_us()) + 999) / 1000),
                           nullptr);
}

// Hands the page over to the browser for up to ms milliseconds: it paints and delivers
// events, and any input ends the sleep.
void yield(uint64_t ms) {
    show();
    web_page_wait(static_cast<int>(until_next_frame_ms(ms)));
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

// The pointer's place on the picture, as the surface pixel under it (clamped to the
// surface), the column doubled into driver units. The browser gives a tap's move, press and
// release at once, while the game sleeps.
EM_BOOL on_mouse(int, const EmscriptenMouseEvent* event, void*) {
    double left = 0, top = 0, width = 0, height = 0;
    web_page_picture_rect(&left, &top, &width, &height);
    platform::MouseState mouse = page.last_mouse.mouse;
    mouse.buttons = static_cast<uint8_t>(event->buttons & 3);
    if (width > 0 && height > 0) {
        int x = static_cast<int>(std::floor((event->clientX - left) * platform::surface_width / width));
        int y = static_cast<int>(std::floor((event->clientY - top) * platform::surface_height / height));
        mouse.x = std::clamp(x, 0, platform::surface_width - 1) * 2;
        mouse.y = std::clamp(y, 0, platform::surface_height - 1);
    }
    page.last_mouse = {platform::pc_mouse_change_time(pc.now_us, mouse, page.last_mouse), mouse};
    page.mouse_changes.push_back(page.last_mouse);
    deliver_mouse();
    page.input_came = true;
    return EM_FALSE;
}

void open_page() {
    web_page_open();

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
    if (!pc.graphics_mode) blink_after_end(nullptr);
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
