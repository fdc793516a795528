#include "shell/intro.h"

#include <cstdint>

#include "display/pcx.h"
#include "display/video.h"
#include "input/waits.h"

namespace {

struct IntroPicture {
    const char* name;
    uint32_t seconds;
};

constexpr IntroPicture intro_pictures[] = {
    {"data/korlogo.pcx", 4},
    {"data/present.pcx", 3},
    {"data/tarvel2.pcx", 6},
};

}  // namespace

// A key cuts a picture short and is used up by it.
void intro_slideshow() {
    for (const IntroPicture& picture : intro_pictures) {
        show_picture(picture.name);
        wait_seconds(picture.seconds, 1);
        clear_screen(0);
    }
}
