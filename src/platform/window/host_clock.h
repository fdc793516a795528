// The host's clocks, in microseconds.
#pragma once

#include <cstdint>

namespace window {

uint64_t monotonic_us();
// When the process started, on the monotonic clock (now, when the system cannot tell).
uint64_t process_start_us();
// The hundredths of a second of the wall clock's time of day, 0 to 99.
int wall_clock_hundredths();

}  // namespace window
