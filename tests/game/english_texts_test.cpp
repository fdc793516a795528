// The game's texts in English: the table of English forms against every text the game shows,
// and the English pictures that the file layer opens in place of the French ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files/language_files.h"
#include "platform/platform.h"
#include "platform/settings/settings.h"
#include "support/headless_fixture.h"
#include "support/pcx_files.h"
#include "support/scores_fixture.h"
#include "texts/english_texts.h"

namespace {

namespace fs = std::filesystem;
namespace ts = test_support;
using platform::SettingName;

// The conversions of a printf format, in order: "%d", "%s", "%c", ...
std::vector<std::string> conversions(const std::string& format) {
    std::vector<std::string> found;
    for (size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 1)) {
        size_t end = format.find_first_of("cdisuxX%", at + 1);
        found.push_back(format.substr(at, end - at + 1));
        at = end;
    }
    return found;
}

TEST(EnglishTexts, EachEnglishFormTakesItsFrenchConversionsAndEachFrenchTextIsThereOnce) {
    std::set<std::string> french;
    for (const EnglishText& text : english_texts()) {
        SCOPED_TRACE(text.french);
        EXPECT_TRUE(french.insert(text.french).second);
        EXPECT_EQ(conversions(text.english), conversions(text.french));
        EXPECT_EQ(std::string(text.english).ends_with("\r\n"), std::string(text.french).ends_with("\r\n"));
    }
}

class EnglishRunTest : public ts::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ts::write_test_pictures();
    }
    ts::RunResult run(const std::string& language, const std::string& script) {
        headless::Options options;
        options.out_dir = scratch.path().string();
        options.limit_ms = 60000;
        return ts::run_program("set language=" + language + "\n" + script, options);
    }
};

// Every screen that shows a text, and every bad picture, in both languages: each French text
// shown has its English form, and each English form is one the game shows.
TEST_F(EnglishRunTest, EveryTextTheGameShowsHasItsEnglishForm) {
    std::string game_lost = "wait 600\nkey x x x\nwait 100\nkey n\n";
    for (int i = 0; i < 10; ++i) game_lost += "wait 5\nkey + + + + + + + + + +\n";
    game_lost += "wait 30000\nkey Z Z enter x q\n";
    struct Case {
        const char* what;
        const char* scores;  // highscor.dat's bytes, or nullptr for none
        const char* picture;  // data/menu.pcx's bytes in place of the picture, or nullptr
        std::string script;
        const char* english;  // a text the English run shows
    };
    const std::string zeros(200, '\0');
    const Case cases[] = {
        {"no score file, the report and the credits", nullptr, nullptr, "wait 600\nkey x x x\nwait 300\nkey q\n",
         "Programming: "},
        {"a game lost into the table", zeros.c_str(), nullptr, game_lost, "Programming: "},
        {"no menu picture", zeros.c_str(), "", "wait 600\nkey x x x\n", "Cannot open the file data/menu.pcx"},
        {"a menu that is no picture", zeros.c_str(), "GIF89a", "wait 600\nkey x x x\n",
         "data/menu.pcx is not a PCX picture."},
    };
    for (const char* language : {"fr", "en"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.what);
            restart();
            ts::write_test_pictures();
            fs::remove("highscor.dat");
            if (c.scores) ts::write_table_file(std::string(c.scores, 200));
            if (c.picture) {
                fs::remove("data/menu.pcx");
                if (*c.picture) ts::write_bytes("data/menu.pcx", {c.picture, c.picture + 6});
            }
            ts::RunResult result = run(language, c.script);
            bool shown = (result.console_text + result.stdout_text).find(c.english) != std::string::npos;
            EXPECT_EQ(shown, std::string(language) == "en");
        }
    std::set<std::string> shown(texts_shown().begin(), texts_shown().end());
    for (const std::string& french : shown) EXPECT_NE(english_form(french.c_str()), nullptr) << french;
    for (const EnglishText& text : english_texts()) EXPECT_EQ(shown.count(text.french), 1u) << text.french;
}

class EnglishPicturesTest : public ts::HeadlessTest {
protected:
    void TearDown() override {
        platform::settings = platform::default_settings();
        HeadlessTest::TearDown();
    }
    // The first bytes of the file the game's file layer opens for this name, or "" for none.
    static std::string opened(const char* name) {
        std::FILE* file = platform::open_regular_file(name);
        if (!file) return "";
        char bytes[16] = {};
        size_t got = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        return std::string(bytes, got);
    }
};

TEST_F(EnglishPicturesTest, AnEnglishPictureIsOpenedWhereOneIsThere) {
    fs::create_directories("data/en/fond.pcx");  // a directory, not a picture
    fs::create_directories("data/en/sub");
    fs::create_directories("data/sub");
    fs::create_directories("en");
    ts::write_bytes("data/menu.pcx", {'f', 'r'});
    ts::write_bytes("data/en/menu.pcx", {'e', 'n'});
    ts::write_bytes("data/highscor.pcx", {'f', 'r'});
    ts::write_bytes("data/fond.pcx", {'f', 'r'});
    ts::write_bytes("data/sub/x.pcx", {'f', 'r'});
    ts::write_bytes("data/en/sub/x.pcx", {'e', 'n'});
    ts::write_bytes("highscor.dat", {'f', 'r'});
    ts::write_bytes("en/highscor.dat", {'e', 'n'});
    ts::write_bytes("data/notes.txt", {'f', 'r'});
    ts::write_bytes("data/en/notes.txt", {'e', 'n'});
    struct Case {
        const char* name;
        const char* english;  // what opens under language = en
    };
    const Case cases[] = {
        {"data/menu.pcx", "en"},      {"data/highscor.pcx", "fr"},  // none in data/en/
        {"data/fond.pcx", "fr"},      {"data/sub/x.pcx", "fr"},     // one that is not a file; not a picture of data/
        {"highscor.dat", "fr"},       {"data/notes.txt", "fr"},     // not pictures
        {"data/missing.pcx", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::settings = platform::default_settings();
        EXPECT_EQ(opened(c.name), std::string(c.english) == "" ? "" : "fr");
        platform::set_setting(platform::settings, SettingName::language, platform::language_en);
        EXPECT_EQ(opened(c.name), c.english);
    }
}

}  // namespace
