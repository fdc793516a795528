// Signals that end the program (Ctrl+C, a request to end, a hang-up, a closed pipe, ...) and
// Ctrl+Z's stop: the terminal is put back before the shell sees it again.
#pragma once

namespace window {

// Takes SIGINT and SIGTERM, and, when the program has the terminal, Ctrl+Z and every other
// signal that would end the program without putting the terminal back.
void signals_take(bool terminal);
// The signal that asked the program to end, or 0. The program ends from its next poll.
int signal_received();

}  // namespace window
