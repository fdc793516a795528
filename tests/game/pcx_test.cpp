#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "display/pcx.h"
#include "display/video.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"
#include "support/pcx_files.h"

using test_support::pattern_at;
using test_support::pcx_file_bytes;
using test_support::pcx_header;
using test_support::write_bytes;

namespace {

// The background the decoder's cases are drawn over, so that colour 0 shows too.
constexpr uint8_t background = 0xEE;

class PcxTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        video_init();
        clear_screen(background);
    }

    // Draws the file at (x, y) through the four steps as the game runs them.
    void draw(const std::vector<uint8_t>& bytes, int32_t x = 0, int32_t y = 0) {
        write_bytes("picture.pcx", bytes);
        ASSERT_EQ(pcx_open("picture.pcx", 0), 0);
        pcx_load_palette();
        pcx_draw(x, y);
        pcx_close();
    }

    // Every surface byte but the listed ones still shows the background.
    struct Pixel {
        int x, y;
        uint8_t colour;
    };
    void expect_surface(const std::vector<Pixel>& pixels) {
        std::vector<uint8_t> expected(platform::surface_size, background);
        for (const Pixel& p : pixels) expected[static_cast<size_t>(p.y) * 320 + p.x] = p.colour;
        for (int i = 0; i < platform::surface_size; ++i)
            if (screen[i] != expected[i]) {
                ADD_FAILURE() << "pixel (" << i % 320 << ", " << i / 320 << ") is " << int{screen[i]} << ", not "
                              << int{expected[i]};
                return;
            }
    }

    static std::vector<Pixel> row_of(int x, int y, int count, uint8_t colour) {
        std::vector<Pixel> pixels;
        for (int i = 0; i < count; ++i) pixels.push_back({x + i, y, colour});
        return pixels;
    }
};

TEST_F(PcxTest, FullScreenPictureSetsEverySurfaceByteAndTheSixBitPalette) {
    PcxPicture picture = test_support::pattern_picture(320, 200);
    for (int i = 0; i < 256; ++i) {
        picture.palette[3 * i] = static_cast<uint8_t>(i);
        picture.palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
        picture.palette[3 * i + 2] = static_cast<uint8_t>(i ^ 0x5A);
    }
    picture.palette[3 * 7] = 0x00;
    picture.palette[3 * 7 + 1] = 0x80;
    picture.palette[3 * 7 + 2] = 0xFF;
    test_support::write_picture("full.pcx", picture);

    show_picture("full.pcx");

    EXPECT_EQ(pcx_file, nullptr);
    for (int n = 0; n < platform::surface_size; ++n)
        ASSERT_EQ(screen[n], pattern_at(n % 320, n / 320)) << "pixel " << n;
    const uint8_t(*palette)[3] = headless::palette();
    EXPECT_EQ(palette[7][0], 0);
    EXPECT_EQ(palette[7][1], 32);
    EXPECT_EQ(palette[7][2], 63);
    for (int i = 0; i < 256; ++i) {
        if (i == 7) continue;
        EXPECT_EQ(palette[i][0], i >> 2) << i;
        EXPECT_EQ(palette[i][1], (255 - i) >> 2) << i;
        EXPECT_EQ(palette[i][2], (i ^ 0x5A) >> 2) << i;
    }
}

struct StreamCase {
    const char* name;
    int width, height;
    std::vector<uint8_t> stream;
    std::vector<std::vector<int>> runs;  // x, y, count, colour: what must be drawn
};

TEST_F(PcxTest, DecodesPlainPixelsAndRunsOfEveryKind) {
    // Each picture is just as large as its stream, so that the palette after it is never decoded.
    const std::vector<StreamCase> cases = {
        {"a run of three", 3, 1, {0xC3, 0x07}, {{0, 0, 3, 7}}},
        {"a run of one for a colour above 191", 1, 1, {0xC1, 0xC8}, {{0, 0, 1, 200}}},
        {"the longest run", 63, 1, {0xFF, 0x00}, {{0, 0, 63, 0}}},
        {"a run of length 0 consumes its colour", 1, 1, {0xC0, 0x05, 0x09}, {{0, 0, 1, 9}}},
        {"0xBF is a plain pixel", 2, 1, {0xBF, 0x00}, {{0, 0, 1, 191}, {1, 0, 1, 0}}},
        {"a run goes on across a row's end", 4, 2, {0xC6, 0x09, 0x01, 0x02},
         {{0, 0, 4, 9}, {0, 1, 2, 9}, {2, 1, 1, 1}, {3, 1, 1, 2}}},
        {"width 0 draws nothing", 0, 200, {0x01, 0x02, 0xC5, 0x03}, {}},
        {"height 0 draws nothing", 320, 0, {0x01, 0x02, 0xC5, 0x03}, {}},
        {"a run stops at the picture's last pixel", 2, 1, {0xC5, 0x03}, {{0, 0, 2, 3}}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_screen(background);
        draw(pcx_file_bytes(c.width, c.height, c.stream));
        std::vector<Pixel> expected;
        for (const auto& r : c.runs) {
            auto run = row_of(r[0], r[1], r[2], static_cast<uint8_t>(r[3]));
            expected.insert(expected.end(), run.begin(), run.end());
        }
        expect_surface(expected);
    }
}

TEST_F(PcxTest, SizeComesFromTheResolutionFieldsNotTheWindow) {
    std::vector<uint8_t> bytes = pcx_file_bytes(3, 2, {1, 2, 3, 4, 5, 6});
    bytes[8] = 9;  // window maximum x: 10 wide
    bytes[10] = 0;  // window maximum y: 1 high
    draw(bytes);
    expect_surface({{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 4}, {1, 1, 5}, {2, 1, 6}});
}

TEST_F(PcxTest, DecodingEndsWithTheFile) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<uint8_t> stream;
        std::vector<Pixel> expected;
    };
    const std::vector<Case> cases = {
        {"a few pixels of a full-screen picture", 320, 200, {1, 2, 3}, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}},
        {"a run without its colour byte", 320, 200, {1, 0xC5}, {{0, 0, 1}}},
        {"a header claiming the largest picture", 65535, 65535, {0xFF, 4, 0xFF, 4}, row_of(0, 0, 126, 4)},
        {"a header and nothing else", 320, 200, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_screen(background);
        std::vector<uint8_t> bytes = pcx_header(c.width, c.height);
        bytes.insert(bytes.end(), c.stream.begin(), c.stream.end());
        draw(bytes);
        expect_surface(c.expected);
    }
}

TEST_F(PcxTest, FileTooShortForTheHeaderOrPaletteChangesNeitherSizeNorColours) {
    // Without its size fields a picture counts as 320 by 200; nothing follows to decode.
    draw({0x0A, 0x05, 0x01, 0x08});
    expect_surface({});
    uint8_t before[256][3];
    std::memcpy(before, headless::palette(), sizeof before);
    draw(pcx_header(2, 1));
    EXPECT_EQ(std::memcmp(before, headless::palette(), sizeof before), 0);
}

TEST_F(PcxTest, PictureReachingOutsideTheSurfaceIsCutAtItsEdges) {
    test_support::write_picture("wide.pcx", test_support::pattern_picture(400, 300));
    show_picture("wide.pcx");
    for (int n = 0; n < platform::surface_size; ++n)
        ASSERT_EQ(screen[n], pattern_at(n % 320, n / 320)) << "pixel " << n;

    struct Place {
        int32_t x, y;
    };
    for (Place place : {Place{300, 190}, Place{-30, -20}, Place{INT32_MAX - 5, INT32_MAX - 5},
                        Place{INT32_MIN, INT32_MIN}}) {
        SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
        clear_screen(background);
        PcxPicture picture = test_support::pattern_picture(40, 30);
        draw(pcx_encode(picture), place.x, place.y);
        std::vector<Pixel> expected;
        for (int j = 0; j < 30; ++j)
            for (int i = 0; i < 40; ++i) {
                int64_t x = int64_t{place.x} + i;
                int64_t y = int64_t{place.y} + j;
                if (x >= 0 && x < 320 && y >= 0 && y < 200)
                    expected.push_back({static_cast<int>(x), static_cast<int>(y), pattern_at(i, j)});
            }
        expect_surface(expected);
    }
}

TEST_F(PcxTest, OpenTellsWhatIsWrongWithoutEndingTheProgram) {
    write_bytes("one_bit.pcx", {0x0A, 0x05, 0x01, 0x01, 0, 0, 0, 0});
    write_bytes("bitmap.pcx", {'B', 'M', 0x36, 0, 0, 0});
    write_bytes("short.pcx", {0x0A, 0x05, 0x01});
    write_bytes("empty.pcx", {});
    write_bytes("good.pcx", pcx_file_bytes(1, 1, {5}));
    ASSERT_EQ(mkdir("folder.pcx", 0755), 0);
    // Opening a pipe for reading would wait for a writer for ever.
    ASSERT_EQ(mkfifo("pipe.pcx", 0644), 0);
    struct Case {
        const char* name;
        int result;
    };
    for (Case c : {Case{"missing.pcx", 1}, Case{"folder.pcx", 1}, Case{"pipe.pcx", 1},
                   Case{"one_bit.pcx", 2}, Case{"bitmap.pcx", 2},
                   Case{"short.pcx", 2}, Case{"empty.pcx", 2}, Case{"good.pcx", 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pcx_open(c.name, 0), c.result);
        // A picture that was refused as not a PCX stays the open picture.
        EXPECT_EQ(pcx_file != nullptr, c.result != 1);
        pcx_reset();
        EXPECT_EQ(pcx_file, nullptr);
    }
    EXPECT_TRUE(headless::graphics_mode());
    EXPECT_EQ(headless::stdout_text(), "");
}

TEST_F(PcxTest, TheLastOpenedPictureIsTheOneDrawnAndAClosedOneIsForgotten) {
    write_bytes("a.pcx", pcx_file_bytes(1, 1, {1}));
    write_bytes("b.pcx", pcx_file_bytes(1, 1, {2}));
    ASSERT_EQ(pcx_open("a.pcx", 0), 0);
    ASSERT_EQ(pcx_open("b.pcx", 0), 0);
    pcx_draw(0, 0);
    pcx_close();
    EXPECT_EQ(pcx_file, nullptr);
    pcx_close();
    pcx_draw(0, 0);
    pcx_load_palette();
    expect_surface({{0, 0, 2}});
}

TEST_F(PcxTest, PictureThatCannotBeShownEndsTheProgramInTextModeWithStatus1) {
    write_bytes("data.txt", {'h', 'e', 'l', 'l', 'o'});
    ASSERT_EQ(mkdir("data", 0755), 0);
    struct Case {
        const char* name;
        const char* message;
    };
    for (Case c : {Case{"data/korlogo.pcx", "Impossible d'ouvrir le fichier data/korlogo.pcx \n"},
                   Case{"data", "Impossible d'ouvrir le fichier data \n"},
                   Case{"data.txt", "data.txt n'est pas une PCX.\n"}}) {
        SCOPED_TRACE(c.name);
        restart();
        video_init();
        try {
            show_picture(c.name);
            ADD_FAILURE() << "the program went on";
        } catch (const platform::ProgramExit& exit) {
            EXPECT_EQ(exit.status, 1);
        }
        EXPECT_FALSE(headless::graphics_mode());
        EXPECT_EQ(headless::stdout_text(), c.message);
        EXPECT_EQ(pcx_file, nullptr);
    }
}

TEST_F(PcxTest, WholeProgramWithoutItsPicturesEndsWithStatus1) {
    test_support::RunResult result = test_support::run_program("");
    EXPECT_EQ(result.status, 1);
    const std::string message = "Impossible d'ouvrir le fichier data/korlogo.pcx \n";
    ASSERT_GE(result.stdout_text.size(), message.size());
    EXPECT_EQ(result.stdout_text.substr(result.stdout_text.size() - message.size()), message);
    EXPECT_FALSE(headless::graphics_mode());
}

// A header may claim 65535 x 65535 pixels over gigabytes of file: decoding stops after the
// last row that can reach the surface, whatever the file holds after it.
TEST_F(PcxTest, DecodingEndsAfterTheLastRowThatCanReachTheSurface) {
    std::vector<uint8_t> header = pcx_header(65535, 65535);
    write_bytes("huge.pcx", header);
    ASSERT_EQ(truncate("huge.pcx", 4300000000), 0) << "no room for a sparse file here";
    struct Case {
        int32_t y;
        long rows;  // of the picture that can reach the surface
    };
    for (Case c : {Case{0, 200}, Case{150, 50}, Case{-10, 210}, Case{200, 0}}) {
        ASSERT_EQ(pcx_open("huge.pcx", 0), 0);
        pcx_draw(0, c.y);
        // Every byte of this file is one pixel of colour 0.
        EXPECT_LE(std::ftell(pcx_file), pcx_pixels_offset + c.rows * 65535 + 65536) << c.y;
        pcx_close();
    }
    EXPECT_TRUE(std::all_of(screen, screen + platform::surface_size, [](uint8_t p) { return p == 0; }));
}

}  // namespace
