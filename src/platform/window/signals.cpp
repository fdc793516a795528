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

// What each of the other signals did before the program took it: the system's default, or the
// sanitizers' report of a crash.
struct sigaction before[NSIG];

// Any other signal that ends the program: the terminal is put back, then the signal does what
// it did before, so that the program ends the way it says (a closed pipe, a hang-up, a crash).
void on_ending_signal(int number, siginfo_t* info, void*) {
    int saved_errno = errno;
    terminal_restore_from_signal();
    sigaction(number, &before[number], nullptr);
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, number);
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
    // A fault comes again from the same instruction once the handler returns; a signal that was
    // sent is sent again.
    if (info->si_code <= 0 || !(number == SIGSEGV || number == SIGBUS || number == SIGFPE || number == SIGILL))
        raise(number);
    errno = saved_errno;
}

// The signals whose default ends the program, other than SIGINT and SIGTERM.
constexpr int ending_signals[] = {SIGHUP,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGSTKFLT, SIGXCPU,
                                  SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// Takes the signal unless it is ignored (as nohup leaves SIGHUP): an ignored signal ends nothing.
void take_ending(int number) {
    if (sigaction(number, nullptr, &before[number]) != 0 || before[number].sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_sigaction = on_ending_signal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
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
    if (!terminal) return;
    handle(SIGTSTP, on_stop);
    for (int number : ending_signals) take_ending(number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) take_ending(number);
}

int signal_received() { return received; }

}  // namespace window
