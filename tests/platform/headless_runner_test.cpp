#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>

#include "platform/headless/headless.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;

namespace {

using test_support::read_file;
using test_support::run_tool;

class HeadlessRunnerTest : public ::testing::Test {
protected:
    test_support::ScratchDir scratch;
};

TEST_F(HeadlessRunnerTest, OptionsAndScriptErrorsEndWithStatus2) {
    struct Case {
        const char* arguments;
        const char* script;
        const char* message;
    };
    for (Case c : {Case{"--hundredths 100", "", "--hundredths"}, Case{"--equipment 0x10000", "", "--equipment"},
                   Case{"--limit-ms x", "", "--limit-ms"}, Case{"--colour", "", "unknown option"},
                   Case{"--set", "", "--set: a setting is given as NAME=VALUE"},
                   Case{"--set escape=back", "", "--set: escape takes quit or menu, not 'back'"},
                   Case{"--set size=2", "", "--set: there is no setting 'size'"},
                   Case{"", "wait 1\nfrob\n", "line 2: unknown command"},
                   Case{"", "\x1b]0;owned\x07\x1b[2J\n", "line 1: unknown command '\\x1b]0;owned\\x07\\x1b[2J'"},
                   Case{"--\x1b[2J", "", "unknown option --\\x1b[2J"}}) {
        test_support::ToolResult result = run_tool(c.arguments, c.script);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_NE(result.stderr_text.find(c.message), std::string::npos) << result.stderr_text;
        EXPECT_EQ(result.stderr_text.find('\x1b'), std::string::npos) << result.stderr_text;
    }
}

// The script is read as the run reaches its lines: a bad line stops the run there, status 2
// and no final screen, unless the time limit comes first.
TEST_F(HeadlessRunnerTest, ABadLineShowsWhenTheRunReachesIt) {
    scratch.copy_project_data();
    fs::create_directory("dumps");
    struct Case {
        const char* script;
        int status;
        const char* message;
        bool game_started;
    };
    for (Case c : {Case{"frob\nwait 100\n", 2, "script line 1: unknown command 'frob'", false},
                   Case{"wait 1000\ndump early\nwait 1\nkey f13\n", 2, "script line 4: unknown key 'f13'", true},
                   Case{"wait 5000\nfrob\n", 124, "time limit", true}}) {
        SCOPED_TRACE(c.script);
        fs::remove_all("dumps");
        fs::create_directory("dumps");
        test_support::ToolResult result = run_tool("--limit-ms 2000 --out dumps", c.script);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.stderr_text.find(c.message), std::string::npos) << result.stderr_text;
        EXPECT_EQ(!result.stdout_text.empty(), c.game_started) << result.stdout_text;
        // The dumps before the bad line are written; the final one is not.
        EXPECT_EQ(fs::exists("dumps/early.png"), std::string(c.script).find("dump early") != std::string::npos);
        EXPECT_EQ(fs::exists("dumps/final.png"), c.status != 2);
    }
}

// Hands out a beginning, then "wait 1" lines for ever, and counts those it gave.
class EndlessWaits : public std::streambuf {
public:
    explicit EndlessWaits(std::string start) : line_(std::move(start)) {}
    size_t waits_given = 0;

protected:
    int_type underflow() override {
        while (gptr() == egptr()) {
            if (started_) {
                line_ = "wait 1\n";
                ++waits_given;
            }
            started_ = true;
            setg(line_.data(), line_.data(), line_.data() + line_.size());
        }
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string line_;
    bool started_ = false;
};

// A script that never ends is read only as far as the time limit, whether the program polls
// or waits for a key; a script that has ended while the program waits for a key stops it.
TEST_F(HeadlessRunnerTest, AnEndlessScriptIsReadOnlyAsFarAsTheTimeLimit) {
    scratch.copy_project_data();
    const std::string to_the_pause = "wait 9000\nkey space space space\nwait 1000\nkey n\nwait 1000\nkey p\n";
    struct Case {
        std::string start;
        bool endless;
        uint64_t limit_ms;
        int status;
    };
    for (const Case& c : {Case{"", true, 1000, headless::status_time_limit},
                          Case{to_the_pause, true, 20000, headless::status_time_limit},
                          Case{to_the_pause, false, 20000, headless::status_no_more_keys}}) {
        SCOPED_TRACE(c.start + (c.endless ? "and waits for ever" : ""));
        fs::remove("highscor.dat");
        EndlessWaits endless(c.start);
        std::stringbuf finite(c.start);
        std::istream script(c.endless ? static_cast<std::streambuf*>(&endless) : &finite);
        headless::Options options;
        options.limit_ms = c.limit_ms;
        options.echo_stdout = false;
        EXPECT_EQ(headless::run(options, script), c.status);
        // One wait past the limit is read to know that the script goes on beyond it.
        if (c.endless) {
            EXPECT_LE(endless.waits_given, c.limit_ms + 1);
        }
        EXPECT_TRUE(fs::is_regular_file("final.png"));
    }
}

// The runner reads standard input as the run goes: an endless pipe ends at the time limit.
TEST_F(HeadlessRunnerTest, AnEndlessPipeEndsAtTheTimeLimit) {
    scratch.copy_project_data();
    fs::create_directory("dumps");
    // A runner that read the whole script first would never end; it is killed (137) after a minute.
    std::string command = std::string("yes 'wait 1' | timeout -s KILL 60 ") + TARVEL_HEADLESS_BINARY +
                          " --limit-ms 1000 --out dumps - >tool.stdout 2>tool.stderr";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), headless::status_time_limit);
    EXPECT_NE(read_file("tool.stderr").find("time limit of 1000 ms"), std::string::npos) << read_file("tool.stderr");
    EXPECT_TRUE(fs::is_regular_file("dumps/final.png"));
}

// The dumps go into --out and nowhere else: a name that would lead out of it, or an empty
// --out (which would put them at the root), is refused before the game starts.
TEST_F(HeadlessRunnerTest, DumpsOutsideTheOutputDirectoryAreRefused) {
    fs::create_directories("out/inner");
    fs::create_directory("victimdir");
    std::ofstream("victimdir/notes.txt") << "kept";
    struct Case {
        const char* arguments;
        const char* script;
        const char* message;
    };
    for (Case c : {Case{"--out out/inner", "dump ../../victimdir/notes\n", "line 1: a dump's name"},
                   Case{"--out out", "wait 10\ndump inner/x\n", "line 2: a dump's name"},
                   Case{"--out out", "dump ..\n", "line 1: a dump's name"},
                   Case{"--out ''", "", "--out takes a directory"}}) {
        test_support::ToolResult result = run_tool(c.arguments, c.script);
        EXPECT_EQ(result.status, 2) << c.script;
        EXPECT_NE(result.stderr_text.find(c.message), std::string::npos) << result.stderr_text;
    }
    EXPECT_EQ(read_file("victimdir/notes.txt"), "kept");
    EXPECT_TRUE(fs::is_empty("out/inner"));
    EXPECT_FALSE(fs::exists("out/x.png"));
    EXPECT_FALSE(fs::exists("final.png"));
}

// A run that ends well but could not write its screens says so and does not end with 0.
TEST_F(HeadlessRunnerTest, ADumpThatCannotBeWrittenMakesTheStatusNonZero) {
    scratch.copy_project_data();
    std::ofstream("a_file") << "not a directory";
    for (const char* out : {"a_file", "missing"}) {
        test_support::ToolResult result =
            run_tool(std::string("--out ") + out, "key space\nkey space\nkey space\nwait 2000\ndump menu\nkey esc\n");
        EXPECT_EQ(result.status, headless::status_dump_failed) << out;
        for (const char* name : {"/menu", "/final"})
            EXPECT_NE(result.stderr_text.find(std::string("cannot write the dump ") + out + name), std::string::npos)
                << result.stderr_text;
    }
}

TEST_F(HeadlessRunnerTest, TimeLimitStopsTheRunWithStatus124AndAFinalDump) {
    fs::create_directory("dumps");
    test_support::ToolResult result = run_tool("--limit-ms 300 --out dumps --equipment 0x0003", "wait 100\ndump early\n");
    EXPECT_EQ(result.status, 124);
    EXPECT_NE(result.stderr_text.find("time limit"), std::string::npos);
    // The hardware lines of the equipment word went to standard output before the stop.
    EXPECT_EQ(result.stdout_text.rfind("┌ Co-processor detected\n┌ Floppy disk drive : 1\n", 0), 0u);
    for (const char* name : {"early", "final"})
        for (const char* extension : {".png", ".txt", ".attr"})
            EXPECT_TRUE(fs::is_regular_file(fs::path("dumps") / (std::string(name) + extension))) << name << extension;
    // At 100 ms the start-up report is on the text screen; at the stop the 500 ms pause still runs.
    EXPECT_EQ(read_file("dumps/early.txt").rfind("Tarvel 2", 0), 0u);
    std::string attributes = read_file("dumps/final.attr");
    EXPECT_EQ(attributes.size(), 25u * 161u);
    EXPECT_EQ(attributes.substr(0, 4), "0707");
}

TEST_F(HeadlessRunnerTest, InProcessRunsRepeatFromAFreshStart) {
    headless::Options options;
    options.limit_ms = 200;
    test_support::RunResult first = test_support::run_program("", options);
    fs::remove("highscor.dat");  // made by the first run
    test_support::RunResult second = test_support::run_program("", options);
    EXPECT_EQ(first.status, headless::status_time_limit);
    EXPECT_EQ(first.console_text, second.console_text);
    EXPECT_EQ(first.stdout_text, second.stdout_text);
}

}  // namespace
