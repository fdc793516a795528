#include "platform/window/machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/pace.h"
#include "platform/pc.h"
#include "platform/text_console.h"
#include "platform/window/events.h"
#include "platform/window/gamepad.h"
#include "platform/window/host_clock.h"
#include "platform/window/screenshot.h"
#include "platform/window/session.h"
#include "platform/window/session_recorder.h"
#include "platform/window/signals.h"
#include "platform/window/stats.h"
#include "platform/window/terminal_mirror.h"
#include "platform/window/view.h"

namespace window {

namespace {

using platform::pc;

// The longest sleep while the picture changes: the window is looked at again after at most
// this long. While it stands still the program sleeps as long as machine time's lead, and
// any event from the window ends the sleep at once.
constexpr uint64_t slice_us = 5000;
// Polls look at the wall clock once a millisecond of machine time, not at every poll.
constexpr uint64_t clock_look_us = 1000;

struct Arrival {
    enum class Kind { key, mouse, screenshot };
    uint64_t time_us;
    Kind kind;
    platform::Key key;
    platform::MouseState mouse;
    uint64_t received_us;  // when the window's event came, on the host's monotonic clock
};

// For each key in the PC's buffer: when its event came, and when it reached the buffer
// (kept with TARVEL2_STATS only).
struct Typed {
    uint64_t received_us;
    uint64_t buffered_us;
};

struct Machine {
    std::deque<Arrival> arrivals;
    std::deque<Typed> typed;
    platform::MouseChange last_mouse = {0, {0, 0, 0}};
    platform::Pace pace;
    uint64_t next_clock_look_us = 0;
    bool close_thrown = false;
    bool ended_by_signal = false;
};

Machine machine;

uint64_t wall_us() { return platform::pace_wall(machine.pace, monotonic_us(), pc.now_us); }

bool still(uint64_t wall) { return platform::pace_still(machine.pace, pc.now_us, wall, !machine.arrivals.empty()); }

uint64_t next_whole_ms(uint64_t time_us) { return (time_us + 999) / 1000 * 1000; }

void arrive(Arrival::Kind kind, platform::Key key, platform::MouseState mouse) {
    uint64_t time = next_whole_ms(pc.now_us);
    if (kind == Arrival::Kind::mouse) {
        time = platform::pc_mouse_change_time(time, mouse, machine.last_mouse);
        machine.last_mouse = {time, mouse};
    }
    machine.arrivals.push_back({time, kind, key, mouse, last_pump_us()});
}

// What the game drew goes to the window and the terminal.
void show_what_changed() {
    if (view_present_if_changed()) platform::pace_picture_changed(machine.pace, pc.now_us, wall_us());
    terminal_mirror_console();
}

void look() {
    show_what_changed();
    take_window_news(nullptr);
}

// Shows what changed, then sleeps at most a slice (while the picture stands still, at most its
// lead), and no longer than until a due present. On X the sleep ends as soon as the server
// sends something.
void sleep_and_look(uint64_t length) {
    show_what_changed();
    // A pad's buttons do not come over the X connection, so they do not end a sleep.
    uint64_t longest = machine.pace.still && !gamepads_open() ? platform::pace_still_lead_us : slice_us;
    timespec pause = {0, static_cast<long>(view_until_present_due(std::min(length, longest)) * 1000)};
    take_window_news(&pause);
}

// What has arrived by now reaches the keyboard buffer and the mouse driver.
void deliver_arrivals() {
    while (!machine.arrivals.empty() && machine.arrivals.front().time_us <= pc.now_us) {
        Arrival arrival = machine.arrivals.front();
        machine.arrivals.pop_front();
        switch (arrival.kind) {
            case Arrival::Kind::key:
                if (platform::pc_type_key(arrival.key)) {
                    machine.typed.push_back({arrival.received_us, session.stats ? monotonic_us() : 0});
                    recorder_key(arrival.time_us, arrival.key);
                }
                break;
            case Arrival::Kind::mouse:
                platform::pc_move_mouse(arrival.mouse);
                recorder_mouse(arrival.time_us, arrival.mouse);
                break;
            case Arrival::Kind::screenshot: {
                std::string name = write_screenshot();
                if (!name.empty()) recorder_dump(arrival.time_us, name);
                break;
            }
        }
    }
}

// A closed window or a signal ends the program from the poll or the wait it is in.
void check_way_out() {
    if (int number = signal_received()) {
        recorder_note_end(pc.now_us, "the session was interrupted here");
        machine.ended_by_signal = true;
        throw platform::ProgramExit{128 + number};
    }
    if (window_closed() && !machine.close_thrown) {
        machine.close_thrown = true;
        recorder_note_end(pc.now_us, "the window was closed here");
        throw platform::CloseRequested{};
    }
}

// Sleeps once machine time is further ahead of the wall clock than its lead: while the picture
// stands still, until it is no more than a changing picture's lead ahead, else only until it
// is within its lead, so that machine time never stops; and never once something arrived.
// Otherwise looks at the window when it has not for a slice.
void keep_pace() {
    machine.next_clock_look_us = pc.now_us + clock_look_us;
    uint64_t wall = wall_us();
    still(wall);
    if (pc.now_us > wall + platform::pace_lead(machine.pace, wall)) {
        do {
            sleep_and_look(pc.now_us - wall);
            wall = wall_us();
        } while (machine.arrivals.empty() && !signal_received() && !window_closed() &&
                 pc.now_us >
                     wall + (machine.pace.still ? platform::pace_lead_us : platform::pace_lead(machine.pace, wall)));
    } else if (monotonic_us() - last_look_us() >= slice_us) {
        look();
    }
}

void print_host_text(const char* bytes, size_t count) {
    std::string text = platform::cp437_to_host_text(bytes, count);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void machine_start() { platform::pace_start(machine.pace, monotonic_us()); }

void arrive_key(platform::Key key) { arrive(Arrival::Kind::key, key, {}); }

void arrive_mouse(platform::MouseState mouse) { arrive(Arrival::Kind::mouse, {0, 0}, mouse); }

void arrive_screenshot() { arrive(Arrival::Kind::screenshot, {0, 0}, {}); }

bool ended_by_signal() { return machine.ended_by_signal; }

void take_window_requests() {
    for (const Arrival& arrival : machine.arrivals)
        if (arrival.kind == Arrival::Kind::screenshot) write_screenshot();
    machine.arrivals.clear();
}

}  // namespace window

namespace backend {

using namespace window;

void polled() {
    if (pc.now_us >= machine.next_clock_look_us) keep_pace();
    if (!machine.arrivals.empty()) deliver_arrivals();
    check_way_out();
}

void keyboard_polled() {
    if (session.stats) stats_keyboard_polled(pc.surface);
}

// Waiting on an empty buffer: machine time goes on with the wall clock until a key comes.
void wait_for_key() {
    while (pc.key_count == 0) {
        if (!machine.arrivals.empty()) {
            pc.now_us = std::max(pc.now_us, machine.arrivals.front().time_us);
            deliver_arrivals();
            continue;
        }
        uint64_t wall = wall_us();
        still(wall);
        pc.now_us = std::max(pc.now_us, wall);
        sleep_and_look(slice_us);
        check_way_out();
    }
}

void key_taken() {
    Typed typed = machine.typed.front();
    machine.typed.pop_front();
    view_key_taken();
    if (session.stats) stats_key_taken(typed.received_us, monotonic_us() - typed.buffered_us, pc.surface);
}

// Machine time follows the wall clock, with what lead it may have beyond a changing picture's.
void wait_until(uint64_t end_us) {
    for (;;) {
        uint64_t wall = wall_us();
        still(wall);
        uint64_t lead = platform::pace_lead(machine.pace, wall) - platform::pace_lead_us;
        pc.now_us = std::max(pc.now_us, std::min(wall + lead, end_us));
        deliver_arrivals();
        if (pc.now_us >= end_us) break;
        sleep_and_look(end_us - (wall + lead));
        check_way_out();
    }
    check_way_out();
}

void mode_entered() { view_mode_entered(); }

void pointer_changed() { view_update_pointer(); }

// On the PC the program's output and the console were one screen: when standard output is
// the terminal that shows the console, the text goes into the console at its cursor. Without
// a terminal the window is the only screen, so it goes there too, and to standard output.
void write_stdout(const char* bytes, size_t count) {
    if (session.stdout_to_console || !terminal_is_open()) platform::console_write(bytes, count);
    if (session.stdout_to_console)
        terminal_mirror_console();
    else
        print_host_text(bytes, count);
}

void report_problem(const char* text) {
    std::string line = std::string("tarvel2: ") + text + "\n";
    if (session.stderr_to_terminal && terminal_is_open())
        terminal_hold_message(line);
    else
        std::fputs(line.c_str(), stderr);
}

}  // namespace backend
