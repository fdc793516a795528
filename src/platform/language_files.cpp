#include "platform/language_files.h"

#include <string_view>

#include "platform/platform.h"

namespace platform {

std::string english_file_name(const char* name) {
    constexpr std::string_view folder = "data/";
    std::string_view text = name;
    if (!in_english() || !text.starts_with(folder) || !text.ends_with(".pcx")) return {};
    std::string_view picture = text.substr(folder.size());
    // A deeper path has no English twin, so data/en/a.pcx never becomes data/en/en/a.pcx.
    if (picture.find('/') != std::string_view::npos) return {};
    return std::string(folder) + "en/" + std::string(picture);
}

}  // namespace platform
