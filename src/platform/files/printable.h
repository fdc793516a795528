// Outside text (a file's name, a script's words) as a message shows it: printable text as it
// is, control characters and bytes that are not UTF-8 as \xNN, so that what a file holds or is
// called cannot drive the terminal that shows the message; cut to a length a message can hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest text printable() gives of its bytes before "..." where it cuts them.
constexpr size_t printable_longest = 200;

std::string printable(std::string_view bytes, size_t longest = printable_longest);

}  // namespace platform
