#include "input/waits.h"

#include "input/keyboard.h"
#include "platform/platform.h"

namespace {

// With the keys mended, what is typed while the game does not read the keyboard is dropped
// rather than acting once the wait is over.
void drop_keys_typed_meanwhile() {
    if (platform::mended_keys()) drop_typed_keys();
}

}  // namespace

void wait_ticks(uint32_t n) {
    uint32_t target = platform::clock_ticks() + n;
    while (platform::clock_ticks() < target) {
    }
    drop_keys_typed_meanwhile();
}

void wait_seconds(uint32_t n, int abortable) {
    uint32_t start = platform::calendar_seconds();
    uint32_t elapsed = 0;
    while (elapsed <= n) {
        uint32_t now = platform::calendar_seconds();
        elapsed = now - start;
        if (abortable == 1 && key_waiting()) {
            read_key();
            elapsed = n + 10;
        }
    }
    drop_keys_typed_meanwhile();
}

void delay_ms(uint32_t ms) {
    platform::delay(ms);
    drop_keys_typed_meanwhile();
}
