// What the settings tests share: settings with some values changed, and all of them in one line
// that a failure shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/settings/settings.h"

namespace test_support {

using SettingValues = std::vector<std::pair<platform::SettingName, int>>;

inline platform::Settings with(platform::Settings settings, const SettingValues& values) {
    for (auto [name, value] : values) platform::set_setting(settings, name, value);
    return settings;
}

inline std::string described(const platform::Settings& settings) {
    std::string text;
    for (int i = 0; i < platform::setting_count; ++i) {
        auto name = static_cast<platform::SettingName>(i);
        text += std::string(platform::setting_name(name)) + "=" +
                platform::setting_text(name, platform::setting(settings, name)) + " ";
    }
    return text;
}

}  // namespace test_support
