// What the page hands the program while the game sleeps: its keys and mouse as events, and
// the calls it exports (the pads, a replay to watch, the answer to its question, its
// visibility); any of them may wake the game.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drive/pad_keys.h"
#include "platform/drive/pointer_position.h"
#include "platform/loop/host_loop.h"
#include "platform/pc/pc.h"
#include "platform/settings/settings.h"
#include "platform/settings/setup_screen.h"
#include "platform/web/keys.h"
#include "platform/web/page.h"
#include "platform/web/page_host.h"
#include "platform/web/replays.h"

namespace web {

using platform::pc;

platform::Pads pads;

namespace {

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    if (scripted() || page.leaving == Leaving::asked) return EM_FALSE;
    platform::Key key{};
    web::KeyUse use = web::key_for_event(*event, key);
    if (use == web::KeyUse::none) return EM_FALSE;
    // Once the program has ended, a key starts it again, as on a PC restarted; a key held down
    // since before does not. A key may change what plays (a watched replay's speed).
    if (page.ended) {
        page.restart_asked = page.restart_asked || !event->repeat;
    } else {
        platform::arrive_key(key);
        show_what_plays();
    }
    return use == web::KeyUse::game ? EM_TRUE : EM_FALSE;
}

// The pointer's place on the picture, through the rule every host shares. The browser gives a
// tap's move, press and release at once, while the game sleeps.
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (scripted() || page.leaving == Leaving::asked) return EM_FALSE;
    // So does a press of a button, or a tap, once it has ended.
    if (page.ended) {
        page.restart_asked = page.restart_asked || type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        return EM_FALSE;
    }
    platform::PictureRect picture{};
    web_page_picture_rect(&picture.left, &picture.top, &picture.width, &picture.height);
    platform::MouseState mouse = page.last_mouse;
    mouse.buttons = static_cast<uint8_t>(event->buttons & 3);
    platform::place_mouse(mouse, picture, static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    page.last_mouse = mouse;
    platform::arrive_mouse(mouse);
    return EM_FALSE;
}

int type_pad_keys(const std::vector<platform::Key>& keys) {
    if (scripted() || page.leaving == Leaving::asked) return 0;
    int typed = 0;
    for (platform::Key key : keys) typed += platform::arrive_pad_key(key) ? 1 : 0;
    return typed;
}

}  // namespace

void open_page() {
    web_page_open();

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_key_down);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
}

}  // namespace web

using namespace web;

// The page hands these over while the game sleeps, and wakes it when they typed a key.
extern "C" {

// A pad (the browser's number, or -1 for the touch controls) holds these buttons of the
// standard layout and leans its left stick so; the keys typed, with the repeats now due.
EMSCRIPTEN_KEEPALIVE int web_pad_holds(int pad, uint32_t buttons, double stick_x, double stick_y) {
    std::vector<platform::Key> keys;
    platform::PadState state{buttons, static_cast<float>(stick_x), static_cast<float>(stick_y)};
    platform::pad_holds(pads, pad, state, host_us(), keys);
    platform::pad_repeats(pads.keys, host_us(), keys);
    return type_pad_keys(keys);
}

// The held directions' repeats now due; the keys typed.
EMSCRIPTEN_KEEPALIVE int web_pad_repeats() {
    std::vector<platform::Key> keys;
    platform::pad_repeats(pads.keys, host_us(), keys);
    return type_pad_keys(keys);
}

// The page restarts the program to watch the replay in this text (its file's, UTF-8), with
// the watcher's keys; 1 when it is a replay, 0 (and the page told why) when it is not, or too
// large for the page. The program the page runs meanwhile stops where it is, a replay watched
// or the menu; the player's own game is left only if the player says so, and kept as a replay.
EMSCRIPTEN_KEEPALIVE int web_watch_replay(const char* text) {
    if (!read_watched_replay(text)) return 0;
    if (page.leaving != Leaving::no) {
        page.held_replay = text;
        return 1;
    }
    if (playing()) {
        page.held_replay = text;
        page.leaving = Leaving::asked;
        web_page_ask_leave();
        return 1;
    }
    std::string why;
    platform::watch_give_text(text, why);
    page.watch_asked = true;
    return 1;
}

// The player's answer to the page's question: leave the game for the replay (1), or not (0).
// It may come before the game has stopped to wait for it.
EMSCRIPTEN_KEEPALIVE void web_leave_answer(int leave) {
    if (page.leaving != Leaving::asked) return;
    page.leaving = leave ? Leaving::leaving : Leaving::no;
    if (leave)
        give_escape();
    else
        page.held_replay.clear();
}

EMSCRIPTEN_KEEPALIVE int web_largest_replay() { return static_cast<int>(web::largest_replay); }

// In how many whole milliseconds the next repeat is due; -1 when nothing repeats.
EMSCRIPTEN_KEEPALIVE int web_pad_next_repeat_ms() {
    uint64_t due = platform::pad_next_repeat_us(pads.keys);
    if (due == 0) return -1;
    uint64_t now = host_us();
    return due > now ? static_cast<int>((due - now + 999) / 1000) : 0;
}

// A 🎮 button: the pads turned on or off at once, the choice kept at the game's next sleep.
// The setup screen, when it shows, shows the new choice.
EMSCRIPTEN_KEEPALIVE void web_pads_button() {
    platform::set_setting(platform::settings, platform::SettingName::gamepads, pads_on() ? 0 : 1);
    web_page_gamepads(pads_on(), 1);
    page.pads_chosen = true;
    if (platform::setup_screen.open) platform::setup_draw();
}

// The page was hidden, or shows again: the player is away meanwhile.
EMSCRIPTEN_KEEPALIVE void web_visibility_changed(int hidden) { page.hidden = hidden != 0; }
}
