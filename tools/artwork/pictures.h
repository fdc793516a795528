// The eight pictures of data/, each painted by its own file, and the application icon.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

Canvas paint_maker_logo();     // korlogo.pcx
Canvas paint_presents();       // present.pcx
Canvas paint_title_screen();   // tarvel2.pcx
Canvas paint_menu();           // menu.pcx
Canvas paint_play_field();     // fond.pcx
Canvas paint_fruit_sheet();    // fruits.pcx
Canvas paint_panel_sheet();    // autres.pcx
Canvas paint_high_scores();    // highscor.pcx

// The icon at 16, 32, 48, 64 and 128 pixels as tarvel2-SIZE.png in directory. False when a
// file cannot be written.
bool write_icons(const std::string& directory);
// The 64x64 icon as a C list of red, green and blue bytes, row by row, which the window
// program takes in as it is built. False when the file cannot be written.
bool write_window_icon(const std::string& path);

}  // namespace art
