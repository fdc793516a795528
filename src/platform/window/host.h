// The window as the host of the PC's loop (host.h): the wall clock, sleeps on the X
// connection that any event ends, the window and the terminal shown, the recorder told what
// reached the PC, and a closed window or a signal as ways out.
#pragma once

#include "platform/platform.h"
#include "platform/settings/settings.h"

namespace window {

// Thrown from the poll or the wait the program is in when the watcher asks for the replay
// again from its start.
struct WatchRestart {};
// And when watching ends (Esc, or the window closed): the program ends there, without its
// credits, which are the replay's only when it plays them.
struct WatchLeave {};

// Machine time 0 is now.
void machine_start();
// How the program ended, when it was not the game's own doing.
bool ended_by_signal();
// Once the game has ended: the screenshots asked for are taken at once, and keys and the
// mouse go nowhere.
void take_window_requests();
// Watching a replay (platform::watch, replay_watch.h): it starts on a fresh program, with these
// settings under the replay's own; the player's keys are the watcher's; the program's own end
// shows as the end, until the watcher leaves (false) or asks for the replay again (true).
void machine_watch_start(const platform::Settings& settings);
void machine_watch_key(platform::Key key);
bool machine_watch_the_end();

}  // namespace window
