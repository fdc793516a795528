// present.pcx: "présente" (or "presents"), between the maker's mark and the title.
#include "fruit_art.h"
#include "lettering.h"
#include "pictures.h"

namespace art {

Canvas paint_presents(Language language) {
    Canvas canvas;
    vertical_gradient(canvas, 0, 0, 319, 199, NIGHTS, 0, 3);
    LetterStyle style = gold_title_style(3);
    style.outline = shade(GOLDS, 1);
    const char* word = say(language, "présente", "presents");
    int width = text_width(title_font(), word, 3);
    letter_centred(canvas, 160, 80, word, style);
    // A gold rule under the word, with a fruit at each end.
    int left = 160 - width / 2, right = 160 + width / 2;
    line(canvas, left, 120, right, 120, shade(GOLDS, 12));
    line(canvas, left + 1, 121, right + 1, 121, shade(GOLDS, 5));
    paint_fruit(canvas, left - 24, 110, 0, 2);
    paint_fruit(canvas, right + 6, 110, 3, 2);
    return canvas;
}

}  // namespace art
