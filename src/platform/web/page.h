// The page around the game: the canvas that shows the surface, the 80x25 text screen and
// the line for the player's problems. They are drawn in the browser's next animation frame.
#pragma once

#include <cstdint>

extern "C" {

// Sets the page up: the 16 colours of the text screen (8-bit red, green, blue), the PC font
// (256 glyphs of 16 rows) and the character that each code page 437 byte shows.
void web_page_open(const uint8_t* text_colours, const uint8_t* font, const uint32_t* glyphs);
// Graphics mode, showing this 320x200 picture in 8-bit red, green, blue and alpha.
void web_page_show_frame(const uint8_t* rgba);
// Text mode, showing these 80x25 cells (a byte, a foreground, a background each) with
// the cursor at column, row, both from 0.
void web_page_show_text(const uint8_t* cells, int column, int row);
void web_page_show_pointer(int visible);
// Where the picture is in the page, in CSS pixels from the window's top left.
void web_page_picture_rect(double* left, double* top, double* width, double* height);
void web_page_problem(const char* utf8);
// The game sleeps up to ms milliseconds; input, or a hidden tab shown again, ends it sooner.
// A hidden tab sleeps until it shows.
void web_page_wait(int ms);
// The program has ended with this status: the page stops taking the game's keys.
void web_page_end(int status);
// Is a game controller attached?
int web_page_game_port();
}
