// Replays: proved by tarvel2-headless --verify, bad files refused, nothing of the player's
// written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/memory_files.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ts = test_support;

struct Verified {
    int status;
    std::string out;
    std::string err;
};

Verified verify(const std::string& path) {
    std::string command = std::string(TARVEL_HEADLESS_BINARY) + " --verify '" + path + "' >verify.out 2>verify.err";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ts::read_file("verify.out"), ts::read_file("verify.err")};
}

// A session as the window writes it: three keys cut the intro short, a game is raised to level
// 3 and left with Esc, with 0 points.
std::string replay(const std::string& end = "end score=0 level=3\n", const std::string& first = "tarvel2-replay 1\n") {
    return first +
           "machine hundredths=7 equipment=0x0022\nscores none\nset escape=menu\nset keys=1998\n"
           "wait 600\nkey x x x\nwait 100\nkey n\nwait 1\nbegin\nwait 300\nkey + +\nwait 100\nkey esc\nwait 1\n" +
           end;
}

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { ts::write_test_pictures(); }
    ts::ScratchDir scratch;
};

TEST_F(ReplayTest, VerifyTellsEachGameAndWhetherItIsAsRecorded) {
    struct Case {
        const char* what;
        std::string text;
        int status;
        const char* out;
    };
    std::string two_games = replay("end score=0 level=3\nkey n\nwait 1\nbegin\nwait 100\nkey esc\nwait 1\nend score=0 level=1\n");
    const Case cases[] = {
        {"as recorded", replay(), 0, "game 1: 0 points at level 3, as recorded\n"},
        {"another level", replay("end score=0 level=4\n"), 1, "game 1: 0 points at level 3; recorded 0 points at level 4\n"},
        {"another score", replay("end score=10 level=3\n"), 1, "game 1: 0 points at level 3; recorded 10 points at level 3\n"},
        {"two games", two_games, 0,
         "game 1: 0 points at level 3, as recorded\ngame 2: 0 points at level 1, as recorded\n"},
        // The replay says a second game ends that the run never plays.
        {"a game too many", replay("end score=0 level=3\nwait 5000\nend score=5 level=1\n"), 1,
         "game 1: 0 points at level 3, as recorded\ngame 2: did not end; recorded 5 points at level 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("game.replay", c.text);
        Verified verified = verify("game.replay");
        EXPECT_EQ(verified.status, c.status) << verified.err;
        EXPECT_EQ(verified.out, c.out);
    }
    // Nothing was written: no score file, no dump.
    EXPECT_FALSE(fs::exists("highscor.dat"));
    EXPECT_FALSE(fs::exists("final.png"));
}

TEST_F(ReplayTest, AFileThatIsNoReplayIsRefusedWithStatus2) {
    struct Case {
        const char* what;
        const char* path;
        std::string message;
    };
    write("script.txt", "wait 600\nkey x x x\n");
    write("future.replay", replay("end score=0 level=3\n", "tarvel2-replay 2\n"));
    write("cut.replay", replay(""));
    write("garbage.replay", std::string("\x7f" "ELF\x01\x02\x00\xff\xfe garbage\n", 18));
    write("empty.replay", "");
    write("terminal.replay", "\x1b]0;owned\x07" + std::string(100, 'x') + "\ntarvel2-replay 1\n");
    write("late.replay", "tarvel2-replay 1\nwait 5\nmachine hundredths=1 equipment=0\n");
    fs::create_directory("directory.replay");
    mkfifo("pipe.replay", 0644);
    {
        std::ofstream huge("huge.replay");
        huge << "tarvel2-replay 1\n";
    }
    ASSERT_EQ(truncate("huge.replay", 65 * 1024 * 1024), 0);
    fs::create_symlink("/dev/zero", "zero.replay");
    write("setup.replay", replay("key f10\nwait 1\nend score=0 level=3\n"));
    write("window.replay", "tarvel2-replay 1\nset fullscreen=yes\nwait 1\nend score=0 level=1\n");
    write("long.replay", "tarvel2-replay 1\nwait 1\n" + std::string(5000, 'x') + "\nend score=0 level=1\n");
    write("forever.replay", "tarvel2-replay 1\nwait 1099511627776\nkey x\nend score=0 level=1\n");
    write("signed.replay", replay("end score=0 level=3\n", "tarvel2-replay 1\nscores -1" + std::string(398, '0') + "\n"));
    const Case cases[] = {
        {"the setup screen asked for", "setup.replay", "line 17: key f10 asks for the setup screen"},
        {"a window's setting", "window.replay", "line 2: a replay sets only what changes the game, not fullscreen"},
        {"a line too long", "long.replay", "line 3: longer than a line may be (4096 bytes)"},
        {"a wait past a day", "forever.replay", "line 2: the script would run past 86400000 ms (a day)"},
        {"a sign among the score file's bytes", "signed.replay", "line 2: scores takes"},
        {"a name that would drive the terminal", "\x1b]0;owned\x07.replay", "\\x1b]0;owned\\x07.replay cannot be read"},
        {"a script", "script.txt", "script.txt is not a replay: its first line is 'wait 600'\n"},
        {"empty", "empty.replay", "empty.replay is not a replay: it is empty\n"},
        {"a first line that would drive the terminal", "terminal.replay",
         "is not a replay: its first line is '\\x1b]0;owned\\x07" + std::string(44, 'x') + "...'\n"},
        {"a future version", "future.replay", "a replay of version 2, newer than this program reads (1)"},
        {"cut", "cut.replay", "is cut"},
        {"garbage", "garbage.replay", "is not a replay: its first line is '\\x7fELF\\x01\\x02\\x00\\xff\\xfe garbage'\n"},
        {"a header after the session began", "late.replay", "line 3: machine comes before"},
        {"missing", "missing.replay", "cannot be read"},
        {"a directory", "directory.replay", "is a directory"},
        {"a pipe, never waited on", "pipe.replay", "is not a file"},
        {"huge", "huge.replay", "is larger than any replay"},
        {"a link to a device", "zero.replay", "is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Verified verified = verify(c.path);
        EXPECT_EQ(verified.status, 2);
        EXPECT_NE(verified.err.find(c.message), std::string::npos) << verified.err;
        EXPECT_EQ(verified.out, "");
        EXPECT_EQ(verified.err.find('\x1b'), std::string::npos) << verified.err;
    }
    // A link to a good replay is as good as the replay.
    write("game.replay", replay());
    fs::create_symlink("game.replay", "link.replay");
    EXPECT_EQ(verify("link.replay").status, 0);
}

// Every file below the directory, with its size and contents' time: what a run may not change.
std::string directory_listing(const fs::path& directory) {
    std::string listing;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        listing += entry.path().string();
        if (entry.is_regular_file())
            listing += " " + std::to_string(entry.file_size()) + " " +
                       std::to_string(entry.last_write_time().time_since_epoch().count());
        listing += "\n";
    }
    return listing;
}

// --verify writes nothing anywhere: not with a replay that brings a score file, not with one that
// brings none (whose game then finds none), not beside a score file of the player's.
TEST_F(ReplayTest, VerifyWritesNothingWhateverTheReplayHolds) {
    std::string without_scores = replay();
    without_scores.erase(without_scores.find("scores none\n"), 12);
    std::string table = ts::table_bytes(ts::default_table());
    struct Case {
        const char* what;
        std::string text;
        bool players_scores;
    };
    const Case cases[] = {
        {"scores none", replay(), false},
        {"no scores line", without_scores, false},
        {"no scores line, beside the player's", without_scores, true},
    };
    fs::create_directory("home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("highscor.dat");
        if (c.players_scores) write("highscor.dat", table);
        write("home/game.replay", c.text);
        std::string before = directory_listing(".");
        // The player's own directories are the scratch one's too, so that nothing goes there unseen.
        std::string command = "HOME=\"$PWD/home\" XDG_CONFIG_HOME=\"$PWD/home\" XDG_DATA_HOME=\"$PWD/home\" " +
                              std::string(TARVEL_HEADLESS_BINARY) + " --verify home/game.replay >home/out 2>home/err";
        int raw = std::system(command.c_str());
        fs::path here = fs::current_path();
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << ts::read_file("home/err");
        EXPECT_EQ(ts::read_file("home/out"), "game 1: 0 points at level 3, as recorded\n");
        fs::remove("home/out");
        fs::remove("home/err");
        EXPECT_EQ(directory_listing("."), before);
        EXPECT_EQ(fs::current_path(), here);
        if (c.players_scores) {
            EXPECT_EQ(ts::read_file("highscor.dat"), table);
        }
    }
}

// Without its pictures the game could only say that one is missing: --verify says which, status 2.
TEST_F(ReplayTest, VerifyWithoutThePicturesSaysWhichAreMissing) {
    write("game.replay", replay());
    fs::remove("data/menu.pcx");
    Verified verified = verify("game.replay");
    EXPECT_EQ(verified.status, 2);
    EXPECT_NE(verified.err.find("the game's pictures are missing here: data/menu.pcx"), std::string::npos)
        << verified.err;
    EXPECT_EQ(verified.out, "");
    fs::remove_all("data");
    verified = verify("game.replay");
    EXPECT_EQ(verified.status, 2);
    EXPECT_NE(verified.err.find("data/korlogo.pcx"), std::string::npos) << verified.err;
    EXPECT_FALSE(fs::exists("highscor.dat"));
}

// A picture that is there but is no PCX stops the game before any of the replay is played: the
// replay is not said to differ from what it records; --verify says what the game says, status 2.
TEST_F(ReplayTest, VerifyWithAPictureTheGameCannotTakeSaysWhy) {
    std::string english = replay();
    english.insert(english.find("wait 600\n"), "set language=en\n");
    struct Case {
        const char* what;
        const char* picture;
        std::string bytes;
        std::string text;
        const char* said;
    };
    const Case cases[] = {
        {"all zeros", "data/menu.pcx", std::string(2000, '\0'), replay(), "data/menu.pcx n'est pas une PCX."},
        {"a text", "data/fond.pcx", "hello\n", replay(), "data/fond.pcx n'est pas une PCX."},
        {"the English one, all zeros", "data/en/menu.pcx", std::string(2000, '\0'), english,
         "data/en/menu.pcx is not a PCX picture."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ts::write_test_pictures();
        fs::create_directories("data/en");
        write(c.picture, c.bytes);
        write("game.replay", c.text);
        Verified verified = verify("game.replay");
        EXPECT_EQ(verified.status, 2);
        EXPECT_EQ(verified.out, "");
        EXPECT_NE(verified.err.find(std::string("the game cannot run with the pictures here: ") + c.said),
                  std::string::npos)
            << verified.err;
        fs::remove_all("data/en");
    }
}

// A replay is read as it is played: verifying a large one takes no more memory than a small one.
TEST_F(ReplayTest, VerifyHoldsNoWholeReplayInMemory) {
    std::string text = "tarvel2-replay 1\nscores none\nwait 600\n";
    const std::string line = "type " + std::string(2000, 'x') + "\n";
    while (text.size() < 4 * 1024 * 1024) text += line;
    write("large.replay", text + "wait 1\nend score=0 level=1\n");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The sanitizer's quarantine of freed memory would hide what is held.
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + ":quarantine_size_mb=0").c_str(), 1);
        if (!std::freopen("verify.out", "w", stdout) || !std::freopen("verify.err", "w", stderr)) _exit(126);
        execl(TARVEL_HEADLESS_BINARY, TARVEL_HEADLESS_BINARY, "--verify", "large.replay", nullptr);
        _exit(127);
    }
    int raw = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &raw, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1) << ts::read_file("verify.err");
    EXPECT_EQ(ts::read_file("verify.out"), "game 1: did not end; recorded 0 points at level 1\n");
    // Held whole, its events would take about 200 times its size.
    EXPECT_LT(usage.ru_maxrss, 128 * 1024) << "KiB at most";
}

// Played as a script, a replay starts from its own score file, kept in memory: the table the
// session found shows, and the directory's own file is neither read nor written.
TEST_F(ReplayTest, APlainRunOfAReplayTakesItsScoresFromItAndWritesNone) {
    HighScoreTable table = ts::default_table();
    table[0] = ts::score_entry(999999, 42, "Replayed      ");
    std::string bytes = ts::table_bytes(table);
    std::string hex;
    for (unsigned char byte : bytes) {
        static constexpr char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    write("highscor.dat", ts::table_bytes(ts::default_table()));
    std::string text = "tarvel2-replay 1\nmachine hundredths=0 equipment=0x0022\nscores " + hex +
                       "\nwait 600\nkey x x x\nwait 100\nkey h\nwait 200\ndump table\nkey q\nwait 100\nkey q\n";
    ts::ToolResult result = ts::run_tool("--limit-ms 5000", text);
    EXPECT_EQ(result.status, 0) << result.stderr_text;
    EXPECT_EQ(ts::read_file("highscor.dat"), ts::table_bytes(ts::default_table()));
    // The replay's table, not the directory's, is the one shown.
    ts::write_table_file(bytes);
    headless::Options options;
    options.limit_ms = 5000;
    options.out_dir = ".";
    ts::run_program("wait 600\nkey x x x\nwait 100\nkey h\nwait 200\ndump expected\nkey q\nwait 100\nkey q\n", options);
    EXPECT_EQ(ts::read_dump_pixels("table.png"), ts::read_dump_pixels("expected.png"));
}

TEST_F(ReplayTest, MemoryFilesAreReadAndSavedWithoutTheDisk) {
    platform::memory_file_give("kept.dat", false, "");
    EXPECT_EQ(platform::open_regular_file("kept.dat"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(platform::update_file("kept.dat", 4, [](uint8_t* bytes, bool found) {
        EXPECT_FALSE(found);
        bytes[0] = 'T';
    }));
    std::FILE* file = platform::open_regular_file("kept.dat");
    ASSERT_NE(file, nullptr);
    char read[8] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof read, file), 4u);
    std::fclose(file);
    EXPECT_EQ(read[0], 'T');
    EXPECT_FALSE(fs::exists("kept.dat"));
    platform::memory_files_forget();
    EXPECT_EQ(platform::open_regular_file("kept.dat"), nullptr);
}

}  // namespace
