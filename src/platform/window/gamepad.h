// Game pads in the window, as the browser has them: what a pad holds becomes the game's keys,
// the directions held and repeated as the keyboard repeats a held key. The same mapping as
// the page's (web/gamepad.js): each button sends one key that means nothing where it is not
// meant: X's "n" and Y's "h" are the menu's new game and scores, Start's "p" the pause, A's
// up arrow turns the piece, Back is Esc.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace window {

// The keys a pad sends, one bit each.
enum PadKey : uint8_t {
    pad_left = 1 << 0,
    pad_right = 1 << 1,
    pad_down = 1 << 2,
    pad_turn = 1 << 3,
    pad_new_game = 1 << 4,
    pad_scores = 1 << 5,
    pad_pause = 1 << 6,
    pad_escape = 1 << 7,
};
constexpr int pad_key_count = 8;

// What a pad holds: a bit for each SDL_GameControllerButton, the left stick's leaning.
struct PadState {
    uint32_t buttons = 0;
    int16_t stick_x = 0;
    int16_t stick_y = 0;
};

// The keys a pad's state holds: its buttons, and the stick's left, right and down past half way.
uint8_t pad_keys(const PadState& pad);

// The keys every pad holds together (a key held on two pads is one held key) and when the
// held directions repeat: the first repeat after 250 ms, then about 30 a second.
struct PadKeysHeld {
    int holds[pad_key_count] = {};
    uint64_t repeat_us[pad_key_count] = {};  // when each held direction next repeats
};

// One pad went from holding before to holding now at now_us: the keys that went down are sent.
void pad_keys_changed(PadKeysHeld& held, uint8_t before, uint8_t now, uint64_t now_us,
                      std::vector<platform::Key>& sent);
// The repeats due by now_us are sent, one for each held direction at most.
void pad_repeats(PadKeysHeld& held, uint64_t now_us, std::vector<platform::Key>& sent);
// When the next repeat is due; 0 when no direction is held.
uint64_t pad_next_repeat_us(const PadKeysHeld& held);

// The pads SDL knows (its database of controllers, SDL_GAMECONTROLLERCONFIG), plugged in
// at any time. False when SDL cannot read pads here.
bool gamepads_start();
// A pad's event at now_us; the keys it sends come in sent. False when it was not a pad's.
bool gamepad_event(const SDL_Event& event, uint64_t now_us, std::vector<platform::Key>& sent);
// The held directions' repeats due by now_us.
void gamepad_repeats(uint64_t now_us, std::vector<platform::Key>& sent);
// When the next repeat is due; 0 when no pad holds a direction.
uint64_t gamepad_next_repeat_us();
// Is a pad open? Its events come only when SDL's are pumped.
bool gamepads_open();

}  // namespace window
