// A picture the game cannot show ends it in the text mode with a message on standard output.
// Started from a desktop there is no terminal to show that text screen, so the message also
// comes up in a box on the desktop.
#pragma once

#include <string>

namespace window {

// The box's text when the program ends, or empty for no box: a box only when the game itself
// ended the program with a failure status (not a signal, not the window's closing), after
// printing why in the text mode, and no terminal shows the text screen. printed is what the
// game wrote on standard output since it last entered the text mode, as the host's text.
std::string fatal_message_box_text(bool ended_by_game, int status, bool terminal_shows_text,
                                   const std::string& printed);

}  // namespace window
