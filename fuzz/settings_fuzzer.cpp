// Any text as the settings file: read twice to the same settings and problems, each problem
// naming one of its lines in printable text; written back with no change, the same lines;
// written with changes, the changed settings' lines rewritten or added and every other line
// kept where it was, reading back to the new values. Loaded as settings.ini, it gives the same
// settings in at most one message, and a change saved leaves the text written so.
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
#include "platform/settings.h"
#include "platform/settings_file.h"

namespace {

using platform::SettingName;
using platform::Settings;

// The name a line sets, as a plain reading has it: the text before its '=' without the blanks
// around it.
std::string_view name_set(std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    std::string_view name = line.substr(0, equals);
    size_t first = name.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t\r") - first + 1);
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

void check_problems(const std::vector<std::string>& problems, size_t line_count) {
    for (const std::string& problem : problems) {
        char* end = nullptr;
        unsigned long line = problem.rfind("line ", 0) == 0 ? std::strtoul(problem.c_str() + 5, &end, 10) : 0;
        if (line < 1 || line > line_count || !end || std::string_view(end).rfind(": ", 0) != 0)
            fuzz::fault("a problem that names no line of the text: " + problem);
        for (char c : problem)
            if (c < 0x20 || c > 0x7E) fuzz::fault("a problem that is not printable text: " + problem);
    }
}

// Every line of the text stays where it was but the last line of each changed name, which
// says its new value; the names that had none are added at the end.
void check_lines_kept(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                      const Settings& settings, const std::vector<SettingName>& changed) {
    size_t rewritten = 0;
    for (SettingName name : changed) {
        const std::string line = std::string(platform::setting_name(name)) + " = " +
                                 platform::setting_text(name, platform::setting(settings, name));
        size_t last = before.size();
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i].find_first_not_of(" \t\r") != std::string_view::npos &&
                before[i][before[i].find_first_not_of(" \t\r")] != '#' &&
                name_set(before[i]) == platform::setting_name(name))
                last = i;
        if (last < before.size()) {
            ++rewritten;
            if (after[last] != line && after[last] != line + "\r")
                fuzz::fault("the last line of " + line + " was not rewritten as it");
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

// The settings file lives in the scratch directory's config/.
std::string settings_path() {
    static std::string path;
    if (path.empty()) {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here)) fuzz::fault("cannot tell the scratch directory");
        setenv("XDG_CONFIG_HOME", (std::string(here) + "/config").c_str(), 1);
        path = platform::settings_file_path();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = platform::settings_lines(text);

    Settings read = platform::default_settings();
    std::vector<std::string> problems;
    platform::read_settings(text, read, problems);
    Settings again = platform::default_settings();
    std::vector<std::string> problems_again;
    platform::read_settings(text, again, problems_again);
    if (!same(read, again) || problems != problems_again) fuzz::fault("the same text read twice gave two results");
    check_problems(problems, lines.size());

    std::string as_it_was(text);
    if (!text.empty() && text.back() != '\n') as_it_was += '\n';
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
    check_lines_kept(lines, platform::settings_lines(written), changed_settings, changed);
    Settings read_back = platform::default_settings();
    std::vector<std::string> problems_back;
    platform::read_settings(written, read_back, problems_back);
    if (!same(read_back, changed_settings)) fuzz::fault("the changed text does not read back to the changes");

    // The same through the file, loaded and saved as a game does.
    fuzz::InScratch scratch;
    fuzz::fresh_machine();
    const std::string path = settings_path();
    fuzz::write_file(path, data, size);
    platform::load_settings_file(platform::default_settings());
    const std::string& told = headless::stderr_text();
    const size_t messages = std::count(told.begin(), told.end(), '\n');
    if (!same(platform::settings, read) || messages != (problems.empty() ? 0u : 1u))
        fuzz::fault("loaded from the file, the text gave other settings or messages: " + told);
    platform::settings = changed_settings;
    platform::save_settings_file(changed);
    const std::vector<uint8_t> saved = fuzz::read_file(path);
    const bool unsaved = changed.empty() || written.size() > platform::settings_file_limit;
    if (std::string(saved.begin(), saved.end()) != (unsaved ? std::string(text) : written))
        fuzz::fault("the saved file is not the text written with the changes");
    platform::settings = platform::default_settings();
    return 0;
}
