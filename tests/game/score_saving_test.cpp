// Two games in one directory, saving at once: the first is held (by strace) for a while
// just before its new file takes the name, and the second saves meanwhile. Both entries
// must be in the table afterwards, and highscor.dat must never be seen cut.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ts = test_support;

// The intro cut short, a game taken to level 100 and lost by itself, the name typed.
std::string lost_game_typing(const std::string& name) {
    std::string script = "wait 1\n";
    for (int i = 0; i < 3; ++i) script += "wait 200\nkey space\n";
    script += "wait 500\nkey n\nwait 500\n";
    for (int i = 0; i < 8; ++i) script += "key + + + + + + + + + + + + + +\nwait 20\n";
    script += "wait 60000\ntype " + name + "\nkey enter x q\n";
    return script;
}

// tarvel2-headless on the script in the current directory; with a delay, every rename it
// makes waits that long first.
pid_t start_game(const std::string& script_name, long rename_delay_us) {
    pid_t child = fork();
    if (child != 0) return child;
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    // LeakSanitizer cannot run under a tracer.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (rename_delay_us > 0) {
        std::string inject = "inject=rename:delay_enter=" + std::to_string(rename_delay_us);
        execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename", "-e", inject.c_str(),
               TARVEL_HEADLESS_BINARY, script_name.c_str(), static_cast<char*>(nullptr));
    } else {
        execl(TARVEL_HEADLESS_BINARY, TARVEL_HEADLESS_BINARY, script_name.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
}

int wait_for(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool own_temporary_exists() {
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().rfind("highscor.dat.new-", 0) == 0) return true;
    return false;
}

TEST(ScoreSaving, TwoGamesSavingAtOnceKeepBothEntriesAndNeverCutTheFile) {
    ts::ScratchDir scratch;
    ts::write_test_pictures();
    // Low scores, so that both games' equal scores enter the table.
    HighScoreTable low;
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) low[i] = ts::score_entry(10 - i, 1, "Low           ");
    ts::write_table_file(ts::table_bytes(low));
    {
        std::ofstream("first.txt") << lost_game_typing("First");
        std::ofstream("second.txt") << lost_game_typing("Second");
    }

    std::atomic<bool> running = true;
    std::atomic<size_t> shortest = 200;
    std::thread watcher([&] {
        while (running) {
            size_t size = ts::read_file("highscor.dat").size();
            if (size < shortest) shortest = size;
        }
    });

    pid_t first = start_game("first.txt", 1500000);
    // The first game's new file is written and waits for its rename: the second saves now.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!own_temporary_exists() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool first_held = own_temporary_exists();
    pid_t second = start_game("second.txt", 0);
    int second_status = wait_for(second);
    int first_status = wait_for(first);
    running = false;
    watcher.join();

    ASSERT_TRUE(first_held) << "the first game never came to its save";
    EXPECT_EQ(first_status, 0);
    EXPECT_EQ(second_status, 0);
    EXPECT_EQ(shortest, 200u) << "highscor.dat was seen cut";
    std::string saved = ts::read_file("highscor.dat");
    ASSERT_EQ(saved.size(), 200u);
    size_t first_at = saved.find("First");
    size_t second_at = saved.find("Second");
    EXPECT_NE(first_at, std::string::npos) << "the first game's entry is lost";
    EXPECT_NE(second_at, std::string::npos) << "the second game's entry is lost";
    // Equal scores: the entry saved first stays above.
    EXPECT_LT(first_at, second_at);
    EXPECT_FALSE(own_temporary_exists());
}

}  // namespace
