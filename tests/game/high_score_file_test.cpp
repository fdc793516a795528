#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "scores/high_score_file.h"
#include "support/headless_fixture.h"
#include "support/ordinary_user.h"
#include "support/racing_games.h"
#include "support/scores_fixture.h"
#include "support/skip.h"

namespace {

namespace fs = std::filesystem;
using test_support::console_row;
using test_support::default_table;
using test_support::read_file;
using test_support::score_entry;
using test_support::table_bytes;
using test_support::write_table_file;

// Files of this process may not grow beyond the limit while this lives, as on a filling disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : old_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_;
    void (*old_signal_)(int);
};

class HighScoreFileTest : public test_support::HeadlessTest {
protected:
    // The line the start-up report has begun, as the loader continues it.
    static void load_after_label() {
        platform::console_printf("Chargement des Highscores : ");
        load_high_scores(1);
    }
    static std::string row(int n) { return console_row(headless::console_text(), n); }
    static std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
};

TEST_F(HighScoreFileTest, MissingFileIsCreatedWithTheDefaultTable) {
    load_after_label();

    std::string file = read_file("highscor.dat");
    ASSERT_EQ(file.size(), 200u);
    EXPECT_EQ(file.substr(0, 20), std::string("\x40\x42\x0F\x00\x14Pomalu       \0\0", 20));
    EXPECT_EQ(file.substr(20, 5), std::string("\xEC\x76\x0B\x00\x12", 5));
    EXPECT_EQ(file, table_bytes(default_table()));
    EXPECT_EQ(table_bytes(high_scores), file);

    EXPECT_EQ(row(1), padded("Chargement des Highscores : Fichier introuvable !"));
    EXPECT_EQ(row(2), padded("Creation d'un nouveau fichier des highscores: Ok "));
    EXPECT_EQ(row(3), padded(""));
    EXPECT_EQ(platform::console_row(), 4);
    EXPECT_EQ(platform::console_column(), 1);
    EXPECT_EQ(headless::stderr_text(), "");
}

TEST_F(HighScoreFileTest, ExistingFileIsTakenAsItIs) {
    // Nothing in the file is checked: a name of 14 letters and a terminator that is not 0.
    HighScoreTable stored = default_table();
    stored[0] = score_entry(0xFFFFFFFF, 255, "ABCDEFGHIJKLMN", 'Z');
    stored[9] = score_entry(0, 0, "");
    write_table_file(table_bytes(stored));

    load_after_label();

    EXPECT_EQ(table_bytes(high_scores), table_bytes(stored));
    EXPECT_EQ(row(1), padded("Chargement des Highscores : Ok  "));
    EXPECT_EQ(platform::console_row(), 2);
    EXPECT_EQ(read_file("highscor.dat"), table_bytes(stored));
}

TEST_F(HighScoreFileTest, ShortAndLongFilesFillWhatTheyReachAndTheNextSaveWrites200Bytes) {
    std::string full = table_bytes(default_table());
    for (size_t size : {0u, 1u, 35u, 199u, 200u, 250u}) {
        restart();
        std::string stored = (full + std::string(50, 'x')).substr(0, size);
        write_table_file(stored);
        load_high_scores(0);
        std::string expected = stored.substr(0, 200) + std::string(200 - std::min<size_t>(size, 200), '\0');
        EXPECT_EQ(table_bytes(high_scores), expected) << size;
        save_high_scores();
        EXPECT_EQ(read_file("highscor.dat"), expected) << size;
    }
}

TEST_F(HighScoreFileTest, OnlyVerboseOnePrints) {
    for (uint8_t verbose : {0, 2, 255}) {
        for (bool present : {false, true}) {
            restart();
            if (present) write_table_file(table_bytes(default_table()));
            load_high_scores(verbose);
            EXPECT_EQ(row(1), padded("")) << int{verbose} << present;
            EXPECT_EQ(platform::console_row(), 1);
            EXPECT_EQ(table_bytes(high_scores), table_bytes(default_table()));
        }
    }
}

TEST_F(HighScoreFileTest, SaveReplacesTheWholeFileAndLeavesNothingBeside) {
    write_table_file(std::string(300, 'x'));
    load_high_scores(0);
    high_scores = default_table();
    high_scores[3] = score_entry(77, 7, "Someone       ");
    save_high_scores();
    EXPECT_EQ(read_file("highscor.dat"), table_bytes(high_scores));
    save_high_scores();
    EXPECT_EQ(read_file("highscor.dat"), table_bytes(high_scores));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(HighScoreFileTest, DirectoryInThePlaceOfTheFileCountsAsMissingAndIsLeftAlone) {
    fs::create_directory("highscor.dat");

    load_after_label();
    save_high_scores();  // after a game: the same trouble, not told again

    EXPECT_EQ(row(1), padded("Chargement des Highscores : Fichier introuvable !"));
    EXPECT_EQ(row(2), padded("Creation d'un nouveau fichier des highscores: Ok "));
    EXPECT_EQ(table_bytes(high_scores), table_bytes(default_table()));
    EXPECT_TRUE(fs::is_directory("highscor.dat"));
    EXPECT_TRUE(fs::is_empty("highscor.dat"));
    EXPECT_FALSE(fs::exists("highscor.dat.new"));
    const std::string& problems = headless::stderr_text();
    EXPECT_NE(problems.find("highscor.dat"), std::string::npos);
    EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;
}

TEST_F(HighScoreFileTest, FailedSaveLeavesTheOldFileAsItWasAndIsToldOnce) {
    HighScoreTable stored = default_table();
    write_table_file(table_bytes(stored));
    load_high_scores(1);

    high_scores[0].score = 5;
    {
        // The disk fills up after 100 bytes of the new file, even for root.
        FileSizeLimit full_disk(100);
        save_high_scores();
        save_high_scores();
    }

    EXPECT_EQ(read_file("highscor.dat"), table_bytes(stored));
    EXPECT_EQ(high_scores[0].score, 5u);
    const std::string& problems = headless::stderr_text();
    EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;

    // The next run tells it again.
    restart();
    load_high_scores(0);
    FileSizeLimit full_disk(100);
    save_high_scores();
    EXPECT_EQ(std::count(headless::stderr_text().begin(), headless::stderr_text().end(), '\n'), 1);
}

TEST_F(HighScoreFileTest, ReadOnlyDirectoryKeepsTheDefaultsInMemory) {
    AsOrdinaryUser ordinary;
    if (!ordinary.bound()) TARVEL_SKIP_UNLESS_CI("root writes into read-only directories, and nobody is not to be had");
    fs::create_directory("ro");
    fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
    fs::current_path("ro");

    load_high_scores(1);

    fs::current_path("..");
    EXPECT_EQ(table_bytes(high_scores), table_bytes(default_table()));
    EXPECT_TRUE(fs::is_empty("ro"));
    EXPECT_NE(headless::stderr_text().find("highscor.dat"), std::string::npos);
}

TEST_F(HighScoreFileTest, UnreadableFileIsNeverSavedOver) {
    AsOrdinaryUser ordinary;
    if (!ordinary.bound()) TARVEL_SKIP_UNLESS_CI("root reads files without read permission, and nobody is not to be had");
    HighScoreTable stored = default_table();
    stored[0].score = 1234;
    write_table_file(table_bytes(stored));
    fs::permissions("highscor.dat", fs::perms::owner_write);

    load_high_scores(1);
    save_high_scores();

    EXPECT_EQ(table_bytes(high_scores), table_bytes(default_table()));
    EXPECT_EQ(row(1), padded("Ok  "));
    fs::permissions("highscor.dat", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_file("highscor.dat"), table_bytes(stored));
    const std::string& problems = headless::stderr_text();
    EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;
}

// A file its owner may not write is a table the player protected, in a directory the game
// may write, and for root too, who could open it for writing.
TEST_F(HighScoreFileTest, ReadOnlyFileIsNeverReplacedAndTheScoresStayInMemory) {
    HighScoreTable stored = default_table();
    write_table_file(table_bytes(stored));
    fs::permissions("highscor.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct stat before;
    ASSERT_EQ(stat("highscor.dat", &before), 0);

    load_high_scores(1);
    EXPECT_EQ(table_bytes(high_scores), table_bytes(stored));
    HighScoreEntry mine = score_entry(800000, 3, "Mine          ");
    insert_high_score(high_scores, high_score_rank(high_scores, mine.score), mine);
    save_high_score_entry(mine);
    save_high_scores();

    struct stat after;
    ASSERT_EQ(stat("highscor.dat", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(after.st_mode & 0777, 0444u);
    EXPECT_EQ(read_file("highscor.dat"), table_bytes(stored));
    EXPECT_EQ(high_scores[1].score, 800000u);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    EXPECT_EQ(headless::stderr_text(),
              "highscor.dat cannot be written: the high scores of this session are kept in memory only\n");
}

// A save puts the entry into the table as the file holds it now: what another game saved
// since the start stays, by the same rule as the name entry's.
TEST_F(HighScoreFileTest, EntryGoesIntoTheTableAsTheFileHoldsItNow) {
    struct Case {
        const char* what;
        uint32_t other_score;  // saved by another game meanwhile, as the 10th place's new holder
        uint32_t score;
        int rank;  // of this game's entry in the saved table, -1 when it no longer enters
    };
    const Case cases[] = {
        {"above the other", 3000, 800000, 1},
        {"below the other", 900000, 800000, 2},
        {"equal: the older stays above", 800000, 800000, 2},
        {"pushed out by the other's", 4000000, 2616, -1},
    };
    for (const Case& c : cases) {
        restart();
        write_table_file(table_bytes(default_table()));
        load_high_scores(0);
        HighScoreTable theirs = default_table();
        HighScoreEntry other = score_entry(c.other_score, 9, "Other         ");
        insert_high_score(theirs, high_score_rank(theirs, other.score), other);
        if (c.rank < 0) {
            for (int i = 0; i < HIGH_SCORE_COUNT; ++i) theirs[i].score = 4000000 - i;
        }
        write_table_file(table_bytes(theirs));

        HighScoreEntry mine = score_entry(c.score, 3, "Mine          ");
        insert_high_score(high_scores, high_score_rank(high_scores, mine.score), mine);
        save_high_score_entry(mine);

        HighScoreTable expected = theirs;
        if (c.rank >= 0) insert_high_score(expected, static_cast<uint8_t>(c.rank), mine);
        EXPECT_EQ(read_file("highscor.dat"), table_bytes(expected)) << c.what;
        EXPECT_EQ(table_bytes(high_scores), table_bytes(expected)) << c.what;
    }
}

// Two games enter the table at the same moment, whether highscor.dat is there yet or not: both
// entries are kept every time, and nothing is left beside the file.
TEST_F(HighScoreFileTest, TwoGamesSavingAtOnceKeepBothEntries) {
    const HighScoreEntry first = score_entry(800000, 5, "First         ");
    const HighScoreEntry second = score_entry(700000, 4, "Second        ");
    HighScoreTable expected = default_table();
    insert_high_score(expected, high_score_rank(expected, first.score), first);
    insert_high_score(expected, high_score_rank(expected, second.score), second);
    for (bool there : {false, true}) {
        SCOPED_TRACE(there ? "a file" : "no file yet");
        for (int round = 0; round < 50 && !HasFailure(); ++round) {
            restart();
            write_table_file(table_bytes(default_table()));
            load_high_scores(0);
            if (!there) fs::remove("highscor.dat");
            auto entering = [](const HighScoreEntry& entry) {
                return [entry] {
                    insert_high_score(high_scores, high_score_rank(high_scores, entry.score), entry);
                    save_high_score_entry(entry);
                    return headless::stderr_text().empty();
                };
            };
            ASSERT_TRUE(test_support::race({entering(first), entering(second)}));
            EXPECT_EQ(read_file("highscor.dat"), table_bytes(expected)) << "round " << round;
            EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
        }
    }
}

}  // namespace
