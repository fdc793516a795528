// The page's replays: one for each game, kept in the browser's storage beside the scores under
// the names and rules of the window's shelf (platform/replay_shelf.h), and listed in the page,
// which offers each for download.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings/setup_screen.h"

extern "C" {
// The page asks the player whether to leave the game in progress for a replay; the answer comes
// back through web_leave_answer.
void web_page_ask_leave();
}

namespace web {

// The largest replay the page reads. Read, a replay takes up to some thirty-five times its size
// in the page's memory (8 MiB of keys alone, near 300 MB), which the page keeps once it took it:
// one of the format's largest would not fit.
constexpr size_t largest_replay = 8 * 1024 * 1024;

// Keeps the session so far as the replay of the game that has just ended, then lists the
// replays kept.
void keep_replay(uint32_t score, const std::string& name);
// Lists the replays as the storage holds them now, other tabs' too.
void list_replays();
// The replays kept, newest first, for the setup screen, those of the table's entries marked.
std::vector<platform::ReplayLine> replay_lines();
// The text of a kept replay, no more of it than one byte past the largest the page reads; empty
// when it cannot be read.
std::string replay_text(const std::string& file);

}  // namespace web
