// The BIOS equipment word of the machine the program runs on, made from what the host lists.
#pragma once

#include <cstdint>

namespace window {

// The text mode the program starts in, as the word's bits 4-5 tell it.
enum class StartingTextMode : uint16_t { none = 0, colour_80x25 = 2, mono_80x25 = 3 };

// Coprocessor always; floppy drives, parallel and serial ports as the system lists them;
// the game port when a joystick or a pad is attached (the pads started first); the starting
// text mode.
uint16_t host_equipment_word(StartingTextMode text_mode);

}  // namespace window
