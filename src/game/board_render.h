// Drawing the well, the falling piece, the preview and the three counters.
#pragma once

void draw_board();
void draw_preview();
void draw_piece();
void erase_piece();
void draw_score();
void draw_cleared_count();
void draw_level();
