// One whole game, from the fresh well to the return to the menu.
#pragma once

void play_game();
void new_game();
void lock_piece();
void pause_game();
