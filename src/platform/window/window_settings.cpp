#include "platform/window/window_settings.h"

#include <vector>

#include "platform/settings/settings_file.h"
#include "platform/window/gamepad.h"
#include "platform/window/layout.h"
#include "platform/window/view.h"

namespace window {

namespace {

using platform::SettingName;

// With --1998, and while a replay is watched, the file is neither read nor written.
bool file_used = false;

int setting(SettingName name) { return platform::setting(platform::settings, name); }

// With file_used false a change still holds for the run, but nothing is saved. An empty list
// leaves the file untouched.
void keep(const std::vector<SettingName>& names) {
    if (file_used && !names.empty()) platform::save_settings_file(names);
}

}  // namespace

void window_settings_start(const Options& options) {
    file_used = !options.settings_of_1998 && options.play_path.empty();
    if (file_used)
        platform::load_settings_file(platform::default_settings());
    else
        platform::settings = options.settings_of_1998 ? platform::settings_of_1998() : platform::default_settings();
    // Applied last so that the command line wins over the file or the defaults. These values are
    // not passed to keep, so giving one does not by itself save it.
    for (const SettingAssignment& assignment : options.settings)
        platform::set_setting(platform::settings, assignment.name, assignment.value);
}

// The new value must already be in platform::settings, since it is read from there and not passed
// in. Settings without a case need nothing from the window, but are still kept when the player
// changed them.
void window_setting_changed(SettingName name, bool by_player) {
    switch (name) {
        case SettingName::fullscreen: view_set_fullscreen(setting(name) != 0); break;
        case SettingName::scale:
        case SettingName::square_pixels: view_take_settings_size(); break;
        case SettingName::gamepads:
            if (setting(name))
                gamepads_start();
            else
                gamepads_stop();
            break;
        default: break;
    }
    if (by_player) keep({name});
}

// F11 or Alt+Enter: the setting follows at once, so that the setup screen shows it, and is kept.
void window_fullscreen_toggled() {
    int fullscreen = view_fullscreen() ? 1 : 0;
    // Setting and window already agree, so there is nothing to save.
    if (fullscreen == setting(SettingName::fullscreen)) return;
    platform::set_setting(platform::settings, SettingName::fullscreen, fullscreen);
    keep({SettingName::fullscreen});
}

void window_settings_end() {
    Size given = view_settings_size();
    if (given.width == 0) return;  // no window was opened
    std::vector<SettingName> changed;
    // Records a setting only if its value really differs, so changed stays empty, and the file
    // unwritten, when the player left everything as it was.
    auto left = [&](SettingName name, int value) {
        if (value == setting(name)) return;
        platform::set_setting(platform::settings, name, value);
        changed.push_back(name);
    };
    left(SettingName::fullscreen, view_fullscreen() ? 1 : 0);
    Size windowed = view_windowed_size();
    // The scale is worked out anew only when the size differs from the one the settings gave; an
    // untouched window keeps its scale without going through nearest_scale.
    if (windowed.width != given.width || windowed.height != given.height)
        left(SettingName::scale, nearest_scale(windowed, setting(SettingName::square_pixels) != 0));
    keep(changed);
}

}  // namespace window
