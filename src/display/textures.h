// The texture table: fruits, blank tile, joker and digits cut out of data/fruits.pcx.
#pragma once

#include <cstdint>

#include "display/image.h"

enum TextureSlot : int {
    TEXTURE_FRUIT = 0,  // 0 to 4: fruit i + 1
    TEXTURE_BLANK = 5,
    TEXTURE_JOKER = 6,
    TEXTURE_DIGIT = 7,   // 7 to 16: digit d at 7 + d
    TEXTURE_SLOTS = 22,  // 17 to 21 are never loaded
};

extern Image textures[TEXTURE_SLOTS];

void load_textures(uint8_t progress);

// Frees the textures' pixels and empties every slot.
void textures_reset();
