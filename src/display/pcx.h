// Full-screen PCX pictures: open and check, load the palette, decode onto the surface, close.
#pragma once

#include <cstdint>
#include <cstdio>

// The picture opened by the last pcx_open; null when none is open.
extern FILE* pcx_file;

// 0 accepted; 1 cannot be opened; 2 not a PCX of the accepted kind. With exit_on_error
// set, a failure ends the program in text mode with its message instead.
int pcx_open(const char* name, uint8_t exit_on_error);
void pcx_load_palette();
void pcx_draw(int32_t x, int32_t y);
void pcx_close();
void show_picture(const char* name);

// Closes a picture left open and forgets it.
void pcx_reset();

// The reading of the format, shared with the picture sheets of the images.
constexpr long pcx_pixels_offset = 128;

// The picture's size from the 16-bit fields at bytes 12 and 14. A field the file is too
// short to hold keeps the value it had.
void pcx_read_size(FILE* file, uint32_t& width, uint32_t& height);

// One step of the pixel stream: a plain pixel (count 1) or a run of 0 to 63 pixels.
struct PcxRun {
    uint32_t count;
    uint8_t colour;
};
// Reads the step at the file's position; false when the file ends first.
bool pcx_read_run(FILE* file, PcxRun& run);
