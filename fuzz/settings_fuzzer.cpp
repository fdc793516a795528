// Any text as the settings file: read twice to the same settings and problems, each problem
// naming one of its lines in printable text, and read over other settings it keeps those it
// does not set; written back with no change, the same lines; written with changes, the changed
// settings' lines rewritten (a comment after the value kept after the new one) or added and
// every other line kept where it was, reading back to the new values; a byte order mark before
// the first line stays first. Each of its first lines given as NAME=VALUE, as --set and a
// script's set line give one, is taken as the file's reading takes it. Loaded as settings.ini,
// it gives the same settings in at most one message, and a change saved leaves the text
// written so; a text longer than the file's limit is refused whole and left as it is. Five
// inputs of one byte stand for what is no file of text: "/" a directory and "|" a pipe in its
// place, "+" a file one byte longer than the limit, "?" no file nor directory yet under $HOME,
// and "~" no home to hold one.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/headless/headless.h"
#include "platform/settings/settings.h"
#include "platform/settings/settings_file.h"

namespace {

namespace fs = std::filesystem;
using platform::SettingName;
using platform::Settings;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string_view without_mark(std::string_view text) {
    return text.starts_with(byte_order_mark) ? text.substr(byte_order_mark.size()) : text;
}

// A line as a plain reading has it: up to a '#' that begins a word.
std::string_view uncommented(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// The name a line sets: the text before its '=' without the blanks around it.
std::string_view name_set(std::string_view line) {
    line = uncommented(line);
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    std::string_view name = line.substr(0, equals);
    size_t first = name.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t\r") - first + 1);
}

// What a rewritten line keeps after its new value: its comment, with the blanks before it.
std::string comment_kept(std::string_view line) {
    size_t start = uncommented(line).size();
    if (start == line.size()) return {};
    while (start > 0 && (line[start - 1] == ' ' || line[start - 1] == '\t')) --start;
    std::string_view comment = line.substr(start);
    if (comment.ends_with('\r')) comment.remove_suffix(1);
    return std::string(comment);
}

bool same(const Settings& a, const Settings& b) {
    for (int i = 0; i < platform::setting_count; ++i)
        if (a.values[i] != b.values[i]) return false;
    return true;
}

// Which settings change, and to what, follows from the text.
uint32_t text_hash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

void check_problems(const std::vector<std::string>& problems, size_t line_count) {
    for (const std::string& problem : problems) {
        char* end = nullptr;
        unsigned long line = problem.rfind("line ", 0) == 0 ? std::strtoul(problem.c_str() + 5, &end, 10) : 0;
        if (line < 1 || line > line_count || !end || std::string_view(end).rfind(": ", 0) != 0)
            fuzz::fault("a problem that names no line of the text: " + problem);
        if (!printable(problem)) fuzz::fault("a problem that is not printable text: " + problem);
    }
}

// Read over the 1998 settings, each setting is the one read over the defaults where the text
// sets it, and stays the 1998 one where it does not.
void check_read_over_others(std::string_view text, const Settings& read) {
    Settings over = platform::settings_of_1998();
    std::vector<std::string> problems;
    platform::read_settings(text, over, problems);
    const Settings defaults = platform::default_settings(), original = platform::settings_of_1998();
    for (int i = 0; i < platform::setting_count; ++i) {
        bool set = over.values[i] == read.values[i];
        bool kept = over.values[i] == original.values[i] && read.values[i] == defaults.values[i];
        if (!set && !kept) fuzz::fault("read over other settings, the text changed one it does not set");
    }
}

// Each of the first lines as an assignment: one taken gives a value the setting has, which its
// spelling gives again, and which the line sets in a file; one refused says why in printable
// text and sets nothing in a file. A '#' is the assignment's own, where a file has a comment.
void check_assignments(const std::vector<std::string_view>& lines) {
    for (size_t i = 0; i < lines.size() && i < 64; ++i) {
        SettingName name = SettingName::escape;
        int value = -1;
        std::string why;
        bool taken = platform::parse_setting_assignment(lines[i], name, value, why);
        if (taken) {
            if (value < 0 || value > platform::setting_max(name) || !why.empty())
                fuzz::fault("an assignment taken gives a value the setting does not have");
            SettingName again_name = SettingName::escape;
            int again = -1;
            std::string spelling =
                std::string(platform::setting_name(name)) + "=" + platform::setting_text(name, value);
            if (!platform::parse_setting_assignment(spelling, again_name, again, why) || again_name != name ||
                again != value)
                fuzz::fault("the spelling of an assignment taken does not give it again: " + spelling);
        } else if (why.empty() || !printable(why)) {
            fuzz::fault("an assignment refused without a printable reason: " + why);
        }
        if (lines[i].find('#') != std::string_view::npos) continue;
        // Not the file's first line, where a byte order mark would be no part of it.
        Settings read = platform::default_settings();
        std::vector<std::string> problems;
        platform::read_settings("\n" + std::string(lines[i]), read, problems);
        Settings expected = platform::default_settings();
        if (taken) platform::set_setting(expected, name, value);
        if (!same(read, expected) || (taken && !problems.empty()))
            fuzz::fault("an assignment and the same line in a file read otherwise");
    }
}

// Every line of the text stays where it was but the last line of each changed name, which
// says its new value before the comment it had; the names that had none are added at the end.
void check_lines_kept(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                      const Settings& settings, const std::vector<SettingName>& changed) {
    size_t rewritten = 0;
    for (SettingName name : changed) {
        const std::string line = std::string(platform::setting_name(name)) + " = " +
                                 platform::setting_text(name, platform::setting(settings, name));
        size_t last = before.size();
        for (size_t i = 0; i < before.size(); ++i)
            if (name_set(before[i]) == platform::setting_name(name)) last = i;
        if (last < before.size()) {
            ++rewritten;
            const std::string expected = line + comment_kept(before[last]) + (before[last].ends_with('\r') ? "\r" : "");
            if (after[last] != expected) fuzz::fault("the last line of " + line + " was not rewritten as it");
        } else {
            bool added = false;
            for (size_t i = before.size(); i < after.size(); ++i)
                added = added || name_set(after[i]) == platform::setting_name(name);
            if (!added) fuzz::fault("the line " + line + " was not added");
        }
    }
    if (after.size() != before.size() + changed.size() - rewritten) fuzz::fault("lines were lost or added");
    size_t kept = 0;
    for (size_t i = 0; i < before.size(); ++i) kept += before[i] == after[i];
    if (kept != before.size() - rewritten) fuzz::fault("a line that no change names was not kept");
}

// The settings file lives in the scratch directory's config/, or under its home/.
struct Places {
    std::string config, home;
};

const Places& places() {
    static Places places;
    if (places.config.empty()) {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here)) fuzz::fault("cannot tell the scratch directory");
        places = {std::string(here) + "/config", std::string(here) + "/home"};
    }
    return places;
}

// The file's place as a player's environment gives it: XDG_CONFIG_HOME, or HOME alone.
std::string use_config_home() {
    setenv("XDG_CONFIG_HOME", places().config.c_str(), 1);
    std::string path = platform::settings_file_path();
    fs::create_directories(fs::path(path).parent_path());
    return path;
}

size_t messages_told() {
    const std::string& told = headless::stderr_text();
    return static_cast<size_t>(std::count(told.begin(), told.end(), '\n'));
}

// Loaded, what is no file of text gives the defaults, in one message where there is something
// that cannot be read; a change saved leaves it as it is, in one message more, or, where
// nothing is there yet, makes the file of the changed lines.
bool load_from_no_text(uint8_t form, const Settings& changed_settings, const std::vector<SettingName>& changed) {
    if (form != '/' && form != '|' && form != '+' && form != '?' && form != '~') return false;
    const std::string path = form == '?'   ? places().home + "/.config/tarvel2/settings.ini"
                             : form == '~' ? std::string()
                                           : use_config_home();
    std::error_code ignored;
    if (form == '?' || form == '~') {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(places().home, ignored);
        if (form == '?') setenv("HOME", places().home.c_str(), 1);
        if (form == '~') unsetenv("HOME");
        if (platform::settings_file_path() != path) fuzz::fault("the file is not where the environment puts it");
    }
    // What the inputs before left there.
    if (!path.empty()) fs::remove_all(path, ignored);
    std::string too_long = "escape = menu\n" + std::string(platform::settings_file_limit - 13, '#');
    if (form == '/') mkdir(path.c_str(), 0755);
    if (form == '|') mkfifo(path.c_str(), 0644);
    if (form == '+') fuzz::write_file(path, reinterpret_cast<const uint8_t*>(too_long.data()), too_long.size());
    const bool something = form == '/' || form == '|' || form == '+';

    platform::load_settings_file(platform::default_settings());
    if (!same(platform::settings, platform::default_settings()) || messages_told() != (something ? 1u : 0u))
        fuzz::fault("what is no file of text did not give the defaults in its one message: " + headless::stderr_text());
    platform::settings = changed_settings;
    platform::save_settings_file(changed);
    if (messages_told() != (something ? 1u + !changed.empty() : 0u))
        fuzz::fault("a change saved over what is no file of text was not told once");
    struct stat status;
    const bool there = !path.empty() && lstat(path.c_str(), &status) == 0;
    auto holds = [&](const std::string& text) {
        return there && fuzz::read_file(path) == std::vector<uint8_t>(text.begin(), text.end());
    };
    bool kept = !there;
    switch (form) {
        case '/': kept = there && S_ISDIR(status.st_mode); break;
        case '|': kept = there && S_ISFIFO(status.st_mode); break;
        case '+': kept = holds(too_long); break;
        case '?':
            kept = changed.empty() ? !there : holds(platform::write_settings("", changed_settings, changed));
            break;
    }
    if (!kept) fuzz::fault("a change saved over what is no file of text did not leave it as it should");
    if (!path.empty()) fs::remove_all(path, ignored);
    fs::remove_all(places().home, ignored);
    unsetenv("HOME");
    platform::settings = platform::default_settings();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view body = without_mark(text);
    const std::vector<std::string_view> lines = platform::settings_lines(body);

    Settings read = platform::default_settings();
    std::vector<std::string> problems;
    platform::read_settings(text, read, problems);
    Settings again = platform::default_settings();
    std::vector<std::string> problems_again;
    platform::read_settings(text, again, problems_again);
    if (!same(read, again) || problems != problems_again) fuzz::fault("the same text read twice gave two results");
    check_problems(problems, lines.size());
    check_read_over_others(text, read);
    check_assignments(lines);

    std::string as_it_was(text);
    if (!body.empty() && body.back() != '\n') as_it_was += '\n';
    if (platform::write_settings(text, read, {}) != as_it_was) fuzz::fault("written with no change, the text changed");

    // Some settings change, each to another value.
    const uint32_t hash = text_hash(text);
    Settings changed_settings = read;
    std::vector<SettingName> changed;
    for (int i = 0; i < platform::setting_count; ++i) {
        if ((hash >> i & 1) == 0) continue;
        auto name = static_cast<SettingName>(i);
        const int max = platform::setting_max(name);
        const int value =
            (platform::setting(read, name) + 1 + static_cast<int>((hash >> (8 + 3 * i)) % max)) % (max + 1);
        platform::set_setting(changed_settings, name, value);
        changed.push_back(name);
    }
    const std::string written = platform::write_settings(text, changed_settings, changed);
    if (std::string_view(written).starts_with(byte_order_mark) != text.starts_with(byte_order_mark))
        fuzz::fault("the byte order mark was not kept first, or one was added");
    check_lines_kept(lines, platform::settings_lines(without_mark(written)), changed_settings, changed);
    Settings read_back = platform::default_settings();
    std::vector<std::string> problems_back;
    platform::read_settings(written, read_back, problems_back);
    if (!same(read_back, changed_settings)) fuzz::fault("the changed text does not read back to the changes");

    // The same through the file, loaded and saved as a game does.
    fuzz::InScratch scratch;
    fuzz::fresh_machine();
    if (size == 1 && load_from_no_text(data[0], changed_settings, changed)) return 0;
    const std::string path = use_config_home();
    fuzz::write_file(path, data, size);
    platform::load_settings_file(platform::default_settings());
    const bool refused = size > platform::settings_file_limit;
    const size_t loaded = messages_told();
    if (!same(platform::settings, refused ? platform::default_settings() : read) ||
        loaded != (refused || !problems.empty() ? 1u : 0u))
        fuzz::fault("loaded from the file, the text gave other settings or messages: " + headless::stderr_text());
    platform::settings = changed_settings;
    platform::save_settings_file(changed);
    if (messages_told() != loaded + (!changed.empty() && (refused || written.size() > platform::settings_file_limit)))
        fuzz::fault("a change that could not be saved was not told once: " + headless::stderr_text());
    const std::vector<uint8_t> saved = fuzz::read_file(path);
    const bool unsaved = changed.empty() || refused || written.size() > platform::settings_file_limit;
    if (std::string(saved.begin(), saved.end()) != (unsaved ? std::string(text) : written))
        fuzz::fault("the saved file is not the text written with the changes");
    platform::settings = platform::default_settings();
    return 0;
}
