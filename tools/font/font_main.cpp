// tarvel2-font OUTPUT.cpp NOTICE.txt FONT.psf[.gz]...: writes the text screen's font as C++
// source. Each of the 256 code page 437 bytes takes the glyph of its character from the
// first font that has one; the notice (the font's source and licence) heads the source.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "psf_font.h"

namespace {

constexpr int glyph_width = 8;
constexpr int glyph_height = 16;

// Console fonts name a few of the PC's symbols by a neighbouring character of the same look.
char32_t other_spelling(char32_t character) {
    switch (character) {
        case U'►': return U'▶';
        case U'◄': return U'◀';
        default: return character;
    }
}

const std::vector<uint8_t>* glyph_for(const std::vector<PsfFont>& fonts, char32_t character) {
    for (const PsfFont& font : fonts)
        for (char32_t spelling : {character, other_spelling(character)}) {
            auto found = font.glyph_of.find(spelling);
            if (found != font.glyph_of.end()) return &font.glyphs[found->second];
        }
    return nullptr;
}

std::string read_text(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    return text.str();
}

std::string as_comment(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out += line.empty() ? "//\n" : "// " + line + "\n";
    return out;
}

std::string font_source(const std::string& notice, const std::vector<std::string>& font_names,
                        const uint8_t glyphs[256][glyph_height]) {
    std::string out =
        "// The text screen's font, code page 437 in glyphs of 8x16.\n"
        "// Do not edit: tarvel2-font made it from\n";
    for (const std::string& name : font_names) out += "//   " + name + "\n";
    out += "//\n" + as_comment(notice) + "\n";
    out += "#include \"platform/pc/pc_font.h\"\n\nnamespace platform {\n\nconst uint8_t pc_font[256][16] = {\n";
    char text[16];
    for (int byte = 0; byte < 256; ++byte) {
        out += "    {";
        for (int row = 0; row < glyph_height; ++row) {
            std::snprintf(text, sizeof text, "0x%02X", glyphs[byte][row]);
            out += (row ? ", " : "") + std::string(text);
        }
        std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(platform::cp437_to_unicode(byte)));
        out += "},  // " + std::to_string(byte) + " " + text + "\n";
    }
    out += "};\n\n}  // namespace platform\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: tarvel2-font OUTPUT.cpp NOTICE.txt FONT.psf[.gz]...\n");
        return 2;
    }
    bool ok;
    std::string notice = read_text(argv[2], ok);
    if (!ok) {
        std::fprintf(stderr, "tarvel2-font: %s cannot be read\n", argv[2]);
        return 1;
    }
    std::vector<PsfFont> fonts;
    std::vector<std::string> font_names;
    for (int i = 3; i < argc; ++i) {
        PsfFont font;
        std::string error;
        if (!read_psf_font(argv[i], font, error)) {
            std::fprintf(stderr, "tarvel2-font: %s %s\n", argv[i], error.c_str());
            return 1;
        }
        if (font.width != glyph_width || font.height != glyph_height) {
            std::fprintf(stderr, "tarvel2-font: %s has glyphs of %dx%d, not 8x16\n", argv[i], font.width, font.height);
            return 1;
        }
        fonts.push_back(std::move(font));
        font_names.push_back(std::filesystem::path(argv[i]).filename().string());
    }
    uint8_t glyphs[256][glyph_height];
    std::string missing;
    for (int byte = 0; byte < 256; ++byte) {
        const std::vector<uint8_t>* glyph = glyph_for(fonts, platform::cp437_to_unicode(byte));
        if (!glyph) {
            missing += ' ';
            missing += std::to_string(byte);
            continue;
        }
        for (int row = 0; row < glyph_height; ++row) glyphs[byte][row] = (*glyph)[row];
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "tarvel2-font: no glyph in these fonts for the bytes%s\n", missing.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << font_source(notice, font_names, glyphs);
    out.close();
    if (!out) {
        std::fprintf(stderr, "tarvel2-font: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
