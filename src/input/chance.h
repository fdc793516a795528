// The one random generator of the program, seeded once from the time of day.
#pragma once

#include <cstdint>

void seed_random(uint8_t verbose);
// 0 to n - 1; n from 1 to 255.
uint8_t random_below(uint8_t n);
// 0 to 2^31 - 1.
int32_t random_next();

// Back to the unseeded generator of program start.
void chance_reset();
