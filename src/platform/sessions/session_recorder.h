// The session written down as it goes, as a replay: the machine and the score file as the
// session found them, the settings that change the game, the keys and mouse changes at the
// machine times they reached the game, the screenshots as dumps, and where each game began and
// with what score and level it ended, so that a replay goes through the same screens. The text
// is kept for the replays of the games; --record also writes it to a file as it goes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/sessions/session_script.h"
#include "platform/settings/settings.h"

namespace platform {

// Begins the session's text with the replay's header and the settings that change the game as
// they are now. Until then nothing is written down.
void recorder_start(const ScriptHeader& header);
// The same for the session that begins now: the PC as it starts, the score file as it is.
void recorder_start_session();
// Writes the session to this file too, what was written down so far first. False with why.
bool recorder_open(const std::string& path, std::string& why);
// Each at a machine time in whole milliseconds, never earlier than the last.
void recorder_key(uint64_t time_us, Key key);
void recorder_mouse(uint64_t time_us, const MouseState& mouse);
void recorder_dump(uint64_t time_us, const std::string& name);
void recorder_setting(uint64_t time_us, SettingName name, int value);
void recorder_game_begins(uint64_t time_us);
void recorder_game_ends(uint64_t time_us, uint32_t score, int level);
// How the session ended when the script cannot say it (the window closed, a signal).
void recorder_note_end(uint64_t time_us, const std::string& how);
// The session so far, as a replay's text.
const std::string& recorder_text();
// Is the session so far a replay that its readers take: no longer than a day of machine time,
// no larger than the largest replay?
bool recorder_holds_a_replay();
// Writes what is left and closes the file; false when any of the session could not be written.
bool recorder_close();

}  // namespace platform
