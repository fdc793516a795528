// The life of the program: the start-up report, the intro and the menu, the credits.
#pragma once

void startup_report();
void credits_screen();

// The program's four stages; returns its exit status.
int game_main();

// Puts every global of the game back to its program-start state, so that the whole
// program can run again in the same process.
void reset_program_state();
