// The built-in 5x8 pixel font of the graphics screen.
#pragma once

#include <cstdint>

// Draws text, which ends at its carriage return, with its first cell's top-left corner at
// (x, y). Direction 0 steps right, 1 steps down, anything else stays in place.
void draw_text(int32_t x, int32_t y, int32_t colour, const char* text, int32_t direction);
