#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "scores/high_score_file.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace fs = std::filesystem;
using test_support::console_row;
using test_support::default_table;
using test_support::read_file;
using test_support::score_entry;
using test_support::table_bytes;
using test_support::write_table_file;

class HighScoreFileTest : public test_support::HeadlessTest {
protected:
    // The line the start-up report has begun, as the loader continues it.
    static void load_after_label() {
        // These 28 characters end without a line break, so the loader's verdict lands on the same
        // row, from column 29.
        platform::console_printf("Chargement des Highscores : ");
        load_high_scores(1);
    }
    static std::string row(int n) { return console_row(headless::console_text(), n); }
    // The text may have at most 80 bytes: with more, the unsigned subtraction wraps and the string
    // constructor throws.
    static std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
};

TEST_F(HighScoreFileTest, MissingFileIsCreatedWithTheDefaultTable) {
    load_after_label();

    std::string file = read_file("highscor.dat");
    ASSERT_EQ(file.size(), 200u);
    // An entry takes 20 bytes: the score in 4 bytes with the lowest first, the level, 14 bytes of
    // name and the terminator. Here 40 42 0F 00 is 0x000F4240 = 1000000, and 0x14 is level 20. The
    // explicit length keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(file.substr(0, 20), std::string("\x40\x42\x0F\x00\x14Pomalu       \0\0", 20));
    // The second entry starts at byte 20: 0x000B76EC = 751340, level 0x12 = 18.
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
    // The sizes cut at different depths. 35 bytes hold the first entry and 15 bytes of the second,
    // up to the tenth letter of its name; 199 lack just the last terminator; 250 have 50 bytes too
    // many.
    for (size_t size : {0u, 1u, 35u, 199u, 200u, 250u}) {
        restart();
        std::string stored = (full + std::string(50, 'x')).substr(0, size);
        write_table_file(stored);
        load_high_scores(0);
        // What the file does not reach is expected as zeros, not as defaults. The min keeps the
        // subtraction from wrapping at 250.
        std::string expected = stored.substr(0, 200) + std::string(200 - std::min<size_t>(size, 200), '\0');
        EXPECT_EQ(table_bytes(high_scores), expected) << size;
        save_high_scores();
        EXPECT_EQ(read_file("highscor.dat"), expected) << size;
    }
}

TEST_F(HighScoreFileTest, OnlyVerboseOnePrints) {
    // The flag is compared with 1, not taken as true or false: 2 and 255 are as silent as 0.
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
    // 300 bytes are longer than a table, so a save that wrote over the start without cutting the
    // file would leave 100 of them behind.
    write_table_file(std::string(300, 'x'));
    load_high_scores(0);
    high_scores = default_table();
    high_scores[3] = score_entry(77, 7, "Someone       ");
    save_high_scores();
    EXPECT_EQ(read_file("highscor.dat"), table_bytes(high_scores));
    save_high_scores();
    EXPECT_EQ(read_file("highscor.dat"), table_bytes(high_scores));
    // The distance between the two iterators is the number of directory entries: highscor.dat and
    // no leftover of the saving.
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
    // The name a save could leave beside the file must not exist after the failure either.
    EXPECT_FALSE(fs::exists("highscor.dat.new"));
    const std::string& problems = headless::stderr_text();
    EXPECT_NE(problems.find("highscor.dat"), std::string::npos);
    // Messages are counted by their line ends: the load and the save together give one.
    EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;
}

TEST_F(HighScoreFileTest, FailedSaveLeavesTheOldFileAsItWasAndIsToldOnce) {
    HighScoreTable stored = default_table();
    write_table_file(table_bytes(stored));
    load_high_scores(1);
    // The new contents cannot be put beside the old file, even for root.
    fs::create_directories("highscor.dat.new/blocked");

    high_scores[0].score = 5;
    save_high_scores();
    save_high_scores();

    EXPECT_EQ(read_file("highscor.dat"), table_bytes(stored));
    EXPECT_EQ(high_scores[0].score, 5u);
    const std::string& problems = headless::stderr_text();
    EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << problems;

    // The next run tells it again.
    restart();
    load_high_scores(0);
    save_high_scores();
    EXPECT_EQ(std::count(headless::stderr_text().begin(), headless::stderr_text().end(), '\n'), 1);
}

TEST_F(HighScoreFileTest, ReadOnlyDirectoryKeepsTheDefaultsInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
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
    if (geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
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

}  // namespace
