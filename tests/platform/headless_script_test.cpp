#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/files/printable.h"
#include "platform/sessions/session_script.h"

namespace {

using platform::ScriptEventKind;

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
        ASSERT_TRUE(platform::parse_key_name(c.name, key)) << c.name;
        EXPECT_EQ(key.character, c.character) << c.name;
        EXPECT_EQ(key.scan, c.scan) << c.name;
    }
    platform::Key key{};
    for (const char* bad : {"f11", "byte:256", "scan:", "ab", "€"}) EXPECT_FALSE(platform::parse_key_name(bad, key)) << bad;
}

TEST(HeadlessScript, EventsTakeTheTimeTheWaitsHaveReached) {
    platform::Script script;
    std::string error;
    ASSERT_TRUE(platform::parse_script("# a comment\nkey n  # start\nwait 250\nmouse 186 88 1\n"
                                       "wait 1000\ndump menu\ntype a#b\n",
                                       script, error))
        << error;
    ASSERT_EQ(script.events.size(), 6u);
    EXPECT_EQ(script.events[0].time_us, 0u);
    EXPECT_EQ(script.events[0].key.character, 'n');
    EXPECT_EQ(script.events[1].kind, ScriptEventKind::mouse);
    EXPECT_EQ(script.events[1].time_us, 250000u);
    EXPECT_EQ(script.events[1].mouse.x, 186);
    EXPECT_EQ(script.events[1].mouse.buttons, 1);
    EXPECT_EQ(script.events[2].kind, ScriptEventKind::dump);
    EXPECT_EQ(script.events[2].dump_name, "menu");
    EXPECT_EQ(script.events[2].time_us, 1250000u);
    EXPECT_EQ(script.events[4].key.character, '#');  // type keeps the whole line
}

// `key f10` is the player's F10, which opens the setup screen; the game's own is scan:68. A set
// line sets a setting at its time; both are written back as they were read.
TEST(HeadlessScript, TheSetupScreenAndTheSettingsHaveLinesOfTheirOwn) {
    platform::Script script;
    std::string error;
    ASSERT_TRUE(platform::parse_script("set escape=menu\nwait 5\nkey f10 scan:68\nset keys=mended\nset scale=3\n", script,
                                       error))
        << error;
    ASSERT_EQ(script.events.size(), 5u);
    EXPECT_EQ(script.events[0].kind, ScriptEventKind::setting);
    EXPECT_EQ(script.events[0].setting, platform::SettingName::escape);
    EXPECT_EQ(script.events[0].setting_value, platform::escape_menu);
    EXPECT_EQ(script.events[1].kind, ScriptEventKind::setup);
    EXPECT_EQ(script.events[1].time_us, 5000u);
    EXPECT_EQ(script.events[2].kind, ScriptEventKind::key);
    EXPECT_EQ(script.events[2].key.scan, 68);
    EXPECT_EQ(script.events[4].setting_value, 3);
    const char* lines[] = {"set escape=menu", "key f10", "key scan:68", "set keys=mended", "set scale=3"};
    for (size_t i = 0; i < script.events.size(); ++i) EXPECT_EQ(platform::script_line(script.events[i]), lines[i]);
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
                   Case{"dump ..", "line 1: a dump's name"}, Case{"dump shot\r\r", "line 1: a dump's name"},
                   Case{"dump a\x1b[2Jb", "line 1: a dump's name"}, Case{"set", "line 1: set takes"},
                   Case{"set escape", "line 1: a setting is given as NAME=VALUE"},
                   Case{"set escape=later", "line 1: escape takes quit or menu, not 'later'"},
                   Case{"set speed=2", "line 1: there is no setting 'speed'"},
                   Case{"set scale=17", "line 1: scale takes a whole number from 0 to 16"},
                   Case{"set keys=\x1b[2J", "line 1: keys takes 1998 or mended, not '?[2J'"}}) {
        platform::Script script;
        std::string error;
        EXPECT_FALSE(platform::parse_script(c.text, script, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << c.text << " -> " << error;
    }
}

// A script's bytes come back in its errors as printable text: what a terminal would take for
// a command, or could not show, is written as \xNN.
TEST(HeadlessScript, ErrorsShowControlBytesAndBytesThatAreNotUtf8Escaped) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c : {Case{"\x1b[2Jclear", "line 1: unknown command '\\x1b[2Jclear'"},
                   Case{"key \x1b]0;title\x07", "line 1: unknown key '\\x1b]0;title\\x07'"},
                   Case{"a\rb\x7f", "line 1: unknown command 'a\\x0db\\x7f'"},
                   Case{"\xc2\x9b" "31m", "line 1: unknown command '\\xc2\\x9b" "31m'"},           // C1 control
                   Case{"fête", "line 1: unknown command 'fête'"},
                   Case{"key 日本 \xf0\x9f\x8d\x93", "line 1: unknown key '日本'"},
                   Case{"\xf0\x9f\x8d\x93!", "line 1: unknown command '\xf0\x9f\x8d\x93!'"},   // kept as it is
                   Case{"\xff\xfe", "line 1: unknown command '\\xff\\xfe'"},
                   Case{"caf\xc3", "line 1: unknown command 'caf\\xc3'"},                       // cut
                   Case{"\xc3(", "line 1: unknown command '\\xc3('"},
                   Case{"\xc0\xaf", "line 1: unknown command '\\xc0\\xaf'"},                     // overlong
                   Case{"\xed\xa0\x80", "line 1: unknown command '\\xed\\xa0\\x80'"},            // surrogate
                   Case{"\xf4\x90\x80\x80", "line 1: unknown command '\\xf4\\x90\\x80\\x80'"},   // past U+10FFFF
                   Case{"back\\slash", "line 1: unknown command 'back\\slash'"}}) {
        platform::Script script;
        std::string error;
        EXPECT_FALSE(platform::parse_script(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// What a script may hold and a replay may not, and the bounds that hold for both: a line's
// length, the machine time that its waits reach (no wrap, however many), the header's hex bytes.
TEST(HeadlessScript, AReplayHoldsOnlyWhatAPlayersSessionHoldsWithinTheBounds) {
    const std::string replay = "tarvel2-replay 1\n";
    const std::string day_ms = std::to_string(platform::longest_script_ms);
    const std::string long_line = "type " + std::string(platform::longest_script_line - 5, 'x');
    std::string scores_bytes = "scores -1";
    scores_bytes += std::string(398, '0');
    std::string thousand_waits;
    for (int i = 0; i < 1000; ++i) thousand_waits += "wait 1099511627776\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // "" when it is read
    };
    const Case cases[] = {
        {"a script asks for the setup screen", "wait 5\nkey f10\n", ""},
        {"a script sets the window's size", "set scale=2\n", ""},
        {"a replay asks for the setup screen", replay + "wait 5\nkey x f10\n",
         "line 3: key f10 asks for the setup screen, which a replay never holds"},
        {"a replay sets the window's size", replay + "set scale=2\n",
         "line 2: a replay sets only what changes the game, not scale"},
        {"a replay sets the game pads", replay + "wait 1\nset gamepads=on\n",
         "line 3: a replay sets only what changes the game, not gamepads"},
        {"a replay sets what changes the game", replay + "set escape=menu\nset language=en\nkey scan:68\n", ""},
        {"the longest line", long_line + "\nwait 1\n", ""},
        {"a line too long", "wait 1\n" + long_line + "x\nwait 1\n", "line 2: longer than a line may be (4096 bytes)"},
        {"a last line too long, without its end", long_line + "xx", "line 1: longer than a line may be"},
        {"waits up to a day", "wait " + day_ms + "\nkey x\n", ""},
        {"waits past a day", "wait " + day_ms + "\nwait 1\n",
         "line 2: the script would run past 86400000 ms (a day) of machine time"},
        {"waits that would wrap the time", thousand_waits, "line 1: the script would run past"},
        {"a sign in the score file's bytes", replay + scores_bytes + "\n", "line 2: scores takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Script script;
        std::string whole_error;
        EXPECT_EQ(platform::parse_script(c.text, script, whole_error), *c.error == '\0');
        EXPECT_EQ(whole_error.rfind(c.error, 0), 0u) << whole_error;
        std::istringstream input(c.text);
        platform::ScriptReader reader(input);
        std::vector<platform::ScriptEvent> events;
        while (reader.read_line(events)) events.clear();
        EXPECT_EQ(reader.error(), whole_error);
        EXPECT_LE(reader.time_us(), platform::longest_script_ms * 1000);
    }
}

// Read as a replay's, a text's lines are a replay's even without the replay's first line.
TEST(HeadlessScript, AReaderOfAReplayRefusesWhatOnlyAScriptHolds) {
    std::istringstream input("wait 5\nkey f10\n");
    platform::ScriptReader reader(input, true);
    std::vector<platform::ScriptEvent> events;
    while (reader.read_line(events)) {
    }
    EXPECT_EQ(reader.error().rfind("line 2: key f10 asks for the setup screen", 0), 0u) << reader.error();
}

// A line without its end is read no further than a line may be, whatever comes.
TEST(HeadlessScript, ALineWithoutItsEndIsReadNoFurtherThanItsBound) {
    class EndlessWord : public std::streambuf {
    public:
        size_t given = 0;

    protected:
        int_type underflow() override {
            setg(word_, word_, word_ + sizeof word_);
            given += sizeof word_;
            return traits_type::to_int_type(*gptr());
        }

    private:
        char word_[256] = {'k'};
    } endless;
    std::istream input(&endless);
    platform::ScriptReader reader(input);
    std::vector<platform::ScriptEvent> events;
    EXPECT_FALSE(reader.read_line(events));
    EXPECT_EQ(reader.error().rfind("line 1: longer than a line may be", 0), 0u) << reader.error();
    EXPECT_LE(endless.given, platform::longest_script_line + 2 * 256);
}

// An error shows what it quotes cut to a length a message can hold.
TEST(HeadlessScript, AnErrorQuotesNoMoreThanAMessageHolds) {
    platform::Script script;
    std::string error;
    EXPECT_FALSE(platform::parse_script(std::string(4000, '\x1b'), script, error));
    EXPECT_EQ(error.rfind("line 1: unknown command '\\x1b\\x1b", 0), 0u) << error;
    EXPECT_LE(error.size(), platform::printable_longest + 64) << error;
    EXPECT_NE(error.find("...'"), std::string::npos) << error;
}

// Hands out its text a character at a time and fails to read after it.
class FailingAfter : public std::streambuf {
public:
    explicit FailingAfter(std::string text) : text_(std::move(text)) {}

protected:
    int_type underflow() override {
        if (next_ == text_.size()) throw std::ios_base::failure("the disk is gone");
        return traits_type::to_int_type(text_[next_]);
    }
    int_type uflow() override {
        int_type c = underflow();
        ++next_;
        return c;
    }

private:
    std::string text_;
    size_t next_ = 0;
};

// Read a line at a time, a script gives what it gives parsed whole: the same events at the
// same times, the same error at the same line.
TEST(HeadlessScript, TheReaderGivesWhatTheWholeScriptGives) {
    for (const char* text : {"", "\n\n", "key a", "key a\r\nwait 5\r\nkey b\r\n", "# a comment\n\nwait 250\ntype a#b\n",
                             "wait 100\nmouse 1 2 3\nwait 0\ndump x\nwait 7\n", "wait 10\n\nkey a f13\nkey b\n",
                             "key a\nwait 1\nfrob\n", "dump ../x", "key\tspace\t\tesc"}) {
        SCOPED_TRACE(text);
        platform::Script whole;
        std::string whole_error;
        bool parsed = platform::parse_script(text, whole, whole_error);

        std::istringstream input(text);
        platform::ScriptReader reader(input);
        std::vector<platform::ScriptEvent> events;
        while (reader.read_line(events)) {
        }
        EXPECT_TRUE(reader.ended());
        EXPECT_EQ(reader.error(), whole_error);
        EXPECT_EQ(reader.error().empty(), parsed);
        ASSERT_EQ(events.size(), whole.events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].time_us, whole.events[i].time_us) << i;
            EXPECT_EQ(events[i].kind, whole.events[i].kind) << i;
            EXPECT_EQ(events[i].key.character, whole.events[i].key.character) << i;
            EXPECT_EQ(events[i].key.scan, whole.events[i].key.scan) << i;
            EXPECT_EQ(events[i].dump_name, whole.events[i].dump_name) << i;
        }
    }
}

TEST(HeadlessScript, TheReaderTakesOneLineAtATime) {
    std::istringstream input("key a\nwait 5\nkey b c\nkey d f13\nkey e\n");
    platform::ScriptReader reader(input);
    std::vector<platform::ScriptEvent> events;
    ASSERT_TRUE(reader.read_line(events));
    EXPECT_EQ(events.size(), 1u);
    ASSERT_TRUE(reader.read_line(events));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(reader.time_us(), 5000u);
    ASSERT_TRUE(reader.read_line(events));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].time_us, 5000u);
    // A wrong line adds none of its keys, and the reader reads no further.
    EXPECT_FALSE(reader.read_line(events));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(reader.error(), "line 4: unknown key 'f13'");
    EXPECT_FALSE(reader.read_line(events));
    EXPECT_EQ(events.size(), 3u);
}

// A script that cannot be read on is an error, not its end.
TEST(HeadlessScript, AReadThatFailsIsAnErrorAtItsLine) {
    FailingAfter source("key a\nkey b");
    std::istream input(&source);
    platform::ScriptReader reader(input);
    std::vector<platform::ScriptEvent> events;
    EXPECT_TRUE(reader.read_line(events));
    EXPECT_FALSE(reader.read_line(events));
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.error(), "line 2: cannot be read");
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
