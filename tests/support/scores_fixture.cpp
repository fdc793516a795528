/*
 * Supplies known pictures, score tables and pixel readers to tests of the screens around a game.
 * Pictures are painted in memory from plain rectangles and written under data/, so a colour on the
 * surface tells which part was drawn. Tables are built record by record and compared as raw bytes
 * with memory or with highscor.dat. File names are relative, so the current directory must be the
 * test's own before anything is written.
 */
#include "support/scores_fixture.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "display/pcx_writer.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace test_support {

namespace {

PcxPicture plain_picture(uint8_t colour) {
    PcxPicture picture;
    picture.width = platform::surface_width;
    picture.height = platform::surface_height;
    picture.pixels.assign(platform::surface_size, colour);
    picture.palette.resize(768);
    // Three components for each of 256 entries: position 7 is entry 2, component 1.
    for (int i = 0; i < 768; ++i) picture.palette[i] = test_palette_component(i / 3, i % 3);
    return picture;
}

// All four edges are included, and the rectangle must lie inside the picture.
void paint(PcxPicture& picture, int left, int top, int right, int bottom, uint8_t colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) picture.pixels[y * picture.width + x] = colour;
}

void write_data_picture(const std::string& name, const PcxPicture& picture) {
    // An exception, unlike an ASSERT in a helper, also stops write_test_pictures and its caller.
    if (!pcx_write("data/" + name, picture)) throw std::runtime_error("cannot write data/" + name);
}

}  // namespace

uint8_t test_palette_component(int index, int component) {
    // The steps are odd, so within one component no two of the 256 entries share a value. Entry 2,
    // component 1 is 274 mod 256, which is 18.
    static constexpr int steps[3] = {67, 137, 211};
    return static_cast<uint8_t>(index * steps[component] % 256);
}

void write_test_pictures() {
    fs::create_directories("data");
    write_data_picture("korlogo.pcx", plain_picture(intro_colours[0]));
    write_data_picture("present.pcx", plain_picture(intro_colours[1]));
    write_data_picture("tarvel2.pcx", plain_picture(intro_colours[2]));
    write_data_picture("menu.pcx", plain_picture(menu_colour));
    write_data_picture("highscor.pcx", plain_picture(table_colour));

    PcxPicture field = plain_picture(play_field_colour);
    // The well is 150 by 200 pixels and stays colour 0, like an empty cell.
    paint(field, 40, 0, 189, 199, 0);
    write_data_picture("fond.pcx", field);

    PcxPicture fruits = plain_picture(0);
    // The tiles are 10 by 10 with a line of colour 0 between them: tile 2 covers rows 22 to 31.
    for (int i = 0; i < 5; ++i) paint(fruits, 0, 11 * i, 9, 11 * i + 9, static_cast<uint8_t>(fruit_colour + i));
    paint(fruits, 21, 1, 30, 10, joker_colour);
    paint(fruits, 1, 57, 89, 66, digit_colour);
    write_data_picture("fruits.pcx", fruits);

    PcxPicture sheets = plain_picture(0);
    paint(sheets, 6, 6, 76, 54, game_over_colour);
    // The panel starts at (6, 6) in the sheet and at (81, 50) on the screen, hence the offsets 75
    // and 44: the hole spans columns 26 to 46 and rows 16 to 31. It has to be painted after the
    // panel, which would cover it.
    paint(sheets, panel_hole_left - 75, panel_hole_top - 44, panel_hole_right - 75, panel_hole_bottom - 44, 0);
    paint(sheets, 159, 71, 291, 125, pause_panel_colour);
    write_data_picture("autres.pcx", sheets);
}

HighScoreEntry score_entry(uint32_t score, uint8_t level, const std::string& name, uint8_t terminator) {
    HighScoreEntry entry{};
    entry.score = score;
    entry.level = level;
    // A shorter name leaves zero bytes behind it, and a longer one is cut to the field.
    std::memcpy(entry.name, name.data(), std::min(name.size(), sizeof entry.name));
    entry.terminator = terminator;
    return entry;
}

HighScoreTable default_table() {
    // The names are padded with spaces to 13 characters; the zero byte is appended separately
    // because a string made from a literal stops at its first zero.
    return {
        score_entry(1000000, 20, std::string("Pomalu       ") + '\0'),
        score_entry(751340, 18, std::string("Kerbine      ") + '\0'),
        score_entry(512350, 16, std::string("Vostrel      ") + '\0'),
        score_entry(123460, 15, std::string("Ilmaro       ") + '\0'),
        score_entry(74000, 14, std::string("Dabrun       ") + '\0'),
        score_entry(36500, 12, std::string("Orvane       ") + '\0'),
        score_entry(22140, 10, std::string("Ezmoll       ") + '\0'),
        score_entry(9560, 8, std::string("Gartho       ") + '\0'),
        score_entry(5525, 6, std::string("Quilmar      ") + '\0'),
        score_entry(2615, 4, std::string("Nurelk       ") + '\0'),
    };
}

std::string table_bytes(const HighScoreTable& table) {
    // This is the table's memory image, so numbers appear in the byte order of the machine.
    return std::string(reinterpret_cast<const char*>(table.data()), sizeof table);
}

void write_table_file(const std::string& bytes) {
    std::ofstream("highscor.dat", std::ios::binary) << bytes;
}

std::vector<uint8_t> read_dump_pixels(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> pixels;
    // libpng reports an error by jumping back here with a nonzero value, which skips the reading
    // and goes on to the cleanup.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        // Only this format holds one palette index in each byte; anything else returns an empty
        // vector.
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8) {
            png_uint_32 width = png_get_image_width(png, info);
            png_uint_32 height = png_get_image_height(png, info);
            // The rows belong to info, so they are copied before it is destroyed.
            png_bytepp rows = png_get_rows(png, info);
            for (png_uint_32 y = 0; y < height; ++y) pixels.insert(pixels.end(), rows[y], rows[y] + width);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return pixels;
}

std::vector<uint8_t> surface_pixels() {
    const uint8_t* surface = platform::surface();
    // The copy keeps its pixels when the surface is drawn on again.
    return std::vector<uint8_t>(surface, surface + platform::surface_size);
}

}  // namespace test_support
