// A script played on the PC: its events given to the loop at the machine times its waits
// reach, read no further ahead than the next event and never past a limit, so that a script
// that never ends is never held whole. The headless runner plays its script so, and the page
// a script it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sessions/session_script.h"

namespace platform {

struct ScriptPlayer {
    ScriptReader* reader = nullptr;   // the rest of the script; none once it is all read
    std::vector<ScriptEvent> events;  // read and not given to the loop yet
    size_t next_event = 0;
    uint64_t limit_us = 0;
    // A bad line read ahead of its time: the run stops when it reaches it.
    std::optional<uint64_t> bad_line_us;
    std::string bad_line_why;
};

// Plays the events (a script parsed whole), then what reader reads, up to limit_us.
void script_player_start(ScriptPlayer& player, std::vector<ScriptEvent> events, ScriptReader* reader,
                         uint64_t limit_us);
// The script's next events, up to the limit, on their way to the PC. A dump comes as a request
// whose number script_player_dump_name takes, once.
void script_player_give(ScriptPlayer& player);
std::string script_player_dump_name(int request);
// Does the script go on past the limit, with nothing before it?
bool script_player_goes_on(const ScriptPlayer& player);

}  // namespace platform
