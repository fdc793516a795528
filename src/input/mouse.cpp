#include "input/mouse.h"

#include "platform/platform.h"

void mouse_reset() { platform::mouse_reset(); }

void mouse_show() { platform::mouse_show(); }

void mouse_hide() { platform::mouse_hide(); }

// KEPT: only nine bits of the position are kept, so columns 256 to 319 come back as 0 to 63.
int mouse_x() { return platform::mouse_read().x & 0x1FF; }

int mouse_y() { return platform::mouse_read().y; }

uint8_t mouse_buttons() { return platform::mouse_read_buttons() & 3; }
