// The page's program: started, and started again each time it ends or a replay is given.
#include <emscripten.h>

#include <sys/time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/drive/replay_watch.h"
#include "platform/drive/script_player.h"
#include "platform/loop/host.h"
#include "platform/loop/host_loop.h"
#include "platform/pc/pc.h"
#include "platform/sessions/session_recorder.h"
#include "platform/settings/settings.h"
#include "platform/web/files.h"
#include "platform/web/kept_settings.h"
#include "platform/web/page.h"
#include "platform/web/page_host.h"
#include "platform/web/replays.h"
#include "shell/program.h"

namespace {

using namespace web;
using platform::pc;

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
// under the replay's own, the player's kept ones left as they are. Its session is no player's.
void start_watching() {
    reset_program_state();
    pads = {};
    page.last_mouse = {};
    page.recording = false;
    web_page_show_pointer(0);
    platform::watch_start(platform::default_settings(), host::clock_us());
    show_what_plays();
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
    } catch (const platform::WatchRestart&) {
        page.watch_again = true;
        std::fflush(stdout);
        return std::nullopt;
    } catch (const platform::WatchLeave&) {
        std::fflush(stdout);
        return std::nullopt;
    }
    std::fflush(stdout);
    return status;
}

// The watched program's end: its last picture stays, as the end, until Home watches the
// replay again or Esc leaves it, or another replay is given. True for Home.
bool watch_the_end() {
    platform::watch_finish(platform::watch.clock, host::clock_us(), pc.now_us);
    show_what_plays();
    while (!platform::loop_ending()) {
        yield(1000);
        show_frame();
    }
    bool again = platform::watch.action == platform::WatchAction::restart;
    platform::watch.action = platform::WatchAction::none;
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

// The page never ends on a dead screen: a key or a press there starts the program again from
// its start, as a PC restarted; the kept files stay.
// A replay given to watch takes the program's place at once, and Esc leaves it for the
// program again, from its start.
int main() {
    open_page();
    web::open_files();
    for (bool first = true;; first = false) {
        bool watching = page.watch_asked || page.watch_again;
        page.watch_asked = false;
        page.watch_again = false;
        if (watching) {
            page.script = {};
            page.script_reader.reset();
            start_watching();
        } else {
            platform::watch_stop();
            show_what_plays();
            start_machine(first);
        }
        std::optional<int> status = run_program();
        if (watching && status) {
            if (watch_the_end()) page.watch_again = true;
            continue;
        }
        if (!status) continue;
        wait_for_restart(*status);
    }
}
