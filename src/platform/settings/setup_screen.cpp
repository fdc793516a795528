#include "platform/settings/setup_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/pc/cp437.h"
#include "platform/pc_keys.h"
#include "platform/platform.h"

namespace platform {

SetupScreen setup_screen;

namespace {

// The PC's text colours the screen uses.
constexpr uint8_t black = 0, blue = 1, cyan = 3, light_grey = 7, yellow = 14, white = 15;

// The settings' box, and the description's box under it.
constexpr int box_left = 11, box_right = 68;
constexpr int box_top = 2;
constexpr int label_column = 14, value_column = 42;
constexpr int description_width = box_right - box_left - 3;
// The first line's row, and the last row above the help line.
constexpr int first_row = box_top + 2;
constexpr int last_free_row = console_rows - 2;
// Where a long list shows that more lies above or below; a line's words stop before it.
constexpr int more_column = box_right - 2;

struct SettingWords {
    const char* label;
    const char* values[2];        // the words of the values 0 and 1; scale has its own
    const char* descriptions[2];  // what each value does
};

// The screen's words in French, then in English: the screen speaks the game's language.
const SettingWords& words(SettingName name) {
    static const SettingWords all[2][setting_count] = {
        {
            {"Échap en partie",
             {"quitte le jeu", "revient au menu"},
             {"Comme en 1998 : Échap pendant une partie quitte le jeu.",
              "Échap pendant une partie revient au menu principal ; Échap au menu quitte le jeu."}},
            {"Touches",
             {"comme en 1998", "corrigées"},
             {"Comme en 1998 : les touches tapées pendant un clignotement ou une image agissent après, une "
              "flèche tape une lettre dans le nom, F1 à F4 attendent une autre touche au menu.",
              "Les touches tapées quand le jeu ne lit pas le clavier sont perdues, les flèches et les touches "
              "de fonction ne tapent rien dans le nom, H K M P sont des lettres, F1 à F4 agissent tout de suite."}},
            {"Langue",
             {"français", "English"},
             {"Les textes et les images du jeu en français, comme en 1998.",
              "Les textes et les images du jeu en anglais (English)."}},
            {"Pause si l'on s'absente",
             {"non", "oui"},
             {"Le jeu continue quand sa fenêtre n'est plus au premier plan, comme en 1998.",
              "Le jeu s'arrête quand sa fenêtre n'est plus au premier plan ou que sa page est cachée, et "
              "reprend au retour."}},
            {"Manettes",
             {"ignorées", "actives"},
             {"Les manettes sont ignorées.",
              "Les manettes jouent comme le clavier : en partie la croix déplace, A tourne la pièce, B la fait "
              "tomber, X nouvelle partie, Y scores, Start pause, Back Échap. Ici la croix choisit et change."}},
            {"Plein écran",
             {"non", "oui"},
             {"Le jeu s'ouvre dans une fenêtre (F11 ou Alt+Entrée bascule).",
              "Le jeu occupe tout l'écran (F11 ou Alt+Entrée bascule)."}},
            {"Taille de la fenêtre",
             {nullptr, nullptr},
             {"La fenêtre s'ouvre aussi grande que l'écran le permet, en multiple entier de 320x240.",
              "La fenêtre s'ouvre à ce multiple entier de 320x240."}},
            {"Pixels carrés",
             {"non", "oui"},
             {"L'image est étirée en 4:3, comme sur les moniteurs de 1998.",
              "L'image garde ses 320x200 pixels carrés, sans l'étirement des moniteurs de 1998."}},
        },
        {
            {"Esc in a game",
             {"quits the game", "back to the menu"},
             {"As in 1998: Esc during a game quits the game.",
              "Esc during a game goes back to the main menu; Esc in the menu quits the game."}},
            {"Keys",
             {"as in 1998", "mended"},
             {"As in 1998: keys typed while lines blink or a picture shows act afterwards, an arrow types a "
              "letter into the name, F1 to F4 wait for another key in the menu.",
              "Keys typed while the game does not read the keyboard are dropped, arrows and function keys "
              "type nothing into the name, H K M P are letters, F1 to F4 act at once."}},
            {"Language",
             {"French", "English"},
             {"The game's texts and pictures in French, as in 1998 (français).",
              "The game's texts and pictures in English."}},
            {"Pause when away",
             {"no", "yes"},
             {"The game runs on when its window is no longer in front, as in 1998.",
              "The game stops when its window is no longer in front or its page is hidden, and goes on when "
              "the player is back."}},
            {"Gamepads",
             {"ignored", "on"},
             {"Gamepads are ignored.",
              "Gamepads play as the keyboard: in a game the pad moves, A turns the piece, B drops it, X a new "
              "game, Y the scores, Start pauses, Back is Esc. Here the pad chooses and changes."}},
            {"Full screen",
             {"no", "yes"},
             {"The game opens in a window (F11 or Alt+Enter switches).",
              "The game fills the whole screen (F11 or Alt+Enter switches)."}},
            {"Window size",
             {nullptr, nullptr},
             {"The window opens as large as the screen allows, a whole multiple of 320x240.",
              "The window opens at this whole multiple of 320x240."}},
            {"Square pixels",
             {"no", "yes"},
             {"The picture is stretched to 4:3, as on the monitors of 1998.",
              "The picture keeps its 320x200 square pixels, without the stretch of the monitors of 1998."}},
        },
    };
    return all[in_english() ? 1 : 0][static_cast<int>(name)];
}

// The screen's other words, in French and in English.
struct ScreenWords {
    const char* heading;
    const char* resume_label;
    const char* resume_description;
    const char* replays_heading;
    const char* replays_label;
    const char* replays_description;
    const char* no_replays;  // the replays' line's words while none is kept
    const char* replay_description;
    const char* back_label;
    const char* back_description;
    const char* help_line;
    const char* listing_help_line;  // the replays' page's: Esc goes back to the settings there
    const char* whole_screen;       // the scale of 0
    const char* times;              // after another scale
};

const ScreenWords& screen_words() {
    static const ScreenWords all[2] = {
        {" Réglages du portage ", "Reprendre la partie", "Revenir au jeu, là où il en était. Les réglages sont gardés.",
         " Rediffusions ", "Rediffusions",
         "Revoir les parties jouées : celles du tableau des meilleurs scores et les 50 dernières.",
         "aucune pour l'instant",
         "Regarder cette partie telle qu'elle a été jouée. Espace : pause, + et - : vitesse, flèche droite : une "
         "seconde de plus en pause, Origine : du début, Échap : fin.",
         "Retour aux réglages", "Revenir à la page des réglages.",
         " ↑↓ Choisir   ←→ Entrée Changer   Échap F10 Reprendre",
         " ↑↓ Choisir   Entrée Regarder   Échap Réglages   F10 Reprendre", "selon l'écran", " fois"},
        {" The port's settings ", "Back to the game", "Back to the game, where it was. The settings are kept.",
         " Replays ", "Replays", "Watch the games played: those of the high-score table and the last 50.", "none yet",
         "Watch this game as it was played. Space: pause, + and -: speed, right arrow: one more second while "
         "paused, Home: from the start, Esc: end.",
         "Back to the settings", "Back to the settings' page.",
         " ↑↓ Choose   ←→ Enter Change   Esc F10 Back to the game",
         " ↑↓ Choose   Enter Watch   Esc The settings   F10 Back to the game", "fits the screen", " times"},
    };
    return all[in_english() ? 1 : 0];
}

constexpr char title[] = "Tarvel 2 - Configuration";

std::string value_words(SettingName name, int value) {
    if (name == SettingName::scale)
        return value == 0 ? screen_words().whole_screen : std::to_string(value) + screen_words().times;
    return words(name).values[value];
}

// The page's lines: its leading ones (the settings, or the replays), a rule, then the trailing
// ones (the replays' line and the resume line; or the way back).
enum class LineKind { setting, replays, resume, replay, back };

int leading_lines() {
    return static_cast<int>(setup_screen.listing ? setup_screen.replays.size() : setup_screen.items.size());
}

int trailing_lines() { return setup_screen.listing ? 1 : 2; }

int line_count() { return leading_lines() + trailing_lines(); }

LineKind kind_of(int line) {
    if (setup_screen.listing) return line < leading_lines() ? LineKind::replay : LineKind::back;
    if (line < leading_lines()) return LineKind::setting;
    return line == line_count() - 1 ? LineKind::resume : LineKind::replays;
}

// A replay's line from its file's name, DATE_TIME_SCORE[_NAME].replay: "25/12/2026 13:04  12600
// points  Zed" in French, "2026-12-25 13:04 ..." in English as the page writes it too, with a
// star for one of the table.
std::string replay_words(const ReplayLine& replay) {
    const std::string& file = replay.file;
    if (file.size() < 20) return file;
    std::string date =
        in_english() ? file.substr(0, 10) : file.substr(8, 2) + "/" + file.substr(5, 2) + "/" + file.substr(0, 4);
    std::string words = date + " " + file.substr(11, 2) + ":" + file.substr(14, 2);
    std::string rest = file.substr(0, file.size() - 7);  // without ".replay"
    size_t score_at = rest.find('_', 11);
    if (score_at != std::string::npos) {
        size_t name_at = rest.find('_', score_at + 1);
        std::string score = rest.substr(score_at + 1, name_at == std::string::npos ? name_at : name_at - score_at - 1);
        words += "  " + std::string(10 - std::min<size_t>(score.size(), 10), ' ') + score + " points";
        if (name_at != std::string::npos) words += "  " + rest.substr(name_at + 1);
    }
    return (replay.of_the_table ? "* " : "  ") + words;
}

std::string description(int line) {
    switch (kind_of(line)) {
        case LineKind::setting: {
            SettingName name = setup_screen.items[line];
            return words(name).descriptions[setting(settings, name) == 0 ? 0 : 1];
        }
        case LineKind::replays: return screen_words().replays_description;
        case LineKind::resume: return screen_words().resume_description;
        case LineKind::replay: return screen_words().replay_description;
        case LineKind::back: break;
    }
    return screen_words().back_description;
}

void cell(int column, int row, ConsoleCell cell) { console_put_cell(setup_screen.console, column, row, cell); }

// The text from the column on, cut after the last column.
void put(int column, int row, std::string_view utf8, uint8_t foreground, uint8_t background,
         int last = console_columns - 1) {
    std::string bytes = utf8_to_cp437(utf8);
    for (unsigned char byte : bytes) {
        if (column > last) break;
        cell(column++, row, {byte, foreground, background});
    }
}

void fill(int row, int first, int last, uint8_t character, uint8_t foreground, uint8_t background) {
    for (int column = first; column <= last; ++column) cell(column, row, {character, foreground, background});
}

// A double-lined box from left to right, top to bottom, with a title on its top line.
void draw_box(int top, int bottom, std::string_view label) {
    fill(top, box_left, box_right, 0xCD, white, blue);
    fill(bottom, box_left, box_right, 0xCD, white, blue);
    for (int row = top + 1; row < bottom; ++row) {
        fill(row, box_left, box_right, ' ', light_grey, blue);
        cell(box_left, row, {0xBA, white, blue});
        cell(box_right, row, {0xBA, white, blue});
    }
    cell(box_left, top, {0xC9, white, blue});
    cell(box_right, top, {0xBB, white, blue});
    cell(box_left, bottom, {0xC8, white, blue});
    cell(box_right, bottom, {0xBC, white, blue});
    if (!label.empty()) {
        int width = static_cast<int>(utf8_to_cp437(label).size());
        put((box_left + box_right + 1 - width) / 2, top, label, yellow, blue);
    }
}

// The text cut into lines of at most width characters, at spaces.
std::vector<std::string> wrapped(const std::string& utf8, int width) {
    std::vector<std::string> lines;
    std::string bytes = utf8_to_cp437(utf8);
    while (!bytes.empty()) {
        size_t cut = bytes.size() <= static_cast<size_t>(width) ? bytes.size() : bytes.rfind(' ', width);
        if (cut == std::string::npos || cut == 0) cut = static_cast<size_t>(width);
        lines.push_back(bytes.substr(0, cut));
        bytes.erase(0, cut);
        if (!bytes.empty() && bytes[0] == ' ') bytes.erase(0, 1);
    }
    return lines;
}

// The most lines any description of the page takes: its box keeps its place as the highlighted
// line moves.
int tallest_description() {
    const ScreenWords& screen = screen_words();
    std::vector<std::string> texts;
    if (setup_screen.listing) {
        texts = {screen.replay_description, screen.back_description};
    } else {
        for (SettingName name : setup_screen.items)
            texts.insert(texts.end(), {words(name).descriptions[0], words(name).descriptions[1]});
        texts.insert(texts.end(), {screen.resume_description, screen.replays_description});
    }
    int tallest = 0;
    for (const std::string& text : texts)
        tallest = std::max(tallest, static_cast<int>(wrapped(text, description_width).size()));
    return tallest;
}

// How many of the leading lines show at once. Under them come a blank row, the rule, the
// trailing lines, a blank row and the box's bottom, then the description's box, all above the
// help line; a longer list scrolls.
int shown_lines() {
    int room = last_free_row - first_row - trailing_lines() - tallest_description() - 5;
    return std::min(leading_lines(), std::max(room, 1));
}

// The first leading line shown moves so that the highlighted one shows.
void keep_in_view() {
    int shown = shown_lines();
    int& first = setup_screen.first_shown;
    if (setup_screen.selected < leading_lines()) {
        first = std::min(first, setup_screen.selected);
        first = std::max(first, setup_screen.selected - shown + 1);
    }
    first = std::clamp(first, 0, leading_lines() - shown);
}

// The lines in sight: the leading ones shown, then the trailing ones.
std::vector<int> lines_in_sight(int shown) {
    std::vector<int> lines;
    for (int line = setup_screen.first_shown; line < setup_screen.first_shown + shown; ++line) lines.push_back(line);
    for (int line = leading_lines(); line < line_count(); ++line) lines.push_back(line);
    return lines;
}

// The screen row of a line in sight: the leading ones from the box's third row, the trailing
// ones after a rule.
int row_of(int line, int shown) {
    if (line >= leading_lines()) return first_row + shown + 2 + line - leading_lines();
    return first_row + line - setup_screen.first_shown;
}

int line_at(int row) {
    int shown = shown_lines();
    for (int line : lines_in_sight(shown))
        if (row_of(line, shown) == row) return line;
    return -1;
}

void show_page(bool listing) {
    setup_screen.listing = listing;
    setup_screen.selected = listing ? 0 : line_count() - 2;
    setup_screen.first_shown = 0;
    setup_draw();
}

// Enter, Space, a click, or an arrow aside on the highlighted line. A setting of two values
// flips either way; one of more values (the window's size) stops at its ends under the arrows,
// as a slider does, and Enter, Space or a click steps it on and round to its first.
SetupOutcome act(int by, bool arrow) {
    int line = setup_screen.selected;
    switch (kind_of(line)) {
        case LineKind::setting: {
            SettingName name = setup_screen.items[line];
            int count = setting_max(name) + 1, value = setting(settings, name) + by;
            if (arrow && count > 2 && (value < 0 || value >= count)) return {SetupAction::none, {}, {}};
            set_setting(settings, name, (value + count) % count);
            setup_draw();
            return {SetupAction::changed, name, {}};
        }
        case LineKind::replays:
            // Until a first game ends there is no page to show: the line says so.
            if (!setup_screen.replays.empty()) show_page(true);
            break;
        case LineKind::resume: return {SetupAction::closed, {}, {}};
        case LineKind::replay: return {SetupAction::watch, {}, setup_screen.replays[line].file};
        case LineKind::back: show_page(false); break;
    }
    return {SetupAction::none, {}, {}};
}

void choose(int line) {
    setup_screen.selected = (line + line_count()) % line_count();
    setup_draw();
}

// A page up or down: the list's height of lines, to the first or last line when all show.
void choose_a_page_away(int direction) {
    int step = shown_lines() < leading_lines() ? shown_lines() : line_count();
    choose(std::clamp(setup_screen.selected + direction * step, 0, line_count() - 1));
}

}  // namespace

void setup_open(const std::vector<SettingName>& items, const std::vector<ReplayLine>& replays) {
    setup_screen.open = true;
    setup_screen.items = items;
    // Those of the table first, then the newest.
    setup_screen.replays.clear();
    for (bool of_the_table : {true, false})
        for (const ReplayLine& replay : replays)
            if (replay.of_the_table == of_the_table) setup_screen.replays.push_back(replay);
    setup_screen.listing = false;
    setup_screen.selected = 0;
    setup_screen.first_shown = 0;
    setup_screen.pointer_shown = false;
    setup_screen.buttons = 0;
    setup_draw();
}

void setup_close() { setup_screen.open = false; }

SetupOutcome setup_key(Key key) {
    auto is = [&](Key other) { return key.character == other.character && key.scan == other.scan; };
    bool on_setting = kind_of(setup_screen.selected) == LineKind::setting;
    // Esc leaves the replays' page for the settings', and the settings' for the game.
    if (is(pc_keys::esc) && setup_screen.listing) {
        show_page(false);
        return {SetupAction::none, {}, {}};
    }
    if (is(pc_keys::esc) || is(pc_keys::f10)) return {SetupAction::closed, {}, {}};
    if (is(pc_keys::up)) choose(setup_screen.selected - 1);
    if (is(pc_keys::down) || is(pc_keys::tab)) choose(setup_screen.selected + 1);
    if (is(pc_keys::home)) choose(0);
    if (is(pc_keys::end)) choose(line_count() - 1);
    if (is(pc_keys::page_up)) choose_a_page_away(-1);
    if (is(pc_keys::page_down)) choose_a_page_away(1);
    if (is(pc_keys::left) && on_setting) return act(-1, true);
    if (is(pc_keys::right) && on_setting) return act(1, true);
    if (is(pc_keys::enter) || is(pc_keys::space)) return act(1, false);
    return {SetupAction::none, {}, {}};
}

SetupOutcome setup_mouse(MouseState mouse) {
    // The driver counts 8 units a cell across and 8 down, in the text mode as in the graphics one.
    int column = mouse.x / 8, row = mouse.y / 8;
    bool pressed = (mouse.buttons & 1) && !(setup_screen.buttons & 1);
    setup_screen.buttons = mouse.buttons;
    setup_screen.pointer_shown = true;
    setup_screen.pointer_column = column;
    setup_screen.pointer_row = row;
    int line = column > box_left && column < box_right ? line_at(row) : -1;
    if (line >= 0) setup_screen.selected = line;
    setup_draw();
    if (pressed && line >= 0) return act(1, false);
    return {SetupAction::none, {}, {}};
}

void setup_draw() {
    TextConsole& console = setup_screen.console;
    for (auto& row : console.cells)
        for (ConsoleCell& cell : row) cell = {' ', light_grey, blue};
    console.column = 0;
    console.row = console_rows;  // no cursor on this screen
    keep_in_view();
    fill(0, 0, console_columns - 1, ' ', black, light_grey);
    put((console_columns - static_cast<int>(sizeof title - 1)) / 2, 0, title, black, light_grey);

    const int first = setup_screen.first_shown, shown = shown_lines();
    const int bottom = first_row + shown + 3 + trailing_lines();
    draw_box(box_top, bottom, setup_screen.listing ? screen_words().replays_heading : screen_words().heading);
    int rule = row_of(leading_lines(), shown) - 1;
    fill(rule, box_left + 1, box_right - 1, 0xC4, white, blue);
    cell(box_left, rule, {0xC7, white, blue});
    cell(box_right, rule, {0xB6, white, blue});
    for (int line : lines_in_sight(shown)) {
        int row = row_of(line, shown);
        bool lit = line == setup_screen.selected;
        uint8_t background = lit ? cyan : blue;
        fill(row, box_left + 1, box_right - 1, ' ', white, background);
        if (line == first && first > 0) put(more_column, row, "▲", yellow, background);
        if (line == first + shown - 1 && first + shown < leading_lines())
            put(more_column, row, "▼", yellow, background);
        LineKind kind = kind_of(line);
        if (kind != LineKind::setting) {
            std::string label = kind == LineKind::replays  ? screen_words().replays_label
                                : kind == LineKind::resume ? screen_words().resume_label
                                : kind == LineKind::back   ? screen_words().back_label
                                                           : replay_words(setup_screen.replays[line]);
            put(label_column - (kind == LineKind::replay ? 2 : 0), row, label, white, background, more_column - 2);
            if (kind == LineKind::replays && setup_screen.replays.empty())
                put(value_column + 2, row, screen_words().no_replays, lit ? white : yellow, background,
                    more_column - 2);
            continue;
        }
        SettingName name = setup_screen.items[line];
        put(label_column, row, words(name).label, lit ? white : light_grey, background, value_column - 2);
        std::string value = value_words(name, setting(settings, name));
        put(value_column, row, lit ? "◄ " : "  ", yellow, background);
        put(value_column + 2, row, value, lit ? white : yellow, background, more_column - 2);
        if (lit)
            put(value_column + 3 + static_cast<int>(utf8_to_cp437(value).size()), row, "►", yellow, background,
                more_column - 1);
    }

    // A blank row between the boxes where the tallest description leaves room for one.
    const int description_top = std::max(bottom + 1, std::min(bottom + 2, last_free_row - tallest_description() - 1));
    std::vector<std::string> lines = wrapped(description(setup_screen.selected), description_width);
    draw_box(description_top, description_top + static_cast<int>(lines.size()) + 1, "");
    for (size_t i = 0; i < lines.size(); ++i) {
        int column = box_left + 2;
        for (unsigned char byte : lines[i])
            cell(column++, description_top + 1 + static_cast<int>(i), {byte, white, blue});
    }

    fill(console_rows - 1, 0, console_columns - 1, ' ', black, light_grey);
    put(0, console_rows - 1, setup_screen.listing ? screen_words().listing_help_line : screen_words().help_line, black,
        light_grey);

    if (setup_screen.pointer_shown && setup_screen.pointer_row >= 0 && setup_screen.pointer_row < console_rows &&
        setup_screen.pointer_column >= 0 && setup_screen.pointer_column < console_columns) {
        ConsoleCell& cell = console.cells[setup_screen.pointer_row][setup_screen.pointer_column];
        cell.foreground = static_cast<uint8_t>(7 - (cell.foreground & 7));
        cell.background = static_cast<uint8_t>(7 - cell.background);
    }
}

}  // namespace platform
