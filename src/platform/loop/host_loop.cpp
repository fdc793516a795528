#include "platform/loop/host_loop.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "platform/loop/host.h"
#include "platform/loop/pace.h"
#include "platform/pc/pc.h"
#include "platform/pc/pc_calls.h"
#include "platform/pc_keys.h"
#include "platform/sessions/replay_shelf.h"
#include "platform/sessions/session_recorder.h"
#include "platform/settings/setup_screen.h"

namespace platform {

namespace {

// Polls look at the host's clock once a millisecond of machine time, not at every poll.
constexpr uint64_t clock_look_us = 1000;
// A wait for a key sleeps as long as the host likes: input ends it.
constexpr uint64_t until_input = std::numeric_limits<uint64_t>::max();

struct Loop {
    std::deque<Arrival> arrivals;
    MouseChange last_mouse = {0, {0, 0, 0}};
    uint64_t last_key_us = 0;  // when the last key reaches the buffer
    Pace pace;
    uint64_t next_clock_look_us = 0;
    bool f10_opens_setup = true;
    // While machine time stands still, the wall clock stands still with it, where it was.
    bool frozen = false;
    uint64_t frozen_wall_us = 0;
    // How far the times given by arrive_at have run ahead of machine time: the setup screen's
    // stays, on the clock of those times.
    uint64_t stays_us = 0;
};

Loop loop;
const LoopDriver* driver = nullptr;

// The loop's clock: the host's, or the driver's made of it.
uint64_t clock_us() { return driver ? driver->clock_us(host::clock_us()) : host::clock_us(); }

// Shows what the PC shows now, unless the driver runs it unseen; true when the picture changed.
bool show() { return !(driver && driver->unseen()) && host::show(); }

// The host sleeps a sleep on the loop's clock. The driver's clock may run at another speed, so
// the length the host would cut it to is cut first, on the loop's clock; a sleep of none still
// lets the host look at its events as often as it would without sleeping.
void host_sleep(uint64_t length_us, bool still) {
    if (driver) {
        length_us = driver->host_sleep_us(std::min(length_us, still ? pace_still_lead_us : pace_lead_us));
        if (length_us == 0) {
            if (host::time_to_look()) host::look();
            return;
        }
    }
    host::sleep(length_us, still);
}

// The driver gives what arrives first; the host hears of it when nothing has come.
void arrivals_wanted() {
    if (driver) driver->arrivals_wanted();
    if (loop.arrivals.empty()) host::arrivals_wanted();
}

void waiting_for_key() {
    if (driver) driver->waiting_for_key(host::clock_us());
    if (loop.arrivals.empty()) host::waiting_for_key();
}

uint64_t wall_us() { return loop.frozen ? loop.frozen_wall_us : pace_wall(loop.pace, clock_us(), pc.now_us); }

bool still(uint64_t wall) { return pace_still(loop.pace, pc.now_us, wall, !loop.arrivals.empty()); }

uint64_t next_whole_ms(uint64_t time_us) { return (time_us + 999) / 1000 * 1000; }

void arrive(ArrivalKind kind, Key key, MouseState mouse, int request) {
    uint64_t time = next_whole_ms(pc.now_us);
    // Keys come a millisecond apart at least, as from a keyboard: a burst that came in one
    // sleep (a paste, a test's typing) reaches a game that reads between them, not a full
    // buffer that drops all but 15 of them.
    if (kind == ArrivalKind::key) {
        time = std::max(time, loop.last_key_us + 1000);
        loop.last_key_us = time;
    }
    if (kind == ArrivalKind::mouse) {
        time = pc_mouse_change_time(time, mouse, loop.last_mouse);
        loop.last_mouse = {time, mouse};
    }
    loop.arrivals.push_back({time, kind, key, mouse, request, SettingName::escape, 0, 0, 0, clock_us()});
}

// Machine time stands still while one of these lives: the host's clock goes on, but the wall
// clock in machine terms is held where it was (what is shown meanwhile forgives nothing), and
// is there again once the freeze ends, so that the game goes on exactly where it stood.
struct Freeze {
    uint64_t since_us = clock_us();
    Freeze() {
        loop.frozen_wall_us = wall_us();
        loop.frozen = true;
    }
    ~Freeze() {
        loop.frozen = false;
        loop.pace.origin_us = clock_us() - loop.frozen_wall_us;
        loop.last_key_us = std::min(loop.last_key_us, next_whole_ms(pc.now_us));
    }
    Freeze(const Freeze&) = delete;
    Freeze& operator=(const Freeze&) = delete;
    uint64_t stay_us() const { return clock_us() - since_us; }
};

void apply_setting(const Arrival& arrival) {
    set_setting(settings, arrival.setting, arrival.setting_value);
    recorder_setting(arrival.time_us, arrival.setting, arrival.setting_value);
    if (!driver) host::setting_changed(arrival.setting, false);
    host::delivered(arrival);
}

void show_what_changed() {
    if (show()) pace_picture_changed(loop.pace, pc.now_us, wall_us());
}

// Machine time waits for the host's clock: what it shows is due now.
void sleep(uint64_t length_us) {
    show_what_changed();
    host_sleep(length_us, loop.pace.still);
}

// Machine time has run ahead of the host's clock: what it shows is due once the lead has been
// slept away, so that the picture of a machine time comes at that time on the clock and the
// fall steps come evenly.
void sleep_lead_away(uint64_t length_us) {
    host_sleep(length_us, loop.pace.still);
    show_what_changed();
}

// What reaches the setup screen while it shows. A setting the player changes that changes the
// game is written down at the time the screen opened, so that a replay plays by it from there.
void take_in_setup(const Arrival& arrival, uint64_t opened_us) {
    SetupOutcome outcome = {SetupAction::none, SettingName::escape, {}};
    switch (arrival.kind) {
        case ArrivalKind::key: outcome = setup_key(arrival.key); break;
        case ArrivalKind::mouse: outcome = setup_mouse(arrival.mouse); break;
        case ArrivalKind::setup: outcome.action = SetupAction::closed; break;
        case ArrivalKind::request: {
            // Done, and written down, at the machine time that stands still.
            Arrival request = arrival;
            request.time_us = opened_us;
            host::delivered(request);
            break;
        }
        case ArrivalKind::setting: apply_setting(arrival); break;
        case ArrivalKind::check: host::delivered(arrival); break;
    }
    if (outcome.action == SetupAction::changed) {
        if (!driver) host::setting_changed(outcome.name, true);
        if (setting_changes_game(outcome.name))
            recorder_setting(opened_us, outcome.name, setting(settings, outcome.name));
    }
    if (outcome.action == SetupAction::closed) setup_close();
    if (outcome.action == SetupAction::watch && !driver) host::watch_replay(outcome.replay);
}

// The setup screen shows over the game, frozen, until the player closes it. Machine time
// stands still, so what is on its way is taken on the screen's own clock: the host's, from the
// time the screen opened (or at once, when machine time is past it already). A script's times
// run on through the stay, so those given afterwards, and those still on their way, come as
// much earlier in machine time as the screen's clock had reached by the arrival that closed
// it: a script plays the game as it would have without the stay.
void run_setup_screen(uint64_t opened_us) {
    std::vector<SettingName> items;
    for (int i = 0; i < setting_count; ++i)
        if (host::has_setting(static_cast<SettingName>(i))) items.push_back(static_cast<SettingName>(i));
    struct Shown {
        Shown(const std::vector<SettingName>& items, const std::vector<ReplayLine>& replays) {
            setup_open(items, replays);
            host::mode_entered();
        }
        ~Shown() {
            setup_close();
            host::mode_entered();
        }
    } shown(items, host::replays());
    Freeze freeze;
    uint64_t reached_us = opened_us;  // the latest time taken on the screen's clock
    // How long until what is on its way is due on the screen's clock: 0 when it is due.
    auto until_due = [&] {
        uint64_t now = std::max(pc.now_us, opened_us + freeze.stay_us());
        uint64_t time = loop.arrivals.front().time_us;
        return time > now ? time - now : 0;
    };
    auto due = [&] { return !loop.arrivals.empty() && until_due() == 0; };
    while (setup_screen.open) {
        if (due()) {
            Arrival arrival = loop.arrivals.front();
            loop.arrivals.pop_front();
            reached_us = std::max(reached_us, arrival.time_us);
            take_in_setup(arrival, opened_us);
            continue;
        }
        show();
        if (loop.arrivals.empty()) arrivals_wanted();
        if (loop.arrivals.empty()) waiting_for_key();
        if (due()) continue;
        host_sleep(loop.arrivals.empty() ? until_input : until_due(), true);
        loop_check_way_out();
    }
    uint64_t stay = reached_us - opened_us;
    loop.stays_us += stay;
    for (Arrival& arrival : loop.arrivals) arrival.time_us = arrival.time_us > stay ? arrival.time_us - stay : 0;
    show_what_changed();
}

// What has arrived by now reaches the keyboard buffer and the mouse driver.
void deliver_arrivals() {
    while (!loop.arrivals.empty() && loop.arrivals.front().time_us <= pc.now_us) {
        Arrival arrival = loop.arrivals.front();
        loop.arrivals.pop_front();
        switch (arrival.kind) {
            case ArrivalKind::key:
                if (pc_type_key(arrival.key)) {
                    recorder_key(arrival.time_us, arrival.key);
                    host::delivered(arrival);
                }
                break;
            case ArrivalKind::mouse:
                pc_move_mouse(arrival.mouse);
                recorder_mouse(arrival.time_us, arrival.mouse);
                host::delivered(arrival);
                break;
            case ArrivalKind::request: host::delivered(arrival); break;
            case ArrivalKind::setup: run_setup_screen(arrival.time_us); break;
            case ArrivalKind::setting: apply_setting(arrival); break;
            case ArrivalKind::check: host::delivered(arrival); break;
        }
        if (loop.arrivals.empty()) arrivals_wanted();
    }
}

// While the player is away and the settings say so, machine time stands still until the
// player is back.
void freeze_while_away() {
    auto frozen = [] { return host::away() && setting(settings, SettingName::pause_when_away) != 0; };
    if (!frozen()) return;
    Freeze freeze;
    show_what_changed();
    while (frozen() && !loop_ending()) {
        host_sleep(until_input, true);
        loop_check_way_out();
    }
}

// How far ahead of the host's clock machine time may stay once a lead has been slept away:
// a frame while the picture stands still; while it changes, what is still to be given back of
// a lead from a still picture (which runs machine time slow rather than stopping it), and
// never less than the millisecond between two looks at the clock, which a lead overshoots.
uint64_t resume_lead(uint64_t wall) {
    return loop.pace.still ? pace_lead_us : std::max(pace_lead(loop.pace, wall) - pace_lead_us, clock_look_us);
}

// Sleeps once machine time is further ahead of the host's clock than its lead, until the lead
// is slept away, and never once something arrived. Otherwise the host looks at its events
// when it is time to.
void keep_pace() {
    freeze_while_away();
    loop.next_clock_look_us = pc.now_us + clock_look_us;
    uint64_t wall = wall_us();
    still(wall);
    if (pc.now_us > wall + pace_lead(loop.pace, wall)) {
        do {
            sleep_lead_away(pc.now_us - wall);
            wall = wall_us();
        } while (loop.arrivals.empty() && !loop_ending() && pc.now_us > wall + resume_lead(wall));
    } else if (host::time_to_look()) {
        show_what_changed();
        host::look();
    }
}

}  // namespace

void loop_start(bool f10_opens_setup) {
    loop = {};
    driver = nullptr;
    loop.f10_opens_setup = f10_opens_setup;
    pace_start(loop.pace, host::clock_us());
}

void loop_drive(const LoopDriver* given) { driver = given; }

std::string loop_driven_words() { return driver ? driver->words() : std::string(); }

bool loop_ending() { return host::ending() || (driver && driver->ending()); }

void loop_check_way_out() {
    host::check_way_out();
    if (driver) driver->check_way_out();
}

void arrive_key(Key key) {
    if (driver)
        driver->key(key, host::clock_us());
    else if (loop.f10_opens_setup && key.character == pc_keys::f10.character && key.scan == pc_keys::f10.scan)
        arrive_setup();
    else
        arrive(ArrivalKind::key, key, {}, 0);
}

bool arrive_pad_key(Key key) {
    if (driver) return false;
    arrive_key(key);
    return true;
}

void arrive_setup() { arrive(ArrivalKind::setup, {0, 0}, {}, 0); }

void arrive_mouse(MouseState mouse) {
    if (!driver) arrive(ArrivalKind::mouse, {0, 0}, mouse, 0);
}

void arrive_request(int request) { arrive(ArrivalKind::request, {0, 0}, {}, request); }

void arrive_at(const Arrival& arrival) {
    Arrival shifted = arrival;
    shifted.time_us = arrival.time_us > loop.stays_us ? arrival.time_us - loop.stays_us : 0;
    if (shifted.kind == ArrivalKind::mouse) loop.last_mouse = {shifted.time_us, shifted.mouse};
    loop.arrivals.push_back(shifted);
}

uint64_t setup_stays_us() { return loop.stays_us; }

bool arrivals_waiting() { return !loop.arrivals.empty(); }

void deliver_due_arrivals() { deliver_arrivals(); }

void game_begins() { recorder_game_begins(next_whole_ms(pc.now_us)); }

void game_ends(uint32_t score, int level, const char* name, size_t size) {
    recorder_game_ends(next_whole_ms(pc.now_us), score, level);
    if (!driver) host::game_ended(score, level, entered_name(std::string(name, size)));
}

void drop_arrivals() {
    for (const Arrival& arrival : loop.arrivals)
        if (arrival.kind == ArrivalKind::request) host::delivered(arrival);
    loop.arrivals.clear();
}

}  // namespace platform

namespace pc_calls {

using platform::loop;
using platform::pc;

void polled() {
    if (pc.now_us >= loop.next_clock_look_us) platform::keep_pace();
    if (!loop.arrivals.empty()) platform::deliver_arrivals();
    platform::loop_check_way_out();
}

// Waiting on an empty buffer: machine time goes on with the host's clock until a key comes,
// and jumps to what is on its way.
void wait_for_key() {
    while (pc.key_count == 0) {
        platform::freeze_while_away();
        if (loop.arrivals.empty()) platform::waiting_for_key();
        if (!loop.arrivals.empty()) {
            pc.now_us = std::max(pc.now_us, loop.arrivals.front().time_us);
            platform::deliver_arrivals();
            continue;
        }
        uint64_t wall = platform::wall_us();
        platform::still(wall);
        pc.now_us = std::max(pc.now_us, wall);
        platform::sleep(platform::until_input);
        platform::loop_check_way_out();
    }
}

// Machine time follows the host's clock, with what lead it may have beyond a changing
// picture's; what arrives meanwhile waits in the buffer.
void wait_until(uint64_t end_us) {
    for (;;) {
        platform::freeze_while_away();
        uint64_t wall = platform::wall_us();
        platform::still(wall);
        uint64_t lead = platform::pace_lead(loop.pace, wall) - platform::pace_lead_us;
        pc.now_us = std::max(pc.now_us, std::min(wall + lead, end_us));
        platform::deliver_arrivals();
        if (pc.now_us >= end_us) break;
        platform::sleep(end_us - (wall + lead));
        platform::loop_check_way_out();
    }
    platform::loop_check_way_out();
}

// What differs by host.
void keyboard_polled() { host::keyboard_polled(); }
void key_taken() { host::key_taken(); }
void mode_entered() { host::mode_entered(); }
void pointer_changed() { host::pointer_changed(); }
void write_stdout(const char* bytes, size_t count) { host::write_stdout(bytes, count); }
void report_problem(const char* text) { host::report_problem(text); }

}  // namespace pc_calls
