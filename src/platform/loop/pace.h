// The pace rule that the hosts on a real clock share: machine time never runs ahead of the
// wall clock by more than a lead, and a wait costs nothing. While the picture changes the lead
// is one frame, about 16 ms, and the program sleeps it away, so that it wakes about as often
// as a display refreshes; once the picture has stood still for longer than any cadence the
// game animates, machine time may run up to 100 ms ahead, so that the program sleeps in long
// slices. The lead is given back by running machine time 10% slow, never by stopping it.
#pragma once

#include <cstdint>

namespace platform {

// The lead while the picture changes (a frame), and while it stands still.
constexpr uint64_t pace_lead_us = 16000;
constexpr uint64_t pace_still_lead_us = 100000;
// A picture unchanged for this much machine time stands still.
constexpr uint64_t pace_still_after_us = 1500000;
// Machine time further behind the wall clock than this (the host was busy, or suspended, or
// the page hidden) does not catch up: the rest is forgiven.
constexpr uint64_t pace_lag_forgiven_us = 50000;

struct Pace {
    uint64_t origin_us = 0;      // the host's clock at machine time 0, moved on by what was forgiven
    uint64_t changed_at_us = 0;  // machine time of the picture's last change
    bool still = false;
    uint64_t lead_us = pace_lead_us;    // the lead when the picture last began to change again
    uint64_t giving_back_since_us = 0;  // the wall clock then, in machine terms
};

// Machine time 0 is host_us on the host's clock.
void pace_start(Pace& pace, uint64_t host_us);
// The wall clock in machine terms, never further behind machine time than is forgiven.
uint64_t pace_wall(Pace& pace, uint64_t host_us, uint64_t now_us);
// The picture changed at machine time now_us.
void pace_picture_changed(Pace& pace, uint64_t now_us, uint64_t wall_us);
// Does the picture stand still at now_us, with no input on its way?
bool pace_still(Pace& pace, uint64_t now_us, uint64_t wall_us, bool input_pending);
// How far machine time may now be ahead of the wall clock.
uint64_t pace_lead(const Pace& pace, uint64_t wall_us);

}  // namespace platform
