// What every writer of the player's files shares: the whole write, a temporary of its own, and
// the lock that one game holds while it changes a file (the scores, the settings, the replays).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// All the bytes, again after an interruption; false on a write error or a write that wrote nothing.
bool write_whole(int fd, const void* data, size_t size);

// A new file of this process's own beside path (path.new-PID-N), made here and nowhere else:
// never a link, a pipe or another user's file left by a crash. Its descriptor, -1 with errno.
int create_temporary(const std::string& path, std::string& temporary);

// Takes the lock on the descriptor, waiting a while for another game that holds it.
bool lock_for_a_while(int fd);

// The lock on a file, held while this lives, whether the file is there yet or not: a file of
// its own (name.lock), flock'd. Not the file itself: a missing file has nothing to lock, and a
// saved one is replaced by a rename. The lock dies with the game that holds it, so a game
// killed while saving blocks nobody; its holder removes the lock file before letting go, and
// a game whose lock file was removed meanwhile takes a new one.
class FileLock {
public:
    explicit FileLock(std::string name);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // False, with errno, when it could not be taken.
    bool held() const { return fd_ >= 0; }

private:
    std::string name_;
    int fd_ = -1;
};

}  // namespace platform
