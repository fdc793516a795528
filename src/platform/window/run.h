// The program players run: the game on the real machine, in a window.
#pragma once

#include "platform/window/options.h"

namespace window {

// Runs the whole program once and returns its exit status.
int run(const Options& options);

}  // namespace window
