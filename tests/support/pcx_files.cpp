/*
 * Builds picture files for the display tests in two ways: byte by byte, where the caller's pixel
 * stream goes in as it is, even when malformed, and through the real writer for well-formed
 * pictures.
 */
#include "support/pcx_files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace test_support {

std::vector<uint8_t> pcx_header(int width, int height) {
    std::vector<uint8_t> header(128, 0);
    header[0] = 0x0A;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    // Sizes are stored low byte first: a width of 320 gives 0x40 and then 1.
    header[12] = static_cast<uint8_t>(width & 0xFF);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height & 0xFF);
    header[15] = static_cast<uint8_t>(height >> 8);
    return header;
}

std::vector<uint8_t> pcx_file_bytes(int width, int height, const std::vector<uint8_t>& stream,
                                    const std::vector<uint8_t>& palette) {
    std::vector<uint8_t> bytes = pcx_header(width, height);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    // The marker sits directly before the palette; neither the stream nor the palette is checked
    // for length.
    bytes.push_back(0x0C);
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    return bytes;
}

PcxPicture pattern_picture(int width, int height) {
    PcxPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels[static_cast<size_t>(y) * width + x] = pattern_at(x, y);
    picture.palette.assign(768, 0);
    return picture;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT leaves only this function, so the calling test carries on unless it checks
    // for a fatal failure.
    ASSERT_TRUE(file.good()) << path;
}

void write_picture(const std::string& path, const PcxPicture& picture) {
    ASSERT_TRUE(pcx_write(path, picture)) << path;
}

}  // namespace test_support
