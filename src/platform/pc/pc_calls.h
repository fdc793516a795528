// What the PC calls out to as the game runs: its waits (polled, wait_for_key, wait_until), the
// keyboard's polls, the mode, the pointer, where the program's output goes. The one loop
// implements every call (host_loop.cpp) and passes those that differ by host on to host.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc_calls {

// A poll has moved machine time on (pc.now_us): keep pace, take what has arrived.
void polled();
// The game came back to the keyboard (a test of the buffer, or a read).
void keyboard_polled();
// The buffer is empty and the game waits for a key: machine time goes on until one is there.
void wait_for_key();
// The game took the buffer's first key.
void key_taken();
// A delay: machine time goes on to end_us, keys typed meanwhile stay in the buffer.
void wait_until(uint64_t end_us);
// The PC entered the mode that pc.graphics_mode says.
void mode_entered();
// The driver's pointer was shown or hidden.
void pointer_changed();
// Standard output, in code page 437 bytes with "\r\n" line ends.
void write_stdout(const char* bytes, size_t count);
// A message for the player on standard error.
void report_problem(const char* text);

}  // namespace pc_calls
