/*
 * Gives tests a private current directory, a freshly started headless machine and two ways to run
 * the whole program. In process, a script is parsed and passed to the machine, whose captured text
 * is then collected; through the binary, the script and both outputs travel as files in the
 * current directory. The current directory and the machine's state belong to the whole process, so
 * two fixtures cannot be in use at once.
 */
#include "support/headless_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell/program.h"

namespace fs = std::filesystem;

namespace test_support {

ScratchDir::ScratchDir() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "tarvel2-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
    fs::current_path(path_);
}

ScratchDir::~ScratchDir() {
    // Errors are dropped here because a destructor must not throw.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    // Tests may leave read-only directories behind; open them up before removing.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    // The iterator yields what is inside the directory but not the directory itself, which needs
    // its own permissions back.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void ScratchDir::copy_project_data() const {
    fs::copy(fs::path(TARVEL_SOURCE_DIR) / "data", path_ / "data", fs::copy_options::recursive);
}

void HeadlessTest::SetUp() { restart(); }

void HeadlessTest::TearDown() { reset_program_state(); }

headless::Options HeadlessTest::quiet_options() {
    headless::Options options;
    options.echo_stdout = false;
    return options;
}

void HeadlessTest::restart(const std::string& script_text, headless::Options options) {
    options.out_dir = scratch.path().string();
    headless::start(options, parse_or_fail(script_text));
}

platform::Script parse_or_fail(const std::string& script_text) {
    platform::Script script;
    std::string error;
    // EXPECT lets a function with a return value report the failure; the caller goes on with
    // whatever was parsed.
    EXPECT_TRUE(platform::parse_script(script_text, script, error)) << error;
    return script;
}

RunResult run_program(const std::string& script_text, headless::Options options) {
    options.echo_stdout = false;
    RunResult result;
    result.status = headless::run(options, parse_or_fail(script_text));
    result.stdout_text = headless::stdout_text();
    result.console_text = headless::console_text();
    result.console_attributes = headless::console_attributes();
    return result;
}

ToolResult run_tool(const std::string& arguments, const std::string& script_text) {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the command reads it.
    std::ofstream("script.txt") << script_text;
    std::string command = std::string(TARVEL_HEADLESS_BINARY) + " " + arguments +
                          " script.txt >tool.stdout 2>tool.stderr";
    int raw = std::system(command.c_str());
    ToolResult result;
    // An exit with 3 gives 3; a run ended by a signal gives -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.stdout_text = read_file("tool.stdout");
    result.stderr_text = read_file("tool.stderr");
    return result;
}

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

std::string console_row(const std::string& console_text, int row) {
    std::istringstream lines(console_text);
    std::string line;
    // Row 1 takes one pass and returns the first line; row 0 returns an empty string.
    for (int i = 0; i < row && std::getline(lines, line); ++i) {
    }
    return line;
}

}  // namespace test_support
