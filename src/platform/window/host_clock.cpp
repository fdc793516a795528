/*
 * Reads the kernel's clocks as whole microseconds, keeping no state between calls. The process's
 * start is found as an age on the clock that counts from boot, then taken back from the monotonic
 * clock, so that it can be compared with monotonic_us().
 */
#include "platform/window/host_clock.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace window {

uint64_t monotonic_us() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000ULL + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

// The kernel gives the start in clock ticks since boot.
uint64_t process_start_us() {
    uint64_t now = monotonic_us();
    std::ifstream file("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: the state is field 3, the start 22.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return now;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number)
        if (!(fields >> field)) return now;
    // CLOCK_BOOTTIME counts suspended time, as the start field does; the monotonic clock leaves it
    // out.
    timespec boot;
    clock_gettime(CLOCK_BOOTTIME, &boot);
    uint64_t boot_us = static_cast<uint64_t>(boot.tv_sec) * 1000000ULL + static_cast<uint64_t>(boot.tv_nsec) / 1000;
    uint64_t ticks_per_second = static_cast<uint64_t>(sysconf(_SC_CLK_TCK));
    uint64_t start_us = std::strtoull(field.c_str(), nullptr, 10) * 1000000ULL / ticks_per_second;
    uint64_t running_us = boot_us - start_us;
    // Unsigned differences would wrap to huge values, so a start after boot_us or an age beyond
    // now gives now.
    return start_us <= boot_us && running_us <= now ? now - running_us : now;
}

int wall_clock_hundredths() {
    timespec day;
    clock_gettime(CLOCK_REALTIME, &day);
    return static_cast<int>(day.tv_nsec / 10000000);
}

}  // namespace window
