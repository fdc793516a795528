// What TARVEL2_STATS reports when the program ends: how often the window was presented while
// the game's picture stood still and while it changed, how long keys took to show on the
// screen, and how long the first window took to come. All times are in microseconds on the
// host's monotonic clock.
//
// A key's latency runs from the moment its event came from the window to the first present
// that showed its effect. The effect is what the game drew between taking the key from the
// buffer and coming back to the keyboard (the next test of the buffer or wait for a key):
// when the surface then differs from the surface at the take, the first present after the
// take whose picture differs from it ends the latency; when it does not, the key changed
// nothing on the screen and counts apart. A key typed while the game does not read the
// keyboard (lines blinking away, a delay) waits in the buffer until the game comes back to
// it, as on the PC: the latencies are also told less that wait, which is the game's own.
#pragma once

#include <cstdint>
#include <string>

namespace window {

// Starts the figures afresh; start_us is when the program started.
void stats_start(uint64_t start_us);
// The window showed something for the first time since the start (the text screen, say).
void stats_window_shown(uint64_t now_us);
// The window was presented, showing this surface; picture_changed when the game's picture
// (surface or palette) had changed since the last present, not only the window.
void stats_presented(uint64_t now_us, const uint8_t* shown_surface, bool picture_changed);
// The game took a key that came from the window at received_us and waited waited_us in the
// buffer for the game; surface is the game's now.
void stats_key_taken(uint64_t received_us, uint64_t waited_us, const uint8_t* surface);
// The game came back to the keyboard.
void stats_keyboard_polled(const uint8_t* surface);
// The report, as lines of text, up to now; frame_us is the display's refresh period.
std::string stats_report(uint64_t now_us, uint64_t frame_us);

}  // namespace window
