#include "platform/sessions/session_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/files/printable.h"
#include "platform/pc/cp437.h"
#include "platform/pc_keys.h"

namespace platform {

namespace {

bool parse_number(std::string_view text, long long min, long long max, long long& value) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A '#' at the start of a word begins a comment.
std::string_view strip_comment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// "NAME=NUMBER" for this name, the number no greater than max.
bool parse_named_number(std::string_view word, std::string_view name, long long max, long long& value) {
    return word.size() > name.size() && word.substr(0, name.size()) == name && word[name.size()] == '=' &&
           parse_number(word.substr(name.size() + 1), 0, max, value);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits a byte, nothing else (no sign, no space).
bool parse_hex_bytes(std::string_view text, size_t size, std::string& bytes) {
    if (text.size() != size * 2) return false;
    bytes.clear();
    for (size_t i = 0; i < size; ++i) {
        int high = hex_digit(text[2 * i]), low = hex_digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high << 4 | low);
    }
    return true;
}

// Where a script is in its reading: the time its waits reached, its line, and a replay's
// header, which only its first lines give.
struct Reading {
    uint64_t& time_us;
    int line_number;
    ScriptHeader& header;
    bool& header_over;
    bool replay_expected = false;  // its lines are a replay's, whatever its first line says
};

// A replay holds what a player's session can: none of what only a script written by hand
// asks for (the port's setup screen, the window's own settings).
bool a_replays(const Reading& reading) { return reading.replay_expected || reading.header.version > 0; }

// A replay's header lines: true when the line is one, and then false in ok with why when it is
// wrong or comes too late.
bool parse_header_line(const std::vector<std::string_view>& words, Reading& reading, bool& ok, std::string& why) {
    std::string_view command = words[0];
    auto fail = [&](std::string text) {
        why = std::move(text);
        ok = false;
        return true;
    };
    ok = true;
    ScriptHeader& header = reading.header;
    if (command == "tarvel2-replay") {
        long long version = 0;
        if (reading.line_number != 1) return fail("tarvel2-replay is the first line of a replay");
        if (words.size() != 2 || !parse_number(words[1], 1, 1LL << 30, version))
            return fail("tarvel2-replay takes the format's version");
        if (version > replay_version)
            return fail("a replay of version " + std::to_string(version) + ", newer than this program reads (" +
                        std::to_string(replay_version) + ")");
        header.version = static_cast<int>(version);
        return true;
    }
    if (command != "machine" && command != "scores") return false;
    if (reading.header_over) return fail(std::string(command) + " comes before the session's first wait or event");
    if (command == "machine") {
        long long hundredths = 0, equipment = 0;
        if (words.size() != 3 || !parse_named_number(words[1], "hundredths", 99, hundredths) ||
            !parse_named_number(words[2], "equipment", 0xFFFF, equipment))
            return fail("machine takes hundredths=0..99 equipment=WORD");
        header.machine_given = true;
        header.hundredths = static_cast<int>(hundredths);
        header.equipment = static_cast<uint16_t>(equipment);
        return true;
    }
    if (words.size() != 2) return fail("scores takes the score file's bytes in hex, or none");
    header.scores_given = true;
    header.scores_found = words[1] != "none";
    if (header.scores_found && !parse_hex_bytes(words[1], replay_scores_size, header.scores))
        return fail("scores takes the score file's " + std::to_string(replay_scores_size) + " bytes in hex, or none");
    if (!header.scores_found) header.scores.clear();
    return true;
}

// One line of a script, at the time the waits before it reached: its events go to events and
// its wait moves the time on. A wrong line adds nothing and says why.
bool parse_line(std::string_view raw, Reading& reading, std::vector<ScriptEvent>& events, std::string& why) {
    if (raw.size() > longest_script_line) {
        why = "longer than a line may be (" + std::to_string(longest_script_line) + " bytes)";
        return false;
    }
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::vector<std::string_view> words = split_words(strip_comment(raw));
    if (words.empty()) return true;
    bool header_ok = true;
    if (parse_header_line(words, reading, header_ok, why)) return header_ok;
    std::string_view command = words[0];
    uint64_t& time_us = reading.time_us;
    if (command != "set") reading.header_over = true;
    ScriptEvent event{time_us, ScriptEventKind::key, {0, 0}, {0, 0, 0}, {}, SettingName::escape, 0, 0, 0};
    auto fail = [&](std::string text) {
        why = std::move(text);
        return false;
    };

    if (command == "type") {
        // The rest of the line after one space is the text, '#' included.
        size_t start = raw.find("type") + 4;
        if (start < raw.size()) ++start;
        for (char byte : platform::utf8_to_cp437(raw.substr(start))) {
            event.key = {static_cast<uint8_t>(byte), 0};
            events.push_back(event);
        }
    } else if (command == "wait") {
        long long ms = 0;
        if (words.size() != 2 || !parse_number(words[1], 0, 1LL << 40, ms))
            return fail("wait takes a number of milliseconds");
        // Past a day the machine's time could no longer be counted on: no session lasts so long.
        if (static_cast<uint64_t>(ms) > longest_script_ms - time_us / 1000)
            return fail("the script would run past " + std::to_string(longest_script_ms) +
                        " ms (a day) of machine time");
        time_us += static_cast<uint64_t>(ms) * 1000;
    } else if (command == "key") {
        if (words.size() < 2) return fail("key takes one or more keys");
        std::vector<ScriptEvent> keys;
        for (size_t i = 1; i < words.size(); ++i) {
            if (!parse_key_name(words[i], event.key)) return fail("unknown key '" + printable(words[i]) + "'");
            if (words[i] == "f10" && a_replays(reading))
                return fail(
                    "key f10 asks for the setup screen, which a replay never holds (the game's F10 is scan:68)");
            // F10 is the player's key for the setup screen, as in the window and the page.
            event.kind = words[i] == "f10" ? ScriptEventKind::setup : ScriptEventKind::key;
            keys.push_back(event);
        }
        events.insert(events.end(), keys.begin(), keys.end());
    } else if (command == "mouse") {
        long long x = 0, y = 0, buttons = 0;
        if (words.size() != 4 || !parse_number(words[1], 0, 639, x) || !parse_number(words[2], 0, 199, y) ||
            !parse_number(words[3], 0, 3, buttons))
            return fail("mouse takes X (0 to 639), Y (0 to 199) and buttons (0 to 3)");
        event.kind = ScriptEventKind::mouse;
        event.mouse = {static_cast<int>(x), static_cast<int>(y), static_cast<uint8_t>(buttons)};
        events.push_back(event);
    } else if (command == "dump") {
        if (words.size() != 2) return fail("dump takes one name");
        // The dump's files go into the output directory and nowhere else, under a name that a
        // terminal shows as it is and that the script writes back as it was read.
        std::string_view name = words[1];
        bool control = std::any_of(name.begin(), name.end(), [](char c) { return c >= 0 && (c < ' ' || c == 0x7F); });
        if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos || control)
            return fail("a dump's name has no '/', no '..' and no control character");
        event.kind = ScriptEventKind::dump;
        event.dump_name = std::string(words[1]);
        events.push_back(event);
    } else if (command == "set") {
        std::string setting_why;
        if (words.size() != 2) return fail("set takes NAME=VALUE");
        if (!parse_setting_assignment(words[1], event.setting, event.setting_value, setting_why))
            return fail(printable(setting_why));
        if (!setting_changes_game(event.setting) && a_replays(reading))
            return fail(std::string("a replay sets only what changes the game, not ") + setting_name(event.setting));
        event.kind = ScriptEventKind::setting;
        events.push_back(event);
    } else if (command == "begin") {
        if (words.size() != 1) return fail("begin takes nothing");
        event.kind = ScriptEventKind::game_begins;
        events.push_back(event);
    } else if (command == "end") {
        long long score = 0, level = 0;
        if (words.size() != 3 || !parse_named_number(words[1], "score", 0xFFFFFFFFLL, score) ||
            !parse_named_number(words[2], "level", 255, level))
            return fail("end takes score=N level=N");
        event.kind = ScriptEventKind::game_ends;
        event.score = static_cast<uint32_t>(score);
        event.level = static_cast<int>(level);
        events.push_back(event);
    } else {
        return fail("unknown command '" + printable(command) + "'");
    }
    return true;
}

std::string line_error(int line_number, const std::string& why) {
    return "line " + std::to_string(line_number) + ": " + why;
}

}  // namespace

std::string script_key_name(platform::Key key) {
    if (key.character == pc_keys::f10.character && key.scan == pc_keys::f10.scan) return "scan:68";
    if (const char* name = pc_keys::name_of_key(key)) return name;
    if (key.character == 0) return "scan:" + std::to_string(key.scan);
    char c = static_cast<char>(key.character);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(1, c);
    return "byte:" + std::to_string(key.character);
}

std::string script_line(const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEventKind::key: return "key " + script_key_name(event.key);
        case ScriptEventKind::mouse:
            return "mouse " + std::to_string(event.mouse.x) + " " + std::to_string(event.mouse.y) + " " +
                   std::to_string(event.mouse.buttons);
        case ScriptEventKind::setup: return "key f10";
        case ScriptEventKind::setting:
            return std::string("set ") + setting_name(event.setting) + "=" +
                   setting_text(event.setting, event.setting_value);
        case ScriptEventKind::game_begins: return "begin";
        case ScriptEventKind::game_ends:
            return "end score=" + std::to_string(event.score) + " level=" + std::to_string(event.level);
        case ScriptEventKind::dump: break;
    }
    return "dump " + event.dump_name;
}

std::string script_header_lines(const ScriptHeader& header) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    if (header.version > 0) text += "tarvel2-replay " + std::to_string(header.version) + "\n";
    if (header.machine_given) {
        char machine[64];
        std::snprintf(machine, sizeof machine, "machine hundredths=%d equipment=0x%04X\n", header.hundredths,
                      header.equipment);
        text += machine;
    }
    if (header.scores_given) {
        text += header.scores_found ? "scores " : "scores none";
        for (unsigned char byte : header.scores) {
            text += hex[byte >> 4];
            text += hex[byte & 15];
        }
        text += "\n";
    }
    return text;
}

std::string script_wait_line(uint64_t ms) { return "wait " + std::to_string(ms); }

bool parse_key_name(std::string_view name, platform::Key& key) {
    if (const platform::Key* named = pc_keys::key_named(name)) {
        key = *named;
        return true;
    }
    long long value = 0;
    if (name.starts_with("byte:") && parse_number(name.substr(5), 0, 255, value)) {
        key = {static_cast<uint8_t>(value), 0};
        return true;
    }
    if (name.starts_with("scan:") && parse_number(name.substr(5), 0, 255, value)) {
        key = {0, static_cast<uint8_t>(value)};
        return true;
    }
    std::string bytes = platform::utf8_to_cp437(name);
    if (bytes.size() == 1 && bytes[0] != 0) {
        key = {static_cast<uint8_t>(bytes[0]), 0};
        return true;
    }
    return false;
}

bool parse_script(std::string_view text, Script& script, ScriptHeader& header, std::string& error) {
    script.events.clear();
    header = {};
    uint64_t time_us = 0;
    bool header_over = false;
    Reading reading{time_us, 0, header, header_over};
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++reading.line_number;
        std::string why;
        if (!parse_line(raw, reading, script.events, why)) {
            error = line_error(reading.line_number, why);
            return false;
        }
    }
    return true;
}

bool parse_script(std::string_view text, Script& script, std::string& error) {
    ScriptHeader header;
    return parse_script(text, script, header, error);
}

bool ScriptReader::read_line(std::vector<ScriptEvent>& events) {
    if (ended_) return false;
    // A line is taken up to its bound and no further: one byte more tells that it is too long.
    input_.getline(line_.data(), static_cast<std::streamsize>(line_.size()));
    size_t got = static_cast<size_t>(input_.gcount());
    bool too_long = input_.fail() && !input_.eof() && !input_.bad() && got == line_.size() - 1;
    if (input_.bad() || (input_.fail() && !too_long)) {
        ended_ = true;
        if (input_.bad()) error_ = line_error(line_number_ + 1, "cannot be read");
        return false;
    }
    // The end of its line was read with it, unless the file ended first.
    if (got > 0 && !input_.eof() && !too_long) --got;
    ++line_number_;
    last_line_size_ = got;
    std::string why;
    Reading reading{time_us_, line_number_, header_, header_over_, replay_expected_};
    if (parse_line(std::string_view(line_.data(), got), reading, events, why)) {
        // A last line without its end is the end of the script.
        if (input_.eof()) ended_ = true;
        return true;
    }
    ended_ = true;
    error_ = line_error(line_number_, why);
    return false;
}

}  // namespace platform
