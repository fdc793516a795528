// The port's setup screen: the settings in the PC's text mode, 80x25 in the code page 437 font,
// boxes and a highlighted line as setup programs of the time had them. It is drawn over the
// game in a console of its own, never the game's, and the game is frozen while it shows; the
// loop runs it (host_loop.cpp) and the hosts show it instead of the PC's screen.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/text_console.h"
#include "platform/platform.h"
#include "platform/settings/settings.h"

namespace platform {

// A replay that the setup screen offers to watch: its file, and whether it is of an entry of the
// best scores' table.
struct ReplayLine {
    std::string file;
    bool of_the_table;
};

// The screen has two pages: the settings, and the replays to watch.
struct SetupScreen {
    bool open;
    std::vector<SettingName> items;  // the host's settings; after them, the replays' line and the resume line
    std::vector<ReplayLine> replays;
    bool listing;        // the replays' page shows
    int selected;        // the highlighted line of the page
    int first_shown;     // the first of a long list's lines in sight: the list scrolls
    bool pointer_shown;  // the mouse moved since it opened: its cell shows inverted
    int pointer_column;
    int pointer_row;
    uint8_t buttons;  // the mouse's buttons as last seen, to tell a press
    TextConsole console;
};

extern SetupScreen setup_screen;

// What a key or the mouse did: nothing to keep, a setting changed, the screen closed, or the
// player asked to watch a replay.
enum class SetupAction { none, changed, closed, watch };
struct SetupOutcome {
    SetupAction action;
    SettingName name;    // the setting that changed
    std::string replay;  // the replay's file to watch
};

// Opens the screen on the first of these settings and draws it. A line leads to the replays'
// page, and says when there are none yet.
void setup_open(const std::vector<SettingName>& items, const std::vector<ReplayLine>& replays = {});
void setup_close();
// Up and down choose a line, Home and End the first and the last, PgUp and PgDn a list's
// height away; left and right step its value back and on (the window's size stops at its
// ends), Enter and Space step it on, and round (or resume on the last line), Esc and F10
// resume; on the replays' page Esc goes back to the settings. The setting's new value is in
// settings.
SetupOutcome setup_key(Key key);
// The pointer chooses the line it is on; a press of the left button there acts as Enter.
SetupOutcome setup_mouse(MouseState mouse);
// Draws the screen from settings into its console.
void setup_draw();

}  // namespace platform
