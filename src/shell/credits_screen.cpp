#include "platform/platform.h"
#include "shell/program.h"
#include "texts/credits.h"
#include "texts/english_texts.h"

void credits_screen() {
    using namespace platform;
    enter_text_mode();
    console_set_foreground(15);
    console_set_background(1);
    // Eighty spaces paint the whole top row in background 1; the cursor then goes back to write
    // the title over it.
    console_printf("%80s", "");
    console_goto(1, 1);
    // The string is cut after \xE1 because the "e" of "eta" would otherwise be read as another hex
    // digit of the escape.
    console_printf(
        " TARVEL 2 Version \xE1"
        "eta %d.%d (%s)\r\n",
        0, 92, "04/07/98");
    console_set_background(6);
    // From column 56 the 25 characters end exactly at column 80.
    console_goto(56, 1);
    console_printf("%s\r\n", credits::maker_line);
    console_set_background(0);
    console_printf("\r\n");
    console_set_foreground(7);
    console_printf(in_language("Programmation: "));
    console_set_foreground(2);
    console_printf("%s\r\n", credits::programming);
    console_set_foreground(7);
    console_printf(in_language("Graphisme: "));
    console_set_foreground(2);
    console_printf("%s\r\n", credits::graphics);
    console_set_foreground(7);
    console_printf("\r\n%s\r\n\r\n", in_language(credits::freeware));
    console_printf(in_language("Si vous souhaitez nous contacter, vous pouvez envoyer un petit\r\n"));
    console_printf(in_language("email (ou un grand :))) a l'adresse suivante : "));
    console_set_foreground(12);
    console_printf("%s\r\n", credits::email);
    console_printf("\r\n");
    console_set_foreground(7);
    console_printf(in_language("Toutes les mises \x85 jours et les nouveaux programmes sont \r\n"));
    console_printf(in_language("disponible sur notre site web: "));
    console_set_foreground(12);
    console_printf("%s\r\n", credits::web);
    console_set_foreground(7);
}
