#include "input/chance.h"

#include <random>

#include "platform/platform.h"

namespace {

// Defined to the bit by the C++ standard, so one seed draws the same game everywhere.
std::minstd_rand generator;

}  // namespace

void seed_random(uint8_t verbose) {
    generator.seed(static_cast<std::minstd_rand::result_type>(platform::time_of_day_hundredths()));
    if (verbose == 1) platform::console_printf("Ok\r\n");
}

uint8_t random_below(uint8_t n) { return static_cast<uint8_t>(random_next() % n); }

int32_t random_next() { return static_cast<int32_t>(generator() & 0x7FFFFFFF); }

void chance_reset() { generator = std::minstd_rand(); }
