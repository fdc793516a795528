// Game pads as the player's keys, the same in every host: what a pad of the standard layout
// holds becomes the game's keys, and the held directions repeat as the keyboard repeats a
// held key. Each button sends one key that means nothing where it is not meant: X's "n" and
// Y's "h" are the menu's new game and scores, Start's "p" the pause, A's up arrow turns the
// piece, Back is Esc.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The buttons of the standard layout, numbered as browsers number them; a host with another
// numbering turns its own into these.
enum PadButton : uint8_t {
    pad_a = 0,
    pad_b = 1,
    pad_x = 2,
    pad_y = 3,
    pad_left_shoulder = 4,
    pad_right_shoulder = 5,
    pad_left_trigger = 6,
    pad_right_trigger = 7,
    pad_back = 8,
    pad_start = 9,
    pad_left_stick = 10,
    pad_right_stick = 11,
    pad_dpad_up = 12,
    pad_dpad_down = 13,
    pad_dpad_left = 14,
    pad_dpad_right = 15,
    pad_guide = 16,
};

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

// What a pad holds: a bit for each PadButton, and the left stick's leaning, -1 (left, up) to 1
// (right, down).
struct PadState {
    uint32_t buttons = 0;
    float stick_x = 0;
    float stick_y = 0;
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
void pad_keys_changed(PadKeysHeld& held, uint8_t before, uint8_t now, uint64_t now_us, std::vector<Key>& sent);
// The repeats due by now_us are sent, one for each held direction at most.
void pad_repeats(PadKeysHeld& held, uint64_t now_us, std::vector<Key>& sent);
// When the next repeat is due; 0 when no direction is held.
uint64_t pad_next_repeat_us(const PadKeysHeld& held);

// The pads a host knows by a number of its own, and the keys they hold together.
struct Pads {
    std::map<int, uint8_t> holding;  // the pads that hold a key, and their keys
    PadKeysHeld keys;
};

// A pad holds this state from now_us on; a pad that is gone holds nothing.
void pad_holds(Pads& pads, int pad, const PadState& state, uint64_t now_us, std::vector<Key>& sent);

}  // namespace platform
