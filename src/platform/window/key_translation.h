// How the window's keyboard becomes the PC's keys, through the rules every host shares: the
// characters come with SDL's text events, the keys without a character by their position, and a
// few keys belong to the window and never reach the game.
#pragma once

#include <SDL_keyboard.h>

#include "platform/platform.h"

namespace window {

enum class WindowAction { none, toggle_fullscreen, screenshot };

struct KeyEffect {
    WindowAction action;  // a window key: the game gets nothing
    bool gives_key;       // a key without a character, or a control code
    platform::Key key;
};

// A key going down. Keys with a character give nothing here: their text event brings it,
// so that one press is one key. The keypad gives its navigation keys with Num Lock off.
KeyEffect translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers, bool repeat);

}  // namespace window
