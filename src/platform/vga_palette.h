// The palette that the 320x200 256-colour mode sets: the 16 PC colours, a grey ramp and
// the hue wheels, in 6-bit components.
#pragma once

#include <cstdint>

namespace platform {

void vga_default_palette(uint8_t palette[256][3]);

}  // namespace platform
