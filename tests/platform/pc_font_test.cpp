// The text screen's font: that the converter still makes src/platform/pc/pc_font.cpp from the
// installed console fonts, how it reads fonts and refuses bad ones, and that the glyphs
// look like the PC's.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/pc_font.h"
#include "support/headless_fixture.h"
#include "support/skip.h"

namespace fs = std::filesystem;
using test_support::read_file;

namespace {

const std::string console_fonts = "/usr/share/consolefonts/";
const std::string font_files = console_fonts + "FullGreek-VGA16.psf.gz " + console_fonts + "Lat15-VGA16.psf.gz";

std::string licence_file() { return (fs::path(TARVEL_SOURCE_DIR) / "docs" / "font-licence.txt").string(); }

int run_converter(const std::string& arguments) {
    std::string command = std::string(TARVEL_FONT_BINARY) + " " + arguments + " >converter.out 2>&1";
    int raw = std::system(command.c_str());
    return raw == -1 ? -1 : WEXITSTATUS(raw);
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A version 2 font whose glyph i is 16 rows of the byte fill + i, its Unicode table built by
// characters_of(i) (UTF-8 text; "\xFE" starts a sequence).
template <typename Characters>
std::vector<uint8_t> psf2_font(int count, int width, int height, uint8_t fill, Characters characters_of) {
    std::vector<uint8_t> out;
    int size = (width + 7) / 8 * height;
    put_u32(out, 0x864AB572);
    for (uint32_t value : {0u, 32u, 1u, static_cast<uint32_t>(count), static_cast<uint32_t>(size),
                           static_cast<uint32_t>(height), static_cast<uint32_t>(width)})
        put_u32(out, value);
    for (int i = 0; i < count; ++i) out.insert(out.end(), size, static_cast<uint8_t>(fill + i));
    for (int i = 0; i < count; ++i) {
        std::string entry = characters_of(i);
        out.insert(out.end(), entry.begin(), entry.end());
        out.push_back(0xFF);
    }
    return out;
}

// The glyph rows of pc_font.cpp as the converter wrote them, one line a byte.
std::vector<std::string> glyph_lines(const std::string& source) {
    std::vector<std::string> lines;
    for (size_t at = source.find("    {0x"); at != std::string::npos; at = source.find("    {0x", at + 1))
        lines.push_back(source.substr(at + 5, source.find('}', at) - at - 5));
    return lines;
}

std::string rows_of(uint8_t value) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", value);
    std::string rows = hex;
    for (int i = 1; i < 16; ++i) rows += std::string(", ") + hex;
    return rows;
}

TEST(PcFontConverterTest, RemakesPcFontByteForByteFromTheConsoleFonts) {
    if (!fs::exists(console_fonts + "FullGreek-VGA16.psf.gz")) TARVEL_SKIP_UNLESS_CI("console-setup-linux is not installed");
    test_support::ScratchDir scratch;
    ASSERT_EQ(run_converter("pc_font.cpp " + licence_file() + " " + font_files), 0) << read_file("converter.out");
    EXPECT_TRUE(read_file("pc_font.cpp") ==
                read_file(fs::path(TARVEL_SOURCE_DIR) / "src" / "platform" / "pc" / "pc_font.cpp"))
        << "src/platform/pc/pc_font.cpp differs: run tarvel2-font src/platform/pc/pc_font.cpp docs/font-licence.txt "
        << font_files;
}

TEST(PcFontConverterTest, TakesEachGlyphFromTheFirstFontThatHasItsCharacter) {
    test_support::ScratchDir scratch;
    auto utf8 = [](char32_t character) {
        std::string text;
        platform::append_utf8(text, character);
        return text;
    };
    // The first font lacks "A" and names the arrow of byte 16 by its neighbour; each glyph's
    // entry ends in a sequence that must not count.
    write_bytes("first.psf", psf2_font(256, 8, 16, 0, [&](int i) {
                    if (i == 'A') return std::string();
                    char32_t character = i == 16 ? U'▶' : platform::cp437_to_unicode(static_cast<uint8_t>(i));
                    return utf8(character) + "\xFE" + "A\xCC\x81";
                }));
    write_bytes("second.psf", psf2_font(1, 8, 16, 0xAA, [](int) { return std::string("A"); }));
    ASSERT_EQ(run_converter("out.cpp " + licence_file() + " first.psf second.psf"), 0) << read_file("converter.out");
    std::string source = read_file("out.cpp");
    std::vector<std::string> lines = glyph_lines(source);
    ASSERT_EQ(lines.size(), 256u);
    for (int byte : {0, 1, 16, int{'B'}, 0xC4, 0xFF})
        EXPECT_EQ(lines[byte], rows_of(static_cast<uint8_t>(byte))) << byte;
    EXPECT_EQ(lines['A'], rows_of(0xAA));
    EXPECT_NE(source.find("Dmitry Bolkhovityanov"), std::string::npos) << "the licence heads the source";
}

TEST(PcFontConverterTest, RefusesWhatItCannotMakeTheFontFrom) {
    test_support::ScratchDir scratch;
    auto plain = [](int i) {
        std::string text;
        platform::append_utf8(text, platform::cp437_to_unicode(static_cast<uint8_t>(i)));
        return text;
    };
    write_bytes("small.psf", psf2_font(256, 8, 8, 0, plain));
    write_bytes("partial.psf", psf2_font(200, 8, 16, 0, plain));
    std::vector<uint8_t> cut = psf2_font(256, 8, 16, 0, plain);
    cut.resize(1000);
    write_bytes("cut.psf", cut);
    write_bytes("text.psf", {'h', 'e', 'l', 'l', 'o'});
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"out.cpp " + licence_file() + " missing.psf", "missing.psf cannot be read"},
        {"out.cpp " + licence_file() + " text.psf", "text.psf is not a PSF font"},
        {"out.cpp " + licence_file() + " cut.psf", "cut.psf is cut short"},
        {"out.cpp " + licence_file() + " small.psf", "small.psf has glyphs of 8x8, not 8x16"},
        {"out.cpp " + licence_file() + " partial.psf", "no glyph in these fonts for the bytes 200 201"},
        {"out.cpp missing-notice.txt partial.psf", "missing-notice.txt cannot be read"},
        {"no-such-dir/out.cpp " + licence_file() + " partial.psf " + console_fonts + "FullGreek-VGA16.psf.gz", ""},
        {"out.cpp " + licence_file(), "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        if (c.message.empty() && !fs::exists(console_fonts + "FullGreek-VGA16.psf.gz")) continue;
        EXPECT_NE(run_converter(c.arguments), 0);
        EXPECT_NE(read_file("converter.out").find(c.message.empty() ? "cannot be written" : c.message),
                  std::string::npos)
            << read_file("converter.out");
        EXPECT_FALSE(fs::exists("out.cpp"));
    }
}

// How many separate strokes cross an edge of a glyph (a run of set pixels along it).
int strokes(const uint8_t* glyph, char edge) {
    auto set = [&](int i) {
        switch (edge) {
        case 'u': return (glyph[0] >> (7 - i) & 1) != 0;
        case 'd': return (glyph[15] >> (7 - i) & 1) != 0;
        case 'l': return (glyph[i] & 0x80) != 0;
        default: return (glyph[i] & 0x01) != 0;
        }
    };
    int length = edge == 'u' || edge == 'd' ? 8 : 16, runs = 0;
    for (int i = 0; i < length; ++i)
        if (set(i) && (i == 0 || !set(i - 1))) ++runs;
    return runs;
}

TEST(PcFontTest, EveryCharacterButTheBlanksHasPixels) {
    for (int byte = 0; byte < 256; ++byte) {
        bool blank = true;
        for (uint8_t row : platform::pc_font[byte]) blank = blank && row == 0;
        EXPECT_EQ(blank, byte == 0 || byte == ' ' || byte == 0xFF) << byte;
    }
}

TEST(PcFontTest, BlocksAndShadesFillTheirPartOfTheCell) {
    struct Case {
        uint8_t byte;
        int first_row, last_row;  // the rows of the block; the others are empty
        uint8_t bits;
    };
    // The upper half is a row short, as on the VGA, so that it never touches the line below.
    const Case cases[] = {{0xDB, 0, 15, 0xFF}, {0xDC, 8, 15, 0xFF}, {0xDF, 0, 6, 0xFF}, {0xDD, 0, 15, 0xF0},
                          {0xDE, 0, 15, 0x0F}};
    for (const Case& c : cases)
        for (int row = 0; row < 16; ++row)
            EXPECT_EQ(platform::pc_font[c.byte][row], row >= c.first_row && row <= c.last_row ? c.bits : 0)
                << int(c.byte) << " " << row;
    // The shades, light to dark, each darker than the one before.
    int previous = 0;
    for (int byte = 0xB0; byte <= 0xB2; ++byte) {
        int lit = 0;
        for (uint8_t row : platform::pc_font[byte]) lit += __builtin_popcount(row);
        EXPECT_GT(lit, previous) << byte;
        previous = lit;
    }
}

TEST(PcFontTest, BoxDrawingLinesLeaveTheCellWhereTheyJoinTheirNeighbours) {
    // From 0xB3 to 0xDA: the strokes up, down, left and right (2 for a double line).
    const char* joins[] = {
        "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // 0xB3-0xBA
        "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // 0xBB-0xC2
        "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // 0xC3-0xCA
        "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // 0xCB-0xD2
        "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // 0xD3-0xDA
    };
    for (int i = 0; i < 40; ++i) {
        int byte = 0xB3 + i;
        const uint8_t* glyph = platform::pc_font[byte];
        std::string found;
        for (char edge : {'u', 'd', 'l', 'r'}) found += static_cast<char>('0' + strokes(glyph, edge));
        EXPECT_EQ(found, joins[i]) << "byte " << byte;
    }
}

}  // namespace
