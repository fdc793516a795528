#include "game/board_render.h"

#include <cstdio>

#include "display/image.h"
#include "display/textures.h"
#include "display/video.h"
#include "game/game_state.h"

namespace {

int32_t cell_x(int column) { return 40 + 10 * column; }
int32_t cell_y(int row) { return 190 - 10 * row; }

// The texture of a fruit cell code, 1 to 5.
const Image& fruit_texture(uint8_t code) { return textures[TEXTURE_FRUIT + code - 1]; }

// Draws the digit characters of text at x, x + 9, ...; other characters keep their place.
void draw_digits(const char* text, int count, int32_t x, int32_t y) {
    for (int i = 0; i < count && text[i] != '\0'; ++i) {
        char character = text[i];
        if (character >= '0' && character <= '9') image_blit(textures[TEXTURE_DIGIT + (character - '0')], x + 9 * i, y);
    }
}

}  // namespace

void draw_board() {
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        for (int r = 0; r < BOARD_ROWS; ++r) {
            uint8_t code = game.board[c][r];
            if (code >= 1 && code <= CELL_FIFTH_FRUIT)
                image_blit(fruit_texture(code), cell_x(c), cell_y(r));
            else if (code == CELL_EMPTY)
                fill_rect(cell_x(c), cell_y(r) + 9, cell_x(c) + 10, cell_y(r), 0);
        }
    }
}

// A joker about to fall shows as three joker tiles.
void draw_preview() {
    for (int i = 0; i < 3; ++i) {
        const Image& tile = game.next[0] == CELL_JOKER ? textures[TEXTURE_JOKER] : fruit_texture(game.next[i]);
        image_blit(tile, 15, 31 - 10 * i);
    }
}

void draw_piece() {
    for (int i = 0; i < 3; ++i) {
        if (game.row + i > BOARD_ROWS - 1) continue;
        const Image& tile = game.current[0] == CELL_JOKER ? textures[TEXTURE_JOKER] : fruit_texture(game.current[i]);
        image_blit(tile, cell_x(game.column), cell_y(game.row + i));
    }
}

void erase_piece() {
    for (int i = 0; i < 3; ++i) {
        if (game.row + i > BOARD_ROWS - 1) continue;
        image_blit(textures[TEXTURE_BLANK], cell_x(game.column), cell_y(game.row + i));
    }
}

// Unsigned, so that every score fits the ten places.
void draw_score() {
    char text[16];
    // MENDED: unsigned, so that a score above 2^31 still shows as digits.
    std::snprintf(text, sizeof text, "%.10u", game.score);
    draw_digits(text, 10, 225, 20);
}

void draw_cleared_count() {
    char text[8];
    std::snprintf(text, sizeof text, "%.4d", game.cleared_count);
    draw_digits(text, 4, 275, 120);
}

// Level 100 shows as its first two characters, 10.
void draw_level() {
    char text[8];
    std::snprintf(text, sizeof text, "%.2d", game.level);
    draw_digits(text, 2, 295, 70);
}
