#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
                   Case{"", "wait 1\nfrob\n", "line 2: unknown command"}}) {
        test_support::ToolResult result = run_tool(c.arguments, c.script);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_NE(result.stderr_text.find(c.message), std::string::npos) << result.stderr_text;
    }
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
