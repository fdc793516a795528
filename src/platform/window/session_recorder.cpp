/*
 * Writes a session as a text script: a comment line with the starting values, then one line per
 * key, mouse state or dump, with waits in between. The event functions first bring the script up
 * to the event's time, so events must arrive in time order. One shared recorder holds the file,
 * and without an open file nothing is written.
 */
#include "platform/window/session_recorder.h"

#include <cstdio>

#include "platform/pc_keys.h"

namespace window {

namespace {

struct Recorder {
    std::FILE* file = nullptr;
    uint64_t time_us = 0;  // the machine time the script has reached
    bool failed = false;
};

Recorder recorder;

void line(const std::string& text) {
    if (!recorder.file) return;
    // A failed write is only remembered here; recorder_close reports it.
    if (std::fputs(text.c_str(), recorder.file) < 0 || std::fputc('\n', recorder.file) < 0) recorder.failed = true;
}

void wait_until(uint64_t time_us) {
    // Events with the same time follow each other without a wait, and the script's time does not
    // go back.
    if (time_us <= recorder.time_us) return;
    line("wait " + std::to_string((time_us - recorder.time_us) / 1000));
    recorder.time_us = time_us;
}

}  // namespace

std::string script_key_name(platform::Key key) {
    if (const char* name = pc_keys::name_of_key(key)) return name;
    // The scan code is written only for a key without a character. Otherwise letters and digits
    // stand for themselves and the rest become decimal: an unnamed key with character 45 gives
    // "byte:45".
    if (key.character == 0) return "scan:" + std::to_string(key.scan);
    char c = static_cast<char>(key.character);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(1, c);
    return "byte:" + std::to_string(key.character);
}

bool recorder_open(const std::string& path, int hundredths, uint16_t equipment, std::string& why) {
    // Starts the script's time at 0 and clears an earlier failure; a previous recording must be
    // closed first, as its file pointer is overwritten.
    recorder = {};
    recorder.file = std::fopen(path.c_str(), "w");
    if (!recorder.file) {
        why = "cannot write " + path;
        return false;
    }
    char options[64];
    std::snprintf(options, sizeof options, "--hundredths %d --equipment 0x%04X", hundredths, equipment);
    line(std::string("# A session of tarvel2; replay it with: tarvel2-headless ") + options + " " + path);
    return true;
}

bool recorder_is_open() { return recorder.file != nullptr; }

void recorder_key(uint64_t time_us, platform::Key key) {
    wait_until(time_us);
    line("key " + script_key_name(key));
}

void recorder_mouse(uint64_t time_us, const platform::MouseState& mouse) {
    wait_until(time_us);
    line("mouse " + std::to_string(mouse.x) + " " + std::to_string(mouse.y) + " " + std::to_string(mouse.buttons));
}

void recorder_dump(uint64_t time_us, const std::string& name) {
    wait_until(time_us);
    line("dump " + name);
}

void recorder_note_end(uint64_t time_us, const std::string& how) {
    if (!recorder.file) return;
    uint64_t whole_ms = time_us / 1000 * 1000;
    wait_until(whole_ms);
    line("# " + how);
}

bool recorder_close() {
    if (!recorder.file) return true;
    // fclose writes out what is still buffered, so its result counts as much as that of the
    // earlier writes.
    bool closed = std::fclose(recorder.file) == 0;
    recorder.file = nullptr;
    return closed && !recorder.failed;
}

}  // namespace window
