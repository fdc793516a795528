#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "display/pcx_writer.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

fs::path scratch;

void remove_scratch() {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

void make_scratch() {
    std::string pattern = (fs::temp_directory_path() / "tarvel2-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fault("cannot make a scratch directory");
    scratch = pattern;
    fs::create_directory(scratch / "data");
    std::atexit(remove_scratch);
}

}  // namespace

InScratch::InScratch() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (scratch.empty()) make_scratch();
    if (previous_ < 0 || chdir(scratch.c_str()) != 0) fault("cannot enter the scratch directory");
}

InScratch::~InScratch() {
    if (fchdir(previous_) != 0) fault("cannot leave the scratch directory");
    close(previous_);
}

void fresh_machine() {
    headless::Options options;
    options.echo_stdout = false;
    options.out_dir = scratch.string();
    // Far more than any input needs: reaching it means the input made the game hang.
    options.limit_ms = 120000;
    headless::start(options);
}

void write_file(const std::string& name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) fault("cannot write " + name);
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !ok) fault("cannot write " + name);
}

void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    write_file(name, bytes.data(), bytes.size());
}

std::vector<uint8_t> read_file(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> plain_picture(uint8_t colour) {
    PcxPicture picture;
    picture.width = 8;
    picture.height = 8;
    picture.pixels.assign(64, colour);
    picture.palette.resize(768);
    for (int i = 0; i < 768; ++i) picture.palette[i] = static_cast<uint8_t>(i * 7);
    return pcx_encode(picture);
}

void picture_size(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
    if (size >= 14) width = static_cast<uint32_t>(data[12] | data[13] << 8);
    if (size >= 16) height = static_cast<uint32_t>(data[14] | data[15] << 8);
}

namespace {

// Pixel n of colour c at (n mod width, n div width), for n from 0 while n < width * height,
// until the data ends or pixel returns false.
template <typename Pixel>
void for_each_pixel(const uint8_t* data, size_t size, uint32_t width, uint32_t height, Pixel pixel) {
    if (width == 0 || height == 0) return;
    uint32_t column = 0;
    uint32_t row = 0;
    auto next = [&](uint8_t colour) {
        bool more = pixel(column, row, colour);
        if (++column == width) {
            column = 0;
            ++row;
        }
        return more && row < height;
    };
    for (size_t at = 128; at < size;) {
        uint8_t byte = data[at++];
        if (byte < 0xC0) {
            if (!next(byte)) return;
            continue;
        }
        if (at >= size) return;
        uint8_t colour = data[at++];
        for (int k = 0; k < byte - 0xC0; ++k)
            if (!next(colour)) return;
    }
}

}  // namespace

std::vector<uint8_t> reference_surface(const uint8_t* data, size_t size, int32_t x, int32_t y) {
    std::vector<uint8_t> surface(platform::surface_size, 0);
    uint32_t width = 320;
    uint32_t height = 200;
    picture_size(data, size, width, height);
    for_each_pixel(data, size, width, height, [&](uint32_t column, uint32_t row, uint8_t colour) {
        int64_t sx = int64_t{x} + column;
        int64_t sy = int64_t{y} + row;
        if (sx >= 0 && sx < platform::surface_width && sy >= 0 && sy < platform::surface_height)
            surface[sy * platform::surface_width + sx] = colour;
        return sy < platform::surface_height;
    });
    return surface;
}

std::vector<uint8_t> reference_area(const uint8_t* data, size_t size, int32_t columns, int32_t rows) {
    std::vector<uint8_t> pixels(size_t(columns) * size_t(rows), 0);
    uint32_t width = 0;
    uint32_t height = 0;
    picture_size(data, size, width, height);
    for_each_pixel(data, size, width, height, [&](uint32_t column, uint32_t row, uint8_t colour) {
        if (int64_t{column} < columns && int64_t{row} < rows) pixels[size_t(row) * size_t(columns) + column] = colour;
        return int64_t{row} < rows;
    });
    return pixels;
}

void fault(const std::string& what) {
    std::fprintf(stderr, "FAULT: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
