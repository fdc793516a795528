#include "input/keyboard.h"

#include <cstdint>

#include "platform/platform.h"

namespace {

// The scan code of a two-byte key, between the read of its 0 and the next read.
bool byte_held = false;
uint8_t held_byte = 0;

}  // namespace

int key_waiting() { return platform::key_in_buffer() ? 1 : 0; }

int read_key() {
    if (byte_held) {
        byte_held = false;
        return held_byte;
    }
    platform::Key key = platform::take_key();
    if (key.character != 0) return key.character;
    byte_held = true;
    held_byte = key.scan;
    return 0;
}

int plain_capital(int byte) {
    // Code page 437 from 0x80 to 0xA5, one place a byte; '.' for a byte that is no accented letter
    // (the ligatures, the currencies, the florin).
    constexpr char capitals[] = "CUEAAAACEEEIIIAAE..OOOUUYOU.....AIOUNN";
    static_assert(sizeof capitals - 1 == 0xA6 - 0x80);
    if (byte < 0x80 || byte > 0xA5) return byte;
    char capital = capitals[byte - 0x80];
    return capital == '.' ? byte : capital;
}

void drop_typed_keys() {
    while (key_waiting()) read_key();
    byte_held = false;
}

void keyboard_reset() {
    byte_held = false;
    held_byte = 0;
}
