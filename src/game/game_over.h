// The end of a lost game: the spiral fill, the panel, the wipe, the name and the save.
#pragma once

void game_over_sequence();
