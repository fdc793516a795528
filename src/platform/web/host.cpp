// The page as the host of the PC's loop: the game's loops block as they did on the PC;
// whenever machine time runs ahead of the wall clock the program sleeps, and the browser
// then delivers keys and mouse moves and paints the frames it was given.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/drive/replay_watch.h"
#include "platform/drive/script_player.h"
#include "platform/loop/host.h"
#include "platform/loop/host_loop.h"
#include "platform/loop/pace.h"
#include "platform/loop/shown_frame.h"
#include "platform/pc/cp437.h"
#include "platform/pc/pc.h"
#include "platform/pc/text_console.h"
#include "platform/pc_keys.h"
#include "platform/sessions/replay_file.h"
#include "platform/sessions/session_recorder.h"
#include "platform/settings/settings.h"
#include "platform/settings/setup_screen.h"
#include "platform/web/kept_settings.h"
#include "platform/web/page.h"
#include "platform/web/page_host.h"
#include "platform/web/replays.h"

namespace web {

using platform::pc;

// Even a page that cannot keep up paints and takes keys this often.
constexpr double longest_run_ms = 50;
// Leaving a game for a replay, the Esc that did not end it is given again at most this often
// (of machine time): never a stream of them through a wait that drops what is typed.
constexpr uint64_t escape_again_us = 250000;

Page page;

uint64_t host_us() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

// The page says what plays, a replay and how it is watched, when it changed.
void show_what_plays() {
    static std::string shown;
    std::string driven = platform::loop_driven_words();
    std::string words = driven.empty() ? "" : "Rediffusion " + driven;
    if (words == shown) return;
    shown = words;
    web_page_watching(words.c_str());
}

// Is the player's own game on: begun in the session written down, and not ended yet? A replay
// watched, or a script the page plays, is no game of the player's.
bool playing() {
    if (!page.recording || page.ended) return false;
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
    // The reader's "is not a replay: ..." says what the page's words say already.
    const std::string not_a_replay = "is not a replay: ";
    if (why.rfind(not_a_replay, 0) == 0) why.erase(0, not_a_replay.size());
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

}  // namespace web

using namespace web;

namespace host {

// The host's clock, less the time the page asked whether to leave the game.
uint64_t clock_us() { return host_us() - page.asked_us; }

bool show() {
    show_what_plays();
    return show_frame();
}

void sleep(uint64_t length_us, bool still) {
    // A frame while the picture changes, machine time's lead while it stands still; input ends
    // the sleep at once.
    uint64_t length = std::min(length_us, still ? platform::pace_still_lead_us : platform::pace_lead_us);
    yield(std::max<uint64_t>((length + 999) / 1000, 1));
    wait_for_answer();
}

bool time_to_look() { return emscripten_get_now() - page.last_yield_ms > longest_run_ms; }

void look() {
    yield(0);
    wait_for_answer();
}

// A replay to watch starts the program again.
bool ending() { return page.watch_asked; }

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
}

// The game waits for a key: an Esc given again would end no game here (the name entry takes
// none), and a pause has already been ended by the one given.
void waiting_for_key() { page.escape_due = false; }

// Every game of a session written down is kept as a replay, as the window keeps it. A game left
// for a replay has ended: the replay is watched now.
void game_ended(uint32_t score, int, const std::string& name) {
    if (page.recording) web::keep_replay(score, name);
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
// and the game's.
void setting_changed(platform::SettingName name, bool by_player) {
    if (name == platform::SettingName::gamepads) web_page_gamepads(pads_on(), by_player);
    if (name == platform::SettingName::language) web_page_language(platform::in_english());
    if (by_player) web::keep_setting(name);
}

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
