// The shelf of replays: a name of its own for every game, even two that end in the same second
// with the same score and name; the replays kept chosen by when they were written, the one just
// written and those of the table's entries always among them.
#include "platform/sessions/replay_shelf.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/headless_fixture.h"
#include "support/racing_games.h"

namespace {

namespace fs = std::filesystem;
namespace ts = test_support;

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every name in the directory, whatever it is.
std::set<std::string> names_in(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

// 2026-12-25 13:04:05, local time.
std::time_t christmas() {
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 25;
    when.tm_hour = 13;
    when.tm_min = 4;
    when.tm_sec = 5;
    when.tm_isdst = -1;
    return std::mktime(&when);
}

class ReplayShelfTest : public ts::HeadlessTest {};

// Games that end in the same second with the same score and name, at the same moment, each keep
// their own replay; a file that has the first name already is never written over.
TEST_F(ReplayShelfTest, GamesOfTheSameSecondScoreAndNameKeepAReplayEach) {
    struct Case {
        const char* what;
        bool taken;  // the first name of that second is a file already
    };
    const Case cases[] = {{"an empty shelf", false}, {"the first name taken", true}};
    const std::string first = "2026-12-25_13-04-05_12600_Zed.replay";
    constexpr int games = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 20 && !HasFailure(); ++round) {
            fs::remove_all("replays");
            if (c.taken) {
                fs::create_directory("replays");
                write("replays/" + first, "theirs");
            }
            std::vector<std::function<bool()>> shelving;
            for (int game = 0; game < games; ++game)
                shelving.push_back([game] {
                    return platform::shelve_replay("game " + std::to_string(game), 12600, "Zed", {}, "replays",
                                                   christmas());
                });
            ASSERT_TRUE(ts::race(shelving));

            std::set<std::string> texts;
            for (const std::string& file : platform::shelved_replays("replays"))
                texts.insert(ts::read_file("replays/" + file));
            std::set<std::string> expected;
            for (int game = 0; game < games; ++game) expected.insert("game " + std::to_string(game));
            if (c.taken) expected.insert("theirs");
            EXPECT_EQ(texts, expected) << "round " << round;
            std::set<std::string> names = names_in("replays");
            EXPECT_EQ(names.size(), expected.size()) << "round " << round << ": a temporary or a lock is left";
            EXPECT_TRUE(names.count(first));
            if (c.taken) {
                EXPECT_EQ(ts::read_file("replays/" + first), "theirs");
            }
        }
    }
}

// Sixty older replays, named for dates to come, every second one the "-2" of the one before:
// the fifty written last stay by when they were written, whether the disk's times lie before
// the new replay's or after it (a clock set back); the new one always stays, and so do those of
// the table's entry, whose name is padded with spaces and ended by a zero byte.
TEST_F(ReplayShelfTest, TheReplaysWrittenLastStayWithTheNewOneAndTheTables) {
    struct Case {
        const char* what;
        long offset;  // of the older replays' times from now, in seconds
    };
    const Case cases[] = {{"written before", -86400}, {"written by a clock ahead", 86400}};
    const std::vector<platform::KeptEntry> table = {{0, std::string("Old          \0", 14)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("replays");
        fs::create_directory("replays");
        std::vector<std::string> older;
        for (int i = 0; i < 60; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "2099-01-01_00-%02d-00%s_%d_Old.replay", i / 2, i % 2 ? "-2" : "", i / 2);
            older.push_back(name);
            write("replays/" + older.back(), "x");
            // The i-th was written i seconds after the first.
            const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + c.offset + i, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, ("replays/" + older.back()).c_str(), times, 0), 0);
        }
        write("replays/notes.txt", "the player's own");

        ASSERT_TRUE(platform::shelve_replay("tarvel2-replay 1\n", 12600, "Zed", table, "replays", christmas()));

        const std::string written = "2026-12-25_13-04-05_12600_Zed.replay";
        EXPECT_EQ(ts::read_file("replays/" + written), "tarvel2-replay 1\n");
        // The newest: the one just written, then the 49 written last; then the table's two.
        std::vector<std::string> kept = {written};
        for (int i = 59; i >= 11; --i) kept.push_back(older[i]);
        kept.push_back(older[1]);
        kept.push_back(older[0]);
        std::vector<std::string> listed = platform::shelved_replays("replays");
        // Listed by their times: after a clock set back, the new one comes last.
        if (c.offset > 0) std::rotate(listed.begin(), listed.end() - 1, listed.end());
        EXPECT_EQ(listed, kept);
        std::set<std::string> names(kept.begin(), kept.end());
        names.insert("notes.txt");
        EXPECT_EQ(names_in("replays"), names);
    }
}

// A replay is one of a table's entry when their scores are the same and its name is the entry's
// as the table holds it: padded with spaces, ended by a zero byte or by its 14th character.
TEST_F(ReplayShelfTest, AReplayIsTheTablesWhenItsScoreAndNameAreAnEntrys) {
    struct Case {
        std::string entry;
        uint32_t score;
        bool kept;
    };
    const Case cases[] = {
        {"Zed", 12600, true},
        {"Zed           ", 12600, true},
        {std::string("Zed          \0", 14), 12600, true},
        {std::string("Zed\0 junk     ", 14), 12600, true},
        {"Zed           ", 12601, false},
        {"Zedd          ", 12600, false},
        {"              ", 12600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.entry));
        EXPECT_EQ(platform::replay_of_the_table("2026-12-25_13-04-05-2_12600_Zed.replay", {{c.score, c.entry}}),
                  c.kept);
    }
}

TEST_F(ReplayShelfTest, TheShelfNamesEachGamesReplayAndKeepsTheNewestAndTheTables) {
    std::time_t christmas_time = christmas();
    std::tm when{};
    localtime_r(&christmas_time, &when);
    EXPECT_EQ(platform::replay_file_name(when, 12600, "Zed"), "2026-12-25_13-04-05_12600_Zed.replay");
    EXPECT_EQ(platform::replay_file_name(when, 0, ""), "2026-12-25_13-04-05_0.replay");
    // A name never makes a path.
    EXPECT_EQ(platform::replay_file_name(when, 7, "../\x82 x", 2), "2026-12-25_13-04-05-2_7______x.replay");

    // Older replays on the shelf: one of a table's entry, others of games the table forgot.
    when.tm_year = 120;
    fs::create_directory("replays");
    for (int i = 0; i < 60; ++i) {
        when.tm_min = i;
        write("replays/" + platform::replay_file_name(when, static_cast<uint32_t>(i), "Old"), "x");
    }
    write("replays/notes.txt", "the player's own");
    std::vector<platform::KeptEntry> table = {{3, "Old           "}, {12600, "Zed"}};
    platform::shelve_replay("tarvel2-replay 1\n", 12600, "Zed", table);
    std::vector<std::string> kept = platform::shelved_replays();
    EXPECT_EQ(kept.size(), platform::replays_kept + 1);
    EXPECT_EQ(ts::read_file("replays/" + kept[0]), "tarvel2-replay 1\n");
    EXPECT_NE(kept[0].find("_12600_Zed.replay"), std::string::npos);
    EXPECT_TRUE(fs::exists("replays/2020-12-25_13-03-05_3_Old.replay"));   // the table's
    EXPECT_FALSE(fs::exists("replays/2020-12-25_13-04-05_4_Old.replay"));  // forgotten
    EXPECT_TRUE(fs::exists("replays/2020-12-25_13-59-05_59_Old.replay"));  // among the newest
    EXPECT_TRUE(fs::exists("replays/notes.txt"));
}

// A replay's file name gives back its date, score and name, which the page lists; names the
// shelf never gives are not replays.
TEST_F(ReplayShelfTest, TheShelfsNamesGiveBackTheirDateScoreAndName) {
    struct Case {
        const char* file;
        bool replay;
        const char* date;
        uint32_t score;
        const char* name;
    };
    const Case cases[] = {
        {"2026-12-25_13-04-05_12600_Zed.replay", true, "2026-12-25_13-04-05", 12600, "Zed"},
        {"2026-12-25_13-04-05-2_7______x.replay", true, "2026-12-25_13-04-05", 7, "_____x"},
        {"2026-12-25_13-04-05_0.replay", true, "2026-12-25_13-04-05", 0, ""},
        {"2026-12-25_13-04-05_4294967295_A.replay", true, "2026-12-25_13-04-05", 4294967295u, "A"},
        {"2026-12-25_13-04-05_4294967296_A.replay", false, "", 0, ""},
        {"2026-12-25_13-04-05_x_A.replay", false, "", 0, ""},
        {"2026-12-25_13-04-05.replay", false, "", 0, ""},
        {"2026-12-25_13-04-05_7_Zed.txt", false, "", 0, ""},
        {"notes_1_A.replay", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string date, name;
        uint32_t score = 0;
        ASSERT_EQ(platform::parse_replay_file_name(c.file, date, score, name), c.replay) << c.file;
        if (!c.replay) continue;
        EXPECT_EQ(date, c.date) << c.file;
        EXPECT_EQ(score, c.score) << c.file;
        EXPECT_EQ(name, c.name) << c.file;
    }
}

// The page keeps its shelf in a directory of its own; the one beside the score file stays as it was.
TEST_F(ReplayShelfTest, AShelfInADirectoryOfItsOwn) {
    fs::create_directory("kept");
    EXPECT_TRUE(platform::shelve_replay("tarvel2-replay 1\n", 70, "Ann", {}, "kept/replays"));
    std::vector<std::string> kept = platform::shelved_replays("kept/replays");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].find("_70_Ann.replay"), std::string::npos);
    EXPECT_EQ(ts::read_file("kept/replays/" + kept[0]), "tarvel2-replay 1\n");
    EXPECT_FALSE(fs::exists("replays"));
    EXPECT_TRUE(platform::shelved_replays().empty());
}

// A shelf that cannot be written loses the replay, says so once, and nothing else.
TEST_F(ReplayShelfTest, AShelfThatCannotBeWrittenIsToldOnce) {
    write("replays", "a file where the directory goes");
    headless::start({});
    EXPECT_FALSE(platform::shelve_replay("tarvel2-replay 1\n", 1, "", {}));
    EXPECT_FALSE(platform::shelve_replay("tarvel2-replay 1\n", 2, "", {}));
    EXPECT_EQ(ts::read_file("replays"), "a file where the directory goes");
    std::string said = headless::stderr_text();
    EXPECT_NE(said.find("the replay of the game cannot be written"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot be written", said.find("cannot be written") + 1), std::string::npos) << said;
}

}  // namespace
