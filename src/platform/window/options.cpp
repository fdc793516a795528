#include "platform/window/options.h"

#include <charconv>

namespace window {

const char usage_text[] =
    "usage: tarvel2 [--fullscreen] [--scale N] [--square-pixels] [--no-wait] [--record FILE]\n"
    "Plays Tarvel 2 in a window; the game reads data/ and highscor.dat in the current directory.\n"
    "  --fullscreen     start on the whole screen (F11 or Alt+Enter switches)\n"
    "  --scale N        open the window at N times 320x240 (1 to 16), or as large as fits the screen\n"
    "  --square-pixels  show 320x200 without stretching it to the monitor's 4:3\n"
    "  --no-wait        close the window as soon as the game ends, without keeping its last text screen\n"
    "  --record FILE    write the session to FILE as a tarvel2-headless script\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "F12 saves a screenshot of the game's screen in the current directory. Game pads play too.\n";

const char version_text[] = "tarvel2 " TARVEL_VERSION "\n";

ParsedOptions parse_options(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    auto fail = [&](const std::string& why) {
        parsed.outcome = OptionsOutcome::error;
        parsed.error = why;
        return parsed;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            parsed.outcome = OptionsOutcome::help;
            return parsed;
        } else if (argument == "--version") {
            parsed.outcome = OptionsOutcome::version;
            return parsed;
        } else if (argument == "--fullscreen") {
            parsed.options.fullscreen = true;
        } else if (argument == "--square-pixels") {
            parsed.options.square_pixels = true;
        } else if (argument == "--no-wait") {
            parsed.options.no_wait = true;
        } else if (argument == "--scale") {
            if (i + 1 == arguments.size()) return fail("--scale takes a whole number from 1 to 16");
            const std::string& text = arguments[++i];
            int value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max_scale)
                return fail("--scale takes a whole number from 1 to 16");
            parsed.options.scale = value;
        } else if (argument == "--record") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) return fail("--record takes a file name");
            parsed.options.record_path = arguments[++i];
        } else {
            return fail("unknown option " + argument);
        }
    }
    return parsed;
}

}  // namespace window
