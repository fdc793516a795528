// The lettering of the pictures: two fonts of this game's own, larger and more shapely
// than the 5x8 font the game draws its table with, with French accents, and the styles
// (fill gradient, outline, shadow) they are painted in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace art {

struct Glyph {
    char32_t code;
    std::vector<std::string> rows;  // '#' set; rows from the top of the line
};

struct Font {
    int line_height;  // rows of a glyph, accents and descenders included
    int cap_top;      // first row of a capital
    int baseline;     // last row of a capital
    int space_width;
    int spacing;  // empty columns between two glyphs
    std::vector<Glyph> glyphs;
};

// A glyph as drawn: its rows from first_row down.
struct DrawnGlyph {
    char32_t code;
    int first_row;
    std::vector<std::string> rows;
};
Font make_font(int line_height, int cap_top, int baseline, int space_width, const std::vector<DrawnGlyph>& drawn);

// Capitals 9 rows high, stems two pixels wide.
const Font& title_font();
// Capitals 7 rows high, strokes one pixel wide.
const Font& small_font();

struct LetterStyle {
    const Font* font = nullptr;
    int scale = 1;
    Ramp fill = GOLDS;
    int fill_top = 15;     // shade at the top of a capital
    int fill_bottom = 6;   // shade at the baseline
    int outline = -1;      // colour around the letters, or -1 for none
    int shadow = -1;       // colour of the cast shadow, or -1
    int shadow_offset = 1; // down and right, in pixels
    bool emboss = false;   // lit upper edges, darker lower edges
};

// The screens' gold title: the title font embossed, outlined in ink, with a night shadow
// one scaled pixel away.
LetterStyle gold_title_style(int scale);
// The small lines of hints and captions: the small font in the light end of fill, with an
// ink shadow.
LetterStyle hint_style(Ramp fill);

int text_width(const Font& font, const std::string& text, int scale = 1);
// Paints text with the top of its line at y.
void letter(Canvas& canvas, int x, int y, const std::string& text, const LetterStyle& style);
void letter_centred(Canvas& canvas, int centre_x, int y, const std::string& text, const LetterStyle& style);
// One flat colour, no outline.
void plain_text(Canvas& canvas, int x, int y, const std::string& text, const Font& font, uint8_t colour);

}  // namespace art
