/*
 * Keeps a directory of replays whose file names are its only index: date, score and name are
 * written into the name and parsed back out of it. Shelving makes the directory, picks a name,
 * writes the text, and then lists the directory to remove old files that match no table entry.
 * Removal follows only a successful write, so a failed one costs no earlier replay. The one piece
 * of shared state is a flag that limits problem reports to one a run.
 */
#include "platform/replay_shelf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

// The name must start with a digit, as a date does, and have something before the suffix. A
// temporary file ends in .new- and a process number, so it is never listed as a replay.
bool is_replay_name(const std::string& file) {
    return file.size() > sizeof suffix - 1 &&
           file.compare(file.size() - (sizeof suffix - 1), sizeof suffix - 1, suffix) == 0 && file[0] >= '0' &&
           file[0] <= '9';
}

bool write_whole(int fd, const std::string& text) {
    const char* bytes = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = write(fd, bytes, left);
        // A signal that interrupts the write before any byte went out is no failure; the same
        // bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Under a temporary name of its own, then renamed: the name only ever holds a whole replay.
// Not flushed to the disk, so that the game never waits for it.
bool write_replay(const std::string& path, const std::string& text, std::string& why) {
    // The temporary file lies in the same directory as the final one, so the rename stays within
    // one file system and replaces the name in a single step.
    std::string temporary = path + ".new-" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = write_whole(fd, text);
    if (!ok) why = errno == 0 ? "a short write" : std::strerror(errno);
    // close stands first so that the descriptor is released even when the write failed; an error
    // from close also counts as a failed write.
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

}  // namespace

bool replay_of_the_table(const std::string& file, const std::vector<KeptEntry>& table) {
    std::string date, name;
    uint32_t score = 0;
    if (!parse_replay_file_name(file, date, score, name)) return false;
    return std::any_of(table.begin(), table.end(), [&](const KeptEntry& entry) {
        std::string entered = entry.name;
        // Cuts the table's padding: at the first zero byte or after the last character that is not
        // a space, whichever comes first. "AB" and six spaces cuts at 2; for all spaces, npos + 1
        // wraps to 0 and the name becomes empty.
        entered.erase(std::min(entered.find('\0'), entered.find_last_not_of(' ') + 1));
        return entry.score == score && name_part(entered) == name;
    });
}

std::string replay_file_name(std::tm when, uint32_t score, const std::string& name, int count) {
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d_%H-%M-%S", &when);
    std::string file = std::string(date) + (count > 1 ? "-" + std::to_string(count) : "") + "_" + std::to_string(score);
    if (!name.empty()) file += "_" + name_part(name);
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
    // At most ten digits reach stoull, so it cannot throw; the check after it refuses values from
    // 4294967296 up, which do not fit the score.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long long value = std::stoull(digits);
    if (value > 0xFFFFFFFFULL) return false;
    score = static_cast<uint32_t>(value);
    // Date and time take 19 characters. With a count of 2 the second underscore is at 21, and the
    // cut at 19 drops the "-2".
    date = stem.substr(0, std::min<size_t>(second, 19));
    name = end == std::string::npos ? "" : stem.substr(end + 1);
    return true;
}

std::vector<std::string> shelved_replays(const std::string& directory) {
    std::vector<std::string> files;
    DIR* listing = opendir(directory.c_str());
    if (!listing) return files;
    while (dirent* entry = readdir(listing))
        if (is_replay_name(entry->d_name)) files.emplace_back(entry->d_name);
    closedir(listing);
    // The date leads the name: the newest sorts last.
    std::sort(files.rbegin(), files.rend());
    return files;
}

bool shelve_replay(const std::string& text, uint32_t score, const std::string& name,
                   const std::vector<KeptEntry>& table, const std::string& directory) {
    if (mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) {
        tell_problem(directory + ": " + std::strerror(errno));
        return false;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Two games that end within a second keep both their replays.
    std::string path;
    for (int count = 1; count < 100; ++count) {
        path = directory + "/" + replay_file_name(local, score, name, count);
        if (access(path.c_str(), F_OK) != 0) break;
    }
    std::string why;
    if (!write_replay(path, text, why)) {
        tell_problem(why);
        return false;
    }
    std::vector<std::string> files = shelved_replays(directory);
    // The list is newest first, so index 50 is the first file beyond those kept regardless of the
    // table.
    for (size_t i = replays_kept; i < files.size(); ++i)
        if (!replay_of_the_table(files[i], table)) unlink((directory + "/" + files[i]).c_str());
    return true;
}

}  // namespace platform
