#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/options.h"

using window::OptionsOutcome;

namespace {

// The settings the options give, as "name=value" in their order.
std::string settings_given(const window::Options& options) {
    std::string text;
    for (const window::SettingAssignment& assignment : options.settings)
        text += std::string(text.empty() ? "" : " ") + platform::setting_name(assignment.name) + "=" +
                platform::setting_text(assignment.name, assignment.value);
    return text;
}

struct OptionsCase {
    std::vector<std::string> arguments;
    OptionsOutcome outcome;
    std::string result;  // for run: the settings given, in order; for error: why
    bool settings_of_1998 = false;
    std::string record_path = "";
    bool no_wait = false;
    std::string play_path = "";
};

TEST(WindowOptions, TheWindowsOptionsAreRead) {
    const OptionsCase cases[] = {
        {{}, OptionsOutcome::run, ""},
        {{"--fullscreen", "--scale", "3", "--square-pixels", "--record", "session.txt"}, OptionsOutcome::run,
         "fullscreen=yes scale=3 square_pixels=yes", false, "session.txt"},
        {{"--no-wait"}, OptionsOutcome::run, "", false, "", true},
        {{"--set", "escape=menu", "--set", "scale=0", "--set", "pause_when_away = no"}, OptionsOutcome::run,
         "escape=menu scale=0 pause_when_away=no"},
        // The order is kept: the last of a name wins when they are applied.
        {{"--scale", "2", "--set", "scale=5", "--set", "fullscreen=no", "--fullscreen"}, OptionsOutcome::run,
         "scale=2 scale=5 fullscreen=no fullscreen=yes"},
        {{"--1998"}, OptionsOutcome::run, "", true},
        {{"--set", "keys=mended", "--1998", "--set", "escape=menu"}, OptionsOutcome::run, "keys=mended escape=menu",
         true},
        {{"--play", "game.replay", "--set", "escape=menu"}, OptionsOutcome::run, "escape=menu", false, "", false,
         "game.replay"},
        {{"--scale", "2", "--help"}, OptionsOutcome::help, ""},
        {{"--version"}, OptionsOutcome::version, ""},
    };
    for (const OptionsCase& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        window::ParsedOptions parsed = window::parse_options(c.arguments);
        ASSERT_EQ(parsed.outcome, c.outcome) << parsed.error;
        if (c.outcome != OptionsOutcome::run) continue;
        EXPECT_EQ(settings_given(parsed.options), c.result);
        EXPECT_EQ(parsed.options.settings_of_1998, c.settings_of_1998);
        EXPECT_EQ(parsed.options.record_path, c.record_path);
        EXPECT_EQ(parsed.options.no_wait, c.no_wait);
        EXPECT_EQ(parsed.options.play_path, c.play_path);
    }
}

TEST(WindowOptions, WrongOptionsAreRefusedWithTheReason) {
    const OptionsCase cases[] = {
        {{"--scale"}, OptionsOutcome::error, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "0"}, OptionsOutcome::error, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "17"}, OptionsOutcome::error, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "2x"}, OptionsOutcome::error, "--scale takes a whole number from 1 to 16"},
        {{"--scale", "-1"}, OptionsOutcome::error, "--scale takes a whole number from 1 to 16"},
        {{"--record"}, OptionsOutcome::error, "--record takes a file name"},
        {{"--record", ""}, OptionsOutcome::error, "--record takes a file name"},
        {{"--play"}, OptionsOutcome::error, "--play takes a replay's file name"},
        {{"--play", ""}, OptionsOutcome::error, "--play takes a replay's file name"},
        // Watching a replay records nothing, in either order.
        {{"--play", "a.replay", "--record", "b.txt"}, OptionsOutcome::error, "--play records nothing: no --record"},
        {{"--record", "b.txt", "--play", "a.replay"}, OptionsOutcome::error, "--play records nothing: no --record"},
        {{"--set"}, OptionsOutcome::error, "--set takes NAME=VALUE"},
        {{"--set", "fullscreen"}, OptionsOutcome::error, "--set: a setting is given as NAME=VALUE, not 'fullscreen'"},
        {{"--set", "size=3"}, OptionsOutcome::error, "--set: there is no setting 'size'"},
        {{"--set", "scale=17"}, OptionsOutcome::error, "--set: scale takes a whole number from 0 to 16"},
        {{"--set", "escape=menu", "--set", "escape=back"}, OptionsOutcome::error,
         "--set: escape takes quit or menu, not 'back'"},
        {{"--fast"}, OptionsOutcome::error, "unknown option --fast"},
        {{"game.txt"}, OptionsOutcome::error, "unknown option game.txt"},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        window::ParsedOptions parsed = window::parse_options(c.arguments);
        EXPECT_EQ(parsed.outcome, OptionsOutcome::error);
        EXPECT_EQ(parsed.error, c.result);
    }
}

}  // namespace
