#include "game/play_loop.h"

#include "display/image.h"
#include "display/pcx.h"
#include "display/video.h"
#include "game/board_render.h"
#include "game/game_over.h"
#include "game/game_state.h"
#include "game/match_resolution.h"
#include "game/menu_picture.h"
#include "input/chance.h"
#include "input/keyboard.h"
#include "platform/pc_keys.h"
#include "platform/platform.h"

namespace {

// The arrows are read by their second byte, the scan code. KEPT: the capitals with the same
// codes act as the arrows do ("P" is the down arrow, so Caps Lock turns the pause into a drop),
// unless the keys are mended.
constexpr uint8_t KEY_RIGHT = pc_keys::right.scan;
constexpr uint8_t KEY_LEFT = pc_keys::left.scan;
constexpr uint8_t KEY_DOWN = pc_keys::down.scan;
constexpr uint8_t KEY_UP = pc_keys::up.scan;
constexpr uint8_t KEY_PLUS = 43;
constexpr uint8_t KEY_MINUS = 45;
constexpr uint8_t KEY_PAUSE = 112;
constexpr uint8_t KEY_ESC = pc_keys::esc.character;

constexpr uint8_t MAX_LEVEL = 100;

// Passes between two timed fall steps, less one.
uint32_t fall_limit() { return 10000 / game.level; }

// The thresholds end at level 21; above it only "+" raises the level.
bool score_passes_level() {
    return game.level <= LEVEL_THRESHOLD_COUNT && game.score > game.level_thresholds[game.level - 1];
}

bool cell_empty(int column, int row) { return game.board[column][row] == CELL_EMPTY; }

void read_pass_key() {
    game.key = 0;
    if (!key_waiting()) return;
    game.key = static_cast<uint8_t>(read_key());
    if (game.key == 0)
        game.key = static_cast<uint8_t>(read_key());
    else if (platform::mended_keys() && game.key >= 'A' && game.key <= 'Z')
        // With the keys mended a capital is its small letter: H, K, M and P are never arrows,
        // and with Caps Lock on P pauses.
        game.key = static_cast<uint8_t>(game.key - 'A' + 'a');
}

void fall_step() {
    game.landed = 0;
    if (game.row == 0 || !cell_empty(game.column, game.row - 1)) {
        // Resting with the bottom cell in one of the two top rows loses the game.
        if (game.row > BOARD_ROWS - 3)
            game.state = LOST;
        else
            lock_piece();
        game.landed = 1;
    }
    if (game.landed == 0) --game.row;
    game.pass_count = 0;
}

// A joker takes every cell of the fruit it lands on off the board.
void lock_joker() {
    if (game.row == 0) return;
    uint8_t target = game.board[game.column][game.row - 1];
    for (auto& column : game.board)
        for (auto& cell : column)
            if (cell == target) cell = CELL_EMPTY;
}

}  // namespace

void new_game() {
    video_init();
    pcx_open("data/fond.pcx", 1);
    pcx_load_palette();
    pcx_draw(0, 0);
    pcx_close();
    game.board = {};
    for (auto& column : game.board)
        for (int r = 0; r < BOARD_ROWS / 2; ++r) column[r] = random_below(5);
    next_piece();
    next_piece();
    draw_preview();
    apply_gravity(0);
    resolve_matches(0);
    // The clearing of the random board earns nothing.
    game.score = 0;
    game.pass_count = 0;
    game.level = 1;
    game.state = PLAYING;
    draw_level();
    draw_cleared_count();
    draw_score();
    draw_piece();
}

void play_pass() {
    ++game.pass_count;
    read_pass_key();
    const uint8_t key = game.key;
    if (game.pass_count > fall_limit() || key == KEY_DOWN || key == KEY_RIGHT || key == KEY_LEFT || key == KEY_PLUS ||
        key == KEY_MINUS)
        erase_piece();
    // Only the cell beside the bottom cell is looked at: the stacks are packed.
    if (key == KEY_RIGHT && game.column <= BOARD_COLUMNS - 2 && cell_empty(game.column + 1, game.row)) ++game.column;
    if (key == KEY_LEFT && game.column != 0 && cell_empty(game.column - 1, game.row)) --game.column;
    if (key == KEY_PLUS && game.level < MAX_LEVEL) {
        ++game.level;
        draw_level();
    }
    if (key == KEY_MINUS && game.level > 1) {
        --game.level;
        draw_level();
    }
    if (score_passes_level()) {
        ++game.level;
        draw_level();
    }
    if (key == KEY_DOWN || game.pass_count > fall_limit()) fall_step();
    draw_piece();
    if (key == KEY_PAUSE) pause_game();
    // KEPT: Esc leaves the game, and the menu then takes the same byte as its quit key, unless
    // the player set Esc to go back to the menu: the key is then used up here.
    if (key == KEY_ESC) {
        game.state = ESCAPED;
        if (platform::escape_to_menu()) game.key = 0;
    }
    if (key == KEY_UP) {
        rotate_piece();
        draw_piece();
    }
}

void play_game() {
    platform::game_begins();
    new_game();
    game.state = PLAYING;
    while (game.state == PLAYING) play_pass();
    // A lost game ends once its score is in the table.
    if (game.state == LOST) game_over_sequence();
    if (game.state == ESCAPED) platform::game_ends(game.score, game.level, "", 0);
    if (game.state != ESCAPED || platform::escape_to_menu()) draw_menu();
}

void lock_piece() {
    if (game.current[0] == CELL_JOKER) {
        lock_joker();
    } else {
        for (int i = 0; i < 3; ++i) game.board[game.column][game.row + i] = game.current[i];
    }
    next_piece();
    resolve_matches(1);
    draw_board();
    draw_preview();
    game.pass_count = 0;
}

void pause_game() {
    Image panel = image_load("data/autres.pcx", 159, 71, 291, 125, 0, 0);
    image_blit(panel, 48, 50);
    image_release(panel);
    read_key();
    // With the keys mended, the key that ends the pause is used up whole.
    if (platform::mended_keys()) drop_typed_keys();
    draw_board();
}
