/*
 * Puts a headless machine into a known state for the game tests and reads back what was drawn on
 * it. Setting up writes two plain pictures and gives the texture slots solid tiles; the readers
 * then turn a patch of the surface back into a colour, the colour into a slot, and the slot into a
 * digit or a cell's content. Both halves depend on slot_colour and on the shared textures, game
 * and surface, so the setup has to run before any reader.
 */
#include "support/game_fixture.h"

#include <filesystem>
#include <vector>

#include "display/pcx_writer.h"
#include "display/textures.h"
#include "display/video.h"
#include "platform/platform.h"

namespace test_support {

namespace {

PcxPicture solid_picture(uint8_t colour) {
    PcxPicture picture;
    picture.width = 320;
    picture.height = 200;
    picture.pixels.assign(320 * 200, colour);
    // The palette holds 256 triples; the third component wraps at 256, so entry 40 gets 40, 215
    // and 24.
    for (int i = 0; i < 256; ++i) {
        picture.palette.push_back(static_cast<uint8_t>(i));
        picture.palette.push_back(static_cast<uint8_t>(255 - i));
        picture.palette.push_back(static_cast<uint8_t>(i * 7));
    }
    return picture;
}

void write_pictures() {
    std::filesystem::create_directories("data");
    ASSERT_TRUE(pcx_write("data/fond.pcx", solid_picture(fond_colour)));
    PcxPicture sheet = solid_picture(0);
    for (int y = 71; y <= 125; ++y)
        for (int x = 159; x <= 291; ++x) sheet.pixels[y * 320 + x] = panel_colour;
    ASSERT_TRUE(pcx_write("data/autres.pcx", sheet));
}

void install_textures() {
    for (int slot = 0; slot <= TEXTURE_DIGIT + 9; ++slot) {
        Image& image = textures[slot];
        image = {};
        // Digit tiles are 9 wide, the step at which digits_at reads them.
        image.width = slot >= TEXTURE_DIGIT ? 9 : 10;
        image.height = 10;
        image.pixels = std::make_unique<uint8_t[]>(size_t(image.width) * size_t(image.height));
        for (int i = 0; i < image.width * image.height; ++i) image.pixels[i] = slot_colour(slot);
    }
}

// Call this once the machine has started, since video_init acts on the machine that is running.
void prepare_game() {
    write_pictures();
    install_textures();
    init_tables(0);
    video_init();
}

}  // namespace

void GameTest::SetUp() {
    HeadlessTest::SetUp();
    prepare_game();
}

void GameTest::restart_game(const std::string& script_text, headless::Options options) {
    restart(script_text, options);
    prepare_game();
}

int area_colour(int x, int y, int width) {
    const uint8_t* surface = platform::surface();
    uint8_t colour = surface[y * platform::surface_width + x];
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < width; ++i)
            if (surface[(y + j) * platform::surface_width + x + i] != colour) return -1;
    return colour;
}

int slot_at(int x, int y, int width) {
    int colour = area_colour(x, y, width);
    // A mixed area gives -1, which matches no slot because slot_colour stays within 0 to 255.
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot)
        if (colour == slot_colour(slot)) return slot;
    return -1;
}

// Row 0 is the lowest, so cell (3, 2) has its top left corner at (70, 170).
int cell_slot(int column, int row) { return slot_at(40 + 10 * column, 190 - 10 * row); }

std::string digits_at(int x, int y, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        int slot = slot_at(x + 9 * i, y, 9);
        text += slot >= TEXTURE_DIGIT && slot <= TEXTURE_DIGIT + 9 ? static_cast<char>('0' + slot - TEXTURE_DIGIT) : '?';
    }
    return text;
}

::testing::AssertionResult well_shows_board(bool except_piece) {
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        for (int r = 0; r < BOARD_ROWS; ++r) {
            // The falling piece covers three cells, from game.row upwards.
            if (except_piece && c == game.column && r >= game.row && r <= game.row + 2) continue;
            uint8_t code = game.board[c][r];
            // A code of 1 must show the slot TEXTURE_FRUIT itself; an empty cell must be colour 0
            // all over.
            bool shown = code == CELL_EMPTY ? area_colour(40 + 10 * c, 190 - 10 * r) == 0
                                            : cell_slot(c, r) == TEXTURE_FRUIT + code - 1;
            if (!shown) return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") holding " << int{code};
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test_support
