// A picture that cannot be shown ends the game with a message in the text mode; with no
// terminal to show that screen, the message comes up in a box, and only then.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/fatal_message.h"

namespace {

TEST(WindowFatalMessage, ABoxOnlyForTheGamesOwnFailureWithNoTerminal) {
    const std::string printed = "Impossible d'ouvrir le fichier data/menu.pcx \n";
    struct Case {
        const char* what;
        bool ended_by_game;
        int status;
        bool terminal;
        std::string printed;
        std::string box;
    };
    for (const Case& c : {
             Case{"a picture that cannot be opened", true, 1, false, printed,
                  "Impossible d'ouvrir le fichier data/menu.pcx"},
             Case{"a picture that is not a PCX", true, 1, false, "data/fond.pcx n'est pas une PCX.\n",
                  "data/fond.pcx n'est pas une PCX."},
             Case{"a terminal shows the text screen", true, 1, true, printed, ""},
             Case{"the game ended well", true, 0, false, printed, ""},
             Case{"a signal ended it", false, 130, false, printed, ""},
             Case{"nothing was printed", true, 1, false, " \n", ""},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(window::fatal_message_box_text(c.ended_by_game, c.status, c.terminal, c.printed), c.box);
    }
}

}  // namespace
