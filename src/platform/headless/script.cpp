/*
 * Turns the text of a script into a list of timed events. parse_script takes one line at a time,
 * drops its comment, splits it into words and acts on the first; a wait only moves a running clock
 * on, and the other commands add events stamped with that clock. A wait cannot be negative, so the
 * list comes out in time order, which the backend needs because it delivers events from the front.
 * parse_key_name serves the key command.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace headless {

namespace {

// Succeeds only when the number fills the whole text and lies in min to max, both included: "0x1F"
// gives 31, "12ms" and an empty text fail. A number out of range has already been stored in value
// when the result is false.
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
        // Blanks at the end of a line leave start equal to i, so no empty word is added.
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

}  // namespace

// The forms are tried in order and the first that fits wins, so a known name goes before a single
// character. "byte:65" gives character byte 65 with scan code 0, "scan:59" the reverse. On failure
// key is left as it was.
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
    // The length is counted after conversion: "é" is two bytes in UTF-8 but one in code page 437.
    // Byte 0 is refused because it marks a key known by its scan code.
    std::string bytes = platform::utf8_to_cp437(name);
    if (bytes.size() == 1 && bytes[0] != 0) {
        key = {static_cast<uint8_t>(bytes[0]), 0};
        return true;
    }
    return false;
}

bool parse_script(std::string_view text, Script& script, std::string& error) {
    // After a failure the list holds the events added before the error, so it is complete only
    // when the result is true.
    script.events.clear();
    uint64_t time_us = 0;
    int line_number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line_number) + ": " + why;
        return false;
    };
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a newline takes all that is left; npos + 1 would wrap to 0 and the
        // loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::vector<std::string_view> words = split_words(strip_comment(raw));
        if (words.empty()) continue;
        std::string_view command = words[0];
        ScriptEvent event{time_us, EventKind::key, {0, 0}, {0, 0, 0}, {}};

        if (command == "type") {
            // The rest of the line after one space is the text, '#' included.
            size_t start = raw.find("type") + 4;
            // Only one blank is skipped, so further blanks are typed. A bare "type" has start at
            // the end of the line already, and one step more would make substr throw.
            if (start < raw.size()) ++start;
            for (char byte : platform::utf8_to_cp437(raw.substr(start))) {
                event.key = {static_cast<uint8_t>(byte), 0};
                script.events.push_back(event);
            }
        } else if (command == "wait") {
            long long ms = 0;
            if (words.size() != 2 || !parse_number(words[1], 0, 1LL << 40, ms))
                return fail("wait takes a number of milliseconds");
            time_us += static_cast<uint64_t>(ms) * 1000;
        } else if (command == "key") {
            if (words.size() < 2) return fail("key takes one or more keys");
            for (size_t i = 1; i < words.size(); ++i) {
                if (!parse_key_name(words[i], event.key)) return fail("unknown key '" + std::string(words[i]) + "'");
                script.events.push_back(event);
            }
        } else if (command == "mouse") {
            long long x = 0, y = 0, buttons = 0;
            if (words.size() != 4 || !parse_number(words[1], 0, 639, x) || !parse_number(words[2], 0, 199, y) ||
                !parse_number(words[3], 0, 3, buttons))
                return fail("mouse takes X (0 to 639), Y (0 to 199) and buttons (0 to 3)");
            event.kind = EventKind::mouse;
            event.mouse = {static_cast<int>(x), static_cast<int>(y), static_cast<uint8_t>(buttons)};
            script.events.push_back(event);
        } else if (command == "dump") {
            if (words.size() != 2) return fail("dump takes one name");
            // The dump's files go into the output directory and nowhere else.
            if (words[1].find('/') != std::string_view::npos || words[1].find("..") != std::string_view::npos)
                return fail("a dump's name has no '/' and no '..'");
            event.kind = EventKind::dump;
            event.dump_name = std::string(words[1]);
            script.events.push_back(event);
        } else {
            return fail("unknown command '" + std::string(command) + "'");
        }
    }
    return true;
}

}  // namespace headless
