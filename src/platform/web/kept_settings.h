// The page's settings, kept in the browser's storage beside the high scores as the text of a
// settings file (settings.ini), the same text as the window's.
#pragma once

#include "platform/settings/settings.h"

namespace web {

// The run's settings at the program's start: the page's defaults with the kept
// text read over them. What cannot be taken keeps its default, and is told in one message.
void read_kept_settings();
// Keeps the setting as the run's settings have it, written into the text as the storage holds
// it now, so that what another tab kept meanwhile stays.
void keep_setting(platform::SettingName name);

}  // namespace web
