// The one loop between the PC and the machine it runs on, the same in every program: machine
// time paced against the host's clock, and what the player does reaching the PC at whole
// milliseconds of machine time (the times a script can give), so that a recorded session
// replays to the same screens. It implements what the PC calls out to (pc_calls.h), its waits
// first; a host supplies what differs by nature (host.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/settings/settings.h"

namespace platform {

// A key or the mouse for the PC; a host's request (a screenshot, a dump); the player asking
// for the setup screen; a setting a script sets; a replay's game that must have ended by now
// with its score and level.
enum class ArrivalKind { key, mouse, request, setup, setting, check };

// Something on its way to the PC, at the machine time it reaches it.
struct Arrival {
    uint64_t time_us;
    ArrivalKind kind;
    Key key;
    MouseState mouse;
    int request;          // a host's own request (a screenshot, a dump), done at its time
    SettingName setting;  // and its value, for a setting
    int setting_value;
    uint32_t score;  // and level, for a check
    int level;
    uint64_t received_us;  // when it came, on the host's clock
};

// Machine time 0 is the host's clock now; nothing is on its way, and the host drives. F10
// opens the setup screen unless the game is to have it, as in 1998.
void loop_start(bool f10_opens_setup);

// What drives the program in the player's place (a replay watched), standing between the loop
// and its host, so that the host knows nothing of it: its clock is the loop's instead of the
// host's, a sleep on it lasts what it says on the host's, what the PC shows meanwhile may go
// unseen, it gives what arrives, the keys the player types are its own, and it has ways out of
// its own. The player's mouse and pads reach nothing meanwhile, and the program's games, its
// settings and the replays its setup screen offers are not the player's: the host hears nothing
// of them. Each call gets the host's clock where it needs it.
struct LoopDriver {
    uint64_t (*clock_us)(uint64_t host_us);
    // How long on the host's clock a sleep of length_us lasts: 0 sleeps none.
    uint64_t (*host_sleep_us)(uint64_t length_us);
    bool (*unseen)();
    void (*arrivals_wanted)();
    // The buffer is empty, nothing is on its way and the game waits for a key.
    void (*waiting_for_key)(uint64_t host_us);
    void (*key)(Key key, uint64_t host_us);
    // Must the program end, and throwing from the poll or the wait it is in when it must.
    bool (*ending)();
    void (*check_way_out)();
    // How the host names what plays ("x4", "(pause)").
    std::string (*words)();
};

// From now on the driver drives the loop, until loop_start or a driver of none (nullptr).
void loop_drive(const LoopDriver* driver);
// What the driver says plays, for the host's title; empty while the player plays.
std::string loop_driven_words();
// Must the program end, for the host or the driver; and the way out, the host's first.
bool loop_ending();
void loop_check_way_out();

// What the player did, at the next whole millisecond of machine time; keys a millisecond
// apart at least. A mouse button that changes with the pointer's move reaches the mouse driver
// a millisecond after it. While the setup screen shows, it takes them. A pad's key is a key;
// false when it reaches nothing.
void arrive_key(Key key);
bool arrive_pad_key(Key key);
void arrive_mouse(MouseState mouse);
void arrive_request(int request);
// The player asks for the setup screen (F10, a button of the page).
void arrive_setup();
// Something at a time of its own, from a script, in time order. That time runs on while the
// setup screen shows, and machine time does not: it reaches the PC as much earlier as the
// setup screen's stays so far (setup_stays_us).
void arrive_at(const Arrival& arrival);
uint64_t setup_stays_us();

bool arrivals_waiting();
// What is due by now reaches the PC.
void deliver_due_arrivals();
// Forgets what is on its way; the requests among it are done at once.
void drop_arrivals();

}  // namespace platform
