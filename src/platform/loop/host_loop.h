// The one loop between the PC and the machine it runs on, the same in every program: machine
// time paced against the host's clock, and what the player does reaching the PC at whole
// milliseconds of machine time (the times a script can give), so that a recorded session
// replays to the same screens. It implements what the PC calls out to (pc_calls.h), its waits
// first; a host supplies what differs by nature (host.h).
#pragma once

#include <cstdint>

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

// Machine time 0 is the host's clock now; nothing is on its way. F10 opens the setup screen
// unless the game is to have it, as in 1998.
void loop_start(bool f10_opens_setup);

// What the player did, at the next whole millisecond of machine time; keys a millisecond
// apart at least. A mouse button that changes with the pointer's move reaches the driver a
// millisecond after it. While the setup screen shows, it takes them.
void arrive_key(Key key);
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
