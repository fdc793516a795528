#include "shell/menu.h"

#include <cstdint>

#include "game/game_state.h"
#include "game/high_score_screen.h"
#include "game/menu_picture.h"
#include "game/play_loop.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc_keys.h"
#include "platform/platform.h"

namespace {

// What the pointer held at the start of the pass; every action of the pass tests it.
struct Pointer {
    uint32_t x;
    uint32_t y;
    uint8_t buttons;
};

struct MenuChoice {
    uint8_t keys[3];
    uint32_t top;
    uint32_t bottom;
};

// The first key of each is the second byte of F1 to F4. KEPT: "Q" is not a quit key, and a
// function key acts only once a further key is pressed (the menu reads one byte a pass),
// unless the keys are mended.
constexpr MenuChoice new_game_choice = {{pc_keys::f1.scan, 'n', 'N'}, 80, 95};
constexpr MenuChoice options_choice = {{pc_keys::f2.scan, 'o', 'O'}, 99, 114};
constexpr MenuChoice high_scores_choice = {{pc_keys::f3.scan, 'h', 'H'}, 118, 133};
constexpr MenuChoice quit_choice = {{pc_keys::f4.scan, pc_keys::esc.character, 'q'}, 137, 152};

// The left button alone counts; the bands have no right edge that a position can reach.
bool chosen(const MenuChoice& choice, const Pointer& pointer) {
    for (uint8_t key : choice.keys)
        if (game.key == key) return true;
    return pointer.buttons == 1 && pointer.x >= 93 && pointer.y >= choice.top && pointer.y <= choice.bottom;
}

}  // namespace

void options_menu() {}

// Each action is tested on what the one before it left in game.key. KEPT: the Esc that leaves
// a game is the quit key of the same pass, so it ends the program.
void menu_loop() {
    draw_menu();
    for (;;) {
        Pointer pointer;
        pointer.x = static_cast<uint32_t>(mouse_x()) / 2;
        pointer.y = static_cast<uint32_t>(mouse_y());
        pointer.buttons = mouse_buttons();
        game.key = 0;
        if (key_waiting()) {
            game.key = static_cast<uint8_t>(read_key());
            // With the keys mended, a function key's second byte is read at once.
            if (game.key == 0 && platform::mended_keys()) game.key = static_cast<uint8_t>(read_key());
        }
        if (chosen(new_game_choice, pointer)) play_game();
        if (chosen(options_choice, pointer)) options_menu();
        if (chosen(high_scores_choice, pointer)) show_high_scores(1);
        if (chosen(quit_choice, pointer)) return;
    }
}
