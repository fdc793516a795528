#include "platform/window/view.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pc.h"
#include "platform/text_screen.h"
#include "platform/vga_palette.h"
#include "platform/window/host_clock.h"
#include "platform/window/picture.h"
#include "platform/window/session.h"
#include "platform/window/stats.h"

namespace window {

namespace {

using platform::pc;

constexpr uint64_t default_frame_us = 1000000 / 60;
// The VGA's cursor blinks every 16 frames of its 70 a second.
constexpr uint64_t cursor_blink_us = 16 * 1000000 / 70;
// SDL makes the window's pixels for whatever size the window takes, and its byte count
// overflows for a window of 32768x32768: the window never grows beyond all the displays
// together (nor the size it opened at), and never beyond this a side.
constexpr int largest_side = 16384;
constexpr char title[] = "Tarvel 2";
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
    uint32_t colours[256] = {};
    uint32_t text_colours[256] = {};  // the 16 text colours as the window's pixels; the rest unused
    uint8_t shown_surface[platform::surface_size] = {};
    uint8_t shown_palette[256][3] = {};
    platform::TextConsole shown_console = {};
    bool shown_cursor = false;
    uint8_t text_pixels[platform::text_screen_width * platform::text_screen_height] = {};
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
};

View view;

bool direct_pixels(const SDL_PixelFormat* format) {
    auto byte_lane = [](uint32_t mask) {
        return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
    };
    return format->BytesPerPixel == 4 && byte_lane(format->Rmask) && byte_lane(format->Gmask) &&
           byte_lane(format->Bmask);
}

ModeView mode_view(Size window, bool text_mode) {
    ModeView mode;
    mode.picture = picture_rect(window, mode_shape(text_mode, session.options.square_pixels));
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

bool cursor_lit(uint64_t now) { return now / cursor_blink_us % 2 == 0; }

// The surface's changed part since the last present, or false when nothing changed.
bool changed_region(SurfaceRegion& region) {
    constexpr int width = platform::surface_width;
    int top = -1, bottom = -1;
    for (int row = 0; row < platform::surface_height; ++row)
        if (std::memcmp(pc.surface + row * width, view.shown_surface + row * width, width) != 0) {
            if (top < 0) top = row;
            bottom = row;
        }
    if (top < 0) return false;
    int left = width, right = -1;
    for (int row = top; row <= bottom; ++row) {
        const uint8_t* now = pc.surface + row * width;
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

// The surface's changed part goes to the canvas; false when nothing changed. picture_changed
// tells whether the game's picture did, not only the window.
bool paint_graphics(SDL_Surface* canvas, bool everything, SurfaceRegion& region, Rect& painted, bool& picture_changed) {
    bool palette_changed = std::memcmp(pc.palette, view.shown_palette, sizeof view.shown_palette) != 0;
    bool surface_changed = std::memcmp(pc.surface, view.shown_surface, sizeof view.shown_surface) != 0;
    picture_changed = palette_changed || surface_changed;
    everything = everything || palette_changed;
    region = {0, 0, platform::surface_width - 1, platform::surface_height - 1};
    if (!everything && !(surface_changed && changed_region(region))) return false;
    if (everything) {
        std::memcpy(view.shown_palette, pc.palette, sizeof view.shown_palette);
        for (int i = 0; i < 256; ++i)
            view.colours[i] = SDL_MapRGB(canvas->format, platform::palette_component_8bit(pc.palette[i][0]),
                                         platform::palette_component_8bit(pc.palette[i][1]),
                                         platform::palette_component_8bit(pc.palette[i][2]));
    }
    for (int row = region.top; row <= region.bottom; ++row)
        std::memcpy(view.shown_surface + row * platform::surface_width, pc.surface + row * platform::surface_width,
                    platform::surface_width);
    int pitch = canvas->pitch / 4;
    const Rect& picture = view.graphics.picture;
    uint32_t* origin = static_cast<uint32_t*>(canvas->pixels) + static_cast<ptrdiff_t>(picture.y) * pitch + picture.x;
    painted = paint_picture(view.graphics.scaler, view.shown_surface, view.colours, region, origin, pitch);
    if (session.stats) stats_presented(monotonic_us(), view.shown_surface, palette_changed || surface_changed);
    return true;
}

// The rectangle grown to hold the cell at column, row, when that cell is on the screen.
platform::TextCellRect with_cell(platform::TextCellRect cells, int column, int row) {
    if (column >= platform::console_columns || row >= platform::console_rows) return cells;
    if (cells.columns == 0) return {column, row, 1, 1};
    int right = std::max(cells.column + cells.columns, column + 1);
    int bottom = std::max(cells.row + cells.rows, row + 1);
    cells.column = std::min(cells.column, column);
    cells.row = std::min(cells.row, row);
    return {cells.column, cells.row, right - cells.column, bottom - cells.row};
}

// The console's changed cells, and the cursor when it blinked, go to the canvas.
bool paint_text(SDL_Surface* canvas, bool everything, uint64_t now, Rect& painted, bool& picture_changed) {
    const platform::TextConsole& console = platform::text_console;
    bool cursor = cursor_lit(now);
    platform::TextCellRect cells = platform::changed_text_cells(view.shown_console, console);
    picture_changed = cells.columns > 0;
    if (everything) {
        cells = platform::whole_text_screen;
        uint8_t colours[16][3];
        platform::text_screen_colours(colours);
        for (int i = 0; i < 16; ++i)
            view.text_colours[i] = SDL_MapRGB(canvas->format, colours[i][0], colours[i][1], colours[i][2]);
    } else if (cursor != view.shown_cursor) {
        cells = with_cell(cells, console.column, console.row);
    }
    if (cells.columns == 0) return false;
    platform::render_text_screen(console, cursor, view.text_pixels, cells);
    view.shown_console = console;
    view.shown_cursor = cursor;
    SurfaceRegion region = {cells.column * platform::text_cell_width, cells.row * platform::text_cell_height,
                            (cells.column + cells.columns) * platform::text_cell_width - 1,
                            (cells.row + cells.rows) * platform::text_cell_height - 1};
    int pitch = canvas->pitch / 4;
    const Rect& picture = view.text.picture;
    uint32_t* origin = static_cast<uint32_t*>(canvas->pixels) + static_cast<ptrdiff_t>(picture.y) * pitch + picture.x;
    painted = paint_picture(view.text.scaler, view.text_pixels, view.text_colours, region, origin, pitch);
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
    const Options& options = session.options;
    Size usable = {desktop.w, desktop.h};
    int scale = first_window_scale(usable, options.square_pixels, options.scale);
    if (options.scale > 0 && scale < options.scale)
        platform::report_problem(("--scale " + std::to_string(options.scale) +
                                  " does not fit the screen: the window opens at " + std::to_string(scale) + " times")
                                     .c_str());
    Size size = first_window_size(usable, options.square_pixels, options.scale);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    view.window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!view.window) {
        std::fprintf(stderr, "tarvel2: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    set_icon();
    SDL_SetWindowMinimumSize(view.window, platform::surface_width / 2, platform::surface_height / 2);
    view.first_size = {std::min(size.width, largest_side), std::min(size.height, largest_side)};
    view.largest = largest_window();
    SDL_SetWindowMaximumSize(view.window, view.largest.width, view.largest.height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(view.window, &info) && info.subsystem == SDL_SYSWM_X11)
        view.x_display = info.info.x11.display;
    view.picture = picture_rect(size, mode_shape(!pc.graphics_mode, options.square_pixels));
    view_update_pointer();
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(view.window);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
        view.frame_us = 1000000 / static_cast<uint64_t>(mode.refresh_rate);
    return true;
}

void view_close() {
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

void view_toggle_fullscreen() {
    constexpr Uint32 desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
    bool fullscreen = (SDL_GetWindowFlags(view.window) & desktop) == desktop;
    SDL_SetWindowFullscreen(view.window, fullscreen ? 0 : desktop);
    view.repaint_all = true;
}

void view_repaint_all() { view.repaint_all = true; }

void view_key_taken() { view.key_taken = true; }

void view_screenshot_saved(const std::string& file_name) {
    if (!view.window) return;
    SDL_SetWindowTitle(view.window, (std::string(title) + " - " + file_name + " saved").c_str());
    view.title_back_us = monotonic_us() + saved_title_us;
}

uint64_t view_until_present_due(uint64_t length) {
    if (!view.window) return length;
    uint64_t now = monotonic_us();
    // The title's return ends the sleep that would pass it.
    if (view.title_back_us) length = std::min(length, view.title_back_us > now ? view.title_back_us - now : 0);
    // In the text mode the cursor's next blink is due too.
    if (!pc.graphics_mode) length = std::min(length, cursor_blink_us - now % cursor_blink_us);
    if (!(view.repaint_all || view.key_taken)) return length;
    uint64_t since = now - view.last_present_us;
    return since >= view.frame_us ? 0 : std::min(length, view.frame_us - since);
}

bool view_present_if_changed() {
    if (!view.window) return false;
    uint64_t now = monotonic_us();
    if (view.title_back_us && now >= view.title_back_us) {
        SDL_SetWindowTitle(view.window, title);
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
    const ModeView& mode = pc.graphics_mode ? view.graphics : view.text;
    view.picture = mode.picture;
    Rect painted = {0, 0, 0, 0};
    SurfaceRegion region;
    bool picture_changed = false;
    bool changed = pc.graphics_mode ? paint_graphics(canvas, everything, region, painted, picture_changed)
                                    : paint_text(canvas, everything, now, painted, picture_changed);
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
    if (!changed && !everything) return false;

    SDL_Rect rect = {0, 0, target->w, target->h};
    if (!everything && painted.width > 0)
        rect = {mode.picture.x + painted.x, mode.picture.y + painted.y, painted.width, painted.height};
    if (view.shadow) SDL_BlitSurface(view.shadow, &rect, target, &rect);
    SDL_UpdateWindowSurfaceRects(view.window, &rect, 1);
    view.repaint_all = false;
    view.last_present_us = now;
    if (session.stats) stats_window_shown(now);
    return picture_changed;
}

const Rect& view_picture() { return view.picture; }

uint64_t view_frame_us() { return view.frame_us; }

::Display* view_x_display() { return view.x_display; }

}  // namespace window
