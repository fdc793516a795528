// The pictures in the player's language: under `language = en`, a picture of data/ is opened
// from data/en/ where an English one is there, and from data/ otherwise. Both hosts' file layers
// ask here when they open a file.
#pragma once

#include <string>

namespace platform {

// The English picture to try first for this file, or "" when there is none to look for (the
// language is French, or the file is not a picture of data/).
std::string english_file_name(const char* name);

}  // namespace platform
