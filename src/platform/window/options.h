// The options of tarvel2's window and of its session recording. The game itself reads no
// command line; these only change how the machine under it looks and what it writes down.
#pragma once

#include <string>
#include <vector>

namespace window {

struct Options {
    bool fullscreen = false;
    int scale = 0;               // the first window size in multiples of the picture; 0: fit the desktop
    bool square_pixels = false;  // 320x200 as it is, without the monitor's 4:3
    bool no_wait = false;        // the last text screen is not kept until a key
    std::string record_path;     // where the session goes as a replay script; empty: nowhere
};

enum class OptionsOutcome { run, help, version, error };

struct ParsedOptions {
    OptionsOutcome outcome = OptionsOutcome::run;
    Options options;
    std::string error;  // why, for OptionsOutcome::error
};

ParsedOptions parse_options(const std::vector<std::string>& arguments);

extern const char usage_text[];
extern const char version_text[];

// The largest whole multiple that --scale takes.
constexpr int max_scale = 16;

}  // namespace window
