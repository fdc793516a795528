#include "platform/window/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/window/terminal_mirror.h"

namespace window {

namespace {

volatile sig_atomic_t received = 0;

void on_signal(int number) {
    // A second signal while the first waits for the program to notice it: leave at once.
    if (received) {
        terminal_restore_from_signal();
        _exit(128 + number);
    }
    received = number;
}

// Ctrl+Z: the terminal goes back to the shell while the program is stopped.
void on_stop(int) {
    int saved_errno = errno;
    terminal_restore_from_signal();
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Going on again (SIGCONT).
    action.sa_handler = on_stop;
    sigaction(SIGTSTP, &action, nullptr);
    terminal_resume_from_signal();
    errno = saved_errno;
}

void handle(int number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

}  // namespace

void signals_take(bool terminal) {
    handle(SIGINT, on_signal);
    handle(SIGTERM, on_signal);
    if (terminal) handle(SIGTSTP, on_stop);
}

int signal_received() { return received; }

}  // namespace window
