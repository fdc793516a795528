#include "platform/window/machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/text_console.h"
#include "platform/window/events.h"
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

// The longest sleep: the window is looked at again after at most this long.
constexpr uint64_t slice_us = 5000;
// Machine time may run this far ahead of the wall clock before the program sleeps.
constexpr uint64_t ahead_us = 5000;
// Machine time further behind the wall clock than this (the host was busy, or suspended)
// does not catch up: the rest is forgiven.
constexpr uint64_t lag_forgiven_us = 50000;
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
    uint64_t wall_origin_us = 0;  // the host's monotonic clock at machine time 0, less what was forgiven
    uint64_t next_clock_look_us = 0;
    bool close_thrown = false;
    bool ended_by_signal = false;
};

Machine machine;

// The wall clock in machine terms, never further ahead of machine time than is forgiven.
uint64_t wall_us() {
    uint64_t wall = monotonic_us() - machine.wall_origin_us;
    if (wall > pc.now_us + lag_forgiven_us) {
        machine.wall_origin_us += wall - pc.now_us - lag_forgiven_us;
        wall = pc.now_us + lag_forgiven_us;
    }
    return wall;
}

uint64_t next_whole_ms(uint64_t time_us) { return (time_us + 999) / 1000 * 1000; }

void arrive(Arrival::Kind kind, platform::Key key, platform::MouseState mouse) {
    uint64_t time = next_whole_ms(pc.now_us);
    // The game reads the pointer's place before its buttons, a poll apart: a button that
    // changes with the pointer's move comes a millisecond after it, so that a click is read
    // where it was made.
    if (kind == Arrival::Kind::mouse && !machine.arrivals.empty()) {
        const Arrival& last = machine.arrivals.back();
        if (last.kind == Arrival::Kind::mouse && last.mouse.buttons != mouse.buttons && last.time_us >= time)
            time = last.time_us + 1000;
    }
    machine.arrivals.push_back({time, kind, key, mouse, last_pump_us()});
}

// What the game drew goes to the window and the terminal.
void show_what_changed() {
    view_present_if_changed();
    terminal_mirror_console();
}

void look() {
    show_what_changed();
    take_window_news(nullptr);
}

// Shows what changed, then sleeps at most a slice, and no longer than until a due present.
// On X the sleep ends as soon as the server sends something.
void sleep_and_look(uint64_t length) {
    show_what_changed();
    timespec pause = {0, static_cast<long>(view_until_present_due(std::min(length, slice_us)) * 1000)};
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

// Sleeps while machine time is ahead of the wall clock, else looks at the window when it
// has not for a slice.
void keep_pace() {
    machine.next_clock_look_us = pc.now_us + clock_look_us;
    uint64_t wall = wall_us();
    if (pc.now_us > wall + ahead_us) {
        do {
            sleep_and_look(pc.now_us - wall);
            wall = wall_us();
        } while (pc.now_us > wall + ahead_us);
    } else if (wall + machine.wall_origin_us - last_look_us() >= slice_us) {
        look();
    }
}

void print_host_text(const char* bytes, size_t count) {
    std::string text = platform::cp437_to_host_text(bytes, count);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void machine_start() { machine.wall_origin_us = monotonic_us(); }

void arrive_key(platform::Key key) { arrive(Arrival::Kind::key, key, {}); }

void arrive_mouse(platform::MouseState mouse) { arrive(Arrival::Kind::mouse, {0, 0}, mouse); }

void arrive_screenshot() { arrive(Arrival::Kind::screenshot, {0, 0}, {}); }

bool ended_by_signal() { return machine.ended_by_signal; }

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
        pc.now_us = std::max(pc.now_us, wall_us());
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

void wait_until(uint64_t end_us) {
    for (;;) {
        uint64_t wall = wall_us();
        pc.now_us = std::max(pc.now_us, std::min(wall, end_us));
        deliver_arrivals();
        if (pc.now_us >= end_us) break;
        sleep_and_look(end_us - wall);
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
