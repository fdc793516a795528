// How a file is opened for the game, the same for every host (platform.h open_regular_file): a
// file a replay brings is read from memory; under `language = en`, a picture of data/ is opened
// from data/en/ where an English one opens, and from data/ otherwise. The host only opens the
// ordinary file of a name.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The English picture to try first for this file, or "" when there is none to look for (the
// language is French, or the file is not a picture of data/).
std::string english_file_name(const char* name);

// The host's own opening of an ordinary file for reading, never waiting: null, with errno set,
// when it cannot be opened or is not an ordinary file.
std::FILE* open_host_file(const char* name);

}  // namespace platform
