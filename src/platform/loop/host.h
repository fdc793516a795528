// The one header a host implements: the window, the page and the headless runner each write
// these calls and nothing else of the loop's (host_loop.h), which calls them. Exactly one host
// is linked into a program. What a host writes itself:
//   time        clock_us, sleep, time_to_look, look       its clock, and its events taken
//   the screen  show, mode_entered, pointer_changed       frames shown as they change
//   the keys    keyboard_polled, key_taken, waiting_for_key, arrivals_wanted, delivered
//   output      write_stdout, report_problem              the program's text and messages
//   the end     ending, check_way_out, away               a closed window, a signal, a hidden page
//   the port    has_setting, setting_changed, game_ended, replays, watch_replay
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/loop/host_loop.h"
#include "platform/settings/settings.h"
#include "platform/settings/setup_screen.h"

namespace host {

// The host's clock in microseconds: the wall clock, or the headless runner's virtual one.
uint64_t clock_us();
// Shows what the PC shows now, if it changed; true when the picture changed.
bool show();
// Sleeps at most length_us (while the picture stands still, the host may sleep longer
// slices); any input ends the sleep, and the host's events are taken.
void sleep(uint64_t length_us, bool still);
// Has the host not looked at its events for long enough that it must, though the program
// does not sleep?
bool time_to_look();
// The host's events are taken, without sleeping.
void look();
// The program must end (a closed window, a signal, the run's limit): no more sleeping.
bool ending();
// Ends the program from the poll or the wait it is in, when it must end.
void check_way_out();
// The PC entered the mode that pc.graphics_mode says (or the setup screen opened or closed).
void mode_entered();
// The mouse driver's pointer was shown or hidden.
void pointer_changed();
// The game came back to the keyboard (a test of the buffer, or a read).
void keyboard_polled();
// The game took the buffer's first key.
void key_taken();
// The program's standard output, in code page 437 bytes with "\r\n" line ends.
void write_stdout(const char* bytes, size_t count);
// A message for the player, as on standard error.
void report_problem(const char* text);
// An arrival reached the PC: a key went into the buffer, the mouse driver moved, or a
// request is due.
void delivered(const platform::Arrival& arrival);
// Nothing more is on its way: a host that knows what comes next (a script) gives it now.
void arrivals_wanted();
// The buffer is empty, nothing is on its way and the game waits for a key (or the setup
// screen waits for one).
void waiting_for_key();
// Is the player away: the window not focused, the page hidden? With pause_when_away the PC
// is frozen meanwhile.
bool away();
// Does this host have the setting (the window's size is only the window's)? The setup screen
// shows those it has.
bool has_setting(platform::SettingName name);
// A game ended with this score and level, and the name entered for it in the table (empty
// when none was): the session so far (session_recorder.h) is its replay.
void game_ended(uint32_t score, int level, const std::string& name);
// The replays the player may watch from the setup screen, newest first, and watching one.
std::vector<platform::ReplayLine> replays();
void watch_replay(const std::string& file);
// The setting's value changed (on the setup screen, or by a script's set line): the host puts
// it into effect and, when the player changed it, keeps it.
void setting_changed(platform::SettingName name, bool by_player);

}  // namespace host
