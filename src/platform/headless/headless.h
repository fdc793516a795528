// The headless machine: the whole program on a virtual clock, driven by a script, with
// its screens dumped to files. The runner and the tests use it.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "platform/platform.h"
#include "platform/sessions/replay_file.h"
#include "platform/sessions/session_script.h"
#include "platform/settings/settings.h"

namespace headless {

struct Options {
    uint16_t equipment = 0x0022;  // coprocessor, 80x25 colour
    int hundredths = 0;           // of the time of day at start
    std::string out_dir = ".";
    uint64_t limit_ms = 600000;
    bool echo_stdout = true;  // also write standard output and the problems to the host's
    // The port's settings for the run: the runner reads no settings file, only --set.
    platform::Settings settings = platform::default_settings();
    bool dumps = true;  // the script's dumps and the final one are written
};

// The run ends when the program reaches its own end or is stopped.
constexpr int status_time_limit = 124;
constexpr int status_no_more_keys = 125;
// The runner's status when the program ended with 0 but a dump could not be written.
constexpr int status_dump_failed = 1;
// The status of a run stopped at a line of its script that cannot be taken.
constexpr int status_bad_script = 2;

// Runs the whole program once, from its start to its exit, then writes the dump "final". A
// script that is a replay gives the machine and the score file (kept in memory) of its header;
// a game that does not end with the score and level the replay says is told on standard error
// and makes the status 1 where the program's was 0.
// Returns the exit status: the program's own, or 124 or 125 when it was stopped.
int run(const Options& options, const platform::Script& script);
// The same with the script read a line at a time as machine time reaches it, so that the
// time limit holds for a script that never ends. A line that cannot be taken stops the run
// when it is reached, with "script line N: why" on standard error, status 2 and no final dump.
int run(const Options& options, std::istream& script);

// The status of a replay that did not play as it was recorded, and of a file that is no replay.
constexpr int status_not_as_recorded = 1;
constexpr int status_not_a_replay = 2;
// The largest replay that is read.
constexpr size_t largest_replay = platform::largest_replay;

// Plays the replay in this file, read as it plays, writing nothing (a replay without a score file
// finds none), and prints for each game its score and level and whether they are as recorded.
// Returns 0 when every game is, 1 when one is not, 2 for a file that is not a replay or for
// pictures that are missing or that the game cannot take (what is wrong on standard error).
int verify(const Options& options, const std::string& path);

// A fresh machine and a fresh program state without running the program, so that a test
// can call the game's routines on their own. The script's events come as time moves on.
void start(const Options& options, const platform::Script& script = {});

// What a test may look at or change on the machine.
uint64_t now_us();
const uint8_t (*palette())[3];
bool graphics_mode();
bool pointer_visible();
const std::string& stdout_text();  // everything written to standard output, in UTF-8
const std::string& stderr_text();  // the problems reported, a line each
void push_key(platform::Key key);
void set_mouse(platform::MouseState state);
// Writes NAME.png, NAME.txt and NAME.attr in the output directory.
bool dump(const std::string& name);
// Could a dump of this run, the final one included, not be written?
bool a_dump_failed();
// The console as the .txt dump has it: 25 lines of 80 characters in UTF-8.
std::string console_text();
// The console's colours as the .attr dump has it: two hex digits a cell.
std::string console_attributes();

// Thrown when the machine stops the program (time limit, no key will ever come).
struct Stop {
    int status;
    std::string why;
};

}  // namespace headless
