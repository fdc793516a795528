// Files that are damaged, missing, in the way or out of reach, and runs of tarvel2-headless
// under the limits that make them so: another user than root, a disk that fills up.
#pragma once

#include <string>

namespace test_support {

// What can happen to a picture file; each case is made from a good picture in place.
enum class Damage {
    missing,
    empty,
    cut_1,
    cut_4,
    cut_127,
    cut_128,
    cut_in_pixels,  // halfway through the pixel stream
    not_pcx,        // a text file
    one_bit,        // a PCX header with 1 bit per pixel
    directory,
    unreadable,     // no read permission
    pipe,           // a named pipe that nobody writes to
};
const char* damage_name(Damage damage);
void damage_picture(const std::string& path, Damage damage);

// How the program runs: as an ordinary user (when the tests run as root, who reads and
// writes everything, the scratch directory is handed to "nobody" and the program runs as
// it), and with a limit on the size of every file it writes, as a filling disk sets one.
struct RunLimits {
    bool unprivileged = false;
    long file_size_limit = -1;  // bytes; -1 for none
};

struct HeadlessRun {
    int status;  // the exit status, or -1 when the program did not exit by itself
    std::string stdout_text;
    std::string stderr_text;
};

// Status of a run that could not be made as another user than root (no CAP_SETUID, or the
// program's directory closed to others): the test then skips.
constexpr int status_cannot_drop_root = 126;

// tarvel2-headless on the script, in the current directory, with the script and the dumps in out/.
HeadlessRun run_headless(const std::string& script_text, const RunLimits& limits = {},
                         const std::string& arguments = "");

// The lines the game itself writes on standard error (not the runner's).
int game_problem_lines(const std::string& stderr_text);

}  // namespace test_support
