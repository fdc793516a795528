#include "platform/web/kept_settings.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/web/files.h"
#include "platform/web/page.h"

namespace web {

namespace {

using platform::SettingName;

constexpr char settings_file[] = "settings.ini";

// Does the text give the setting a value? Read over either end of its values, it leaves the
// same one.
bool gives(std::string_view text, SettingName name) {
    std::vector<std::string> problems;
    platform::Settings low = platform::default_settings(), high = low;
    platform::set_setting(low, name, 0);
    platform::set_setting(high, name, platform::setting_max(name));
    platform::read_settings(text, low, problems);
    platform::read_settings(text, high, problems);
    return platform::setting(low, name) == platform::setting(high, name);
}

// A damaged text is told once, however many of its lines could not be taken.
void tell(const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    std::string text = "the settings kept by the browser could not all be taken (" + problems.front();
    if (problems.size() > 1) text += ", and " + std::to_string(problems.size() - 1) + " more";
    text += "): those keep their defaults";
    platform::report_problem(text.c_str());
}

}  // namespace

void read_kept_settings() {
    platform::Settings settings = platform::default_settings();
    // A page listens for pads only when the player asks: the browser's reading of them costs it.
    platform::set_setting(settings, SettingName::gamepads, 0);
    std::vector<char> contents;
    bool found = false;
    if (!read_kept_file(settings_file, contents, found))
        platform::report_problem("the settings kept by the browser could not be read: the page starts with its own");
    std::string_view text(contents.data(), contents.size());
    std::vector<std::string> problems;
    platform::read_settings(text, settings, problems);
    tell(problems);
    platform::settings = settings;
    // The pads' choice was kept on its own before the page had settings: a page that had the
    // pads on starts with them on once, and from then on the choice is the setting's.
    if (web_page_take_old_gamepads() && !gives(text, SettingName::gamepads)) {
        platform::set_setting(platform::settings, SettingName::gamepads, 1);
        keep_setting(SettingName::gamepads);
    }
}

void keep_setting(SettingName name) {
    bool kept = update_kept_file(settings_file, [name](std::vector<char>& contents, bool) {
        std::string text = platform::write_settings({contents.data(), contents.size()}, platform::settings, {name});
        contents.assign(text.begin(), text.end());
    });
    if (!kept) {
        std::string text = std::string("the setting ") + platform::setting_name(name) +
                           " could not be kept: it lasts only until the page is closed";
        platform::report_problem(text.c_str());
    }
}

}  // namespace web
