#include "game/game_over.h"

#include "display/image.h"
#include "display/textures.h"
#include "game/game_state.h"
#include "game/high_score_screen.h"
#include "input/chance.h"
#include "input/waits.h"

namespace {

int32_t cell_x(int column) { return 40 + 10 * column; }
int32_t cell_y(int row) { return 190 - 10 * row; }

void fill_cell(const Image& tile, int column, int row) {
    image_blit(tile, cell_x(column), cell_y(row));
    delay_ms(10);
}

// Eight rings from the edge inwards, each stroke a whole row or column of the well.
void spiral_fill(const Image& tile) {
    for (int i = 0; i < 8; ++i) {
        for (int column = BOARD_COLUMNS - 1; column >= 0; --column) fill_cell(tile, column, i);
        for (int row = 0; row < BOARD_ROWS; ++row) fill_cell(tile, i, row);
        for (int column = 0; column < BOARD_COLUMNS; ++column) fill_cell(tile, column, BOARD_ROWS - 1 - i);
        for (int row = BOARD_ROWS - 1; row >= 0; --row) fill_cell(tile, BOARD_COLUMNS - 1 - i, row);
    }
}

// From the top down to row 1: the bottom row keeps the fill.
void wipe() {
    for (int row = BOARD_ROWS - 1; row >= 1; --row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column)
            image_blit(textures[TEXTURE_BLANK], cell_x(column), cell_y(row));
        delay_ms(100);
    }
}

}  // namespace

void game_over_sequence() {
    int tile = random_below(4) + 1;
    spiral_fill(textures[tile]);
    // Loaded only now, so that a program ended during the fill holds no panel.
    Image panel = image_load("data/autres.pcx", 6, 6, 76, 54, 1, 0);
    image_blit(panel, 81, 50);
    image_release(panel);
    wait_seconds(10, 1);
    wipe();
    // The name entry saves the table itself, as soon as the name is in.
    enter_high_score();
}
