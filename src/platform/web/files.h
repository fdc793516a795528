// The game's files in the browser: the program's directory holds the pictures packed with
// it, and the files the game replaces are also kept in the browser's storage, so that the
// high scores and the settings are there at the next visit.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace web {

// The game's own directory, where "data" and "highscor.dat" are.
constexpr char game_directory[] = "/tarvel2";

// Makes the game's directory current and brings back the files kept at earlier visits.
void open_files();

// The file of the game's directory as the browser's storage holds it now, or its working copy
// without the storage; found false, and no contents, when there is none. False when it could
// not be read.
bool read_kept_file(const char* name, std::vector<char>& contents, bool& found);
// Changes the files of the directory NAME of the browser's storage as it holds them now, while
// no other tab of the page is at it, then has the browser keep them: change gets the
// directory's path. Without the storage the directory is the game's own, which lasts until the
// page is closed. A change that is not kept is told once.
void update_kept_directory(const char* name, const std::function<void(const std::string& path)>& change);
// The same directory as the storage holds it now, to be read only.
void read_kept_directory(const char* name, const std::function<void(const std::string& path)>& read);

// Changes the file as the storage holds it now, while no other tab of the page is at it:
// change gets its contents (none, and found false, when there is none) and leaves the new ones
// in their place. False when it could not be read or written.
bool update_kept_file(const char* name, const std::function<void(std::vector<char>& contents, bool found)>& change);

}  // namespace web
