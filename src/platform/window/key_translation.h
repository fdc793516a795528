// How the host's keyboard becomes the PC's keys: characters come as text in the player's
// layout, keys without a character by their position with the PC's scan codes, and a few
// keys belong to the window and never reach the game.
#pragma once

#include <SDL_keyboard.h>

#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace window {

enum class WindowAction { none, toggle_fullscreen, screenshot };

struct KeyEffect {
    WindowAction action;  // a window key: the game gets nothing
    bool gives_key;       // a key without a character, or a control code
    platform::Key key;
};

// A key going down. Keys with a character give nothing here: their text event brings it,
// so that one press is one key.
KeyEffect translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers, bool repeat);

// The keys of a text event, one for each character that code page 437 has.
std::vector<platform::Key> keys_for_text(std::string_view utf8);

}  // namespace window
