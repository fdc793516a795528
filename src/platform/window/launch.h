// How the window program was launched: its options, and what its standard streams are.
#pragma once

#include "platform/window/options.h"

namespace window {

struct Launch {
    Options options;
    bool stats = false;              // TARVEL2_STATS: the figures are kept and told at the end
    bool stdout_to_console = false;  // standard output is the terminal that shows the console
    bool stderr_to_terminal = false;
};

extern Launch launch;

}  // namespace window
