// resolve_matches on random and worst-case wells: after a lock (the blink, on the
// machine's clock), on a new game's well (no blink), and with the pixels left out, which
// shows what finding the lines costs beside drawing them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_boards.h"
#include "bench_machine.h"
#include "display/video.h"
#include "game/game_state.h"
#include "game/match_resolution.h"

namespace {

enum class Drawing { blink, quiet, no_pixels };

void no_pixel(int32_t, int32_t, int32_t) {}

std::vector<Board> random_full_wells() {
    std::vector<Board> wells;
    for (uint32_t seed = 1; seed <= 16; ++seed) wells.push_back(bench::random_full_board(seed));
    return wells;
}

// expected_chain: the chain the well must make (the built wells), or -1 for any.
void BM_resolve_matches(benchmark::State& state, std::vector<Board> wells, Drawing drawing, int expected_chain) {
    bench::start_machine();
    if (drawing == Drawing::no_pixels) put_pixel = no_pixel;
    const uint8_t show = drawing == Drawing::blink ? 1 : 0;
    game.level = 1;
    uint64_t chains = 0;
    size_t next = 0;
    const uint64_t machine_start = headless::now_us();
    for (auto _ : state) {
        game.board = wells[next];
        next = (next + 1) % wells.size();
        resolve_matches(show);
        chains += static_cast<uint64_t>(game.chain);
        if (expected_chain >= 0 && game.chain != expected_chain) {
            state.SkipWithError("the well no longer makes the chain it was built for");
            break;
        }
    }
    state.counters["chain"] = benchmark::Counter(static_cast<double>(chains), benchmark::Counter::kAvgIterations);
    state.counters["machine_ms"] = bench::machine_ms_per_iteration(headless::now_us() - machine_start);
}

struct Well {
    const char* name;
    std::vector<Board> boards;
    int chain;
};

struct Way {
    const char* name;
    Drawing drawing;
};

[[maybe_unused]] const bool registered = [] {
    const Well wells[] = {
        {"random_full", random_full_wells(), -1},
        {"one_fruit", {bench::one_fruit_board()}, 1},
        {"crossing_lines", {bench::crossing_lines_board()}, 2},
        {"seven_pass_chain", {bench::seven_pass_chain_board()}, 7},
    };
    const Way ways[] = {{"lock", Drawing::blink}, {"new_game", Drawing::quiet}, {"no_pixels", Drawing::no_pixels}};
    for (const Well& well : wells)
        for (const Way& way : ways)
            benchmark::RegisterBenchmark((std::string("resolve_matches/") + well.name + "/" + way.name).c_str(),
                                         BM_resolve_matches, well.boards, way.drawing, well.chain)
                ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
