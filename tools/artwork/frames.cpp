/*
 * Composes backdrops, panels and the game's name from the canvas shapes and the lettering. Each
 * function paints its fill first and then edges or text over it, so the order of calls inside
 * matters. Nothing is kept between calls.
 */
#include "frames.h"

#include "lettering.h"

namespace art {

void paint_trellis(Canvas& canvas, int x1, int y1, int x2, int y2) {
    vertical_gradient(canvas, x1, y1, x2, y2, NIGHTS, 5, 2);
    // Diagonal laths every 16 pixels, both ways: lighter where they cross.
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            bool rising = (x + y) % 16 == 0;
            // x - y is negative below the main diagonal, and so is its remainder in C++; adding 16
            // brings it into 0 to 15, so -5 becomes 11.
            bool falling = ((x - y) % 16 + 16) % 16 == 0;
            if (!rising && !falling) continue;
            uint8_t base = pixel_at(canvas, x, y);
            // Reads the shade back from the gradient already painted, so the laths keep its fading
            // and its dither. This counts on the shades of NIGHTS lying one after another in the
            // palette.
            int level = base - NIGHTS + (rising && falling ? 3 : 1);
            plot(canvas, x, y, shade(NIGHTS, level));
        }
    }
}

void raised_panel(Canvas& canvas, int x1, int y1, int x2, int y2) {
    vertical_gradient(canvas, x1, y1, x2, y2, SLATES, 6, 3);
    frame_box(canvas, x1, y1, x2, y2, shade(GOLDS, 6));
    bevel(canvas, x1 + 1, y1 + 1, x2 - 1, y2 - 1, 1, shade(SLATES, 11), shade(SLATES, 1));
}

void sunken_box(Canvas& canvas, int x1, int y1, int x2, int y2, uint8_t fill) {
    fill_box(canvas, x1, y1, x2, y2, fill);
    // Both edges lie outside the given box, so the fill keeps its full size and the caller must
    // leave two pixels free on every side.
    bevel(canvas, x1 - 2, y1 - 2, x2 + 2, y2 + 2, 1, shade(SLATES, 12), shade(SLATES, 0), false);
    bevel(canvas, x1 - 1, y1 - 1, x2 + 1, y2 + 1, 1, shade(SLATES, 8), ink, false);
}

int key_cap(Canvas& canvas, int x, int y, const char* name) {
    const Font& font = small_font();
    // Three columns before the name and two after it.
    int width = text_width(font, name) + 5;
    // Eleven rows: the face, a lit top and a shadowed bottom.
    fill_rounded(canvas, x, y, x + width - 1, y + 10, 1, shade(CREAMS, 13));
    // The shadow stops one pixel short at each side, so the rounded bottom corners stay open; the
    // two plots below darken the ends of the row above them.
    fill_box(canvas, x + 1, y + 9, x + width - 2, y + 10, shade(CREAMS, 4));
    plot(canvas, x, y + 9, shade(CREAMS, 4));
    plot(canvas, x + width - 1, y + 9, shade(CREAMS, 4));
    plain_text(canvas, x + 3, y, name, font, ink);
    return width;
}

void paint_game_name(Canvas& canvas, int centre_x, int y, int scale) {
    const LetterStyle word = gold_title_style(scale);
    // A copy of the gold style, so outline, shadow, emboss and the bottom shade stay the same for
    // both parts.
    LetterStyle number = word;
    number.fill = REDS;
    number.fill_top = 14;
    const int gap = 5 * scale;
    int word_width = text_width(title_font(), "Tarvel", scale);
    int total = word_width + gap + text_width(title_font(), "2", scale);
    int x = centre_x - total / 2;
    letter(canvas, x, y, "Tarvel", word);
    letter(canvas, x + word_width + gap, y, "2", number);
}

}  // namespace art
