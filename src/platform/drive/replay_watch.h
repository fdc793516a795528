// Watching a replay, the same in every host: the replay's header applied (its machine, its score
// file kept in memory), its events played through the script player, and a watch clock that the
// host gives the loop as its own. Machine time runs unseen and at once up to where the replay's
// last game begins, then in real time times the watcher's speed, paused or not. The watcher's
// keys are the host's: the player's input never reaches the game, only the replay's. While it
// is watched, the watcher drives the loop (LoopDriver, host_loop.h), so the host knows nothing
// of it but the words that say what plays, and its own start and end of a watch.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "platform/drive/script_player.h"
#include "platform/platform.h"
#include "platform/sessions/replay_file.h"
#include "platform/sessions/session_script.h"
#include "platform/settings/settings.h"

namespace platform {

// The speeds, in quarters of real time: x1/4 to x16.
constexpr int watch_speeds[] = {1, 2, 4, 8, 16, 32, 64};
constexpr int watch_speed_count = 7;
constexpr int watch_normal_speed = 2;  // x1
// A step while paused moves machine time on by this much.
constexpr uint64_t watch_step_us = 1000000;

struct WatchClock {
    uint64_t fast_until_us = 0;   // machine time runs at once up to here
    uint64_t fast_offset_us = 0;  // meanwhile the clock is machine time and this
    int speed = watch_normal_speed;
    bool paused = false;
    bool finished = false;  // the replay is all given and the program waits: its last picture stays
    // The host's clock and the watch clock when the speed or the pause last changed.
    uint64_t anchor_host_us = 0;
    uint64_t anchor_watch_us = 0;
    uint64_t last_us = 0;  // the clock as last read, which never goes back
};

// Machine time runs at once up to fast_until_us, from the host's clock now.
void watch_clock_start(WatchClock& clock, uint64_t fast_until_us, uint64_t host_us);
// Does machine time run at once now, unseen?
bool watch_fast(const WatchClock& clock, uint64_t machine_us);
// The watch clock, which the loop takes for the host's: ahead of machine time while it runs at
// once, so that the loop never sleeps; then the host's clock times the speed, or standing still.
uint64_t watch_clock_us(WatchClock& clock, uint64_t host_us, uint64_t machine_us);
// How long on the host's clock a sleep of length_us on the watch clock lasts: none while
// machine time runs at once.
uint64_t watch_host_sleep_us(const WatchClock& clock, uint64_t length_us, uint64_t machine_us);

enum class WatchKey { none, pause, faster, slower, step, restart, leave };
// What the host does on a key: nothing more, start the replay again from its start, or end
// watching.
enum class WatchAction { none, restart, leave };

// The watcher's key for a key of the host's (Space, + or =, -, the right arrow, Home, Esc).
WatchKey watch_key_for(Key key);
WatchAction watch_key(WatchClock& clock, WatchKey key, uint64_t host_us, uint64_t machine_us);
// Everything of the replay has been given and the program waits: the end, paused.
void watch_finish(WatchClock& clock, uint64_t host_us, uint64_t machine_us);
// How the host names the watching: "x4", "x1/4", "(pause)", "(fin)".
std::string watch_words(const WatchClock& clock);

// Thrown from the poll or the wait the program is in when the watcher asks for the replay
// again from its start (Home), and when the watcher leaves it (Esc).
struct WatchRestart {};
struct WatchLeave {};

// The watching under way. The replay is read again from its start each time it is watched:
// from its file (the window's), or from its text (the page's).
struct Watch {
    Replay replay;
    ReplayFile file;
    std::string text;  // when no file is open
    std::istringstream text_input;
    std::optional<ScriptReader> reader;
    ScriptPlayer player;
    WatchClock clock;
    WatchAction action = WatchAction::none;  // asked for by the watcher's key, not done yet
};

extern Watch watch;

// The replay to watch from now on, its file's or its text, at x1; false, with why, for one that
// is not a replay.
bool watch_give_file(const std::string& path, std::string& why);
bool watch_give_text(std::string text, std::string& why);

// Starts the replay from its start, at the speed last chosen for it, on a fresh PC: its machine
// (or the host's default one), its score file in memory (none when it brings none), the given
// settings under its own set lines, its events on their way, and the watcher driving the loop
// from host_us on the host's clock. The program's state is the caller's to reset.
void watch_start(const Settings& settings, uint64_t host_us);
// Watching is over: the host drives the loop, and its files are the host's again.
void watch_stop();

}  // namespace platform
