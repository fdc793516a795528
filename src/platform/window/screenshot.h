// F12: the surface as a PNG in the current directory, under the first free name.
#pragma once

#include <string>

namespace window {

// The loop's request (host_loop.h) for a screenshot, which F12 makes; a script's dumps are
// requests numbered from 0 (script_player.h), which a replay watched may bring.
constexpr int screenshot_request = -1;

// The name written, without ".png"; empty when none could be written (the player is told).
std::string write_screenshot();

}  // namespace window
