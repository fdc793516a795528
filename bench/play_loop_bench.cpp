// One pass of the play loop in a game's steady state: the piece falls at the level's pace
// and locks, lines go, and a lost game gives way to a new one. Without keys, or with an
// arrow every 200 ms of machine time (2000 passes) as a player gives them.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_machine.h"
#include "game/game_state.h"
#include "game/play_loop.h"
#include "platform/pc_keys.h"

namespace {

constexpr platform::Key arrows[] = {pc_keys::left, pc_keys::up, pc_keys::right, pc_keys::down};
constexpr uint64_t passes_between_keys = 2000;

void begin_game(uint8_t level) {
    new_game();
    game.level = level;
}

void BM_play_pass(benchmark::State& state, uint8_t level, bool keys) {
    bench::start_machine();
    begin_game(level);
    uint64_t passes = 0;
    uint64_t games = 1;
    size_t next_arrow = 0;
    const uint64_t machine_start = headless::now_us();
    for (auto _ : state) {
        if (keys && ++passes % passes_between_keys == 0) {
            headless::push_key(arrows[next_arrow]);
            next_arrow = (next_arrow + 1) % std::size(arrows);
        }
        play_pass();
        if (game.state != PLAYING) {
            state.PauseTiming();
            begin_game(level);
            ++games;
            state.ResumeTiming();
        }
    }
    const uint64_t machine_us = headless::now_us() - machine_start;
    state.counters["machine_us"] =
        benchmark::Counter(static_cast<double>(machine_us), benchmark::Counter::kAvgIterations);
    state.counters["machine_s"] = bench::real_time_ratio(machine_us);
    state.counters["games"] = static_cast<double>(games);
}

[[maybe_unused]] const bool registered = [] {
    for (uint8_t level : {1, 10, 100})
        for (bool keys : {false, true})
            benchmark::RegisterBenchmark(
                ("play_pass/level_" + std::to_string(level) + (keys ? "/arrows" : "/no_keys")).c_str(), BM_play_pass,
                level, keys)
                ->UseRealTime();
    return true;
}();

}  // namespace
