// Full-screen PCX pictures: open and check, load the palette, decode onto the surface, close.
#pragma once

#include <cstdint>
#include <cstdio>

// The picture opened by the last pcx_open.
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
