// The headless backend: machine time moves only by the program's own polls and delays and
// the script's events arrive at the times it gives, so that a run with the same script is
// the same run on every machine.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "platform/png_file.h"
#include "platform/text_console.h"
#include "shell/program.h"

using platform::pc;

namespace headless {

namespace {

struct Machine {
    Options options;
    std::vector<ScriptEvent> events;  // read and not all delivered yet
    size_t next_event = 0;
    ScriptReader* reader = nullptr;  // the rest of the script, read as machine time reaches it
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

void apply(const ScriptEvent& event) {
    switch (event.kind) {
        case EventKind::key: platform::pc_type_key(event.key); break;
        case EventKind::mouse: platform::pc_move_mouse(event.mouse); break;
        case EventKind::dump: dump(event.dump_name); break;
    }
}

bool event_waiting() { return machine.next_event < machine.events.size(); }

// Reads the script on, while every event read has been delivered, up to the first line
// whose time is past until_us: a run holds no more of its script than that.
void read_script(uint64_t until_us) {
    ScriptReader* reader = machine.reader;
    while (reader && !event_waiting() && !reader->ended() && reader->time_us() <= until_us) {
        machine.events.clear();
        machine.next_event = 0;
        if (!reader->read_line(machine.events) && !reader->error().empty()) throw BadScript{reader->error()};
    }
}

// Moves machine time on to target, delivering the script's events on the way.
void advance_to(uint64_t target) {
    const uint64_t reached = std::min(target, limit_us());
    for (;;) {
        read_script(reached);
        if (!event_waiting() || machine.events[machine.next_event].time_us > reached) break;
        apply(machine.events[machine.next_event++]);
    }
    if (target > limit_us()) {
        pc.now_us = limit_us();
        throw Stop{status_time_limit,
                   "time limit of " + std::to_string(machine.options.limit_ms) + " ms of machine time reached"};
    }
    pc.now_us = target;
}

// The time of the script's next event, read as far as the time limit; past the limit when
// the script goes on beyond it with no event before; none when the script has ended.
std::optional<uint64_t> next_event_time() {
    read_script(limit_us());
    if (event_waiting()) return machine.events[machine.next_event].time_us;
    if (machine.reader && !machine.reader->ended()) return machine.reader->time_us();
    return std::nullopt;
}

void load(const Options& options, std::vector<ScriptEvent> events, ScriptReader* reader) {
    machine.options = options;
    machine.events = std::move(events);
    machine.next_event = 0;
    machine.reader = reader;
    machine.stdout_text.clear();
    machine.stderr_text.clear();
    machine.dump_failed = false;
}

void boot() {
    platform::pc_start(machine.options.equipment, machine.options.hundredths);
    reset_program_state();
    advance_to(0);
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
        machine.reader = nullptr;
        reset_program_state();
        return status_bad_script;
    }
    std::fflush(stdout);
    dump("final");
    machine.reader = nullptr;
    reset_program_state();
    return status;
}

bool write_text_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

void start(const Options& options, const Script& script) {
    load(options, script.events, nullptr);
    boot();
}

int run(const Options& options, const Script& script) {
    load(options, script.events, nullptr);
    return run_loaded();
}

int run(const Options& options, std::istream& script) {
    ScriptReader reader(script);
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
    for (const auto& row : platform::text_console.cells) {
        for (const auto& cell : row) platform::append_utf8(text, platform::cp437_to_unicode(cell.character));
        text += '\n';
    }
    return text;
}

std::string console_attributes() {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (const auto& row : platform::text_console.cells) {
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

namespace backend {

using headless::machine;

void polled() { headless::advance_to(pc.now_us); }

void keyboard_polled() {}

// Waiting on an empty buffer: time jumps to the script's next event.
void wait_for_key() {
    while (pc.key_count == 0) {
        std::optional<uint64_t> next = headless::next_event_time();
        if (!next)
            throw headless::Stop{headless::status_no_more_keys,
                                 "the program waits for a key and the script has no more"};
        headless::advance_to(std::max(pc.now_us, *next));
    }
}

void key_taken() {}

void wait_until(uint64_t end_us) { headless::advance_to(end_us); }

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
