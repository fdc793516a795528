/*
 * Fills the current directory with what the picture benchmarks read: copies of the project's files
 * and two generated 320x200 greyscale pictures. A failed copy or write throws.
 */
#include "bench_pictures.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "display/pcx_writer.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

constexpr const char* all_pictures[] = {
    "korlogo.pcx", "present.pcx", "tarvel2.pcx", "menu.pcx",
    "fond.pcx",    "fruits.pcx",  "autres.pcx",  "highscor.pcx",
};

PcxPicture grey_picture() {
    PcxPicture picture;
    picture.width = 320;
    picture.height = 200;
    picture.pixels.assign(320 * 200, 0);
    // Colour i gets three equal bytes, so the palette comes to 768 bytes.
    for (int i = 0; i < 256; ++i) picture.palette.insert(picture.palette.end(), 3, static_cast<uint8_t>(i));
    return picture;
}

void write(const char* path, const PcxPicture& picture) {
    if (!pcx_write(path, picture)) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

void install_pictures(const fs::path& project_data) {
    fs::create_directories("data");
    // copy_file throws when the target exists, so this needs a directory not filled before.
    for (const char* name : all_pictures) fs::copy_file(project_data / name, fs::path("data") / name);

    PcxPicture noise = grey_picture();
    // The fixed seed keeps the noise the same on every run.
    std::mt19937 generator(1998);
    for (uint8_t& pixel : noise.pixels) pixel = static_cast<uint8_t>(generator());
    write(noise_picture, noise);
    PcxPicture flat = grey_picture();
    flat.pixels.assign(flat.pixels.size(), 7);
    write(flat_picture, flat);
}

}  // namespace bench
