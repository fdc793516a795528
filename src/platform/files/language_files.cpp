#include "platform/files/language_files.h"

#include <string_view>

#include "platform/files/memory_files.h"
#include "platform/platform.h"

namespace platform {

std::string english_file_name(const char* name) {
    constexpr std::string_view folder = "data/";
    std::string_view text = name;
    if (!in_english() || !text.starts_with(folder) || !text.ends_with(".pcx")) return {};
    std::string_view picture = text.substr(folder.size());
    if (picture.find('/') != std::string_view::npos) return {};
    return std::string(folder) + "en/" + std::string(picture);
}

namespace {

std::string opened_name;

}  // namespace

// An English picture that cannot be opened leaves the French one to show.
std::FILE* open_regular_file(const char* name) {
    opened_name = name;
    std::FILE* given = nullptr;
    if (memory_file_open(name, given)) return given;
    std::string english = english_file_name(name);
    if (!english.empty())
        if (std::FILE* file = open_host_file(english.c_str())) {
            opened_name = english;
            return file;
        }
    return open_host_file(name);
}

const char* opened_file_name() { return opened_name.c_str(); }

}  // namespace platform
