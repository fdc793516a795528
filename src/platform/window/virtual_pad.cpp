/*
 * Turns text left in a window property into the presses and stick moves of a virtual controller.
 * virtual_pad_start has to run first: it marks the pad as wanted, and until then every message is
 * dropped. After that each new value of the property is read back as a string and handed to
 * command, which plugs, unplugs or works the one pad held in the shared state.
 */
#include "platform/window/virtual_pad.h"

#include <SDL.h>
#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace window {

namespace {

struct VirtualPad {
    bool wanted = false;
    SDL_Joystick* joystick = nullptr;
    // Stays None until the first property change, whose event brings the display needed to look
    // the atom up.
    Atom property = None;
};

VirtualPad pad;

// A virtual pad of the controller kind has SDL's standard mapping: its buttons and axes are
// numbered as SDL names them.
void plug() {
    if (pad.joystick) return;
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) pad.joystick = SDL_JoystickOpen(index);
}

// The instance id is taken before the close, while the handle is still valid. Detaching wants a
// device index, which can shift as pads come and go, so the index is found again through the id.
void unplug() {
    if (!pad.joystick) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
    SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void command(const char* text) {
    char name[32];
    int value = 0;
    // The field count picks the kind of command: "plug" gives 1, "dpleft 1" gives 2, and blank
    // text gives neither, so name is not looked at. The width 31 leaves room in name for the zero
    // byte.
    int fields = std::sscanf(text, "%31s %d", name, &value);
    if (fields == 1 && std::strcmp(name, "plug") == 0) plug();
    if (fields == 1 && std::strcmp(name, "unplug") == 0) unplug();
    if (fields != 2 || !pad.joystick) return;
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name);
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name);
    if (button != SDL_CONTROLLER_BUTTON_INVALID) SDL_JoystickSetVirtualButton(pad.joystick, button, value != 0);
    // Clamped before the cast: 40000 becomes 32767, where the bare cast would wrap to -25536.
    if (axis != SDL_CONTROLLER_AXIS_INVALID)
        SDL_JoystickSetVirtualAxis(pad.joystick, axis, static_cast<Sint16>(SDL_clamp(value, -32768, 32767)));
}

}  // namespace

void virtual_pad_start() {
    if (!std::getenv("TARVEL2_VIRTUAL_PAD")) return;
    pad.wanted = true;
    // SDL leaves these system events off by default; without this line no property change would
    // arrive.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    plug();
}

void virtual_pad_message(const SDL_SysWMmsg& message) {
    if (!pad.wanted || message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message.msg.x11.event;
    if (event.type != PropertyNotify || event.xproperty.state != PropertyNewValue) return;
    if (pad.property == None) pad.property = XInternAtom(event.xproperty.display, "TARVEL2_VIRTUAL_PAD", False);
    if (event.xproperty.atom != pad.property) return;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length 16 counts 32-bit units, so at most 64 bytes are read. Xlib adds a zero byte after
    // the data, which lets command read it as a C string.
    if (XGetWindowProperty(event.xproperty.display, event.xproperty.window, pad.property, 0, 16, False, XA_STRING,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 8)
        command(reinterpret_cast<const char*>(data));
    if (data) XFree(data);
}

}  // namespace window
