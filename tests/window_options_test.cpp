#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/options.h"

using window::OptionsOutcome;

namespace {

TEST(WindowOptions, TheWindowsOptionsAreRead) {
    window::ParsedOptions none = window::parse_options({});
    EXPECT_EQ(none.outcome, OptionsOutcome::run);
    EXPECT_FALSE(none.options.fullscreen);
    EXPECT_EQ(none.options.scale, 0);

    window::ParsedOptions all =
        window::parse_options({"--fullscreen", "--scale", "3", "--square-pixels", "--record", "session.txt"});
    ASSERT_EQ(all.outcome, OptionsOutcome::run);
    EXPECT_TRUE(all.options.fullscreen);
    EXPECT_EQ(all.options.scale, 3);
    EXPECT_TRUE(all.options.square_pixels);
    EXPECT_EQ(all.options.record_path, "session.txt");

    EXPECT_EQ(window::parse_options({"--scale", "2", "--help"}).outcome, OptionsOutcome::help);
    EXPECT_EQ(window::parse_options({"--version"}).outcome, OptionsOutcome::version);
}

TEST(WindowOptions, WrongOptionsAreRefusedWithTheReason) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--scale"}, {"--scale", "0"}, {"--scale", "17"}, {"--scale", "2x"}, {"--scale", "-1"},
        {"--record"}, {"--record", ""}, {"--fast"}, {"game.txt"}};
    for (const auto& arguments : wrong) {
        SCOPED_TRACE(arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : ""));
        window::ParsedOptions parsed = window::parse_options(arguments);
        EXPECT_EQ(parsed.outcome, OptionsOutcome::error);
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
