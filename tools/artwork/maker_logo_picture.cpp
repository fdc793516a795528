// korlogo.pcx: the maker's mark, an orchard in a round medallion over its name, which is the
// same in every language, and its motto.
#include "lettering.h"
#include "orchard.h"
#include "pictures.h"

namespace art {

namespace {

constexpr int centre_x = 160, centre_y = 74, radius = 52;

// Compares squares, so no root is needed; the half pixel added to r rounds the edge. With r at 52
// the limit is 2756.25: a pixel 52 across and 7 down gives 2753 and is in, 8 down gives 2768 and
// is out.
bool inside(int x, int y, double r) {
    double dx = x - centre_x, dy = y - centre_y;
    return dx * dx + dy * dy <= (r + 0.5) * (r + 0.5);
}

void paint_medallion(Canvas& canvas) {
    // The scene gets a canvas of its own because the sky and hills run far past the circle; only
    // what lies within the radius is copied over.
    Canvas scene;
    paint_sky(scene, 0, 199, BLUES, 7, 15, 0);
    shaded_ball(scene, centre_x + 24, centre_y - 28, 9, YELLOWS, 11, 15);
    paint_hill(scene, centre_x - 40, centre_y + 18, 90, 40, GREENS, 11, 4);
    paint_hill(scene, centre_x + 50, centre_y + 28, 80, 36, GREENS, 9, 3);
    paint_tree(scene, centre_x - 30, centre_y + 40, 16, REDS, 7);
    paint_tree(scene, centre_x + 22, centre_y + 44, 21, REDS, 11);
    paint_tree(scene, centre_x - 2, centre_y + 52, 12, ORANGES, 3);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Tested from the middle outwards, so each ring takes only what the smaller circles
            // refused: gold to 54 and 56, then ink to 57. Pixels further out keep the night
            // gradient laid down before.
            if (inside(x, y, radius)) plot(canvas, x, y, pixel_at(scene, x, y));
            else if (inside(x, y, radius + 2)) plot(canvas, x, y, shade(GOLDS, y < centre_y ? 13 : 8));
            else if (inside(x, y, radius + 4)) plot(canvas, x, y, shade(GOLDS, y < centre_y ? 8 : 4));
            else if (inside(x, y, radius + 5)) plot(canvas, x, y, ink);
        }
    }
}

}  // namespace

Canvas paint_maker_logo(Language language) {
    Canvas canvas;
    vertical_gradient(canvas, 0, 0, 319, 199, NIGHTS, 0, 3);
    paint_medallion(canvas);
    LetterStyle name = gold_title_style(2);
    name.fill_bottom = 6;
    name.outline = shade(GOLDS, 1);
    letter_centred(canvas, 160, 142, "Atelier du Verger", name);
    LetterStyle motto;
    motto.font = &small_font();
    motto.fill = GREENS;
    motto.fill_top = 14;
    motto.fill_bottom = 10;
    letter_centred(canvas, 160, 176, say(language, "des jeux qui ont du fruit", "games that bear fruit"), motto);
    return canvas;
}

}  // namespace art
