#include "platform/sessions/session_recorder.h"

#include <algorithm>
#include <cstdio>

#include "platform/pc/pc.h"
#include "platform/sessions/replay_file.h"

namespace platform {

namespace {

struct Recorder {
    bool started = false;
    std::string text;
    std::FILE* file = nullptr;
    uint64_t time_us = 0;  // the machine time the script has reached
    bool failed = false;
    bool past_a_replay = false;  // longer than any reader takes a replay: its games keep none
};

Recorder recorder;

void write_to_file(const std::string& text) {
    if (recorder.file && std::fwrite(text.data(), 1, text.size(), recorder.file) != text.size()) recorder.failed = true;
}

// A session left running for more than a day, or that has written more than a replay may hold,
// makes replays that no reader would take: its later games keep none, said once.
void check_replay_bounds() {
    if (recorder.past_a_replay) return;
    if (recorder.time_us <= longest_script_ms * 1000 && recorder.text.size() <= largest_replay) return;
    recorder.past_a_replay = true;
    report_problem("this session has run longer than a replay holds (a day of the game's time, or 64 MiB): its "
                   "further games are kept in the table but not as replays");
}

void line(const std::string& text) {
    if (!recorder.started) return;
    recorder.text += text + "\n";
    write_to_file(text + "\n");
    check_replay_bounds();
}

void wait_until(uint64_t time_us) {
    if (time_us <= recorder.time_us) return;
    line(script_wait_line((time_us - recorder.time_us) / 1000));
    recorder.time_us = time_us;
}

void event_line(uint64_t time_us, ScriptEvent event) {
    if (!recorder.started) return;
    wait_until(time_us);
    event.time_us = time_us;
    line(script_line(event));
}

ScriptEvent event_of(ScriptEventKind kind) { return {0, kind, {0, 0}, {0, 0, 0}, {}, SettingName::escape, 0, 0, 0}; }

}  // namespace

void recorder_start(const ScriptHeader& header) {
    if (recorder.file) std::fclose(recorder.file);
    recorder = {};
    recorder.started = true;
    recorder.text = script_header_lines(header);
    // The settings that change the game, so that a replay plays by the same rules.
    for (int i = 0; i < setting_count; ++i) {
        SettingName name = static_cast<SettingName>(i);
        if (setting_changes_game(name)) recorder_setting(0, name, setting(settings, name));
    }
}

void recorder_start_session() {
    ScriptHeader header;
    header.version = replay_version;
    header.hundredths = pc.start_hundredths;
    header.equipment = pc.equipment;
    header.machine_given = true;
    header.scores_given = true;
    // Read as the game reads it: what the file holds, zeros after its end.
    if (std::FILE* file = open_regular_file("highscor.dat")) {
        header.scores_found = true;
        header.scores.assign(replay_scores_size, '\0');
        size_t got = std::fread(header.scores.data(), 1, replay_scores_size, file);
        std::fclose(file);
        std::fill(header.scores.begin() + static_cast<std::ptrdiff_t>(got), header.scores.end(), '\0');
    }
    recorder_start(header);
}

bool recorder_open(const std::string& path, std::string& why) {
    recorder.file = std::fopen(path.c_str(), "w");
    if (!recorder.file) {
        why = "cannot write " + path;
        return false;
    }
    write_to_file(recorder.text);
    return true;
}

void recorder_key(uint64_t time_us, Key key) {
    ScriptEvent event = event_of(ScriptEventKind::key);
    event.key = key;
    event_line(time_us, event);
}

void recorder_mouse(uint64_t time_us, const MouseState& mouse) {
    ScriptEvent event = event_of(ScriptEventKind::mouse);
    event.mouse = mouse;
    event_line(time_us, event);
}

void recorder_dump(uint64_t time_us, const std::string& name) {
    ScriptEvent event = event_of(ScriptEventKind::dump);
    event.dump_name = name;
    event_line(time_us, event);
}

void recorder_setting(uint64_t time_us, SettingName name, int value) {
    ScriptEvent event = event_of(ScriptEventKind::setting);
    event.setting = name;
    event.setting_value = value;
    event_line(time_us, event);
}

void recorder_game_begins(uint64_t time_us) { event_line(time_us, event_of(ScriptEventKind::game_begins)); }

void recorder_game_ends(uint64_t time_us, uint32_t score, int level) {
    ScriptEvent event = event_of(ScriptEventKind::game_ends);
    event.score = score;
    event.level = level;
    event_line(time_us, event);
}

void recorder_note_end(uint64_t time_us, const std::string& how) {
    if (!recorder.started) return;
    uint64_t whole_ms = time_us / 1000 * 1000;
    wait_until(whole_ms);
    line("# " + how);
}

const std::string& recorder_text() { return recorder.text; }

bool recorder_holds_a_replay() { return recorder.started && !recorder.past_a_replay; }

bool recorder_close() {
    recorder.started = false;
    if (!recorder.file) return true;
    bool closed = std::fclose(recorder.file) == 0;
    recorder.file = nullptr;
    return closed && !recorder.failed;
}

}  // namespace platform
