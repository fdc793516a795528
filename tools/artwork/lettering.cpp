/*
 * Turns UTF-8 text into pixels on a canvas. lay_out decodes the text and gives each glyph a
 * column, make_mask sets the letters' scaled pixels in a grid, and letter or plain_text colours
 * the canvas from that grid. text_width uses the same lay_out, so measured and painted widths
 * agree. A character without a glyph throws in both cases.
 */
#include "lettering.h"

#include <algorithm>
#include <stdexcept>

namespace art {

namespace {

std::u32string decode_utf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        // The lead byte keeps 5, 4 or 3 payload bits. For C3 A9, C3 leaves 3, then 3 * 64 + 41 =
        // 233, the code of é.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        // Text that ends in the middle of a character stops here at its last byte, and the step
        // below then ends the outer loop.
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

const Glyph* find_glyph(const Font& font, char32_t code) {
    for (const Glyph& glyph : font.glyphs)
        if (glyph.code == code) return &glyph;
    return nullptr;
}

// The widest row counts, as rows may differ in length and the blank ones make_font puts on top are
// empty.
int glyph_width(const Glyph& glyph) {
    size_t width = 0;
    for (const std::string& row : glyph.rows) width = std::max(width, row.size());
    return static_cast<int>(width);
}

// Where each character goes, in unscaled columns from the start of the text.
struct Placed {
    const Glyph* glyph;  // nullptr for a space
    int column;
};

// Returns the places and sets width to the columns used. Glyphs 3 and 4 wide with spacing 1 go to
// columns 0 and 4, and the width is 8.
std::vector<Placed> lay_out(const Font& font, const std::string& text, int& width) {
    std::vector<Placed> placed;
    int column = 0;
    for (char32_t code : decode_utf8(text)) {
        if (code == U' ') {
            // A space only moves the column on, so nothing is placed for it.
            column += font.space_width + font.spacing;
            continue;
        }
        const Glyph* glyph = find_glyph(font, code);
        if (!glyph) throw std::logic_error("a character the lettering has no glyph for");
        placed.push_back({glyph, column});
        column += glyph_width(*glyph) + font.spacing;
    }
    // Takes off the gap after the last character; for empty text that would be negative, so it
    // stops at 0.
    width = std::max(0, column - font.spacing);
    return placed;
}

// The letters' own pixels, scaled, on a grid with room around them for outline and shadow.
struct Mask {
    // Width and height include the margin on both sides.
    int width, height, margin;
    std::vector<uint8_t> set;
    // False outside the grid, so neighbours of edge pixels can be asked for without a check.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && set[static_cast<size_t>(y) * width + x];
    }
};

Mask make_mask(const Font& font, const std::string& text, int scale, int margin) {
    int text_columns = 0;
    std::vector<Placed> placed = lay_out(font, text, text_columns);
    Mask mask{text_columns * scale + 2 * margin, font.line_height * scale + 2 * margin, margin, {}};
    mask.set.assign(static_cast<size_t>(mask.width) * mask.height, 0);
    for (const Placed& p : placed) {
        for (size_t r = 0; r < p.glyph->rows.size(); ++r) {
            const std::string& row = p.glyph->rows[r];
            for (size_t c = 0; c < row.size(); ++c) {
                if (row[c] != '#') continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        int x = margin + (p.column + static_cast<int>(c)) * scale + dx;
                        int y = margin + static_cast<int>(r) * scale + dy;
                        // Written without a bounds check. It stays inside because lay_out counted
                        // every glyph's columns and make_font refuses glyphs with more rows than
                        // the line.
                        mask.set[static_cast<size_t>(y) * mask.width + x] = 1;
                    }
            }
        }
    }
    return mask;
}

// True for the letter's own pixels as well as the eight around each, so callers that want only the
// outline test the mask first.
bool near_mask(const Mask& mask, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (mask.at(x + dx, y + dy)) return true;
    return false;
}

}  // namespace

Font make_font(int line_height, int cap_top, int baseline, int space_width, const std::vector<DrawnGlyph>& drawn) {
    Font font{line_height, cap_top, baseline, space_width, 1, {}};
    for (const DrawnGlyph& d : drawn) {
        // Empty rows push the drawing down to first_row, so the rows of all glyphs count from the
        // top of the line.
        Glyph glyph{d.code, std::vector<std::string>(d.first_row, std::string())};
        glyph.rows.insert(glyph.rows.end(), d.rows.begin(), d.rows.end());
        if (static_cast<int>(glyph.rows.size()) > line_height) throw std::logic_error("a glyph taller than its line");
        font.glyphs.push_back(glyph);
    }
    return font;
}

int text_width(const Font& font, const std::string& text, int scale) {
    int width = 0;
    lay_out(font, text, width);
    // The letters alone: outline and shadow reach beyond this width.
    return width * scale;
}

void letter(Canvas& canvas, int x, int y, const std::string& text, const LetterStyle& style) {
    const Font& font = *style.font;
    const int scale = style.scale;
    // One pixel for the outline plus the shadow's shift. The grid then starts that much up and
    // left of (x, y), so the letters themselves begin at (x, y) whatever the style.
    const int margin = 1 + std::max(0, style.shadow_offset);
    Mask mask = make_mask(font, text, scale, margin);
    const int left = x - margin, top = y - margin;
    // The silhouette that casts the shadow: letters with their outline, or the bare letters when
    // outline is negative.
    auto outlined = [&](int mx, int my) { return style.outline >= 0 ? near_mask(mask, mx, my) : mask.at(mx, my); };

    // A pixel gets shadow when the silhouette, moved by the offset, covers it and the silhouette
    // in place does not.
    if (style.shadow >= 0) {
        for (int my = 0; my < mask.height; ++my)
            for (int mx = 0; mx < mask.width; ++mx)
                if (outlined(mx - style.shadow_offset, my - style.shadow_offset) && !outlined(mx, my))
                    plot(canvas, left + mx, top + my, static_cast<uint8_t>(style.shadow));
    }
    // Steps from the top of the capitals down to the baseline, at least 1 because it is a divisor
    // below. Eight rows of capitals at scale 2 give 15 steps.
    const int cap_rows = std::max(1, (font.baseline - font.cap_top + 1) * scale - 1);
    for (int my = 0; my < mask.height; ++my) {
        for (int mx = 0; mx < mask.width; ++mx) {
            if (!mask.at(mx, my)) {
                if (style.outline >= 0 && near_mask(mask, mx, my))
                    plot(canvas, left + mx, top + my, static_cast<uint8_t>(style.outline));
                continue;
            }
            // Accents above the capitals take the top shade and tails below the baseline the
            // bottom one, so the blend spans the capitals alone.
            int depth = std::clamp(my - margin - font.cap_top * scale, 0, cap_rows);
            // With fill 15 to 5 and 15 steps, depth 3 gives (240 * 12 + 80 * 3) / 15 = 208, shade
            // 13.
            int level16 = (style.fill_top * 16 * (cap_rows - depth) + style.fill_bottom * 16 * depth) / cap_rows;
            if (style.emboss) {
                // Upper edges go three shades lighter, lower edges two darker. A stroke one pixel
                // high is both and counts as an upper edge.
                if (!mask.at(mx, my - 1)) level16 += 3 * 16;
                else if (!mask.at(mx, my + 1)) level16 -= 2 * 16;
            }
            // The emboss can push shade 15 to 18, past the end of the ramp, so the level is held
            // to 0 to 15.
            level16 = std::clamp(level16, 0, 15 * 16);
            plot(canvas, left + mx, top + my, dithered_shade(style.fill, level16, left + mx, top + my));
        }
    }
}

void letter_centred(Canvas& canvas, int centre_x, int y, const std::string& text, const LetterStyle& style) {
    // The half is rounded down: a text 7 wide starts 3 pixels left of the centre.
    letter(canvas, centre_x - text_width(*style.font, text, style.scale) / 2, y, text, style);
}

LetterStyle gold_title_style(int scale) {
    LetterStyle style;
    style.font = &title_font();
    style.scale = scale;
    style.fill = GOLDS;
    style.fill_top = 15;
    style.fill_bottom = 5;
    style.outline = ink;
    style.shadow = shade(NIGHTS, 0);
    // The shadow grows with the letters, and the margin in letter with it.
    style.shadow_offset = scale;
    style.emboss = true;
    return style;
}

LetterStyle hint_style(Ramp fill) {
    LetterStyle style;
    style.font = &small_font();
    style.fill = fill;
    style.fill_top = 15;
    style.fill_bottom = 11;
    style.shadow = ink;
    return style;
}

void plain_text(Canvas& canvas, int x, int y, const std::string& text, const Font& font, uint8_t colour) {
    // With no margin and scale 1, mask and text coordinates are the same. Pixels between the
    // strokes keep what the canvas had.
    Mask mask = make_mask(font, text, 1, 0);
    for (int my = 0; my < mask.height; ++my)
        for (int mx = 0; mx < mask.width; ++mx)
            if (mask.at(mx, my)) plot(canvas, x + mx, y + my, colour);
}

}  // namespace art
