// The page as the host of the PC's loop: the game's loops block as they did on the PC;
// whenever machine time runs ahead of the wall clock the program sleeps, and the browser
// then delivers keys and mouse moves and paints the frames it was given.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <sys/time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/loop/host.h"
#include "platform/loop/host_loop.h"
#include "platform/loop/pace.h"
#include "platform/drive/pad_keys.h"
#include "platform/pc/pc.h"
#include "platform/pc_keys.h"
#include "platform/drive/pointer_position.h"
#include "platform/drive/replay_watch.h"
#include "platform/drive/script_player.h"
#include "platform/sessions/session_recorder.h"
#include "platform/settings/settings.h"
#include "platform/settings/setup_screen.h"
#include "platform/loop/shown_frame.h"
#include "platform/pc/text_console.h"
#include "platform/web/files.h"
#include "platform/web/kept_settings.h"
#include "platform/web/keys.h"
#include "platform/web/page.h"
#include "platform/web/replays.h"
#include "shell/program.h"

namespace {

using platform::pc;

// Even a page that cannot keep up paints and takes keys this often.
constexpr double longest_run_ms = 50;
// Leaving a game for a replay, the Esc that did not end it is given again at most this often
// (of machine time): never a stream of them through a wait that drops what is typed.
constexpr uint64_t escape_again_us = 250000;

// A replay given while the player's own game is on: the page asks first, and the game stands
// still meanwhile; leaving, the game gets its Esc and the replay is watched once it has ended.
enum class Leaving { no, asked, leaving };

struct Page {
    platform::MouseState last_mouse;  // as last given to the loop
    double last_yield_ms;
    bool hidden;         // the page is hidden: the player is away
    bool pads_chosen;    // the player turned the pads on or off, not kept yet
    bool ended;          // the program has ended, its last screen stays
    bool restart_asked;  // and the player asked for it again
    bool recording;      // the session is written down: the player's, from its start
    bool watch_asked;    // a replay was given to watch: the program starts again with it
    // What a key asked of the replay watched, not done yet.
    platform::WatchAction watch_action;

    Leaving leaving;
    std::string held_replay;   // to watch once the player's game has ended
    uint64_t asked_us;         // the host's time the question took, which the game's clock leaves out
    uint64_t escape_given_us;  // machine time of the last Esc given to leave the game
    bool escape_due;           // the game looked at an empty buffer while it was being left

    // A script the page plays instead of the player, as the headless runner would.
    std::istringstream script_text;
    std::optional<platform::ScriptReader> script_reader;
    platform::ScriptPlayer script;

    // What the page was last given to show, to tell what changed since; the page reads its
    // frame from here.
    platform::ShownScreen shown;
};

Page page;

using platform::watch;

// Thrown from the poll or the wait the program is in when it must start again: to watch the
// replay given, to watch it again from its start, or to leave it for the player's own game.
struct StartAgain {};

uint64_t host_us() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

// The page says how the replay is watched, when it changed.
void show_watching() {
    static std::string shown;
    std::string words = watch.on ? "Rediffusion " + platform::watch_words(watch.clock) : "";
    if (words == shown) return;
    shown = words;
    web_page_watching(words.c_str());
}

// Is the player's own game on: begun in the session written down, and not ended yet? A replay
// watched, or a script the page plays, is no game of the player's.
bool playing() {
    if (!page.recording || watch.on || page.ended) return false;
    const std::string& session = platform::recorder_text();
    size_t begun = session.rfind("\nbegin\n");
    size_t ended = session.rfind("\nend ");
    return begun != std::string::npos && (ended == std::string::npos || ended < begun);
}

// Reads a replay given to watch through; false, with the page told why, for a text that is not
// one, or one too large for the page's memory.
bool read_watched_replay(const char* text) {
    std::string why;
    platform::Replay replay;
    bool english = platform::in_english();
    if (text && std::strlen(text) > web::largest_replay) {
        std::string largest = std::to_string(web::largest_replay / (1024 * 1024));
        why = english
                  ? "this replay is too large: the page reads replays of up to " + largest + " MiB"
                  : "cette rediffusion est trop grande : la page lit des rediffusions de " + largest + " Mio au plus";
        host::report_problem(why.c_str());
        return false;
    }
    try {
        if (text && platform::read_replay(text, replay, why)) return true;
    } catch (const std::bad_alloc&) {
        replay = {};
        why = english ? "the page has not the memory to read this replay"
                      : "la page n'a pas la mémoire de lire cette rediffusion";
        host::report_problem(why.c_str());
        return false;
    }
    host::report_problem(
        ((english ? "this file is not a replay: " : "ce fichier n'est pas une rediffusion : ") + why).c_str());
    return false;
}

// Hands the page what changed of the picture; true when the game's picture changed, not only
// the cursor's blink.
bool show_frame() {
    const platform::Frame& frame = platform::next_shown_frame(page.shown, host_us());
    if (!frame.changed()) return false;
    web_page_show_frame(frame.pixels, frame.width, frame.height, &frame.palette[0][0], frame.full, frame.first_row,
                        frame.last_row, frame.text);
    if (frame.text && frame.picture_changed)
        web_page_show_text(platform::text_screen_text(platform::shown_console()).c_str());
    return frame.picture_changed;
}

// A sleep of ms milliseconds, cut short on the text screen so that the cursor's next blink is shown.
uint64_t until_next_frame_ms(uint64_t ms) {
    if (!platform::text_shown()) return ms;
    return std::min(ms, (platform::until_cursor_blink(host_us()) + 999) / 1000);
}

bool pads_on() { return platform::setting(platform::settings, platform::SettingName::gamepads) != 0; }

// Hands the page over to the browser for up to ms milliseconds: it paints and delivers
// events, and any input ends the sleep. The pads' choice made meanwhile is kept then: the
// browser's storage is reached from the program's course, never from an event.
void yield(uint64_t ms) {
    web_page_wait(static_cast<int>(until_next_frame_ms(ms)));
    if (page.pads_chosen) {
        page.pads_chosen = false;
        web::keep_setting(platform::SettingName::gamepads);
    }
    page.last_yield_ms = emscripten_get_now();
}

// The game is left as the player leaves it: with Esc, the setup screen closed first if it shows
// over the game.
void give_escape() {
    if (platform::setup_screen.open) platform::arrive_setup();
    platform::arrive_key(pc_keys::esc);
    page.escape_given_us = pc.now_us;
}

// While the page asks whether to leave the game, the game stands still, and its clock leaves
// the question's time out, so that "no" finds the game exactly where it was.
void wait_for_answer() {
    if (page.leaving != Leaving::asked) return;
    uint64_t since = host_us();
    while (page.leaving == Leaving::asked) {
        yield(1000);
        show_frame();
    }
    page.asked_us += host_us() - since;
}

bool scripted() { return page.script_reader.has_value(); }

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    if (scripted() || page.leaving == Leaving::asked) return EM_FALSE;
    platform::Key key{};
    web::KeyUse use = web::key_for_event(*event, key);
    if (use == web::KeyUse::none) return EM_FALSE;
    // While a replay is watched the player's keys are the watcher's: only the replay's reach the game.
    if (watch.on) {
        platform::WatchAction action =
            platform::watch_key(watch.clock, platform::watch_key_for(key), host_us(), pc.now_us);
        if (action != platform::WatchAction::none) page.watch_action = action;
        show_watching();
        return use == web::KeyUse::game ? EM_TRUE : EM_FALSE;
    }
    // Once the program has ended, a key starts it again, as on a PC restarted; a key held down
    // since before does not.
    if (page.ended)
        page.restart_asked = page.restart_asked || !event->repeat;
    else
        platform::arrive_key(key);
    return use == web::KeyUse::game ? EM_TRUE : EM_FALSE;
}

// The pointer's place on the picture, through the rule every host shares. The browser gives a
// tap's move, press and release at once, while the game sleeps.
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (scripted() || watch.on || page.leaving == Leaving::asked) return EM_FALSE;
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

// What the pads and the touch controls hold, as the page hands it over, and their keys.
platform::Pads pads;

int type_pad_keys(const std::vector<platform::Key>& keys) {
    if (scripted() || watch.on || page.leaving == Leaving::asked) return 0;
    for (platform::Key key : keys) platform::arrive_key(key);
    return static_cast<int>(keys.size());
}

void open_page() {
    web_page_open();

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_key_down);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on_mouse);
}

// The player's sessions are written down from the PC's start, for the replays of their games;
// a script the page is given is not the player's.
void record_session() {
    page.recording = !scripted();
    if (!page.recording) return;
    platform::recorder_start_session();
    web::list_replays();
}

// A coprocessor, 80x25 colour, and a game port when a game controller is attached; or, at the
// page's first start, the machine a script the page is given was made on, whose events then
// take the player's place. The settings are read as a PC's program reads its file.
void start_machine(bool first) {
    reset_program_state();
    pads = {};
    page.last_mouse = {};
    web::read_kept_settings();
    web_page_gamepads(pads_on(), 0);
    web_page_language(platform::in_english());
    // The browser tells of the pads it already knows once the page listens for them: the
    // machine starts a moment later, so that its equipment word finds them.
    if (first && pads_on()) yield(50);
    int hundredths = 0;
    int equipment = 0;
    char* script = first ? web_page_script(&hundredths, &equipment) : nullptr;
    if (script) {
        page.script_text.str(script);
        std::free(script);
        page.script_reader.emplace(page.script_text);
        platform::pc_start(static_cast<uint16_t>(equipment), std::clamp(hundredths, 0, 99));
    } else {
        timeval time_of_day{};
        gettimeofday(&time_of_day, nullptr);
        platform::pc_start(static_cast<uint16_t>(0x0022 | (web_page_game_port() ? 0x1000 : 0)),
                           static_cast<int>(time_of_day.tv_usec / 10000));
    }
    record_session();
    web_page_show_pointer(0);
    platform::loop_start(true);
    if (scripted()) {
        platform::script_player_start(page.script, {}, &*page.script_reader, UINT64_MAX);
        platform::script_player_give(page.script);
    }
    page.last_yield_ms = emscripten_get_now();
}

// The replay given, watched from its start on a fresh machine: the page's default settings
// under the replay's own, the player's kept ones left as they are.
void start_watching() {
    reset_program_state();
    pads = {};
    page.last_mouse = {};
    web_page_show_pointer(0);
    platform::watch_start(platform::default_settings(), host_us());
    show_watching();
    page.last_yield_ms = emscripten_get_now();
}

// Runs the program from its start to its end; its exit status, or none when it must start again.
std::optional<int> run_program() {
    int status = 0;
    try {
        status = game_main();
    } catch (const platform::ProgramExit& exit) {
        status = exit.status;
    } catch (const StartAgain&) {
        std::fflush(stdout);
        return std::nullopt;
    }
    std::fflush(stdout);
    return status;
}

// The watched program's end: its last picture stays, as the end, until Home watches the
// replay again or Esc leaves it. True for Home.
bool watch_the_end() {
    platform::watch_finish(watch.clock, host_us(), pc.now_us);
    show_watching();
    while (page.watch_action == platform::WatchAction::none && !page.watch_asked) {
        yield(1000);
        show_frame();
    }
    bool again = page.watch_action == platform::WatchAction::restart;
    page.watch_action = platform::WatchAction::none;
    return again;
}

// The program's last screen stays, its cursor blinking, until the player asks for the program
// again. A script the page was given has been played: what comes now is the player's.
void wait_for_restart(int status) {
    page.script = {};
    page.script_reader.reset();
    page.ended = true;
    page.restart_asked = false;
    show_frame();
    web_page_end(status);
    while (!page.restart_asked && !page.watch_asked) {
        yield(1000);
        show_frame();
    }
    page.ended = false;
    web_page_restart();
}

}  // namespace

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

// The page never ends on a dead screen: a key or a press there starts the program again from
// its start, as a PC restarted; the kept files stay.
// A replay given to watch takes the program's place at once, and Esc leaves it for the
// program again, from its start.
int main() {
    open_page();
    web::open_files();
    for (bool first = true;; first = false) {
        bool watching = page.watch_asked || page.watch_action == platform::WatchAction::restart;
        page.watch_asked = false;
        page.watch_action = platform::WatchAction::none;
        if (watching) {
            page.script = {};
            page.script_reader.reset();
            start_watching();
        } else {
            platform::watch_stop();
            show_watching();
            start_machine(first);
        }
        std::optional<int> status = run_program();
        if (watch.on && status) {
            if (watch_the_end()) page.watch_action = platform::WatchAction::restart;
            continue;
        }
        if (!status) continue;
        wait_for_restart(*status);
    }
}

namespace host {

// While a replay is watched, the loop's clock is the watch clock; otherwise the host's, less the
// time the page asked whether to leave the game.
uint64_t clock_us() {
    return watch.on ? platform::watch_clock_us(watch.clock, host_us(), pc.now_us) : host_us() - page.asked_us;
}

// Nothing shows while a watched replay runs at once.
bool show() {
    if (watch.on) {
        show_watching();
        if (platform::watch_fast(watch.clock, pc.now_us)) return false;
    }
    return show_frame();
}

void sleep(uint64_t length_us, bool still) {
    // A frame while the picture changes, machine time's lead while it stands still; input ends
    // the sleep at once. A watched replay's sleeps are on its clock, and none while it runs at
    // once, though the browser still has the page as often as while the game runs on.
    uint64_t length = std::min(length_us, still ? platform::pace_still_lead_us : platform::pace_lead_us);
    if (watch.on) {
        length = platform::watch_host_sleep_us(watch.clock, length, pc.now_us);
        if (length == 0) {
            if (time_to_look()) look();
            return;
        }
    }
    yield(std::max<uint64_t>((length + 999) / 1000, 1));
    wait_for_answer();
}

bool time_to_look() { return emscripten_get_now() - page.last_yield_ms > longest_run_ms; }

void look() {
    yield(0);
    wait_for_answer();
}

// A replay to watch, or the watcher's Home or Esc, starts the program again.
bool ending() { return page.watch_asked || page.watch_action != platform::WatchAction::none; }

// A bad line of a script ends its play there; the page goes on as the player's.
void check_way_out() {
    if (ending()) throw StartAgain{};
    if (page.escape_due && pc.now_us >= page.escape_given_us + escape_again_us) {
        page.escape_due = false;
        give_escape();
    }
    const platform::ScriptPlayer& script = page.script;
    // The script's times run on through the setup screen's stays; machine time does not.
    if (!script.bad_line_us || pc.now_us + platform::setup_stays_us() < *script.bad_line_us) return;
    host::report_problem(("the script stops at its " + script.bad_line_why).c_str());
    page.script = {};
    page.script_reader.reset();
}

void delivered(const platform::Arrival& arrival) {
    if (arrival.kind != platform::ArrivalKind::request) return;
    show_frame();
    web_page_dump(platform::script_player_dump_name(arrival.request).c_str());
}

void arrivals_wanted() {
    if (scripted()) platform::script_player_give(page.script);
    if (watch.on) platform::watch_arrivals_wanted();
}

// The game waits for a key: an Esc given again would end no game here (the name entry takes
// none), and a pause has already been ended by the one given.
void waiting_for_key() {
    page.escape_due = false;
    if (watch.on) platform::watch_waiting(host_us());
}

// Every game of a session written down is kept as a replay, as the window keeps it.
// A game watched was kept when it was played. A game left for a replay has ended: the replay is
// watched now.
void game_ended(uint32_t score, int, const std::string& name) {
    if (page.recording && !watch.on) web::keep_replay(score, name);
    if (page.leaving != Leaving::leaving) return;
    page.leaving = Leaving::no;
    page.escape_due = false;
    std::string why;
    platform::watch_give_text(std::move(page.held_replay), why);
    page.held_replay.clear();
    page.watch_asked = true;
}

std::vector<platform::ReplayLine> replays() { return web::replay_lines(); }

// The replay chosen on the setup screen is watched as one given to the page; over the player's
// game, the page asks first, the setup screen showing still.
void watch_replay(const std::string& file) {
    web_watch_replay(web::replay_text(file).c_str());
    wait_for_answer();
}

bool away() { return page.hidden; }

// The page's size is the browser's; a browser without pads has no pads to turn on.
bool has_setting(platform::SettingName name) {
    switch (name) {
        case platform::SettingName::fullscreen:
        case platform::SettingName::scale:
        case platform::SettingName::square_pixels: return false;
        case platform::SettingName::gamepads: return web_page_has_pads() != 0;
        default: return true;
    }
}

// The pads are the one setting the page itself puts into effect; the others are the loop's
// and the game's. A replay watched keeps none of its settings.
void setting_changed(platform::SettingName name, bool by_player) {
    if (watch.on) return;
    if (name == platform::SettingName::gamepads) web_page_gamepads(pads_on(), by_player);
    if (name == platform::SettingName::language) web_page_language(platform::in_english());
    if (by_player) web::keep_setting(name);
}

}  // namespace host

namespace host {

// Leaving a game for a replay, the game looks at an empty buffer though it was given Esc: the
// Esc ended a pause, or was dropped with what was typed during a wait. It is given again at the
// next poll, unless the game waits for a key meanwhile.
void keyboard_polled() {
    if (page.leaving == Leaving::leaving && pc.key_count == 0 && !platform::arrivals_waiting()) page.escape_due = true;
}

void key_taken() {}

void mode_entered() {}

void pointer_changed() { web_page_show_pointer(platform::pc_pointer_visible()); }

// The page is the PC's one screen: what the program writes to standard output lands on
// the text screen at the cursor, and in the browser's console for whoever looks there.
void write_stdout(const char* bytes, size_t count) {
    platform::console_write(bytes, count);
    std::string text = platform::cp437_to_host_text(bytes, count);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void report_problem(const char* text) {
    std::fprintf(stderr, "tarvel2: %s\n", text);
    web_page_problem(text);
}

}  // namespace host
