// The game's clocks, read off machine time the same way in every host: the tick count
// from the start, the time of day from the hundredths it had at start.
#pragma once

#include <cstdint>

namespace platform {

// PC timer ticks, 1,193,182 / 65,536 a second.
inline uint32_t ticks_at(uint64_t now_us) { return static_cast<uint32_t>(now_us * 1193182ULL / 65536ULL / 1000000ULL); }

// Milliseconds of the day: the start's hundredths, then machine time.
inline uint64_t day_ms_at(int start_hundredths, uint64_t now_us) {
    return 10ULL * static_cast<uint64_t>(start_hundredths) + now_us / 1000;
}

inline uint32_t calendar_seconds_at(int start_hundredths, uint64_t now_us) {
    return static_cast<uint32_t>(day_ms_at(start_hundredths, now_us) / 1000);
}

inline int hundredths_at(int start_hundredths, uint64_t now_us) {
    return static_cast<int>(day_ms_at(start_hundredths, now_us) / 10 % 100);
}

}  // namespace platform
