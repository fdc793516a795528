// The window's settings: this run's settings made at the start (the file's, or the 1998 game's
// with --1998, then the command line's), put into effect on the window as they change, and
// kept in the file when the player changed them, by the setup screen or by leaving the window
// full screen or at another size.
#pragma once

#include "platform/settings/settings.h"
#include "platform/window/options.h"

namespace window {

// platform::settings for this run, before the window opens with them.
void window_settings_start(const Options& options);
// The setting's value changed: the window takes it (full screen, its size and shape, the pads),
// and when the player changed it, the file keeps it.
void window_setting_changed(platform::SettingName name, bool by_player);
// The player switched the full screen (F11, Alt+Enter): the setting follows and is kept.
void window_fullscreen_toggled();
// The window is about to close: what the player left otherwise than the settings say (full
// screen or not, a window sized by hand) becomes the settings and is kept.
void window_settings_end();

}  // namespace window
