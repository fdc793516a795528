// The browser's key presses as the PC's keyboard gave them, through the rules every host
// shares: characters in the player's layout as code page 437 bytes, the keys without a
// character by where they sit, with their PC scan codes.
#pragma once

#include <emscripten/html5.h>

#include "platform/platform.h"

namespace web {

enum class KeyUse {
    none,           // not the game's: the browser keeps it
    game,           // the game's alone
    game_and_page,  // the game's, and the browser's shortcut still works (Ctrl with a letter)
};

// What one keydown gives the game; key is set unless the use is none.
KeyUse key_for_event(const EmscriptenKeyboardEvent& event, platform::Key& key);

}  // namespace web
