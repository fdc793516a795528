// A replay's file, read the same way wherever one is watched or proved: a regular file only
// (never a pipe that would keep the program waiting), no larger than any replay, and read a
// line at a time as it is played, so that a replay of any size takes the same little memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sessions/session_script.h"

namespace platform {

// The largest replay that is read.
constexpr size_t largest_replay = 64 * 1024 * 1024;

// The file of a replay, kept open to be read from its first line as often as it is played.
class ReplayFile {
public:
    ReplayFile();
    ~ReplayFile();
    ReplayFile(const ReplayFile&) = delete;
    ReplayFile& operator=(const ReplayFile&) = delete;
    // False, with why ("is a directory", ...), when the file cannot be taken.
    bool open(const std::string& path, std::string& why);
    bool is_open() const;
    // The file from its start again; a read of more than a replay holds fails.
    std::istream& from_the_start();

private:
    struct Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::istream stream_;
};

// What a replay's reading through found, before it is played: its header, where its last
// game begins (0 when none does), and its games' ends.
struct Replay {
    ScriptHeader header;
    uint64_t last_game_begins_us = 0;
    uint64_t last_event_us = 0;
    size_t games_ended = 0;
    bool ends_with_a_game = false;  // its last event is a game's end
};

// Reads a replay through, holding none of its events: false, with why ("is not a replay: ...",
// "line N: ..."), when it is not one.
bool read_replay(std::istream& input, Replay& replay, std::string& why);
bool read_replay(std::string_view text, Replay& replay, std::string& why);

}  // namespace platform
