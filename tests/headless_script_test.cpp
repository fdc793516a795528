#include <gtest/gtest.h>

#include "platform/headless/script.h"

namespace {

using headless::EventKind;

TEST(HeadlessScript, KeyNamesGiveTheirBytesAndScanCodes) {
    struct Case {
        const char* name;
        uint8_t character, scan;
    };
    for (Case c : {Case{"esc", 27, 1}, Case{"enter", 13, 28}, Case{"backspace", 8, 14}, Case{"tab", 9, 15},
                   Case{"space", 32, 57}, Case{"up", 0, 72}, Case{"down", 0, 80}, Case{"left", 0, 75},
                   Case{"right", 0, 77}, Case{"home", 0, 71}, Case{"end", 0, 79}, Case{"pgup", 0, 73},
                   Case{"pgdn", 0, 81}, Case{"ins", 0, 82}, Case{"del", 0, 83}, Case{"f1", 0, 59},
                   Case{"f10", 0, 68}, Case{"n", 'n', 0}, Case{"Q", 'Q', 0}, Case{";", ';', 0},
                   Case{"é", 0x82, 0}, Case{"byte:200", 200, 0}, Case{"scan:0x3b", 0, 59}}) {
        platform::Key key{};
        ASSERT_TRUE(headless::parse_key_name(c.name, key)) << c.name;
        EXPECT_EQ(key.character, c.character) << c.name;
        EXPECT_EQ(key.scan, c.scan) << c.name;
    }
    platform::Key key{};
    for (const char* bad : {"f11", "byte:256", "scan:", "ab", "€"}) EXPECT_FALSE(headless::parse_key_name(bad, key)) << bad;
}

TEST(HeadlessScript, EventsTakeTheTimeTheWaitsHaveReached) {
    headless::Script script;
    std::string error;
    ASSERT_TRUE(headless::parse_script("# a comment\nkey n  # start\nwait 250\nmouse 186 88 1\n"
                                       "wait 1000\ndump menu\ntype a#b\n",
                                       script, error))
        << error;
    ASSERT_EQ(script.events.size(), 6u);
    EXPECT_EQ(script.events[0].time_us, 0u);
    EXPECT_EQ(script.events[0].key.character, 'n');
    EXPECT_EQ(script.events[1].kind, EventKind::mouse);
    EXPECT_EQ(script.events[1].time_us, 250000u);
    EXPECT_EQ(script.events[1].mouse.x, 186);
    EXPECT_EQ(script.events[1].mouse.buttons, 1);
    EXPECT_EQ(script.events[2].kind, EventKind::dump);
    EXPECT_EQ(script.events[2].dump_name, "menu");
    EXPECT_EQ(script.events[2].time_us, 1250000u);
    EXPECT_EQ(script.events[4].key.character, '#');  // type keeps the whole line
}

TEST(HeadlessScript, ErrorsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error_start;
    };
    for (Case c : {Case{"wait", "line 1:"}, Case{"\nkey", "line 2:"}, Case{"key f13", "line 1: unknown key"},
                   Case{"mouse 640 0 0", "line 1:"}, Case{"mouse 1 200 0", "line 1:"},
                   Case{"mouse 1 1 4", "line 1:"}, Case{"jump 3", "line 1: unknown command"},
                   Case{"dump", "line 1:"}, Case{"wait -5", "line 1:"},
                   Case{"wait 1\ndump ../../victimdir/notes", "line 2: a dump's name"},
                   Case{"dump a/b", "line 1: a dump's name"}, Case{"dump /tmp/x", "line 1: a dump's name"},
                   Case{"dump ..", "line 1: a dump's name"}}) {
        headless::Script script;
        std::string error;
        EXPECT_FALSE(headless::parse_script(c.text, script, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.text << " -> " << error;
    }
}

}  // namespace
