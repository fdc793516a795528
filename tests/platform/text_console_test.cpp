#include <gtest/gtest.h>

#include <string>

#include "platform/pc/text_console.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"

using platform::text_console;

namespace {

class TextConsoleTest : public test_support::HeadlessTest {};

TEST_F(TextConsoleTest, WrapsAfterColumn80AndLineEndsMoveTheCursor) {
    platform::console_printf("%80s", "");
    EXPECT_EQ(platform::console_column(), 1);
    EXPECT_EQ(platform::console_row(), 2);
    platform::console_goto(56, 1);
    platform::console_printf("%25s\r\n", "x");
    EXPECT_EQ(platform::console_column(), 1);
    EXPECT_EQ(platform::console_row(), 3);
    EXPECT_EQ(text_console.cells[0][79].character, 'x');
}

TEST_F(TextConsoleTest, ScrollsAtTheBottomRowInTheCurrentColours) {
    platform::console_printf("top\r\n");
    platform::console_set_background(1);
    platform::console_goto(1, 25);
    platform::console_printf("last\r\n");
    EXPECT_EQ(platform::console_row(), 25);
    EXPECT_EQ(text_console.cells[0][0].character, ' ');  // "top" scrolled away
    EXPECT_EQ(text_console.cells[23][0].character, 'l');
    EXPECT_EQ(text_console.cells[24][0].background, 1);
}

TEST_F(TextConsoleTest, ColoursAreHeldInTheirRanges) {
    platform::console_set_foreground(0x1F);
    platform::console_set_background(0x0E);
    platform::console_printf("a");
    EXPECT_EQ(text_console.cells[0][0].foreground, 15);
    EXPECT_EQ(text_console.cells[0][0].background, 6);
}

}  // namespace
