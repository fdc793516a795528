// The port's settings: what the player may change around the 1998 game, which plays as it was
// with the ones that change the game at their defaults. Each has a small whole-number value,
// which the setup screen steps through; the settings file's text (`name = value` lines) is read
// and written here, and where it is kept is the host's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SettingName { escape, keys, language, pause_when_away, gamepads, fullscreen, scale, square_pixels };
constexpr int setting_count = 8;

enum EscapeValue { escape_quit, escape_menu };
enum KeysValue { keys_1998, keys_mended };
enum LanguageValue { language_fr, language_en };

// The largest whole multiple of the picture that `scale` takes; 0 fits the desktop.
constexpr int max_scale = 16;

struct Settings {
    int values[setting_count];
};

// Every setting at its default: the 1998 game, the PC frozen while the player is away, pads on.
Settings default_settings();
// Every setting as the 1998 game had it: nothing frozen while the player is away.
Settings settings_of_1998();

// This run's settings.
extern Settings settings;

int setting(const Settings& settings, SettingName name);
void set_setting(Settings& settings, SettingName name, int value);

// The name as the file spells it, and the name of a spelling; false for one it does not know.
const char* setting_name(SettingName name);
bool setting_named(std::string_view text, SettingName& name);
// The values a setting takes: 0 to setting_max.
int setting_max(SettingName name);
// The value as the file writes it, and the value of a spelling; false with why for a bad one.
std::string setting_text(SettingName name, int value);
bool setting_value(SettingName name, std::string_view text, int& value, std::string& why);
// Does the setting change what the game does? Recordings carry those.
bool setting_changes_game(SettingName name);
// The values a setting takes as a help text writes them: "escape=quit|menu", "scale=0..16".
std::string setting_choices(SettingName name);
// Those of every setting that changes the game, in the table's order, two spaces apart.
std::string game_setting_choices();

// "NAME=VALUE", as --set and a script's set line give it; false with why.
bool parse_setting_assignment(std::string_view text, SettingName& name, int& value, std::string& why);

// The text's lines, without their line ends' '\n'.
std::vector<std::string_view> settings_lines(std::string_view text);

// Reads a settings file's text over settings: every line `name = value` of a known name sets it,
// blanks and `#` comments are skipped (a '#' at the start of a word begins one, after a value
// too), unknown names are left for a newer game. A line that cannot be taken adds "line N: why"
// to problems and leaves its setting as it was. A UTF-8 byte order mark before the first line
// is no part of it.
void read_settings(std::string_view text, Settings& settings, std::vector<std::string>& problems);
// The text with the changed settings written as settings has them: the last line that sets
// each is rewritten in place, its comment after the new value, or a line is added at the end;
// every other line stays as it is, and a byte order mark stays first.
std::string write_settings(std::string_view text, const Settings& settings, const std::vector<SettingName>& changed);

}  // namespace platform
