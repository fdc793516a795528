// tarvel2-bench: Google Benchmark over the game's routines and whole scripted games, all
// on the headless machine, in a scratch directory of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>

#include "bench_machine.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        bench::enter_scratch();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvel2-bench: %s\n", error.what());
        bench::leave_scratch();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::leave_scratch();
    return 0;
}
