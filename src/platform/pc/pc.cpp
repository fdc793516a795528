#include "platform/pc/pc.h"

#include <cstring>

#include "platform/pc/machine_time.h"
#include "platform/pc/pc_calls.h"
#include "platform/pc/text_console.h"
#include "platform/pc/vga_palette.h"

namespace platform {

Pc pc;

namespace {

// Every poll of the machine's state stands for poll_cost_us of machine time.
void poll() {
    pc.now_us += poll_cost_us;
    pc_calls::polled();
}

}  // namespace

void pc_start(uint16_t equipment, int start_hundredths) {
    std::memset(&pc, 0, sizeof pc);
    vga_default_palette(pc.palette);
    pc.equipment = equipment;
    pc.start_hundredths = start_hundredths;
    pc.pointer_count = -1;
    text_console_reset();
}

bool pc_type_key(Key key) {
    if (pc.key_count == keyboard_buffer_size) return false;
    pc.keys[(pc.first_key + pc.key_count) % keyboard_buffer_size] = key;
    ++pc.key_count;
    return true;
}

void pc_move_mouse(MouseState state) {
    pc.pressed_since_read |= static_cast<uint8_t>(state.buttons & ~pc.mouse.buttons);
    pc.mouse = state;
}

bool pc_pointer_visible() { return pc.pointer_count == 0; }

uint64_t pc_mouse_change_time(uint64_t now_us, MouseState mouse, const MouseChange& last) {
    return mouse.buttons != last.mouse.buttons && last.time_us + 1000 > now_us ? last.time_us + 1000 : now_us;
}

// --- The platform calls -----------------------------------------------------------------

void enter_graphics_mode() {
    std::memset(pc.surface, 0, sizeof pc.surface);
    vga_default_palette(pc.palette);
    pc.graphics_mode = true;
    pc_calls::mode_entered();
}

uint8_t* surface() { return pc.surface; }

void set_palette_entry(int index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index < 0 || index > 255) return;
    pc.palette[index][0] = red & 63;
    pc.palette[index][1] = green & 63;
    pc.palette[index][2] = blue & 63;
}

void enter_text_mode() {
    pc.graphics_mode = false;
    text_console_reset();
    pc_calls::mode_entered();
}

void stdout_write(const char* bytes, size_t count) { pc_calls::write_stdout(bytes, count); }

void report_problem(const char* text) { pc_calls::report_problem(text); }

uint16_t equipment_word() { return pc.equipment; }

bool key_in_buffer() {
    poll();
    pc_calls::keyboard_polled();
    return pc.key_count > 0;
}

Key take_key() {
    poll();
    pc_calls::keyboard_polled();
    if (pc.key_count == 0) pc_calls::wait_for_key();
    Key key = pc.keys[pc.first_key];
    pc.first_key = (pc.first_key + 1) % keyboard_buffer_size;
    --pc.key_count;
    pc_calls::key_taken();
    return key;
}

void mouse_reset() {
    pc.pointer_count = -1;
    pc.pressed_since_read = 0;
    pc_calls::pointer_changed();
}

void mouse_show() {
    if (pc.pointer_count < 0) ++pc.pointer_count;
    pc_calls::pointer_changed();
}

void mouse_hide() {
    --pc.pointer_count;
    pc_calls::pointer_changed();
}

MouseState mouse_read() {
    poll();
    return pc.mouse;
}

uint8_t mouse_read_buttons() {
    poll();
    uint8_t buttons = pc.mouse.buttons | pc.pressed_since_read;
    pc.pressed_since_read = 0;
    return buttons;
}

uint32_t clock_ticks() {
    poll();
    return ticks_at(pc.now_us);
}

uint32_t calendar_seconds() {
    poll();
    return calendar_seconds_at(pc.start_hundredths, pc.now_us);
}

int time_of_day_hundredths() {
    poll();
    return hundredths_at(pc.start_hundredths, pc.now_us);
}

void delay(uint32_t ms) { pc_calls::wait_until(pc.now_us + uint64_t{ms} * 1000); }

[[noreturn]] void exit_program(int status) { throw ProgramExit{status}; }

}  // namespace platform
