#include "display/pcx_writer.h"

#include <cstdio>
#include <memory>

namespace {

void put16(std::vector<uint8_t>& out, size_t offset, int value) {
    out[offset] = static_cast<uint8_t>(value & 0xFF);
    out[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

// One run-length stream for the whole picture, as the game decodes it, with no padding
// after a row (the game's own pictures are 320 wide, an even line for every reader), and
// no run crossing the end of a row, as other readers want.
std::vector<uint8_t> pcx_encode(const PcxPicture& picture) {
    const int width = picture.width;
    const int height = picture.height;
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A;  // manufacturer
    out[1] = 5;     // version
    out[2] = 1;     // run-length encoding
    out[3] = 8;     // bits per pixel
    put16(out, 4, 0);
    put16(out, 6, 0);
    put16(out, 8, width > 0 ? width - 1 : 0);
    put16(out, 10, height > 0 ? height - 1 : 0);
    // The game reads the size from the resolution fields.
    put16(out, 12, width);
    put16(out, 14, height);
    out[65] = 1;  // planes
    put16(out, 66, width);
    put16(out, 68, 1);  // colour palette

    for (int y = 0; y < height; ++y) {
        const uint8_t* row = picture.pixels.data() + static_cast<size_t>(y) * width;
        int x = 0;
        while (x < width) {
            uint8_t value = row[x];
            int run = 1;
            while (x + run < width && run < 63 && row[x + run] == value) ++run;
            if (run > 1 || value >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
            out.push_back(value);
            x += run;
        }
    }
    out.push_back(0x0C);
    for (int i = 0; i < 768; ++i) out.push_back(i < static_cast<int>(picture.palette.size()) ? picture.palette[i] : 0);
    return out;
}

bool pcx_write(const std::string& path, const PcxPicture& picture) {
    std::vector<uint8_t> bytes = pcx_encode(picture);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    return std::fflush(file.get()) == 0 && ok;
}
