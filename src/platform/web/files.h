// The game's files in the browser: the program's directory holds the pictures packed with
// it, and the files the game replaces are also kept in the browser's storage, so that the
// high scores are there at the next visit.
#pragma once

namespace web {

// The game's own directory, where "data" and "highscor.dat" are.
constexpr char game_directory[] = "/tarvel2";

// Makes the game's directory current and brings back the files kept at earlier visits.
void open_files();

}  // namespace web
