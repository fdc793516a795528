// The port's setup screen: the settings in the PC's text mode, 80x25 in the code page 437 font,
// boxes and a highlighted line as setup programs of the time had them. It is drawn over the
// game in a console of its own, never the game's, and the game is frozen while it shows; the
// loop runs it (host_loop.cpp) and the hosts show it instead of the PC's screen.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/text_console.h"

namespace platform {

struct SetupScreen {
    bool open;
    std::vector<SettingName> items;  // the host's settings; the line after them resumes the game
    int selected;                    // a line of items, or items.size() for the resume line
    bool pointer_shown;              // the mouse moved since it opened: its cell shows inverted
    int pointer_column;
    int pointer_row;
    uint8_t buttons;  // the mouse's buttons as last seen, to tell a press
    TextConsole console;
};

extern SetupScreen setup_screen;

// What a key or the mouse did: nothing to keep, a setting changed, or the screen closed.
enum class SetupAction { none, changed, closed };
struct SetupOutcome {
    SetupAction action;
    SettingName name;  // the setting that changed
};

// Opens the screen on the first of these settings and draws it.
void setup_open(const std::vector<SettingName>& items);
void setup_close();
// Up and down choose a line, left and right step its value back and on, Enter and Space step
// it on (or resume on the last line), Esc and F10 resume. The setting's new value is in
// settings.
SetupOutcome setup_key(Key key);
// The pointer chooses the line it is on; a press of the left button there acts as Enter.
SetupOutcome setup_mouse(MouseState mouse);
// Draws the screen from settings into its console.
void setup_draw();

}  // namespace platform
