#include "platform/window/key_translation.h"

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace window {

namespace {

struct PositionKey {
    SDL_Scancode scancode;
    platform::Key key;
};

// Keys without a character, by position, with the PC's codes: the character byte when
// the PC gave one (Esc, Enter, Backspace, Tab), else 0 and the scan code.
constexpr PositionKey position_keys[] = {{SDL_SCANCODE_ESCAPE, pc_keys::esc},
                                         {SDL_SCANCODE_RETURN, pc_keys::enter},
                                         {SDL_SCANCODE_KP_ENTER, pc_keys::enter},
                                         {SDL_SCANCODE_BACKSPACE, pc_keys::backspace},
                                         {SDL_SCANCODE_TAB, pc_keys::tab},
                                         {SDL_SCANCODE_UP, pc_keys::up},
                                         {SDL_SCANCODE_LEFT, pc_keys::left},
                                         {SDL_SCANCODE_RIGHT, pc_keys::right},
                                         {SDL_SCANCODE_DOWN, pc_keys::down},
                                         {SDL_SCANCODE_HOME, pc_keys::home},
                                         {SDL_SCANCODE_PAGEUP, pc_keys::page_up},
                                         {SDL_SCANCODE_END, pc_keys::end},
                                         {SDL_SCANCODE_PAGEDOWN, pc_keys::page_down},
                                         {SDL_SCANCODE_INSERT, pc_keys::insert},
                                         {SDL_SCANCODE_DELETE, pc_keys::del},
                                         {SDL_SCANCODE_F1, pc_keys::f1},
                                         {SDL_SCANCODE_F2, pc_keys::f2},
                                         {SDL_SCANCODE_F3, pc_keys::f3},
                                         {SDL_SCANCODE_F4, pc_keys::f4},
                                         {SDL_SCANCODE_F5, pc_keys::f5},
                                         {SDL_SCANCODE_F6, pc_keys::f6},
                                         {SDL_SCANCODE_F7, pc_keys::f7},
                                         {SDL_SCANCODE_F8, pc_keys::f8},
                                         {SDL_SCANCODE_F9, pc_keys::f9},
                                         {SDL_SCANCODE_F10, pc_keys::f10}};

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
    for (const auto& position : position_keys)
        if (position.scancode == scancode) {
            press.gives_key = true;
            press.key = position.key;
            return press;
        }
    // Ctrl with a letter of the player's layout gives its control code, as on the PC; with
    // AltGr (Ctrl and Alt together on some layouts) the key types a character instead.
    bool ctrl = (modifiers & KMOD_CTRL) != 0;
    bool alt_gr = alt || (modifiers & KMOD_MODE) != 0;
    if (ctrl && !alt_gr && keycode >= SDLK_a && keycode <= SDLK_z) {
        press.gives_key = true;
        press.key = {static_cast<uint8_t>(keycode - SDLK_a + 1), 0};
    }
    return press;
}

std::vector<platform::Key> keys_for_text(std::string_view utf8) {
    std::vector<platform::Key> keys;
    for (char byte : platform::utf8_to_cp437(utf8))
        if (byte != 0) keys.push_back({static_cast<uint8_t>(byte), 0});
    return keys;
}

}  // namespace window
