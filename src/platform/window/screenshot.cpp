#include "platform/window/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/pc/pc.h"
#include "platform/pc/png_file.h"
#include "platform/pc/text_screen.h"
#include "platform/window/view.h"

namespace window {

namespace {

using platform::pc;

// What the player sees: the surface through its palette, or the text screen in its 16 colours.
bool write_screen(FILE* file) {
    if (pc.graphics_mode)
        return platform::write_indexed_png(file, pc.surface, platform::surface_width, platform::surface_height,
                                           pc.palette);
    static uint8_t pixels[platform::text_screen_width * platform::text_screen_height];
    platform::render_text_screen(platform::text_console, false, pixels);
    uint8_t colours[16][3];
    platform::text_screen_colours(colours);
    // The PNG takes 6-bit components, as the surface's palette has them.
    uint8_t palette[256][3] = {};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) palette[i][c] = static_cast<uint8_t>(colours[i][c] * 63 / 255);
    return platform::write_indexed_png(file, pixels, platform::text_screen_width, platform::text_screen_height,
                                       palette);
}

}  // namespace

// Each name is taken only when it can be created anew: an existing file, or a link of that
// name, even one that leads nowhere, is never written through.
std::string write_screenshot() {
    for (int number = 1; number < 10000; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "tarvel2-shot-%03d", number);
        std::string file_name = std::string(name) + ".png";
        int fd = open(file_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        std::unique_ptr<FILE, int (*)(FILE*)> file(fd < 0 ? nullptr : fdopen(fd, "wb"), std::fclose);
        if (fd >= 0 && !file) close(fd);
        if (file && write_screen(file.get()) && std::fclose(file.release()) == 0) {
            view_screenshot_saved(file_name);
            return name;
        }
        file.reset();
        if (fd >= 0) unlink(file_name.c_str());
        platform::report_problem(("cannot write the screenshot " + file_name).c_str());
        return "";
    }
    platform::report_problem("no free name left for a screenshot");
    return "";
}

}  // namespace window
