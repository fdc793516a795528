// The setup screen on its own: what its keys and the mouse choose and change, and what it shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc_keys.h"
#include "platform/settings/settings.h"
#include "platform/settings/setup_screen.h"

namespace {

using platform::SettingName;
using platform::SetupAction;

const std::vector<SettingName> window_items = {
    SettingName::escape,     SettingName::keys,  SettingName::language,      SettingName::pause_when_away,
    SettingName::gamepads,   SettingName::fullscreen, SettingName::scale, SettingName::square_pixels};

std::string row_text(int row) {
    std::string text;
    for (const platform::ConsoleCell& cell : platform::setup_screen.console.cells[row])
        platform::append_utf8(text, platform::cp437_to_unicode(cell.character));
    return text;
}

std::string screen_text() {
    std::string text;
    for (int row = 0; row < platform::console_rows; ++row) text += row_text(row) + "\n";
    return text;
}

class SetupScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::settings = platform::default_settings();
        platform::setup_open(window_items);
    }
    void TearDown() override {
        platform::setup_close();
        platform::settings = platform::default_settings();
    }
};

TEST_F(SetupScreenTest, KeysChooseALineAndStepItsValue) {
    struct Step {
        platform::Key key;
        SetupAction action;
        int selected;
    };
    const Step steps[] = {
        {pc_keys::up, SetupAction::none, 9},                // from the first line up to the resume line
        {pc_keys::down, SetupAction::none, 0},              // and round again
        {pc_keys::enter, SetupAction::changed, 0},          // escape: quit -> menu
        {pc_keys::right, SetupAction::changed, 0},          // menu -> quit, round
        {pc_keys::left, SetupAction::changed, 0},           // quit -> menu, back round
        {pc_keys::end, SetupAction::none, 9},
        {pc_keys::up, SetupAction::none, 8},                // the replays' line
        {pc_keys::up, SetupAction::none, 7},
        {pc_keys::up, SetupAction::none, 6},                // scale
        {pc_keys::left, SetupAction::none, 6},              // "fits the screen" is its first: it stops there
        {pc_keys::space, SetupAction::changed, 6},          // 0 -> 1
        {{'x', 0}, SetupAction::none, 6},
        {pc_keys::home, SetupAction::none, 0},
        {pc_keys::page_down, SetupAction::none, 9},
        {pc_keys::right, SetupAction::none, 9},             // the resume line has no value
        {pc_keys::enter, SetupAction::closed, 9},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(platform::setup_screen.selected);
        platform::SetupOutcome outcome = platform::setup_key(step.key);
        EXPECT_EQ(outcome.action, step.action);
        EXPECT_EQ(platform::setup_screen.selected, step.selected);
    }
    EXPECT_EQ(platform::setting(platform::settings, SettingName::escape), platform::escape_menu);
    EXPECT_EQ(platform::setting(platform::settings, SettingName::scale), 1);
    for (platform::Key key : {pc_keys::esc, pc_keys::f10})
        EXPECT_EQ(platform::setup_key(key).action, SetupAction::closed);
}

// The window's size stops at its ends under the arrows, and Enter steps it on and round.
TEST_F(SetupScreenTest, TheWindowSizeStopsAtItsEnds) {
    struct Case {
        int from;
        platform::Key key;
        SetupAction action;
        int to;
    };
    const Case cases[] = {
        {0, pc_keys::left, SetupAction::none, 0},           {0, pc_keys::right, SetupAction::changed, 1},
        {1, pc_keys::left, SetupAction::changed, 0},        {platform::max_scale, pc_keys::right, SetupAction::none, 16},
        {platform::max_scale, pc_keys::left, SetupAction::changed, 15},
        {platform::max_scale, pc_keys::enter, SetupAction::changed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        platform::set_setting(platform::settings, SettingName::scale, c.from);
        platform::setup_screen.selected = 6;
        EXPECT_EQ(platform::setup_key(c.key).action, c.action);
        EXPECT_EQ(platform::setting(platform::settings, SettingName::scale), c.to);
    }
}

// The mouse counts 8 units a text cell, as the driver does in the text mode.
TEST_F(SetupScreenTest, ThePointerChoosesTheLineItIsOnAndAClickSteps) {
    auto at = [](int column, int row, uint8_t buttons) {
        return platform::setup_mouse({column * 8, row * 8, buttons});
    };
    EXPECT_EQ(at(30, 5, 0).action, SetupAction::none);  // over the keys' line
    EXPECT_EQ(platform::setup_screen.selected, 1);
    platform::SetupOutcome click = at(30, 5, 1);
    EXPECT_EQ(click.action, SetupAction::changed);
    EXPECT_EQ(click.name, SettingName::keys);
    EXPECT_EQ(at(30, 5, 1).action, SetupAction::none);  // held, not pressed again
    EXPECT_EQ(at(30, 5, 0).action, SetupAction::none);
    EXPECT_EQ(at(5, 6, 1).action, SetupAction::none);  // outside the box
    EXPECT_EQ(platform::setup_screen.selected, 1);
    EXPECT_EQ(at(30, 0, 0).action, SetupAction::none);  // the title
    EXPECT_EQ(platform::setting(platform::settings, SettingName::keys), platform::keys_mended);
    // The replays' line, below the rule, with none kept yet: no page to go to; then the resume line.
    EXPECT_EQ(at(30, 14, 1).action, SetupAction::none);
    EXPECT_FALSE(platform::setup_screen.listing);
    at(30, 14, 0);
    EXPECT_EQ(at(30, 15, 1).action, SetupAction::closed);
}

TEST_F(SetupScreenTest, ItShowsEachSettingWithItsValueAndTheChosenOnesDescription) {
    std::string text = screen_text();
    for (const char* words : {"Tarvel 2 - Configuration", "Échap en partie", "quitte le jeu", "Taille de la fenêtre",
                              "selon l'écran", "Reprendre la partie", "Comme en 1998 : Échap pendant une partie",
                              "Échap F10 Reprendre"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    platform::setup_key(pc_keys::down);
    platform::setup_key(pc_keys::enter);
    text = screen_text();
    EXPECT_NE(text.find("◄ corrigées ►"), std::string::npos) << text;
    EXPECT_NE(text.find("sont perdues"), std::string::npos) << text;
    // No line of the description runs past its box.
    for (int row = 0; row < platform::console_rows; ++row) {
        std::string line = row_text(row);
        if (line.find("║") == std::string::npos) continue;
        EXPECT_EQ(platform::setup_screen.console.cells[row][68].character, 0xBA) << line;
    }
}

// Under language = en the screen speaks English, and choosing the language there changes its
// words at once.
TEST_F(SetupScreenTest, TheScreenSpeaksTheLanguageChosen) {
    platform::setup_key(pc_keys::down);
    platform::setup_key(pc_keys::down);
    EXPECT_EQ(platform::setup_key(pc_keys::enter).name, SettingName::language);
    EXPECT_EQ(platform::setting(platform::settings, SettingName::language), platform::language_en);
    std::string text = screen_text();
    for (const char* words : {"The port's settings", "Esc in a game", "quits the game", "◄ English ►", "Window size",
                              "fits the screen", "Back to the game", "in English.", "Esc F10 Back to the game"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    for (const char* words : {"Réglages", "Échap", "quitte", "Reprendre"})
        EXPECT_EQ(text.find(words), std::string::npos) << words << "\n" << text;
    // Every description, in English, within its box.
    for (size_t line = 0; line < window_items.size(); ++line)
        for (int value = 0; value < 2; ++value) {
            SettingName name = window_items[line];
            platform::settings = platform::default_settings();
            platform::set_setting(platform::settings, SettingName::language, platform::language_en);
            if (name != SettingName::language) platform::set_setting(platform::settings, name, value);
            platform::setup_screen.selected = static_cast<int>(line);
            platform::setup_draw();
            for (int row = 0; row < platform::console_rows; ++row) {
                if (row_text(row).find("║") == std::string::npos) continue;
                EXPECT_EQ(platform::setup_screen.console.cells[row][68].character, 0xBA) << row_text(row);
            }
        }
    platform::setup_screen.selected = 2;
    platform::setup_key(pc_keys::left);
    EXPECT_NE(screen_text().find("Échap en partie"), std::string::npos);
}

// A host with fewer settings shows fewer lines: the page has no window size.
TEST_F(SetupScreenTest, AHostShowsOnlyItsOwnSettings) {
    platform::setup_open({SettingName::escape, SettingName::keys});
    std::string text = screen_text();
    EXPECT_EQ(text.find("Plein écran"), std::string::npos);
    EXPECT_EQ(platform::setup_key(pc_keys::up).action, SetupAction::none);
    EXPECT_EQ(platform::setup_screen.selected, 3);
    EXPECT_EQ(platform::setup_key(pc_keys::enter).action, SetupAction::closed);
}

}  // namespace

namespace {

// The replays' line shows before any game is kept, in either language, and says there are none
// yet; Enter there stays on the settings.
TEST_F(SetupScreenTest, TheReplaysLineShowsWhenNoneIsKept) {
    struct Case {
        platform::LanguageValue language;
        const char* line;
    };
    for (const Case& c : {Case{platform::language_fr, "Rediffusions                  aucune pour l'instant"},
                          Case{platform::language_en, "Replays                       none yet"}}) {
        SCOPED_TRACE(c.line);
        platform::set_setting(platform::settings, SettingName::language, c.language);
        platform::setup_open(window_items);
        EXPECT_NE(screen_text().find(c.line), std::string::npos) << screen_text();
        platform::setup_key(pc_keys::end);
        platform::setup_key(pc_keys::up);
        EXPECT_EQ(platform::setup_key(pc_keys::enter).action, SetupAction::none);
        EXPECT_FALSE(platform::setup_screen.listing);
        EXPECT_EQ(platform::setup_screen.selected, static_cast<int>(window_items.size()));
    }
}

// With replays, a line leads to their page: those of the table first, Enter asks to watch one,
// Esc goes back to the settings.
TEST_F(SetupScreenTest, TheReplaysPageListsTheTablesFirstAndWatchesOne) {
    platform::setup_open({SettingName::escape},
                         {{"2026-12-25_13-04-05_900.replay", false}, {"2026-12-24_10-00-00_12600_Zed.replay", true}});
    EXPECT_NE(screen_text().find("Rediffusions"), std::string::npos);
    EXPECT_EQ(platform::setup_key(pc_keys::down).action, SetupAction::none);  // the replays' line
    EXPECT_EQ(platform::setup_key(pc_keys::enter).action, SetupAction::none);
    EXPECT_TRUE(platform::setup_screen.listing);
    std::string text = screen_text();
    size_t table = text.find("* 24/12/2026 10:00       12600 points  Zed");
    size_t newest = text.find("25/12/2026 13:04         900 points");
    EXPECT_NE(table, std::string::npos) << text;
    EXPECT_NE(newest, std::string::npos) << text;
    EXPECT_LT(table, newest);
    // Esc goes back to the settings from here, F10 to the game.
    EXPECT_EQ(row_text(platform::console_rows - 1).find(" ↑↓ Choisir   Entrée Regarder   Échap Réglages   F10 Reprendre"),
              0u);
    platform::set_setting(platform::settings, SettingName::language, platform::language_en);
    platform::setup_draw();
    text = screen_text();
    EXPECT_NE(text.find("* 2026-12-24 10:00       12600 points  Zed"), std::string::npos) << text;
    EXPECT_EQ(row_text(platform::console_rows - 1).find(" ↑↓ Choose   Enter Watch   Esc The settings   F10 Back to the game"),
              0u);
    platform::SetupOutcome watch = platform::setup_key(pc_keys::enter);
    EXPECT_EQ(watch.action, SetupAction::watch);
    EXPECT_EQ(watch.replay, "2026-12-24_10-00-00_12600_Zed.replay");
    EXPECT_EQ(platform::setup_key(pc_keys::esc).action, SetupAction::none);
    EXPECT_FALSE(platform::setup_screen.listing);
    EXPECT_EQ(platform::setup_key(pc_keys::esc).action, SetupAction::closed);
}

}  // namespace

namespace {

// A shelf of count replays, every seventh of the table's; the first has a very long name.
std::vector<platform::ReplayLine> shelf(int count) {
    std::vector<platform::ReplayLine> replays;
    for (int i = 0; i < count; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "2026-%02d-%02d_10-%02d-00_%d", 1 + i / 28 % 12, 1 + i % 28, i % 60, 10 * i);
        std::string name = i == 0 ? "_" + std::string(200, 'N') : "";
        replays.push_back({file + name + ".replay", i % 7 == 0});
    }
    return replays;
}

// The screen keeps to its boxes inside the console: every box row ends on its right border,
// both boxes close above the help line, one line is highlighted, and the console's cursor,
// which lies just past its cells, is as the drawing left it.
void expect_drawn_within_the_console() {
    const platform::TextConsole& console = platform::setup_screen.console;
    EXPECT_EQ(console.row, platform::console_rows);
    EXPECT_EQ(console.column, 0);
    EXPECT_EQ(row_text(platform::console_rows - 1).find(" ↑↓"), 0u) << screen_text();
    int bottoms = 0, lit = 0;
    for (int row = 1; row < platform::console_rows - 1; ++row) {
        uint8_t left = console.cells[row][11].character, right = console.cells[row][68].character;
        if (left == 0xBA) {
            EXPECT_EQ(right, 0xBA) << row_text(row);
        }
        if (left == 0xC8) ++bottoms;
        lit += console.cells[row][12].background == 3;
    }
    EXPECT_EQ(bottoms, 2) << screen_text();
    EXPECT_EQ(lit, 1) << screen_text();
}

bool shows(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

// A replay's date and time as its line shows them, from its file's name.
std::string when(const std::string& file) {
    return file.substr(8, 2) + "/" + file.substr(5, 2) + "/2026 10:" + file.substr(14, 2);
}

// However many replays are kept, both pages stay inside the console, every line can be
// reached, and a long list says that more lies above or below.
TEST_F(SetupScreenTest, EveryPageStaysInsideTheConsoleHoweverManyReplays) {
    for (int count : {0, 1, 9, 10, 11, 500}) {
        SCOPED_TRACE(count);
        const std::vector<platform::ReplayLine> replays = shelf(count);
        platform::setup_open(window_items, replays);
        expect_drawn_within_the_console();
        const int settings_lines = static_cast<int>(window_items.size()) + 2;
        for (int line = 0; line < settings_lines; ++line) {
            platform::setup_key(pc_keys::down);
            expect_drawn_within_the_console();
        }
        if (count == 0) continue;
        platform::setup_key(pc_keys::end);
        platform::setup_key(pc_keys::up);
        platform::setup_key(pc_keys::enter);
        ASSERT_TRUE(platform::setup_screen.listing);
        // Those of the table first, each watched from its own line, in sight when highlighted.
        std::vector<std::string> order;
        for (bool of_the_table : {true, false})
            for (const platform::ReplayLine& replay : replays)
                if (replay.of_the_table == of_the_table) order.push_back(replay.file);
        for (int line = 0; line < count; ++line) {
            SCOPED_TRACE(line);
            expect_drawn_within_the_console();
            const std::string text = screen_text();
            EXPECT_EQ(shows(text, "▲"), !shows(text, when(order.front())));
            EXPECT_EQ(shows(text, "▼"), !shows(text, when(order.back())));
            if (count <= 9) {
                EXPECT_FALSE(shows(text, "▲") || shows(text, "▼"));
            }
            platform::SetupOutcome watch = platform::setup_key(pc_keys::enter);
            EXPECT_EQ(watch.action, SetupAction::watch);
            EXPECT_EQ(watch.replay, order[line]);
            platform::setup_key(pc_keys::down);
        }
        expect_drawn_within_the_console();
        EXPECT_TRUE(shows(screen_text(), "Retour aux réglages"));
        platform::setup_key(pc_keys::down);  // round to the first replay
        EXPECT_EQ(platform::setup_screen.selected, 0);
        expect_drawn_within_the_console();
        EXPECT_FALSE(shows(screen_text(), "▲"));
        platform::setup_key(pc_keys::esc);
        EXPECT_FALSE(platform::setup_screen.listing);
        expect_drawn_within_the_console();
    }
}

// A long name is cut at the box; the line keeps the start of the name.
TEST_F(SetupScreenTest, ALongNameIsCutAtTheBox) {
    platform::setup_open(window_items, shelf(1));
    platform::setup_key(pc_keys::end);
    platform::setup_key(pc_keys::up);
    platform::setup_key(pc_keys::enter);
    std::string line = row_text(4);
    EXPECT_NE(line.find("* 01/01/2026 10:00           0 points  NNN"), std::string::npos) << line;
    EXPECT_EQ(platform::setup_screen.console.cells[4][68].character, 0xBA) << line;
    EXPECT_EQ(platform::setup_screen.console.cells[4][67].character, ' ') << line;
}

// PgUp and PgDn move a list's height in a long list, and the pointer chooses among the lines
// in sight.
TEST_F(SetupScreenTest, APageKeyMovesAListsHeightAndThePointerTheLinesInSight) {
    platform::setup_open({SettingName::escape}, shelf(500));
    platform::setup_key(pc_keys::down);
    platform::setup_key(pc_keys::enter);
    // The list's height: the rows of replays from the box's third row.
    int shown = 0;
    while (row_text(4 + shown).find(" points") != std::string::npos) ++shown;
    ASSERT_GT(shown, 5);
    const int back = 500;  // the way back, after the replays
    struct Step {
        platform::Key key;
        int selected;
    };
    const Step steps[] = {
        {pc_keys::page_down, shown},    {pc_keys::page_down, 2 * shown}, {pc_keys::page_up, shown},
        {pc_keys::page_up, 0},          {pc_keys::page_up, 0},           {pc_keys::end, back},
        {pc_keys::page_down, back},     {pc_keys::page_up, back - shown}, {pc_keys::home, 0},
    };
    for (const Step& step : steps) {
        platform::setup_key(step.key);
        EXPECT_EQ(platform::setup_screen.selected, step.selected);
        expect_drawn_within_the_console();
    }
    platform::setup_key(pc_keys::end);
    platform::setup_key(pc_keys::up);
    // The last replays show, from the box's third row.
    platform::SetupOutcome click = platform::setup_mouse({30 * 8, 4 * 8, 1});
    EXPECT_EQ(click.action, SetupAction::watch);
    EXPECT_EQ(platform::setup_screen.selected, back - shown);
    // The way back, under the rule.
    platform::setup_mouse({30 * 8, 4 * 8, 0});
    EXPECT_EQ(platform::setup_mouse({30 * 8, (4 + shown + 2) * 8, 1}).action, SetupAction::none);
    EXPECT_FALSE(platform::setup_screen.listing);
}

}  // namespace
