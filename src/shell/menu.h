// The main menu: four actions by key or by a left click in their bands.
#pragma once

void menu_loop();
void options_menu();
