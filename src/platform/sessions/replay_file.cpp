#include "platform/sessions/replay_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ios>
#include <sstream>
#include <streambuf>
#include <vector>

#include "platform/files/printable.h"
#include "platform/platform.h"

namespace platform {

namespace {

// How much of a first line that is not a replay's a message shows.
constexpr size_t first_line_shown = 60;

}  // namespace

// The file's bytes, a buffer at a time; a read that fails, or that goes on past what any replay
// holds (a file that grows as it is read), is the stream's failure.
struct ReplayFile::Buffer : std::streambuf {
    std::FILE* file = nullptr;
    size_t taken = 0;
    char bytes[65536];

    void restart() {
        if (file) std::rewind(file);
        taken = 0;
        setg(nullptr, nullptr, nullptr);
    }

    ~Buffer() override {
        if (file) std::fclose(file);
    }

    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        size_t got = file ? std::fread(bytes, 1, sizeof bytes, file) : 0;
        if (got == 0 && file && std::ferror(file)) throw std::ios_base::failure("the replay cannot be read");
        taken += got;
        if (taken > largest_replay) throw std::ios_base::failure("the replay is larger than any");
        if (got == 0) return traits_type::eof();
        setg(bytes, bytes, bytes + got);
        return traits_type::to_int_type(*gptr());
    }
};

ReplayFile::ReplayFile() : buffer_(std::make_unique<Buffer>()), stream_(buffer_.get()) {}

ReplayFile::~ReplayFile() = default;

bool ReplayFile::open(const std::string& path, std::string& why) {
    if (buffer_->file) std::fclose(buffer_->file);
    buffer_->file = open_regular_file(path.c_str());
    if (!buffer_->file) {
        why = errno == EINVAL   ? "is not a file (a pipe or a device?)"
              : errno == EISDIR ? "is a directory"
                                : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    long size = std::fseek(buffer_->file, 0, SEEK_END) == 0 ? std::ftell(buffer_->file) : -1;
    if (size >= 0 && static_cast<unsigned long>(size) <= largest_replay) return true;
    why = size < 0 ? "cannot be read" : "is larger than any replay (" + std::to_string(largest_replay) + " bytes)";
    std::fclose(buffer_->file);
    buffer_->file = nullptr;
    return false;
}

bool ReplayFile::is_open() const { return buffer_->file != nullptr; }

std::istream& ReplayFile::from_the_start() {
    buffer_->restart();
    stream_.clear();
    return stream_;
}

bool read_replay(std::istream& input, Replay& replay, std::string& why) {
    replay = {};
    ScriptReader reader(input);
    std::vector<ScriptEvent> events;
    while (reader.read_line(events)) {
        // Only the first line says whether it is a replay at all.
        if (reader.header().version == 0) break;
        for (const ScriptEvent& event : events) {
            if (event.kind == ScriptEventKind::game_begins) replay.last_game_begins_us = event.time_us;
            if (event.kind == ScriptEventKind::game_ends) ++replay.games_ended;
            replay.last_event_us = event.time_us;
            replay.ends_with_a_game = event.kind == ScriptEventKind::game_ends;
        }
        events.clear();
    }
    // A file whose first line is not a replay's says so, and what that line holds, rather than
    // how it fails as a script; a replay's first line that is wrong (a newer version) says why.
    if (reader.lines_read() == 0 && reader.error().empty()) {
        why = "is not a replay: it is empty";
        return false;
    }
    std::string_view first = reader.last_line();
    std::string_view first_word = first.substr(std::min(first.find_first_not_of(" \t"), first.size()));
    first_word = first_word.substr(0, first_word.find_first_of(" \t\r"));
    if (reader.lines_read() == 1 && reader.header().version == 0 && first_word != "tarvel2-replay") {
        why = "is not a replay: its first line is '" + printable(first, first_line_shown) + "'";
        return false;
    }
    if (!reader.error().empty()) {
        why = reader.error();
        return false;
    }
    replay.header = reader.header();
    return true;
}

bool read_replay(std::string_view text, Replay& replay, std::string& why) {
    std::istringstream input{std::string(text)};
    return read_replay(input, replay, why);
}

}  // namespace platform
