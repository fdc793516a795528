// What every benchmark stands on: a scratch directory with the pictures as the current
// directory, and a fresh headless machine set up as the start-up report leaves it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/headless/headless.h"

namespace bench {

// Makes a scratch directory with the pictures the current directory.
void enter_scratch();
void leave_scratch();

// Quiet, dumps into the scratch directory, and no time limit a benchmark could reach.
headless::Options machine_options();

// A fresh machine with the tables filled, the textures loaded and the 320x200 mode on.
void start_machine();

// How many seconds of machine time go by in one second of wall time.
inline benchmark::Counter real_time_ratio(uint64_t machine_us) {
    return benchmark::Counter(static_cast<double>(machine_us) / 1e6, benchmark::Counter::kIsRate);
}

// Machine time per iteration, in milliseconds.
inline benchmark::Counter machine_ms_per_iteration(uint64_t machine_us) {
    return benchmark::Counter(static_cast<double>(machine_us) / 1e3, benchmark::Counter::kAvgIterations);
}

}  // namespace bench
