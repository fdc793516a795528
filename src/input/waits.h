// The three waits: by timer ticks, by whole seconds (a key may cut it short), by milliseconds.
#pragma once

#include <cstdint>

void wait_ticks(uint32_t n);
void wait_seconds(uint32_t n, int abortable);
void delay_ms(uint32_t ms);
