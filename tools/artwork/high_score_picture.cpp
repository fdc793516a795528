// highscor.pcx: the title and the light panel the game writes the table on, in colour 0
// with its 5x8 font, a row every 10 pixels from y 75, from x 55 to about 295. The name
// dialog drawn over it uses the PC colours 11, 12 and 15.
#include "fruit_art.h"
#include "frames.h"
#include "lettering.h"
#include "pictures.h"

namespace art {

namespace {

constexpr int panel_left = 44, panel_top = 56, panel_right = 304, panel_bottom = 179;
constexpr int first_row_y = 75, row_pitch = 10, rows = 10;

void paint_title(Canvas& canvas, Language language) {
    const char* title = say(language, "Meilleurs scores", "High scores");
    int width = text_width(title_font(), title, 2);
    letter_centred(canvas, 160, 12, title, gold_title_style(2));
    paint_fruit(canvas, 160 - width / 2 - 30, 12, 0, 2);
    paint_fruit(canvas, 160 + width / 2 + 10, 12, 2, 2);
}

void paint_table_panel(Canvas& canvas, Language language) {
    fill_rounded(canvas, panel_left - 3, panel_top - 3, panel_right + 3, panel_bottom + 3, 4, shade(GOLDS, 6));
    fill_rounded(canvas, panel_left - 2, panel_top - 2, panel_right + 2, panel_bottom + 2, 3, shade(BROWNS, 4));
    fill_rounded(canvas, panel_left, panel_top, panel_right, panel_bottom, 2, shade(CREAMS, 13));
    // Every other row a shade darker, so the eye keeps to a line across the table.
    for (int i = 0; i < rows; ++i) {
        int top = first_row_y - 2 + row_pitch * i;
        fill_box(canvas, panel_left + 3, top, panel_right - 3, top + row_pitch - 1,
                 shade(CREAMS, i % 2 == 0 ? 15 : 12));
    }
    // Column headings over the rank, the level, the score and the name.
    const Font& font = small_font();
    const uint8_t heading = shade(BROWNS, 5);
    auto centred = [&](int centre, const char* text) {
        plain_text(canvas, centre - text_width(font, text) / 2, panel_top + 4, text, font, heading);
    };
    centred(61, say(language, "Rang", "Rank"));
    centred(116, say(language, "Niv.", "Level"));
    centred(173, "Score");
    plain_text(canvas, 210, panel_top + 4, say(language, "Nom", "Name"), font, heading);
    line(canvas, panel_left + 3, first_row_y - 4, panel_right - 3, first_row_y - 4, shade(BROWNS, 8));
}

}  // namespace

Canvas paint_high_scores(Language language) {
    Canvas canvas;
    paint_trellis(canvas, 0, 0, 319, 199);
    paint_title(canvas, language);
    paint_table_panel(canvas, language);
    letter_centred(canvas, 160, 187, say(language, "appuyez sur une touche", "press any key"), hint_style(SLATES));
    return canvas;
}

}  // namespace art
