// The options of tarvel2's window, its settings and its session recording. The game itself
// reads no command line; these change how the machine under it looks, what the port's
// settings are for this run, and what it writes down.
#pragma once

#include <string>
#include <vector>

#include "platform/settings/settings.h"

namespace window {

// A setting the command line gives for this run only.
struct SettingAssignment {
    platform::SettingName name;
    int value;
};

struct Options {
    bool settings_of_1998 = false;  // --1998: the 1998 game's settings, the file neither read nor written
    // --set and the options that stand for one, in the order given: the last of a name wins.
    std::vector<SettingAssignment> settings;
    bool no_wait = false;     // the last text screen is not kept until a key
    std::string record_path;  // where the session goes as a replay script; empty: nowhere
    // --play: the replay watched instead of a game played; the player's files are left alone.
    std::string play_path;
};

// Does the command line give this setting?
bool sets(const Options& options, platform::SettingName name);

enum class OptionsOutcome { run, help, version, error };

struct ParsedOptions {
    OptionsOutcome outcome = OptionsOutcome::run;
    Options options;
    std::string error;  // why, for OptionsOutcome::error
};

ParsedOptions parse_options(const std::vector<std::string>& arguments);

// The help text: the settings it lists are the table's.
std::string usage_text();
extern const char version_text[];

}  // namespace window
