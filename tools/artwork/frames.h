// The frames, panels and backgrounds the screens share, so that they look like one game.
#pragma once

#include "canvas.h"

namespace art {

// The night-blue backdrop with a faint trellis of diamonds.
void paint_trellis(Canvas& canvas, int x1, int y1, int x2, int y2);
// A raised slate panel with a gold rim.
void raised_panel(Canvas& canvas, int x1, int y1, int x2, int y2);
// A box sunk into a panel: a two-pixel edge outside (x1, y1)-(x2, y2), filled with fill.
void sunken_box(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t fill);
// A small key cap with a name on it, its top-left at (x, y); returns its width.
int key_cap(Canvas& canvas, int x, int y, const char* name);

// The game's name, "Tarvel" in gold and its "2" in red, centred on centre_x with the top of
// its line at y, the title font scaled by scale.
void paint_game_name(Canvas& canvas, int centre_x, int y, int scale);

}  // namespace art
