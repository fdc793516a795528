// Code page 437, the PC's character set, to and from Unicode and UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The character a byte shows on the PC's text screen (0 shows as a space).
char32_t cp437_to_unicode(uint8_t byte);
// The byte of a character, or -1 when code page 437 has none. Control characters
// below 32 map to themselves.
int unicode_to_cp437(char32_t character);

void append_utf8(std::string& out, char32_t character);
// Bytes as the host's standard output takes them: UTF-8, with "\n" line ends.
std::string cp437_to_host_text(const char* bytes, size_t count);
// UTF-8 text as its characters; stray and cut bytes are dropped.
std::u32string utf8_to_unicode(std::string_view text);
// UTF-8 text to code page 437 bytes; characters without a byte are dropped.
std::string utf8_to_cp437(std::string_view text);

}  // namespace platform
