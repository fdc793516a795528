// tarvel2's run: the video system, the terminal and the signals taken, the whole program run
// on the PC, and everything put back, whichever way it ended.
#include "platform/window/run.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/drive/replay_watch.h"
#include "platform/files/printable.h"
#include "platform/loop/host_loop.h"
#include "platform/pc/pc.h"
#include "platform/platform.h"
#include "platform/sessions/session_recorder.h"
#include "platform/window/events.h"
#include "platform/window/gamepad.h"
#include "platform/window/host.h"
#include "platform/window/host_clock.h"
#include "platform/window/host_equipment.h"
#include "platform/window/launch.h"
#include "platform/window/signals.h"
#include "platform/window/stats.h"
#include "platform/window/terminal_mirror.h"
#include "platform/window/view.h"
#include "platform/window/window_settings.h"
#ifdef TARVEL_VIRTUAL_PAD
#include "platform/window/virtual_pad.h"
#endif
#include "shell/program.h"

namespace window {

Launch launch;

namespace {

// SDL falls back on drivers that show nothing; without a display the player is told why,
// unless SDL_VIDEODRIVER asks for one of them.
bool start_video(std::string& why) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        why = SDL_GetError();
        return false;
    }
    why = "no display found";
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) why += ", DISPLAY is not set";
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        tried += (tried.empty() ? "" : "; ") + name + ": " + SDL_GetError();
    }
    if (!tried.empty()) why += " (" + tried + ")";
    return false;
}

// The last text screen stays in the window until the player presses a key or a button, or
// closes it, as the PC's screen stayed when the program had ended.
void keep_last_screen() {
    uint64_t pressed = presses();
    while (presses() == pressed && !window_closed() && !signal_received()) {
        view_present_if_changed();
        timespec wait = {0, static_cast<long>(view_until_present_due(100000) * 1000)};
        take_window_news(&wait);
        take_window_requests();
    }
}

constexpr char recording_lost[] = "the session could not be written completely";

// The X server went away under the game (it was stopped, or the connection broke): nothing
// more can be shown, so the terminal is put back and the program ends at once. Xlib must
// not get this call back.
[[noreturn]] int on_x_connection_lost(::Display*) {
    bool recorded = platform::recorder_close();
    terminal_restore();
    const char* display = std::getenv("DISPLAY");
    platform::report_problem(
        (std::string("the connection to the display ") + (display ? display : "") + " was lost").c_str());
    if (!recorded) platform::report_problem(recording_lost);
    std::fflush(nullptr);
    _exit(1);
}

// Puts everything back; false when the session asked for with --record was not all written.
bool close_everything() {
    std::fflush(stdout);
    bool recorded = platform::recorder_close();
    if (!recorded) platform::report_problem(recording_lost);
    terminal_restore();
    view_close();
    SDL_Quit();
    return recorded;
}

// The replay that --play watches, read as tarvel2-headless --verify reads one; false, with
// the player told why, for a file that is none.
bool read_watched_replay(const std::string& path) {
    std::string why;
    if (platform::watch_give_file(path, why)) return true;
    platform::report_problem((platform::printable(path) + " " + why).c_str());
    return false;
}

}  // namespace

int run(const Options& options) {
    launch.options = options;
    bool watching = !options.play_path.empty();
    if (watching && !read_watched_replay(options.play_path)) return 2;
    window_settings_start(options);
    launch.stats = std::getenv("TARVEL2_STATS") != nullptr;
    if (launch.stats) stats_start(process_start_us());
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The picture is painted by the program; no renderer, no OpenGL and none of its threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    std::string why;
    if (!start_video(why)) {
        platform::report_problem(("cannot open a window: " + why).c_str());
        return 1;
    }
    if (platform::setting(platform::settings, platform::SettingName::gamepads)) {
#ifdef TARVEL_VIRTUAL_PAD
        if (gamepads_start()) virtual_pad_start();
#else
        gamepads_start();
#endif
    }

    bool terminal = terminal_open();
    signals_take(terminal);
    launch.stdout_to_console = terminal && terminal_is(STDOUT_FILENO);
    launch.stderr_to_terminal = terminal && terminal_is(STDERR_FILENO);
    StartingTextMode text_mode = !terminal                                     ? StartingTextMode::none
                                 : terminal_colours() == TerminalColours::mono ? StartingTextMode::mono_80x25
                                                                               : StartingTextMode::colour_80x25;
    platform::pc_start(host_equipment_word(text_mode), wall_clock_hundredths());

    int status = 0;
    // Every session is written down, for the replays of its games; a replay watched is not.
    if (!watching) platform::recorder_start_session();
    if (!options.record_path.empty() && !platform::recorder_open(options.record_path, why)) {
        platform::report_problem(why.c_str());
        close_everything();
        return 1;
    }

    if (!view_open()) {
        close_everything();
        return 1;
    }
    XSetIOErrorHandler(on_x_connection_lost);
    machine_start();
    // A replay starts again with the settings it began with, under its own.
    const platform::Settings watch_settings = platform::settings;
    std::string failure;
    bool ended_by_game = false;
    for (bool again = true; again;) {
        again = false;
        try {
            if (watching) machine_watch_start(watch_settings);
            status = game_main();
            ended_by_game = !watching;
            // The program ended within the replay: its last picture stays as the end, until the
            // watcher's key or the window's end has its way out.
            if (watching) {
                machine_watch_the_end();
                platform::loop_check_way_out();
            }
        } catch (const platform::WatchRestart&) {
            again = true;
        } catch (const platform::WatchLeave&) {
            // The program ends there, without its credits, which are the replay's only when it
            // plays them.
            status = 0;
        } catch (const platform::ProgramExit& exit) {
            status = exit.status;
            ended_by_game = !ended_by_signal() && !watching;
        } catch (const platform::CloseRequested&) {
            status = 0;
        } catch (const std::exception& error) {
            failure = error.what();
            status = 1;
        }
    }
    if (watching) platform::watch_stop();
    if (ended_by_game && !options.no_wait) {
        terminal_mirror_console();
        keep_last_screen();
    }
    window_settings_end();
    bool recorded = close_everything();
    if (!failure.empty()) platform::report_problem(failure.c_str());
    if (launch.stats) std::fputs(stats_report(monotonic_us(), view_frame_us()).c_str(), stderr);
    // A session that was to be recorded and was not did not do all its work; a status of its
    // own (a signal's, a failure's) says more and stays.
    return status == 0 && !recorded ? 1 : status;
}

}  // namespace window
