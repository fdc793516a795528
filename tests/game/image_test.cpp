#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "display/image.h"
#include "display/textures.h"
#include "display/video.h"
#include "platform/headless/headless.h"
#include "platform/pc/text_console.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "support/headless_fixture.h"
#include "support/pcx_files.h"

using test_support::pattern_at;
using test_support::pcx_header;
using test_support::write_bytes;

namespace {

// An image whose pixels are released when the test is done with it.
struct Loaded {
    Image image;
    Loaded(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t transparent = 0,
           uint8_t key_colour = 0)
        : image(image_load(name, x1, y1, x2, y2, transparent, key_colour)) {}
    ~Loaded() { image_release(image); }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
};

class ImageTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        test_support::write_picture("sheet.pcx", test_support::pattern_picture(320, 200));
    }

    // The image holds the sheet's pixels of its rectangle.
    static void expect_cut_from_sheet(const Image& image) {
        ASSERT_NE(image.pixels, nullptr);
        for (int r = 0; r < image.height; ++r)
            for (int c = 0; c < image.width; ++c)
                ASSERT_EQ(image.pixels[r * image.width + c], pattern_at(image.left + c, image.top + r))
                    << "column " << c << ", row " << r;
    }
};

TEST_F(ImageTest, CornersInAnyOrderGiveTheSameRectangle) {
    struct Corners {
        int32_t x1, y1, x2, y2;
    };
    for (Corners c : {Corners{0, 0, 9, 9}, Corners{9, 9, 0, 0}, Corners{9, 0, 0, 9}, Corners{0, 9, 9, 0}}) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        Loaded loaded("sheet.pcx", c.x1, c.y1, c.x2, c.y2, 1, 7);
        const Image& image = loaded.image;
        EXPECT_EQ(image.status, IMAGE_LOADED);
        EXPECT_STREQ(image.file_name, "sheet.pcx");
        EXPECT_EQ(image.left, 0);
        EXPECT_EQ(image.top, 0);
        EXPECT_EQ(image.right, 9);
        EXPECT_EQ(image.bottom, 9);
        EXPECT_EQ(image.width, 10);
        EXPECT_EQ(image.height, 10);
        EXPECT_EQ(image.transparent, 1);
        EXPECT_EQ(image.key_colour, 7);
        expect_cut_from_sheet(image);
    }
}

TEST_F(ImageTest, RectanglesAtTheSheetsEdgesAndSinglePixels) {
    struct Case {
        int32_t x1, y1, x2, y2;
        uint8_t status;
    };
    for (Case c : {Case{310, 0, 319, 9, IMAGE_LOADED}, Case{311, 0, 320, 9, IMAGE_RIGHT_OUTSIDE},
                   Case{0, 190, 9, 199, IMAGE_LOADED}, Case{0, 191, 9, 200, IMAGE_BOTTOM_OUTSIDE},
                   Case{320, 200, 320, 200, IMAGE_RIGHT_OUTSIDE}, Case{-1, 0, -1, 0, IMAGE_RIGHT_OUTSIDE},
                   Case{0, -1, 0, -1, IMAGE_BOTTOM_OUTSIDE}, Case{305, 185, 314, 194, IMAGE_LOADED},
                   Case{123, 45, 123, 45, IMAGE_LOADED}, Case{0, 0, 319, 199, IMAGE_LOADED}}) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        Loaded loaded("sheet.pcx", c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(loaded.image.status, c.status);
        if (c.status == IMAGE_LOADED)
            expect_cut_from_sheet(loaded.image);
        else
            EXPECT_EQ(loaded.image.pixels, nullptr);
    }
}

TEST_F(ImageTest, FilesThatAreNoSheet) {
    write_bytes("text.pcx", {'h', 'e', 'l', 'l', 'o'});
    write_bytes("empty.pcx", {});
    write_bytes("only_maker.pcx", {0x0A});
    ASSERT_EQ(mkdir("folder.pcx", 0755), 0);
    std::vector<uint8_t> version3 = test_support::pcx_file_bytes(2, 1, {4, 5});
    version3[1] = 3;
    version3[3] = 1;  // not even 8 bits per pixel: only the first byte counts
    write_bytes("version3.pcx", version3);
    struct Case {
        const char* name;
        uint8_t status;
    };
    for (Case c : {Case{"missing.pcx", IMAGE_CANNOT_OPEN}, Case{"folder.pcx", IMAGE_CANNOT_OPEN},
                   Case{"text.pcx", IMAGE_UNKNOWN_FORMAT}, Case{"empty.pcx", IMAGE_UNKNOWN_FORMAT},
                   Case{"only_maker.pcx", IMAGE_RIGHT_OUTSIDE}, Case{"version3.pcx", IMAGE_LOADED}}) {
        SCOPED_TRACE(c.name);
        Loaded loaded(c.name, 1, 0, 0, 0, 2, 9);
        const Image& image = loaded.image;
        EXPECT_EQ(image.status, c.status);
        EXPECT_STREQ(image.file_name, c.name);
        EXPECT_EQ(image.transparent, 2);
        EXPECT_EQ(image.key_colour, 9);
        EXPECT_EQ(image.width, c.status == IMAGE_CANNOT_OPEN ? 0 : 2);
        EXPECT_EQ(image.pixels != nullptr, c.status == IMAGE_LOADED);
    }
    Loaded loaded("version3.pcx", 0, 0, 1, 0);
    ASSERT_NE(loaded.image.pixels, nullptr);
    EXPECT_EQ(loaded.image.pixels[0], 4);
    EXPECT_EQ(loaded.image.pixels[1], 5);
}

TEST_F(ImageTest, BitmapsAreMeasuredButNotRead) {
    std::vector<uint8_t> bitmap(54, 0);
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    bitmap[18] = 20;  // width
    bitmap[22] = 10;  // height
    write_bytes("picture.bmp", bitmap);
    struct Case {
        int32_t right, bottom;
        uint8_t status;
    };
    for (Case c : {Case{20, 10, IMAGE_LOADED}, Case{21, 0, IMAGE_RIGHT_OUTSIDE}, Case{0, 11, IMAGE_BOTTOM_OUTSIDE}}) {
        SCOPED_TRACE(std::to_string(c.right) + ", " + std::to_string(c.bottom));
        Loaded loaded("picture.bmp", 0, 0, c.right, c.bottom);
        EXPECT_EQ(loaded.image.status, c.status);
        EXPECT_EQ(loaded.image.pixels, nullptr);
    }
    video_init();
    clear_screen(3);
    Loaded loaded("picture.bmp", 0, 0, 5, 5);
    image_blit(loaded.image, 0, 0);
    for (int i = 0; i < platform::surface_size; ++i) ASSERT_EQ(screen[i], 3);
}

TEST_F(ImageTest, SheetsThatEndEarlyOrClaimTooMuchLoadWhatTheyHold) {
    // The first row and a half of a 320 by 200 sheet, cut off in the middle of a run.
    std::vector<uint8_t> bytes = pcx_header(320, 200);
    for (int i = 0; i < 480; ++i) bytes.push_back(static_cast<uint8_t>(i % 100));
    bytes.push_back(0xC5);
    write_bytes("cut.pcx", bytes);
    Loaded cut("cut.pcx", 155, 0, 164, 2);
    ASSERT_EQ(cut.image.status, IMAGE_LOADED);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 10; ++c) {
            int n = r * 320 + 155 + c;
            EXPECT_EQ(cut.image.pixels[r * 10 + c], n < 480 ? n % 100 : 0) << c << ", " << r;
        }

    std::vector<uint8_t> huge = pcx_header(65535, 65535);
    for (int i = 0; i < 100; ++i) huge.insert(huge.end(), {0xFF, 6});
    write_bytes("huge.pcx", huge);
    Loaded corner("huge.pcx", 65534, 65534, 65520, 65520);
    EXPECT_EQ(corner.image.status, IMAGE_LOADED);
    EXPECT_EQ(corner.image.width, 15);
    Loaded top("huge.pcx", 6290, 0, 6310, 1);
    ASSERT_EQ(top.image.status, IMAGE_LOADED);
    for (int c = 0; c < 21; ++c) {
        EXPECT_EQ(top.image.pixels[c], 6290 + c < 6300 ? 6 : 0) << c;
        EXPECT_EQ(top.image.pixels[21 + c], 0) << c;
    }
}

class BlitTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        video_init();
        clear_screen(background);
        // A 3 by 2 image: key colour 0 at two places.
        image.width = 3;
        image.height = 2;
        image.pixels = std::make_unique<uint8_t[]>(6);
        std::copy(std::begin(pixels), std::end(pixels), image.pixels.get());
    }

    static constexpr uint8_t background = 0xEE;
    static constexpr uint8_t pixels[6] = {1, 0, 2, 0, 3, 4};
    Image image{};
};

TEST_F(BlitTest, OpaqueKeyedAndOtherTransparencies) {
    struct Case {
        uint8_t transparent;
        uint8_t key_colour;
        std::vector<int> expected;  // the six surface pixels under the image, row by row
    };
    const int under_image = background;
    for (const Case& c : {Case{0, 0, {1, 0, 2, 0, 3, 4}}, Case{1, 0, {1, under_image, 2, under_image, 3, 4}},
                          Case{1, 3, {1, 0, 2, 0, under_image, 4}},
                          Case{2, 0, {under_image, under_image, under_image, under_image, under_image, under_image}},
                          Case{255, 1, {under_image, under_image, under_image, under_image, under_image, under_image}}}) {
        SCOPED_TRACE(std::to_string(c.transparent) + " " + std::to_string(c.key_colour));
        clear_screen(background);
        image.transparent = c.transparent;
        image.key_colour = c.key_colour;
        image_blit(image, 100, 50);
        int touched = 0;
        for (int i = 0; i < platform::surface_size; ++i) touched += screen[i] != background;
        int expected_touched = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(screen[(50 + j) * 320 + 100 + i], c.expected[j * 3 + i]) << i << ", " << j;
                expected_touched += c.expected[j * 3 + i] != background;
            }
        EXPECT_EQ(touched, expected_touched);
    }
}

TEST_F(BlitTest, ImagesWithoutPixelsDrawNothing) {
    Loaded missing("missing.pcx", 0, 0, 9, 9);
    Loaded outside("sheet.pcx", 0, 0, 400, 9);
    image_blit(missing.image, 0, 0);
    image_blit(outside.image, 0, 0);
    image_blit(Image{}, 0, 0);
    image.pixels = nullptr;
    image_blit(image, 0, 0);
    for (int i = 0; i < platform::surface_size; ++i) ASSERT_EQ(screen[i], background) << i;
}

TEST_F(BlitTest, PixelsOutsideTheSurfaceAreDroppedNotWrapped) {
    struct Place {
        int32_t x, y;
    };
    for (Place place : {Place{318, 198}, Place{-2, -1}, Place{INT32_MAX - 1, 0}, Place{0, INT32_MAX},
                        Place{INT32_MIN, INT32_MIN}}) {
        SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
        clear_screen(background);
        image_blit(image, place.x, place.y);
        for (int n = 0; n < platform::surface_size; ++n) {
            int64_t i = n % 320 - int64_t{place.x};
            int64_t j = n / 320 - int64_t{place.y};
            int expected = i >= 0 && i < 3 && j >= 0 && j < 2 ? pixels[j * 3 + i] : background;
            ASSERT_EQ(screen[n], expected) << "pixel " << n;
        }
    }
}

TEST_F(ImageTest, ReleaseFreesThePixelsOnce) {
    Image image = image_load("sheet.pcx", 0, 0, 9, 9, 0, 0);
    ASSERT_NE(image.pixels, nullptr);
    image_release(image);
    EXPECT_EQ(image.pixels, nullptr);
    image_release(image);
    EXPECT_EQ(image.pixels, nullptr);
}

// The start-up report's texture line, as it stands before the textures load.
constexpr char texture_line[] = "Chargement des Textures : \x10\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\x11";

class TexturesTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        ASSERT_EQ(mkdir("data", 0755), 0);
        test_support::write_picture("data/fruits.pcx", test_support::pattern_picture(320, 200));
    }
};

TEST_F(TexturesTest, FillsTheSeventeenSlotsFromTheSheet) {
    load_textures(0);
    struct Slot {
        int slot, left, top, width;
    };
    std::vector<Slot> slots;
    for (int i = 0; i < 5; ++i) slots.push_back({TEXTURE_FRUIT + i, 0, 11 * i, 10});
    slots.push_back({TEXTURE_BLANK, 305, 185, 10});
    slots.push_back({TEXTURE_JOKER, 21, 1, 10});
    for (int d = 0; d < 10; ++d) slots.push_back({TEXTURE_DIGIT + d, 8 * d + 1, 57, 9});
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.slot);
        const Image& texture = textures[s.slot];
        EXPECT_EQ(texture.status, IMAGE_LOADED);
        EXPECT_STREQ(texture.file_name, "data/fruits.pcx");
        EXPECT_EQ(texture.left, s.left);
        EXPECT_EQ(texture.top, s.top);
        EXPECT_EQ(texture.width, s.width);
        EXPECT_EQ(texture.height, 10);
        EXPECT_EQ(texture.transparent, 0);
        expect_cut_from_sheet(texture);
    }
    for (int slot = 17; slot < TEXTURE_SLOTS; ++slot) {
        EXPECT_EQ(textures[slot].file_name, nullptr) << slot;
        EXPECT_EQ(textures[slot].pixels, nullptr) << slot;
    }
    EXPECT_EQ(headless::stderr_text(), "");

    textures_reset();
    for (const Image& texture : textures) EXPECT_EQ(texture.pixels, nullptr);
}

TEST_F(TexturesTest, ProgressTurnsTheBarsMarksInTheCurrentColours) {
    platform::console_printf("first line\r\n");
    platform::console_printf("%s", texture_line);
    platform::console_set_foreground(14);
    load_textures(1);
    std::string marks;
    for (int i = 0; i < 17; ++i) marks += "\u2593";
    EXPECT_EQ(test_support::console_row(headless::console_text(), 2),
              "Chargement des Textures : \u25BA" + marks + "\u25C4" + std::string(35, ' '));
    EXPECT_EQ(platform::console_column(), 45);
    EXPECT_EQ(platform::console_row(), 2);
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(platform::text_console.cells[1][column - 1].foreground, column >= 28 && column <= 44 ? 14 : 7)
            << column;
}

TEST_F(TexturesTest, WithoutProgressTheConsoleIsLeftAlone) {
    platform::console_printf("%s", texture_line);
    std::string before = headless::console_text();
    load_textures(0);
    EXPECT_EQ(headless::console_text(), before);
    EXPECT_EQ(platform::console_column(), 46);
}

TEST_F(TexturesTest, AMissingSheetStillEndsTheBarAndIsToldOnce) {
    std::remove("data/fruits.pcx");
    platform::console_printf("%s", texture_line);
    load_textures(1);
    EXPECT_EQ(platform::console_column(), 45);
    for (int slot = 0; slot < 17; ++slot) {
        EXPECT_EQ(textures[slot].status, IMAGE_CANNOT_OPEN) << slot;
        EXPECT_EQ(textures[slot].pixels, nullptr) << slot;
    }
    EXPECT_EQ(headless::stderr_text(), "data/fruits.pcx cannot be loaded: the fruits and the digits will not show\n");
}

TEST_F(TexturesTest, StartUpReportShowsTheFullBar) {
    startup_report();
    std::string console = headless::console_text();
    std::string marks;
    for (int i = 0; i < 17; ++i) marks += "\u2593";
    bool found = false;
    for (int row = 1; row <= 25; ++row) {
        std::string line = test_support::console_row(console, row);
        if (line.rfind("Chargement des Textures", 0) != 0) continue;
        found = true;
        EXPECT_EQ(line, "Chargement des Textures : \u25BA" + marks + "\u25C4" + std::string(35, ' '));
    }
    EXPECT_TRUE(found) << console;
    EXPECT_NE(textures[TEXTURE_DIGIT + 9].pixels, nullptr);
}

}  // namespace
