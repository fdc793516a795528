// A replay's file read whole, the same way wherever one is watched or proved: a regular file
// only (never a pipe that would keep the program waiting), no larger than any replay.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The largest replay that is read.
constexpr size_t largest_replay = 64 * 1024 * 1024;

// False, with why ("is a directory", ...), when the file cannot be taken.
bool read_replay_file(const std::string& path, std::string& text, std::string& why);

}  // namespace platform
