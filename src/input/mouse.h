// The mouse driver's reset, pointer and position calls.
#pragma once

#include <cstdint>

void mouse_reset();
void mouse_show();
void mouse_hide();
// The horizontal position in driver units, cut to its low nine bits (0 to 511).
int mouse_x();
int mouse_y();
uint8_t mouse_buttons();
