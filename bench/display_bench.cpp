// The drawing that costs the most: a full-screen picture decoded onto the surface, the 17
// textures cut out of their sheet, and the whole well.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_boards.h"
#include "bench_machine.h"
#include "bench_pictures.h"
#include "display/pcx.h"
#include "display/textures.h"
#include "game/board_render.h"
#include "game/game_state.h"

namespace {

// The picture stays open: pcx_draw seeks to its pixels itself on every call.
void BM_pcx_draw(benchmark::State& state, const char* picture) {
    bench::start_machine();
    if (pcx_open(picture, 0) != 0) {
        state.SkipWithError("the picture cannot be opened");
        return;
    }
    for (auto _ : state) pcx_draw(0, 0);
    pcx_close();
    // Counts 64000 pixels an iteration, which makes the reported item rate pixels per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 320 * 200);
}

// start_machine has already loaded the textures once, so the loop times loading them again. The
// result is checked once, after the loop, to keep the test out of the timing.
void BM_load_textures(benchmark::State& state) {
    bench::start_machine();
    for (auto _ : state) load_textures(0);
    if (textures[TEXTURE_DIGIT + 9].status != IMAGE_LOADED) state.SkipWithError("the textures did not load");
}
BENCHMARK(BM_load_textures)->Name("load_textures")->Unit(benchmark::kMicrosecond);

void BM_draw_board(benchmark::State& state, Board board) {
    bench::start_machine();
    // Set after start_machine, since starting the machine puts the game's globals back to their
    // initial state.
    game.board = board;
    for (auto _ : state) draw_board();
}

// Initialising this constant runs the lambda before main, so the benchmarks are registered by the
// time main asks for them to run. The wells are built here too, but the pictures are only named:
// they are opened later, once the scratch directory holds them.
[[maybe_unused]] const bool registered = [] {
    for (const char* picture : bench::screen_pictures)
        benchmark::RegisterBenchmark((std::string("pcx_draw/") + picture).c_str(), BM_pcx_draw, picture)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pcx_draw/noise", BM_pcx_draw, bench::noise_picture)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pcx_draw/flat", BM_pcx_draw, bench::flat_picture)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("draw_board/empty", BM_draw_board, Board{})->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("draw_board/half", BM_draw_board, bench::random_half_board(1))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("draw_board/full", BM_draw_board, bench::random_full_board(1))
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
