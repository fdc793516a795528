/*
 * Gives fuzz targets their surroundings and a second reading of pictures to compare with. An
 * InScratch comes first: it makes the directory that fresh_machine hands to the machine and that
 * relative file names then refer to. The reference functions read the size from the header, split
 * the pixel stream into runs and the runs into rows, then clip each row to their target. Failures
 * in setting up go to fault, which aborts.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // Registered after scratch was constructed, so the handler runs before that path is destroyed.
    std::atexit(remove_scratch);
}

}  // namespace

// The old directory is held as a descriptor, opened before chdir, so the destructor can return to
// it without knowing its path.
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
    // An empty input may come with a null pointer, so fwrite is skipped and the file stays empty.
    // fclose runs whatever the result, because a buffered write may fail only there.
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
    // Low byte first: 0x40 0x01 at bytes 12 and 13 gives 320. A 14-byte file sets the width alone.
    if (size >= 14) width = static_cast<uint32_t>(data[12] | data[13] << 8);
    if (size >= 16) height = static_cast<uint32_t>(data[14] | data[15] << 8);
}

namespace {

// Runs of the stream: count pixels of one colour from pixel n, pixel n lying at
// (n mod width, n div width), for n below width * height, until the data ends or run returns
// false. A run is cut at the picture's last pixel.
template <typename Run>
void for_each_run(const uint8_t* data, size_t size, uint32_t width, uint32_t height, Run run) {
    const uint64_t pixel_count = uint64_t{width} * height;
    uint64_t n = 0;
    for (size_t at = 128; at < size && n < pixel_count;) {
        uint8_t byte = data[at++];
        uint64_t count = 1;
        uint8_t colour = byte;
        // 0xC5 0x07 is five pixels of colour 7. 0xC0 is a run of none that still takes its colour
        // byte, and a count with no byte after it ends the walk.
        if (byte >= 0xC0) {
            if (at >= size) return;
            count = byte - 0xC0;
            colour = data[at++];
        }
        count = std::min(count, pixel_count - n);
        if (count > 0 && !run(n, count, colour)) return;
        n += count;
    }
}

// The rows of the picture that a run covers, each as its first column, its row and its
// length, while row returns true.
template <typename Row>
bool for_each_row_of_run(uint64_t n, uint64_t count, uint32_t width, Row row) {
    // With width 8, a run of 5 from pixel 6 gives 2 pixels at column 6 of row 0, then 3 at column
    // 0 of row 1. The width must not be 0, which both callers rule out beforehand.
    for (uint64_t end = n + count; n < end;) {
        uint64_t y = n / width;
        uint64_t x = n % width;
        uint64_t length = std::min<uint64_t>(width - x, end - n);
        if (!row(x, y, length)) return false;
        n += length;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> reference_surface(const uint8_t* data, size_t size, int32_t x, int32_t y) {
    std::vector<uint8_t> surface(platform::surface_size, 0);
    uint32_t width = 320;
    uint32_t height = 200;
    picture_size(data, size, width, height);
    if (width == 0) return surface;
    for_each_run(data, size, width, height, [&](uint64_t n, uint64_t count, uint8_t colour) {
        return for_each_row_of_run(n, count, width, [&](uint64_t column, uint64_t row, uint64_t length) {
            int64_t sy = int64_t{y} + int64_t(row);
            // Later rows lie lower still, so false stops the whole walk, while a row above the
            // surface is passed over because later ones may reach it.
            if (sy >= platform::surface_height) return false;
            // At x = -3, 8 pixels from column 0 fill surface columns 0 to 4.
            int64_t left = std::max<int64_t>(int64_t{x} + int64_t(column), 0);
            int64_t right = std::min<int64_t>(int64_t{x} + int64_t(column + length), platform::surface_width);
            if (sy >= 0 && left < right)
                std::memset(&surface[size_t(sy) * platform::surface_width + size_t(left)], colour,
                            size_t(right - left));
            return true;
        });
    });
    return surface;
}

std::vector<uint8_t> reference_area(const uint8_t* data, size_t size, int32_t columns, int32_t rows) {
    std::vector<uint8_t> pixels(size_t(columns) * size_t(rows), 0);
    // Unlike in reference_surface, the size starts from 0, so a file too short for its size fields
    // yields only zeros.
    uint32_t width = 0;
    uint32_t height = 0;
    picture_size(data, size, width, height);
    if (width == 0) return pixels;
    for_each_run(data, size, width, height, [&](uint64_t n, uint64_t count, uint8_t colour) {
        return for_each_row_of_run(n, count, width, [&](uint64_t column, uint64_t row, uint64_t length) {
            if (row >= uint64_t(rows)) return false;
            uint64_t right = std::min<uint64_t>(column + length, uint64_t(columns));
            if (column < right)
                std::memset(&pixels[size_t(row) * size_t(columns) + column], colour, size_t(right - column));
            return true;
        });
    });
    return pixels;
}

void fault(const std::string& what) {
    std::fprintf(stderr, "FAULT: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
