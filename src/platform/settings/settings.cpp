#include "platform/settings/settings.h"

#include <charconv>

#include "platform/platform.h"

namespace platform {

namespace {

struct SettingInfo {
    const char* name;
    const char* values[3];  // the spellings of 0, 1, 2; none for a number
    int max;
    int default_value;
    int value_1998;
    bool changes_game;
};

constexpr SettingInfo setting_infos[setting_count] = {
    {"escape", {"quit", "menu", nullptr}, 1, escape_quit, escape_quit, true},
    {"keys", {"1998", "mended", nullptr}, 1, keys_1998, keys_1998, true},
    {"language", {"fr", "en", nullptr}, 1, language_fr, language_fr, true},
    {"pause_when_away", {"no", "yes", nullptr}, 1, 1, 0, false},
    {"gamepads", {"off", "on", nullptr}, 1, 1, 1, false},
    {"fullscreen", {"no", "yes", nullptr}, 1, 0, 0, false},
    {"scale", {nullptr, nullptr, nullptr}, max_scale, 0, 0, false},
    {"square_pixels", {"no", "yes", nullptr}, 1, 0, 0, false},
};

const SettingInfo& info(SettingName name) { return setting_infos[static_cast<int>(name)]; }

std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The line's name and value; false for a line without '='.
bool split_line(std::string_view line, std::string_view& name, std::string_view& value) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    name = trimmed(line.substr(0, equals));
    value = trimmed(line.substr(equals + 1));
    return true;
}

// A '#' at the start of a word begins a comment, as in the scripts: `escape = menu  # why`.
size_t comment_start(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
    return std::string_view::npos;
}

std::string_view without_comment(std::string_view line) { return line.substr(0, comment_start(line)); }

// What follows a line's value: the blanks before its comment and the comment, without the line's CR.
std::string_view comment_after_value(std::string_view line) {
    size_t start = comment_start(line);
    if (start == std::string_view::npos) return {};
    size_t gap = start;
    while (gap > 0 && (line[gap - 1] == ' ' || line[gap - 1] == '\t')) --gap;
    std::string_view comment = line.substr(gap);
    if (comment.ends_with('\r')) comment.remove_suffix(1);
    return comment;
}

bool is_blank_or_comment(std::string_view line) { return trimmed(without_comment(line)).empty(); }

// Editors on some systems begin a UTF-8 file with this mark; it is no part of the first line.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string_view without_mark(std::string_view text) {
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    return text;
}

// A name or value as a message shows it: printable ASCII only, and not too long.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += c >= 32 && c < 127 ? c : '?';
    if (text.size() > 40) out += "...";
    return out;
}

}  // namespace

Settings settings = default_settings();

Settings default_settings() {
    Settings defaults;
    for (int i = 0; i < setting_count; ++i) defaults.values[i] = setting_infos[i].default_value;
    return defaults;
}

Settings settings_of_1998() {
    Settings original;
    for (int i = 0; i < setting_count; ++i) original.values[i] = setting_infos[i].value_1998;
    return original;
}

int setting(const Settings& settings, SettingName name) { return settings.values[static_cast<int>(name)]; }

void set_setting(Settings& settings, SettingName name, int value) {
    if (value >= 0 && value <= info(name).max) settings.values[static_cast<int>(name)] = value;
}

const char* setting_name(SettingName name) { return info(name).name; }

bool setting_named(std::string_view text, SettingName& name) {
    for (int i = 0; i < setting_count; ++i)
        if (text == setting_infos[i].name) {
            name = static_cast<SettingName>(i);
            return true;
        }
    return false;
}

int setting_max(SettingName name) { return info(name).max; }

std::string setting_choices(SettingName name) {
    const SettingInfo& setting = info(name);
    std::string choices = std::string(setting.name) + "=";
    if (setting.values[0] == nullptr) return choices + "0.." + std::to_string(setting.max);
    for (int i = 0; i <= setting.max; ++i) choices += std::string(i == 0 ? "" : "|") + setting.values[i];
    return choices;
}

std::string game_setting_choices() {
    std::string choices;
    for (int i = 0; i < setting_count; ++i)
        if (setting_infos[i].changes_game)
            choices += (choices.empty() ? "" : "  ") + setting_choices(static_cast<SettingName>(i));
    return choices;
}

std::string setting_text(SettingName name, int value) {
    const SettingInfo& setting = info(name);
    if (setting.values[0] == nullptr) return std::to_string(value);
    return setting.values[value];
}

bool setting_value(SettingName name, std::string_view text, int& value, std::string& why) {
    const SettingInfo& setting = info(name);
    if (setting.values[0] == nullptr) {
        int number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && number >= 0 && number <= setting.max) {
            value = number;
            return true;
        }
        why = std::string(setting.name) + " takes a whole number from 0 to " + std::to_string(setting.max);
        return false;
    }
    std::string choices;
    for (int i = 0; i <= setting.max; ++i) {
        if (text == setting.values[i]) {
            value = i;
            return true;
        }
        choices += std::string(i == 0 ? "" : i == setting.max ? " or " : ", ") + setting.values[i];
    }
    why = std::string(setting.name) + " takes " + choices + ", not '" + shown(text) + "'";
    return false;
}

bool setting_changes_game(SettingName name) { return info(name).changes_game; }

bool parse_setting_assignment(std::string_view text, SettingName& name, int& value, std::string& why) {
    std::string_view name_text, value_text;
    if (!split_line(text, name_text, value_text)) {
        why = "a setting is given as NAME=VALUE, not '" + shown(text) + "'";
        return false;
    }
    if (!setting_named(name_text, name)) {
        why = "there is no setting '" + shown(name_text) + "'";
        return false;
    }
    return setting_value(name, value_text, value, why);
}

void read_settings(std::string_view text, Settings& settings, std::vector<std::string>& problems) {
    int number = 0;
    for (std::string_view line : settings_lines(without_mark(text))) {
        ++number;
        if (is_blank_or_comment(line)) continue;
        std::string_view name_text, value_text;
        std::string why;
        SettingName name;
        int value = 0;
        if (!split_line(without_comment(line), name_text, value_text))
            why = "not a line NAME = VALUE";
        else if (!setting_named(name_text, name))
            continue;
        else if (setting_value(name, value_text, value, why))
            set_setting(settings, name, value);
        if (!why.empty()) problems.push_back("line " + std::to_string(number) + ": " + why);
    }
}

std::string write_settings(std::string_view text, const Settings& settings, const std::vector<SettingName>& changed) {
    std::vector<std::string> lines;
    for (std::string_view line : settings_lines(without_mark(text))) lines.emplace_back(line);
    // A file written with CR LF line ends keeps them on the lines written in it.
    auto ending_of = [](std::string_view line) { return line.ends_with('\r') ? "\r" : ""; };
    const std::string added_ending = lines.empty() ? "" : ending_of(lines.back());
    for (SettingName name : changed) {
        std::string line = std::string(setting_name(name)) + " = " + setting_text(name, setting(settings, name));
        bool rewritten = false;
        for (size_t i = lines.size(); i-- > 0 && !rewritten;) {
            std::string_view name_text, value_text;
            SettingName named;
            if (!is_blank_or_comment(lines[i]) && split_line(without_comment(lines[i]), name_text, value_text) &&
                setting_named(name_text, named) && named == name) {
                lines[i] = line + std::string(comment_after_value(lines[i])) + ending_of(lines[i]);
                rewritten = true;
            }
        }
        if (!rewritten) lines.push_back(line + added_ending);
    }
    std::string out(text.starts_with(byte_order_mark) ? byte_order_mark : std::string_view{});
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

std::vector<std::string_view> settings_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

bool escape_to_menu() { return setting(settings, SettingName::escape) == escape_menu; }

bool mended_keys() { return setting(settings, SettingName::keys) == keys_mended; }

bool in_english() { return setting(settings, SettingName::language) == language_en; }

}  // namespace platform
