// The script of a session, read and written here only: keys, mouse changes, dumps, the setup
// screen asked for (`key f10`; the game's own F10 is `scan:68`) and settings set, at the machine
// times that its waits reach. The headless runner plays it, the recorder writes it. A replay
// (its first line `tarvel2-replay`) holds only what a player's session holds: no `key f10`, no
// setting that does not change the game.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/settings/settings.h"

namespace platform {

// A game that begins and ends are a replay's marks: where watching starts, and the score and
// level that a game must reach again.
enum class ScriptEventKind { key, mouse, dump, setup, setting, game_begins, game_ends };

struct ScriptEvent {
    uint64_t time_us;  // machine time at which it happens
    ScriptEventKind kind;
    platform::Key key;
    platform::MouseState mouse;
    std::string dump_name;
    SettingName setting;
    int setting_value;
    uint32_t score;  // what a game ended with
    int level;
};

// The longest line a script or a replay may have, its end not counted; and the machine time
// that none may run past, a day, so that the machine's clock is counted on to the end.
constexpr size_t longest_script_line = 4096;
constexpr uint64_t longest_script_ms = 24ULL * 60 * 60 * 1000;

// A replay's first lines: what the machine and its files were when the session began.
constexpr int replay_version = 1;
constexpr size_t replay_scores_size = 200;
struct ScriptHeader {
    int version = 0;  // of the replay format; 0 for a script that is not a replay
    bool machine_given = false;
    int hundredths = 0;
    uint16_t equipment = 0;
    bool scores_given = false;
    bool scores_found = false;  // the score file as the session found it: none, or these bytes
    std::string scores;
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
// The lines of what the header gives, each ending in a newline.
std::string script_header_lines(const ScriptHeader& header);

// Parses a whole script, in memory already. On an error, returns false with "line N: why" in error.
bool parse_script(std::string_view text, Script& script, std::string& error);
bool parse_script(std::string_view text, Script& script, ScriptHeader& header, std::string& error);

// Reads a script a line at a time, so that a run takes each line only when its time comes
// and a script of any length, or one that never ends, is never held whole.
class ScriptReader {
public:
    // With replay_expected, its lines are read as a replay's whatever its first line says.
    explicit ScriptReader(std::istream& input, bool replay_expected = false)
        : input_(input), line_(longest_script_line + 2, '\0'), replay_expected_(replay_expected) {}
    // Reads one more line and adds its events, in time order, to events (a line of waits,
    // blanks or comments adds none). False at the end of the script, or on a line that is
    // wrong or cannot be read, which error() then gives as "line N: why".
    bool read_line(std::vector<ScriptEvent>& events);
    bool ended() const { return ended_; }
    const std::string& error() const { return error_; }
    // The machine time the waits read so far have reached: the next line's events come then.
    uint64_t time_us() const { return time_us_; }
    // A replay's header, as far as the lines read so far give it.
    const ScriptHeader& header() const { return header_; }
    // Have the lines read so far gone past the header, to the session's first wait or event?
    bool header_over() const { return header_over_; }
    // How many lines were read, and the last one as far as it was taken, without its end.
    int lines_read() const { return line_number_; }
    std::string_view last_line() const { return {line_.data(), last_line_size_}; }

private:
    std::istream& input_;
    std::string line_;  // room for the longest line and one byte more
    uint64_t time_us_ = 0;
    int line_number_ = 0;
    size_t last_line_size_ = 0;
    bool ended_ = false;
    std::string error_;
    ScriptHeader header_;
    bool header_over_ = false;
    bool replay_expected_;
};

}  // namespace platform
