// The picture sheets as the game cuts them: the 17 textures of data/fruits.pcx, one drawn over
// the surface's edges, and the pause and game-over panels of data/autres.pcx, drawn once.
// Decoding is what reads the input: a whole well drawn from the textures for every input cost
// far more than it found.
// Every image must hold the rectangle's pixels as a plain reading of the file gives them, or
// no pixels at all when it could not be loaded.
#include <cstring>
#include <string>
#include <vector>

#include "display/image.h"
#include "display/textures.h"
#include "display/video.h"
#include "fuzz_support.h"

namespace {

struct Rectangle {
    int32_t x1, y1, x2, y2;
};

uint32_t u32_at(const uint8_t* data, size_t size, size_t offset) {
    if (size < offset + 4) return 0;
    return static_cast<uint32_t>(data[offset] | data[offset + 1] << 8 | data[offset + 2] << 16) |
           static_cast<uint32_t>(data[offset + 3]) << 24;
}

uint8_t expected_status(const uint8_t* data, size_t size, const Rectangle& r) {
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (static_cast<uint32_t>(r.x2) > u32_at(data, size, 18)) return IMAGE_RIGHT_OUTSIDE;
        if (static_cast<uint32_t>(r.y2) > u32_at(data, size, 22)) return IMAGE_BOTTOM_OUTSIDE;
        return IMAGE_LOADED;
    }
    if (size < 1 || data[0] != 0x0A) return IMAGE_UNKNOWN_FORMAT;
    uint32_t width = 0;
    uint32_t height = 0;
    fuzz::picture_size(data, size, width, height);
    if (static_cast<uint32_t>(r.x2) >= width) return IMAGE_RIGHT_OUTSIDE;
    if (static_cast<uint32_t>(r.y2) >= height) return IMAGE_BOTTOM_OUTSIDE;
    return IMAGE_LOADED;
}

// Every rectangle of the game lies within the sheet's top-left 315 x 195 pixels.
constexpr int32_t area_columns = 315;
constexpr int32_t area_rows = 195;

void check_image(const Image& image, const uint8_t* data, size_t size, const std::vector<uint8_t>& area,
                 const Rectangle& r, const char* kind, int slot = -1) {
    // The name is made only for a fault: strings for every image of every input cost.
    auto what = [&] { return std::string(kind) + (slot >= 0 ? " " + std::to_string(slot) : ""); };
    uint8_t status = expected_status(data, size, r);
    if (image.status != status)
        fuzz::fault(what() + ": status " + std::to_string(image.status) + ", expected " + std::to_string(status));
    const bool bitmap = size >= 2 && data[0] == 'B' && data[1] == 'M';
    if (status != IMAGE_LOADED || bitmap) {
        if (image.pixels) fuzz::fault(what() + ": an image that was not read has pixels");
        return;
    }
    if (!image.pixels) fuzz::fault(what() + ": a loaded image has no pixels");
    if (image.width != r.x2 - r.x1 + 1 || image.height != r.y2 - r.y1 + 1) fuzz::fault(what() + ": wrong size");
    const int32_t width = r.x2 - r.x1 + 1;
    for (int32_t y = r.y1; y <= r.y2; ++y)
        if (std::memcmp(&area[size_t(y) * area_columns + size_t(r.x1)], &image.pixels[size_t(y - r.y1) * width],
                        size_t(width)) != 0)
            fuzz::fault(what() + ": wrong pixels in row " + std::to_string(y));
}

Rectangle texture_rectangle(int slot) {
    if (slot < TEXTURE_BLANK) return {0, 11 * slot, 9, 11 * slot + 9};
    if (slot == TEXTURE_BLANK) return {305, 185, 314, 194};
    if (slot == TEXTURE_JOKER) return {21, 1, 30, 10};
    int d = slot - TEXTURE_DIGIT;
    return {8 * d + 1, 57, 8 * d + 9, 66};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InScratch scratch;
    fuzz::fresh_machine();
    fuzz::write_file("data/fruits.pcx", data, size);
    fuzz::write_file("data/autres.pcx", data, size);

    const std::vector<uint8_t> area = fuzz::reference_area(data, size, area_columns, area_rows);
    load_textures(1);
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        if (slot > TEXTURE_DIGIT + 9) {
            if (textures[slot].pixels || textures[slot].file_name) fuzz::fault("a reserved slot was loaded");
            continue;
        }
        check_image(textures[slot], data, size, area, texture_rectangle(slot), "texture", slot);
    }
    video_init();
    // Over the surface's left and bottom edges, where the pixels go one at a time.
    image_blit(textures[0], -5, 195);

    // The pause panel, opaque, and the game-over panel with colour 0 left out.
    const Rectangle pause = {159, 71, 291, 125};
    Image panel = image_load("data/autres.pcx", pause.x1, pause.y1, pause.x2, pause.y2, 0, 0);
    check_image(panel, data, size, area, pause, "pause panel");
    image_blit(panel, 48, 50);
    image_release(panel);
    const Rectangle over = {6, 6, 76, 54};
    panel = image_load("data/autres.pcx", over.x2, over.y2, over.x1, over.y1, 1, 0);
    check_image(panel, data, size, area, over, "game-over panel");
    image_blit(panel, 81, 50);
    image_release(panel);
    // Nothing of the input's stays allocated, or libFuzzer looks for a leak after every input.
    textures_reset();
    return 0;
}
