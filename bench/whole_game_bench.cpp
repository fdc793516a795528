// The whole program on the headless machine, from the start-up report to the credits:
// the intro cut short, a new game played until it is lost, the game-over sequence, the
// high-score table and the quit key. The figure that matters is machine_s: seconds of
// machine time per second of wall time, how much faster than a real PC the run goes.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "bench_machine.h"

namespace {

// Past the three intro pictures, then "n" in the menu.
std::string start_a_game() {
    return "wait 300\nkey space\nwait 300\nkey space\nwait 300\nkey space\nwait 300\nkey n\n";
}

// A "q" every second, which the play loop ignores: once the game is lost it cuts the
// game-over wait short, leaves the table (or types the name) and quits from the menu.
std::string then_quit(int seconds) {
    std::string text;
    for (int i = 0; i < seconds; ++i) text += "wait 1000\nkey q\n";
    return text;
}

// Nothing pressed: every piece falls at level 1 onto the middle column.
std::string idle_game() { return start_a_game() + then_quit(900); }

// The level raised to 10 first, then a key every 200 ms: arrows that spread the pieces over
// the well, and a "q" among them that ends the program soon after the game is lost.
std::string busy_game() {
    std::string text = start_a_game() + "wait 200\nkey + + + + + + + + +\n";
    const char* keys[] = {"left", "left", "up", "down", "right", "right", "right", "up", "down", "q"};
    for (int i = 0; i < 3000; ++i) text += std::string("wait 200\nkey ") + keys[i % std::size(keys)] + "\n";
    return text;
}

void BM_whole_game(benchmark::State& state, std::string script_text) {
    platform::Script script;
    std::string error;
    if (!platform::parse_script(script_text, script, error)) {
        state.SkipWithError(("the script: " + error).c_str());
        return;
    }
    uint64_t machine_us = 0;
    for (auto _ : state) {
        int status = headless::run(bench::machine_options(), script);
        machine_us += headless::now_us();
        if (status != 0) {
            state.SkipWithError(("the run ended with status " + std::to_string(status)).c_str());
            break;
        }
    }
    state.counters["run_machine_s"] =
        benchmark::Counter(static_cast<double>(machine_us) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["machine_s"] = bench::real_time_ratio(machine_us);
}

[[maybe_unused]] const bool registered = [] {
    for (auto [name, script] : {std::pair{"whole_game/idle", idle_game()}, std::pair{"whole_game/busy", busy_game()}})
        benchmark::RegisterBenchmark(name, BM_whole_game, script)->UseRealTime()->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
