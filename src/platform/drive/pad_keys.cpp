#include "platform/drive/pad_keys.h"

#include "platform/pc_keys.h"

namespace platform {

namespace {

constexpr uint64_t first_repeat_us = 250000;
constexpr uint64_t repeat_us = 1000000 / 30;
// How far the stick leans, of its full travel, before it counts as a direction: half way.
constexpr float stick_lean = 0.5f;

struct PadKeyInfo {
    Key key;  // as the keyboard gives it
    bool repeats;
};

// In the order of the PadKey bits.
constexpr PadKeyInfo pad_key_info[pad_key_count] = {
    {pc_keys::left, true}, {pc_keys::right, true}, {pc_keys::down, true}, {pc_keys::up, false},
    {{'n', 0}, false},     {{'h', 0}, false},      {{'p', 0}, false},     {pc_keys::esc, false},
};

struct ButtonKey {
    PadButton button;
    uint8_t key;
};

constexpr ButtonKey button_keys[] = {
    {pad_a, pad_turn},         {pad_b, pad_down},           {pad_x, pad_new_game},   {pad_y, pad_scores},
    {pad_back, pad_escape},    {pad_start, pad_pause},      {pad_dpad_up, pad_turn}, {pad_dpad_down, pad_down},
    {pad_dpad_left, pad_left}, {pad_dpad_right, pad_right},
};

}  // namespace

uint8_t pad_keys(const PadState& pad) {
    uint8_t keys = 0;
    for (const ButtonKey& entry : button_keys)
        if (pad.buttons & (1u << entry.button)) keys |= entry.key;
    if (pad.stick_x < -stick_lean) keys |= pad_left;
    if (pad.stick_x > stick_lean) keys |= pad_right;
    if (pad.stick_y > stick_lean) keys |= pad_down;
    return keys;
}

void pad_keys_changed(PadKeysHeld& held, uint8_t before, uint8_t now, uint64_t now_us, std::vector<Key>& sent) {
    for (int i = 0; i < pad_key_count; ++i) {
        uint8_t bit = static_cast<uint8_t>(1 << i);
        if ((before & bit) == (now & bit)) continue;
        if (now & bit) {
            if (held.holds[i]++ > 0) continue;
            sent.push_back(pad_key_info[i].key);
            if (pad_key_info[i].repeats) held.repeat_us[i] = now_us + first_repeat_us;
        } else if (held.holds[i] > 0 && --held.holds[i] == 0) {
            held.repeat_us[i] = 0;
        }
    }
}

void pad_repeats(PadKeysHeld& held, uint64_t now_us, std::vector<Key>& sent) {
    for (int i = 0; i < pad_key_count; ++i) {
        if (held.repeat_us[i] == 0 || held.repeat_us[i] > now_us) continue;
        sent.push_back(pad_key_info[i].key);
        // A late look sends one repeat, not the ones it missed.
        held.repeat_us[i] += repeat_us;
        if (held.repeat_us[i] <= now_us) held.repeat_us[i] = now_us + repeat_us;
    }
}

uint64_t pad_next_repeat_us(const PadKeysHeld& held) {
    uint64_t next = 0;
    for (uint64_t time : held.repeat_us)
        if (time != 0 && (next == 0 || time < next)) next = time;
    return next;
}

void pad_holds(Pads& pads, int pad, const PadState& state, uint64_t now_us, std::vector<Key>& sent) {
    auto found = pads.holding.find(pad);
    uint8_t before = found == pads.holding.end() ? 0 : found->second;
    uint8_t now = pad_keys(state);
    pad_keys_changed(pads.keys, before, now, now_us, sent);
    if (now != 0)
        pads.holding[pad] = now;
    else if (found != pads.holding.end())
        pads.holding.erase(found);
}

}  // namespace platform
