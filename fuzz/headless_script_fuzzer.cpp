// Any text as a script of tarvel2-headless or a replay: parsed whole twice with the same result,
// read a line at a time with that result again, its events in time order and never past a day,
// an error that names its line, holds no control byte and is no longer than a message, and its
// header and events written back as the recorder writes them reading back the same.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/files/printable.h"
#include "platform/sessions/session_script.h"

namespace {

// With as_the_game_reads, a key with a character is the same key whatever its scan code,
// which the game never reads then.
bool same_events(const std::vector<platform::ScriptEvent>& a, const std::vector<platform::ScriptEvent>& b,
                 bool as_the_game_reads = false) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const platform::ScriptEvent& x = a[i];
        const platform::ScriptEvent& y = b[i];
        const bool scan_read = !as_the_game_reads || x.key.character == 0;
        if (x.time_us != y.time_us || x.kind != y.kind || x.key.character != y.key.character ||
            (scan_read && x.key.scan != y.key.scan) || x.mouse.x != y.mouse.x || x.mouse.y != y.mouse.y ||
            x.mouse.buttons != y.mouse.buttons || x.dump_name != y.dump_name || x.setting != y.setting ||
            x.setting_value != y.setting_value || x.score != y.score || x.level != y.level)
            return false;
    }
    return true;
}

// What the second header says of all that the first gives.
bool same_header(const platform::ScriptHeader& a, const platform::ScriptHeader& b) {
    return a.version == b.version &&
           (!a.machine_given || (b.machine_given && a.hundredths == b.hundredths && a.equipment == b.equipment)) &&
           (!a.scores_given || (b.scores_given && a.scores_found == b.scores_found && a.scores == b.scores));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Script first;
    platform::Script second;
    platform::ScriptHeader header;
    std::string first_error;
    std::string second_error;
    const bool parsed = platform::parse_script(text, first, header, first_error);
    if (platform::parse_script(text, second, second_error) != parsed || first_error != second_error ||
        (parsed && !same_events(first.events, second.events)))
        fuzz::fault("the same text parsed twice gave two results");

    std::istringstream input{std::string(text)};
    platform::ScriptReader reader(input);
    std::vector<platform::ScriptEvent> read;
    uint64_t reached_us = 0;
    while (reader.read_line(read)) {
        if (reader.time_us() < reached_us) fuzz::fault("the reader's time went back");
        if (reader.time_us() > platform::longest_script_ms * 1000) fuzz::fault("the reader's time went past a day");
        reached_us = reader.time_us();
    }
    if (!reader.ended() || reader.error() != first_error || !same_events(read, first.events) ||
        (parsed && !same_header(header, reader.header())))
        fuzz::fault("read a line at a time, the text gave another result than parsed whole");

    if (!parsed) {
        if (first_error.rfind("line ", 0) != 0) fuzz::fault("an error that names no line: " + first_error);
        if (first_error.size() > 2 * platform::printable_longest) fuzz::fault("an error longer than a message");
        for (size_t i = 0; i < first_error.size(); ++i) {
            const auto byte = static_cast<unsigned char>(first_error[i]);
            const bool c1 =
                byte == 0xC2 && i + 1 < first_error.size() && static_cast<unsigned char>(first_error[i + 1]) < 0xA0;
            if (byte < 0x20 || byte == 0x7F || c1) fuzz::fault("a control character in an error: " + first_error);
        }
        return 0;
    }
    if (!first_error.empty()) fuzz::fault("a script that parsed has an error: " + first_error);
    for (size_t i = 1; i < first.events.size(); ++i)
        if (first.events[i].time_us < first.events[i - 1].time_us) fuzz::fault("the events are not in time order");

    // A replay's header comes first, as the recorder writes it.
    std::string written = platform::script_header_lines(header);
    uint64_t written_us = 0;
    for (const platform::ScriptEvent& event : first.events) {
        if (event.time_us > written_us)
            written += platform::script_wait_line((event.time_us - written_us) / 1000) + "\n";
        written_us = event.time_us;
        written += platform::script_line(event) + "\n";
    }
    platform::Script again;
    platform::ScriptHeader again_header;
    std::string again_error;
    if (!platform::parse_script(written, again, again_header, again_error) ||
        !same_events(again.events, first.events, true) || !same_header(header, again_header))
        fuzz::fault("the events written as the recorder writes them read back otherwise: " + again_error);
    return 0;
}
