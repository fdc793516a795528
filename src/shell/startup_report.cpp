#include "display/textures.h"
#include "display/video.h"
#include "game/game_state.h"
#include "input/chance.h"
#include "input/waits.h"
#include "platform/platform.h"
#include "scores/high_score_file.h"
#include "shell/hardware.h"
#include "shell/program.h"
#include "texts/credits.h"
#include "texts/english_texts.h"

void startup_report() {
    platform::console_clear();
    platform::console_printf("%s\r\n \r\n", credits::banner);
    report_hardware();
    platform::console_printf("\r\n");
    platform::console_printf(in_language("Initialisation des variables et des constantes : "));
    init_tables(1);
    platform::console_printf(in_language("Initialisation du g\x82nerateur de nombre aleatoire : "));
    seed_random(1);
    platform::console_printf("\r\n");
    platform::console_printf(in_language("Chargement des Highscores : "));
    load_high_scores(1);
    // This text is itself the format, so whatever in_language returns must take two %c, filled by
    // 0x10 and then 0x11.
    platform::console_printf(in_language("Chargement des Textures : %c"
                                         "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0%c"),
                             0x10, 0x11);
    load_textures(1);
    // Holds the finished report for half a second before video_init.
    delay_ms(500);
    video_init();
}
