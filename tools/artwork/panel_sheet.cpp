// autres.pcx: the sheet of the two panels drawn over the well. The pause panel at
// (159, 71)-(291, 125) is drawn opaque; the game-over panel at (6, 6)-(76, 54) is drawn
// with colour 0 left out, so its own dark parts use a black that is not colour 0.
#include "frames.h"
#include "lettering.h"
#include "pictures.h"

namespace art {

namespace {

// The gold title with a close ink shadow; embossed only when scaled up.
LetterStyle headline(int scale) {
    LetterStyle style = gold_title_style(scale);
    style.fill_bottom = 6;
    style.shadow = ink;
    style.shadow_offset = 1;
    style.emboss = scale > 1;
    return style;
}

void paint_pause_panel(Canvas& canvas, Language language) {
    const int x1 = 159, y1 = 71, x2 = 291, y2 = 125;
    raised_panel(canvas, x1, y1, x2, y2);
    letter_centred(canvas, (x1 + x2) / 2, y1 + 7, "Pause", headline(2));
    letter_centred(canvas, (x1 + x2) / 2, y1 + 36, say(language, "appuyez sur une touche", "press any key"),
                   hint_style(CREAMS));
}

void paint_game_over_panel(Canvas& canvas, Language language) {
    const int x1 = 6, y1 = 6, x2 = 76, y2 = 54;
    // Round corners: what is left colour 0 lets the fruit show.
    fill_rounded(canvas, x1, y1, x2, y2, 6, shade(GOLDS, 7));
    fill_rounded(canvas, x1 + 1, y1 + 1, x2 - 1, y2 - 1, 5, ink);
    fill_rounded(canvas, x1 + 2, y1 + 2, x2 - 2, y2 - 2, 4, shade(REDS, 3));
    vertical_gradient(canvas, x1 + 4, y1 + 4, x2 - 4, y2 - 4, REDS, 5, 1);
    fill_rounded(canvas, x1 + 2, y1 + 2, x2 - 2, y1 + 3, 1, shade(REDS, 7));
    const int centre = (x1 + x2) / 2;
    letter_centred(canvas, centre, y1 + 12, say(language, "Partie", "Game"), headline(1));
    letter_centred(canvas, centre, y1 + 27, say(language, "terminée", "over"), headline(1));
}

}  // namespace

Canvas paint_panel_sheet(Language language) {
    Canvas canvas;
    paint_pause_panel(canvas, language);
    paint_game_over_panel(canvas, language);
    return canvas;
}

}  // namespace art
