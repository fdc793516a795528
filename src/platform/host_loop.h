// The one loop between the PC and the machine it runs on, the same in every program: machine
// time paced against the host's clock, and what the player does reaching the PC at whole
// milliseconds of machine time (the times a script can give), so that a recorded session
// replays to the same screens. It implements the PC's waits (backend.h: polled, wait_for_key,
// wait_until); a host supplies what differs by nature (host.h).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace platform {

enum class ArrivalKind { key, mouse, request };

// Something on its way to the PC, at the machine time it reaches it.
struct Arrival {
    uint64_t time_us;
    ArrivalKind kind;
    Key key;
    MouseState mouse;
    int request;           // a host's own request (a screenshot, a dump), done at its time
    uint64_t received_us;  // when it came, on the host's clock
};

// Machine time 0 is the host's clock now; nothing is on its way.
void loop_start();

// What the player did, at the next whole millisecond of machine time; keys a millisecond
// apart at least. A mouse button that changes with the pointer's move reaches the driver a
// millisecond after it.
void arrive_key(Key key);
void arrive_mouse(MouseState mouse);
void arrive_request(int request);
// Something at a time of its own, from a script, in time order.
void arrive_at(const Arrival& arrival);

bool arrivals_waiting();
// What is due by now reaches the PC.
void deliver_due_arrivals();
// Forgets what is on its way; the requests among it are done at once.
void drop_arrivals();

}  // namespace platform
