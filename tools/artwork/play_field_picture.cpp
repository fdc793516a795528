// fond.pcx: the play field. The game draws the cells into the well at x 40 to 189, the
// next piece into the preview at (15, 11)-(24, 40), and the three counters' digits into
// their boxes; all of these must start out as they look when empty.
#include "fruit_art.h"
#include "frames.h"
#include "lettering.h"
#include "pictures.h"

namespace art {

namespace {

// The well's walls. An empty cell in the last column also paints x 190, so the black
// runs one column further on that side, and on the other for balance.
void paint_well(Canvas& canvas) {
    for (int side = 0; side < 2; ++side) {
        int x1 = side == 0 ? 32 : 191, x2 = x1 + 6;
        vertical_gradient(canvas, x1, 0, x2, 199, SLATES, 9, 5);
        for (int y = 0; y < 200; ++y) {
            plot(canvas, x1, y, shade(SLATES, 12));
            plot(canvas, x2, y, shade(SLATES, 1));
            plot(canvas, side == 0 ? x2 - 1 : x1 + 1, y, shade(GOLDS, 7));
        }
        // Joints between the stones.
        for (int y = 11; y < 200; y += 24) {
            line(canvas, x1 + 1, y, x2 - 1, y, shade(SLATES, 2));
            line(canvas, x1 + 1, y + 1, x2 - 1, y + 1, shade(SLATES, 10));
        }
    }
    fill_box(canvas, 39, 0, 190, 199, BLACK);
}

void paint_preview(Canvas& canvas, Language language) {
    raised_panel(canvas, 4, 4, 31, 58);
    sunken_box(canvas, 14, 10, 25, 41, BLACK);
    LetterStyle label = hint_style(GOLDS);
    label.fill_bottom = 10;
    letter_centred(canvas, 18, 45, say(language, "Suite", "Next"), label);
}

// A counter's box, showing zeros as the game starts.
void paint_counter(Canvas& canvas, int digits_x, int digits_y, int digits) {
    sunken_box(canvas, digits_x - 2, digits_y - 2, digits_x + 9 * digits + 1, digits_y + 11, counter_box);
    for (int i = 0; i < digits; ++i) paint_counter_digit(canvas, digits_x + 9 * i, digits_y, 0);
}

LetterStyle label_style() {
    LetterStyle style;
    style.font = &title_font();
    style.fill = GOLDS;
    style.fill_top = 15;
    style.fill_bottom = 7;
    style.outline = ink;
    style.shadow = shade(SLATES, 1);
    return style;
}

// A counter's name, ending where the French one, at french_x, ends: a little before its box.
void counter_label(Canvas& canvas, int french_x, int y, const char* french, const char* english, Language language) {
    const char* text = say(language, french, english);
    const Font& font = title_font();
    letter(canvas, french_x + text_width(font, french) - text_width(font, text), y, text, label_style());
}

// An engraved line across the panel with a gold stud in its middle.
void separator(Canvas& canvas, int y) {
    line(canvas, 210, y, 312, y, shade(SLATES, 1));
    line(canvas, 210, y + 1, 312, y + 1, shade(SLATES, 9));
    fill_box(canvas, 259, y - 1, 262, y + 2, shade(GOLDS, 9));
    plot(canvas, 259, y - 1, shade(GOLDS, 14));
    plot(canvas, 262, y + 2, shade(GOLDS, 4));
}

void paint_key_help(Canvas& canvas, int x, int y, Language language) {
    struct Hint {
        const char* keys_french;
        const char* keys_english;
        const char* french;
        const char* english;
    };
    const Hint hints[] = {
        {"← →", "← →", "déplacer", "move"}, {"↑", "↑", "tourner", "turn"}, {"↓", "↓", "descendre", "drop"},
        {"+ -", "+ -", "niveau", "level"},  {"p", "p", "pause", "pause"},  {"Échap", "Esc", "quitter", "quit"},
    };
    for (const Hint& hint : hints) {
        plain_text(canvas, x, y, say(language, hint.keys_french, hint.keys_english), small_font(), shade(GOLDS, 13));
        plain_text(canvas, x + 36, y, say(language, hint.french, hint.english), small_font(), shade(SLATES, 14));
        y += 9;
    }
}

}  // namespace

Canvas paint_play_field(Language language) {
    Canvas canvas;
    paint_trellis(canvas, 0, 0, 319, 199);
    paint_well(canvas);
    paint_preview(canvas, language);
    raised_panel(canvas, 203, 0, 319, 199);
    // The digits' places: score (225, 20) ten digits, level (295, 70) two, cells cleared
    // (275, 120) four.
    paint_counter(canvas, 225, 20, 10);
    paint_counter(canvas, 295, 70, 2);
    paint_counter(canvas, 275, 120, 4);
    letter_centred(canvas, 270, 4, "Score", label_style());
    counter_label(canvas, 236, 70, "Niveau", "Level", language);
    counter_label(canvas, 226, 120, "Cases", "Cells", language);
    separator(canvas, 49);
    separator(canvas, 99);
    separator(canvas, 137);
    paint_key_help(canvas, 212, 143, language);
    return canvas;
}

}  // namespace art
