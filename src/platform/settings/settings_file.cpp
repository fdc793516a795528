#include "platform/settings/settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

enum class FileState {
    none,        // no home to hold a file: nothing is read or written
    usable,      // read, or missing: a change is written into it
    left_alone,  // could not be read, or written: the player's changes last for this run only
};

struct SettingsFile {
    std::string path;
    FileState state = FileState::none;
    bool unsaved_told = false;
};

SettingsFile file;

std::string why_of(int error) {
    switch (error) {
        case EISDIR: return "it is a directory";
        case EINVAL: return "it is not an ordinary file";
        case EFBIG: return "it is larger than 64 KiB";
        default: return std::strerror(error);
    }
}

void left_alone(const std::string& why) {
    file.state = FileState::left_alone;
    report_problem(
        (file.path + " cannot be read (" + why + "): it is left as it is, and the default settings are used").c_str());
}

void tell_unsaved(const std::string& text) {
    if (file.unsaved_told) return;
    file.unsaved_told = true;
    report_problem((text + ": the settings changed now last for this run only").c_str());
}

// The first lines that cannot be taken, in one message however many there are.
void tell_problems(const std::vector<std::string>& problems) {
    constexpr size_t shown = 3;
    std::string text = file.path + ": ";
    for (size_t i = 0; i < problems.size() && i < shown; ++i) text += problems[i] + "; ";
    if (problems.size() > shown) text += "and " + std::to_string(problems.size() - shown) + " more lines; ";
    report_problem((text + "the other settings are used").c_str());
}

// The file's directory and those above it that are missing, as only the player may see into them.
bool make_directories(const std::string& directory) {
    struct stat status;
    if (stat(directory.c_str(), &status) == 0) return true;
    for (size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        if (mkdir(directory.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// The whole text when it is no longer than the limit; false with errno on a read error or
// a longer file.
bool read_text(std::FILE* stream, std::string& text) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        text.append(buffer, got);
        if (text.size() > settings_file_limit) {
            errno = EFBIG;
            return false;
        }
    }
    return std::ferror(stream) == 0;
}

}  // namespace

std::string settings_file_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/tarvel2/settings.ini";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::string(home) + "/.config/tarvel2/settings.ini";
}

void load_settings_file(const Settings& starting) {
    settings = starting;
    file = {};
    file.path = settings_file_path();
    if (file.path.empty()) return;
    file.state = FileState::usable;
    std::FILE* stream = open_regular_file(file.path.c_str());
    if (!stream) {
        if (errno != ENOENT) left_alone(why_of(errno));
        return;
    }
    std::string text;
    bool read = read_text(stream, text);
    int error = errno;
    std::fclose(stream);
    if (!read) {
        left_alone(why_of(error));
        return;
    }
    std::vector<std::string> problems;
    read_settings(text, settings, problems);
    if (!problems.empty()) tell_problems(problems);
}

void save_settings_file(const std::vector<SettingName>& changed) {
    if (file.state == FileState::none || changed.empty()) return;
    if (file.state == FileState::left_alone) {
        tell_unsaved(file.path + " is left as it is");
        return;
    }
    // Another game may have written the file since it was read: its lines are kept but these.
    bool too_long = false;
    auto write = [&](std::string& text, bool) {
        std::string written = write_settings(text, settings, changed);
        too_long = written.size() > settings_file_limit;
        if (!too_long) text = written;
    };
    const std::string& path = file.path;
    bool saved = make_directories(path.substr(0, path.rfind('/'))) &&
                 update_file(path.c_str(), settings_file_limit, write) && !too_long;
    if (saved) return;
    int error = too_long ? EFBIG : errno;
    file.state = FileState::left_alone;
    tell_unsaved(path + " cannot be written (" + why_of(error) + ")");
}

}  // namespace platform
