#include "fruit_art.h"

#include <string>

#include "lettering.h"

namespace art {

namespace {

struct FruitArt {
    const char* rows[10];
    std::vector<ArtKey> keys;
};

// Symbols: o outline, d shadow, m body, l light, h highlight, s stem, G g L leaf dark to
// light, k seeds, w rind.
const FruitArt fruits[fruit_count] = {
    // Cherries: two small balls on stems, dark red.
    {{".......Gg.",
      "......sGLg",
      ".....s.s..",
      "....s..s..",
      "...s..ooo.",
      ".ooo.ohlmo",
      "ohlmoolmmo",
      "olmmoommdo",
      "ommdo.ooo.",
      ".ooo......"},
     {{'o', shade(REDS, 2)}, {'d', shade(REDS, 5)}, {'m', shade(REDS, 8)}, {'l', shade(REDS, 11)},
      {'h', shade(REDS, 15)}, {'s', shade(GREENS, 9)}, {'G', shade(GREENS, 5)}, {'g', shade(GREENS, 9)},
      {'L', shade(GREENS, 13)}}},
    // Lemon: a wide spindle, bright yellow, pointed at both ends.
    {{"..........",
      ".......Gg.",
      "...ooooGL.",
      "..ohhllloo",
      ".ohllmmmmo",
      "oolmmmmmdo",
      ".ommmmmddo",
      "..oddddoo.",
      "...oooo...",
      ".........."},
     {{'o', shade(YELLOWS, 3)}, {'d', shade(YELLOWS, 8)}, {'m', shade(YELLOWS, 11)}, {'l', shade(YELLOWS, 13)},
      {'h', shade(YELLOWS, 15)}, {'G', shade(GREENS, 5)}, {'g', shade(GREENS, 9)}, {'L', shade(GREENS, 12)}}},
    // Grapes: a bunch of round berries, violet, narrowing downwards.
    {{".....s.Gg.",
      ".....sGLg.",
      "....s.....",
      ".hmohmohm.",
      ".mdomdomd.",
      ".ohmohmoo.",
      "..mdomdo..",
      "...ohmo...",
      "....md....",
      ".........."},
     {{'o', shade(PURPLES, 1)}, {'d', shade(PURPLES, 4)}, {'m', shade(PURPLES, 8)}, {'h', shade(PURPLES, 13)}, {'s', shade(BROWNS, 9)},
      {'G', shade(GREENS, 5)}, {'g', shade(GREENS, 9)}, {'L', shade(GREENS, 13)}}},
    // Pear: narrow neck, round belly, light green, on a brown stalk.
    {{".....s....",
      ".....sgL..",
      "....ooo.G.",
      "...ohlmo..",
      "...olmmo..",
      "..ohlmmmo.",
      ".ohlmmmmdo",
      ".olmmmmmdo",
      ".ommmmmddo",
      "..oddddoo."},
     {{'o', shade(GREENS, 3)}, {'d', shade(GREENS, 7)}, {'m', shade(GREENS, 10)}, {'l', shade(GREENS, 13)},
      {'h', shade(GREENS, 15)}, {'s', shade(BROWNS, 8)}, {'G', shade(GREENS, 5)}, {'g', shade(GREENS, 8)},
      {'L', shade(GREENS, 12)}}},
    // Watermelon: a half-moon slice, red flesh with black seeds in a green rind.
    {{"..........",
      "..........",
      "GwhhlllhwG",
      "GwlmmmkmwG",
      "GwmkmmmmwG",
      ".GwmmkmwG.",
      ".GgwmmwgG.",
      "..GgwwgG..",
      "...GGGG...",
      ".........."},
     {{'m', shade(REDS, 9)}, {'l', shade(REDS, 11)}, {'h', shade(REDS, 13)}, {'k', ink}, {'w', shade(CREAMS, 12)},
      {'g', shade(GREENS, 9)}, {'G', shade(GREENS, 5)}}},
};

const char* const joker_rows[10] = {
    ".pppppppp.",
    "pPPPyyPPPq",
    "pPPPyyPPPq",
    "pyyyhhyyyq",
    "pPyhwwhyPq",
    "pPPhwwhPPq",
    "pPPyhhyPPq",
    "pPyyPPyyPq",
    "pPyPPPPyPq",
    ".qqqqqqqq.",
};

}  // namespace

void paint_fruit(Canvas& canvas, int x, int y, int fruit, int scale) {
    paint_art(canvas, x, y, fruits[fruit].rows, 10, fruits[fruit].keys, scale);
}

void paint_joker(Canvas& canvas, int x, int y, int scale) {
    paint_art(canvas, x, y, joker_rows, 10,
              {{'p', shade(PURPLES, 11)}, {'P', shade(PURPLES, 6)}, {'q', shade(PURPLES, 2)}, {'y', shade(GOLDS, 11)},
               {'h', shade(GOLDS, 14)}, {'w', WHITE}},
              scale);
}

// Painted on a canvas of its own, so that the shading is the same wherever a digit goes:
// the game draws the one image at every place.
void paint_counter_digit(Canvas& canvas, int x, int y, int digit) {
    Canvas image{9, 10, std::vector<uint8_t>(9 * 10, counter_box)};
    LetterStyle style;
    style.font = &title_font();
    style.fill = GOLDS;
    style.fill_top = 15;
    style.fill_bottom = 10;
    letter(image, 1, 0, std::string(1, static_cast<char>('0' + digit)), style);
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
            plot(canvas, x + column, y + row, pixel_at(image, column, row));
}

}  // namespace art
