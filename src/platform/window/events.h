// What the player does in the window: keys, the mouse, the window's own keys and its closing.
#pragma once

#include <time.h>

#include <cstdint>

namespace window {

// Waits at most as long as given (nullptr: not at all) for the window to say something, then
// takes its events when it did, and every so often in any case.
void take_window_news(const timespec* wait);
// The player closed the window.
bool window_closed();
// The window has lost the focus, or is minimized or hidden.
bool window_away();
// Keys pressed and buttons clicked in the window so far.
uint64_t presses();
// When the window's events were last taken, on the host's monotonic clock.
uint64_t last_pump_us();
uint64_t last_look_us();

}  // namespace window
