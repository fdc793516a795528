// The replays of the games, kept in replays/ beside the score file (the page keeps them in its
// browser's storage): one file a game, named by the date it ended, its score and the name
// entered for it. The 50 written last stay, the one just written always among them, and every
// one of an entry still in the table; older ones are removed.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

constexpr char replay_directory[] = "replays";
constexpr size_t replays_kept = 50;

// A score and a name as the table holds them, for telling which replays to keep.
struct KeptEntry {
    uint32_t score;
    std::string name;
};

// The file name of a game's replay: date and time (and a count from the second game that ends
// within the same second), score, and the name's letters and digits.
std::string replay_file_name(std::tm when, uint32_t score, const std::string& name, int count = 1);

// Writes the replay of a game that ended at that time (now, by default) into the directory, then
// removes the replays that are no longer kept. A replay that cannot be written is said once and
// lost; nothing else is. False when it was not written.
bool shelve_replay(const std::string& text, uint32_t score, const std::string& name,
                   const std::vector<KeptEntry>& table, const std::string& directory = replay_directory,
                   std::time_t ended = std::time(nullptr));

// A name as the table holds it, as entered: up to its zero byte, without its padding of spaces.
std::string entered_name(const std::string& name);

// Is the replay of that file one of an entry of the table?
bool replay_of_the_table(const std::string& file, const std::vector<KeptEntry>& table);

// The replays kept in the directory, newest first: by when each was written, then by name.
std::vector<std::string> shelved_replays(const std::string& directory = replay_directory);

// The date and time (as the file name writes it, YYYY-MM-DD_HH-MM-SS), the score and the name
// part that a replay's file name holds; false for a name the shelf does not give.
bool parse_replay_file_name(const std::string& file, std::string& date, uint32_t& score, std::string& name);

}  // namespace platform
