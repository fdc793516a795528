// What the window program knows beyond the PC: its options and how it was started.
#pragma once

#include "platform/window/options.h"

namespace window {

struct Session {
    Options options;
    bool stats = false;              // TARVEL2_STATS: the figures are kept and told at the end
    bool stdout_to_console = false;  // standard output is the terminal that shows the console
    bool stderr_to_terminal = false;
};

extern Session session;

}  // namespace window
