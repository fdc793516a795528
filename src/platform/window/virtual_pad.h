// A pad for the window tests. With TARVEL2_VIRTUAL_PAD set, the program plugs in one of SDL's
// virtual pads at start, and a test works it through a property of the window:
//   xprop -id WINDOW -f TARVEL2_VIRTUAL_PAD 8s -set TARVEL2_VIRTUAL_PAD "dpleft 1"
// holds a button (SDL's names: a, b, x, y, back, start, dpup, dpleft...), "dpleft 0" lets go,
// "leftx -32768" leans the stick, "unplug" and "plug" take the pad out and put it back.
#pragma once

#include <SDL_syswm.h>

namespace window {

// After the pads are started: plugs the pad in when the environment asks for it.
void virtual_pad_start();
// A message of the window's system, which may be the test's.
void virtual_pad_message(const SDL_SysWMmsg& message);

}  // namespace window
