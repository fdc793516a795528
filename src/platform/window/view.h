// The window: the surface shown through the palette at 4:3, sharp, letterboxed, presented
// only when something changed and at most once a display refresh.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

#include "platform/window/layout.h"

namespace window {

// Opens the window; false, with the reason on standard error, when there is none to be had.
bool view_open();
void view_close();
// What the window shows changed modes (the PC's, or the setup screen came or went): every
// pixel is painted again.
void view_mode_entered();
// The system pointer shows exactly while the driver's would.
void view_update_pointer();
void view_toggle_fullscreen();
void view_set_fullscreen(bool fullscreen);
// The window takes the size and the picture the shape that the settings give (scale,
// square_pixels), now or, on the full screen, once it leaves it.
void view_take_settings_size();
bool view_fullscreen();
// The window's size out of the full screen, as the player left it, and as the settings gave it.
Size view_windowed_size();
Size view_settings_size();
// Every pixel again at the next present (the window was exposed or resized).
void view_repaint_all();
// The title says when the game stands still because the player is away.
void view_show_paused(bool paused);
// The title says how to open the setup screen until it has been opened once in this run.
void view_setup_opened();
// The title says that a replay is watched, and how ("x4", "(pause)", "(fin)"); empty for a game.
void view_show_watching(const std::string& words);
// The game took a key: its effect goes out as soon as a present is allowed.
void view_key_taken();
// The title names the screenshot just saved for two seconds, then the game again.
void view_screenshot_saved(const std::string& file_name);
// Shows the surface when it, the palette or the window changed, at most once a frame. True
// when the game's picture had changed (not only the window, nor the cursor's blink).
bool view_present_if_changed();
// How long the program may sleep, at most length, before a due present must go out or the
// title go back to the game's name.
uint64_t view_until_present_due(uint64_t length);
// Where the picture was last presented, in window coordinates.
const Rect& view_picture();
uint64_t view_frame_us();
// The X connection, or nullptr away from X.
::Display* view_x_display();

}  // namespace window
