#include "platform/drive/replay_watch.h"

#include <algorithm>

#include "platform/files/memory_files.h"
#include "platform/loop/host_loop.h"
#include "platform/pc/pc.h"
#include "platform/pc_keys.h"

namespace platform {

Watch watch;

namespace {

// While machine time runs at once, the watch clock is this far ahead of it: further than the
// loop's pace forgives, so that it never sleeps.
constexpr uint64_t fast_ahead_us = 1000000;

// A machine as a PC of the page's or the runner's: a coprocessor, 80x25 colour, midnight.
constexpr uint16_t default_equipment = 0x0022;

uint64_t running_us(const WatchClock& clock, uint64_t host_us) {
    if (clock.paused || host_us < clock.anchor_host_us) return clock.anchor_watch_us;
    uint64_t quarters = static_cast<uint64_t>(watch_speeds[clock.speed]);
    return clock.anchor_watch_us + (host_us - clock.anchor_host_us) * quarters / 4;
}

// The clock goes on from where it stands now, at another speed or paused.
void anchor(WatchClock& clock, uint64_t host_us, uint64_t machine_us) {
    clock.anchor_watch_us = watch_clock_us(clock, host_us, machine_us);
    clock.anchor_host_us = host_us;
}

// The watcher as the loop's driver: the replay's events given as the loop wants them, the end
// once they are all given and the program waits, and the player's keys the watcher's.
uint64_t driven_clock_us(uint64_t host_us) { return watch_clock_us(watch.clock, host_us, pc.now_us); }

uint64_t driven_sleep_us(uint64_t length_us) { return watch_host_sleep_us(watch.clock, length_us, pc.now_us); }

bool driven_unseen() { return watch_fast(watch.clock, pc.now_us); }

void driven_arrivals_wanted() { script_player_give(watch.player); }

void driven_waiting(uint64_t host_us) {
    script_player_give(watch.player);
    if (!arrivals_waiting() && !script_player_goes_on(watch.player)) watch_finish(watch.clock, host_us, pc.now_us);
}

void driven_key(Key key, uint64_t host_us) {
    WatchAction action = watch_key(watch.clock, watch_key_for(key), host_us, pc.now_us);
    if (action != WatchAction::none) watch.action = action;
}

bool driven_ending() { return watch.action != WatchAction::none; }

void driven_way_out() {
    WatchAction action = watch.action;
    watch.action = WatchAction::none;
    if (action == WatchAction::restart) throw WatchRestart{};
    if (action == WatchAction::leave) throw WatchLeave{};
}

std::string driven_words() { return watch_words(watch.clock); }

constexpr LoopDriver watcher = {driven_clock_us,        driven_sleep_us, driven_unseen,
                                driven_arrivals_wanted, driven_waiting,  driven_key,
                                driven_ending,          driven_way_out,  driven_words};

}  // namespace

void watch_clock_start(WatchClock& clock, uint64_t fast_until_us, uint64_t host_us) {
    clock = {};
    clock.fast_until_us = fast_until_us;
    clock.anchor_host_us = host_us;
    clock.anchor_watch_us = host_us;
    clock.last_us = host_us;
    clock.fast_offset_us = host_us + fast_ahead_us;
}

bool watch_fast(const WatchClock& clock, uint64_t machine_us) { return machine_us < clock.fast_until_us; }

uint64_t watch_clock_us(WatchClock& clock, uint64_t host_us, uint64_t machine_us) {
    if (watch_fast(clock, machine_us)) {
        // Once the run is over, the clock goes on from where it left it.
        clock.last_us = std::max(clock.last_us, machine_us + clock.fast_offset_us);
        clock.anchor_watch_us = clock.last_us;
        clock.anchor_host_us = host_us;
        return clock.last_us;
    }
    clock.last_us = std::max(clock.last_us, running_us(clock, host_us));
    return clock.last_us;
}

uint64_t watch_host_sleep_us(const WatchClock& clock, uint64_t length_us, uint64_t machine_us) {
    if (watch_fast(clock, machine_us)) return 0;
    if (clock.paused) return length_us;
    return length_us * 4 / static_cast<uint64_t>(watch_speeds[clock.speed]);
}

WatchKey watch_key_for(Key key) {
    auto is = [&](Key named) { return key.character == named.character && key.scan == named.scan; };
    // The characters go by themselves, whichever key of the layout typed them.
    if (key.character == ' ') return WatchKey::pause;
    // '=' is '+' unshifted on most layouts: speeding up needs no Shift.
    if (key.character == '+' || key.character == '=') return WatchKey::faster;
    if (key.character == '-') return WatchKey::slower;
    if (is(pc_keys::right)) return WatchKey::step;
    if (is(pc_keys::home)) return WatchKey::restart;
    if (key.character == pc_keys::esc.character) return WatchKey::leave;
    return WatchKey::none;
}

WatchAction watch_key(WatchClock& clock, WatchKey key, uint64_t host_us, uint64_t machine_us) {
    if (key == WatchKey::restart) return WatchAction::restart;
    if (key == WatchKey::leave) return WatchAction::leave;
    // The end stays as it is, and so does the run to the game.
    if (clock.finished || watch_fast(clock, machine_us)) return WatchAction::none;
    anchor(clock, host_us, machine_us);
    switch (key) {
        case WatchKey::pause: clock.paused = !clock.paused; break;
        case WatchKey::faster: clock.speed = std::min(clock.speed + 1, watch_speed_count - 1); break;
        case WatchKey::slower: clock.speed = std::max(clock.speed - 1, 0); break;
        // Machine time runs at once for a second, and stands again.
        case WatchKey::step:
            if (clock.paused) {
                clock.fast_until_us = machine_us + watch_step_us;
                clock.fast_offset_us = clock.last_us + fast_ahead_us - machine_us;
            }
            break;
        default: break;
    }
    return WatchAction::none;
}

void watch_finish(WatchClock& clock, uint64_t host_us, uint64_t machine_us) {
    if (clock.finished) return;
    anchor(clock, host_us, machine_us);
    clock.fast_until_us = 0;
    clock.paused = true;
    clock.finished = true;
}

std::string watch_words(const WatchClock& clock) {
    if (clock.finished) return "(fin)";
    if (clock.paused) return "(pause)";
    int quarters = watch_speeds[clock.speed];
    // Appended: GCC 12 at -O3 takes "x" + std::to_string() for an overlapping copy.
    return std::string(quarters < 4 ? "x1/" : "x").append(std::to_string(quarters < 4 ? 4 / quarters : quarters / 4));
}

bool watch_give_file(const std::string& path, std::string& why) {
    Replay replay;
    if (!watch.file.open(path, why) || !read_replay(watch.file.from_the_start(), replay, why)) return false;
    watch.replay = replay;
    watch.text.clear();
    watch.clock = {};
    return true;
}

bool watch_give_text(std::string text, std::string& why) {
    Replay replay;
    if (text.size() > largest_replay) {
        why = "is larger than any replay (" + std::to_string(largest_replay) + " bytes)";
        return false;
    }
    if (!read_replay(text, replay, why)) return false;
    watch.replay = replay;
    watch.text = std::move(text);
    watch.clock = {};
    return true;
}

void watch_start(const Settings& given, uint64_t host_us) {
    const ScriptHeader& header = watch.replay.header;
    watch.action = WatchAction::none;
    settings = given;
    pc_start(header.machine_given ? header.equipment : default_equipment, header.machine_given ? header.hundredths : 0);
    // A replay that brings no score file finds none: the player's is never read nor written.
    memory_files_forget();
    memory_file_give("highscor.dat", header.scores_given && header.scores_found, header.scores);
    loop_start(true);
    std::istream* input = &watch.text_input;
    if (watch.file.is_open()) {
        input = &watch.file.from_the_start();
    } else {
        watch.text_input.str(watch.text);
        watch.text_input.clear();
    }
    // Read as a replay to the end, even should its file have become another meanwhile.
    watch.reader.emplace(*input, true);
    script_player_start(watch.player, {}, &*watch.reader, UINT64_MAX);
    // Started again (Home), the replay plays at the speed the watcher chose; a replay newly
    // given starts at x1.
    int speed = watch.clock.speed;
    watch_clock_start(watch.clock, watch.replay.last_game_begins_us, host_us);
    watch.clock.speed = speed;
    loop_drive(&watcher);
    script_player_give(watch.player);
}

void watch_stop() {
    loop_drive(nullptr);
    watch.action = WatchAction::none;
    watch.player = {};
    watch.reader.reset();
    memory_files_forget();
}

}  // namespace platform
