#include "platform/key_translation.h"

#include "platform/cp437.h"

namespace window {

namespace {

struct PositionKey {
    SDL_Scancode scancode;
    platform::Key key;
};

// Keys without a character, by position, with the PC's codes: the character byte when
// the PC gave one (Esc, Enter, Backspace, Tab), else 0 and the scan code.
constexpr PositionKey position_keys[] = {
    {SDL_SCANCODE_ESCAPE, {27, 1}},     {SDL_SCANCODE_RETURN, {13, 28}},  {SDL_SCANCODE_KP_ENTER, {13, 28}},
    {SDL_SCANCODE_BACKSPACE, {8, 14}},  {SDL_SCANCODE_TAB, {9, 15}},      {SDL_SCANCODE_UP, {0, 72}},
    {SDL_SCANCODE_LEFT, {0, 75}},       {SDL_SCANCODE_RIGHT, {0, 77}},    {SDL_SCANCODE_DOWN, {0, 80}},
    {SDL_SCANCODE_HOME, {0, 71}},       {SDL_SCANCODE_PAGEUP, {0, 73}},   {SDL_SCANCODE_END, {0, 79}},
    {SDL_SCANCODE_PAGEDOWN, {0, 81}},   {SDL_SCANCODE_INSERT, {0, 82}},   {SDL_SCANCODE_DELETE, {0, 83}},
    {SDL_SCANCODE_F1, {0, 59}},         {SDL_SCANCODE_F2, {0, 60}},       {SDL_SCANCODE_F3, {0, 61}},
    {SDL_SCANCODE_F4, {0, 62}},         {SDL_SCANCODE_F5, {0, 63}},       {SDL_SCANCODE_F6, {0, 64}},
    {SDL_SCANCODE_F7, {0, 65}},         {SDL_SCANCODE_F8, {0, 66}},       {SDL_SCANCODE_F9, {0, 67}},
    {SDL_SCANCODE_F10, {0, 68}}};

bool is_enter(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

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
