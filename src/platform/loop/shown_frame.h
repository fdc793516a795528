// What the player is shown, in one form for every host: a frame of colour indexes and its
// palette, either the 320x200 surface or the 720x400 text screen drawn from the console with
// its blinking cursor. Each frame tells which rows changed since the one before, so that a
// host puts only those on its screen. No window here: the hosts draw the frames.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/pc.h"
#include "platform/pc/text_console.h"
#include "platform/pc/text_screen.h"

namespace platform {

// The VGA's cursor blinks every 16 frames of its 70 a second: lit this long, then dark as long.
constexpr uint64_t cursor_blink_us = 16 * 1000000 / 70;

// Is the cursor lit at this moment of the host's clock?
bool cursor_lit_at(uint64_t now_us);
// How long from now until the cursor next goes on or off.
uint64_t until_cursor_blink(uint64_t now_us);

struct Frame {
    bool text;                // the text screen, else the graphics mode
    int width;                // 320 or 720
    int height;               // 200 or 400
    const uint8_t* pixels;    // width x height colour indexes, rows top first
    uint8_t palette[256][3];  // 8-bit red, green, blue; in the text mode the 16 text colours, then black
    // The palette or the mode changed, or this is the first frame: every pixel is new.
    bool full;
    // The game's picture changed, not only the cursor's blink.
    bool picture_changed;
    // What changed since the frame before, bounds included: the rows first_row to last_row,
    // and within them nothing outside the columns first_column to last_column.
    int first_row;
    int last_row;
    int first_column;
    int last_column;

    bool changed() const { return first_row <= last_row; }
};

// What the last frame showed, to tell what the next one changes. Large: keep it static or on
// the heap.
struct ShownScreen {
    bool started;
    uint8_t surface[surface_size];
    uint8_t palette[256][3];  // as the PC has it, 6-bit
    TextConsole console;
    bool cursor_lit;
    uint8_t text_pixels[text_screen_width * text_screen_height];
    Frame frame;
};

// Brings the frame up to what the PC shows now, the text screen with its cursor lit or not,
// and returns it; nothing in it has changed when the picture stood still.
const Frame& next_frame(ShownScreen& shown, const Pc& pc, const TextConsole& console, bool cursor_lit);

// Is the text screen shown: the PC's text mode, or the setup screen over either mode?
bool text_shown();
// The console shown in the text screen: the setup screen's while it shows, else the PC's.
const TextConsole& shown_console();
// Brings the frame up to what the player is shown now, at this moment of the host's clock:
// the setup screen while it shows, without a cursor, else the PC.
const Frame& next_shown_frame(ShownScreen& shown, uint64_t host_us);

// The text screen's characters in UTF-8, its 25 lines joined by "\n", for whoever reads the
// screen rather than looks at it.
std::string text_screen_text(const TextConsole& console);

}  // namespace platform
