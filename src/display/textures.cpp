#include "display/textures.h"

#include "platform/platform.h"

Image textures[TEXTURE_SLOTS] = {};

namespace {

constexpr const char* sheet = "data/fruits.pcx";
// The first of the seventeen empty marks of the start-up report's texture line.
constexpr int progress_column = 28;

}  // namespace

void load_textures(uint8_t progress) {
    if (progress == 1) platform::console_goto(progress_column, platform::console_row());
    bool all_loaded = true;
    auto load = [progress, &all_loaded](int slot, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        image_release(textures[slot]);
        textures[slot] = image_load(sheet, x1, y1, x2, y2, 0, 0);
        all_loaded = all_loaded && textures[slot].status == IMAGE_LOADED;
        if (progress == 1) platform::console_write("\xB2", 1);
    };
    for (int i = 0; i < 5; ++i) load(TEXTURE_FRUIT + i, 0, 11 * i, 9, 11 * i + 9);
    load(TEXTURE_BLANK, 305, 185, 314, 194);
    load(TEXTURE_JOKER, 21, 1, 30, 10);
    for (int d = 0; d < 10; ++d) load(TEXTURE_DIGIT + d, 8 * d + 1, 57, 8 * d + 9, 66);
    // The game plays on without them, but the player should know why the well looks empty.
    if (!all_loaded)
        platform::report_problem("data/fruits.pcx cannot be loaded: the fruits and the digits will not show");
}

void textures_reset() {
    for (Image& texture : textures) {
        image_release(texture);
        texture = {};
    }
}
