#include "support/soak.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <sstream>
#include <vector>

#include "display/textures.h"
#include "display/video.h"
#include "game/game_over.h"
#include "game/game_state.h"
#include "game/high_score_screen.h"
#include "game/menu_picture.h"
#include "game/play_loop.h"
#include "input/chance.h"
#include "input/keyboard.h"
#include "platform/headless/headless.h"
#include "scores/high_score_file.h"
#include "support/headless_fixture.h"

namespace test_support {

namespace {

// Carries a broken rule from any depth of the checks up to soak, which adds the place where it
// happened.
struct Broken {
    std::string why;
};

// An arrow is sent as a zero byte followed by one of these. As characters they are H, K, M and P,
// which matters when the name entry reads the second byte by itself.
constexpr uint8_t scan_up = 72, scan_left = 75, scan_right = 77, scan_down = 80;

std::string board_picture() {
    std::string text;
    // Rows are written from the top down, so the text reads like the well on the screen.
    for (int r = BOARD_ROWS - 1; r >= 0; --r) {
        for (int c = 0; c < BOARD_COLUMNS; ++c) text += game.board[c][r] ? char('0' + game.board[c][r] % 10) : '.';
        text += '\n';
    }
    return text;
}

[[noreturn]] void broken(const std::string& what) { throw Broken{what}; }

// Run lengths in one direction, counted from cell (c, r).
bool line_of_three_from(int c, int r, int dc, int dr) {
    // The cell itself counts as the first of three. Empty cells would match each other too, so the
    // caller leaves them out.
    uint8_t code = game.board[c][r];
    for (int i = 1; i < 3; ++i) {
        int cc = c + i * dc;
        int rr = r + i * dr;
        if (cc < 0 || cc >= BOARD_COLUMNS || rr < 0 || rr >= BOARD_ROWS || game.board[cc][rr] != code) return false;
    }
    return true;
}

void check_well(const char* when) {
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        // Rows are scanned from the bottom; once an empty cell is met, anything filled above it is
        // floating. A column of 2, 1, 0, 3 fails at row 3.
        bool above_stack = false;
        for (int r = 0; r < BOARD_ROWS; ++r) {
            uint8_t code = game.board[c][r];
            if (code > CELL_FIFTH_FRUIT) broken(std::string(when) + ": a cell holds code " + std::to_string(code));
            if (above_stack && code != CELL_EMPTY)
                broken(std::string(when) + ": column " + std::to_string(c) + " is not packed\n" + board_picture());
            if (code == CELL_EMPTY) above_stack = true;
        }
    }
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r) {
            if (game.board[c][r] == CELL_EMPTY) continue;
            // Four directions are enough, because the other four follow the same lines from their
            // far end. A longer line is caught as well, since its first three cells already match.
            for (auto [dc, dr] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}})
                if (line_of_three_from(c, r, dc, dr))
                    broken(std::string(when) + ": a line of three is left at (" + std::to_string(c) + ", " +
                           std::to_string(r) + ")\n" + board_picture());
        }
}

void check_pieces_and_counters(uint32_t last_score) {
    // Pieces hold codes 1 to 4 only, while a cell of the well may go up to CELL_FIFTH_FRUIT.
    for (uint8_t cell : game.current)
        if (cell < 1 || cell > 4) broken("the falling piece holds code " + std::to_string(cell));
    for (uint8_t cell : game.next)
        if (cell < 1 || cell > 4) broken("the next piece holds code " + std::to_string(cell));
    if (game.column >= BOARD_COLUMNS || game.row >= BOARD_ROWS) broken("the piece is outside the well");
    if (game.level < 1 || game.level > 100) broken("the level is " + std::to_string(game.level));
    // Within a game the score may stay or grow; last_score is the value after the previous pass,
    // and 0 at the start.
    if (game.score < last_score)
        broken("the score fell from " + std::to_string(last_score) + " to " + std::to_string(game.score));
    if (game.score % 5 != 0) broken("the score " + std::to_string(game.score) + " is not a multiple of 5");
    if (game.state != PLAYING && game.state != ESCAPED && game.state != LOST)
        broken("the play state is " + std::to_string(game.state));
}

void check_table_sorted(const char* when) {
    // Equal neighbours are accepted; only a higher score below a lower one is an error.
    for (int i = 0; i + 1 < HIGH_SCORE_COUNT; ++i)
        if (high_scores[i].score < high_scores[i + 1].score) broken(std::string(when) + ": the table is not sorted");
    for (const HighScoreEntry& entry : high_scores)
        if (entry.terminator != 0) broken(std::string(when) + ": a terminator is not 0");
    std::string file = read_file("highscor.dat");
    // The file must match the table in memory byte for byte, so a change that was not saved is
    // noticed too.
    if (file != std::string(reinterpret_cast<const char*>(high_scores.data()), sizeof high_scores))
        broken(std::string(when) + ": highscor.dat is not the table");
}

// Stands in for a person at the keyboard and mouse. All its choices come from one seeded
// generator, so the same seed repeats the same input; adding or reordering a pick changes
// everything that follows. It counts into a tally it does not own, which must outlive it.
class Player {
public:
    Player(uint32_t seed, SoakTally& tally) : random_(seed), tally_(tally) {}

    // A new mood every game: how often keys come, and how often the player drops.
    void new_game_mood() {
        static constexpr int gaps[] = {3, 8, 25};
        // A key comes on average once in 3, 8 or 25 passes, and the weight of a drop lies between
        // 20 and 79.
        key_gap_ = gaps[pick(3)];
        drop_weight_ = 20 + pick(60);
    }

    // Before a pass: maybe a key, maybe a move of the mouse.
    void act() {
        if (pick(2000) == 0) move_mouse(0);
        if (pick(key_gap_) != 0) return;
        int roll = pick(100 + drop_weight_);
        if (roll < drop_weight_) return arrow(scan_down);
        // What is left of the roll runs from 0 to 99 and selects another key. With a weight of 50,
        // a roll of 75 becomes 25 and sends the right arrow.
        roll -= drop_weight_;
        if (roll < 18) return arrow(scan_left);
        if (roll < 36) return arrow(scan_right);
        if (roll < 52) return arrow(scan_up);
        if (roll < 66) return character('+');
        if (roll < 76) return character('-');
        if (roll < 77) return pick(8) == 0 ? pause() : character('+');
        // Byte 27 is kept rare, and the random byte below leaves it out, so that few games end
        // early by it.
        if (roll < 78 && pick(200) == 0) return character(27);
        // Any other byte; "M", "K", "P" and "H" act as the arrows.
        uint8_t byte = static_cast<uint8_t>(1 + pick(255));
        // A pause needs a second key to end it, so this byte may not be sent by itself.
        if (byte == 'p') return pause();
        if (byte != 27) character(byte);
    }

    // The keys of the game-over sequence: the first byte cuts the ten-second wait, the next
    // ones type the name, and the table's wait ends with a button. Returns the name the
    // entry must store.
    std::string keys_for_the_end(bool enters) {
        // Keys left over from play would be read first and shift the name away from the one
        // predicted here.
        clear_keys();
        std::string name(HIGH_SCORE_NAME_SIZE, ' ');
        // Without a place in the table no name is typed, so half of these cases use a mouse button
        // instead of keys.
        if (!enters && pick(2) == 0) {
            move_mouse(static_cast<uint8_t>(1 + pick(3)));
            return name;
        }
        // Mirrors the bytes the game will read, in order; an arrow adds two bytes, though it takes
        // one key.
        std::vector<uint8_t> stream;
        int position = 0;
        size_t consumed = 0;  // stream[0] goes to the wait
        bool ended = false;
        // No more keys are sent than the buffer holds, and the last possible one is byte 13, so
        // the entry is sure to finish.
        for (int k = 0; k < platform::keyboard_buffer_size && !ended; ++k) {
            bool last = k == platform::keyboard_buffer_size - 1;
            int roll = pick(100);
            if (last) {
                character(13);
                stream.push_back(13);
            } else if (roll < 12) {
                uint8_t scan = std::array<uint8_t, 4>{scan_up, scan_left, scan_right, scan_down}[pick(4)];
                arrow(scan);
                stream.insert(stream.end(), {0, scan});
            } else {
                // Rolls of 12 to 21 give a backspace, 22 to 25 a return, 26 to 29 a control byte,
                // and the rest a byte from 32 to 255.
                uint8_t byte = roll < 22 ? 8 : roll < 26 ? 13 : roll < 30 ? static_cast<uint8_t>(pick(32))
                                                                         : static_cast<uint8_t>(32 + pick(224));
                if (byte == 0) byte = 1;
                character(byte);
                stream.push_back(byte);
            }
            // Type what has come so far, as the entry does.
            for (consumed = std::max<size_t>(consumed, 1); consumed < stream.size() && !ended; ++consumed) {
                // The position in the stream is kept between keys, so no byte is handled twice.
                // When the first key is an arrow, its zero goes to the wait and its scan code is
                // typed: 72 puts an H in the name.
                uint8_t byte = stream[consumed];
                if (byte == 13) position = HIGH_SCORE_NAME_SIZE;
                // The position is below HIGH_SCORE_NAME_SIZE here, because the loop stops as soon
                // as it reaches that size.
                if (byte > 31) name[position++] = static_cast<char>(byte);
                if (byte == 8 && position > 0) {
                    // With AB typed the position is 2: places 2 and 1 are blanked and the position
                    // becomes 1. At position 0 a backspace does nothing.
                    name[position] = ' ';
                    --position;
                    name[position] = ' ';
                }
                ended = position > HIGH_SCORE_NAME_SIZE - 1;
            }
            // Two keys are enough when no name is asked for.
            if (!enters && k >= 1) break;
        }
        // The button stays down until the caller releases it, as the table's wait comes after all
        // the keys.
        move_mouse(static_cast<uint8_t>(1 + pick(3)));
        return name;
    }

    // Empties the buffer and forgets a held byte, so that the next keys are the only ones.
    void clear_keys() {
        while (key_waiting()) read_key();
        keyboard_reset();
    }

    void release_mouse() { move_mouse(0); }
    // Gives 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    // A pause, and the key that ends it: a character, or an arrow whose second byte is held.
    // Only into an empty buffer, so that the second key always finds room.
    void pause() {
        if (key_waiting()) return;
        ++tally_.pauses;
        character('p');
        if (pick(3) == 0)
            arrow(pick(2) ? scan_left : scan_up);
        else
            character(static_cast<uint8_t>(' ' + pick(90)));
    }
    void arrow(uint8_t scan) {
        headless::push_key({0, scan});
        ++tally_.keys;
    }
    void character(uint8_t byte) {
        headless::push_key({byte, 0});
        ++tally_.keys;
    }
    void move_mouse(uint8_t buttons) {
        headless::set_mouse({pick(640), pick(200), buttons});
    }

    std::mt19937 random_;
    SoakTally& tally_;
    // The two starting values are replaced by new_game_mood before the first key of a game.
    int key_gap_ = 30;
    int drop_weight_ = 30;
};

// The table after a result: the same, or the result inserted above every lower score.
HighScoreTable expected_table(const HighScoreTable& before, const std::string& name, bool& enters) {
    // HIGH_SCORE_COUNT means no place. The scan goes upwards, so the last match is the best place,
    // and an equal score stays above the new one: 80 against 100, 80, 50 takes index 2.
    int rank = HIGH_SCORE_COUNT;
    for (int i = HIGH_SCORE_COUNT - 1; i >= 0; --i)
        if (game.score > before[i].score) rank = i;
    enters = rank < HIGH_SCORE_COUNT;
    HighScoreTable after = before;
    if (!enters) return after;
    // Entries are taken from the untouched copy, so the order of the moves cannot overwrite one;
    // the lowest entry drops out.
    for (int i = HIGH_SCORE_COUNT - 1; i > rank; --i) after[i] = before[i - 1];
    after[rank].score = game.score;
    after[rank].level = game.level;
    // The name has to be HIGH_SCORE_NAME_SIZE long for the result to count; an empty one leaves
    // the old characters in place.
    std::copy(name.begin(), name.end(), after[rank].name);
    after[rank].terminator = 0;
    return after;
}

bool same_table(const HighScoreTable& a, const HighScoreTable& b) {
    return std::equal(reinterpret_cast<const char*>(a.data()), reinterpret_cast<const char*>(a.data()) + sizeof a,
                      reinterpret_cast<const char*>(b.data()));
}

// Plays one game to its end and checks it after each pass, then follows a lost game through the
// name entry into the table. It leaves the mouse released and the keyboard buffer empty for the
// next game.
void play_one_game(Player& player, SoakTally& tally, long& pass) {
    player.new_game_mood();
    player.release_mouse();
    new_game();
    check_well("after the new board");
    uint32_t last_score = 0;
    check_pieces_and_counters(last_score);
    while (game.state == PLAYING) {
        player.act();
        // A whole copy is needed, since the pass changes the board in place.
        const Board before = game.board;
        play_pass();
        ++pass;
        ++tally.passes;
        check_pieces_and_counters(last_score);
        last_score = game.score;
        // These three values together mark a pass that locked a piece. A pass that ends the game
        // does not count as one, so it must leave the well as it was.
        const bool locked = game.state == PLAYING && game.landed == 1 && game.pass_count == 0;
        if (locked) {
            ++tally.locks;
            check_well("after a lock");
        } else if (game.board != before) {
            broken("the well changed without a lock\n" + board_picture());
        }
    }
    ++tally.games;
    if (game.state == LOST) {
        ++tally.lost;
        const HighScoreTable before = high_scores;
        bool enters = false;
        // This first call only finds out whether the score gets a place, which decides the keys to
        // send; the name is not known until they are chosen.
        expected_table(before, "", enters);
        const std::string name = player.keys_for_the_end(enters);
        const HighScoreTable expected = expected_table(before, name, enters);
        const Board board = game.board;
        const uint32_t score = game.score;
        // The sequence runs to its end inside this call, so its keys and the mouse button have to
        // be queued beforehand.
        game_over_sequence();
        if (game.key != 0) broken("the name entry left a key in game.key");
        if (game.board != board || game.score != score) broken("the game-over sequence changed the well or the score");
        if (!same_table(high_scores, expected)) broken("the table after the result is not the expected one");
        // Adds 1 when the score entered the table and 0 otherwise.
        tally.names_entered += enters;
        check_table_sorted("after a lost game");
    } else {
        ++tally.escaped;
    }
    // The button may still be down from the end sequence and would count as a click later.
    player.release_mouse();
    if (game.state != ESCAPED) draw_menu();
    player.clear_keys();
    // Now and then the table from the menu, left with a click.
    if (player.pick(5) == 0) {
        ++tally.table_views;
        headless::set_mouse({200, 120, 1});
        show_high_scores(1);
        player.release_mouse();
    }
}

}  // namespace

// Runs sessions until the tally holds the requested number of games and returns an empty string,
// or a description of the first failure. The tally is not cleared here, so games already in it
// count.
std::string soak(const SoakSettings& settings, SoakTally& tally) {
    // These live outside the try block so that the handlers can still tell where the run stopped.
    int session = 0;
    int game_number = 0;
    long pass = 0;
    try {
        while (tally.games < settings.games) {
            headless::Options options;
            options.echo_stdout = false;
            // Neighbouring sessions start at different hundredths; seed 5 and session 98 give 3.
            options.hundredths = static_cast<int>((settings.seed + session) % 100);
            // About 35 years of machine time, so a long session does not reach the limit.
            options.limit_ms = uint64_t{1} << 40;
            headless::start(options);
            // Seeds 1 and 2 start at 7919 and 15838, so their sessions share no player seed until
            // session 7919.
            Player player(settings.seed * 7919u + static_cast<uint32_t>(session), tally);
            init_tables(0);
            seed_random(0);
            load_high_scores(0);
            load_textures(0);
            video_init();
            draw_menu();
            check_table_sorted("after the start");
            for (int g = 0; g < settings.games_per_session && tally.games < settings.games; ++g) {
                game_number = g;
                // The count restarts with the game and is passed by reference, so a failure
                // reports the pass within that game.
                pass = 0;
                play_one_game(player, tally, pass);
            }
            // Time is added when a session is complete; one that fails is not counted.
            tally.machine_ms += headless::now_us() / 1000;
            ++session;
        }
    } catch (const Broken& broken) {
        std::ostringstream where;
        where << broken.why << "\n(seed " << settings.seed << ", session " << session << ", game " << game_number
              << " of the session, pass " << pass << ")";
        return where.str();
    } catch (const headless::Stop& stop) {
        return "the machine stopped the game: " + stop.why + " (seed " + std::to_string(settings.seed) +
               ", session " + std::to_string(session) + ", game " + std::to_string(game_number) + ")";
    } catch (const platform::ProgramExit& exit) {
        return "the program ended with status " + std::to_string(exit.status) + ": " + headless::stdout_text();
    }
    return "";
}

}  // namespace test_support
