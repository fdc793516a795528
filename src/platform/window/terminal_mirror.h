// The text screens on the terminal that started the program: the console model drawn with
// ANSI colours and cursor moves in UTF-8, and the terminal put back as it was found.
#pragma once

#include <string>

namespace window {

enum class TerminalColours { none, mono, sixteen, true_colour };

// Takes the controlling terminal when the program runs in its foreground; false when
// there is none (nothing is then mirrored). It is put back at exit if not before.
bool terminal_open();
bool terminal_is_open();
// What the terminal shows, from what it says of itself (TERM, COLORTERM, NO_COLOR).
TerminalColours terminal_colours();
// Is the file descriptor this same terminal?
bool terminal_is(int fd);

// Brings the terminal up to date with the console model.
void terminal_mirror_console();

// A message to show once the terminal is put back, so that it does not tear the screen.
void terminal_hold_message(const std::string& text);

// The last picture of the console, the cursor left where the console has it, the
// terminal's settings as they were, then the held messages. Safe to call more than once.
void terminal_restore();
// The same from a signal handler: only the settings and the cursor, with async-signal-safe calls.
void terminal_restore_from_signal();
// Around a stop by Ctrl+Z, from its signal handler: the terminal as it was while the program
// is stopped, then the program's settings again and the whole screen drawn anew.
void terminal_resume_from_signal();

}  // namespace window
