#include "platform/window/view.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/loop/shown_frame.h"
#include "platform/pc/pc.h"
#include "platform/platform.h"
#include "platform/settings/settings.h"
#include "platform/window/host_clock.h"
#include "platform/window/launch.h"
#include "platform/window/picture.h"
#include "platform/window/stats.h"

namespace window {

namespace {

using platform::pc;

constexpr uint64_t default_frame_us = 1000000 / 60;
// SDL makes the window's pixels for whatever size the window takes, and its byte count
// overflows for a window of 32768x32768: the window never grows beyond all the displays
// together (nor the size it opened at), and never beyond this a side.
constexpr int largest_side = 16384;
constexpr char title[] = "Tarvel 2";
constexpr char paused_title[] = "Tarvel 2 - en pause";
constexpr char paused_title_english[] = "Tarvel 2 - paused";
// Until the player has opened the setup screen once, the title says how.
constexpr char hint_title[] = "Tarvel 2 - F10 : réglages";
constexpr char hint_title_english[] = "Tarvel 2 - F10: settings";
// How long the title names a screenshot just saved.
constexpr uint64_t saved_title_us = 2000000;

// The application icon at 64x64, red, green and blue bytes row by row, as the artwork
// generator draws it at build time.
constexpr int icon_size = 64;
constexpr uint8_t icon_pixels[icon_size * icon_size * 3] = {
#include "window_icon.inc"
};

// What the window shows of one mode: where, how it is scaled, its colours as the window's pixels.
struct ModeView {
    Rect picture = {0, 0, 1, 1};
    PictureScaler scaler;
};

struct View {
    SDL_Window* window = nullptr;
    Size size = {0, 0};
    Size first_size = {0, 0};
    Size largest = {largest_side, largest_side};
    ModeView graphics;
    ModeView text;
    Rect picture = {0, 0, platform::surface_width, platform::surface_height};  // the shown mode's
    SDL_Surface* shadow = nullptr;  // where the picture is painted when the window's pixels are not 32-bit
    uint32_t colours[256] = {};     // the frame's palette as the window's pixels
    platform::ShownScreen shown;
    bool repaint_all = true;
    bool pointer_shown = true;
    // On the host's monotonic clock: when the surface was last compared with the window's
    // picture, and when the window was last presented.
    uint64_t last_compare_us = 0;
    uint64_t last_present_us = 0;
    bool key_taken = false;
    ::Display* x_display = nullptr;
    uint64_t frame_us = default_frame_us;
    uint64_t title_back_us = 0;  // when the title goes back to the game's name; 0 while it has it
    bool paused = false;         // the PC is frozen while the player is away
    Size given = {0, 0};         // the size the settings gave the window
    Size windowed = {0, 0};      // its size as the X server last had it out of the full screen
    std::string watching;        // how a replay is watched ("x4", "(pause)"); empty for a game
    bool setup_seen = false;     // the setup screen has been opened in this run
};

View view;

// The game's name, or what the window watches.
std::string game_title() { return view.watching.empty() ? title : std::string(title) + " - replay " + view.watching; }

// The game's name with the way to the settings, while the player may not know it: with --1998
// F10 is the game's, and while a replay is watched it opens nothing.
std::string shown_title() {
    if (view.setup_seen || launch.options.settings_of_1998 || !view.watching.empty()) return game_title();
    return platform::in_english() ? hint_title_english : hint_title;
}

void show_title() {
    const char* paused = platform::in_english() ? paused_title_english : paused_title;
    SDL_SetWindowTitle(view.window, view.paused ? paused : shown_title().c_str());
}

bool square_pixels() { return platform::setting(platform::settings, platform::SettingName::square_pixels) != 0; }

bool is_fullscreen() {
    constexpr Uint32 desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
    return (SDL_GetWindowFlags(view.window) & desktop) == desktop;
}

// The size the settings' scale and shape give the window on this desktop.
Size settings_size() {
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, 1024, 768};
    int scale = platform::setting(platform::settings, platform::SettingName::scale);
    return first_window_size({desktop.w, desktop.h}, square_pixels(), scale);
}

// Only the X server's word of a new size counts, not SDL's size for a full screen that the
// server may never show: the size out of the full screen is what the player left the window at.
int watch_resizes(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_RESIZED && view.window &&
        event->window.windowID == SDL_GetWindowID(view.window) && !is_fullscreen())
        view.windowed = {event->window.data1, event->window.data2};
    return 0;
}

bool direct_pixels(const SDL_PixelFormat* format) {
    auto byte_lane = [](uint32_t mask) {
        return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
    };
    return format->BytesPerPixel == 4 && byte_lane(format->Rmask) && byte_lane(format->Gmask) &&
           byte_lane(format->Bmask);
}

ModeView mode_view(Size window, bool text_mode) {
    ModeView mode;
    mode.picture = picture_rect(window, mode_shape(text_mode, square_pixels()));
    mode.scaler = make_scaler(picture_source(text_mode), {mode.picture.width, mode.picture.height});
    return mode;
}

void lay_out(SDL_Surface* target) {
    view.size = {target->w, target->h};
    view.graphics = mode_view(view.size, false);
    view.text = mode_view(view.size, true);
    if (view.shadow) SDL_FreeSurface(view.shadow);
    view.shadow = nullptr;
    if (!direct_pixels(target->format))
        view.shadow = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888);
    view.repaint_all = true;
}

// The largest window worth its pixels: as wide and high as the displays reach, from the
// leftmost to the rightmost and the top to the bottom.
Size largest_window() {
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        bool first = right == left;
        left = first ? bounds.x : std::min(left, bounds.x);
        top = first ? bounds.y : std::min(top, bounds.y);
        right = first ? bounds.x + bounds.w : std::max(right, bounds.x + bounds.w);
        bottom = first ? bounds.y + bounds.h : std::max(bottom, bounds.y + bounds.h);
    }
    if (right == left) return {largest_side, largest_side};
    return {std::clamp(right - left, view.first_size.width, largest_side),
            std::clamp(bottom - top, view.first_size.height, largest_side)};
}

// A window resized beyond the largest (the displays may have grown since) is brought back to it.
bool window_within_largest() {
    int width, height;
    SDL_GetWindowSize(view.window, &width, &height);
    if (width <= view.largest.width && height <= view.largest.height) return true;
    view.largest = largest_window();
    SDL_SetWindowMaximumSize(view.window, view.largest.width, view.largest.height);
    if (width <= view.largest.width && height <= view.largest.height) return true;
    SDL_SetWindowSize(view.window, std::min(width, view.largest.width), std::min(height, view.largest.height));
    view.repaint_all = true;
    return false;
}

// A present is due when the window needs repainting or a key was taken; otherwise the PC's
// picture is compared once a frame. Either way the window is presented at most once a frame.
// The program wakes about once a frame while the picture changes, a little early or late: an
// eighth of a frame early counts as the frame, or every other frame would be missed.
bool present_due(uint64_t now) {
    uint64_t frame = view.frame_us - view.frame_us / 8;
    if (now - view.last_present_us < frame) return false;
    return view.repaint_all || view.key_taken || now - view.last_compare_us >= frame;
}

// What changed of the shown mode's frame goes to the canvas; false when nothing did.
// picture_changed tells whether the game's picture did, not only the window or the cursor's blink.
bool paint(SDL_Surface* canvas, const ModeView& mode, bool everything, uint64_t now, Rect& painted,
           bool& picture_changed) {
    const platform::Frame& frame = platform::next_shown_frame(view.shown, now);
    picture_changed = frame.picture_changed;
    everything = everything || frame.full;
    if (!everything && !frame.changed()) return false;
    if (everything)
        for (int i = 0; i < 256; ++i)
            view.colours[i] = SDL_MapRGB(canvas->format, frame.palette[i][0], frame.palette[i][1], frame.palette[i][2]);
    SurfaceRegion region = {0, 0, frame.width - 1, frame.height - 1};
    if (!everything) region = {frame.first_column, frame.first_row, frame.last_column, frame.last_row};
    int pitch = canvas->pitch / 4;
    uint32_t* origin =
        static_cast<uint32_t*>(canvas->pixels) + static_cast<ptrdiff_t>(mode.picture.y) * pitch + mode.picture.x;
    painted = paint_picture(mode.scaler, frame.pixels, view.colours, region, origin, pitch);
    if (launch.stats && !frame.text) stats_presented(monotonic_us(), frame.pixels, frame.picture_changed);
    return true;
}

void set_icon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon_pixels), icon_size, icon_size, 24,
                                                           icon_size * 3, SDL_PIXELFORMAT_RGB24);
    if (!icon) return;
    SDL_SetWindowIcon(view.window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

bool view_open() {
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, 1024, 768};
    Size usable = {desktop.w, desktop.h};
    int asked = platform::setting(platform::settings, platform::SettingName::scale);
    int scale = first_window_scale(usable, square_pixels(), asked);
    if (asked > 0 && scale < asked) {
        std::string what = sets(launch.options, platform::SettingName::scale) ? "--scale " : "the setting scale = ";
        platform::report_problem((what + std::to_string(asked) + " does not fit the screen: the window opens at " +
                                  std::to_string(scale) + " times")
                                     .c_str());
    }
    Size size = settings_size();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (platform::setting(platform::settings, platform::SettingName::fullscreen))
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    view.window = SDL_CreateWindow(shown_title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, flags);
    if (!view.window) {
        platform::report_problem((std::string("cannot open a window: ") + SDL_GetError()).c_str());
        return false;
    }
    view.given = view.windowed = size;
    SDL_AddEventWatch(watch_resizes, nullptr);
    set_icon();
    SDL_SetWindowMinimumSize(view.window, platform::surface_width / 2, platform::surface_height / 2);
    view.first_size = {std::min(size.width, largest_side), std::min(size.height, largest_side)};
    view.largest = largest_window();
    SDL_SetWindowMaximumSize(view.window, view.largest.width, view.largest.height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(view.window, &info) && info.subsystem == SDL_SYSWM_X11)
        view.x_display = info.info.x11.display;
    view.picture = picture_rect(size, mode_shape(platform::text_shown(), square_pixels()));
    view_update_pointer();
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(view.window);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
        view.frame_us = 1000000 / static_cast<uint64_t>(mode.refresh_rate);
    return true;
}

void view_close() {
    SDL_DelEventWatch(watch_resizes, nullptr);
    SDL_ShowCursor(SDL_ENABLE);
    if (view.shadow) SDL_FreeSurface(view.shadow);
    view.shadow = nullptr;
    if (view.window) SDL_DestroyWindow(view.window);
    view.window = nullptr;
}

void view_mode_entered() { view.repaint_all = true; }

void view_update_pointer() {
    bool shown = platform::pc_pointer_visible();
    if (shown == view.pointer_shown) return;
    view.pointer_shown = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void view_toggle_fullscreen() { view_set_fullscreen(!is_fullscreen()); }

void view_set_fullscreen(bool fullscreen) {
    if (!view.window || fullscreen == is_fullscreen()) return;
    SDL_SetWindowFullscreen(view.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    view.repaint_all = true;
}

// Out of the full screen the window takes the size at once; in it, SDL keeps the size for when
// it leaves. Either way the picture is laid out anew, for its shape may have changed.
void view_take_settings_size() {
    if (!view.window) return;
    Size size = settings_size();
    SDL_SetWindowSize(view.window, size.width, size.height);
    view.given = view.windowed = size;
    view.size = {0, 0};
    view.repaint_all = true;
}

bool view_fullscreen() { return view.window && is_fullscreen(); }

Size view_windowed_size() { return view.windowed; }

Size view_settings_size() { return view.given; }

void view_repaint_all() { view.repaint_all = true; }

void view_show_paused(bool paused) {
    if (paused == view.paused || !view.window) return;
    view.paused = paused;
    show_title();
}

void view_setup_opened() {
    if (view.setup_seen) return;
    view.setup_seen = true;
    if (view.window && !view.paused && !view.title_back_us) show_title();
}

void view_show_watching(const std::string& words) {
    if (words == view.watching) return;
    view.watching = words;
    if (view.window && !view.title_back_us) show_title();
}

void view_key_taken() { view.key_taken = true; }

void view_screenshot_saved(const std::string& file_name) {
    if (!view.window) return;
    SDL_SetWindowTitle(view.window, (game_title() + " - " + file_name + " saved").c_str());
    view.title_back_us = monotonic_us() + saved_title_us;
}

uint64_t view_until_present_due(uint64_t length) {
    if (!view.window) return length;
    uint64_t now = monotonic_us();
    // The title's return ends the sleep that would pass it.
    if (view.title_back_us) length = std::min(length, view.title_back_us > now ? view.title_back_us - now : 0);
    // In the text mode the cursor's next blink is due too.
    if (platform::text_shown()) length = std::min(length, platform::until_cursor_blink(now));
    if (!(view.repaint_all || view.key_taken)) return length;
    uint64_t since = now - view.last_present_us;
    return since >= view.frame_us ? 0 : std::min(length, view.frame_us - since);
}

bool view_present_if_changed() {
    if (!view.window) return false;
    uint64_t now = monotonic_us();
    if (view.title_back_us && now >= view.title_back_us) {
        show_title();
        view.title_back_us = 0;
    }
    if (!present_due(now)) return false;
    view.last_compare_us = now;
    view.key_taken = false;
    // A present that cannot be made now is tried again a frame later, not at once.
    SDL_Surface* target = window_within_largest() ? SDL_GetWindowSurface(view.window) : nullptr;
    if (!target) {
        view.last_present_us = now;
        return false;
    }
    if (target->w != view.size.width || target->h != view.size.height || !view.graphics.scaler.rows.output)
        lay_out(target);
    SDL_Surface* canvas = view.shadow ? view.shadow : target;
    if (SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) != 0) {
        view.last_present_us = now;
        return false;
    }
    bool everything = view.repaint_all;
    if (everything) SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
    const ModeView& mode = platform::text_shown() ? view.text : view.graphics;
    view.picture = mode.picture;
    Rect painted = {0, 0, 0, 0};
    bool picture_changed = false;
    bool changed = paint(canvas, mode, everything, now, painted, picture_changed);
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
    if (!changed && !everything) return false;

    SDL_Rect rect = {0, 0, target->w, target->h};
    if (!everything && painted.width > 0)
        rect = {mode.picture.x + painted.x, mode.picture.y + painted.y, painted.width, painted.height};
    if (view.shadow) SDL_BlitSurface(view.shadow, &rect, target, &rect);
    SDL_UpdateWindowSurfaceRects(view.window, &rect, 1);
    view.repaint_all = false;
    view.last_present_us = now;
    if (launch.stats) stats_window_shown(now);
    return picture_changed;
}

const Rect& view_picture() { return view.picture; }

uint64_t view_frame_us() { return view.frame_us; }

::Display* view_x_display() { return view.x_display; }

}  // namespace window
