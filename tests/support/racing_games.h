// Games in processes of their own that save at the same moment, for the saves that must keep
// what each of them did.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace test_support {

// Each action in a child of its own, all let go at once when every child is there; true when
// every one returned true.
inline bool race(const std::vector<std::function<bool()>>& actions) {
    int gate[2];
    if (pipe(gate) != 0) return false;
    std::vector<pid_t> children;
    for (const auto& action : actions) {
        pid_t child = fork();
        if (child == 0) {
            close(gate[1]);
            char byte;
            while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
            }
            _exit(action() ? 0 : 1);
        }
        if (child > 0) children.push_back(child);
    }
    // The gate's end: every child reads it at once.
    close(gate[1]);
    close(gate[0]);
    bool all = children.size() == actions.size();
    for (pid_t child : children) {
        int status = 0;
        all = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all;
    }
    return all;
}

}  // namespace test_support
