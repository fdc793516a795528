#include "shell/program.h"

#include "display/video.h"
#include "game/game_state.h"
#include "input/chance.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "shell/hardware.h"

int game_main() {
    try {
        startup_report();
    } catch (const platform::CloseRequested&) {
        // Closing the window ends the program as the quit action does.
    }
    credits_screen();
    return 0;
}

void reset_program_state() {
    game = {};
    hardware_info = {};
    video_reset();
    keyboard_reset();
    chance_reset();
}
