// The main menu's picture, which the menu, a game that ends and the high-score table's wait
// all leave the screen on.
#pragma once

void draw_menu();
