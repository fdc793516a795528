#include "scores/high_score_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "texts/english_texts.h"

HighScoreTable high_scores;

namespace {

constexpr char file_name[] = "highscor.dat";

struct DefaultEntry {
    uint32_t score;
    uint8_t level;
    const char* name;
};

constexpr DefaultEntry default_entries[HIGH_SCORE_COUNT] = {
    {1000000, 20, "Pomalu"}, {751340, 18, "Kerbine"}, {512350, 16, "Vostrel"}, {123460, 15, "Ilmaro"},
    {74000, 14, "Dabrun"},   {36500, 12, "Orvane"},   {22140, 10, "Ezmoll"},   {9560, 8, "Gartho"},
    {5525, 6, "Quilmar"},    {2615, 4, "Nurelk"},
};

// A file trouble is told to the player once a run, not after every game.
bool problem_told = false;
// An existing file that could not be read keeps the player's old scores: never save over it.
bool file_left_alone = false;

void tell_problem(const std::string& text) {
    if (problem_told) return;
    problem_told = true;
    platform::report_problem(text.c_str());
}

// The default names fill 13 places with spaces and end with a zero byte.
void fill_default_table() {
    for (int i = 0; i < HIGH_SCORE_COUNT; ++i) {
        HighScoreEntry& entry = high_scores[i];
        entry.score = default_entries[i].score;
        std::memset(entry.name, ' ', HIGH_SCORE_NAME_SIZE - 1);
        std::memcpy(entry.name, default_entries[i].name, std::strlen(default_entries[i].name));
        entry.name[HIGH_SCORE_NAME_SIZE - 1] = 0;
        entry.level = default_entries[i].level;
    }
}

void tell_unwritable() {
    tell_problem(std::string(file_name) +
                 " cannot be written: the high scores of this session are kept in memory only");
}

// A short file fills the table only as far as it reaches; the rest keeps what it held.
void read_table(std::FILE* file) {
    HighScoreTable read = high_scores;
    // A short file is no failure: only a read error is.
    bool failed = std::fread(read.data(), 1, sizeof read, file) < sizeof read && std::ferror(file) != 0;
    int error = errno;
    std::fclose(file);
    if (!failed) {
        high_scores = read;
        return;
    }
    file_left_alone = true;
    fill_default_table();
    tell_problem(std::string(file_name) + " cannot be read (" + std::strerror(error) +
                 "): it is left as it is and the high scores of this session are kept in memory only");
}

void refuse_table(int error) {
    file_left_alone = true;
    fill_default_table();
    const std::string why = error == EINVAL ? "it is not an ordinary file" : std::strerror(error);
    tell_problem(std::string(file_name) + " cannot be read (" + why +
                 "): it is left as it is and the high scores of this session are kept in memory only");
}

// The table as the file holds it now, with the entry put in where it enters, is saved and
// becomes the one in memory. Without a file the table in memory, which holds the entry
// already, is saved as it is.
void save_merged(const HighScoreEntry* entry) {
    if (file_left_alone) return;
    HighScoreTable saved = high_scores;
    auto merge = [&](uint8_t* contents, bool found) {
        if (found) {
            std::memcpy(saved.data(), contents, sizeof saved);
            uint8_t rank = entry ? high_score_rank(saved, entry->score) : HIGH_SCORE_COUNT;
            if (rank < HIGH_SCORE_COUNT) insert_high_score(saved, rank, *entry);
        }
        std::memcpy(contents, saved.data(), sizeof saved);
    };
    if (platform::update_file(file_name, sizeof saved, merge))
        high_scores = saved;
    else
        tell_unwritable();
}

}  // namespace

void load_high_scores(uint8_t verbose) {
    problem_told = false;
    file_left_alone = false;
    std::FILE* file = platform::open_regular_file(file_name);
    // A directory of that name counts as missing; the save then leaves it alone.
    if (!file && (errno == ENOENT || errno == EISDIR)) {
        if (verbose == 1) {
            platform::console_printf(in_language("Fichier introuvable !\r\n"));
            platform::console_printf(in_language("Creation d'un nouveau fichier des highscores: "));
        }
        // The defaults stay in the table even when the new file cannot be written.
        reset_high_scores();
        if (verbose == 1) platform::console_printf("Ok \r\n\r\n");
        return;
    }
    int error = errno;
    if (verbose == 1) platform::console_printf("Ok  \r\n");
    if (file)
        read_table(file);
    else
        refuse_table(error);
}

void save_high_scores() {
    if (file_left_alone) return;
    // The old file stays whole until the new one has reached the disk.
    if (!platform::update_file(file_name, sizeof high_scores, [](uint8_t* contents, bool) {
            std::memcpy(contents, high_scores.data(), sizeof high_scores);
        }))
        tell_unwritable();
}

void save_high_score_entry(const HighScoreEntry& entry) { save_merged(&entry); }

void save_high_scores_as_found() { save_merged(nullptr); }

void reset_high_scores() {
    fill_default_table();
    save_high_scores();
}

uint8_t high_score_rank(const HighScoreTable& table, uint32_t score) {
    uint8_t rank = HIGH_SCORE_COUNT;
    for (int i = HIGH_SCORE_COUNT - 1; i >= 0; --i)
        if (score > table[i].score) rank = static_cast<uint8_t>(i);
    return rank;
}

void insert_high_score(HighScoreTable& table, uint8_t rank, const HighScoreEntry& entry) {
    for (int i = HIGH_SCORE_COUNT - 1; i > rank; --i) {
        table[i].score = table[i - 1].score;
        table[i].level = table[i - 1].level;
        std::copy(std::begin(table[i - 1].name), std::end(table[i - 1].name), table[i].name);
    }
    table[rank].score = entry.score;
    table[rank].level = entry.level;
    std::copy(std::begin(entry.name), std::end(entry.name), table[rank].name);
}
