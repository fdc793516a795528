#include "display/pcx.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "display/video.h"
#include "platform/platform.h"
#include "texts/english_texts.h"

FILE* pcx_file = nullptr;

namespace {

// Manufacturer 10, version 5, run-length encoding, 8 bits per pixel.
constexpr uint8_t accepted_header[4] = {0x0A, 0x05, 0x01, 0x08};
constexpr long palette_size = 768;

void read_u16_at(FILE* file, long offset, uint32_t& value) {
    uint8_t bytes[2];
    if (std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes)
        value = static_cast<uint32_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

void pcx_read_size(FILE* file, uint32_t& width, uint32_t& height) {
    read_u16_at(file, 12, width);
    read_u16_at(file, 14, height);
}

bool pcx_read_run(FILE* file, PcxRun& run) {
    int byte = getc_unlocked(file);
    if (byte == EOF) return false;
    if (byte < 0xC0) {
        run = {1, static_cast<uint8_t>(byte)};
        return true;
    }
    int colour = getc_unlocked(file);
    if (colour == EOF) return false;
    run = {static_cast<uint32_t>(byte - 0xC0), static_cast<uint8_t>(colour)};
    return true;
}

// A picture that cannot be shown ends the program: the game has nothing to draw without it.
int pcx_open(const char* name, uint8_t exit_on_error) {
    // One picture is open at a time: one left open is closed, not leaked.
    pcx_close();
    pcx_file = platform::open_regular_file(name);
    uint8_t header[4] = {};
    size_t got = pcx_file ? std::fread(header, 1, sizeof header, pcx_file) : 0;
    if (pcx_file && std::ferror(pcx_file)) pcx_close();
    if (!pcx_file) {
        if (exit_on_error == 0) return 1;
        platform::enter_text_mode();
        platform::stdout_printf(in_language("Impossible d'ouvrir le fichier %s \r\n"), name);
        platform::exit_program(1);
    }
    if (got == sizeof header && std::memcmp(header, accepted_header, sizeof header) == 0) return 0;
    if (exit_on_error == 0) return 2;
    // Named as the file read: under language = en, the English picture opened in its place.
    const std::string read = platform::opened_file_name();
    pcx_close();
    platform::enter_text_mode();
    platform::stdout_printf(in_language("%s n'est pas une PCX.\r\n"), read.c_str());
    platform::exit_program(1);
}

// A file too short to hold a palette leaves the colours as they are.
void pcx_load_palette() {
    if (!pcx_file) return;
    uint8_t colours[palette_size];
    if (std::fseek(pcx_file, -palette_size, SEEK_END) != 0 ||
        std::fread(colours, 1, sizeof colours, pcx_file) != sizeof colours)
        return;
    for (int i = 0; i < 256; ++i)
        platform::set_palette_entry(i, colours[3 * i] >> 2, colours[3 * i + 1] >> 2, colours[3 * i + 2] >> 2);
}

namespace {

// Pixels from column `column` of a surface row, dropped where they fall off it.
void draw_span(int64_t column, int64_t row, uint32_t count, uint8_t colour) {
    if (row < 0 || row >= screen_height) return;
    int64_t first = std::max<int64_t>(column, 0);
    int64_t last = std::min<int64_t>(column + count, screen_width);
    if (first >= last) return;
    if (rows_go_straight_to_screen(first, row, last - first, 1)) {
        std::memset(screen + row * screen_width + first, colour, size_t(last - first));
        return;
    }
    for (int64_t c = first; c < last; ++c) put_pixel(static_cast<int32_t>(c), static_cast<int32_t>(row), colour);
}

}  // namespace

// The pixels go straight to the surface as they are decoded. The stream ends at the file's
// end, at the picture's last pixel, or after the last row that can reach the surface,
// whichever comes first; pixels that fall outside the surface are dropped rather than
// wrapped onto other rows.
void pcx_draw(int32_t x, int32_t y) {
    if (!pcx_file) return;
    uint32_t width = 320;
    uint32_t height = 200;
    pcx_read_size(pcx_file, width, height);
    const int64_t rows_seen = std::min<int64_t>(height, int64_t{screen_height} - y);
    if (width == 0 || rows_seen <= 0) return;
    if (std::fseek(pcx_file, pcx_pixels_offset, SEEK_SET) != 0) return;
    // A run may go on over the ends of rows: it is drawn a row's piece at a time.
    uint32_t column = 0;
    int64_t row = 0;
    PcxRun run;
    while (row < rows_seen && pcx_read_run(pcx_file, run)) {
        uint32_t left = run.count;
        while (left > 0 && row < rows_seen) {
            uint32_t count = std::min(left, width - column);
            draw_span(int64_t{x} + column, int64_t{y} + row, count, run.colour);
            left -= count;
            column += count;
            if (column == width) {
                column = 0;
                ++row;
            }
        }
    }
}

void pcx_close() {
    if (!pcx_file) return;
    std::fclose(pcx_file);
    pcx_file = nullptr;
}

void show_picture(const char* name) {
    pcx_open(name, 1);
    pcx_load_palette();
    pcx_draw(0, 0);
    pcx_close();
}

void pcx_reset() { pcx_close(); }
