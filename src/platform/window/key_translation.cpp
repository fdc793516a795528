#include "platform/window/key_translation.h"

#include "platform/drive/host_keys.h"

namespace window {

namespace {

// SDL numbers its scancodes as the USB keyboard usages, which the shared list of places uses.
static_assert(SDL_SCANCODE_UP == 0x52 && SDL_SCANCODE_KP_8 == 0x60 && SDL_SCANCODE_KP_PERIOD == 0x63);

bool is_enter(SDL_Scancode scancode) { return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER; }

}  // namespace

KeyEffect translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers, bool repeat) {
    KeyEffect press{WindowAction::none, false, {0, 0}};
    bool alt = (modifiers & KMOD_ALT) != 0;
    // Window keys act once per press; holding them does not repeat the action.
    if (scancode == SDL_SCANCODE_F11 || (alt && is_enter(scancode))) {
        if (!repeat) press.action = WindowAction::toggle_fullscreen;
        return press;
    }
    if (scancode == SDL_SCANCODE_F12) {
        if (!repeat) press.action = WindowAction::screenshot;
        return press;
    }
    if (const platform::Key* key = host_keys::key_at_usage(scancode, (modifiers & KMOD_NUM) != 0)) {
        press.gives_key = true;
        press.key = *key;
        return press;
    }
    // SDL's keycode of a letter is the layout's lower-case letter; AltGr is Alt or the mode key.
    bool alt_gr = alt || (modifiers & KMOD_MODE) != 0;
    if (auto control = host_keys::control_key(keycode > 0 ? static_cast<char32_t>(keycode) : 0,
                                              (modifiers & KMOD_CTRL) != 0, alt_gr)) {
        press.gives_key = true;
        press.key = *control;
    }
    return press;
}

}  // namespace window
