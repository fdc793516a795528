// The pictures of data/: that the generator still makes them, that other programs read them
// as the game does, and that they leave the game the places it draws into.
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
#include "platform/platform.h"
#include "platform/png_file.h"
#include "support/headless_fixture.h"
#include "support/skip.h"

namespace fs = std::filesystem;
using test_support::read_file;

namespace {

constexpr const char* pictures[] = {"korlogo.pcx", "present.pcx", "tarvel2.pcx", "menu.pcx",
                                    "fond.pcx",    "fruits.pcx",  "autres.pcx",  "highscor.pcx"};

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
    for (const char* picture : pictures) {
        std::string made = read_file(fs::path("out") / picture);
        ASSERT_FALSE(made.empty()) << picture;
        EXPECT_TRUE(made == read_file(data_file(picture))) << picture << " differs from data/: run tarvel2-artwork data";
    }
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
    void show(const char* picture) {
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
    for (const char* picture : pictures) {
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
    for (const char* picture : pictures) {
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
    show("fond.pcx");
    for (const Counter& counter : counters) {
        SCOPED_TRACE(counter.name);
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

// The game-over panel is drawn with colour 0 left out: only its rounded corners may be.
TEST_F(ArtworkTest, GameOverPanelIsOpaqueInside) {
    show("autres.pcx");
    EXPECT_EQ(at(6, 6), 0);
    EXPECT_EQ(at(76, 54), 0);
    for (int y = 6; y <= 54; ++y)
        for (int x = 6 + 6; x <= 76 - 6; ++x) ASSERT_NE(at(x, y), 0) << "(" << x << ", " << y << ")";
    for (int y = 6 + 6; y <= 54 - 6; ++y)
        for (int x = 6; x <= 76; ++x) ASSERT_NE(at(x, y), 0) << "(" << x << ", " << y << ")";
}

// The table is written in colour 0: everything behind its rows must be light.
TEST_F(ArtworkTest, HighScoreTableSitsOnALightPanel) {
    show("highscor.pcx");
    for (int y = 75; y <= 171; ++y) {
        for (int x = 55; x <= 295; ++x) {
            std::array<uint8_t, 3> c = colour_8bit(at(x, y));
            int luma = (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
            ASSERT_GE(luma, 180) << "(" << x << ", " << y << ")";
        }
    }
}

}  // namespace
