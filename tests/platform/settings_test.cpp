#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/settings_fixture.h"

namespace {

using platform::SettingName;
using platform::Settings;

using Values = test_support::SettingValues;
using test_support::described;
using test_support::with;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "|";
    return text;
}

struct ReadCase {
    const char* what;
    std::string text;
    Values expected;  // the settings that differ from the defaults read over
    std::vector<std::string> problems;
};

TEST(Settings, TheFilesTextIsReadOverTheSettingsGiven) {
    const ReadCase cases[] = {
        {"nothing", "", {}, {}},
        {"comments and blanks", "# my settings\n\n   \t\n  # escape = menu\nescape = menu\n",
         {{SettingName::escape, platform::escape_menu}}, {}},
        {"every name", "escape=menu\nkeys = mended\npause_when_away = no\ngamepads = off\nfullscreen = yes\n"
                       "scale = 16\nsquare_pixels = yes\n",
         {{SettingName::escape, 1}, {SettingName::keys, 1}, {SettingName::pause_when_away, 0},
          {SettingName::gamepads, 0}, {SettingName::fullscreen, 1}, {SettingName::scale, 16},
          {SettingName::square_pixels, 1}},
         {}},
        {"spaces and tabs around", "  scale\t=   3  \n", {{SettingName::scale, 3}}, {}},
        {"CR LF line ends", "fullscreen = yes\r\nscale = 2\r\n", {{SettingName::fullscreen, 1}, {SettingName::scale, 2}},
         {}},
        {"no final newline", "# one\nscale = 4", {{SettingName::scale, 4}}, {}},
        {"the last line wins", "scale = 2\nscale = 5\n", {{SettingName::scale, 5}}, {}},
        {"a bad last line leaves the one before", "scale = 2\nscale = 99\n", {{SettingName::scale, 2}},
         {"line 2: scale takes a whole number from 0 to 16"}},
        {"unknown names are no problem", "colour = blue\nEscape = menu\nescape = menu\n",
         {{SettingName::escape, 1}}, {}},
        {"bad values", "escape = x\nfullscreen = YES\nscale = -1\nscale = 2x\nsquare_pixels =\n",
         {},
         {"line 1: escape takes quit or menu, not 'x'", "line 2: fullscreen takes no or yes, not 'YES'",
          "line 3: scale takes a whole number from 0 to 16", "line 4: scale takes a whole number from 0 to 16",
          "line 5: square_pixels takes no or yes, not ''"}},
        {"a line without =", "# fine\nfullscreen\n", {}, {"line 2: not a line NAME = VALUE"}},
        {"what is not text is shown as ?", std::string("keys = \x01\xff\x7f\n", 11), {},
         {"line 1: keys takes 1998 or mended, not '" + std::string(3, '?') + "'"}},
        {"a long value is cut", "keys = " + std::string(50, 'z') + "\n", {},
         {"line 1: keys takes 1998 or mended, not '" + std::string(40, 'z') + "...'"}},
        {"a comment after a value", "escape = menu   # back to the menu\nscale = 3\t#big\r\n",
         {{SettingName::escape, 1}, {SettingName::scale, 3}}, {}},
        {"a '#' inside a word is no comment", "escape = menu#x\n", {},
         {"line 1: escape takes quit or menu, not 'menu#x'"}},
        {"a comment in place of the value", "keys = # none\n", {}, {"line 1: keys takes 1998 or mended, not ''"}},
        {"a comment before the '='", "keys # = mended\n", {}, {"line 1: not a line NAME = VALUE"}},
        {"a byte order mark before the first line", "\xEF\xBB\xBF" "escape = menu\nscale = x\n",
         {{SettingName::escape, 1}}, {"line 2: scale takes a whole number from 0 to 16"}},
        {"a byte order mark only at the start", "scale = 2\n\xEF\xBB\xBF" "escape = menu\n", {{SettingName::scale, 2}},
         {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Settings read = platform::default_settings();
        std::vector<std::string> problems;
        platform::read_settings(c.text, read, problems);
        EXPECT_EQ(described(read), described(with(platform::default_settings(), c.expected)));
        EXPECT_EQ(joined(problems), joined(c.problems));
    }

    // Over other settings, what cannot be taken keeps them.
    Settings read = platform::settings_of_1998();
    std::vector<std::string> problems;
    platform::read_settings("pause_when_away = maybe\nscale = 3\n", read, problems);
    EXPECT_EQ(described(read), described(with(platform::settings_of_1998(), {{SettingName::scale, 3}})));
    EXPECT_EQ(problems.size(), 1u);
}

struct WriteCase {
    const char* what;
    std::string text;
    Values changed;
    std::string expected;
};

TEST(Settings, OnlyTheChangedSettingsLinesAreWritten) {
    const WriteCase cases[] = {
        {"nothing changed: the same lines", "# mine\n\ncolour = blue\nscale = 2", {}, "# mine\n\ncolour = blue\nscale = 2\n"},
        {"into nothing", "", {{SettingName::scale, 3}}, "scale = 3\n"},
        {"in place, the comments kept", "# mine\nscale=2  \n# end\n", {{SettingName::scale, 3}},
         "# mine\nscale = 3\n# end\n"},
        {"the last line of the name", "scale = 2\nfullscreen = no\nscale = 5\n", {{SettingName::scale, 0}},
         "scale = 2\nfullscreen = no\nscale = 0\n"},
        {"added at the end", "# mine\nescape = menu\n", {{SettingName::fullscreen, 1}, {SettingName::square_pixels, 1}},
         "# mine\nescape = menu\nfullscreen = yes\nsquare_pixels = yes\n"},
        {"CR LF kept", "scale = 2\r\nescape = menu\r\n", {{SettingName::scale, 3}, {SettingName::fullscreen, 1}},
         "scale = 3\r\nescape = menu\r\nfullscreen = yes\r\n"},
        {"no final newline", "colour = blue\nscale = 1", {{SettingName::scale, 2}}, "colour = blue\nscale = 2\n"},
        {"a commented line is not the setting", "#scale = 2\n", {{SettingName::scale, 3}}, "#scale = 2\nscale = 3\n"},
        {"bad lines stay, a bad line of the name is mended",
         "fullscreen\nescape = x\nkeys = maybe\ncolour = blue\n", {{SettingName::escape, 1}},
         "fullscreen\nescape = menu\nkeys = maybe\ncolour = blue\n"},
        {"a comment after the value stays after the new one", "escape = menu   # note\nscale=2\t#big\r\n",
         {{SettingName::escape, 0}, {SettingName::scale, 3}}, "escape = quit   # note\nscale = 3\t#big\r\n"},
        {"the comment of a bad value stays too", "keys = # none\n", {{SettingName::keys, 1}},
         "keys = mended # none\n"},
        {"the byte order mark stays first", "\xEF\xBB\xBF" "escape = menu\n", {{SettingName::escape, 0}},
         "\xEF\xBB\xBF" "escape = quit\n"},
        {"a byte order mark alone", "\xEF\xBB\xBF", {{SettingName::scale, 2}}, "\xEF\xBB\xBF" "scale = 2\n"},
        {"a byte order mark alone, nothing changed", "\xEF\xBB\xBF", {}, "\xEF\xBB\xBF"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings = with(platform::default_settings(), c.changed);
        std::vector<SettingName> changed;
        for (auto [name, value] : c.changed) changed.push_back(name);
        EXPECT_EQ(platform::write_settings(c.text, settings, changed), c.expected);
    }
}

// Every value of every setting, written into a file of other lines, reads back as it was.
TEST(Settings, EveryValueWrittenReadsBack) {
    const std::string others = "# mine\ncolour = blue\nnot a setting\n";
    for (int i = 0; i < platform::setting_count; ++i) {
        auto name = static_cast<SettingName>(i);
        for (int value = 0; value <= platform::setting_max(name); ++value) {
            SCOPED_TRACE(std::string(platform::setting_name(name)) + " " + std::to_string(value));
            Settings written = with(platform::default_settings(), {{name, value}});
            std::string text = platform::write_settings(others, written, {name});
            EXPECT_EQ(text, others + platform::setting_name(name) + " = " + platform::setting_text(name, value) + "\n");
            Settings read = platform::settings_of_1998();
            std::vector<std::string> problems;
            platform::read_settings(text, read, problems);
            EXPECT_EQ(platform::setting(read, name), value);
            EXPECT_EQ(joined(problems), "line 3: not a line NAME = VALUE|");
        }
    }
}

struct AssignmentCase {
    const char* text;
    bool taken;
    SettingName name;
    int value;
    const char* why;
};

TEST(Settings, AnAssignmentNamesASettingAndItsValue) {
    const AssignmentCase cases[] = {
        {"scale=3", true, SettingName::scale, 3, ""},
        {"scale = 0", true, SettingName::scale, 0, ""},
        {"escape=menu", true, SettingName::escape, platform::escape_menu, ""},
        {"pause_when_away=no", true, SettingName::pause_when_away, 0, ""},
        {"scale", false, SettingName::scale, 0, "a setting is given as NAME=VALUE, not 'scale'"},
        {"size=3", false, SettingName::scale, 0, "there is no setting 'size'"},
        {"=3", false, SettingName::scale, 0, "there is no setting ''"},
        {"scale=17", false, SettingName::scale, 0, "scale takes a whole number from 0 to 16"},
        {"fullscreen=maybe", false, SettingName::fullscreen, 0, "fullscreen takes no or yes, not 'maybe'"},
    };
    for (const AssignmentCase& c : cases) {
        SCOPED_TRACE(c.text);
        SettingName name = SettingName::keys;
        int value = -1;
        std::string why;
        ASSERT_EQ(platform::parse_setting_assignment(c.text, name, value, why), c.taken);
        EXPECT_EQ(why, c.why);
        if (!c.taken) continue;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(value, c.value);
    }
}

// The replay format's page lists the settings a replay sets: those that change the game, as the
// table has them, in its order.
TEST(Settings, TheReplayFormatListsTheSettingsThatChangeTheGame) {
    std::ifstream file(std::filesystem::path(TARVEL_SOURCE_DIR) / "docs" / "replay-format.md");
    ASSERT_TRUE(file) << "docs/replay-format.md";
    std::string line;
    bool found = false;
    while (!found && std::getline(file, line)) found = line.rfind("| `set NAME=VALUE` |", 0) == 0;
    ASSERT_TRUE(found) << "the set line's row";
    std::string listed;
    const std::regex choice("`([a-z_]+=[^`]*)`");
    for (std::sregex_iterator it(line.begin(), line.end(), choice), end; it != end; ++it)
        listed += (listed.empty() ? "" : "  ") + std::regex_replace((*it)[1].str(), std::regex(R"(\\\|)"), "|");
    EXPECT_EQ(listed, platform::game_setting_choices()) << line;
}

}  // namespace
