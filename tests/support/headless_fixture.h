// What the tests share: a scratch directory to run the game in, the headless machine
// started fresh, and whole-program runs in process or through the tarvel2-headless binary.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"

namespace test_support {

// A fresh empty directory that is the current directory while the object lives.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Copies the project's data/ pictures here.
    void copy_project_data() const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// A test in its own scratch directory, on a fresh headless machine (not running the program).
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh machine with this script and options (output into the scratch directory).
    void restart(const std::string& script_text = "", headless::Options options = quiet_options());
    static headless::Options quiet_options();

    ScratchDir scratch;
};

platform::Script parse_or_fail(const std::string& script_text);

// The whole program in this process.
struct RunResult {
    int status;
    std::string stdout_text;
    std::string console_text;
    std::string console_attributes;
};
RunResult run_program(const std::string& script_text, headless::Options options = {});

// The tarvel2-headless binary, in the current directory, with its standard output and error.
struct ToolResult {
    int status;
    std::string stdout_text;
    std::string stderr_text;
};
ToolResult run_tool(const std::string& arguments, const std::string& script_text);

std::string read_file(const std::filesystem::path& path);
// A row of the console dump, counted from 1.
std::string console_row(const std::string& console_text, int row);

}  // namespace test_support
