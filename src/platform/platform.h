// The one interface between the game and the machine under it. Everything the game
// asks of the PC (the VGA surface and palette, the text console, the keyboard buffer,
// the mouse driver, the clocks, the equipment word, standard output and the way out)
// comes through these calls. The PC model (pc.h) implements them for every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Every poll of the machine's state (a keyboard test, a mouse call, a clock read)
// stands for this much machine time; the pace of the whole game follows from it.
constexpr uint64_t poll_cost_us = 100;

// --- Graphics: the 320x200 256-colour mode ---------------------------------------
constexpr int surface_width = 320;
constexpr int surface_height = 200;
constexpr int surface_size = surface_width * surface_height;

// Enters the graphics mode: the surface becomes all 0 and the palette the mode's default.
void enter_graphics_mode();
// The 64,000-byte surface, row by row from the top. Valid for the whole run.
uint8_t* surface();
// Sets one palette entry from 6-bit components (0 to 63).
void set_palette_entry(int index, uint8_t red, uint8_t green, uint8_t blue);

// --- Text mode: the 80x25 colour text console --------------------------------------
// Enters the 80x25 colour text mode: cleared to light grey on black, cursor at (1, 1).
void enter_text_mode();
// Clears the console with the current colours and puts the cursor at (1, 1).
void console_clear();
// Writes code page 437 bytes at the cursor: CR to column 1, LF one row down, a wrap
// after column 80 and a scroll at the bottom row.
void console_write(const char* bytes, size_t count);
void console_set_foreground(uint8_t colour);  // 0 to 15
void console_set_background(uint8_t colour);  // 0 to 7
// Moves the cursor to column, row, both counted from 1.
void console_goto(int column, int row);
int console_column();  // the cursor's column, from 1
int console_row();     // the cursor's row, from 1
// Formatted writing at the cursor.
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Standard output, in code page 437 bytes with "\r\n" line ends as the game writes them.
void stdout_write(const char* bytes, size_t count);
void stdout_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A message for the player on standard error, the host's own: never on the game's screens.
void report_problem(const char* text);

// --- The BIOS equipment word ----------------------------------------------------------
uint16_t equipment_word();

// --- The keyboard buffer (15 keys, as the PC's) -----------------------------------------
// A key is a character byte, or 0 with the scan code of a key that has no character.
struct Key {
    uint8_t character;
    uint8_t scan;
};
constexpr int keyboard_buffer_size = 15;
// Is a key in the buffer? A poll.
bool key_in_buffer();
// Takes the next key from the buffer, waiting for one when it is empty.
Key take_key();

// --- The mouse driver ---------------------------------------------------------------------
struct MouseState {
    int x;            // 0 to 639, driver units (two per pixel column)
    int y;            // 0 to 199
    uint8_t buttons;  // bit 0 left, bit 1 right
};
// Resets the driver; the pointer is hidden.
void mouse_reset();
// Show and hide nest as the driver counts them: visible while the count is 0.
void mouse_show();
void mouse_hide();
// Position and the buttons held now. A poll.
MouseState mouse_read();
// The buttons held now, and any pressed since the last call even if released since, so that
// a quick click is never missed. A poll.
uint8_t mouse_read_buttons();

// --- Clocks, all on machine time ------------------------------------------------------------
// PC timer ticks, 1,193,182 / 65,536 a second. A poll.
uint32_t clock_ticks();
// Calendar time in whole seconds. A poll.
uint32_t calendar_seconds();
// Hundredths of a second of the time of day, 0 to 99. A poll.
int time_of_day_hundredths();
// Blocks for ms milliseconds of machine time; keys typed meanwhile stay in the buffer.
void delay(uint32_t ms);

// --- Files -----------------------------------------------------------------------------------
// Opens an existing file for reading without ever waiting: null, with errno set, when it
// cannot be opened or is not an ordinary file (EISDIR for a directory, EINVAL for a pipe,
// a device or a socket).
std::FILE* open_regular_file(const char* name);
// The name of the file that the last open_regular_file opened, or tried last: under
// `language = en`, a picture's English file where that one opened. What the game says of a
// bad file names this one.
const char* opened_file_name();
// Rewrites the file's first size bytes while no other program updating it runs: change gets
// them as the file holds them now (zeros after its end; all zeros and found false when there
// is no file) and leaves the new contents in their place. A crash at any moment leaves either
// the old contents or the new ones; a link stays a link and the file where it points is
// rewritten. Returns false, leaving the old file as it was, when the file is not an ordinary
// one, cannot be read, or the new one cannot be written.
bool update_file(const char* name, size_t size, const std::function<void(uint8_t* contents, bool found)>& change);
// The same for a whole text of at most limit bytes, on the hosts with a disk: change gets the
// text as the file holds it now (empty and found false when there is none) and leaves the new
// text in its place, of any length. A longer file is left as it is (false, errno EFBIG), and a
// text that the change leaves as it was is not written again.
bool update_file(const char* name, size_t limit, const std::function<void(std::string& text, bool found)>& change);

// --- The port's settings that change the game -------------------------------------------
// Esc in a game goes back to the menu rather than ending the program.
bool escape_to_menu();
// The oddities players take for bugs are mended: keys typed while the game does not read the
// keyboard are dropped, an arrow never types a letter, a function key acts at once.
bool mended_keys();
// The game's texts show in English, and its pictures from data/en/ where one is there.
bool in_english();

// --- What the port keeps of each game ----------------------------------------------------
// A game begins, and ends: lost, once its score is in the table and saved, or left with Esc.
// name is what the player entered in the table (size bytes, padded with spaces), if anything.
// The port writes each game down as a replay; neither call moves machine time.
void game_begins();
void game_ends(uint32_t score, int level, const char* name, size_t size);

// --- The way out ------------------------------------------------------------------------------
// Ends the program with this status. The host's entry catches it, so a test process can
// run the whole program many times.
struct ProgramExit {
    int status;
};
[[noreturn]] void exit_program(int status);

// Thrown from a poll when the player closes the window: the program then ends as the quit
// action ends it, with the credits.
struct CloseRequested {};

}  // namespace platform
