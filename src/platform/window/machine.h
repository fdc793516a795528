// The window as the host of the PC's loop (host.h): the wall clock, sleeps on the X
// connection that any event ends, the window and the terminal shown, the recorder told what
// reached the PC, and a closed window or a signal as ways out.
#pragma once

namespace window {

// Machine time 0 is now.
void machine_start();
// How the program ended, when it was not the game's own doing.
bool ended_by_signal();
// Once the game has ended: the screenshots asked for are taken at once, and keys and the
// mouse go nowhere.
void take_window_requests();

}  // namespace window
