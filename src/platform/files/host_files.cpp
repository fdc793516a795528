// The host's files: opening without waiting on what is not a file, and the locked update
// that survives a crash and another game saving at the same time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/files/file_writing.h"
#include "platform/files/language_files.h"
#include "platform/files/memory_files.h"
#include "platform/platform.h"

namespace platform {

// A pipe or a device opened for reading may wait for a writer for ever: it is opened without
// waiting and refused unless it is an ordinary file.
std::FILE* open_host_file(const char* name) {
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status;
    // Reading an ordinary file never waits, with O_NONBLOCK or without: it may stay set.
    int error = fstat(fd, &status) != 0   ? errno
                : S_ISDIR(status.st_mode) ? EISDIR
                : S_ISREG(status.st_mode) ? 0
                                          : EINVAL;
    std::FILE* file = error == 0 ? fdopen(fd, "rb") : nullptr;
    if (file) return file;
    if (error == 0) error = errno;
    close(fd);
    errno = error;
    return nullptr;
}

namespace {

// The bytes the file holds, up to limit of them; false on a read error.
bool read_up_to(int fd, size_t limit, std::string& contents) {
    contents.clear();
    char buffer[4096];
    while (contents.size() < limit) {
        ssize_t got = read(fd, buffer, std::min(sizeof buffer, limit - contents.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        contents.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of links ends at, even one that does not exist yet: a player's link
// stays a link and the scores go where it points.
bool follow_links(const char* name, std::string& path) {
    path = name;
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0) return errno == EINVAL || errno == ENOENT;
        if (static_cast<size_t>(length) == sizeof target) return false;
        std::string next(target, static_cast<size_t>(length));
        path = next[0] == '/' || path.find('/') == std::string::npos ? next : directory_of(path) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// The file at path, open and locked, and the same file the name holds once the lock is taken.
// The lock file keeps other games out; the file's own lock is taken too, for a game of an
// earlier build that takes only that one. -1 with errno ENOENT when there is none, EACCES when
// its owner may not write it: the player protected the table, and even root leaves it as it is.
int open_locked(const std::string& path, struct stat& status) {
    for (int tries = 0; tries < 100; ++tries) {
        // NFS and SMB grant the exclusive lock only through a descriptor open for writing;
        // a file this user may only read (another's, in the player's directory) is locked
        // read-only, as a local disk allows.
        int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT) fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return -1;
        int error = fstat(fd, &status) != 0           ? errno
                    : !S_ISREG(status.st_mode)        ? EINVAL
                    : (status.st_mode & S_IWUSR) == 0 ? EACCES
                                                      : 0;
        if (error == 0 && !lock_for_a_while(fd)) error = errno;
        if (error != 0) {
            close(fd);
            errno = error;
            return -1;
        }
        struct stat now;
        if (lstat(path.c_str(), &now) == 0 && now.st_dev == status.st_dev && now.st_ino == status.st_ino) return fd;
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// The new file, whole on the disk, with the old one's permissions and, where this user may
// give it, its group; then it takes the name in one rename.
bool write_replacement(const std::string& path, const std::string& contents, const struct stat* old) {
    std::string temporary;
    int fd = create_temporary(path, temporary);
    if (fd < 0) return false;
    bool ok = true;
    if (old) {
        // Only a member of the old file's group may give it to the new one; for others the file
        // takes their own group.
        if (old->st_gid != getegid() && fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0 && errno != EPERM)
            ok = false;
        ok = ok && fchmod(fd, old->st_mode & 0777) == 0;
    }
    ok = ok && write_whole(fd, contents.data(), contents.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    int directory = open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return true;
}

// The file's text as it is now goes through change and replaces it. With whole, a file longer
// than limit is refused (EFBIG) and a text left as it was is not written again; without, the
// first limit bytes are read and the file is always rewritten.
bool update(const char* name, size_t limit, bool whole, const std::function<void(std::string&, bool)>& change) {
    std::string path;
    if (!follow_links(name, path)) return false;
    // Held from before the file is read until the new one has its name, even where there is
    // no file yet: two games that both find none must not both write their own.
    FileLock lock(path + ".lock");
    if (!lock.held()) return false;
    struct stat status;
    int fd = open_locked(path, status);
    if (fd < 0 && errno != ENOENT) return false;
    const bool found = fd >= 0;
    std::string contents;
    if (found && !read_up_to(fd, whole ? limit + 1 : limit, contents)) {
        close(fd);
        return false;
    }
    if (contents.size() > limit) {
        close(fd);
        errno = EFBIG;
        return false;
    }
    const std::string before = whole ? contents : std::string();
    change(contents, found);
    bool ok = (whole && found && contents == before) || write_replacement(path, contents, found ? &status : nullptr);
    // Closing, and the lock's end as this returns, let the next game in, now that the name holds
    // the new file.
    if (found) close(fd);
    return ok;
}

}  // namespace

bool update_file(const char* name, size_t size, const std::function<void(uint8_t* contents, bool found)>& change) {
    auto change_bytes = [&](std::string& contents, bool found) {
        contents.resize(size, 0);
        change(reinterpret_cast<uint8_t*>(contents.data()), found);
    };
    bool ok = false;
    if (memory_file_update(name, size, false, change_bytes, ok)) return ok;
    return update(name, size, false, change_bytes);
}

bool update_file(const char* name, size_t limit, const std::function<void(std::string& text, bool found)>& change) {
    bool ok = false;
    if (memory_file_update(name, limit, true, change, ok)) return ok;
    return update(name, limit, true, change);
}

}  // namespace platform
