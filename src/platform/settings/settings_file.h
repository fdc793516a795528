// The settings file of the hosts with a disk: $XDG_CONFIG_HOME/tarvel2/settings.ini, or
// ~/.config/tarvel2/settings.ini. It is read once at the start, and written only when the
// player changes a setting: then only that setting's line, with the care of the score file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/settings/settings.h"

namespace platform {

// A longer file is no settings file: it is refused whole, never cut.
constexpr size_t settings_file_limit = 64 * 1024;

// Where the file is, from the environment; empty without a home to hold it.
std::string settings_file_path();

// platform::settings become starting with the file read over them, without ever waiting. A
// missing file says nothing. One that cannot be read, or has lines that cannot be taken, is
// told in one message; what could not be taken keeps its starting value. A file that could not
// be read at all is never written by this run.
void load_settings_file(const Settings& starting);

// The player changed these settings: their lines are written as platform::settings has them
// into the file as it is now, every other line kept. When that cannot be, the change lasts
// for this run only, which is told once, and the file is left alone from then on.
void save_settings_file(const std::vector<SettingName>& changed);

}  // namespace platform
