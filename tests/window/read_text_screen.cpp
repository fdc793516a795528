// Reads a picture of the text screen back into its characters, through the PC font: 720x400
// pixels of 8-bit red, green and blue on standard input (as ImageMagick's "rgb:-" writes
// them), 25 lines of 80 characters in UTF-8 on standard output. Each cell is split into its
// two colours and matched to the glyph, or the inverted glyph, that differs least from it.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/pc_font.h"
#include "platform/pc/text_screen.h"

namespace {

using platform::text_cell_height;
using platform::text_cell_width;
using platform::text_screen_width;

int brightness(const uint8_t* rgb) { return rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11; }

uint8_t read_cell(const std::vector<uint8_t>& rgb, int column, int row) {
    // The cell's 8 glyph columns as rows of bits, lit where brighter than the middle of its
    // darkest and brightest pixels.
    int values[text_cell_height][8];
    int lowest = 1 << 30, highest = -1;
    for (int y = 0; y < text_cell_height; ++y)
        for (int x = 0; x < 8; ++x) {
            size_t at = (size_t(row * text_cell_height + y) * text_screen_width + size_t(column * text_cell_width + x)) * 3;
            values[y][x] = brightness(&rgb[at]);
            lowest = std::min(lowest, values[y][x]);
            highest = std::max(highest, values[y][x]);
        }
    // A cell of one colour reads as a space, not as whichever empty glyph comes first.
    if (highest == lowest) return ' ';
    int middle = (lowest + highest) / 2;
    uint8_t lit[text_cell_height] = {};
    for (int y = 0; y < text_cell_height; ++y)
        for (int x = 0; x < 8; ++x)
            if (values[y][x] > middle) lit[y] |= static_cast<uint8_t>(0x80 >> x);
    uint8_t best = ' ';
    int best_errors = text_cell_height * 8 + 1;
    for (int glyph = 0; glyph < 256; ++glyph) {
        int errors = 0, inverted_errors = 0;
        for (int y = 0; y < text_cell_height; ++y) {
            errors += std::popcount(static_cast<unsigned>(platform::pc_font[glyph][y] ^ lit[y]));
            inverted_errors += std::popcount(static_cast<unsigned>(static_cast<uint8_t>(~platform::pc_font[glyph][y]) ^ lit[y]));
        }
        errors = std::min(errors, inverted_errors);
        if (errors < best_errors) {
            best_errors = errors;
            best = static_cast<uint8_t>(glyph);
        }
    }
    return best;
}

}  // namespace

int main() {
    std::vector<uint8_t> rgb(size_t(text_screen_width) * platform::text_screen_height * 3);
    if (std::fread(rgb.data(), 1, rgb.size(), stdin) != rgb.size()) {
        std::fprintf(stderr, "read_text_screen: expected 720x400 RGB pixels on standard input\n");
        return 2;
    }
    for (int row = 0; row < platform::console_rows; ++row) {
        std::string line;
        for (int column = 0; column < platform::console_columns; ++column)
            platform::append_utf8(line, platform::cp437_to_unicode(read_cell(rgb, column, row)));
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
