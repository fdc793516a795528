// The 320x200 256-colour surface, the two pixel hooks through which all drawing
// touches it, and the primitives built straight on them.
#pragma once

#include <cstdint>

using PutPixelRoutine = void (*)(int32_t x, int32_t y, int32_t colour);
using GetPixelRoutine = int32_t (*)(int32_t x, int32_t y);

extern uint8_t* screen;
extern int32_t screen_width;
extern int32_t screen_height;
extern int32_t video_mode;
extern uint8_t bits_per_pixel;
extern PutPixelRoutine put_pixel;
extern GetPixelRoutine get_pixel;

int video_init();
void clear_screen(int32_t colour);
void fill_rect(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, int32_t colour);
void draw_rect(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, int32_t colour);

// Is the mode-13h writer hooked in, and does the rectangle from (x, y), width by height
// pixels, lie wholly on the surface? Drawing may then write its rows straight into
// `screen`, byte for byte what put_pixel would write; with any other writer hooked in
// every pixel goes through it.
bool rows_go_straight_to_screen(int64_t x, int64_t y, int64_t width, int64_t height);

// Back to the program-start state: no mode set, empty hooks.
void video_reset();
