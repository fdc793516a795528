// The window as the host of the PC's loop (host.h): the wall clock, sleeps on the X
// connection that any event ends, the window and the terminal shown, the recorder told what
// reached the PC, and a closed window or a signal as ways out.
#pragma once

#include "platform/platform.h"
#include "platform/settings/settings.h"

namespace window {

// Machine time 0 is now.
void machine_start();
// How the program ended, when it was not the game's own doing.
bool ended_by_signal();
// Once the game has ended: the screenshots asked for are taken at once, and keys and the
// mouse go nowhere.
void take_window_requests();
// The title says what plays: the game, or a replay and how it is watched.
void show_what_plays();
// Watching a replay (replay_watch.h): it starts on a fresh program, with these settings under
// the replay's own; the program's own end shows as the end until the watcher leaves or asks
// for the replay again (platform::loop_ending), or the window is closed.
void machine_watch_start(const platform::Settings& settings);
void machine_watch_the_end();

}  // namespace window
