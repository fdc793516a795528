// The page around the game: the canvas that shows the frames (the surface or the 80x25 text
// screen), the text screen's characters as text, and the line for the player's problems. They
// are drawn in the browser's next animation frame.
#pragma once

#include <cstdint>

extern "C" {

// Sets the page up: the canvas that shows the frames and the text that holds the screen's characters.
void web_page_open();
// Shows a frame: width x height colour indexes (the 320x200 surface, or the 720x400 text screen
// when text), rows top first, through a palette of 256 colours in 8-bit red, green, blue. Since
// the last frame only the rows first_row to last_row changed, unless full (the palette or the
// mode changed). The page reads both at its next animation frame: they stay where they are.
void web_page_show_frame(const uint8_t* pixels, int width, int height, const uint8_t* palette, int full, int first_row,
                         int last_row, int text);
// The text screen's characters in UTF-8, its lines ending in "\n", kept in the page as text.
void web_page_show_text(const char* utf8);
void web_page_show_pointer(int visible);
// Where the picture is in the page, in CSS pixels from the window's top left.
void web_page_picture_rect(double* left, double* top, double* width, double* height);
void web_page_problem(const char* utf8);
// The game sleeps up to ms milliseconds; input, or a hidden tab shown again, ends it sooner.
// A hidden tab sleeps until it shows.
void web_page_wait(int ms);
// The program has ended with this status: the page stops taking the game's keys, and says that
// a key or a press starts it again.
void web_page_end(int status);
// The program starts again from its start: the page takes the game's keys again.
void web_page_restart();
// How a replay is watched ("Rediffusion x4", "Rediffusion (pause)", "Rediffusion (fin)"), in the
// page's title; empty once the player's own program runs again.
void web_page_watching(const char* utf8);
// The script the page is given to play, with its machine's hundredths and equipment word;
// nullptr when there is none. The caller frees it.
char* web_page_script(int* hundredths, int* equipment);
// The screen as the page shows it now, kept under the dump's name.
void web_page_dump(const char* name);
// Is a game controller attached?
int web_page_game_port();
// Does the browser offer pads at all?
int web_page_has_pads();
// The pads on or off: the page listens for them only while they are on. Turned on by the player,
// the pads the browser already knew are read at once.
void web_page_gamepads(int on, int by_player);
// The page's own words in English (1) or French (0), as the language setting says.
void web_page_language(int english);
// Was the pads' choice kept on its own as on, before the page had settings? It is then forgotten.
int web_page_take_old_gamepads();
}
