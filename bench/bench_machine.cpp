/*
 * Gives the benchmarks one scratch directory and starts fresh headless machines that dump into it.
 * enter_scratch must come first, since machine_options passes on the path it sets.
 */
#include "bench_machine.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench_pictures.h"
#include "display/textures.h"
#include "display/video.h"
#include "game/game_state.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

fs::path scratch;
fs::path previous;

}  // namespace

void enter_scratch() {
    std::string pattern = (fs::temp_directory_path() / "tarvel2-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    scratch = pattern;
    previous = fs::current_path();
    fs::current_path(scratch);
    // Comes after the change of directory, because it writes through relative paths.
    install_pictures(fs::path(TARVEL_SOURCE_DIR) / "data");
}

void leave_scratch() {
    // Nothing was made if enter_scratch failed at mkdtemp, and main calls this in that case too.
    if (scratch.empty()) return;
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(scratch, ignored);
}

headless::Options machine_options() {
    headless::Options options;
    options.echo_stdout = false;
    options.out_dir = scratch.string();
    options.limit_ms = uint64_t{1} << 40;
    return options;
}

void start_machine() {
    headless::start(machine_options());
    init_tables(0);
    load_textures(0);
    video_init();
}

}  // namespace bench
