// fruits.pcx: the sheet the textures are cut from. Only the cut-out places matter; the rest
// stays colour 0.
#include "fruit_art.h"
#include "pictures.h"

namespace art {

Canvas paint_fruit_sheet() {
    Canvas canvas;
    // Fruit i at (0, 11i), one empty row between two.
    for (int fruit = 0; fruit < fruit_count; ++fruit) paint_fruit(canvas, 0, 11 * fruit, fruit);
    paint_joker(canvas, 21, 1);
    // Digit d at x 8d+1: nine columns at a pitch of eight, so the outer columns are shared
    // and stay the box colour.
    for (int digit = 0; digit < 10; ++digit) paint_counter_digit(canvas, 8 * digit + 1, 57, digit);
    // The blank tile at (305, 185) is an empty cell: colour 0, as the canvas starts.
    return canvas;
}

}  // namespace art
