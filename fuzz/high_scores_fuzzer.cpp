// Any file named highscor.dat: loaded as the start-up report loads it, shown as the menu
// shows the table, then, when the input is long enough to carry a result after its 200
// bytes, a lost game's name entry and save. The table must hold the file's bytes, the
// load must leave the file alone, and the save must write exactly the table. Three inputs
// of one byte stand for what is not a file of scores: "?" no file at all, "/" a directory
// and "|" a pipe of that name.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/video.h"
#include "fuzz_support.h"
#include "game/game_state.h"
#include "game/high_score_screen.h"
#include "platform/headless/headless.h"
#include "scores/high_score_file.h"

namespace {

constexpr size_t table_size = sizeof(HighScoreTable);

void ready_pictures() {
    static bool written = false;
    if (written) return;
    fuzz::write_file("data/highscor.pcx", fuzz::plain_picture(7));
    fuzz::write_file("data/menu.pcx", fuzz::plain_picture(4));
    written = true;
}

void check_table_holds(const uint8_t* data, size_t size) {
    std::vector<uint8_t> expected(table_size, 0);
    std::memcpy(expected.data(), data, std::min(size, table_size));
    if (std::memcmp(expected.data(), high_scores.data(), table_size) != 0)
        fuzz::fault("the table is not the file's first 200 bytes (zeros after a short file)");
}

// No file, a directory or a pipe: the table is the default one, the start-up report goes
// on, and a save writes a new file only where there was none.
bool load_from_no_file(uint8_t form) {
    if (form != '?' && form != '/' && form != '|') return false;
    // A first start without a file writes the default table, which every later case must give.
    unlink("highscor.dat");
    load_high_scores(0);
    const HighScoreTable defaults = high_scores;
    unlink("highscor.dat");
    if (form == '/') mkdir("highscor.dat", 0755);
    if (form == '|') mkfifo("highscor.dat", 0644);
    high_scores = {};
    load_high_scores(1);
    if (std::memcmp(high_scores.data(), defaults.data(), table_size) != 0)
        fuzz::fault("what is no file of scores did not give the default table");
    save_high_scores();
    struct stat status;
    bool regular = stat("highscor.dat", &status) == 0 && S_ISREG(status.st_mode);
    if (regular != (form == '?')) fuzz::fault("the save replaced what was not a file of scores, or made none");
    if (regular ? unlink("highscor.dat") != 0 : form == '/' ? rmdir("highscor.dat") != 0 : unlink("highscor.dat") != 0)
        fuzz::fault("cannot clear the scratch directory");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InScratch scratch;
    ready_pictures();
    fuzz::fresh_machine();
    if (size == 1 && load_from_no_file(data[0])) return 0;
    fuzz::write_file("highscor.dat", data, size);
    // The table is loaded in text mode and shown in graphics mode.

    load_high_scores(1);
    check_table_holds(data, size);
    if (fuzz::read_file("highscor.dat") != std::vector<uint8_t>(data, data + size))
        fuzz::fault("loading the table changed the file");
    video_init();
    show_high_scores(0);

    if (size < table_size + 5) return 0;
    std::memcpy(&game.score, data + table_size, 4);
    game.level = data[table_size + 4];
    for (uint8_t key : {'Z', 'z', '\b', '?', '\r'}) headless::push_key({key, 0});
    // Any button ends the table's wait, whether the name entry ran or not.
    headless::set_mouse({0, 0, 2});
    enter_high_score();
    if (game.key != 0) fuzz::fault("the name entry left a key in game.key");
    save_high_scores();
    std::vector<uint8_t> saved = fuzz::read_file("highscor.dat");
    if (saved.size() != table_size || std::memcmp(saved.data(), high_scores.data(), table_size) != 0)
        fuzz::fault("the saved file is not the table");
    return 0;
}
