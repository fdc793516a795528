#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/pc/text_console.h"
#include "shell/hardware.h"
#include "shell/program.h"
#include "support/headless_fixture.h"

namespace {

using test_support::console_row;

class StartupAndCreditsTest : public test_support::HeadlessTest {};

TEST_F(StartupAndCreditsTest, HardwareLinesFollowTheEquipmentWord) {
    struct Case {
        uint16_t word;
        const char* lines;
    };
    const Case cases[] = {
        {0x0022, "┌ Co-processor detected\n┌ Floppy disk drive : 0\n┌ LPT ports : 0\n┌ COM ports : 0\n"
                 "┌ Joystick port : 0\n┌ 80x25 color textmode detected\n"},
        // No coprocessor, no video line; drive count ignored without bit 0.
        {0x00C0, "┌ Floppy disk drive : 0\n┌ LPT ports : 0\n┌ COM ports : 0\n┌ Joystick port : 0\n"},
        {0x0061, "┌ Floppy disk drive : 2\n┌ LPT ports : 0\n┌ COM ports : 0\n┌ Joystick port : 0\n"
                 "┌ 80x25 color textmode detected\n"},
        {0x0021, "┌ Floppy disk drive : 1\n┌ LPT ports : 0\n┌ COM ports : 0\n┌ Joystick port : 0\n"
                 "┌ 80x25 color textmode detected\n"},
        {0xDE12, "┌ Co-processor detected\n┌ Floppy disk drive : 0\n┌ LPT ports : 3\n┌ COM ports : 7\n"
                 "┌ Joystick port : 1\n┌ 40x25 color textmode detected\n"},
        {0x0030, "┌ Floppy disk drive : 0\n┌ LPT ports : 0\n┌ COM ports : 0\n┌ Joystick port : 0\n"
                 "┌ 80x25 mono textmode detected\n"},
    };
    for (const Case& c : cases) {
        headless::Options options = quiet_options();
        options.equipment = c.word;
        restart("", options);
        report_hardware();
        EXPECT_EQ(headless::stdout_text(), c.lines) << std::hex << c.word;
    }
}

TEST_F(StartupAndCreditsTest, ReportLinesStayOnTheConsoleAndEndInGraphicsMode) {
    startup_report();
    std::string text = headless::console_text();
    EXPECT_EQ(console_row(text, 1).rfind("Tarvel 2", 0), 0u);
    EXPECT_EQ(console_row(text, 2), std::string(80, ' '));
    EXPECT_EQ(console_row(text, 3), std::string(80, ' '));
    EXPECT_EQ(console_row(text, 4).rfind("Initialisation des variables et des constantes : Ok ", 0), 0u);
    EXPECT_EQ(console_row(text, 5).rfind("Initialisation du génerateur de nombre aleatoire : Ok ", 0), 0u);
    EXPECT_EQ(console_row(text, 6), std::string(80, ' '));
    EXPECT_EQ(headless::stdout_text().rfind("┌ Co-processor detected\n", 0), 0u);
    EXPECT_TRUE(headless::graphics_mode());
    EXPECT_GE(headless::now_us(), 500000u);
}

TEST_F(StartupAndCreditsTest, CreditsScreenRowsAndColours) {
    credits_screen();
    const auto& cells = platform::text_console.cells;
    std::string text = headless::console_text();
    auto colour_at = [&](int row, int column) {
        const auto& cell = cells[row - 1][column - 1];
        return std::pair<int, int>{cell.foreground, cell.background};
    };
    using Colour = std::pair<int, int>;

    EXPECT_EQ(console_row(text, 1).rfind(" TARVEL 2 Version ßeta 0.92 (04/07/98)", 0), 0u);
    for (int column = 1; column <= 55; ++column) EXPECT_EQ(colour_at(1, column), Colour(15, 1)) << column;
    for (int column = 56; column <= 80; ++column) EXPECT_EQ(colour_at(1, column), Colour(15, 6)) << column;
    EXPECT_EQ(cells[0][55].character, ' ');
    EXPECT_NE(cells[0][56].character, ' ');
    EXPECT_EQ(cells[0][79].character, ' ');

    for (int row : {2, 3, 6, 8, 11}) EXPECT_EQ(console_row(text, row), std::string(80, ' ')) << row;
    EXPECT_EQ(console_row(text, 4).rfind("Programmation: ", 0), 0u);
    EXPECT_EQ(colour_at(4, 1), Colour(7, 0));
    EXPECT_EQ(colour_at(4, 16), Colour(2, 0));
    EXPECT_EQ(console_row(text, 5).rfind("Graphisme: ", 0), 0u);
    EXPECT_EQ(colour_at(5, 12), Colour(2, 0));
    EXPECT_NE(console_row(text, 7), std::string(80, ' '));
    EXPECT_EQ(colour_at(7, 1), Colour(7, 0));
    EXPECT_EQ(console_row(text, 9).rfind("Si vous souhaitez nous contacter, vous pouvez envoyer un petit ", 0), 0u);
    const std::string email_label = "email (ou un grand :))) a l'adresse suivante : ";
    EXPECT_EQ(console_row(text, 10).rfind(email_label, 0), 0u);
    EXPECT_EQ(colour_at(10, 1), Colour(7, 0));
    EXPECT_EQ(colour_at(10, email_label.size() + 1), Colour(12, 0));
    EXPECT_EQ(console_row(text, 12).rfind("Toutes les mises à jours et les nouveaux programmes sont ", 0), 0u);
    const std::string web_label = "disponible sur notre site web: ";
    EXPECT_EQ(console_row(text, 13).rfind(web_label, 0), 0u);
    EXPECT_EQ(colour_at(13, web_label.size() + 1), Colour(12, 0));
    EXPECT_EQ(platform::console_row(), 14);
    EXPECT_EQ(platform::console_column(), 1);
    EXPECT_EQ(platform::text_console.foreground, 7);
    EXPECT_FALSE(headless::graphics_mode());
}

}  // namespace
