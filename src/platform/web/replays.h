// The page's replays: one for each game, kept in the browser's storage beside the scores under
// the names and rules of the window's shelf (platform/replay_shelf.h), and listed in the page,
// which offers each for download.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/setup_screen.h"

namespace web {

// Keeps the session so far as the replay of the game that has just ended, then lists the
// replays kept.
void keep_replay(uint32_t score, const std::string& name);
// Lists the replays as the storage holds them now, other tabs' too.
void list_replays();
// The replays kept, newest first, for the setup screen, those of the table's entries marked.
std::vector<platform::ReplayLine> replay_lines();
// The text of a kept replay; empty when it cannot be read.
std::string replay_text(const std::string& file);

}  // namespace web
