// The whole program, run by tarvel2-headless, on every kind of bad file the player's
// directory may hold in place of a picture or of "highscor.dat". None may crash it or
// hang it; a picture it cannot show ends it with its message; a sheet it cannot read
// leaves images without pixels; a score file it cannot read or write leaves the table in
// memory, said once on standard error, and never costs the file on disk its scores.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/bad_files.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ts = test_support;
using ts::Damage;

constexpr char table_file[] = "highscor.dat";
constexpr char temporary_file[] = "highscor.dat.new";
// A file outside the game's names, for links to point at.
constexpr char elsewhere[] = "out/elsewhere.dat";
constexpr uid_t other_user = 4242;
const std::string typed_name = "ZZ            ";  // as the session types it: "Z", "Z", Enter

// One session through every screen: the start-up report (dumped while it pauses), the
// intro cut short, the table and back, a game paused, then taken to level 100 and lost by
// itself within seconds (dumps every 2 s catch the game-over panel), a name typed if the
// score enters the table, and the quit key.
std::string session_script() {
    std::string script = "wait 1\ndump report\n";
    for (int i = 0; i < 3; ++i) script += "wait 200\nkey space\n";
    script += "wait 500\nkey h\nwait 500\nkey x\nwait 500\nkey n\nwait 500\ndump playing\n";
    // At level 1 nothing locks for many seconds, so the pause begins at once.
    script += "key p\nwait 100\ndump paused\nkey x\nwait 100\n";
    for (int i = 0; i < 8; ++i) script += "key + + + + + + + + + + + + + +\nwait 20\n";
    for (int t = 2; t <= 30; t += 2) script += "wait 2000\ndump over_" + std::to_string(t) + "\n";
    script += "wait 30000\nkey Z Z enter x q\n";
    return script;
}

std::vector<std::string> over_dumps() {
    std::vector<std::string> names;
    for (int t = 2; t <= 30; t += 2) names.push_back("over_" + std::to_string(t));
    return names;
}

// Pixels of these colours in the rectangle of the dump out/NAME.png.
int count_colours(const std::string& name, int left, int top, int right, int bottom, uint8_t first, uint8_t last) {
    std::vector<uint8_t> pixels = ts::read_dump_pixels(fs::path("out") / (name + ".png"));
    if (pixels.size() != static_cast<size_t>(platform::surface_size)) return -1;
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) count += pixels[y * 320 + x] >= first && pixels[y * 320 + x] <= last;
    return count;
}

int fruit_pixels() { return count_colours("playing", 40, 0, 189, 199, ts::fruit_colour, ts::fruit_colour + 4); }
int pause_panel_pixels() {
    return count_colours("paused", 48, 50, 180, 104, ts::pause_panel_colour, ts::pause_panel_colour);
}
int game_over_panel_pixels() {
    int most = 0;
    for (const std::string& name : over_dumps())
        most = std::max(most, count_colours(name, 81, 50, 151, 98, ts::game_over_colour, ts::game_over_colour));
    return most;
}

bool ended_with_credits() {
    return ts::console_row(ts::read_file("out/final.txt"), 1).rfind(" TARVEL 2 Version", 0) == 0;
}

bool console_blank() {
    std::string text = ts::read_file("out/final.txt");
    return text.size() == 25 * 81 && text.find_first_not_of(" \n") == std::string::npos;
}

// The 19 bytes of each record that move when an entry is inserted (not its terminator).
std::vector<std::string> records(const std::string& table) {
    std::vector<std::string> result;
    for (int i = 0; i < 10; ++i) result.push_back(table.substr(20 * i, 19));
    return result;
}

std::string name_of(const std::string& record) { return record.substr(5, 14); }

// The saved file is the table the game started with, or that table with the session's
// entry inserted and its last record gone; the terminators stay where they were.
::testing::AssertionResult saved_from(const std::string& start, bool& entered, const std::string& file = table_file) {
    std::string saved = ts::read_file(file);
    if (saved.size() != 200) return ::testing::AssertionFailure() << "the saved file has " << saved.size() << " bytes";
    for (int i = 0; i < 10; ++i)
        if (saved[20 * i + 19] != start[20 * i + 19])
            return ::testing::AssertionFailure() << "the terminator of record " << i << " moved";
    std::vector<std::string> before = records(start);
    std::vector<std::string> after = records(saved);
    auto typed = std::find_if(after.begin(), after.end(), [](const std::string& r) { return name_of(r) == typed_name; });
    entered = typed != after.end();
    if (entered) {
        after.erase(typed);
        before.pop_back();
    }
    if (after != before) return ::testing::AssertionFailure() << "the other records are not the old ones in order";
    return ::testing::AssertionSuccess();
}

std::string default_table_bytes() { return ts::table_bytes(ts::default_table()); }

// Root reads and writes everything; these cases then run the program as "nobody".
constexpr char skip_reason[] =
    "running as root, and the program cannot run as another user here (no CAP_SETUID, or its "
    "directory is closed to others), so permissions cannot be tried";

// ---- Pictures ---------------------------------------------------------------------------

enum class Use { full_screen, fruits, panels };

struct Picture {
    const char* name;
    Use use;
};

constexpr Picture pictures[] = {
    {"korlogo", Use::full_screen}, {"present", Use::full_screen}, {"tarvel2", Use::full_screen},
    {"menu", Use::full_screen},    {"fond", Use::full_screen},    {"highscor", Use::full_screen},
    {"fruits", Use::fruits},       {"autres", Use::panels},
};

// What a full-screen picture does to the program; what a sheet's images hold.
enum class Shown { cannot_open, not_pcx, drawn_as_far_as_it_goes };
enum class Images { no_pixels, colour_0, drawn };

struct DamageOutcome {
    Damage damage;
    Shown full_screen;
    Images sheet;
};

// A picture must begin 0A 05 01 08; a sheet only 0A, and must hold the size fields at
// bytes 12 to 15. Pixels a file ends before are colour 0.
constexpr DamageOutcome damage_outcomes[] = {
    {Damage::missing, Shown::cannot_open, Images::no_pixels},
    {Damage::empty, Shown::not_pcx, Images::no_pixels},
    {Damage::cut_1, Shown::not_pcx, Images::no_pixels},
    {Damage::cut_4, Shown::drawn_as_far_as_it_goes, Images::no_pixels},
    {Damage::cut_127, Shown::drawn_as_far_as_it_goes, Images::colour_0},
    {Damage::cut_128, Shown::drawn_as_far_as_it_goes, Images::colour_0},
    {Damage::cut_in_pixels, Shown::drawn_as_far_as_it_goes, Images::drawn},
    {Damage::not_pcx, Shown::not_pcx, Images::no_pixels},
    {Damage::one_bit, Shown::not_pcx, Images::drawn},
    {Damage::directory, Shown::cannot_open, Images::no_pixels},
    {Damage::unreadable, Shown::cannot_open, Images::no_pixels},
    {Damage::pipe, Shown::cannot_open, Images::no_pixels},
};

void PrintTo(const Picture& picture, std::ostream* out) { *out << picture.name; }
void PrintTo(const DamageOutcome& outcome, std::ostream* out) { *out << ts::damage_name(outcome.damage); }

class BadPictureTest : public ::testing::TestWithParam<std::tuple<Picture, DamageOutcome>> {
protected:
    ts::ScratchDir scratch;
};

TEST_P(BadPictureTest, EndsWithItsMessageOrPlaysOnWithoutIt) {
    const auto& [picture, outcome] = GetParam();
    ts::write_test_pictures();
    const std::string path = std::string("data/") + picture.name + ".pcx";
    ts::damage_picture(path, outcome.damage);
    ts::RunLimits limits;
    limits.unprivileged = outcome.damage == Damage::unreadable;
    ts::HeadlessRun run = ts::run_headless(session_script(), limits);
    if (run.status == ts::status_cannot_drop_root) GTEST_SKIP() << skip_reason;
    SCOPED_TRACE(run.stderr_text);

    if (picture.use == Use::full_screen && outcome.full_screen != Shown::drawn_as_far_as_it_goes) {
        std::string message = outcome.full_screen == Shown::cannot_open
                                  ? "Impossible d'ouvrir le fichier " + path + " \n"
                                  : path + " n'est pas une PCX.\n";
        EXPECT_EQ(run.status, 1);
        ASSERT_GE(run.stdout_text.size(), message.size());
        EXPECT_EQ(run.stdout_text.substr(run.stdout_text.size() - message.size()), message);
        EXPECT_TRUE(console_blank()) << "the program ends in a cleared text mode, without the credits";
        EXPECT_EQ(ts::game_problem_lines(run.stderr_text), 0);
        return;
    }

    // The program plays on through the whole session: the game is lost, the name typed and
    // saved (the session's score enters the default table), and the credits end it.
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(ended_with_credits());
    bool entered = false;
    EXPECT_TRUE(saved_from(default_table_bytes(), entered));
    EXPECT_TRUE(entered);
    const bool without_pixels = outcome.sheet == Images::no_pixels;
    switch (picture.use) {
        case Use::full_screen:
            EXPECT_EQ(ts::game_problem_lines(run.stderr_text), 0);
            EXPECT_GT(fruit_pixels(), 0);
            break;
        case Use::fruits:
            EXPECT_EQ(ts::game_problem_lines(run.stderr_text), without_pixels ? 1 : 0);
            if (without_pixels) {
                EXPECT_NE(run.stderr_text.find("data/fruits.pcx"), std::string::npos);
            }
            EXPECT_EQ(fruit_pixels() > 0, outcome.sheet == Images::drawn);
            EXPECT_GT(pause_panel_pixels(), 0);
            break;
        case Use::panels:
            EXPECT_EQ(ts::game_problem_lines(run.stderr_text), 0);
            EXPECT_GT(fruit_pixels(), 0);
            EXPECT_EQ(pause_panel_pixels() > 0, outcome.sheet == Images::drawn);
            EXPECT_EQ(game_over_panel_pixels() > 0, outcome.sheet == Images::drawn);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPictureEveryDamage, BadPictureTest,
                         ::testing::Combine(::testing::ValuesIn(pictures), ::testing::ValuesIn(damage_outcomes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    ts::damage_name(std::get<1>(info.param).damage);
                         });

// A picture that is no PCX is named as the file read: under language = en, the English one
// opened in place of the French one, in the message of either language.
TEST(BadPictureName, IsTheFileRead) {
    struct Case {
        const char* language;
        const char* bad;      // the file of zeros
        bool english_picture;  // data/en/menu.pcx is there
        const char* message;
    };
    const Case cases[] = {
        {"fr", "data/menu.pcx", false, "data/menu.pcx n'est pas une PCX.\n"},
        {"fr", "data/menu.pcx", true, "data/menu.pcx n'est pas une PCX.\n"},
        {"en", "data/en/menu.pcx", true, "data/en/menu.pcx is not a PCX picture.\n"},
        {"en", "data/menu.pcx", false, "data/menu.pcx is not a PCX picture.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.bad);
        ts::ScratchDir scratch;
        ts::write_test_pictures();
        if (c.english_picture) {
            fs::create_directories("data/en");
            fs::copy_file("data/menu.pcx", "data/en/menu.pcx");
        }
        std::ofstream(c.bad, std::ios::binary | std::ios::trunc) << std::string(1000, '\0');
        ts::HeadlessRun run = ts::run_headless("set language=" + std::string(c.language) + "\n" + session_script());
        EXPECT_EQ(run.status, 1);
        const std::string message = c.message;
        ASSERT_GE(run.stdout_text.size(), message.size()) << run.stdout_text;
        EXPECT_EQ(run.stdout_text.substr(run.stdout_text.size() - message.size()), message);
    }
}

// The same session on good pictures shows what the damaged runs must not: the fruits, the
// pause panel and the game-over panel.
TEST(GoodPictures, ShowTheFruitsAndBothPanels) {
    ts::ScratchDir scratch;
    ts::write_test_pictures();
    ts::HeadlessRun run = ts::run_headless(session_script());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stderr_text, "");
    EXPECT_GT(fruit_pixels(), 0);
    EXPECT_GT(pause_panel_pixels(), 0);
    EXPECT_GT(game_over_panel_pixels(), 0);
}

// ---- The score file -------------------------------------------------------------------

// What the start-up report says, whether the game's one problem line comes, and what the
// file holds after the session.
enum class Report { found, not_found };
enum class Afterwards { saved, untouched };

struct ScoreCase {
    const char* name;
    void (*prepare)();        // in a directory that holds the test pictures
    std::string (*start)();   // the table the game must hold at start, as bytes
    Report report;
    bool problem;             // one line on standard error, for the whole session
    Afterwards afterwards;
    int entered;              // the session's entry is in the saved table: 1, 0, or -1 either way
    ts::RunLimits limits;
    void (*check)() = nullptr;  // what else must be as the case left it
    bool network_home = false;  // locks as NFS and SMB grant them
};

std::string zeros() { return std::string(200, '\0'); }

std::string random_table() {
    std::mt19937 generator(1998);
    std::string bytes(200, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Names that fill all 14 places and whose terminators are not 0.
std::string names_without_end() {
    std::string bytes = default_table_bytes();
    for (int i = 0; i < 10; ++i)
        for (int k = 5; k < 20; ++k) bytes[20 * i + k] = static_cast<char>('A' + i + k);
    return bytes;
}

// Names of control bytes, carriage return and line feed among them.
std::string names_of_control_bytes() {
    std::string bytes = default_table_bytes();
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 14; ++k) bytes[20 * i + 5 + k] = static_cast<char>((i * 14 + k) % 32);
    return bytes;
}

void write_table(const std::string& bytes) { ts::write_table_file(bytes); }

// Where the file's old contents are kept to compare with afterwards.
const std::string kept_copy = "out/highscor.dat.before";

void keep_copy() { fs::copy_file(table_file, kept_copy, fs::copy_options::overwrite_existing); }

void make_directory_read_only() {
    fs::permissions(".", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

void write_read_only_table() {
    write_table(default_table_bytes());
    keep_copy();
    fs::permissions(table_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The program runs as on a network home while this lives: an exclusive lock needs a
// descriptor open for writing. AddressSanitizer wants its runtime first among the loaded
// libraries; that check is turned off, as the preloaded one replaces none of its routines.
class NetworkHome {
public:
    NetworkHome() : preload_(saved("LD_PRELOAD")), sanitizer_(saved("ASAN_OPTIONS")) {
        setenv("LD_PRELOAD", TARVEL_NETWORK_LOCK_LIBRARY, 1);
        std::string options = sanitizer_.value_or("");
        setenv("ASAN_OPTIONS", (options + (options.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
    }
    ~NetworkHome() {
        restore("LD_PRELOAD", preload_);
        restore("ASAN_OPTIONS", sanitizer_);
    }
    NetworkHome(const NetworkHome&) = delete;
    NetworkHome& operator=(const NetworkHome&) = delete;

private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> preload_;
    std::optional<std::string> sanitizer_;
};

const ScoreCase score_cases[] = {
    {"missing", [] {}, default_table_bytes, Report::not_found, false, Afterwards::saved, 1, {}},
    {"empty", [] { write_table(""); }, zeros, Report::found, false, Afterwards::saved, 1, {}},
    {"one_byte", [] { write_table("A"); }, [] { return "A" + std::string(199, '\0'); }, Report::found, false,
     Afterwards::saved, 1, {}},
    {"199_bytes", [] { write_table(default_table_bytes().substr(0, 199)); }, default_table_bytes, Report::found,
     false, Afterwards::saved, 1, {}},
    {"200_bytes", [] { write_table(default_table_bytes()); }, default_table_bytes, Report::found, false,
     Afterwards::saved, 1, {}},
    {"201_bytes", [] { write_table(default_table_bytes() + "X"); }, default_table_bytes, Report::found, false,
     Afterwards::saved, 1, {}},
    {"random_bytes", [] { write_table(random_table()); }, random_table, Report::found, false, Afterwards::saved, -1,
     {}},
    {"names_without_a_zero_byte", [] { write_table(names_without_end()); }, names_without_end, Report::found, false,
     Afterwards::saved, 1, {}},
    {"names_of_bytes_0_to_31", [] { write_table(names_of_control_bytes()); }, names_of_control_bytes,
     Report::found, false, Afterwards::saved, 1, {}},
    // Whatever is at the old temporary's name is not the game's: it is left as it is.
    {"stale_temporary_beside_it",
     [] {
         write_table(default_table_bytes());
         std::ofstream(temporary_file, std::ios::binary) << std::string(77, '\xEE');
     },
     default_table_bytes, Report::found, false, Afterwards::saved, 1, {},
     [] { EXPECT_EQ(ts::read_file(temporary_file), std::string(77, '\xEE')); }},
    {"stale_temporary_of_another_user",
     [] {
         write_table(default_table_bytes());
         std::ofstream(temporary_file, std::ios::binary) << "theirs";
         if (geteuid() == 0 && lchown(temporary_file, other_user, other_user) != 0) ADD_FAILURE() << "cannot chown";
     },
     default_table_bytes, Report::found, false, Afterwards::saved, 1, {true, -1},
     [] { EXPECT_EQ(ts::read_file(temporary_file), "theirs"); }},
    {"link_at_the_temporary",
     [] {
         write_table(default_table_bytes());
         std::ofstream(elsewhere, std::ios::binary) << "not the scores";
         fs::create_symlink(fs::absolute(elsewhere), temporary_file);
     },
     default_table_bytes, Report::found, false, Afterwards::saved, 1, {},
     [] {
         EXPECT_TRUE(fs::is_symlink(temporary_file));
         EXPECT_EQ(ts::read_file(elsewhere), "not the scores");
     }},
    {"pipe_at_the_temporary",
     [] {
         write_table(default_table_bytes());
         if (mkfifo(temporary_file, 0644) != 0) ADD_FAILURE() << "cannot make a pipe";
     },
     default_table_bytes, Report::found, false, Afterwards::saved, 1, {},
     [] { EXPECT_TRUE(fs::is_fifo(temporary_file)); }},
    // A link kept by the player: the scores go where it points, and it stays a link.
    {"a_link_to_the_file",
     [] {
         std::ofstream(elsewhere, std::ios::binary) << default_table_bytes();
         fs::create_symlink(fs::absolute(elsewhere), table_file);
     },
     default_table_bytes, Report::found, false, Afterwards::saved, 1, {},
     [] {
         EXPECT_TRUE(fs::is_symlink(table_file));
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(elsewhere)));
     }},
    // The new file keeps the old one's permissions and group.
    {"mode_0600_and_another_group",
     [] {
         write_table(default_table_bytes());
         fs::permissions(table_file, fs::perms::owner_read | fs::perms::owner_write);
         // Only root may give the file a group the player is not in.
         if (geteuid() == 0 && chown(table_file, static_cast<uid_t>(-1), other_user) != 0)
             ADD_FAILURE() << "cannot chgrp";
     },
     default_table_bytes, Report::found, false, Afterwards::saved, 1, {},
     [] {
         struct stat status;
         ASSERT_EQ(stat(table_file, &status), 0);
         EXPECT_EQ(status.st_mode & 0777, 0600u);
         if (geteuid() == 0) {
             EXPECT_EQ(status.st_gid, other_user);
         }
     }},
    {"a_pipe",
     [] {
         if (mkfifo(table_file, 0644) != 0) ADD_FAILURE() << "cannot make a pipe";
     },
     default_table_bytes, Report::found, true, Afterwards::untouched, 0, {}, [] { EXPECT_TRUE(fs::is_fifo(table_file)); }},
    {"a_directory", [] { fs::create_directory(table_file); }, default_table_bytes, Report::not_found, true,
     Afterwards::untouched, 0, {}},
    {"unreadable",
     [] {
         write_table(default_table_bytes());
         keep_copy();
         fs::permissions(table_file, fs::perms::none);
     },
     default_table_bytes, Report::found, true, Afterwards::untouched, 0, {true, -1}},
    {"in_a_read_only_directory",
     [] {
         write_table(default_table_bytes());
         keep_copy();
         make_directory_read_only();
     },
     default_table_bytes, Report::found, true, Afterwards::untouched, 0, {true, -1}},
    {"missing_in_a_read_only_directory", make_directory_read_only, default_table_bytes, Report::not_found, true, Afterwards::untouched, 0, {true, -1}},
    // Mode 0444 in a writable directory: the player protected the table, from root too.
    {"read_only", write_read_only_table, default_table_bytes, Report::found, true, Afterwards::untouched, 0, {}},
    {"read_only_for_an_ordinary_user", write_read_only_table, default_table_bytes, Report::found, true,
     Afterwards::untouched, 0, {true, -1}},
    // On NFS or SMB the save locks the file through a descriptor open for writing.
    {"on_a_network_home", [] { write_table(default_table_bytes()); }, default_table_bytes, Report::found, false,
     Afterwards::saved, 1, {}, nullptr, true},
    {"read_only_on_a_network_home", write_read_only_table, default_table_bytes, Report::found, true,
     Afterwards::untouched, 0, {true, -1}, nullptr, true},
    // Another user's file, in the player's directory, opens for reading only, and a network
    // home will not lock it so: the save is dropped, said once.
    {"another_users_on_a_network_home",
     [] {
         if (geteuid() != 0) GTEST_SKIP() << "only root can give the file to another user";
         write_table(default_table_bytes());
         keep_copy();
         if (lchown(table_file, other_user, other_user) != 0) ADD_FAILURE() << "cannot chown";
     },
     default_table_bytes, Report::found, true, Afterwards::untouched, 0, {true, -1}, nullptr, true},
    // The disk fills up while the new table is written: the write stops after 100 bytes.
    {"on_a_disk_that_fills_up",
     [] {
         write_table(default_table_bytes());
         keep_copy();
     },
     default_table_bytes, Report::found, true, Afterwards::untouched, 0, {false, 100}},
    {"missing_on_a_full_disk", [] {}, default_table_bytes, Report::not_found, true, Afterwards::untouched, 0,
     {false, 100}},
    // A link to a device where the temporary once was: nothing is written through it.
    {"link_to_a_full_disk_at_the_temporary",
     [] {
         write_table(default_table_bytes());
         fs::create_symlink("/dev/full", temporary_file);
     },
     default_table_bytes, Report::found, false, Afterwards::saved, 1, {},
     [] { EXPECT_EQ(fs::read_symlink(temporary_file), "/dev/full"); }},
};

void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }

class BadScoreFileTest : public ::testing::TestWithParam<ScoreCase> {
protected:
    ts::ScratchDir scratch;
};

TEST_P(BadScoreFileTest, TheGameGoesOnAndTheFileKeepsItsScores) {
    const ScoreCase& c = GetParam();
    ts::write_test_pictures();
    fs::create_directories("out");
    c.prepare();
    if (IsSkipped()) return;
    ts::HeadlessRun run = [&] {
        std::optional<NetworkHome> network_home;
        if (c.network_home) network_home.emplace();
        return ts::run_headless(session_script(), c.limits);
    }();
    if (run.status == ts::status_cannot_drop_root) GTEST_SKIP() << skip_reason;
    SCOPED_TRACE(run.stderr_text);

    // On a disk that fills up the runner's screen dumps do not fit either, and its status says so.
    EXPECT_EQ(run.status, c.limits.file_size_limit < 0 ? 0 : headless::status_dump_failed);
    EXPECT_TRUE(ended_with_credits());
    EXPECT_EQ(ts::game_problem_lines(run.stderr_text), c.problem ? 1 : 0);
    if (c.limits.file_size_limit < 0) {
        const std::string report = ts::read_file("out/report.txt");
        EXPECT_NE(report.find(c.report == Report::found ? "Chargement des Highscores : Ok"
                                                        : "Chargement des Highscores : Fichier introuvable !"),
                  std::string::npos)
            << report;
    }

    fs::permissions(".", fs::perms::owner_all, fs::perm_options::add);
    if (fs::exists(table_file) && !fs::is_directory(table_file))
        fs::permissions(table_file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    // The game's own temporaries, beside the file or beside where its link points, all gone.
    for (const char* directory : {".", "out"})
        for (const auto& entry : fs::directory_iterator(directory)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find(".dat.new-") == std::string::npos) << "a temporary file is left behind: " << name;
        }
    if (c.check) c.check();
    if (c.afterwards == Afterwards::saved) {
        bool entered = false;
        EXPECT_TRUE(saved_from(c.start(), entered, fs::is_symlink(table_file) ? elsewhere : table_file));
        if (c.entered >= 0) {
            EXPECT_EQ(entered, c.entered == 1);
        }
    } else if (fs::exists(kept_copy)) {
        EXPECT_EQ(ts::read_file(table_file), ts::read_file(kept_copy)) << "the old file was changed";
    } else if (std::string(c.name) == "a_directory") {
        EXPECT_TRUE(fs::is_directory(table_file));
    } else if (!c.check) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(table_file))) << "a file was written where none can be";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadScoreFileTest, ::testing::ValuesIn(score_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
