// One whole game, from the fresh well to the return to the menu.
#pragma once

void play_game();
void new_game();
// One pass of the loop: the key, the moves, the level, the fall, the drawing of the piece.
void play_pass();
void lock_piece();
void pause_game();
