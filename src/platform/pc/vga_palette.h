// The VGA's colours: the palette that the 320x200 256-colour mode sets (the 16 PC colours,
// a grey ramp and the hue wheels) in 6-bit components, and the DAC's 8 bits of each.
#pragma once

#include <cstdint>

namespace platform {

// The 16 colours of the PC's text mode, also the first 16 entries of the default palette.
extern const uint8_t pc_colours[16][3];

void vga_default_palette(uint8_t palette[256][3]);

// A 6-bit palette component as 8 bits, rounded.
inline uint8_t palette_component_8bit(uint8_t component) { return static_cast<uint8_t>((component * 255 + 31) / 63); }

}  // namespace platform
