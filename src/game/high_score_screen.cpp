#include "game/high_score_screen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "display/font.h"
#include "display/pcx.h"
#include "display/video.h"
#include "game/game_state.h"
#include "game/menu_picture.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc_keys.h"
#include "platform/platform.h"
#include "scores/high_score_file.h"
#include "texts/english_texts.h"

namespace {

// Every format ends with "\r\n": the font stops drawing at the carriage return.
__attribute__((format(printf, 4, 5))) void draw_line(int32_t x, int32_t y, int32_t colour, const char* format, ...) {
    char text[64];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    draw_text(x, y, colour, text, 0);
}

void draw_name_field(const char* name) {
    fill_rect(100, 120, 200, 130, 12);
    draw_line(100, 122, 15, " %.14s  \r\n", name);
}

void draw_dialog(uint8_t rank) {
    fill_rect(80, 70, 260, 140, 11);
    draw_rect(80, 70, 260, 140, 15);
    fill_rect(100, 120, 200, 130, 12);
    draw_line(90, 75, 15, in_language("Felicitation, vous etes\r\n"));
    draw_line(90, 85, 15, in_language("%d avec un score de: \r\n"), rank + 1);
    draw_line(90, 95, 15, "%u pts\r\n", high_scores[rank].score);
    draw_line(100, 110, 15, in_language("Entrer votre nom:\r\n"));
}

// Typed bytes above 31 fill the name; backspace takes back the last one; Enter or the
// fourteenth character ends the entry. Every byte redraws the field. KEPT: an arrow's second
// byte is a capital letter (72 is "H"), so an arrow types a letter, and a letter with an accent
// enters a byte the font draws as nothing, unless the keys are mended.
void type_name(char* name) {
    uint8_t position = 0;
    while (position <= HIGH_SCORE_NAME_SIZE - 1) {
        game.key = static_cast<uint8_t>(read_key());
        // With the keys mended, a key without a character (an arrow, a function key) types nothing,
        // and a letter with an accent, which the font cannot draw, types its plain capital.
        if (platform::mended_keys()) {
            if (game.key == 0) read_key();
            game.key = static_cast<uint8_t>(plain_capital(game.key));
        }
        if (game.key == pc_keys::enter.character) position = HIGH_SCORE_NAME_SIZE;
        if (game.key > 31) name[position++] = static_cast<char>(game.key);
        if (game.key == pc_keys::backspace.character && position > 0) {
            name[position] = ' ';
            --position;
            name[position] = ' ';
        }
        draw_name_field(name);
    }
}

}  // namespace

void show_high_scores(uint8_t wait) {
    mouse_hide();
    clear_screen(0);
    pcx_open("data/highscor.pcx", 1);
    pcx_load_palette();
    pcx_draw(0, 0);
    pcx_close();
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
        const HighScoreEntry& entry = high_scores[i];
        int32_t y = 75 + 10 * i;
        draw_line(i < 9 ? 60 : 55, y, 0, "%d\r\n", i + 1);
        draw_line(110, y, 0, "%2d    %.9u\r\n", entry.level, entry.score);
        // A name may fill all 14 places without a zero byte of its own.
        // MENDED: at most 14 characters, so that a name without its zero byte ends in time.
        draw_line(210, y, 0, "%.14s\r\n", entry.name);
    }
    mouse_show();
    if (wait != 1) return;
    while (!key_waiting() && mouse_buttons() == 0) {
    }
    draw_menu();
    if (platform::mended_keys())
        drop_typed_keys();
    else if (key_waiting())
        read_key();
}

void enter_high_score() {
    uint8_t rank = high_score_rank(high_scores, game.score);
    if (rank == HIGH_SCORE_COUNT) {
        save_high_scores_as_found();
        platform::game_ends(game.score, game.level, "", 0);
        show_high_scores(1);
    } else {
        show_high_scores(0);
        HighScoreEntry entry{};
        entry.score = game.score;
        entry.level = game.level;
        std::fill(std::begin(entry.name), std::end(entry.name), ' ');
        insert_high_score(high_scores, rank, entry);
        draw_dialog(rank);
        type_name(high_scores[rank].name);
        const HighScoreEntry typed = high_scores[rank];
        // Saved before the table's wait: a player who closes the window there loses nothing.
        save_high_score_entry(typed);
        platform::game_ends(typed.score, typed.level, typed.name, HIGH_SCORE_NAME_SIZE);
        show_high_scores(1);
    }
    game.key = 0;
}
