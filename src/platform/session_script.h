// The script of a session, read and written here only: keys, mouse changes, dumps, the setup
// screen asked for (`key f10`; the game's own F10 is `scan:68`) and settings set, at the machine
// times that its waits reach. The headless runner plays it, the recorder writes it.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/settings.h"

namespace platform {

enum class ScriptEventKind { key, mouse, dump, setup, setting };

struct ScriptEvent {
    uint64_t time_us;  // machine time at which it happens
    ScriptEventKind kind;
    platform::Key key;
    platform::MouseState mouse;
    std::string dump_name;
    SettingName setting;
    int setting_value;
};

struct Script {
    std::vector<ScriptEvent> events;  // in time order
};

// The key of a script name (esc, f1, byte:N, scan:N, ...) or of one character.
bool parse_key_name(std::string_view name, platform::Key& key);

// A key for the game as the script names it, which parse_key_name reads back (F10 as scan:68,
// since `key f10` asks for the setup screen).
std::string script_key_name(platform::Key key);
// The line that gives the event, and the line of the wait that moves the script on by ms.
std::string script_line(const ScriptEvent& event);
std::string script_wait_line(uint64_t ms);

// Parses a whole script. On an error, returns false with "line N: why" in error.
bool parse_script(std::string_view text, Script& script, std::string& error);

// Reads a script a line at a time, so that a run takes each line only when its time comes
// and a script that never ends is never held whole.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& input) : input_(input) {}
    // Reads one more line and adds its events, in time order, to events (a line of waits,
    // blanks or comments adds none). False at the end of the script, or on a line that is
    // wrong or cannot be read, which error() then gives as "line N: why".
    bool read_line(std::vector<ScriptEvent>& events);
    bool ended() const { return ended_; }
    const std::string& error() const { return error_; }
    // The machine time the waits read so far have reached: the next line's events come then.
    uint64_t time_us() const { return time_us_; }

private:
    std::istream& input_;
    std::string line_;
    uint64_t time_us_ = 0;
    int line_number_ = 0;
    bool ended_ = false;
    std::string error_;
};

}  // namespace platform
