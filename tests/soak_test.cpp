// Whole games with random keys and clicks under the sanitizers, every rule checked after
// every pass (see support/soak.h). A short soak here; `make soak` plays a long one:
// TARVEL_SOAK_GAMES games from the seed TARVEL_SOAK_SEED.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/program.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"
#include "support/soak.h"

namespace {

namespace ts = test_support;

long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

TEST(Soak, WholeGamesKeepEveryRule) {
    ts::ScratchDir scratch;
    ts::write_test_pictures();
    ts::SoakSettings settings;
    settings.games = static_cast<int>(setting("TARVEL_SOAK_GAMES", 50));
    settings.seed = static_cast<uint32_t>(setting("TARVEL_SOAK_SEED", 1));
    ts::SoakTally tally;
    std::string broken = ts::soak(settings, tally);
    reset_program_state();

    EXPECT_EQ(broken, "");
    EXPECT_EQ(tally.games, settings.games);
    // The games were played, not just begun: pieces locked and most games were lost.
    EXPECT_GT(tally.locks, 5L * tally.games);
    EXPECT_GT(tally.lost, tally.games / 2);
    std::printf("soak: %d games (%d lost, %d left with Esc), %ld locks, %ld passes, %ld keys, %d pauses, "
                "%d results entered the table, %d table views, %llu s of machine time\n",
                tally.games, tally.lost, tally.escaped, tally.locks, tally.passes, tally.keys, tally.pauses,
                tally.names_entered, tally.table_views, static_cast<unsigned long long>(tally.machine_ms / 1000));
}

}  // namespace
