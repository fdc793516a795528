#include "platform/sessions/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ios>
#include <sstream>
#include <streambuf>
#include <vector>

#include "platform/platform.h"

namespace platform {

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
    if (!reader.error().empty()) {
        why = reader.error();
        return false;
    }
    if (reader.header().version == 0) {
        why = "is not a replay: its first line is not tarvel2-replay";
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
