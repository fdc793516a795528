#include "platform/window/fatal_message.h"

namespace window {

std::string fatal_message_box_text(bool ended_by_game, int status, bool terminal_shows_text,
                                   const std::string& printed) {
    if (!ended_by_game || status == 0 || terminal_shows_text) return "";
    // The game's lines end in a space and a line end: the box needs neither.
    size_t end = printed.find_last_not_of(" \n");
    return end == std::string::npos ? "" : printed.substr(0, end + 1);
}

}  // namespace window
