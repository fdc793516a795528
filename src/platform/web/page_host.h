// What the page's host shares among its files: the page's state, its frames shown and its
// sleeps (host.cpp), the page's events and the calls it exports (exports.cpp), the program
// started again and again (main.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "platform/drive/pad_keys.h"
#include "platform/drive/replay_watch.h"
#include "platform/drive/script_player.h"
#include "platform/loop/shown_frame.h"
#include "platform/platform.h"

namespace web {

// A replay given while the player's own game is on: the page asks first, and the game stands
// still meanwhile; leaving, the game gets its Esc and the replay is watched once it has ended.
enum class Leaving { no, asked, leaving };

struct Page {
    platform::MouseState last_mouse;  // as last given to the loop
    double last_yield_ms;
    bool hidden;         // the page is hidden: the player is away
    bool pads_chosen;    // the player turned the pads on or off, not kept yet
    bool ended;          // the program has ended, its last screen stays
    bool restart_asked;  // and the player asked for it again
    bool recording;      // the session is written down: the player's, from its start
    bool watch_asked;    // a replay was given to watch: the program starts again with it
    bool watch_again;    // the watcher asked for the replay watched again from its start

    Leaving leaving;
    std::string held_replay;   // to watch once the player's game has ended
    uint64_t asked_us;         // the host's time the question took, which the game's clock leaves out
    uint64_t escape_given_us;  // machine time of the last Esc given to leave the game
    bool escape_due;           // the game looked at an empty buffer while it was being left

    // A script the page plays instead of the player, as the headless runner would.
    std::istringstream script_text;
    std::optional<platform::ScriptReader> script_reader;
    platform::ScriptPlayer script;

    // What the page was last given to show, to tell what changed since; the page reads its
    // frame from here.
    platform::ShownScreen shown;
};

extern Page page;

// What the pads and the touch controls hold, as the page hands it over, and their keys.
extern platform::Pads pads;

// Thrown from the poll or the wait the program is in when it must start again: to watch the
// replay given, to watch it again from its start, or to leave it for the player's own game.
struct StartAgain {};

// The host's clock in microseconds.
uint64_t host_us();
// The page says what plays, a replay and how it is watched, when it changed.
void show_what_plays();
// Is the player's own game on?
bool playing();
// Reads a replay given to watch through; false, with the page told why, when it is not one.
bool read_watched_replay(const char* text);
// Hands the page what changed of the picture; true when the game's picture changed.
bool show_frame();
bool pads_on();
// Hands the page over to the browser for up to ms milliseconds.
void yield(uint64_t ms);
// The game is left as the player leaves it, with Esc.
void give_escape();
// While the page asks whether to leave the game, the game stands still.
void wait_for_answer();
// Does the page play a script it was given, instead of the player?
bool scripted();
// The page opened, and its keys and mouse listened to.
void open_page();

}  // namespace web

extern "C" int web_watch_replay(const char* text);
