// The full-screen pictures as the game shows them: open and check, palette, draw, close,
// with the program's end for a picture it cannot show. The surface and the palette must
// be what a plain reading of the file gives, and nothing may be touched outside them.
#include <cstring>
#include <string>
#include <vector>

#include "display/pcx.h"
#include "display/video.h"
#include "fuzz_support.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

constexpr char picture_name[] = "data/picture.pcx";

bool accepted(const uint8_t* data, size_t size) {
    static constexpr uint8_t header[4] = {0x0A, 0x05, 0x01, 0x08};
    return size >= 4 && std::memcmp(data, header, 4) == 0;
}

void check_surface(const uint8_t* data, size_t size, int32_t x, int32_t y, const char* how) {
    std::vector<uint8_t> expected = fuzz::reference_surface(data, size, x, y);
    if (std::memcmp(expected.data(), platform::surface(), expected.size()) != 0)
        fuzz::fault(std::string("the surface is not the picture's pixels ") + how);
}

void check_palette(const uint8_t* data, size_t size, const uint8_t (*before)[3]) {
    const uint8_t(*palette)[3] = headless::palette();
    for (int i = 0; i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            uint8_t expected = size >= 768 ? data[size - 768 + 3 * i + k] >> 2 : before[i][k];
            if (palette[i][k] != expected) fuzz::fault("palette entry " + std::to_string(i) + " is wrong");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InScratch scratch;
    fuzz::fresh_machine();
    fuzz::write_file(picture_name, data, size);
    const bool good = accepted(data, size);

    video_init();
    uint8_t before[256][3];
    std::memcpy(before, headless::palette(), sizeof before);
    try {
        show_picture(picture_name);
        if (!good) fuzz::fault("a picture that is not an accepted PCX was shown");
    } catch (const platform::ProgramExit& exit) {
        if (good) fuzz::fault("an accepted picture ended the program");
        if (exit.status != 1 || headless::graphics_mode())
            fuzz::fault("a refused picture must end the program in text mode with status 1");
        if (headless::stdout_text().find("n'est pas une PCX.") == std::string::npos)
            fuzz::fault("a refused picture must say so on standard output");
        return 0;
    }
    if (pcx_file) fuzz::fault("show_picture left the picture open");
    check_palette(data, size, before);
    check_surface(data, size, 0, 0, "at (0, 0)");

    // The steps on their own, drawn partly off the surface.
    video_init();
    if (pcx_open(picture_name, 0) != 0) fuzz::fault("pcx_open refused a picture that show_picture took");
    pcx_draw(-3, 190);
    pcx_close();
    check_surface(data, size, -3, 190, "at (-3, 190)");
    return 0;
}
