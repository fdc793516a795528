#include "platform/window/events.h"

#include <SDL.h>
#include <poll.h>

#include <vector>

#include "platform/drive/host_keys.h"
#include "platform/drive/pointer_position.h"
#include "platform/loop/host_loop.h"
#include "platform/window/gamepad.h"
#include "platform/window/host.h"
#include "platform/window/host_clock.h"
#include "platform/window/key_translation.h"
#include "platform/window/screenshot.h"
#include "platform/window/view.h"
#include "platform/window/window_settings.h"
#ifdef TARVEL_VIRTUAL_PAD
#include "platform/window/virtual_pad.h"
#endif

namespace window {

namespace {

// With nothing from the window, its events are still pumped this often.
constexpr uint64_t quiet_pump_us = 50000;

struct Events {
    platform::MouseState mouse_sent = {0, 0, 0};  // the last state on its way to the driver
    // Bit 0 is the left button, bit 1 the right. It is kept up to date even while a replay is
    // watched, so the first mouse state sent afterwards has the right buttons.
    uint8_t buttons_held = 0;
    bool closed = false;
    // Focus and minimizing are tracked apart because one can end without the other; window_away is
    // true while either holds.
    bool unfocused = false;
    bool minimized = false;
    uint64_t presses = 0;
    uint64_t last_pump_us = 0;
    // Stamped at every look, whereas last_pump_us moves only when the queue is drained, so it is
    // never behind last_pump_us.
    uint64_t last_look_us = 0;
};

Events events;

// A key may change what plays (a watched replay's speed), which the title says at once.
void give_key(platform::Key key) {
    platform::arrive_key(key);
    show_what_plays();
}

void mouse_moved(int window_x, int window_y) {
    const Rect& picture = view_picture();
    platform::MouseState state = events.mouse_sent;
    state.buttons = events.buttons_held;
    platform::place_mouse(state,
                          {static_cast<double>(picture.x), static_cast<double>(picture.y),
                           static_cast<double>(picture.width), static_cast<double>(picture.height)},
                          window_x, window_y);
    const platform::MouseState& sent = events.mouse_sent;
    if (state.x == sent.x && state.y == sent.y && state.buttons == sent.buttons) return;
    events.mouse_sent = state;
    platform::arrive_mouse(state);
}

void pad_event(const SDL_Event& event) {
    std::vector<platform::Key> sent;
    if (!gamepad_event(event, events.last_pump_us, sent)) return;
    for (platform::Key key : sent) {
        ++events.presses;
        platform::arrive_pad_key(key);
    }
}

void pad_repeats() {
    std::vector<platform::Key> sent;
    gamepad_repeats(events.last_look_us, sent);
    for (platform::Key key : sent) platform::arrive_pad_key(key);
}

void handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: events.closed = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) events.closed = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.unfocused = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.unfocused = false;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN)
                events.minimized = true;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN)
                events.minimized = false;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
                view_repaint_all();
            break;
        case SDL_KEYDOWN: {
            KeyEffect press = translate_key_down(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod,
                                                 event.key.repeat != 0);
            // Neither the keyboard's auto-repeat nor a key that works the window itself counts as
            // a press.
            if (!event.key.repeat && press.action == WindowAction::none) ++events.presses;
            if (press.action == WindowAction::toggle_fullscreen) {
                view_toggle_fullscreen();
                window_fullscreen_toggled();
            }
            if (press.action == WindowAction::screenshot) platform::arrive_request(screenshot_request);
            if (press.gives_key) give_key(press.key);
            break;
        }
        case SDL_TEXTINPUT:
            // One text event may hold several characters, each giving its own key.
            for (platform::Key key : host_keys::keys_for_text(event.text.text)) give_key(key);
            break;
        case SDL_MOUSEMOTION: mouse_moved(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Any other button has bit 0: it changes nothing in buttons_held but still counts as a
            // press. With both held the value is 3, and letting go of the left leaves 3 & ~1 = 2.
            uint8_t bit = event.button.button == SDL_BUTTON_LEFT ? 1 : event.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                events.buttons_held |= bit;
                ++events.presses;
            } else {
                events.buttons_held &= static_cast<uint8_t>(~bit);
            }
            // Must follow the change to buttons_held, which mouse_moved copies into the state it
            // sends.
            mouse_moved(event.button.x, event.button.y);
            break;
        }
#ifdef TARVEL_VIRTUAL_PAD
        case SDL_SYSWMEVENT: virtual_pad_message(*event.syswm.msg); break;
#endif
        default: pad_event(event); break;
    }
}

void pump() {
    // Stamped before the events are handled, since pad_event passes last_pump_us on as their time.
    events.last_pump_us = events.last_look_us = monotonic_us();
    SDL_PumpEvents();
    SDL_Event batch[16];
    int count;
    // SDL_PeepEvents only takes what SDL_PumpEvents has already queued. Twenty events come as 16,
    // then 4, then 0, which ends the loop; so does an error, which is negative.
    while ((count = SDL_PeepEvents(batch, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < count; ++i) handle(batch[i]);
}

// Has the X server said something since the last pump? Elsewhere there is no telling.
bool window_has_news(const timespec* wait) {
    ::Display* display = view_x_display();
    // Without an X connection the whole wait is slept and news is always reported, so the caller
    // pumps at every look.
    if (!display) {
        if (wait) nanosleep(wait, nullptr);
        return true;
    }
    // Events Xlib has already read no longer make the socket readable: ppoll would sleep with them
    // still waiting.
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    static const timespec no_wait = {0, 0};
    pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    // ppoll takes a null timeout as waiting for ever, while a null wait here means not at all,
    // hence no_wait. A signal makes it return -1, which counts as no news.
    return ppoll(&connection, 1, wait ? wait : &no_wait, nullptr) > 0;
}

// A held direction's next repeat ends the wait that would pass it.
const timespec* until_pad_repeat(const timespec* wait, timespec& shorter) {
    uint64_t due = gamepad_next_repeat_us();
    // A due time of 0 means no repeat is pending; a null wait is already as short as it can be.
    if (!wait || due == 0) return wait;
    uint64_t now = monotonic_us();
    // An overdue repeat leaves 0, as the unsigned subtraction would otherwise wrap to a huge wait.
    uint64_t left = due > now ? due - now : 0;
    if (left >= static_cast<uint64_t>(wait->tv_sec) * 1000000 + static_cast<uint64_t>(wait->tv_nsec) / 1000)
        return wait;
    // With 16 ms to wait and a repeat due in 5 ms, left is 5000 and this becomes 0 s and 5000000
    // ns. The result points into the caller's timespec, which must outlive its use.
    shorter = {static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000 * 1000)};
    return &shorter;
}

}  // namespace

// A pad's buttons come with SDL's events, not over the X connection: while one is open the
// events are pumped at every look.
void take_window_news(const timespec* wait) {
    timespec shorter;
    bool news = window_has_news(until_pad_repeat(wait, shorter));
    // Read after the wait, so that a repeat that came due during it is sent by this look and not
    // the next.
    events.last_look_us = monotonic_us();
    if (news || gamepads_open() || events.last_look_us - events.last_pump_us >= quiet_pump_us) pump();
    // Runs after any pump, so the pad changes just handled are in place before repeats are worked
    // out.
    pad_repeats();
}

bool window_closed() { return events.closed; }

bool window_away() { return events.unfocused || events.minimized; }

uint64_t presses() { return events.presses; }

uint64_t last_pump_us() { return events.last_pump_us; }

uint64_t last_look_us() { return events.last_look_us; }

}  // namespace window
