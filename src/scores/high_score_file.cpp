#include "scores/high_score_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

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

// A short file fills the table only as far as it reaches; the rest keeps what it held.
void read_table() {
    HighScoreTable read = high_scores;
    std::FILE* file = std::fopen(file_name, "rb");
    bool failed = file == nullptr;
    if (file) {
        failed = std::fread(read.data(), 1, sizeof read, file) < sizeof read && std::ferror(file) != 0;
    }
    int error = errno;
    if (file) std::fclose(file);
    if (!failed) {
        high_scores = read;
        return;
    }
    file_left_alone = true;
    fill_default_table();
    tell_problem(std::string(file_name) + " cannot be read (" + std::strerror(error) +
                 "): it is left as it is and the high scores of this session are kept in memory only");
}

}  // namespace

void load_high_scores(uint8_t verbose) {
    problem_told = false;
    file_left_alone = false;
    if (!platform::regular_file_exists(file_name)) {
        if (verbose == 1) {
            platform::console_printf("Fichier introuvable !\r\n");
            platform::console_printf("Creation d'un nouveau fichier des highscores: ");
        }
        // The defaults stay in the table even when the new file cannot be written.
        reset_high_scores();
        if (verbose == 1) platform::console_printf("Ok \r\n\r\n");
        return;
    }
    if (verbose == 1) platform::console_printf("Ok  \r\n");
    read_table();
}

void save_high_scores() {
    if (file_left_alone) return;
    // The old file stays whole until the new one has reached the disk.
    if (!platform::replace_file(file_name, high_scores.data(), sizeof high_scores))
        tell_problem(std::string(file_name) +
                     " cannot be written: the high scores of this session are kept in memory only");
}

void reset_high_scores() {
    fill_default_table();
    save_high_scores();
}
