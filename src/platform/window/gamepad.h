// Game pads in the window, as the browser has them: SDL's controllers are pads of the standard
// layout, and what they hold becomes the game's keys through the shared pad mapping and repeat.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstdint>
#include <vector>

#include "platform/drive/pad_keys.h"
#include "platform/platform.h"

namespace window {

// The standard layout's bit of an SDL controller button; 0 for a button it does not have.
uint32_t pad_button_bit(SDL_GameControllerButton button);
// An SDL axis (-32768 to 32767) as the standard layout's -1 to 1: half way is 16384 either side.
float pad_axis(Sint16 value);

// The pads SDL knows (its database of controllers, SDL_GAMECONTROLLERCONFIG), plugged in
// at any time. False when SDL cannot read pads here.
bool gamepads_start();
// No pad is open, nor opened when plugged in, until the pads start again.
void gamepads_stop();
// A pad's event at now_us; the keys it sends come in sent. False when it was not a pad's.
bool gamepad_event(const SDL_Event& event, uint64_t now_us, std::vector<platform::Key>& sent);
// The held directions' repeats due by now_us.
void gamepad_repeats(uint64_t now_us, std::vector<platform::Key>& sent);
// When the next repeat is due; 0 when no pad holds a direction.
uint64_t gamepad_next_repeat_us();
// Is a pad open? Its events come only when SDL's are pumped.
bool gamepads_open();

}  // namespace window
