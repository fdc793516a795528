// The headless host: its clock is virtual, moved on only by the loop's sleeps, so machine
// time moves only by the program's own polls and delays; the script's events arrive at the
// times it gives, so that a run with the same script is the same run on every machine.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/host_loop.h"
#include "platform/pace.h"
#include "platform/pc.h"
#include "platform/script_player.h"
#include "platform/shown_frame.h"
#include "platform/png_file.h"
#include "platform/text_console.h"
#include "shell/program.h"

using platform::pc;

namespace headless {

namespace {

struct Machine {
    Options options;
    platform::ScriptPlayer script;
    uint64_t clock_us = 0;  // the virtual host clock
    std::string stdout_text;
    std::string stderr_text;
    bool dump_failed = false;
};

Machine machine;

// Thrown when the run reaches a line of the script that cannot be taken.
struct BadScript {
    std::string why;
};

uint64_t limit_us() { return machine.options.limit_ms * 1000; }

[[noreturn]] void stop_at_the_limit() {
    pc.now_us = limit_us();
    throw Stop{status_time_limit,
               "time limit of " + std::to_string(machine.options.limit_ms) + " ms of machine time reached"};
}

void load(const Options& options, std::vector<platform::ScriptEvent> events, platform::ScriptReader* reader) {
    machine.options = options;
    platform::script_player_start(machine.script, std::move(events), reader, limit_us());
    machine.clock_us = 0;
    machine.stdout_text.clear();
    machine.stderr_text.clear();
    machine.dump_failed = false;
}

void boot() {
    platform::settings = platform::default_settings();
    platform::pc_start(machine.options.equipment, machine.options.hundredths);
    reset_program_state();
    platform::loop_start(true);
    platform::script_player_give(machine.script);
    platform::deliver_due_arrivals();
    host::check_way_out();
}

// Runs the loaded machine's program from its start to its exit, then writes the dump "final".
int run_loaded() {
    int status = 0;
    try {
        boot();
        status = game_main();
    } catch (const platform::ProgramExit& exit) {
        status = exit.status;
    } catch (const Stop& stop) {
        std::fprintf(stderr, "tarvel2-headless: %s\n", stop.why.c_str());
        status = stop.status;
    } catch (const BadScript& bad) {
        // The script did not say what the run was to do from its bad line on: no final screen.
        std::fflush(stdout);
        std::fprintf(stderr, "tarvel2-headless: script %s\n", bad.why.c_str());
        machine.script.reader = nullptr;
        reset_program_state();
        return status_bad_script;
    }
    std::fflush(stdout);
    dump("final");
    machine.script.reader = nullptr;
    reset_program_state();
    return status;
}

bool write_text_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

void start(const Options& options, const platform::Script& script) {
    load(options, script.events, nullptr);
    boot();
}

int run(const Options& options, const platform::Script& script) {
    load(options, script.events, nullptr);
    return run_loaded();
}

int run(const Options& options, std::istream& script) {
    platform::ScriptReader reader(script);
    load(options, {}, &reader);
    return run_loaded();
}

uint64_t now_us() { return pc.now_us; }
const uint8_t (*palette())[3] { return pc.palette; }
bool graphics_mode() { return pc.graphics_mode; }
bool pointer_visible() { return platform::pc_pointer_visible(); }
const std::string& stdout_text() { return machine.stdout_text; }
const std::string& stderr_text() { return machine.stderr_text; }

void push_key(platform::Key key) { platform::pc_type_key(key); }

void set_mouse(platform::MouseState state) { platform::pc_move_mouse(state); }

std::string console_text() {
    std::string text;
    for (const auto& row : platform::shown_console().cells) {
        for (const auto& cell : row) platform::append_utf8(text, platform::cp437_to_unicode(cell.character));
        text += '\n';
    }
    return text;
}

std::string console_attributes() {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (const auto& row : platform::shown_console().cells) {
        for (const auto& cell : row) {
            text += hex[cell.background & 15];
            text += hex[cell.foreground & 15];
        }
        text += '\n';
    }
    return text;
}

bool a_dump_failed() { return machine.dump_failed; }

bool dump(const std::string& name) {
    std::string base = machine.options.out_dir + "/" + name;
    bool png = platform::write_indexed_png(base + ".png", pc.surface, platform::surface_width, platform::surface_height,
                                           pc.palette);
    bool txt = write_text_file(base + ".txt", console_text());
    bool attr = write_text_file(base + ".attr", console_attributes());
    if (png && txt && attr) return true;
    std::fprintf(stderr, "tarvel2-headless: cannot write the dump %s\n", base.c_str());
    machine.dump_failed = true;
    return false;
}

}  // namespace headless

namespace host {

using headless::machine;

uint64_t clock_us() { return machine.clock_us; }

bool show() { return false; }

// Nothing to wait for: the virtual clock moves on at once.
void sleep(uint64_t length_us, bool) { machine.clock_us += std::min(length_us, platform::pace_still_lead_us); }

bool time_to_look() { return false; }

void look() {}

bool ending() { return false; }

void check_way_out() {
    const platform::ScriptPlayer& script = machine.script;
    if (script.bad_line_us && pc.now_us >= *script.bad_line_us) throw headless::BadScript{script.bad_line_why};
    if (pc.now_us > headless::limit_us()) headless::stop_at_the_limit();
}

void delivered(const platform::Arrival& arrival) {
    if (arrival.kind == platform::ArrivalKind::request)
        headless::dump(platform::script_player_dump_name(arrival.request));
}

void arrivals_wanted() { platform::script_player_give(machine.script); }

// A key that no script will send: the run is stopped, at the limit when the script goes on
// beyond it.
void waiting_for_key() {
    platform::script_player_give(machine.script);
    if (platform::arrivals_waiting()) return;
    if (machine.script.bad_line_us) throw headless::BadScript{machine.script.bad_line_why};
    if (platform::script_player_goes_on(machine.script)) headless::stop_at_the_limit();
    throw headless::Stop{headless::status_no_more_keys, "the program waits for a key and the script has no more"};
}

void game_ended(uint32_t, int, const std::string&) {}

// Nobody looks away from a script.
bool away() { return false; }

// Only the settings that change the game mean anything without a window.
bool has_setting(platform::SettingName name) { return platform::setting_changes_game(name); }

// Nothing is kept: the runner never writes settings.
void setting_changed(platform::SettingName, bool) {}

}  // namespace host

namespace backend {

using headless::machine;

void keyboard_polled() {}

void key_taken() {}

void mode_entered() {}

void pointer_changed() {}

// Standard output counts as redirected: it goes to the host's, never into the console.
void write_stdout(const char* bytes, size_t count) {
    std::string text = platform::cp437_to_host_text(bytes, count);
    machine.stdout_text += text;
    if (machine.options.echo_stdout) std::fwrite(text.data(), 1, text.size(), stdout);
}

void report_problem(const char* text) {
    machine.stderr_text += text;
    machine.stderr_text += '\n';
    if (machine.options.echo_stdout) std::fprintf(stderr, "tarvel2: %s\n", text);
}

}  // namespace backend
