#include "platform/web/keys.h"

#include "platform/drive/host_keys.h"

namespace web {

KeyUse key_for_event(const EmscriptenKeyboardEvent& event, platform::Key& key) {
    // A key that an input method is composing comes as its text later.
    if (event.keyCode == 229 || event.metaKey) return KeyUse::none;
    if (auto character = host_keys::single_character(event.key)) {
        if (event.ctrlKey && !event.altKey) {
            // Ctrl with a letter is its control code; with anything else it is the browser's
            // (zoom, for one), and "+" must not reach the game as a level change.
            auto control = host_keys::control_key(*character, true, false);
            if (!control) return KeyUse::none;
            key = *control;
            return KeyUse::game_and_page;
        }
        auto typed = host_keys::key_for_character(*character);
        if (!typed) return KeyUse::none;
        key = *typed;
        // Alt alone still opens the browser's menus; Ctrl with Alt is AltGr, a character.
        return event.altKey && !event.ctrlKey ? KeyUse::game_and_page : KeyUse::game;
    }
    if (event.ctrlKey || event.altKey) return KeyUse::none;
    // A keypad key names a character with Num Lock on: here it named none, so Num Lock is off.
    const platform::Key* placed = host_keys::key_at_code(event.code, false);
    if (!placed) return KeyUse::none;
    key = *placed;
    return KeyUse::game;
}

}  // namespace web
