#include "platform/web/replays.h"

#include <fstream>
#include <vector>

#include "platform/sessions/replay_shelf.h"
#include "platform/sessions/session_recorder.h"
#include "platform/web/files.h"
#include "scores/high_score_file.h"

extern "C" {
// The replays kept in the directory, newest first: a line each of its file's name, date, score
// and name, separated by tabs. The page reads a replay from the directory when it is asked for.
void web_page_replays(const char* directory, const char* lines);
}

namespace web {

namespace {

std::vector<platform::KeptEntry> table_entries() {
    std::vector<platform::KeptEntry> table;
    for (const HighScoreEntry& entry : high_scores)
        table.push_back({entry.score, std::string(entry.name, HIGH_SCORE_NAME_SIZE)});
    return table;
}

void show_list(const std::string& directory) {
    std::string lines;
    for (const std::string& file : platform::shelved_replays(directory)) {
        std::string date, name;
        uint32_t score = 0;
        if (!platform::parse_replay_file_name(file, date, score, name)) continue;
        lines += file + "\t" + date + "\t" + std::to_string(score) + "\t" + name + "\n";
    }
    web_page_replays(directory.c_str(), lines.c_str());
}

}  // namespace

// The replays of the table's entries stay, as the window's do.
void keep_replay(uint32_t score, const std::string& name) {
    if (!platform::recorder_holds_a_replay()) return;
    std::vector<platform::KeptEntry> table = table_entries();
    update_kept_directory(platform::replay_directory, [&](const std::string& directory) {
        platform::shelve_replay(platform::recorder_text(), score, name, table, directory);
        show_list(directory);
    });
}

void list_replays() { read_kept_directory(platform::replay_directory, show_list); }

std::vector<platform::ReplayLine> replay_lines() {
    std::vector<platform::KeptEntry> table = table_entries();
    std::vector<platform::ReplayLine> lines;
    read_kept_directory(platform::replay_directory, [&](const std::string& directory) {
        for (const std::string& file : platform::shelved_replays(directory))
            lines.push_back({file, platform::replay_of_the_table(file, table)});
    });
    return lines;
}

std::string replay_text(const std::string& file) {
    std::string text;
    read_kept_directory(platform::replay_directory, [&](const std::string& directory) {
        std::ifstream input(directory + "/" + file, std::ios::binary);
        char buffer[4096];
        while (text.size() <= largest_replay && input.read(buffer, sizeof buffer).gcount() > 0)
            text.append(buffer, static_cast<size_t>(input.gcount()));
    });
    return text;
}

}  // namespace web
