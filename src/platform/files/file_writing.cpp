#include "platform/files/file_writing.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

bool write_whole(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

int create_temporary(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Another game holds the lock only while it saves; one that holds it far longer is not
// waited for.
bool lock_for_a_while(int fd) {
    for (int tries = 0; tries < 500; ++tries) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        usleep(10000);
    }
    return false;
}

FileLock::FileLock(std::string name) : name_(std::move(name)) {
    for (int tries = 0; tries < 100; ++tries) {
        // NFS and SMB grant the exclusive lock only through a descriptor open for writing; a
        // lock file this user may only read (another's, left by a killed game in a shared
        // directory) is locked read-only, as a local disk allows.
        int fd = open(name_.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EACCES) {
            fd = open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) errno = EACCES;
        }
        if (fd < 0) return;
        struct stat locked;
        int error = fstat(fd, &locked) != 0 ? errno : !S_ISREG(locked.st_mode) ? EINVAL : 0;
        if (error == 0 && !lock_for_a_while(fd)) error = errno;
        if (error != 0) {
            close(fd);
            errno = error;
            return;
        }
        // The game that held it before may have removed it meanwhile: a lock on a file no
        // longer named is no one's lock.
        struct stat named;
        if (lstat(name_.c_str(), &named) == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
            fd_ = fd;
            return;
        }
        close(fd);
    }
    errno = EAGAIN;
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    int error = errno;
    unlink(name_.c_str());
    close(fd_);
    errno = error;
}

}  // namespace platform
