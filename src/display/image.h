// Images: rectangles of palette indexes cut out of picture sheets, drawn opaque or
// with a key colour left out.
#pragma once

#include <cstdint>
#include <memory>

struct Image {
    const char* file_name;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t width;
    int32_t height;
    uint8_t status;
    // Owned by the image, so that a game left at any moment leaves no buffer behind.
    std::unique_ptr<uint8_t[]> pixels;
    uint8_t key_colour;
    uint8_t transparent;
};

enum ImageStatus : uint8_t {
    IMAGE_LOADED = 0,
    IMAGE_CANNOT_OPEN = 1,
    IMAGE_UNKNOWN_FORMAT = 2,
    IMAGE_RIGHT_OUTSIDE = 3,
    IMAGE_BOTTOM_OUTSIDE = 4,
};

Image image_load(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t transparent,
                 uint8_t key_colour);
void image_blit(const Image& image, int32_t x, int32_t y);
// Frees the pixel buffer of an image that is no longer needed (the panels).
void image_release(Image& image);
