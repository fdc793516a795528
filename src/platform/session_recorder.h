// A session written down as a tarvel2-headless script: the settings that change the game, the
// keys and mouse changes at the machine times they reached the game, and the screenshots as
// dumps, so that a replay goes through the same screens.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/settings.h"

namespace platform {

// Starts the script; its first line says how to replay it, the next ones set the settings that
// change the game as they are now. False with why on failure.
bool recorder_open(const std::string& path, int hundredths, uint16_t equipment, std::string& why);
// Each at a machine time in whole milliseconds, never earlier than the last.
void recorder_key(uint64_t time_us, Key key);
void recorder_mouse(uint64_t time_us, const MouseState& mouse);
void recorder_dump(uint64_t time_us, const std::string& name);
void recorder_setting(uint64_t time_us, SettingName name, int value);
// How the session ended when the script cannot say it (the window closed, a signal).
void recorder_note_end(uint64_t time_us, const std::string& how);
// Writes what is left and closes the file; false when any of the session could not be written.
bool recorder_close();

}  // namespace platform
