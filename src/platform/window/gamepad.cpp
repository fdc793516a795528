#include "platform/window/gamepad.h"

#include <SDL.h>

#include <map>

#include "platform/pc_keys.h"

namespace window {

namespace {

constexpr uint64_t first_repeat_us = 250000;
constexpr uint64_t repeat_us = 1000000 / 30;
// How far the stick leans, of its full travel, before it counts as a direction: half way.
constexpr int stick_lean = 16384;

struct PadKeyInfo {
    platform::Key key;  // as the keyboard gives it
    bool repeats;
};

// In the order of the PadKey bits.
constexpr PadKeyInfo pad_key_info[pad_key_count] = {
    {pc_keys::left, true}, {pc_keys::right, true}, {pc_keys::down, true}, {pc_keys::up, false},
    {{'n', 0}, false},     {{'h', 0}, false},      {{'p', 0}, false},     {pc_keys::esc, false},
};

struct ButtonKey {
    SDL_GameControllerButton button;
    uint8_t key;
};

constexpr ButtonKey button_keys[] = {
    {SDL_CONTROLLER_BUTTON_A, pad_turn},         {SDL_CONTROLLER_BUTTON_B, pad_down},
    {SDL_CONTROLLER_BUTTON_X, pad_new_game},     {SDL_CONTROLLER_BUTTON_Y, pad_scores},
    {SDL_CONTROLLER_BUTTON_BACK, pad_escape},    {SDL_CONTROLLER_BUTTON_START, pad_pause},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pad_turn},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad_down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad_left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad_right},
};

struct Pad {
    SDL_GameController* controller;
    PadState state;
};

struct Pads {
    std::map<SDL_JoystickID, Pad> open;
    PadKeysHeld held;
};

Pads pads;

void pad_changed(Pad& pad, const PadState& state, uint64_t now_us, std::vector<platform::Key>& sent) {
    uint8_t before = pad_keys(pad.state);
    pad.state = state;
    pad_keys_changed(pads.held, before, pad_keys(state), now_us, sent);
}

void pad_added(int device_index) {
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (!pads.open.emplace(id, Pad{controller, {}}).second) SDL_GameControllerClose(controller);
}

// A pad unplugged while it held keys lets go of them.
void pad_removed(SDL_JoystickID id, uint64_t now_us, std::vector<platform::Key>& sent) {
    auto found = pads.open.find(id);
    if (found == pads.open.end()) return;
    pad_changed(found->second, {}, now_us, sent);
    SDL_GameControllerClose(found->second.controller);
    pads.open.erase(found);
}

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

void pad_keys_changed(PadKeysHeld& held, uint8_t before, uint8_t now, uint64_t now_us,
                      std::vector<platform::Key>& sent) {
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

void pad_repeats(PadKeysHeld& held, uint64_t now_us, std::vector<platform::Key>& sent) {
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

bool gamepads_start() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

bool gamepad_event(const SDL_Event& event, uint64_t now_us, std::vector<platform::Key>& sent) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: pad_added(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: pad_removed(event.cdevice.which, now_us, sent); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto found = pads.open.find(event.cbutton.which);
            if (found == pads.open.end() || event.cbutton.button >= 32) return true;
            PadState state = found->second.state;
            uint32_t bit = 1u << event.cbutton.button;
            state.buttons = event.type == SDL_CONTROLLERBUTTONDOWN ? state.buttons | bit : state.buttons & ~bit;
            pad_changed(found->second, state, now_us, sent);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = pads.open.find(event.caxis.which);
            if (found == pads.open.end()) return true;
            PadState state = found->second.state;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) state.stick_x = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) state.stick_y = event.caxis.value;
            pad_changed(found->second, state, now_us, sent);
            return true;
        }
        default: return false;
    }
}

void gamepad_repeats(uint64_t now_us, std::vector<platform::Key>& sent) { pad_repeats(pads.held, now_us, sent); }

uint64_t gamepad_next_repeat_us() { return pad_next_repeat_us(pads.held); }

bool gamepads_open() { return !pads.open.empty(); }

}  // namespace window
