// What the window program knows beyond the PC: its options and how it was started.
#pragma once

#include <string>

#include "platform/window/options.h"

namespace window {

struct Session {
    Options options;
    bool stats = false;               // TARVEL2_STATS: the figures are kept and told at the end
    bool stdout_to_console = false;   // standard output is the terminal that shows the console
    bool stderr_to_terminal = false;
    // What the game printed on standard output since it entered the text mode, as the host's text.
    std::string text_since_text_mode;
};

extern Session session;

}  // namespace window
