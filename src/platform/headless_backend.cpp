// The headless backend: a virtual PC whose machine time moves only by the program's own
// polls and delays, so that a run with the same script is the same run on every machine.
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/machine_time.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "platform/text_console.h"
#include "platform/vga_palette.h"
#include "shell/program.h"

namespace headless {

namespace {

// The whole state of the virtual PC, shared by the headless functions and the platform functions
// below. start sets each member anew, so a member added here must be reset there too, or one run
// would leak into the next.
struct Machine {
    Options options;
    Script script;
    // Index of the first event not yet delivered; it only grows during a run.
    size_t next_event = 0;
    uint64_t now_us = 0;
    uint8_t surface[platform::surface_size] = {};
    uint8_t palette[256][3] = {};
    bool graphics_mode = false;
    std::deque<platform::Key> keys;
    platform::MouseState mouse = {0, 0, 0};
    int pointer_count = -1;  // the driver's count: the pointer shows while it is 0
    std::string stdout_text;
    std::string stderr_text;
};

Machine machine;

uint64_t limit_us() { return machine.options.limit_ms * 1000; }

void apply(const ScriptEvent& event) {
    switch (event.kind) {
        case EventKind::key:
            // A key that arrives while the buffer is full is dropped, not kept for later.
            if (machine.keys.size() < platform::keyboard_buffer_size) machine.keys.push_back(event.key);
            break;
        case EventKind::mouse:
            machine.mouse = event.mouse;
            break;
        case EventKind::dump:
            dump(event.dump_name);
            break;
    }
}

// Moves machine time on to target, delivering the script's events on the way.
void advance_to(uint64_t target) {
    const auto& events = machine.script.events;
    while (machine.next_event < events.size() && events[machine.next_event].time_us <= target &&
           events[machine.next_event].time_us <= limit_us()) {
        // The index moves on before the event is applied, so each event is delivered once.
        const ScriptEvent& event = events[machine.next_event++];
        // The clock stands at the event's own time while it is applied, not yet at target; the
        // test keeps it from going back.
        if (event.time_us > machine.now_us) machine.now_us = event.time_us;
        apply(event);
    }
    // Reaching the limit exactly is allowed, only passing it stops the run. With a limit of 5000
    // ms, a target of 6,000,000 delivers the events up to 5,000,000, leaves the clock there and
    // throws.
    if (target > limit_us()) {
        machine.now_us = limit_us();
        throw Stop{status_time_limit, "time limit of " + std::to_string(machine.options.limit_ms) +
                                          " ms of machine time reached"};
    }
    machine.now_us = target;
}

// Each poll costs machine time, so a program that only loops asking for a key still gets to the
// next event or to the limit.
void poll() { advance_to(machine.now_us + platform::poll_cost_us); }

bool write_text_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

void start(const Options& options, const Script& script) {
    machine.options = options;
    machine.script = script;
    machine.next_event = 0;
    machine.now_us = 0;
    std::memset(machine.surface, 0, sizeof machine.surface);
    platform::vga_default_palette(machine.palette);
    machine.graphics_mode = false;
    machine.keys.clear();
    machine.mouse = {0, 0, 0};
    machine.pointer_count = -1;
    machine.stdout_text.clear();
    machine.stderr_text.clear();
    platform::text_console_reset();
    reset_program_state();
    // Comes last because it delivers the events at time 0 before the program's first step, and
    // those need the options, the empty buffer and the cleared screen already in place.
    advance_to(0);
}

// The program ends in one of three ways: game_main returns, exit_program throws ProgramExit, or
// the machine throws Stop at the time limit or when no key can come any more. Each one gives the
// status, and all three go on to the final dump.
int run(const Options& options, const Script& script) {
    int status = 0;
    try {
        start(options, script);
        status = game_main();
    } catch (const platform::ProgramExit& exit) {
        status = exit.status;
    } catch (const Stop& stop) {
        std::fprintf(stderr, "tarvel2-headless: %s\n", stop.why.c_str());
        status = stop.status;
    }
    std::fflush(stdout);
    // Taken before the program's state is reset; the machine itself stays as it was, so the caller
    // can still read its texts and screen after the run.
    dump("final");
    reset_program_state();
    return status;
}

uint64_t now_us() { return machine.now_us; }
const uint8_t (*palette())[3] { return machine.palette; }
bool graphics_mode() { return machine.graphics_mode; }
bool pointer_visible() { return machine.pointer_count == 0; }
const std::string& stdout_text() { return machine.stdout_text; }
const std::string& stderr_text() { return machine.stderr_text; }

// Puts a key in directly, without the script and without moving time; a full buffer drops it, as
// in apply.
void push_key(platform::Key key) {
    if (machine.keys.size() < platform::keyboard_buffer_size) machine.keys.push_back(key);
}

void set_mouse(platform::MouseState state) { machine.mouse = state; }

std::string console_text() {
    std::string text;
    for (const auto& row : platform::text_console.cells) {
        for (const auto& cell : row) platform::append_utf8(text, platform::cp437_to_unicode(cell.character));
        text += '\n';
    }
    return text;
}

// Two hexadecimal digits for each cell, background first: background 1 with foreground 15 gives
// "1f". The masks keep the index inside the table of sixteen digits.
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

// Writes the picture, the characters and the colors of the same moment. The results are joined
// only at the end, so one file that fails does not keep the others from being written.
bool dump(const std::string& name) {
    std::string base = machine.options.out_dir + "/" + name;
    bool png = platform::write_indexed_png(base + ".png", machine.surface, platform::surface_width,
                                           platform::surface_height, machine.palette);
    bool txt = write_text_file(base + ".txt", console_text());
    bool attr = write_text_file(base + ".attr", console_attributes());
    if (!(png && txt && attr)) std::fprintf(stderr, "tarvel2-headless: cannot write the dump %s\n", base.c_str());
    return png && txt && attr;
}

}  // namespace headless

namespace platform {

using headless::machine;

// Palette entries set before this call are lost: the program must set its own colors after it.
void enter_graphics_mode() {
    std::memset(machine.surface, 0, sizeof machine.surface);
    vga_default_palette(machine.palette);
    machine.graphics_mode = true;
}

uint8_t* surface() { return machine.surface; }

void set_palette_entry(int index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index < 0 || index > 255) return;
    // A color part has six bits, 0 to 63; higher bits are cut off, so 64 becomes 0.
    machine.palette[index][0] = red & 63;
    machine.palette[index][1] = green & 63;
    machine.palette[index][2] = blue & 63;
}

// The surface and the palette keep their contents; only the console starts afresh.
void enter_text_mode() {
    machine.graphics_mode = false;
    text_console_reset();
}

// Standard output counts as redirected: it goes to the host's, never into the console.
void stdout_write(const char* bytes, size_t count) {
    std::string text = cp437_to_host_text(bytes, count);
    // Kept after conversion and whether or not it is echoed, so stdout_text gives the same text
    // either way.
    machine.stdout_text += text;
    if (machine.options.echo_stdout) std::fwrite(text.data(), 1, text.size(), stdout);
}

void report_problem(const char* text) {
    machine.stderr_text += text;
    machine.stderr_text += '\n';
    if (machine.options.echo_stdout) std::fprintf(stderr, "tarvel2: %s\n", text);
}

uint16_t equipment_word() { return machine.options.equipment; }

bool key_in_buffer() {
    // The poll comes before the look, so a key that falls due during this very poll is already
    // seen.
    headless::poll();
    return !machine.keys.empty();
}

Key take_key() {
    headless::poll();
    // Waiting on an empty buffer: time jumps to the script's next event.
    while (machine.keys.empty()) {
        const auto& events = machine.script.events;
        if (machine.next_event >= events.size())
            throw headless::Stop{headless::status_no_more_keys,
                                 "the program waits for a key and the script has no more"};
        // Each pass delivers at least the next event or throws at the limit. A mouse change or a
        // dump leaves the buffer empty, and the loop goes on to the event after it.
        headless::advance_to(std::max(machine.now_us, events[machine.next_event].time_us));
    }
    Key key = machine.keys.front();
    machine.keys.pop_front();
    return key;
}

void mouse_reset() { machine.pointer_count = -1; }

void mouse_show() {
    // The count never rises above 0, but hides add up: after two hides from 0 it is -2, and two
    // shows are needed before the pointer is visible again.
    if (machine.pointer_count < 0) ++machine.pointer_count;
}

void mouse_hide() { --machine.pointer_count; }

MouseState mouse_read() {
    headless::poll();
    return machine.mouse;
}

uint32_t clock_ticks() {
    headless::poll();
    return ticks_at(machine.now_us);
}

uint32_t calendar_seconds() {
    headless::poll();
    return calendar_seconds_at(machine.options.hundredths, machine.now_us);
}

int time_of_day_hundredths() {
    headless::poll();
    return hundredths_at(machine.options.hundredths, machine.now_us);
}

// Widened before the multiplication, since 5,000,000 ms in microseconds no longer fits 32 bits.
// Keys that fall due during the delay wait in the buffer.
void delay(uint32_t ms) { headless::advance_to(machine.now_us + uint64_t{ms} * 1000); }

// Leaves by an exception, so the program's stack unwinds up to run, which takes the status from
// it.
[[noreturn]] void exit_program(int status) { throw ProgramExit{status}; }

}  // namespace platform
