// tarvel2.pcx: the title screen, the game's name over an orchard at dusk with fruit falling
// in threes.
#include "fruit_art.h"
#include "frames.h"
#include "lettering.h"
#include "orchard.h"
#include "pictures.h"

namespace art {

Canvas paint_title_screen() {
    Canvas canvas;
    paint_sky(canvas, 0, 199, DUSKS, 0, 13, 60);
    paint_hill(canvas, 60, 150, 170, 50, GREENS, 6, 1);
    paint_hill(canvas, 270, 160, 150, 40, GREENS, 5, 1);
    paint_tree(canvas, 34, 186, 18, REDS, 21);
    paint_tree(canvas, 288, 190, 22, ORANGES, 5);
    paint_tree(canvas, 236, 196, 12, YELLOWS, 9);
    // Three pieces on their way down, at twice the size of the game's cells.
    struct Piece {
        int x, y, fruits[3];
    };
    const Piece pieces[] = {{70, 124, {0, 1, 2}}, {150, 138, {3, 3, 1}}, {230, 116, {2, 0, 3}}};
    for (const Piece& piece : pieces)
        for (int i = 0; i < 3; ++i) paint_fruit(canvas, piece.x, piece.y - 20 * i, piece.fruits[i], 2);
    paint_game_name(canvas, 160, 14, 5);
    letter_centred(canvas, 160, 188, "Atelier du Verger 1998", hint_style(CREAMS));
    return canvas;
}

}  // namespace art
