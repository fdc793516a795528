// The eight pictures of data/, each painted by its own file, and the application icon. The
// pictures that hold words are painted in French for data/ and in English for data/en/, the
// same in every other pixel, so the game's code cuts and tests them at the same places.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

enum class Language { french, english };

// The words of a picture in its language.
constexpr const char* say(Language language, const char* french, const char* english) {
    return language == Language::english ? english : french;
}

Canvas paint_maker_logo(Language language);   // korlogo.pcx
Canvas paint_presents(Language language);     // present.pcx
Canvas paint_title_screen();                  // tarvel2.pcx: only the maker's name
Canvas paint_menu(Language language);         // menu.pcx
Canvas paint_play_field(Language language);   // fond.pcx
Canvas paint_fruit_sheet();                   // fruits.pcx
Canvas paint_panel_sheet(Language language);  // autres.pcx
Canvas paint_high_scores(Language language);  // highscor.pcx

// The icon at 16, 32, 48, 64 and 128 pixels as tarvel2-SIZE.png in directory. False when a
// file cannot be written.
bool write_icons(const std::string& directory);
// The 64x64 icon as a C list of red, green and blue bytes, row by row, which the window
// program takes in as it is built. False when the file cannot be written.
bool write_window_icon(const std::string& path);

}  // namespace art
