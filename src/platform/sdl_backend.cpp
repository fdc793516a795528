// The window backend: the game on the player's machine. The surface goes to a window, keys
// and the mouse come from it, the text screens go to the terminal, and machine time is
// paced against the wall clock by sleeping, so that waiting costs next to nothing.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "platform/host_equipment.h"
#include "platform/key_translation.h"
#include "platform/machine_time.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "platform/session_recorder.h"
#include "platform/terminal_mirror.h"
#include "platform/text_console.h"
#include "platform/vga_palette.h"
#include "platform/window_backend.h"
#include "platform/window_fatal_message.h"
#include "platform/window_layout.h"
#include "platform/window_picture.h"
#include "platform/window_stats.h"
#include "shell/program.h"

namespace {

// The longest sleep: the window is looked at again after at most this long.
constexpr uint64_t slice_us = 5000;
// Machine time may run this far ahead of the wall clock before the program sleeps.
constexpr uint64_t ahead_us = 5000;
// Machine time further behind the wall clock than this (the host was busy, or suspended)
// does not catch up: the rest is forgiven.
constexpr uint64_t lag_forgiven_us = 50000;
constexpr uint64_t default_frame_us = 1000000 / 60;
// With nothing from the window, its events are still pumped this often.
constexpr uint64_t quiet_pump_us = 50000;
// Polls look at the wall clock once a millisecond of machine time, not at every poll.
constexpr uint64_t clock_look_us = 1000;

// Keys, mouse changes and screenshots reach the game at whole milliseconds of machine time,
// the times a replay script can give them.
struct Arrival {
    enum class Kind { key, mouse, screenshot };
    uint64_t time_us;
    Kind kind;
    platform::Key key;
    platform::MouseState mouse;
    uint64_t received_us;  // when the window's event came, on the host's monotonic clock
};

// A key in the keyboard buffer: when its event came, and when it reached the buffer (with
// TARVEL2_STATS only), on the host's monotonic clock.
struct Typed {
    platform::Key key;
    uint64_t received_us;
    uint64_t buffered_us;
};

// The game takes the surface's address before main runs.
uint8_t surface_pixels[platform::surface_size];

struct Machine {
    window::Options options;
    uint64_t now_us = 0;
    int hundredths = 0;
    uint16_t equipment = 0;
    uint8_t palette[256][3] = {};
    bool graphics_mode = false;
    std::deque<Typed> keys;
    std::deque<Arrival> arrivals;
    platform::MouseState mouse = {0, 0, 0};        // what the driver reports
    platform::MouseState mouse_sent = {0, 0, 0};   // the last state on its way to the driver
    uint8_t buttons_held = 0;
    int pointer_count = -1;  // the driver's count: the pointer shows while it is 0
    bool pointer_shown = true;
    bool stdout_to_console = false;
    bool stderr_to_terminal = false;
    uint64_t wall_origin_us = 0;  // the host's monotonic clock at machine time 0, less what was forgiven
    uint64_t next_clock_look_us = 0;
    uint64_t last_look_us = 0;    // on the host's monotonic clock
    uint64_t last_pump_us = 0;
    bool close_requested = false;
    bool close_thrown = false;
    bool stats = false;  // TARVEL2_STATS: the figures are kept and told at the end
    // What the game printed on standard output since it entered the text mode, as the host's text.
    std::string text_since_text_mode;
    bool exit_by_game = false;  // the game itself ended the program (not a signal, not the window)
};

Machine machine;

struct View {
    SDL_Window* window = nullptr;
    window::Size size = {0, 0};
    window::Rect picture = {0, 0, platform::surface_width, platform::surface_height};
    window::PictureScaler scaler;
    SDL_Surface* shadow = nullptr;  // where the picture is painted when the window's pixels are not 32-bit
    uint32_t colours[256] = {};
    uint8_t shown_surface[platform::surface_size] = {};
    uint8_t shown_palette[256][3] = {};
    bool repaint_all = true;  // the window needs every pixel again
    // On the host's monotonic clock: when the surface was last compared with the window's
    // picture, and when the window was last presented.
    uint64_t last_compare_us = 0;
    uint64_t last_present_us = 0;
    // The game took a key: its effect goes to the window as soon as a present is allowed.
    bool key_taken = false;
    // On X the program sleeps on the connection, and wakes as soon as the server says something.
    ::Display* x_display = nullptr;
    int x_connection = -1;
    uint64_t frame_us = default_frame_us;
};

View view;

volatile sig_atomic_t signal_received = 0;

void on_signal(int number) {
    // A second signal while the first waits for the program to notice it: leave at once.
    if (signal_received) {
        window::terminal_restore_from_signal();
        _exit(128 + number);
    }
    signal_received = number;
}

// Ctrl+Z: the terminal goes back to the shell while the program is stopped.
void on_stop(int) {
    int saved_errno = errno;
    window::terminal_restore_from_signal();
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Going on again (SIGCONT).
    action.sa_handler = on_stop;
    sigaction(SIGTSTP, &action, nullptr);
    window::terminal_resume_from_signal();
    errno = saved_errno;
}

uint64_t monotonic_us() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000ULL + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

// When the process started, on the monotonic clock: the kernel gives it in clock ticks since
// boot. Without that, now.
uint64_t process_start_us() {
    uint64_t now = monotonic_us();
    std::ifstream file("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: the state is field 3, the start 22.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return now;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number)
        if (!(fields >> field)) return now;
    timespec boot;
    clock_gettime(CLOCK_BOOTTIME, &boot);
    uint64_t boot_us = static_cast<uint64_t>(boot.tv_sec) * 1000000ULL + static_cast<uint64_t>(boot.tv_nsec) / 1000;
    uint64_t ticks_per_second = static_cast<uint64_t>(sysconf(_SC_CLK_TCK));
    uint64_t start_us = std::strtoull(field.c_str(), nullptr, 10) * 1000000ULL / ticks_per_second;
    uint64_t running_us = boot_us - start_us;
    return start_us <= boot_us && running_us <= now ? now - running_us : now;
}

// The wall clock in machine terms, never further ahead of machine time than is forgiven.
uint64_t wall_us() {
    uint64_t wall = monotonic_us() - machine.wall_origin_us;
    if (wall > machine.now_us + lag_forgiven_us) {
        machine.wall_origin_us += wall - machine.now_us - lag_forgiven_us;
        wall = machine.now_us + lag_forgiven_us;
    }
    return wall;
}

uint64_t next_whole_ms(uint64_t time_us) { return (time_us + 999) / 1000 * 1000; }

void arrive(Arrival::Kind kind, platform::Key key, platform::MouseState mouse) {
    machine.arrivals.push_back({next_whole_ms(machine.now_us), kind, key, mouse, machine.last_pump_us});
}

// --- The screen ------------------------------------------------------------------------------

void update_pointer() {
    bool shown = machine.pointer_count == 0;
    if (shown == machine.pointer_shown) return;
    machine.pointer_shown = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool direct_pixels(const SDL_PixelFormat* format) {
    auto byte_lane = [](uint32_t mask) {
        return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
    };
    return format->BytesPerPixel == 4 && byte_lane(format->Rmask) && byte_lane(format->Gmask) &&
           byte_lane(format->Bmask);
}

void lay_out(SDL_Surface* target) {
    view.size = {target->w, target->h};
    view.picture = window::picture_rect(view.size, machine.options.square_pixels);
    view.scaler = window::make_picture_scaler({view.picture.width, view.picture.height});
    if (view.shadow) SDL_FreeSurface(view.shadow);
    view.shadow = nullptr;
    if (!direct_pixels(target->format))
        view.shadow = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888);
    view.repaint_all = true;
}

// The surface's changed part since the last present, or false when nothing changed.
bool changed_region(window::SurfaceRegion& region) {
    constexpr int width = platform::surface_width;
    int top = -1, bottom = -1;
    for (int row = 0; row < platform::surface_height; ++row)
        if (std::memcmp(surface_pixels + row * width, view.shown_surface + row * width, width) != 0) {
            if (top < 0) top = row;
            bottom = row;
        }
    if (top < 0) return false;
    int left = width, right = -1;
    for (int row = top; row <= bottom; ++row) {
        const uint8_t* now = surface_pixels + row * width;
        const uint8_t* shown = view.shown_surface + row * width;
        for (int x = 0; x < left; ++x)
            if (now[x] != shown[x]) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (now[x] != shown[x]) {
                right = x;
                break;
            }
    }
    region = {left, top, right, bottom};
    return true;
}

// A present is due when the window needs repainting or a key was taken; otherwise the surface
// is compared once a frame. Either way the window is presented at most once a frame.
bool present_due(uint64_t now) {
    if (now - view.last_present_us < view.frame_us) return false;
    return view.repaint_all || view.key_taken || now - view.last_compare_us >= view.frame_us;
}

// How long the program may sleep before a due present must go out.
uint64_t until_present_due(uint64_t length) {
    if (!view.window || !machine.graphics_mode || !(view.repaint_all || view.key_taken)) return length;
    uint64_t since = monotonic_us() - view.last_present_us;
    return since >= view.frame_us ? 0 : std::min(length, view.frame_us - since);
}

// Shows the surface when it, the palette or the window changed, at most once a frame.
void present_if_changed() {
    if (!view.window || !machine.graphics_mode) return;
    uint64_t now = monotonic_us();
    if (!present_due(now)) return;
    view.last_compare_us = now;
    view.key_taken = false;
    SDL_Surface* target = SDL_GetWindowSurface(view.window);
    // A present that cannot be made now is tried again a frame later, not at once.
    if (!target) {
        view.last_present_us = now;
        return;
    }
    if (target->w != view.size.width || target->h != view.size.height || !view.scaler.rows.output)
        lay_out(target);
    bool palette_changed = std::memcmp(machine.palette, view.shown_palette, sizeof view.shown_palette) != 0;
    window::SurfaceRegion region = {0, 0, platform::surface_width - 1, platform::surface_height - 1};
    bool surface_changed = std::memcmp(surface_pixels, view.shown_surface, sizeof view.shown_surface) != 0;
    bool everything = view.repaint_all || palette_changed;
    if (!everything && !(surface_changed && changed_region(region))) return;

    SDL_Surface* canvas = view.shadow ? view.shadow : target;
    if (SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) != 0) {
        view.last_present_us = now;
        return;
    }
    if (palette_changed || view.repaint_all) {
        std::memcpy(view.shown_palette, machine.palette, sizeof view.shown_palette);
        for (int i = 0; i < 256; ++i)
            view.colours[i] = SDL_MapRGB(canvas->format, platform::palette_component_8bit(machine.palette[i][0]),
                                         platform::palette_component_8bit(machine.palette[i][1]),
                                         platform::palette_component_8bit(machine.palette[i][2]));
    }
    for (int row = region.top; row <= region.bottom; ++row)
        std::memcpy(view.shown_surface + row * platform::surface_width,
                    surface_pixels + row * platform::surface_width, platform::surface_width);

    if (everything) SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
    const window::Rect& picture = view.picture;
    int pitch = canvas->pitch / 4;
    uint32_t* origin = static_cast<uint32_t*>(canvas->pixels) + static_cast<ptrdiff_t>(picture.y) * pitch + picture.x;
    window::Rect painted =
        window::paint_picture(view.scaler, view.shown_surface, view.colours, region, origin, pitch);
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);

    SDL_Rect changed = {0, 0, target->w, target->h};
    if (!everything) changed = {picture.x + painted.x, picture.y + painted.y, painted.width, painted.height};
    if (view.shadow) SDL_BlitSurface(view.shadow, &changed, target, &changed);
    SDL_UpdateWindowSurfaceRects(view.window, &changed, 1);
    view.repaint_all = false;
    view.last_present_us = now;
    if (machine.stats) window::stats_presented(now, view.shown_surface, palette_changed || surface_changed);
}

void open_window() {
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, 1024, 768};
    window::Size size = window::first_window_size({desktop.w, desktop.h}, machine.options.square_pixels,
                                                  machine.options.scale);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (machine.options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    view.window = SDL_CreateWindow("Tarvel 2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, flags);
    if (!view.window) {
        std::fprintf(stderr, "tarvel2: cannot open a window: %s\n", SDL_GetError());
        throw platform::ProgramExit{1};
    }
    SDL_SetWindowMinimumSize(view.window, platform::surface_width / 2, platform::surface_height / 2);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(view.window, &info) && info.subsystem == SDL_SYSWM_X11) {
        view.x_display = info.info.x11.display;
        view.x_connection = ConnectionNumber(view.x_display);
    }
    view.picture = window::picture_rect(size, machine.options.square_pixels);
    update_pointer();
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(view.window);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
        view.frame_us = 1000000 / static_cast<uint64_t>(mode.refresh_rate);
}

void toggle_fullscreen() {
    constexpr Uint32 desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
    bool fullscreen = (SDL_GetWindowFlags(view.window) & desktop) == desktop;
    SDL_SetWindowFullscreen(view.window, fullscreen ? 0 : desktop);
    view.repaint_all = true;
}

// A screenshot of the surface, under the first free name; the name without ".png" is returned.
std::string write_screenshot() {
    for (int number = 1; number < 10000; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "tarvel2-shot-%03d", number);
        std::string file = std::string(name) + ".png";
        if (access(file.c_str(), F_OK) == 0) continue;
        if (platform::write_indexed_png(file, surface_pixels, platform::surface_width, platform::surface_height,
                                        machine.palette))
            return name;
        platform::report_problem(("cannot write the screenshot " + file).c_str());
        return "";
    }
    platform::report_problem("no free name left for a screenshot");
    return "";
}

// --- What the player does ----------------------------------------------------------------------

void mouse_moved(int window_x, int window_y) {
    platform::MouseState state = window::driver_position(view.picture, window_x, window_y, machine.buttons_held);
    const platform::MouseState& sent = machine.mouse_sent;
    if (state.x == sent.x && state.y == sent.y && state.buttons == sent.buttons) return;
    machine.mouse_sent = state;
    arrive(Arrival::Kind::mouse, {0, 0}, state);
}

void handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            machine.close_requested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) machine.close_requested = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
                view.repaint_all = true;
            break;
        case SDL_KEYDOWN: {
            window::KeyEffect press = window::translate_key_down(event.key.keysym.scancode, event.key.keysym.sym,
                                                                event.key.keysym.mod, event.key.repeat != 0);
            if (press.action == window::WindowAction::toggle_fullscreen) toggle_fullscreen();
            if (press.action == window::WindowAction::screenshot) arrive(Arrival::Kind::screenshot, {0, 0}, {});
            if (press.gives_key) arrive(Arrival::Kind::key, press.key, {});
            break;
        }
        case SDL_TEXTINPUT:
            for (platform::Key key : window::keys_for_text(event.text.text)) arrive(Arrival::Kind::key, key, {});
            break;
        case SDL_MOUSEMOTION:
            mouse_moved(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint8_t bit = event.button.button == SDL_BUTTON_LEFT ? 1 : event.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                machine.buttons_held |= bit;
            else
                machine.buttons_held &= static_cast<uint8_t>(~bit);
            mouse_moved(event.button.x, event.button.y);
            break;
        }
        default:
            break;
    }
}

// Takes the window's events. What the game makes of them goes to the screen at the next look.
void pump() {
    machine.last_pump_us = machine.last_look_us = monotonic_us();
    SDL_PumpEvents();
    SDL_Event events[16];
    int count;
    while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < count; ++i) handle(events[i]);
}

// Has the X server said something since the last pump? Elsewhere there is no telling.
bool window_has_news(const timespec* wait) {
    if (view.x_connection < 0) {
        if (wait) nanosleep(wait, nullptr);
        return true;
    }
    if (XEventsQueued(view.x_display, QueuedAlready) > 0) return true;
    static const timespec no_wait = {0, 0};
    pollfd connection = {view.x_connection, POLLIN, 0};
    return ppoll(&connection, 1, wait ? wait : &no_wait, nullptr) > 0;
}

// What the game drew goes to the window and the terminal.
void show_what_changed() {
    present_if_changed();
    window::terminal_mirror_console();
}

// Takes the window's events when there are any, and now and then in any case, after
// waiting for them at most as long as given.
void take_news(const timespec* wait) {
    bool news = window_has_news(wait);
    machine.last_look_us = monotonic_us();
    if (news || machine.last_look_us - machine.last_pump_us >= quiet_pump_us) pump();
}

void look() {
    show_what_changed();
    take_news(nullptr);
}

// Shows what changed, then sleeps at most a slice, and no longer than until a due present.
// On X the sleep ends as soon as the server sends something.
void sleep_and_look(uint64_t length) {
    show_what_changed();
    timespec pause = {0, static_cast<long>(until_present_due(std::min(length, slice_us)) * 1000)};
    take_news(&pause);
}

// What has arrived by now reaches the keyboard buffer and the mouse driver.
void deliver_arrivals() {
    while (!machine.arrivals.empty() && machine.arrivals.front().time_us <= machine.now_us) {
        Arrival arrival = machine.arrivals.front();
        machine.arrivals.pop_front();
        switch (arrival.kind) {
            case Arrival::Kind::key:
                // The PC's buffer drops a key typed into a full buffer.
                if (machine.keys.size() < platform::keyboard_buffer_size) {
                    machine.keys.push_back({arrival.key, arrival.received_us, machine.stats ? monotonic_us() : 0});
                    window::recorder_key(arrival.time_us, arrival.key);
                }
                break;
            case Arrival::Kind::mouse:
                machine.mouse = arrival.mouse;
                window::recorder_mouse(arrival.time_us, arrival.mouse);
                break;
            case Arrival::Kind::screenshot: {
                std::string name = write_screenshot();
                if (!name.empty()) window::recorder_dump(arrival.time_us, name);
                break;
            }
        }
    }
}

// A closed window or a signal ends the program from the poll or the wait it is in.
void check_way_out() {
    if (signal_received) {
        window::recorder_note_end(machine.now_us, "the session was interrupted here");
        throw platform::ProgramExit{128 + signal_received};
    }
    if (machine.close_requested && !machine.close_thrown) {
        machine.close_thrown = true;
        window::recorder_note_end(machine.now_us, "the window was closed here");
        throw platform::CloseRequested{};
    }
}

// Sleeps while machine time is ahead of the wall clock, else looks at the window when it
// has not for a slice.
void keep_pace() {
    machine.next_clock_look_us = machine.now_us + clock_look_us;
    uint64_t wall = wall_us();
    if (machine.now_us > wall + ahead_us) {
        do {
            sleep_and_look(machine.now_us - wall);
            wall = wall_us();
        } while (machine.now_us > wall + ahead_us);
    } else if (wall + machine.wall_origin_us - machine.last_look_us >= slice_us) {
        look();
    }
}

// One poll: its machine time, and the pace.
void poll() {
    machine.now_us += platform::poll_cost_us;
    if (machine.now_us >= machine.next_clock_look_us) keep_pace();
    if (!machine.arrivals.empty()) deliver_arrivals();
    check_way_out();
}

void print_host_text(const char* bytes, size_t count) {
    std::string text = platform::cp437_to_host_text(bytes, count);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (!machine.graphics_mode) machine.text_since_text_mode += text;
}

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

void close_everything() {
    std::fflush(stdout);
    if (!window::recorder_close()) std::fprintf(stderr, "tarvel2: the session could not be written completely\n");
    window::terminal_restore();
    SDL_ShowCursor(SDL_ENABLE);
    if (view.shadow) SDL_FreeSurface(view.shadow);
    view.shadow = nullptr;
    if (view.window) SDL_DestroyWindow(view.window);
    view.window = nullptr;
    SDL_Quit();
}

}  // namespace

namespace window {

int run(const Options& options) {
    machine.options = options;
    machine.stats = std::getenv("TARVEL2_STATS") != nullptr;
    if (machine.stats) stats_start(process_start_us());
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The picture is painted by the program; no renderer, no OpenGL and none of its threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    std::string why;
    if (!start_video(why)) {
        std::fprintf(stderr, "tarvel2: cannot open a window: %s\n", why.c_str());
        return 1;
    }

    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    bool terminal = terminal_open();
    if (terminal) {
        action.sa_handler = on_stop;
        sigaction(SIGTSTP, &action, nullptr);
    }
    machine.stdout_to_console = terminal && terminal_is(STDOUT_FILENO);
    machine.stderr_to_terminal = terminal && terminal_is(STDERR_FILENO);
    StartingTextMode text_mode = !terminal                                     ? StartingTextMode::none
                                 : terminal_colours() == TerminalColours::mono ? StartingTextMode::mono_80x25
                                                                               : StartingTextMode::colour_80x25;
    machine.equipment = host_equipment_word(text_mode);
    timespec day;
    clock_gettime(CLOCK_REALTIME, &day);
    machine.hundredths = static_cast<int>(day.tv_nsec / 10000000);

    int status = 0;
    if (!options.record_path.empty() &&
        !recorder_open(options.record_path, machine.hundredths, machine.equipment, why)) {
        close_everything();
        std::fprintf(stderr, "tarvel2: %s\n", why.c_str());
        return 1;
    }

    platform::text_console_reset();
    machine.wall_origin_us = monotonic_us();
    std::string failure;
    try {
        status = game_main();
    } catch (const platform::ProgramExit& exit) {
        status = exit.status;
    } catch (const platform::CloseRequested&) {
        status = 0;
    } catch (const std::exception& error) {
        failure = std::string("tarvel2: ") + error.what() + "\n";
        status = 1;
    }
    std::string box = fatal_message_box_text(machine.exit_by_game, status, terminal, machine.text_since_text_mode);
    if (!box.empty()) {
        // The box waits for the player, and nothing polls for signals meanwhile: Ctrl+C or
        // a request to end takes the program down as it is, with nothing left to write.
        action.sa_handler = SIG_DFL;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tarvel 2", box.c_str(), nullptr) != 0)
            std::fprintf(stderr, "tarvel2: the message could not be shown in a box: %s\n", SDL_GetError());
    }
    close_everything();
    std::fputs(failure.c_str(), stderr);
    if (machine.stats) std::fputs(stats_report(monotonic_us(), view.frame_us).c_str(), stderr);
    return status;
}

}  // namespace window

namespace platform {

void enter_graphics_mode() {
    std::memset(surface_pixels, 0, sizeof surface_pixels);
    vga_default_palette(machine.palette);
    machine.graphics_mode = true;
    if (!view.window)
        open_window();
    else
        SDL_ShowWindow(view.window);
    view.repaint_all = true;
}

uint8_t* surface() { return surface_pixels; }

void set_palette_entry(int index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index < 0 || index > 255) return;
    machine.palette[index][0] = red & 63;
    machine.palette[index][1] = green & 63;
    machine.palette[index][2] = blue & 63;
}

void enter_text_mode() {
    machine.graphics_mode = false;
    machine.text_since_text_mode.clear();
    if (view.window) SDL_HideWindow(view.window);
    text_console_reset();
}

// On the PC the program's output and the console were one screen: when standard output is
// the terminal that shows the console, the text goes into the console at its cursor.
void stdout_write(const char* bytes, size_t count) {
    if (machine.stdout_to_console) {
        console_write(bytes, count);
        window::terminal_mirror_console();
    } else {
        print_host_text(bytes, count);
    }
}

void report_problem(const char* text) {
    std::string line = std::string("tarvel2: ") + text + "\n";
    if (machine.stderr_to_terminal && window::terminal_is_open())
        window::terminal_hold_message(line);
    else
        std::fputs(line.c_str(), stderr);
}

uint16_t equipment_word() { return machine.equipment; }

bool key_in_buffer() {
    poll();
    if (machine.stats) window::stats_keyboard_polled(surface_pixels);
    return !machine.keys.empty();
}

Key take_key() {
    poll();
    if (machine.stats) window::stats_keyboard_polled(surface_pixels);
    // Waiting on an empty buffer: machine time goes on with the wall clock until a key comes.
    while (machine.keys.empty()) {
        if (!machine.arrivals.empty()) {
            machine.now_us = std::max(machine.now_us, machine.arrivals.front().time_us);
            deliver_arrivals();
            continue;
        }
        machine.now_us = std::max(machine.now_us, wall_us());
        sleep_and_look(slice_us);
        check_way_out();
    }
    Typed typed = machine.keys.front();
    machine.keys.pop_front();
    view.key_taken = true;
    if (machine.stats) window::stats_key_taken(typed.received_us, monotonic_us() - typed.buffered_us, surface_pixels);
    return typed.key;
}

void mouse_reset() {
    machine.pointer_count = -1;
    update_pointer();
}

void mouse_show() {
    if (machine.pointer_count < 0) ++machine.pointer_count;
    update_pointer();
}

void mouse_hide() {
    --machine.pointer_count;
    update_pointer();
}

MouseState mouse_read() {
    poll();
    return machine.mouse;
}

uint32_t clock_ticks() {
    poll();
    return ticks_at(machine.now_us);
}

uint32_t calendar_seconds() {
    poll();
    return calendar_seconds_at(machine.hundredths, machine.now_us);
}

int time_of_day_hundredths() {
    poll();
    return hundredths_at(machine.hundredths, machine.now_us);
}

void delay(uint32_t ms) {
    uint64_t end = machine.now_us + uint64_t{ms} * 1000;
    for (;;) {
        uint64_t wall = wall_us();
        machine.now_us = std::max(machine.now_us, std::min(wall, end));
        deliver_arrivals();
        if (machine.now_us >= end) break;
        sleep_and_look(end - wall);
        check_way_out();
    }
    check_way_out();
}

[[noreturn]] void exit_program(int status) {
    machine.exit_by_game = true;
    throw ProgramExit{status};
}

}  // namespace platform
