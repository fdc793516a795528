#include "platform/session_recorder.h"

#include <cstdio>

#include "platform/session_script.h"

namespace platform {

namespace {

struct Recorder {
    std::FILE* file = nullptr;
    uint64_t time_us = 0;  // the machine time the script has reached
    // Stays set once a write falls short, so that recorder_close can report a failure from much
    // earlier in the session.
    bool failed = false;
};

Recorder recorder;

void line(const std::string& text) {
    if (!recorder.file) return;
    if (std::fputs(text.c_str(), recorder.file) < 0 || std::fputc('\n', recorder.file) < 0) recorder.failed = true;
}

// Going from 2,000,000 to 2,250,000 writes "wait 250". The division drops parts of a millisecond,
// so times must be whole milliseconds or the written waits fall behind recorder.time_us.
void wait_until(uint64_t time_us) {
    if (time_us <= recorder.time_us) return;
    line(script_wait_line((time_us - recorder.time_us) / 1000));
    recorder.time_us = time_us;
}

}  // namespace

bool recorder_open(const std::string& path, int hundredths, uint16_t equipment, std::string& why) {
    recorder = {};
    recorder.file = std::fopen(path.c_str(), "w");
    if (!recorder.file) {
        why = "cannot write " + path;
        return false;
    }
    char options[64];
    std::snprintf(options, sizeof options, "--hundredths %d --equipment 0x%04X", hundredths, equipment);
    line(std::string("# A session of tarvel2; replay it with: tarvel2-headless ") + options + " " + path);
    // The settings that change the game, so that a replay plays by the same rules.
    for (int i = 0; i < setting_count; ++i) {
        SettingName name = static_cast<SettingName>(i);
        if (setting_changes_game(name)) recorder_setting(0, name, setting(settings, name));
    }
    return true;
}

void recorder_key(uint64_t time_us, platform::Key key) {
    wait_until(time_us);
    line(script_line({time_us, ScriptEventKind::key, key, {}, "", SettingName::escape, 0}));
}

void recorder_mouse(uint64_t time_us, const platform::MouseState& mouse) {
    wait_until(time_us);
    line(script_line({time_us, ScriptEventKind::mouse, {}, mouse, "", SettingName::escape, 0}));
}

void recorder_dump(uint64_t time_us, const std::string& name) {
    wait_until(time_us);
    line(script_line({time_us, ScriptEventKind::dump, {}, {}, name, SettingName::escape, 0}));
}

void recorder_setting(uint64_t time_us, SettingName name, int value) {
    wait_until(time_us);
    line(script_line({time_us, ScriptEventKind::setting, {}, {}, "", name, value}));
}

void recorder_note_end(uint64_t time_us, const std::string& how) {
    if (!recorder.file) return;
    uint64_t whole_ms = time_us / 1000 * 1000;
    wait_until(whole_ms);
    line("# " + how);
}

bool recorder_close() {
    if (!recorder.file) return true;
    bool closed = std::fclose(recorder.file) == 0;
    recorder.file = nullptr;
    return closed && !recorder.failed;
}

}  // namespace platform
