// Preloaded into a game, its locks behave as on a network home (NFS, SMB): an exclusive
// lock is granted only on a descriptor open for writing, one open for reading only gets
// EBADF. Every other lock is the system's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

extern "C" int flock(int fd, int operation) noexcept {
    if ((operation & LOCK_EX) != 0) {
        int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return -1;
        }
    }
    using Flock = int (*)(int, int);
    static const Flock system_flock = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
    if (!system_flock) {
        errno = ENOSYS;
        return -1;
    }
    return system_flock(fd, operation);
}
