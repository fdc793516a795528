#include "platform/settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "support/headless_fixture.h"
#include "support/ordinary_user.h"
#include "support/racing_games.h"
#include "support/settings_fixture.h"
#include "support/skip.h"

namespace {

namespace fs = std::filesystem;
using platform::SettingName;
using platform::Settings;
using test_support::read_file;

using Values = test_support::SettingValues;
using test_support::described;
using test_support::with;

void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The environment variable as it was, put back when this goes.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) value_ = value;
    }
    ~SavedVariable() {
        if (value_)
            setenv(name_, value_->c_str(), 1);
        else
            unsetenv(name_);
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> value_;
};

// The settings file in the scratch directory: XDG_CONFIG_HOME is ./config, which is not there
// until a case makes it.
class SettingsFileTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        config = scratch.path() / "config";
        directory = config / "tarvel2";
        file = directory / "settings.ini";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("HOME", (scratch.path() / "home").c_str(), 1);
    }
    void TearDown() override {
        platform::settings = platform::default_settings();
        HeadlessTest::TearDown();
    }
    void make_directory() const { fs::create_directories(directory); }
    void write_file(const std::string& text) const {
        make_directory();
        write_text(file, text);
    }
    // The player changes the settings, each saved as it changes.
    static void change(const Values& values) {
        for (auto [name, value] : values) {
            platform::set_setting(platform::settings, name, value);
            platform::save_settings_file({name});
        }
    }
    static int messages() {
        const std::string& text = headless::stderr_text();
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    SavedVariable saved_config{"XDG_CONFIG_HOME"};
    SavedVariable saved_home{"HOME"};
    fs::path config, directory, file;
};

enum class Shows { text, no_file, directory, fifo };

struct FileCase {
    const char* what;
    std::function<void()> make;                // lays the file out
    Values read;                                          // the settings the load gives, beside the defaults
    const char* load_message;                             // a part of the load's one message; null: none
    Values changed;                                       // then the player changes these
    Shows shows;                                          // what settings.ini is afterwards
    std::string text;                                     // the text that it, or where it points, holds
    const char* save_message;                             // a part of the saves' one message; null: none
};

TEST_F(SettingsFileTest, TheFileIsReadAndOnlyTheChangedLinesAreWritten) {
    // With "scale = 2\n" after it, a file of exactly the largest size.
    const std::string big_comment = "#" + std::string(platform::settings_file_limit - 12, '-') + "\n";
    static const char garbage_bytes[] = "\x7f" "ELF\0\x01=\xff\n\x89PNG\r\n\x1a\n\0\0";
    const std::string garbage(garbage_bytes, sizeof garbage_bytes - 1);
    const FileCase cases[] = {
        {"missing: the defaults, then the directories and the file are made",
         [] {}, {}, nullptr, {{SettingName::scale, 3}}, Shows::text, "scale = 3\n", nullptr},
        {"missing and never changed: nothing is written",
         [] {}, {}, nullptr, {}, Shows::no_file, "", nullptr},
        {"comments and unknown names are kept",
         [&] { write_file("# mine\ncolour = blue\nscale = 2\n"); },
         {{SettingName::scale, 2}}, nullptr, {{SettingName::fullscreen, 1}, {SettingName::scale, 4}}, Shows::text,
         "# mine\ncolour = blue\nscale = 4\nfullscreen = yes\n", nullptr},
        {"bad lines: the others are used, one message; a change rewrites only its line",
         [&] { write_file("escape = x\nscale = 2\nkeys = maybe\nsquare_pixels\n"); },
         {{SettingName::scale, 2}},
         "settings.ini: line 1: escape takes quit or menu, not 'x'; line 3: keys takes 1998 or mended, not 'maybe'; "
         "line 4: not a line NAME = VALUE; the other settings are used",
         {{SettingName::scale, 3}}, Shows::text, "escape = x\nscale = 3\nkeys = maybe\nsquare_pixels\n", nullptr},
        {"garbage bytes: the defaults, one message, and the garbage kept by a change",
         [&] { write_file(garbage); }, {},
         "line 2: not a line NAME = VALUE; line 3: not a line NAME = VALUE; line 4: not a line NAME = VALUE; the other",
         {{SettingName::scale, 1}}, Shows::text, garbage + "\nscale = 1\n", nullptr},
        {"many bad lines make one message",
         [&] { write_file("a\nb\nc\nd\ne\n"); }, {},
         "line 3: not a line NAME = VALUE; and 2 more lines; the other settings are used", {}, Shows::text,
         "a\nb\nc\nd\ne\n", nullptr},
        {"a link is read through, written where it points, and stays a link",
         [&] {
             make_directory();
             fs::create_directory(config / "mine");
             write_text(config / "mine" / "tarvel2.ini", "scale = 2\n# mine\n");
             fs::create_symlink("../mine/tarvel2.ini", file);
         },
         {{SettingName::scale, 2}}, nullptr, {{SettingName::fullscreen, 1}}, Shows::text,
         "scale = 2\n# mine\nfullscreen = yes\n", nullptr},
        {"a dangling link is a missing file, made where it points",
         [&] {
             make_directory();
             fs::create_symlink("kept.ini", file);
         },
         {}, nullptr, {{SettingName::escape, 1}}, Shows::text, "escape = menu\n", nullptr},
        {"a directory is left alone",
         [&] { fs::create_directories(file); }, {}, "cannot be read (it is a directory)",
         {{SettingName::scale, 2}, {SettingName::fullscreen, 1}}, Shows::directory, "",
         "settings.ini is left as it is: the settings changed now last for this run only"},
        {"a FIFO is never waited for and left alone",
         [&] {
             make_directory();
             mkfifo(file.c_str(), 0644);
         },
         {}, "cannot be read (it is not an ordinary file)", {{SettingName::scale, 2}}, Shows::fifo, "",
         "is left as it is"},
        {"a file of 64 KiB is read",
         [&] { write_file(big_comment + "scale = 2\n"); }, {{SettingName::scale, 2}},
         nullptr, {{SettingName::square_pixels, 1}}, Shows::text, big_comment + "scale = 2\n",
         "settings.ini cannot be written (it is larger than 64 KiB): the settings changed now last for this run only"},
        {"a larger file is refused whole and left alone",
         [&] { write_file(big_comment + "scale = 2\n#\n"); }, {},
         "cannot be read (it is larger than 64 KiB): it is left as it is, and the default settings are used",
         {{SettingName::scale, 3}}, Shows::text, big_comment + "scale = 2\n#\n", "is left as it is"},
        {"a file the player made read-only is left alone",
         [&] {
             write_file("scale = 2\n");
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         {{SettingName::scale, 2}}, nullptr, {{SettingName::scale, 3}, {SettingName::fullscreen, 1}}, Shows::text,
         "scale = 2\n", "settings.ini cannot be written (Permission denied)"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        restart();
        c.make();

        platform::load_settings_file(platform::default_settings());
        EXPECT_EQ(described(platform::settings), described(with(platform::default_settings(), c.read)));
        EXPECT_EQ(messages(), c.load_message ? 1 : 0) << headless::stderr_text();
        if (c.load_message) {
            EXPECT_NE(headless::stderr_text().find(c.load_message), std::string::npos);
        }

        const std::string loaded = headless::stderr_text();
        change(c.changed);
        EXPECT_EQ(described(platform::settings), described(with(with(platform::default_settings(), c.read), c.changed)));
        const std::string saved = headless::stderr_text().substr(loaded.size());
        EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), c.save_message ? 1 : 0) << saved;
        if (c.save_message) {
            EXPECT_NE(saved.find(c.save_message), std::string::npos) << saved;
        }

        struct stat status;
        bool there = lstat(file.c_str(), &status) == 0;
        switch (c.shows) {
            case Shows::no_file: EXPECT_FALSE(fs::exists(config)); break;
            case Shows::directory: EXPECT_TRUE(there && S_ISDIR(status.st_mode)); break;
            case Shows::fifo: EXPECT_TRUE(there && S_ISFIFO(status.st_mode)); break;
            case Shows::text: {
                ASSERT_TRUE(there);
                fs::path target = file;
                if (S_ISLNK(status.st_mode)) target = fs::canonical(file.parent_path()) / fs::read_symlink(file);
                EXPECT_EQ(read_file(target), c.text);
                break;
            }
        }
    }
}

// The directories made for the file are the player's own.
TEST_F(SettingsFileTest, TheDirectoriesMadeAreThePlayersOnly) {
    setenv("XDG_CONFIG_HOME", "", 1);
    platform::load_settings_file(platform::default_settings());
    change({{SettingName::fullscreen, 1}});
    const fs::path made = scratch.path() / "home" / ".config" / "tarvel2";
    EXPECT_EQ(read_file(made / "settings.ini"), "fullscreen = yes\n");
    for (const fs::path& directory : {made.parent_path().parent_path(), made.parent_path(), made}) {
        struct stat status;
        ASSERT_EQ(stat(directory.c_str(), &status), 0) << directory;
        EXPECT_EQ(status.st_mode & 07777, 0700u) << directory;
    }
    EXPECT_EQ(messages(), 0);
}

struct PathCase {
    const char* config;  // XDG_CONFIG_HOME; null: unset
    const char* home;    // HOME; null: unset
    std::string path;
};

TEST_F(SettingsFileTest, TheFilesPlaceComesFromTheEnvironment) {
    const PathCase cases[] = {
        {"/x/config", "/home/p", "/x/config/tarvel2/settings.ini"},
        {"/x/config", nullptr, "/x/config/tarvel2/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/tarvel2/settings.ini"},
        {"", "/home/p", "/home/p/.config/tarvel2/settings.ini"},
        {"config", "/home/p", "/home/p/.config/tarvel2/settings.ini"},
        {nullptr, nullptr, ""},
        {"config", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(platform::settings_file_path(), c.path);
    }
}

// Without a home there is no file: the defaults, nothing written, nothing said.
TEST_F(SettingsFileTest, WithoutAHomeNothingIsReadOrWritten) {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    platform::load_settings_file(platform::settings_of_1998());
    change({{SettingName::scale, 2}});
    EXPECT_EQ(described(platform::settings), described(with(platform::settings_of_1998(), {{SettingName::scale, 2}})));
    EXPECT_TRUE(fs::is_empty(scratch.path()));
    EXPECT_EQ(messages(), 0);
}

// Another game saved between this one's load and its save: only this run's changes are
// written over that game's text.
TEST_F(SettingsFileTest, AnotherGamesSavedLinesAreKept) {
    write_file("scale = 2\n");
    platform::load_settings_file(platform::default_settings());
    write_text(file, "# theirs\nescape = menu\nscale = 4\nfullscreen = yes\n");
    change({{SettingName::square_pixels, 1}});
    EXPECT_EQ(read_file(file), "# theirs\nescape = menu\nscale = 4\nfullscreen = yes\nsquare_pixels = yes\n");
    change({{SettingName::scale, 5}});
    EXPECT_EQ(read_file(file), "# theirs\nescape = menu\nscale = 5\nfullscreen = yes\nsquare_pixels = yes\n");
    // This run keeps its own settings for the names it did not change.
    EXPECT_EQ(platform::setting(platform::settings, SettingName::escape), platform::escape_quit);
    EXPECT_EQ(messages(), 0);
}

// Two games change a setting each at the same moment, whether the file is there yet or not:
// both changes are kept every time, and nothing is left beside the file.
TEST_F(SettingsFileTest, TwoGamesSavingAtOnceKeepBothChanges) {
    struct Case {
        const char* what;
        bool directory;    // its directory is there
        const char* text;  // the file's text; null: no file
    };
    const Case cases[] = {
        {"no directory yet", false, nullptr},
        {"no file yet", true, nullptr},
        {"a file", true, "# mine\nescape = menu\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 50 && !HasFailure(); ++round) {
            fs::remove_all(config);
            if (c.directory) make_directory();
            if (c.text) write_file(c.text);
            platform::load_settings_file(platform::default_settings());
            auto changing = [](SettingName name, int value) {
                return [=] {
                    change({{name, value}});
                    return messages() == 0;
                };
            };
            ASSERT_TRUE(test_support::race({changing(SettingName::scale, 2), changing(SettingName::fullscreen, 1)}));
            const std::string text = read_file(file);
            EXPECT_NE(text.find("scale = 2\n"), std::string::npos) << "round " << round << ":\n" << text;
            EXPECT_NE(text.find("fullscreen = yes\n"), std::string::npos) << "round " << round << ":\n" << text;
            if (c.text) {
                EXPECT_EQ(text.rfind(c.text, 0), 0u) << "round " << round << ":\n" << text;
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
        }
    }
}

// A change that leaves the file's text as it was does not replace the file.
TEST_F(SettingsFileTest, ASaveThatChangesNoLineWritesNothing) {
    write_file("# mine\nscale = 2\n");
    platform::load_settings_file(platform::default_settings());
    struct stat before, after;
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    change({{SettingName::scale, 2}});
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(read_file(file), "# mine\nscale = 2\n");
}

// A file as an editor leaves it: a byte order mark before the first setting and comments after
// values are read through, and kept by a change.
TEST_F(SettingsFileTest, AnEditorsMarkAndCommentsAfterValuesAreReadAndKept) {
    struct Case {
        const char* what;
        std::string text;
        Values read;
        Values changed;
        std::string saved;
    };
    const Case cases[] = {
        {"a byte order mark", "\xEF\xBB\xBF" "escape = menu\r\nscale = 2\r\n",
         {{SettingName::escape, 1}, {SettingName::scale, 2}}, {{SettingName::escape, 0}, {SettingName::fullscreen, 1}},
         "\xEF\xBB\xBF" "escape = quit\r\nscale = 2\r\nfullscreen = yes\r\n"},
        {"a comment after a value", "escape = menu   # note\nscale = 2 # big enough\n",
         {{SettingName::escape, 1}, {SettingName::scale, 2}}, {{SettingName::escape, 0}},
         "escape = quit   # note\nscale = 2 # big enough\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        restart();
        write_file(c.text);
        platform::load_settings_file(platform::default_settings());
        EXPECT_EQ(described(platform::settings), described(with(platform::default_settings(), c.read)));
        change(c.changed);
        EXPECT_EQ(read_file(file), c.saved);
        EXPECT_EQ(messages(), 0) << headless::stderr_text();
    }
}

// What an ordinary player meets: a file they may not read, a directory they may not write.
TEST_F(SettingsFileTest, AFileThatCannotBeReadOrWrittenIsLeftAsItIs) {
    AsOrdinaryUser ordinary;
    if (!ordinary.bound()) TARVEL_SKIP_UNLESS_CI("root reads and writes every file, and nobody is not to be had");
    struct Case {
        const char* what;
        fs::perms file_perms, directory_perms;
        const char* load_message;
        const char* save_message;
    };
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
    const Case cases[] = {
        {"unreadable", fs::perms::owner_write, fs::perms::owner_all, "cannot be read (Permission denied)",
         "is left as it is: the settings changed now last for this run only"},
        {"in a directory that cannot be written", rw, fs::perms::owner_read | fs::perms::owner_exec, nullptr,
         "cannot be written (Permission denied): the settings changed now last for this run only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        restart();
        write_file("# mine\nscale = 2\n");
        fs::permissions(file, c.file_perms);
        fs::permissions(directory, c.directory_perms);

        platform::load_settings_file(platform::default_settings());
        EXPECT_EQ(platform::setting(platform::settings, SettingName::scale), c.load_message ? 0 : 2);
        change({{SettingName::fullscreen, 1}, {SettingName::square_pixels, 1}});

        EXPECT_EQ(platform::setting(platform::settings, SettingName::fullscreen), 1);
        EXPECT_EQ(messages(), c.load_message ? 2 : 1) << headless::stderr_text();
        if (c.load_message) {
            EXPECT_NE(headless::stderr_text().find(c.load_message), std::string::npos);
        }
        EXPECT_NE(headless::stderr_text().find(c.save_message), std::string::npos) << headless::stderr_text();
        fs::permissions(directory, fs::perms::owner_all);
        fs::permissions(file, rw);
        EXPECT_EQ(read_file(file), "# mine\nscale = 2\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1);
    }
}

}  // namespace
