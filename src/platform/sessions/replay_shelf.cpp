#include "platform/sessions/replay_shelf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/file_writing.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr char suffix[] = ".replay";

bool problem_told = false;

void tell_problem(const std::string& why) {
    if (problem_told) return;
    problem_told = true;
    report_problem(
        ("the replay of the game cannot be written (" + why + "): the replays of this session are lost").c_str());
}

// The name's letters and digits, the rest as '_', so that a name never makes a path.
std::string name_part(const std::string& name) {
    std::string part;
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        part += plain ? static_cast<char>(c) : '_';
    }
    return part;
}

bool is_replay_name(const std::string& file) {
    return file.size() > sizeof suffix - 1 &&
           file.compare(file.size() - (sizeof suffix - 1), sizeof suffix - 1, suffix) == 0 && file[0] >= '0' &&
           file[0] <= '9';
}

// The first free name of the game (a count after the first) for the temporary, claimed in one
// step that never replaces a file: a link, or where the disk has none (the page's storage), a
// file made only if there is none, which the temporary then replaces. So two games that end in
// the same second with the same score and name keep both replays.
bool claim_name(const std::string& temporary, const std::string& directory, std::tm when, uint32_t score,
                const std::string& name, std::string& file) {
    bool links = true;
    for (int count = 1; count < 100; ++count) {
        file = replay_file_name(when, score, name, count);
        const std::string path = directory + "/" + file;
        if (links) {
            if (link(temporary.c_str(), path.c_str()) == 0) return true;
            if (errno == EEXIST) continue;
            links = false;
        }
        int made = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (made < 0 && errno == EEXIST) continue;
        if (made < 0) return false;
        close(made);
        if (rename(temporary.c_str(), path.c_str()) == 0) return true;
        int error = errno;
        unlink(path.c_str());
        errno = error;
        return false;
    }
    errno = EEXIST;
    return false;
}

// Whole under a temporary name of its own, then under its own name: the name only ever holds
// a whole replay. Not flushed to the disk, so that the game never waits for it.
bool write_replay(const std::string& directory, const std::string& text, std::tm when, uint32_t score,
                  const std::string& name, std::string& file, std::string& why) {
    std::string temporary;
    int fd = create_temporary(directory + "/" + replay_file_name(when, score, name), temporary);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = write_whole(fd, text.data(), text.size());
    if (!ok) why = errno == 0 ? "a short write" : std::strerror(errno);
    ok = close(fd) == 0 && ok;
    if (ok && !claim_name(temporary, directory, when, score, name, file)) {
        why = std::strerror(errno);
        ok = false;
    }
    unlink(temporary.c_str());
    return ok;
}

// When each replay was written, for the order of the shelf; files gone meanwhile are left out.
struct ShelvedFile {
    std::string name;
    struct timespec written;
};

}  // namespace

std::string entered_name(const std::string& name) {
    std::string entered = name.substr(0, name.find('\0'));
    entered.erase(entered.find_last_not_of(' ') + 1);
    return entered;
}

bool replay_of_the_table(const std::string& file, const std::vector<KeptEntry>& table) {
    std::string date, name;
    uint32_t score = 0;
    if (!parse_replay_file_name(file, date, score, name)) return false;
    return std::any_of(table.begin(), table.end(), [&](const KeptEntry& entry) {
        return entry.score == score && name_part(entered_name(entry.name)) == name;
    });
}

std::string replay_file_name(std::tm when, uint32_t score, const std::string& name, int count) {
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d_%H-%M-%S", &when);
    // Appended piece by piece: GCC 12 at -O3 takes "-" + std::to_string() for an overlapping copy.
    std::string file = date;
    if (count > 1) file.append("-").append(std::to_string(count));
    file.append("_").append(std::to_string(score));
    if (!name.empty()) file.append("_").append(name_part(name));
    return file + suffix;
}

// DATE_TIME[-COUNT]_SCORE[_NAME].replay
bool parse_replay_file_name(const std::string& file, std::string& date, uint32_t& score, std::string& name) {
    if (!is_replay_name(file)) return false;
    std::string stem = file.substr(0, file.size() - (sizeof suffix - 1));
    size_t first = stem.find('_');
    size_t second = first == std::string::npos ? first : stem.find('_', first + 1);
    if (second == std::string::npos) return false;
    size_t end = stem.find('_', second + 1);
    std::string digits = stem.substr(second + 1, end == std::string::npos ? end : end - second - 1);
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long long value = std::stoull(digits);
    if (value > 0xFFFFFFFFULL) return false;
    score = static_cast<uint32_t>(value);
    date = stem.substr(0, std::min<size_t>(second, 19));
    name = end == std::string::npos ? "" : stem.substr(end + 1);
    return true;
}

std::vector<std::string> shelved_replays(const std::string& directory) {
    std::vector<ShelvedFile> shelved;
    DIR* listing = opendir(directory.c_str());
    if (!listing) return {};
    while (dirent* entry = readdir(listing)) {
        struct stat status;
        if (is_replay_name(entry->d_name) && fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            shelved.push_back({entry->d_name, status.st_mtim});
    }
    closedir(listing);
    // By when they were written, not by the dates their names hold: a clock set back or a file
    // copied in names a date that is not the order of the games.
    std::sort(shelved.begin(), shelved.end(), [](const ShelvedFile& a, const ShelvedFile& b) {
        if (a.written.tv_sec != b.written.tv_sec) return a.written.tv_sec > b.written.tv_sec;
        if (a.written.tv_nsec != b.written.tv_nsec) return a.written.tv_nsec > b.written.tv_nsec;
        return a.name > b.name;
    });
    std::vector<std::string> files;
    for (const ShelvedFile& file : shelved) files.push_back(file.name);
    return files;
}

bool shelve_replay(const std::string& text, uint32_t score, const std::string& name,
                   const std::vector<KeptEntry>& table, const std::string& directory, std::time_t ended) {
    if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) {
        tell_problem(directory + ": " + std::strerror(errno));
        return false;
    }
    // One game at a time writes and trims: no other game's trim falls between a replay's writing
    // and its own.
    FileLock lock(directory + "/.lock");
    if (!lock.held()) {
        tell_problem(directory + "/.lock: " + std::strerror(errno));
        return false;
    }
    std::tm local{};
    localtime_r(&ended, &local);
    std::string file, why;
    if (!write_replay(directory, text, local, score, entered_name(name), file, why)) {
        tell_problem(why);
        return false;
    }
    // The replay just written is the newest, whatever the others' dates.
    std::vector<std::string> files = shelved_replays(directory);
    auto written = std::find(files.begin(), files.end(), file);
    if (written != files.end()) std::rotate(files.begin(), written, written + 1);
    for (size_t i = replays_kept; i < files.size(); ++i)
        if (!replay_of_the_table(files[i], table)) unlink((directory + "/" + files[i]).c_str());
    return true;
}

}  // namespace platform
