// The keyboard, one byte at a time: a key without a character gives 0 and then, on the
// next read, its scan code, held outside the keyboard buffer in between.
#pragma once

// Nonzero when a key waits in the keyboard buffer; the held byte does not count.
int key_waiting();
// The held byte if there is one, else the next key's first byte, waiting for a key.
int read_key();

// The plain capital of a code page 437 letter with an accent (0x82 'é' gives 'E', 0xA4 'ñ' gives
// 'N'), which the font can draw; any other byte as it is.
int plain_capital(int byte);

// Reads away every key in the buffer and forgets the held byte.
void drop_typed_keys();
// Forgets the held byte.
void keyboard_reset();
