#include "platform/web/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/language_files.h"
#include "platform/files/memory_files.h"
#include "platform/platform.h"

extern "C" {
// Mounts the browser's storage at the directory; 0 when the browser has none.
int web_storage_mount(const char* directory);
// Waits until the storage and the mounted directory agree: from the storage when
// restore is 1, to it otherwise. Returns 0 when the browser refused. A restore first waits
// until no other tab of the page holds the storage, then holds it for this one.
int web_storage_sync(int restore);
// Lets the other tabs at the storage again.
void web_storage_release();
}

namespace web {

namespace {

// The browser's storage, mounted here; the game never sees this directory.
constexpr char kept_directory[] = "/kept";

bool storage_usable = false;
bool problem_told = false;

void tell_problem(const char* text) {
    if (problem_told) return;
    problem_told = true;
    platform::report_problem(text);
}

// Writes the file under another name first, so the name always holds a whole file.
bool write_whole_file(const std::string& path, const void* data, size_t size) {
    std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

bool read_whole_file(const std::string& path, std::vector<char>& contents) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    contents.clear();
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.insert(contents.end(), buffer, buffer + count);
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

std::string kept_path(const char* name) { return std::string(kept_directory) + "/" + name; }

void tell_not_kept() {
    tell_problem(
        "the browser did not keep the high scores, the settings and the replays: they last only until the page is "
        "closed");
}

// The storage as it is now in the kept directory, held by this tab while this lives.
struct StorageRead {
    bool done = web_storage_sync(1) != 0;
    ~StorageRead() { web_storage_release(); }
};

bool regular_file_exists(const char* name) {
    struct stat status;
    return stat(name, &status) == 0 && S_ISREG(status.st_mode);
}

void bring_back_kept_files() {
    DIR* directory = opendir(kept_directory);
    if (!directory) return;
    std::vector<char> contents;
    while (const dirent* entry = readdir(directory)) {
        std::string kept = kept_path(entry->d_name);
        if (!regular_file_exists(kept.c_str())) continue;
        if (!read_whole_file(kept, contents) || !write_whole_file(entry->d_name, contents.data(), contents.size()))
            tell_problem("a file kept by the browser could not be read back");
    }
    closedir(directory);
}

}  // namespace

void open_files() {
    if (chdir(game_directory) != 0) platform::report_problem("the game's pictures are missing from this page");
    storage_usable = web_storage_mount(kept_directory);
    if (storage_usable) {
        StorageRead read;
        storage_usable = read.done;
        if (storage_usable) bring_back_kept_files();
    }
    if (!storage_usable)
        tell_problem(
            "the browser offers no storage to this page: the high scores, the settings and the replays last only until it "
            "is closed");
}

// Other tabs of the page share the browser's storage and may have saved since this one
// started: the change gets the file as the storage holds it now, read and written back while
// no other tab is at it. The working copy is replaced first, as on a PC's disk; then the
// browser keeps its own copy, which the next visit brings back. Without the storage, the
// working copy is the only one. Contents the change leaves as they were are not written.
bool update_kept_file(const char* name, const std::function<void(std::vector<char>& contents, bool found)>& change) {
    std::optional<StorageRead> read;
    if (storage_usable) {
        read.emplace();
        // A storage not read now is not written either, which would lose what the other tabs
        // saved: the working copy alone takes the change.
        if (!read->done) tell_not_kept();
    }
    const bool from_storage = read && read->done;
    const std::string source = from_storage ? kept_path(name) : name;
    std::vector<char> found_contents;
    bool found = regular_file_exists(source.c_str());
    if (found && !read_whole_file(source, found_contents)) return false;
    std::vector<char> contents = found_contents;
    change(contents, found);
    if (found && contents == found_contents) return true;
    if (!write_whole_file(name, contents.data(), contents.size())) return false;
    if (from_storage && (!write_whole_file(source, contents.data(), contents.size()) || !web_storage_sync(0)))
        tell_not_kept();
    return true;
}

// As a file's change: the storage read first, a change made while it was not read kept only in
// the game's directory, since writing it back would lose what the other tabs saved.
void update_kept_directory(const char* name, const std::function<void(const std::string& path)>& change) {
    std::optional<StorageRead> read;
    if (storage_usable) {
        read.emplace();
        if (!read->done) tell_not_kept();
    }
    const bool from_storage = read && read->done;
    change(from_storage ? kept_path(name) : name);
    if (from_storage && !web_storage_sync(0)) tell_not_kept();
}

void read_kept_directory(const char* name, const std::function<void(const std::string& path)>& read_directory) {
    std::optional<StorageRead> read;
    if (storage_usable) read.emplace();
    read_directory(read && read->done ? kept_path(name) : name);
}

bool read_kept_file(const char* name, std::vector<char>& contents, bool& found) {
    std::optional<StorageRead> read;
    if (storage_usable) read.emplace();
    const std::string source = read && read->done ? kept_path(name) : name;
    contents.clear();
    found = regular_file_exists(source.c_str());
    return !found || read_whole_file(source, contents);
}

}  // namespace web

namespace platform {

// The storage's files are ordinary ones, or directories.
std::FILE* open_host_file(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    struct stat status;
    if (!file || (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode))) return file;
    std::fclose(file);
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return nullptr;
}

// A replay watched brings its own score file, kept in memory: the player's is neither read nor
// written meanwhile.
bool update_file(const char* name, size_t size, const std::function<void(uint8_t* contents, bool found)>& change) {
    bool ok = false;
    auto change_bytes = [&](std::string& contents, bool found) {
        contents.resize(size, 0);
        change(reinterpret_cast<uint8_t*>(contents.data()), found);
    };
    if (memory_file_update(name, size, false, change_bytes, ok)) return ok;
    return web::update_kept_file(name, [&](std::vector<char>& contents, bool found) {
        contents.resize(size, 0);
        change(reinterpret_cast<uint8_t*>(contents.data()), found);
    });
}

}  // namespace platform
