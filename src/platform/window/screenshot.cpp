#include "platform/window/screenshot.h"

#include <unistd.h>

#include <cstdio>

#include "platform/pc.h"
#include "platform/png_file.h"

namespace window {

std::string write_screenshot() {
    using platform::pc;
    for (int number = 1; number < 10000; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "tarvel2-shot-%03d", number);
        std::string file = std::string(name) + ".png";
        if (access(file.c_str(), F_OK) == 0) continue;
        if (platform::write_indexed_png(file, pc.surface, platform::surface_width, platform::surface_height,
                                        pc.palette))
            return name;
        platform::report_problem(("cannot write the screenshot " + file).c_str());
        return "";
    }
    platform::report_problem("no free name left for a screenshot");
    return "";
}

}  // namespace window
