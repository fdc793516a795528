/*
 * Runs the stages in order inside one try block: a platform::CloseRequested thrown by any of them
 * skips the rest, yet the credits still follow and the status is 0.
 */
#include "shell/program.h"

#include "display/pcx.h"
#include "display/textures.h"
#include "display/video.h"
#include "game/game_state.h"
#include "input/chance.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "scores/high_score_file.h"
#include "shell/hardware.h"
#include "shell/intro.h"
#include "shell/menu.h"

int game_main() {
    try {
        startup_report();
        intro_slideshow();
        menu_loop();
    } catch (const platform::CloseRequested&) {
        // Closing the window ends the program as the quit action does.
    }
    credits_screen();
    return 0;
}

void reset_program_state() {
    // These globals are overwritten here; the other modules each reset their own state.
    game = {};
    high_scores = {};
    hardware_info = {};
    video_reset();
    pcx_reset();
    textures_reset();
    keyboard_reset();
    chance_reset();
}
