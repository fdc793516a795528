// The save survives being killed at any moment: a child saves two tables in turn, as fast
// as it can, and is killed with SIGKILL after a random delay, hundreds of times over.
// "highscor.dat" must then always hold one of the two tables whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/files/file_writing.h"
#include "platform/headless/headless.h"
#include "scores/high_score_file.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ts = test_support;

constexpr int kills = 600;

HighScoreTable second_table() {
    HighScoreTable table = ts::default_table();
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
        table[i] = ts::score_entry(2000000 - 1000 * i, static_cast<uint8_t>(30 - i), "Nouveau " + std::to_string(i));
    }
    return table;
}

class KillSafeSaveTest : public ts::HeadlessTest {};

TEST_F(KillSafeSaveTest, FileIsAlwaysTheOldTableOrTheNewOne) {
    const HighScoreTable tables[2] = {ts::default_table(), second_table()};
    const std::string bytes[2] = {ts::table_bytes(tables[0]), ts::table_bytes(tables[1])};
    ts::write_table_file(bytes[0]);
    load_high_scores(0);

    // How long one save takes here, so that the kills fall anywhere in a save.
    auto start = std::chrono::steady_clock::now();
    constexpr int timed_saves = 20;
    for (int i = 0; i < timed_saves; ++i) save_high_scores();
    const auto save_time = (std::chrono::steady_clock::now() - start) / timed_saves;
    const auto longest_delay = std::chrono::duration_cast<std::chrono::microseconds>(save_time * 6).count() + 50;

    std::mt19937 generator(20260);
    std::uniform_int_distribution<long> delay_us(0, longest_delay);
    int seen[2] = {0, 0};
    int temporary_left = 0;
    for (int kill_count = 0; kill_count < kills; ++kill_count) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned turn = 0;; ++turn) {
                high_scores = tables[turn % 2];
                save_high_scores();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(generator)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        std::string now = ts::read_file("highscor.dat");
        ASSERT_EQ(now.size(), 200u) << "after kill " << kill_count;
        ASSERT_TRUE(now == bytes[0] || now == bytes[1]) << "after kill " << kill_count << " the file is neither table";
        ++seen[now == bytes[1]];
        for (const auto& entry : fs::directory_iterator("."))
            temporary_left += entry.path().filename().string().rfind("highscor.dat.new-", 0) == 0;
    }
    // Both tables were there at one kill or another: the kills fell all through the saves.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    RecordProperty("old_table_after_kill", seen[0]);
    RecordProperty("new_table_after_kill", seen[1]);
    RecordProperty("temporary_left_after_kill", temporary_left);

    // A temporary a kill left behind is in no later save's way: each save makes its own.
    std::ofstream("highscor.dat.new", std::ios::binary) << "left by a killed save";
    load_high_scores(0);
    EXPECT_EQ(ts::table_bytes(high_scores), ts::read_file("highscor.dat"));
    high_scores = tables[1];
    save_high_scores();
    EXPECT_EQ(ts::read_file("highscor.dat"), bytes[1]);
    EXPECT_EQ(ts::read_file("highscor.dat.new"), "left by a killed save");
    EXPECT_EQ(headless::stderr_text(), "");
}

// A game killed while it holds the lock leaves its lock file, but not its lock: the next save
// goes through at once and takes the file away.
TEST_F(KillSafeSaveTest, ALockLeftByAKilledGameBlocksNobody) {
    ts::write_table_file(ts::table_bytes(ts::default_table()));
    load_high_scores(0);
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FileLock lock("highscor.dat.lock");
        char byte = lock.held() ? 'y' : 'n';
        if (write(held[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    close(held[0]);
    close(held[1]);
    ASSERT_EQ(byte, 'y');
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    ASSERT_TRUE(fs::exists("highscor.dat.lock"));

    high_scores = second_table();
    save_high_scores();
    EXPECT_EQ(ts::read_file("highscor.dat"), ts::table_bytes(second_table()));
    EXPECT_FALSE(fs::exists("highscor.dat.lock"));
    EXPECT_EQ(headless::stderr_text(), "");
}

}  // namespace
