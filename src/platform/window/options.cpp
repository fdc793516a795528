#include "platform/window/options.h"

#include <charconv>

namespace window {

namespace {

// The settings that leave the game as it is, from the table, laid out under the --set option.
std::string window_setting_choices() {
    constexpr size_t indent = 20, width = 100;
    std::string lines, line;
    for (int i = 0; i < platform::setting_count; ++i) {
        auto name = static_cast<platform::SettingName>(i);
        if (platform::setting_changes_game(name)) continue;
        std::string choices = platform::setting_choices(name);
        if (!line.empty() && indent + line.size() + 2 + choices.size() > width) {
            lines += std::string(indent, ' ') + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : "  ") + choices;
    }
    return lines + std::string(indent, ' ') + line + "\n";
}

}  // namespace

std::string usage_text() {
    return std::string(
               "usage: tarvel2 [--set NAME=VALUE]... [--1998] [--fullscreen] [--scale N] [--square-pixels] [--no-wait]\n"
               "               [--record FILE | --play FILE]\n"
               "Plays Tarvel 2 in a window; the game reads data/ and highscor.dat in the current directory, and\n"
               "its settings from $XDG_CONFIG_HOME/tarvel2/settings.ini (or ~/.config/tarvel2/settings.ini).\n"
               "  --set NAME=VALUE  a setting for this run only, over the file's (any number of them); those that\n"
               "                    change the game:\n") +
           "                    " + platform::game_setting_choices() + "\n" +
           "                    those of the window alone (scale 0: as large as fits):\n" + window_setting_choices() +
           "  --1998            the settings of the 1998 game; the settings file is neither read nor written\n"
           "  --fullscreen      start on the whole screen (F11 or Alt+Enter switches): --set fullscreen=yes\n"
           "  --scale N         open the window at N times 320x240 (1 to 16): --set scale=N\n"
           "  --square-pixels   show 320x200 without stretching it to the monitor's 4:3: --set square_pixels=yes\n"
           "  --no-wait         close the window as soon as the game ends, without keeping its last text screen\n"
           "  --record FILE     write the session to FILE as a tarvel2-headless script\n"
           "  --play FILE       watch the replay in FILE (one of replays/, or one --record wrote), writing\n"
           "                    nothing: Space pauses, + and - change the speed (x1/4 to x16), the right\n"
           "                    arrow steps a second while paused, Home starts it again, Esc ends it\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "F12 saves a screenshot of the game's screen in the current directory. Game pads play too.\n";
}

// The literals are joined by the compiler, so TARVEL_VERSION has to be a macro that expands to a
// quoted string.
const char version_text[] = "tarvel2 " TARVEL_VERSION "\n";

// Tells whether the command line named the setting at all, whatever value it gave: scale=0 counts
// as set.
bool sets(const Options& options, platform::SettingName name) {
    for (const SettingAssignment& assignment : options.settings)
        if (assignment.name == name) return true;
    return false;
}

ParsedOptions parse_options(const std::vector<std::string>& arguments) {
    using platform::SettingName;
    ParsedOptions parsed;
    // Returns a copy of parsed with the error filled in, so that a failing branch can end the
    // parse in one statement. What earlier arguments stored stays in that copy, so the outcome has
    // to be looked at before the options.
    auto fail = [&](const std::string& why) {
        parsed.outcome = OptionsOutcome::error;
        parsed.error = why;
        return parsed;
    };
    // Assignments are appended in the order given and duplicates stay: --scale 2 --set scale=3
    // leaves two entries, the 3 last.
    auto set = [&](SettingName name, int value) { parsed.options.settings.push_back({name, value}); };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Returns at once, so what follows is not checked: --help --bogus shows the help, while
        // --bogus --help is an error.
        if (argument == "--help" || argument == "-h") {
            parsed.outcome = OptionsOutcome::help;
            return parsed;
        } else if (argument == "--version") {
            parsed.outcome = OptionsOutcome::version;
            return parsed;
        } else if (argument == "--set") {
            // The check comes before ++i, which takes the value and keeps the loop from reading it
            // as an option of its own.
            if (i + 1 == arguments.size()) return fail("--set takes NAME=VALUE");
            SettingName name;
            int value = 0;
            std::string why;
            // name has no value until the parse succeeds, so it may be used only after this line.
            if (!platform::parse_setting_assignment(arguments[++i], name, value, why)) return fail("--set: " + why);
            set(name, value);
        } else if (argument == "--1998") {
            parsed.options.settings_of_1998 = true;
        } else if (argument == "--fullscreen") {
            set(SettingName::fullscreen, 1);
        } else if (argument == "--square-pixels") {
            set(SettingName::square_pixels, 1);
        } else if (argument == "--no-wait") {
            parsed.options.no_wait = true;
        } else if (argument == "--scale") {
            if (i + 1 == arguments.size()) return fail("--scale takes a whole number from 1 to 16");
            const std::string& text = arguments[++i];
            int value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be the number: 3x stops before its end, an empty text or +3
            // gives an error, and so does a number too large for int. The limit is
            // platform::max_scale, but the messages and the usage text spell out 16, so they
            // change together.
            if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > platform::max_scale)
                return fail("--scale takes a whole number from 1 to 16");
            set(SettingName::scale, value);
        } else if (argument == "--record") {
            // An empty name is refused because an empty path means that the option was not given.
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) return fail("--record takes a file name");
            parsed.options.record_path = arguments[++i];
        } else if (argument == "--play") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) return fail("--play takes a replay's file name");
            parsed.options.play_path = arguments[++i];
        } else {
            return fail("unknown option " + argument);
        }
    }
    // Checked after the loop, so that the two options exclude each other in either order.
    if (!parsed.options.play_path.empty() && !parsed.options.record_path.empty())
        return fail("--play records nothing: no --record");
    return parsed;
}

}  // namespace window
