/*
 * Opens game controllers through SDL, keeps the last state of each, and passes every button or
 * axis event on as a whole new state to the platform's pad rules, which add the resulting keys to
 * the caller's list. Nothing is opened until gamepads_start succeeds. After that the event loop
 * feeds gamepad_event and asks for repeats by time; all of it shares the one WindowPads object.
 */
#include "platform/window/gamepad.h"

#include <SDL.h>

#include <map>

namespace window {

namespace {

struct ButtonPlace {
    SDL_GameControllerButton button;
    platform::PadButton standard;
};

// A button missing from this table gets no bit, so pressing it leaves the pad's state as it was.
constexpr ButtonPlace button_places[] = {
    {SDL_CONTROLLER_BUTTON_A, platform::pad_a},
    {SDL_CONTROLLER_BUTTON_B, platform::pad_b},
    {SDL_CONTROLLER_BUTTON_X, platform::pad_x},
    {SDL_CONTROLLER_BUTTON_Y, platform::pad_y},
    {SDL_CONTROLLER_BUTTON_BACK, platform::pad_back},
    {SDL_CONTROLLER_BUTTON_GUIDE, platform::pad_guide},
    {SDL_CONTROLLER_BUTTON_START, platform::pad_start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, platform::pad_left_stick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, platform::pad_right_stick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, platform::pad_left_shoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, platform::pad_right_shoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::pad_dpad_up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, platform::pad_dpad_down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::pad_dpad_left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, platform::pad_dpad_right},
};

struct Pad {
    // Owned by the entry: opened in pad_added, closed in pad_removed or gamepads_stop.
    SDL_GameController* controller;
    platform::PadState state;
};

struct WindowPads {
    bool started = false;
    // Keyed by SDL's instance id, which stays with a pad while it is connected, unlike its device
    // index.
    std::map<SDL_JoystickID, Pad> open;
    platform::Pads held;
};

WindowPads pads;

void pad_changed(SDL_JoystickID id, Pad& pad, const platform::PadState& state, uint64_t now_us,
                 std::vector<platform::Key>& sent) {
    pad.state = state;
    platform::pad_holds(pads.held, id, state, now_us, sent);
}

// The added event carries a device index, while the later events name the pad by instance id, so
// the id is looked up here once the controller is open.
void pad_added(int device_index) {
    if (!pads.started) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a controller again only raises SDL's count on it; if the pad is already in the map,
    // the extra open is given back.
    if (!pads.open.emplace(id, Pad{controller, {}}).second) SDL_GameControllerClose(controller);
}

// A pad unplugged while it held keys lets go of them.
void pad_removed(SDL_JoystickID id, uint64_t now_us, std::vector<platform::Key>& sent) {
    auto found = pads.open.find(id);
    if (found == pads.open.end()) return;
    // An empty state releases whatever the pad held. It must come before the erase, which destroys
    // the Pad this refers to.
    pad_changed(id, found->second, {}, now_us, sent);
    SDL_GameControllerClose(found->second.controller);
    pads.open.erase(found);
}

}  // namespace

uint32_t pad_button_bit(SDL_GameControllerButton button) {
    for (const ButtonPlace& place : button_places)
        if (place.button == button) return 1u << place.standard;
    return 0;
}

// Maps -32768 to -1.0, 16384 to 0.5 and 32767 to just under 1.0.
float pad_axis(Sint16 value) { return static_cast<float>(value) / 32768.0f; }

bool gamepads_start() {
    // SDL counts its subsystem starts, so a second call must not start it again: gamepads_stop
    // quits it once. After a failure the next call tries again.
    if (!pads.started) pads.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return pads.started;
}

// The pads' keys are let go of with them; their events still on their way mean nothing now.
void gamepads_stop() {
    if (!pads.started) return;
    // The controllers are closed while the subsystem still runs; the reset then clears the map,
    // the held keys and started together.
    for (auto& [id, pad] : pads.open) SDL_GameControllerClose(pad.controller);
    pads = {};
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The range covers the joystick and controller events still queued. Any already taken from the
    // queue find no open pad and do nothing.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
}

// True means the event was a pad's, even when it gave no key or its pad is not open.
bool gamepad_event(const SDL_Event& event, uint64_t now_us, std::vector<platform::Key>& sent) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: pad_added(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: pad_removed(event.cdevice.which, now_us, sent); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto found = pads.open.find(event.cbutton.which);
            if (found == pads.open.end()) return true;
            platform::PadState state = found->second.state;
            uint32_t bit = pad_button_bit(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            // Only this button's bit changes in the copy; an unknown button has bit 0, which
            // leaves the others alone both ways.
            state.buttons = event.type == SDL_CONTROLLERBUTTONDOWN ? state.buttons | bit : state.buttons & ~bit;
            pad_changed(found->first, found->second, state, now_us, sent);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto found = pads.open.find(event.caxis.which);
            if (found == pads.open.end()) return true;
            platform::PadState state = found->second.state;
            // Only the left stick is followed: the right stick and the triggers pass the state on
            // unchanged.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) state.stick_x = pad_axis(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) state.stick_y = pad_axis(event.caxis.value);
            pad_changed(found->first, found->second, state, now_us, sent);
            return true;
        }
        default: return false;
    }
}

void gamepad_repeats(uint64_t now_us, std::vector<platform::Key>& sent) {
    platform::pad_repeats(pads.held.keys, now_us, sent);
}

uint64_t gamepad_next_repeat_us() { return platform::pad_next_repeat_us(pads.held.keys); }

bool gamepads_open() { return !pads.open.empty(); }

}  // namespace window
