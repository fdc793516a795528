// The one PC under every program: the surface and its palette, the keyboard buffer, the mouse
// driver, the machine clock and the equipment word. It implements platform.h; under it, the
// one loop (host_loop.h) and a host (host.h) say how time passes, how input arrives and how
// the screens are shown.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace platform {

struct Pc {
    uint8_t surface[surface_size];
    uint8_t palette[256][3];  // 6-bit components
    bool graphics_mode;
    uint16_t equipment;
    int start_hundredths;  // of the time of day when the machine started
    uint64_t now_us;       // machine time: moves only by polls, delays and waits for a key

    // The BIOS keyboard buffer, a ring of 15 keys.
    Key keys[keyboard_buffer_size];
    int first_key;
    int key_count;

    // The mouse driver: where the mouse is and which buttons are down, the buttons pressed
    // since the game last read them, and the show/hide count (visible while it is 0).
    MouseState mouse;
    uint8_t pressed_since_read;
    int pointer_count;
};

extern Pc pc;

// The machine as it is switched on: text mode, empty buffer, clock at 0.
void pc_start(uint16_t equipment, int start_hundredths);

// A key typed on the keyboard: into the buffer, or dropped when the buffer is full, as the
// PC dropped it. True when it went in.
bool pc_type_key(Key key);

// The mouse moved or a button changed. A button pressed here reads as pressed at least once,
// even when it is released before the game reads the driver: a quick tap is a click.
void pc_move_mouse(MouseState state);

bool pc_pointer_visible();

// A change of the mouse on its way to the driver, at the machine time it reaches it.
struct MouseChange {
    uint64_t time_us;
    MouseState mouse;
};

// When a change of the mouse that comes at now_us is to reach the driver, after the last one
// on its way. The game reads the pointer's place before its buttons, a poll apart, and a tap's
// move, press and release come at once: a button that changes within a millisecond of the
// mouse's last change comes a millisecond after it, so that a click is read where it was made.
uint64_t pc_mouse_change_time(uint64_t now_us, MouseState mouse, const MouseChange& last);

}  // namespace platform
