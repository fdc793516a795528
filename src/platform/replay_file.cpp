/*
 * Reads a replay in blocks, appending to text, and turns each failure into words for why. The
 * result is true only if why is still empty, so callers pass both strings empty.
 */
#include "platform/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace platform {

bool read_replay_file(const std::string& path, std::string& text, std::string& why) {
    std::FILE* file = open_regular_file(path.c_str());
    if (!file) {
        why = errno == EINVAL   ? "is not a file (a pipe or a device?)"
              : errno == EISDIR ? "is a directory"
                                : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t got = 0;
    // A text of exactly the limit goes on to the next read, which finds the end; a longer one
    // stops at most one block past it.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= largest_replay)
        text.append(buffer, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) why = "cannot be read";
    if (text.size() > largest_replay) why = "is larger than any replay (" + std::to_string(largest_replay) + " bytes)";
    return why.empty();
}

}  // namespace platform
