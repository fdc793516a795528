// The headless host: its clock is virtual, moved on only by the loop's sleeps, so machine
// time moves only by the program's own polls and delays; the script's events arrive at the
// times it gives, so that a run with the same script is the same run on every machine.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/drive/script_player.h"
#include "platform/files/memory_files.h"
#include "platform/files/printable.h"
#include "platform/headless/headless.h"
#include "platform/loop/host.h"
#include "platform/loop/host_loop.h"
#include "platform/loop/pace.h"
#include "platform/loop/shown_frame.h"
#include "platform/pc/cp437.h"
#include "platform/pc/pc.h"
#include "platform/pc/png_file.h"
#include "platform/pc/text_console.h"
#include "platform/sessions/replay_file.h"
#include "shell/program.h"

using platform::pc;

namespace headless {

namespace {

// A game as it ended in the run, and as the replay says it ended.
struct GameEnd {
    uint32_t score;
    int level;
};

// A plain run's games and the replay's ends, compared as they pair off in order: only those
// still waiting for their other half are kept, and no more than a few, whatever the replay holds.
constexpr size_t unpaired_kept = 1000;
struct Tally {
    std::deque<GameEnd> run;       // ended in the run, not in the replay yet
    std::deque<GameEnd> recorded;  // ended in the replay, not in the run yet
    size_t compared = 0;           // games of both
    bool all_as_recorded = true;   // false too for a game past the few kept
};

// A verification's own reading of the replay, ahead of the run: each game's end as the replay
// has it, taken when the run's game ends, and the games told as they come.
constexpr size_t games_told = 1000;  // beyond, those not as recorded are only counted
struct Verification {
    platform::ReplayFile file;
    std::optional<platform::ScriptReader> reader;
    std::vector<platform::ScriptEvent> read;  // the line read last
    size_t next_read = 0;
    size_t games = 0;  // the replay's, all of them
    size_t told = 0;
    size_t untold_not_as_recorded = 0;
    bool all_as_recorded = true;
};

struct Machine {
    Options options;
    platform::ScriptPlayer script;
    Tally tally;
    bool verifying = false;  // and the run ends when the replay's last game does
    size_t run_games = 0;
    uint64_t clock_us = 0;  // the virtual host clock
    std::string stdout_text;
    std::string stderr_text;
    bool dump_failed = false;
    int program_status = -1;  // what the game's program ended with by itself; -1 while it has not
};

Machine machine;

// Thrown when the run reaches a line of the script that cannot be taken.
struct BadScript {
    std::string why;
};

uint64_t limit_us() { return machine.options.limit_ms * 1000; }

// The script's clock, against which its lines and the run's limit are: machine time and the
// setup screen's stays, which the script's waits run on through, so that a run with a stay ends
// where the same run without it does.
uint64_t script_us() { return pc.now_us + platform::setup_stays_us(); }

[[noreturn]] void stop_at_the_limit() {
    pc.now_us = limit_us() - std::min(limit_us(), platform::setup_stays_us());
    throw Stop{status_time_limit,
               "time limit of " + std::to_string(machine.options.limit_ms) + " ms of machine time reached"};
}

// A replay's header gives the machine and the score file the session began with; the file is
// kept in memory, so that the run writes none of the current directory's.
void load(const Options& options, std::vector<platform::ScriptEvent> events, platform::ScriptReader* reader,
          const platform::ScriptHeader& header = {}) {
    machine.options = options;
    if (header.machine_given) {
        machine.options.hundredths = header.hundredths;
        machine.options.equipment = header.equipment;
    }
    platform::memory_files_forget();
    if (header.scores_given) platform::memory_file_give("highscor.dat", header.scores_found, header.scores);
    machine.tally = {};
    machine.verifying = false;
    machine.run_games = 0;
    platform::script_player_start(machine.script, std::move(events), reader, limit_us());
    machine.clock_us = 0;
    machine.stdout_text.clear();
    machine.stderr_text.clear();
    machine.dump_failed = false;
    machine.program_status = -1;
}

void boot() {
    platform::settings = machine.options.settings;
    platform::pc_start(machine.options.equipment, machine.options.hundredths);
    reset_program_state();
    platform::loop_start(true);
    platform::script_player_give(machine.script);
    platform::deliver_due_arrivals();
    host::check_way_out();
}

bool as_recorded(const GameEnd& run, const GameEnd& recorded) {
    return run.score == recorded.score && run.level == recorded.level;
}

std::string game_words(const GameEnd& game) {
    return std::to_string(game.score) + " points at level " + std::to_string(game.level);
}

// A plain run's game end, in the run or in the replay, compared with its other half when that
// came first.
void game_end_comes(bool in_the_run, GameEnd end) {
    Tally& tally = machine.tally;
    std::deque<GameEnd>& others = in_the_run ? tally.recorded : tally.run;
    std::deque<GameEnd>& mine = in_the_run ? tally.run : tally.recorded;
    if (others.empty()) {
        if (mine.size() < unpaired_kept)
            mine.push_back(end);
        else
            tally.all_as_recorded = false;
        return;
    }
    const GameEnd& run = in_the_run ? end : others.front();
    const GameEnd& recorded = in_the_run ? others.front() : end;
    ++tally.compared;
    if (!as_recorded(run, recorded)) tally.all_as_recorded = false;
    others.pop_front();
}

Verification verification;

// The replay's next game end, read on to it; false when it has no more.
bool next_recorded_end(GameEnd& end) {
    Verification& v = verification;
    while (v.reader) {
        for (; v.next_read < v.read.size(); ++v.next_read) {
            const platform::ScriptEvent& event = v.read[v.next_read];
            if (event.kind != platform::ScriptEventKind::game_ends) continue;
            end = {event.score, event.level};
            ++v.next_read;
            return true;
        }
        v.read.clear();
        v.next_read = 0;
        if (!v.reader->read_line(v.read) && v.read.empty()) v.reader.reset();
    }
    return false;
}

// A verification's line for a game: its end in the run (none when it did not end) and in the
// replay (none when the replay does not record it).
void tell_game(const GameEnd* run, const GameEnd* recorded) {
    Verification& v = verification;
    bool as_it_was = run && recorded && as_recorded(*run, *recorded);
    if (!as_it_was) v.all_as_recorded = false;
    if (v.told >= games_told) {
        if (!as_it_was) ++v.untold_not_as_recorded;
        return;
    }
    std::string line = "game " + std::to_string(++v.told) + ": ";
    if (!run) {
        line += "did not end; recorded " + game_words(*recorded);
    } else if (!recorded) {
        line += game_words(*run) + ", which the replay does not record";
    } else if (as_it_was) {
        line += game_words(*run) + ", as recorded";
    } else {
        line += game_words(*run) + "; recorded " + game_words(*recorded);
    }
    std::printf("%s\n", line.c_str());
}

// Did every game that the replay checked end as it says?
bool all_as_recorded() {
    if (machine.verifying) return verification.all_as_recorded;
    return machine.tally.all_as_recorded && machine.tally.recorded.empty();
}

// Runs the loaded machine's program from its start to its exit, then writes the dump "final".
int run_loaded() {
    int status = 0;
    try {
        boot();
        status = machine.program_status = game_main();
    } catch (const platform::ProgramExit& exit) {
        status = machine.program_status = exit.status;
    } catch (const Stop& stop) {
        if (!stop.why.empty()) std::fprintf(stderr, "tarvel2-headless: %s\n", stop.why.c_str());
        status = stop.status;
    } catch (const BadScript& bad) {
        // The script did not say what the run was to do from its bad line on: no final screen.
        std::fflush(stdout);
        std::fprintf(stderr, "tarvel2-headless: script %s\n", bad.why.c_str());
        machine.script.reader = nullptr;
        reset_program_state();
        platform::memory_files_forget();
        return status_bad_script;
    }
    std::fflush(stdout);
    if (machine.options.dumps) dump("final");
    machine.script.reader = nullptr;
    reset_program_state();
    platform::memory_files_forget();
    if (!all_as_recorded() && status == 0) status = status_not_as_recorded;
    return status;
}

bool write_text_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

void start(const Options& options, const platform::Script& script) {
    load(options, script.events, nullptr);
    boot();
}

int run(const Options& options, const platform::Script& script) {
    load(options, script.events, nullptr);
    return run_loaded();
}

int run(const Options& options, std::istream& script) {
    platform::ScriptReader reader(script);
    // The header comes before the session's first wait or event: read so far before the run.
    std::vector<platform::ScriptEvent> first, line;
    while (!reader.header_over() && reader.read_line(line)) {
        for (const platform::ScriptEvent& event : line) {
            // Before the session begins, a setting set again takes its first value's place: what
            // is read ahead stays as small as the settings, however many set lines come.
            if (event.kind == platform::ScriptEventKind::setting)
                std::erase_if(first, [&](const platform::ScriptEvent& earlier) {
                    return earlier.kind == platform::ScriptEventKind::setting && earlier.setting == event.setting;
                });
            first.push_back(event);
        }
        line.clear();
    }
    load(options, std::move(first), &reader, reader.header());
    // A bad line there stops the run when it reaches it, as any other.
    if (!reader.error().empty()) {
        machine.script.bad_line_us = reader.time_us();
        machine.script.bad_line_why = reader.error();
    }
    return run_loaded();
}

// The last line of what the game printed, without its line end.
std::string last_line(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    size_t start = text.find_last_of('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

// The pictures the game shows: without them it can only say that one is missing.
constexpr const char* game_pictures[] = {"data/korlogo.pcx", "data/present.pcx", "data/tarvel2.pcx",
                                         "data/menu.pcx",    "data/fond.pcx",    "data/autres.pcx",
                                         "data/fruits.pcx",  "data/highscor.pcx"};

int verify(const Options& options, const std::string& path) {
    std::string why;
    platform::ReplayFile file;
    platform::Replay replay;
    if (file.open(path, why)) platform::read_replay(file.from_the_start(), replay, why);
    if (why.empty() && !replay.ends_with_a_game) why = "is cut: its last game has no end";
    if (!why.empty()) {
        std::fprintf(stderr, "tarvel2-headless: %s %s\n", platform::printable(path).c_str(), why.c_str());
        return status_not_a_replay;
    }
    std::string missing;
    for (const char* picture : game_pictures) {
        std::FILE* opened = platform::open_regular_file(picture);
        if (opened) std::fclose(opened);
        if (!opened) missing += std::string(missing.empty() ? "" : ", ") + picture;
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "tarvel2-headless: the game's pictures are missing here: %s\n", missing.c_str());
        return status_not_a_replay;
    }
    Options quiet = options;
    quiet.echo_stdout = false;
    quiet.dumps = false;
    // Nothing the replay says happens after its last game's end: the run stops there.
    quiet.limit_ms = replay.last_event_us / 1000 + 1000;
    // Read as a replay to the end, even should the file have become another since.
    platform::ScriptReader reader(file.from_the_start(), true);
    load(quiet, {}, &reader, replay.header);
    // A replay without a scores line finds no score file, and writes none.
    platform::memory_file_give("highscor.dat", replay.header.scores_given && replay.header.scores_found,
                               replay.header.scores);
    machine.verifying = true;
    Verification& v = verification;
    v.read.clear();
    v.next_read = 0;
    v.games = replay.games_ended;
    v.told = v.untold_not_as_recorded = 0;
    v.all_as_recorded = true;
    v.reader.reset();
    if (v.file.open(path, why)) v.reader.emplace(v.file.from_the_start(), true);
    int status = run_loaded() == status_bad_script ? status_not_a_replay : 0;
    // The game stops with a failure of its own only over a picture it cannot take (one that is
    // no PCX): nothing of the replay was played, so none of its games is told as not recorded.
    if (machine.program_status > 0) {
        std::fprintf(stderr, "tarvel2-headless: the game cannot run with the pictures here: %s\n",
                     platform::printable(last_line(machine.stdout_text)).c_str());
        v.reader.reset();
        machine.verifying = false;
        return status_not_a_replay;
    }
    // The games the replay ends and the run did not.
    for (GameEnd recorded; next_recorded_end(recorded);) tell_game(nullptr, &recorded);
    v.reader.reset();
    machine.verifying = false;
    if (v.untold_not_as_recorded > 0) std::printf("and %zu more games, not as recorded\n", v.untold_not_as_recorded);
    if (status == 0 && !v.all_as_recorded) status = status_not_as_recorded;
    return status;
}

uint64_t now_us() { return pc.now_us; }
const uint8_t (*palette())[3] { return pc.palette; }
bool graphics_mode() { return pc.graphics_mode; }
bool pointer_visible() { return platform::pc_pointer_visible(); }
const std::string& stdout_text() { return machine.stdout_text; }
const std::string& stderr_text() { return machine.stderr_text; }

void push_key(platform::Key key) { platform::pc_type_key(key); }

void set_mouse(platform::MouseState state) { platform::pc_move_mouse(state); }

std::string console_text() {
    std::string text;
    for (const auto& row : platform::shown_console().cells) {
        for (const auto& cell : row) platform::append_utf8(text, platform::cp437_to_unicode(cell.character));
        text += '\n';
    }
    return text;
}

std::string console_attributes() {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (const auto& row : platform::shown_console().cells) {
        for (const auto& cell : row) {
            text += hex[cell.background & 15];
            text += hex[cell.foreground & 15];
        }
        text += '\n';
    }
    return text;
}

bool a_dump_failed() { return machine.dump_failed; }

bool dump(const std::string& name) {
    std::string base = machine.options.out_dir + "/" + name;
    bool png = platform::write_indexed_png(base + ".png", pc.surface, platform::surface_width, platform::surface_height,
                                           pc.palette);
    bool txt = write_text_file(base + ".txt", console_text());
    bool attr = write_text_file(base + ".attr", console_attributes());
    if (png && txt && attr) return true;
    std::fprintf(stderr, "tarvel2-headless: cannot write the dump %s\n", base.c_str());
    machine.dump_failed = true;
    return false;
}

}  // namespace headless

namespace host {

using headless::machine;

uint64_t clock_us() { return machine.clock_us; }

bool show() { return false; }

// Nothing to wait for: the virtual clock moves on at once.
void sleep(uint64_t length_us, bool) { machine.clock_us += std::min(length_us, platform::pace_still_lead_us); }

bool time_to_look() { return false; }

void look() {}

bool ending() { return false; }

void check_way_out() {
    const platform::ScriptPlayer& script = machine.script;
    if (script.bad_line_us && headless::script_us() >= *script.bad_line_us)
        throw headless::BadScript{script.bad_line_why};
    if (headless::script_us() > headless::limit_us()) headless::stop_at_the_limit();
}

void delivered(const platform::Arrival& arrival) {
    if (arrival.kind == platform::ArrivalKind::request) {
        std::string name = platform::script_player_dump_name(arrival.request);
        if (machine.options.dumps) headless::dump(name);
    }
    // A verification reads the replay's ends on its own, as the run's games end.
    if (arrival.kind != platform::ArrivalKind::check || machine.verifying) return;
    headless::GameEnd recorded{arrival.score, arrival.level};
    const headless::Tally& tally = machine.tally;
    // A plain run says where a game does not end as the replay says, as it comes.
    if (tally.run.empty()) {
        std::fprintf(stderr, "tarvel2-headless: game %zu has not ended where the replay ends it\n",
                     tally.compared + tally.recorded.size() + 1);
    } else if (!headless::as_recorded(tally.run.front(), recorded)) {
        std::fprintf(stderr, "tarvel2-headless: game %zu ended with %s, not %s as recorded\n", tally.compared + 1,
                     headless::game_words(tally.run.front()).c_str(), headless::game_words(recorded).c_str());
    }
    headless::game_end_comes(false, recorded);
}

void arrivals_wanted() { platform::script_player_give(machine.script); }

// A key that no script will send: the run is stopped, at the limit when the script goes on
// beyond it.
void waiting_for_key() {
    platform::script_player_give(machine.script);
    if (platform::arrivals_waiting()) return;
    if (machine.script.bad_line_us) throw headless::BadScript{machine.script.bad_line_why};
    if (platform::script_player_goes_on(machine.script)) headless::stop_at_the_limit();
    throw headless::Stop{headless::status_no_more_keys, "the program waits for a key and the script has no more"};
}

void game_ended(uint32_t score, int level, const std::string&) {
    if (!machine.verifying) {
        headless::game_end_comes(true, {score, level});
        return;
    }
    headless::GameEnd run{score, level}, recorded{};
    headless::tell_game(&run, headless::next_recorded_end(recorded) ? &recorded : nullptr);
    // Nothing the replay says comes after its last game's end.
    if (++machine.run_games >= headless::verification.games) throw headless::Stop{0, ""};
}

// The runner keeps no replays.
std::vector<platform::ReplayLine> replays() { return {}; }

void watch_replay(const std::string&) {}

// Nobody looks away from a script.
bool away() { return false; }

// Only the settings that change the game mean anything without a window.
bool has_setting(platform::SettingName name) { return platform::setting_changes_game(name); }

// Nothing is kept: the runner never writes settings.
void setting_changed(platform::SettingName, bool) {}

}  // namespace host

namespace host {

using headless::machine;

void keyboard_polled() {}

void key_taken() {}

void mode_entered() {}

void pointer_changed() {}

// Standard output counts as redirected: it goes to the host's, never into the console.
void write_stdout(const char* bytes, size_t count) {
    std::string text = platform::cp437_to_host_text(bytes, count);
    machine.stdout_text += text;
    if (machine.options.echo_stdout) std::fwrite(text.data(), 1, text.size(), stdout);
}

void report_problem(const char* text) {
    machine.stderr_text += text;
    machine.stderr_text += '\n';
    if (machine.options.echo_stdout) std::fprintf(stderr, "tarvel2: %s\n", text);
}

}  // namespace host
