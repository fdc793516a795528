#include <gtest/gtest.h>

#include <string>

#include "platform/pc_keys.h"
#include "platform/sessions/session_recorder.h"
#include "platform/sessions/session_script.h"

namespace {

// The codes the PC's keyboard gave, which the game's keys, every host, the replay scripts
// and the recorder take from the one table.
// The game's own F10 is written scan:68: `key f10` in a script asks for the setup screen.
std::string script_name(const std::string& name) { return name == "f10" ? "scan:68" : name; }

TEST(PcKeys, TheTableHasThePcsCodesAndEveryNameReadsBackAsItsKey) {
    struct Case {
        const char* name;
        uint8_t character;
        uint8_t scan;
    };
    const Case cases[] = {
        {"esc", 27, 1},   {"enter", 13, 28}, {"backspace", 8, 14}, {"tab", 9, 15},  {"space", 32, 57},
        {"up", 0, 72},    {"left", 0, 75},   {"right", 0, 77},     {"down", 0, 80}, {"home", 0, 71},
        {"pgup", 0, 73},  {"end", 0, 79},    {"pgdn", 0, 81},      {"ins", 0, 82},  {"del", 0, 83},
        {"f1", 0, 59},    {"f2", 0, 60},     {"f3", 0, 61},        {"f4", 0, 62},   {"f10", 0, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Key* key = pc_keys::key_named(c.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->character, c.character);
        EXPECT_EQ(key->scan, c.scan);
        platform::Key parsed{};
        ASSERT_TRUE(platform::parse_key_name(c.name, parsed));
        EXPECT_EQ(parsed.character, c.character);
        EXPECT_EQ(parsed.scan, c.scan);
        EXPECT_EQ(platform::script_key_name(*key), script_name(c.name));
    }
    for (const auto& named : pc_keys::named_keys) {
        platform::Key parsed{};
        ASSERT_TRUE(platform::parse_key_name(named.name, parsed)) << named.name;
        EXPECT_EQ(platform::script_key_name(parsed), script_name(named.name));
    }
}

// A key typed as text has no scan code; it is still named by its character.
TEST(PcKeys, KeysAreNamedByTheirCharacterOrElseTheirScanCode) {
    struct Case {
        platform::Key key;
        const char* name;
    };
    const Case cases[] = {{{27, 0}, "esc"},  {{' ', 0}, "space"}, {{13, 0}, "enter"}, {{'n', 0}, "n"},
                          {{0, 72}, "up"},   {{0, 99}, "scan:99"}, {{'#', 0}, "byte:35"}};
    for (const Case& c : cases) EXPECT_EQ(platform::script_key_name(c.key), c.name);
}

}  // namespace
