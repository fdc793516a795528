// The pictures of data/ and their English variants in data/en/: that the generator still makes
// them, that other programs read them as the game does, that they leave the game the places it
// draws into, and that the English ones differ from the French only in their words.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/pcx.h"
#include "display/video.h"
#include "platform/headless/headless.h"
#include "platform/pc/png_file.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"
#include "support/skip.h"

namespace fs = std::filesystem;
using test_support::read_file;

namespace {

constexpr const char* pictures[] = {"korlogo.pcx", "present.pcx", "tarvel2.pcx", "menu.pcx",
                                    "fond.pcx",    "fruits.pcx",  "autres.pcx",  "highscor.pcx"};

// The pictures that hold words; the others have no English variant.
constexpr const char* english_pictures[] = {"korlogo.pcx", "present.pcx", "menu.pcx",
                                            "fond.pcx",    "autres.pcx",  "highscor.pcx"};

// The French and the English picture as paths under data/.
constexpr const char* variants[] = {"", "en/"};

std::vector<std::string> every_picture() {
    std::vector<std::string> all(std::begin(pictures), std::end(pictures));
    for (const char* picture : english_pictures) all.push_back(std::string("en/") + picture);
    return all;
}

fs::path data_file(const std::string& name) { return fs::path(TARVEL_SOURCE_DIR) / "data" / name; }

int run_generator(const std::string& arguments) {
    std::string command = std::string(TARVEL_ARTWORK_BINARY) + " " + arguments + " >generator.out 2>&1";
    int raw = std::system(command.c_str());
    return raw == -1 ? -1 : WEXITSTATUS(raw);
}

// What a program prints on its standard output, as bytes.
std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

bool on_path(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ArtworkGeneratorTest, RepaintsDataByteForByte) {
    test_support::ScratchDir scratch;
    ASSERT_EQ(run_generator("out"), 0) << read_file("generator.out");
    for (const std::string& picture : every_picture()) {
        std::string made = read_file(fs::path("out") / picture);
        ASSERT_FALSE(made.empty()) << picture;
        EXPECT_TRUE(made == read_file(data_file(picture))) << picture << " differs from data/: run tarvel2-artwork data";
    }
    EXPECT_FALSE(fs::exists("out/en/tarvel2.pcx")) << "the title screen has only the maker's name";
    EXPECT_FALSE(fs::exists("out/en/fruits.pcx"));
    EXPECT_FALSE(fs::exists("out/icons"));
}

TEST(ArtworkGeneratorTest, DrawsTheIconAtEachSizeOnlyWhenAsked) {
    test_support::ScratchDir scratch;
    ASSERT_EQ(run_generator("out --icons icons"), 0) << read_file("generator.out");
    for (int size : {16, 32, 48, 64, 128}) {
        std::string png = read_file(fs::path("icons") / ("tarvel2-" + std::to_string(size) + ".png"));
        ASSERT_GT(png.size(), 24u) << size;
        // The width and height of the header chunk, big-endian, at bytes 16 and 20.
        auto at = [&](size_t offset) {
            return static_cast<unsigned char>(png[offset]) << 24 | static_cast<unsigned char>(png[offset + 1]) << 16 |
                   static_cast<unsigned char>(png[offset + 2]) << 8 | static_cast<unsigned char>(png[offset + 3]);
        };
        EXPECT_EQ(at(16), size);
        EXPECT_EQ(at(20), size);
    }
    EXPECT_NE(run_generator(""), 0);
    EXPECT_NE(run_generator("out --icons"), 0);
}

// A picture of data/ as the game shows it: decoded onto the surface, its palette loaded.
class ArtworkTest : public test_support::HeadlessTest {
protected:
    void show(const std::string& picture) {
        video_init();
        ASSERT_EQ(pcx_open(data_file(picture).c_str(), 0), 0) << picture;
        pcx_load_palette();
        pcx_draw(0, 0);
        pcx_close();
    }
    static uint8_t at(int x, int y) { return screen[y * 320 + x]; }
    static std::array<uint8_t, 3> colour_8bit(uint8_t index) {
        const uint8_t* entry = headless::palette()[index];
        return {platform::palette_component_8bit(entry[0]), platform::palette_component_8bit(entry[1]),
                platform::palette_component_8bit(entry[2])};
    }
    // The first pixel of the rectangle that is not of the colour, or none.
    static std::string stray_pixel(int x1, int y1, int x2, int y2, uint8_t colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (at(x, y) != colour)
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(at(x, y));
        return "";
    }
};

TEST_F(ArtworkTest, ImageMagickReadsEveryPictureAsTheGameDoes) {
    if (!on_path("identify") || !on_path("convert")) TARVEL_SKIP_UNLESS_CI("ImageMagick is not installed");
    for (const std::string& picture : every_picture()) {
        SCOPED_TRACE(picture);
        std::string file = data_file(picture).string();
        EXPECT_EQ(output_of("identify -format '%w %h' '" + file + "'"), "320 200");
        std::string rgb = output_of("convert '" + file + "' -depth 8 rgb:-");
        ASSERT_EQ(rgb.size(), 320u * 200u * 3u);
        show(picture);
        int mismatches = 0;
        for (int i = 0; i < platform::surface_size && mismatches < 5; ++i) {
            std::array<uint8_t, 3> game = colour_8bit(screen[i]);
            for (int c = 0; c < 3; ++c) {
                if (static_cast<uint8_t>(rgb[i * 3 + c]) != game[c]) {
                    ADD_FAILURE() << "pixel (" << i % 320 << ", " << i / 320 << ") component " << c;
                    ++mismatches;
                    break;
                }
            }
        }
    }
}

// The game shows the sheets under the play field's palette, and its dialogs use the PC colours.
TEST_F(ArtworkTest, EveryPictureHasTheOnePaletteWithThePcColoursFirst) {
    constexpr uint8_t pc_colours[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    show("fond.pcx");
    std::vector<uint8_t> play_field(&headless::palette()[0][0], &headless::palette()[0][0] + 768);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(play_field[i * 3 + c], pc_colours[i][c]) << "entry " << i;
    for (const std::string& picture : every_picture()) {
        std::string bytes = read_file(data_file(picture));
        ASSERT_GT(bytes.size(), 769u);
        EXPECT_EQ(bytes[bytes.size() - 769], 0x0C) << picture << ": the marker before the palette";
        show(picture);
        std::vector<uint8_t> palette(&headless::palette()[0][0], &headless::palette()[0][0] + 768);
        EXPECT_TRUE(palette == play_field) << picture;
    }
}

// Where the game draws over a picture, the picture must already look as the drawing leaves it.
TEST_F(ArtworkTest, EmptyPlacesOfThePicturesAreColourZero) {
    struct Place {
        const char* picture;
        const char* what;
        int x1, y1, x2, y2;
    };
    const Place places[] = {
        // An empty cell in the last column also paints x 190.
        {"fond.pcx", "the well", 40, 0, 190, 199},
        {"fond.pcx", "the preview", 15, 11, 24, 40},
        {"en/fond.pcx", "the well", 40, 0, 190, 199},
        {"en/fond.pcx", "the preview", 15, 11, 24, 40},
        {"fruits.pcx", "the blank tile", 305, 185, 314, 194},
    };
    for (const Place& place : places) {
        show(place.picture);
        EXPECT_EQ(stray_pixel(place.x1, place.y1, place.x2, place.y2, 0), "") << place.picture << ", " << place.what;
    }
}

// The digits are drawn opaque into the counters' boxes: the boxes must show zeros exactly as
// the digit images draw them, with the digits' background all around.
TEST_F(ArtworkTest, CounterBoxesMatchTheDigitImages) {
    show("fruits.pcx");
    std::vector<uint8_t> zero;
    for (int y = 57; y <= 66; ++y)
        for (int x = 1; x <= 9; ++x) zero.push_back(at(x, y));
    const uint8_t box = at(1, 57);
    EXPECT_NE(box, 0);
    // The column two neighbouring digits share is background on both sides.
    for (int d = 0; d <= 10; ++d) EXPECT_EQ(stray_pixel(8 * d + 1, 57, 8 * d + 1, 66, box), "") << "digit column " << d;

    struct Counter {
        const char* name;
        int x, y, digits;
    };
    const Counter counters[] = {{"score", 225, 20, 10}, {"level", 295, 70, 2}, {"cells cleared", 275, 120, 4}};
    for (const char* variant : variants) {
        show(variant + std::string("fond.pcx"));
        for (const Counter& counter : counters) {
            SCOPED_TRACE(variant + std::string(counter.name));
            const int right = counter.x + 9 * counter.digits - 1;
            EXPECT_EQ(stray_pixel(counter.x - 1, counter.y - 1, right + 1, counter.y - 1, box), "") << "above";
            EXPECT_EQ(stray_pixel(counter.x - 1, counter.y + 10, right + 1, counter.y + 10, box), "") << "below";
            EXPECT_EQ(stray_pixel(counter.x - 1, counter.y, counter.x - 1, counter.y + 9, box), "") << "left";
            EXPECT_EQ(stray_pixel(right + 1, counter.y, right + 1, counter.y + 9, box), "") << "right";
            for (int i = 0; i < counter.digits; ++i)
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 9; ++x)
                        ASSERT_EQ(at(counter.x + 9 * i + x, counter.y + y), zero[y * 9 + x])
                            << "digit " << i << " at (" << x << ", " << y << ")";
        }
    }
}

// The game-over panel is drawn with colour 0 left out: only its rounded corners may be.
TEST_F(ArtworkTest, GameOverPanelIsOpaqueInside) {
    for (const char* variant : variants) {
        SCOPED_TRACE(variant);
        show(variant + std::string("autres.pcx"));
        EXPECT_EQ(at(6, 6), 0);
        EXPECT_EQ(at(76, 54), 0);
        for (int y = 6; y <= 54; ++y)
            for (int x = 6 + 6; x <= 76 - 6; ++x) ASSERT_NE(at(x, y), 0) << "(" << x << ", " << y << ")";
        for (int y = 6 + 6; y <= 54 - 6; ++y)
            for (int x = 6; x <= 76; ++x) ASSERT_NE(at(x, y), 0) << "(" << x << ", " << y << ")";
    }
}

// The table is written in colour 0: everything behind its rows must be light.
TEST_F(ArtworkTest, HighScoreTableSitsOnALightPanel) {
    for (const char* variant : variants) {
        show(variant + std::string("highscor.pcx"));
        for (int y = 75; y <= 171; ++y) {
            for (int x = 55; x <= 295; ++x) {
                std::array<uint8_t, 3> c = colour_8bit(at(x, y));
                int luma = (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
                ASSERT_GE(luma, 180) << variant << " (" << x << ", " << y << ")";
            }
        }
    }
}

// A click chooses a menu entry by its band of rows: each band is framed at exactly those rows,
// from the first column a click counts at to the last the mouse reaches.
TEST_F(ArtworkTest, MenuEntriesFillTheBandsTheMenuTests) {
    const int bands[][2] = {{80, 95}, {99, 114}, {118, 133}, {137, 152}};
    const int left = 93, right = 255;
    for (const char* variant : variants) {
        show(variant + std::string("menu.pcx"));
        const uint8_t frame = at(left, bands[0][0]);
        for (const auto& band : bands) {
            SCOPED_TRACE(variant + std::to_string(band[0]));
            const int top = band[0], bottom = band[1];
            EXPECT_EQ(stray_pixel(left, top, right, top, frame), "") << "top";
            EXPECT_EQ(stray_pixel(left, bottom, right, bottom, frame), "") << "bottom";
            EXPECT_EQ(stray_pixel(left, top, left, bottom, frame), "") << "left";
            EXPECT_EQ(stray_pixel(right, top, right, bottom, frame), "") << "right";
            for (int x = left; x <= right; ++x) {
                ASSERT_NE(at(x, top - 1), frame) << "above, x " << x;
                ASSERT_NE(at(x, bottom + 1), frame) << "below, x " << x;
            }
        }
    }
}

// The English pictures are the French ones with other words: every pixel that differs lies
// where a picture is lettered, so the boxes, bands and panels the game uses stay in place.
TEST_F(ArtworkTest, EnglishPicturesDifferOnlyInTheirLettering) {
    struct Area {
        int x1, y1, x2, y2;
    };
    struct Lettered {
        const char* picture;
        std::vector<Area> areas;
    };
    const Lettered lettered[] = {
        // The four labels right of the key caps, inside their bands; the hint under them.
        {"menu.pcx", {{130, 82, 252, 94}, {130, 101, 252, 113}, {130, 120, 252, 132}, {130, 139, 252, 151}, {0, 164, 319, 178}}},
        // The preview's name, the level's and the cells' names left of their boxes, the keys' legend.
        {"fond.pcx", {{5, 44, 30, 57}, {205, 66, 292, 84}, {205, 116, 272, 134}, {212, 143, 318, 199}}},
        // The words inside the game-over panel, the hint inside the pause panel.
        {"autres.pcx", {{10, 10, 72, 50}, {162, 105, 288, 122}}},
        // The title between its fruits, the column headings, the hint under the panel.
        {"highscor.pcx", {{0, 0, 319, 45}, {47, 58, 301, 70}, {0, 185, 319, 199}}},
        {"korlogo.pcx", {{0, 172, 319, 199}}},
        // The word with its rule and fruits.
        {"present.pcx", {{0, 70, 319, 135}}},
    };
    for (const Lettered& picture : lettered) {
        SCOPED_TRACE(picture.picture);
        show(picture.picture);
        const std::vector<uint8_t> french(screen, screen + platform::surface_size);
        show(std::string("en/") + picture.picture);
        int differing = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (at(x, y) == french[y * 320 + x]) continue;
                ++differing;
                bool lettering = false;
                for (const Area& a : picture.areas) lettering |= x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2;
                ASSERT_TRUE(lettering) << "(" << x << ", " << y << ") differs outside the lettering";
            }
        }
        EXPECT_GT(differing, 0) << "the English picture has the French words";
    }
    EXPECT_EQ(std::size(lettered), std::size(english_pictures));
}

}  // namespace
