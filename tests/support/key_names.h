// Keys as a script names them, a space between two, for the tests of what a host types.
#pragma once

#include <string>
#include <vector>

#include "platform/sessions/session_script.h"

inline std::string key_names(const std::vector<platform::Key>& keys) {
    std::string text;
    for (platform::Key key : keys) text += (text.empty() ? "" : " ") + platform::script_key_name(key);
    return text;
}
