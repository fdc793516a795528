#include "platform/files/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <map>

namespace platform {

namespace {

struct MemoryFile {
    bool found;
    std::string contents;
};

std::map<std::string, MemoryFile> files;

}  // namespace

void memory_file_give(const std::string& name, bool found, const std::string& contents) {
    files[name] = {found, contents};
}

void memory_files_forget() { files.clear(); }

bool memory_file_open(const char* name, std::FILE*& file) {
    auto given = files.find(name);
    if (given == files.end()) return false;
    file = nullptr;
    if (!given->second.found) {
        errno = ENOENT;
        return true;
    }
    // A stream of its own over a copy: a save meanwhile changes nothing under a reader.
    const std::string& contents = given->second.contents;
    file = fmemopen(nullptr, std::max<size_t>(contents.size(), 1), "w+b");
    if (file && !contents.empty()) {
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::rewind(file);
    }
    return true;
}

bool memory_file_update(const char* name, size_t limit, bool whole,
                        const std::function<void(std::string& contents, bool found)>& change, bool& ok) {
    auto given = files.find(name);
    if (given == files.end()) return false;
    MemoryFile& file = given->second;
    std::string contents = file.contents;
    if (!whole) contents.resize(limit, '\0');
    change(contents, file.found);
    if (!whole) contents.resize(limit, '\0');
    ok = contents.size() <= limit;
    if (ok) file = {true, contents};
    return true;
}

}  // namespace platform
