// The fruits of the well, the joker and the counters' digits as pixel art, shared by the
// texture sheet and the pictures that show fruit.
#pragma once

#include "canvas.h"

namespace art {

constexpr int fruit_count = 5;

// Fruit 0 to 4 (cell codes 1 to 5) in a 10x10 cell whose top-left is (x, y), on colour 0.
void paint_fruit(Canvas& canvas, int x, int y, int fruit, int scale = 1);
// The joker tile, 10x10.
void paint_joker(Canvas& canvas, int x, int y, int scale = 1);

// The counters' boxes behind the digits: the digit images carry this colour around them,
// so the play field's boxes must be filled with it.
constexpr uint8_t counter_box = shade(NIGHTS, 1);
// Digit 0 to 9 as its 9x10 image: columns 0 and 8 stay the box's colour.
void paint_counter_digit(Canvas& canvas, int x, int y, int digit);

}  // namespace art
