#include <gtest/gtest.h>

#include <filesystem>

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
