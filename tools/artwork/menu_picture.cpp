// menu.pcx: the main menu. A click counts with the left button at x 93 and over (the mouse
// reaches no further than x 255) in one of four bands of rows; each entry fills its band.
#include "fruit_art.h"
#include "frames.h"
#include "lettering.h"
#include "pictures.h"

namespace art {

namespace {

struct Entry {
    int top;  // first row of its band; a band is 16 rows
    const char* function_key;
    const char* letter_key;
    const char* french;
    const char* english;
};

// The letter keys are the game's in both languages.
constexpr Entry entries[] = {
    {80, "F1", "N", "Nouvelle partie", "New game"},
    {99, "F2", "O", "Options", "Options"},
    {118, "F3", "H", "Meilleurs scores", "High scores"},
    {137, "F4", "Q", "Quitter", "Quit"},
};

constexpr int entry_left = 93, entry_right = 255, band_rows = 16;

void paint_entry(Canvas& canvas, const Entry& entry, Language language) {
    const int top = entry.top, bottom = entry.top + band_rows - 1;
    vertical_gradient(canvas, entry_left, top, entry_right, bottom, SLATES, 8, 4);
    frame_box(canvas, entry_left, top, entry_right, bottom, shade(GOLDS, 6));
    bevel(canvas, entry_left + 1, top + 1, entry_right - 1, bottom - 1, 1, shade(SLATES, 12), shade(SLATES, 1));
    int x = entry_left + 4;
    x += key_cap(canvas, x, top + 2, entry.function_key) + 2;
    x += key_cap(canvas, x, top + 2, entry.letter_key);
    LetterStyle style;
    style.font = &title_font();
    style.fill = GOLDS;
    style.fill_top = 15;
    style.fill_bottom = 8;
    style.outline = ink;
    int label_centre = (x + 4 + entry_right - 3) / 2;
    letter_centred(canvas, label_centre, top + 3, say(language, entry.french, entry.english), style);
}

// A falling piece of three fruits, drawn twice the size of the game's cells.
void paint_piece(Canvas& canvas, int x, int y, int bottom, int middle, int top) {
    paint_fruit(canvas, x, y, top, 2);
    paint_fruit(canvas, x, y + 20, middle, 2);
    paint_fruit(canvas, x, y + 40, bottom, 2);
}

}  // namespace

Canvas paint_menu(Language language) {
    Canvas canvas;
    paint_trellis(canvas, 0, 0, 319, 199);
    paint_game_name(canvas, 160, 14, 4);
    for (const Entry& entry : entries) paint_entry(canvas, entry, language);
    paint_piece(canvas, 36, 86, 0, 1, 2);
    paint_piece(canvas, 266, 80, 3, 0, 1);
    letter_centred(canvas, 160, 166,
                   say(language, "Choisissez au clavier ou à la souris", "Choose with the keyboard or the mouse"),
                   hint_style(SLATES));
    LetterStyle signature = hint_style(GOLDS);
    signature.fill_top = 12;
    signature.fill_bottom = 8;
    letter_centred(canvas, 160, 184, "Atelier du Verger 1998", signature);
    return canvas;
}

}  // namespace art
