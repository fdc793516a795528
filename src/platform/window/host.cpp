#include "platform/window/host.h"

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <system_error>
#include <thread>

#include "platform/drive/replay_watch.h"
#include "platform/drive/script_player.h"
#include "platform/files/printable.h"
#include "platform/loop/host.h"
#include "platform/loop/pace.h"
#include "platform/pc/cp437.h"
#include "platform/pc/pc.h"
#include "platform/pc/text_console.h"
#include "platform/sessions/replay_shelf.h"
#include "platform/sessions/session_recorder.h"
#include "platform/settings/setup_screen.h"
#include "platform/window/events.h"
#include "platform/window/gamepad.h"
#include "platform/window/host_clock.h"
#include "platform/window/launch.h"
#include "platform/window/screenshot.h"
#include "platform/window/signals.h"
#include "platform/window/stats.h"
#include "platform/window/terminal_mirror.h"
#include "platform/window/view.h"
#include "platform/window/window_settings.h"
#include "scores/high_score_file.h"
#include "shell/program.h"

namespace window {

namespace {

using platform::pc;

// While the game runs without sleeping, the window is looked at again after at most this long.
// A sleep lasts at most a frame while the picture changes, and as long as machine time's lead
// while it stands still; any event from the window ends it at once.
constexpr uint64_t slice_us = 5000;

// For each key in the PC's buffer: when its event came, and when it reached the buffer
// (kept with TARVEL2_STATS only).
struct Typed {
    uint64_t received_us;
    uint64_t buffered_us;
};

struct Machine {
    std::deque<Typed> typed;
    bool close_thrown = false;
    bool ended_by_signal = false;
};

Machine machine;

std::vector<platform::KeptEntry> table_entries() {
    std::vector<platform::KeptEntry> table;
    for (const HighScoreEntry& entry : high_scores)
        table.push_back({entry.score, std::string(entry.name, HIGH_SCORE_NAME_SIZE)});
    return table;
}

void print_host_text(const char* bytes, size_t count) {
    std::string text = platform::cp437_to_host_text(bytes, count);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

// As in 1998, F10 goes to the game; otherwise it opens the setup screen.
void machine_start() { platform::loop_start(!launch.options.settings_of_1998); }

bool ended_by_signal() { return machine.ended_by_signal; }

void take_window_requests() { platform::drop_arrivals(); }

void show_what_plays() { view_show_watching(platform::loop_driven_words()); }

void machine_watch_start(const platform::Settings& settings) {
    reset_program_state();
    machine.typed.clear();
    platform::watch_start(settings, monotonic_us());
    view_mode_entered();
    show_what_plays();
}

void machine_watch_the_end() {
    platform::watch_finish(platform::watch.clock, monotonic_us(), pc.now_us);
    show_what_plays();
    while (!platform::loop_ending()) {
        view_present_if_changed();
        timespec wait = {0, static_cast<long>(view_until_present_due(100000) * 1000)};
        take_window_news(&wait);
        take_window_requests();
    }
}

}  // namespace window

namespace host {

using namespace window;

uint64_t clock_us() { return monotonic_us(); }

// What the game drew goes to the window and the terminal, and the title says what plays.
bool show() {
    show_what_plays();
    bool changed = view_present_if_changed();
    terminal_mirror_console();
    return changed;
}

// Sleeps at most a frame (while the picture stands still, at most its lead), and no longer
// than until a due present. On X the sleep ends as soon as the server sends something.
void sleep(uint64_t length_us, bool still) {
    // A pad's buttons do not come over the X connection, so they do not end a sleep.
    uint64_t longest = still && !gamepads_open() ? platform::pace_still_lead_us : platform::pace_lead_us;
    uint64_t length = std::min(length_us, longest);
    timespec pause = {0, static_cast<long>(view_until_present_due(length) * 1000)};
    take_window_news(&pause);
}

// The window is looked at when it has not been for a slice.
bool time_to_look() { return monotonic_us() - last_look_us() >= slice_us; }

void look() { take_window_news(nullptr); }

bool ending() { return signal_received() != 0 || window_closed(); }

// A closed window or a signal ends the program from the poll or the wait it is in.
void check_way_out() {
    if (int number = signal_received()) {
        platform::recorder_note_end(pc.now_us, "the session was interrupted here");
        machine.ended_by_signal = true;
        throw platform::ProgramExit{128 + number};
    }
    if (window_closed() && !machine.close_thrown) {
        machine.close_thrown = true;
        platform::recorder_note_end(pc.now_us, "the window was closed here");
        throw platform::CloseRequested{};
    }
}

void delivered(const platform::Arrival& arrival) {
    switch (arrival.kind) {
        case platform::ArrivalKind::key:
            machine.typed.push_back({arrival.received_us, launch.stats ? monotonic_us() : 0});
            break;
        case platform::ArrivalKind::request: {
            // A watched replay's own screenshots were taken when it was played.
            if (arrival.request != screenshot_request) {
                platform::script_player_dump_name(arrival.request);
                break;
            }
            std::string name = write_screenshot();
            if (!name.empty()) platform::recorder_dump(arrival.time_us, name);
            break;
        }
        default: break;
    }
}

void arrivals_wanted() {}

void waiting_for_key() {}

// Every game is kept as a replay, and the replays of the table's entries stay; one of a
// session longer than a replay holds keeps none.
void game_ended(uint32_t score, int, const std::string& name) {
    if (!platform::recorder_holds_a_replay()) return;
    platform::shelve_replay(platform::recorder_text(), score, name, table_entries());
}

std::vector<platform::ReplayLine> replays() {
    std::vector<platform::KeptEntry> table = table_entries();
    std::vector<platform::ReplayLine> lines;
    for (const std::string& file : platform::shelved_replays())
        lines.push_back({file, platform::replay_of_the_table(file, table)});
    return lines;
}

// A replay is watched in a window of its own, the program run again with --play, while this
// game stands still: the new window takes the focus. A thread of its own waits for the watcher's
// end, so that no ended watcher lingers.
void watch_replay(const std::string& file) {
    std::string path = std::string(platform::replay_directory) + "/" + file;
    const char* arguments[] = {"tarvel2", "--play", path.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0) {
        platform::report_problem(("cannot watch " + platform::printable(path)).c_str());
        return;
    }
    // The signals stay this thread's: the waiting thread starts with them all blocked.
    sigset_t all, kept;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &kept);
    try {
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the watcher is waited for once this program ends.
    }
    pthread_sigmask(SIG_SETMASK, &kept, nullptr);
}

bool away() {
    bool away = window_away();
    view_show_paused(away && platform::setting(platform::settings, platform::SettingName::pause_when_away) != 0);
    return away;
}

bool has_setting(platform::SettingName) { return true; }

void setting_changed(platform::SettingName name, bool by_player) { window_setting_changed(name, by_player); }

}  // namespace host

namespace host {

using namespace window;

void keyboard_polled() {
    if (launch.stats) stats_keyboard_polled(pc.surface);
}

void key_taken() {
    Typed typed = machine.typed.front();
    machine.typed.pop_front();
    view_key_taken();
    if (launch.stats) stats_key_taken(typed.received_us, monotonic_us() - typed.buffered_us, pc.surface);
}

void mode_entered() {
    if (platform::setup_screen.open) view_setup_opened();
    view_mode_entered();
}

void pointer_changed() { view_update_pointer(); }

// On the PC the program's output and the console were one screen: when standard output is
// the terminal that shows the console, the text goes into the console at its cursor. Without
// a terminal the window is the only screen, so it goes there too, and to standard output.
void write_stdout(const char* bytes, size_t count) {
    if (launch.stdout_to_console || !terminal_is_open()) platform::console_write(bytes, count);
    if (launch.stdout_to_console)
        terminal_mirror_console();
    else
        print_host_text(bytes, count);
}

void report_problem(const char* text) {
    std::string line = std::string("tarvel2: ") + text + "\n";
    if (launch.stderr_to_terminal && terminal_is_open())
        terminal_hold_message(line);
    else
        std::fputs(line.c_str(), stderr);
}

}  // namespace host
