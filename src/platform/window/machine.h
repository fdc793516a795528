// The window's side of the PC: what the player does reaches the machine at whole milliseconds
// of machine time (the times a replay script can give), and machine time is paced against
// the wall clock by sleeping, so that waiting costs next to nothing.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace window {

// Machine time 0 is now.
void machine_start();
void arrive_key(platform::Key key);
void arrive_mouse(platform::MouseState mouse);
void arrive_screenshot();
// How the program ended, when it was not the game's own doing.
bool ended_by_signal();
// Once the game has ended: the screenshots asked for are taken at once, and keys and the
// mouse go nowhere.
void take_window_requests();

}  // namespace window
