// Watching a replay: the watch clock's speeds and their bounds, the pause, the step, the run at
// once up to the last game's beginning, the end; the watcher's keys; what is a replay to watch.
#include "platform/drive/replay_watch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/loop/host.h"
#include "platform/loop/host_loop.h"
#include "platform/loop/pace.h"
#include "platform/pc/pc.h"
#include "platform/pc/pc_calls.h"
#include "platform/pc_keys.h"
#include "support/headless_fixture.h"

namespace {

using platform::WatchAction;
using platform::WatchClock;
using platform::WatchKey;

constexpr uint64_t second = 1000000;

// A clock that began watching at the host's 10 s with no run at once, after these keys.
WatchClock clock_after(const std::vector<WatchKey>& keys) {
    WatchClock clock;
    platform::watch_clock_start(clock, 0, 10 * second);
    for (WatchKey key : keys) platform::watch_key(clock, key, 10 * second, 0);
    return clock;
}

TEST(ReplayWatchTest, SpeedsStepByTwiceAndStopAtTheirBounds) {
    using K = WatchKey;
    struct Case {
        std::vector<WatchKey> keys;
        const char* words;
        uint64_t a_second_gives_us;  // of machine time for a second of the host's
    };
    const Case cases[] = {
        {{}, "x1", second},
        {{K::faster}, "x2", 2 * second},
        {{K::faster, K::faster}, "x4", 4 * second},
        {{K::faster, K::faster, K::faster, K::faster}, "x16", 16 * second},
        {{K::faster, K::faster, K::faster, K::faster, K::faster, K::faster}, "x16", 16 * second},
        {{K::slower}, "x1/2", second / 2},
        {{K::slower, K::slower}, "x1/4", second / 4},
        {{K::slower, K::slower, K::slower, K::slower}, "x1/4", second / 4},
        {{K::faster, K::faster, K::slower}, "x2", 2 * second},
        {{K::pause}, "(pause)", 0},
        {{K::pause, K::pause}, "x1", second},
        // The speed changes while paused, and holds once resumed.
        {{K::pause, K::faster, K::faster, K::faster}, "(pause)", 0},
        {{K::pause, K::faster, K::faster, K::faster, K::pause}, "x8", 8 * second},
        // A step only while paused.
        {{K::step}, "x1", second},
    };
    for (const Case& c : cases) {
        WatchClock clock = clock_after(c.keys);
        SCOPED_TRACE(c.words);
        EXPECT_EQ(platform::watch_words(clock), c.words);
        uint64_t from = platform::watch_clock_us(clock, 10 * second, 0);
        EXPECT_EQ(platform::watch_clock_us(clock, 11 * second, 0) - from, c.a_second_gives_us);
        // A sleep of the clock's second lasts as long on the host's as the speed says.
        if (c.a_second_gives_us) {
            EXPECT_EQ(platform::watch_host_sleep_us(clock, c.a_second_gives_us, 0), second);
        }
    }
}

TEST(ReplayWatchTest, TheClockGoesOnFromWhereItStoodAcrossAPauseAndASpeed) {
    WatchClock clock;
    platform::watch_clock_start(clock, 0, 0);
    EXPECT_EQ(platform::watch_clock_us(clock, 2 * second, 0), 2 * second);
    platform::watch_key(clock, WatchKey::pause, 2 * second, 0);
    EXPECT_EQ(platform::watch_clock_us(clock, 7 * second, 0), 2 * second);
    platform::watch_key(clock, WatchKey::faster, 7 * second, 0);
    platform::watch_key(clock, WatchKey::pause, 8 * second, 0);
    EXPECT_EQ(platform::watch_clock_us(clock, 9 * second, 0), 4 * second);
    platform::watch_key(clock, WatchKey::slower, 9 * second, 0);
    EXPECT_EQ(platform::watch_clock_us(clock, 10 * second, 0), 5 * second);
}

// Up to the last game's beginning machine time runs at once: the clock keeps ahead of it, so
// that the loop never sleeps, and the watcher's keys wait for the game; then real time, from
// where the run left the clock.
TEST(ReplayWatchTest, MachineTimeRunsAtOnceUpToTheLastGameThenInRealTime) {
    WatchClock clock;
    platform::watch_clock_start(clock, 30 * second, 5 * second);
    uint64_t last = 0;
    for (uint64_t machine : {uint64_t{0}, 1 * second, 10 * second, 29 * second}) {
        SCOPED_TRACE(machine);
        EXPECT_TRUE(platform::watch_fast(clock, machine));
        uint64_t now = platform::watch_clock_us(clock, 5 * second + machine / 1000, machine);
        EXPECT_GE(now, machine + 5 * second + 500000);
        EXPECT_GE(now, last);
        last = now;
        EXPECT_EQ(platform::watch_host_sleep_us(clock, 16000, machine), 0u);
        EXPECT_EQ(platform::watch_key(clock, WatchKey::pause, 5 * second, machine), WatchAction::none);
        EXPECT_EQ(platform::watch_words(clock), "x1");
    }
    EXPECT_EQ(platform::watch_key(clock, WatchKey::restart, 5 * second, 29 * second), WatchAction::restart);
    EXPECT_EQ(platform::watch_key(clock, WatchKey::leave, 5 * second, 29 * second), WatchAction::leave);
    uint64_t at_game = platform::watch_clock_us(clock, 6 * second, 30 * second);
    EXPECT_FALSE(platform::watch_fast(clock, 30 * second));
    EXPECT_GE(at_game, last);
    EXPECT_EQ(platform::watch_clock_us(clock, 7 * second, 30 * second), at_game + second);
}

// While paused, a step runs machine time at once for a second and stands again.
TEST(ReplayWatchTest, AStepWhilePausedRunsASecondAtOnce) {
    WatchClock clock;
    platform::watch_clock_start(clock, 0, 0);
    platform::watch_key(clock, WatchKey::pause, 3 * second, 3 * second);
    uint64_t paused_at = platform::watch_clock_us(clock, 4 * second, 3 * second);
    platform::watch_key(clock, WatchKey::step, 4 * second, 3 * second);
    EXPECT_EQ(platform::watch_words(clock), "(pause)");
    EXPECT_TRUE(platform::watch_fast(clock, 3 * second));
    EXPECT_TRUE(platform::watch_fast(clock, 4 * second - 1));
    uint64_t during = platform::watch_clock_us(clock, 4 * second, 3 * second + 500000);
    EXPECT_GT(during, paused_at + 500000);
    EXPECT_FALSE(platform::watch_fast(clock, 4 * second));
    uint64_t after = platform::watch_clock_us(clock, 5 * second, 4 * second);
    EXPECT_GE(after, during);
    EXPECT_EQ(platform::watch_clock_us(clock, 9 * second, 4 * second), after);
}

// The end stays paused on its last picture: only a new start or leaving acts.
TEST(ReplayWatchTest, TheEndTakesOnlyHomeAndEsc) {
    WatchClock clock;
    platform::watch_clock_start(clock, 0, 0);
    platform::watch_finish(clock, 2 * second, 2 * second);
    EXPECT_EQ(platform::watch_words(clock), "(fin)");
    for (WatchKey key : {WatchKey::pause, WatchKey::faster, WatchKey::slower, WatchKey::step})
        EXPECT_EQ(platform::watch_key(clock, key, 3 * second, 2 * second), WatchAction::none);
    EXPECT_EQ(platform::watch_words(clock), "(fin)");
    EXPECT_FALSE(platform::watch_fast(clock, 2 * second));
    EXPECT_EQ(platform::watch_clock_us(clock, 9 * second, 2 * second), 2 * second);
    EXPECT_EQ(platform::watch_key(clock, WatchKey::restart, 3 * second, 2 * second), WatchAction::restart);
    EXPECT_EQ(platform::watch_key(clock, WatchKey::leave, 3 * second, 2 * second), WatchAction::leave);
}

TEST(ReplayWatchTest, TheWatchersKeys) {
    struct Case {
        platform::Key key;
        WatchKey watch;
    };
    const Case cases[] = {
        {pc_keys::space, WatchKey::pause},  {{'+', 13}, WatchKey::faster},  {{'+', 78}, WatchKey::faster},
        {{'=', 13}, WatchKey::faster},      {{'-', 12}, WatchKey::slower},  {{'-', 74}, WatchKey::slower},
        {pc_keys::right, WatchKey::step},
        {pc_keys::home, WatchKey::restart}, {pc_keys::esc, WatchKey::leave}, {{'p', 25}, WatchKey::none},
        {pc_keys::left, WatchKey::none},    {pc_keys::enter, WatchKey::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::script_key_name(c.key));
        EXPECT_EQ(platform::watch_key_for(c.key), c.watch);
    }
}

TEST(ReplayWatchTest, AReplayIsWatchedFromItsLastGamesBeginning) {
    struct Case {
        const char* text;
        bool read;
        uint64_t last_game_begins_us;
    };
    const Case cases[] = {
        {"tarvel2-replay 1\nscores none\nwait 100\nkey n\nwait 1\nbegin\nwait 50\nkey esc\nwait 1\nend score=0 "
         "level=1\nwait 20\nkey n\nwait 1\nbegin\n",
         true, 173000},
        {"tarvel2-replay 1\nwait 100\nkey space\n", true, 0},
        {"wait 100\nkey n\nwait 1\nbegin\n", false, 0},
        {"tarvel2-replay 2\nwait 100\n", false, 0},
        {"tarvel2-replay 1\nwait soon\n", false, 0},
        {"tarvel2-replay 1\nwait 100\nkey f10\nwait 1\nbegin\n", false, 0},
        {"tarvel2-replay 1\nset gamepads=on\nwait 1\nbegin\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::Replay replay;
        std::string why;
        EXPECT_EQ(platform::read_replay(c.text, replay, why), c.read) << why;
        EXPECT_EQ(why.empty(), c.read);
        if (c.read) {
            EXPECT_EQ(replay.last_game_begins_us, c.last_game_begins_us);
        }
    }
}

}  // namespace

namespace {

// A replay watched is read again from its start each time it starts: its file's or its text's
// first events are on their way once more, and what is not a replay is not taken.
TEST(ReplayWatchTest, AReplayIsReadFromItsStartEachTimeItIsWatched) {
    test_support::ScratchDir scratch;
    const std::string text = "tarvel2-replay 1\nscores none\nwait 5\nkey x\nwait 5\nbegin\nwait 5\nkey y\n";
    std::ofstream("game.replay", std::ios::binary) << text;
    std::ofstream("setup.replay", std::ios::binary) << "tarvel2-replay 1\nwait 5\nkey f10\n";
    std::string why;
    EXPECT_FALSE(platform::watch_give_file("setup.replay", why));
    EXPECT_EQ(why.rfind("line 3: key f10", 0), 0u) << why;
    EXPECT_FALSE(platform::watch_give_text("wait 5\nkey f10\n", why));
    EXPECT_NE(why.find("is not a replay"), std::string::npos) << why;
    for (bool from_file : {true, false}) {
        SCOPED_TRACE(from_file ? "its file" : "its text");
        ASSERT_TRUE(from_file ? platform::watch_give_file("game.replay", why) : platform::watch_give_text(text, why))
            << why;
        EXPECT_EQ(platform::watch.replay.last_game_begins_us, 10000u);
        // Started again, it keeps the speed the watcher chose; given anew, it plays at x1.
        for (const char* words : {"x1", "x2", "x2"}) {
            platform::watch_start(platform::default_settings(), 0);
            EXPECT_EQ(platform::loop_driven_words(), words);
            EXPECT_TRUE(platform::arrivals_waiting());
            EXPECT_TRUE(platform::script_player_goes_on(platform::watch.player));
            if (words == std::string("x1"))
                platform::watch_key(platform::watch.clock, WatchKey::faster, 0, platform::watch.clock.fast_until_us);
            platform::drop_arrivals();
            platform::watch_stop();
        }
    }
}

}  // namespace

namespace {

using platform::pc;

// The keys in the PC's buffer, first to last, by their characters.
std::string buffered_characters() {
    std::string characters;
    for (int i = 0; i < pc.key_count; ++i)
        characters += static_cast<char>(pc.keys[(pc.first_key + i) % platform::keyboard_buffer_size].character);
    return characters;
}

// How far the host's clock moves while the loop waits for machine time to reach end_us.
double host_time_to(uint64_t end_us) {
    uint64_t from = host::clock_us();
    pc_calls::wait_until(end_us);
    return static_cast<double>(host::clock_us() - from);
}

// Machine time keeps within a lead of the clock, and a lag past what is forgiven is not caught up.
constexpr double within_the_pace = platform::pace_still_lead_us;

class ReplayWatchLoopTest : public test_support::HeadlessTest {
protected:
    void TearDown() override {
        platform::watch_stop();
        platform::drop_arrivals();
        HeadlessTest::TearDown();
    }
};

// The watcher drives the loop of a host that knows nothing of watching (the headless runner's):
// machine time runs at once up to the last game, then on the host's clock times the speed; the
// player's keys are the watcher's and the mouse and pads reach nothing, only the replay's keys
// reach the game; the end is found once the program waits past the replay, and Home and Esc
// are the ways out.
TEST_F(ReplayWatchLoopTest, TheWatcherDrivesTheLoopOfAHostThatKnowsNothingOfIt) {
    std::string why;
    ASSERT_TRUE(platform::watch_give_text(
        "tarvel2-replay 1\nscores none\nwait 5\nkey x\nwait 5\nbegin\nwait 3000\nkey y\n", why))
        << why;
    platform::watch_start(platform::default_settings(), host::clock_us());
    EXPECT_EQ(platform::loop_driven_words(), "x1");

    platform::arrive_key({'z', 44});
    platform::arrive_mouse({100, 50, 1});
    EXPECT_FALSE(platform::arrive_pad_key(pc_keys::enter));
    uint64_t before = host::clock_us();
    pc_calls::wait_for_key();
    EXPECT_EQ(buffered_characters(), "x");
    EXPECT_EQ(host::clock_us(), before) << "the run at once sleeps none";
    EXPECT_EQ(pc.mouse.buttons, 0);

    // From the last game's beginning, a second of machine time is a second of the host's; at
    // twice the speed, two are one.
    pc_calls::wait_until(10000);
    EXPECT_NEAR(host_time_to(1010000), 1e6, within_the_pace);
    platform::arrive_key({'+', 13});
    EXPECT_EQ(platform::loop_driven_words(), "x2");
    EXPECT_NEAR(host_time_to(3010000), 1e6, within_the_pace);
    EXPECT_EQ(buffered_characters(), "xy");
    // The loop's sleeps are on the watch clock: at x16, sixteen seconds pass in one.
    for (int faster = 0; faster < 3; ++faster) platform::arrive_key({'+', 78});
    EXPECT_EQ(platform::loop_driven_words(), "x16");
    EXPECT_NEAR(host_time_to(19010000), 1e6, within_the_pace);

    pc.key_count = 0;
    EXPECT_THROW(pc_calls::wait_for_key(), headless::Stop);
    EXPECT_EQ(platform::loop_driven_words(), "(fin)");

    struct Case {
        platform::Key key;
        bool restart;
    };
    for (const Case& c : {Case{pc_keys::home, true}, Case{pc_keys::esc, false}}) {
        SCOPED_TRACE(platform::script_key_name(c.key));
        EXPECT_FALSE(platform::loop_ending());
        platform::arrive_key(c.key);
        EXPECT_TRUE(platform::loop_ending());
        if (c.restart)
            EXPECT_THROW(platform::loop_check_way_out(), platform::WatchRestart);
        else
            EXPECT_THROW(platform::loop_check_way_out(), platform::WatchLeave);
        EXPECT_FALSE(platform::loop_ending());
    }
    EXPECT_FALSE(platform::arrivals_waiting());

    // Once watching is over, the player's keys are the game's again.
    platform::watch_stop();
    EXPECT_EQ(platform::loop_driven_words(), "");
    platform::arrive_key({'z', 44});
    EXPECT_TRUE(platform::arrivals_waiting());
}

}  // namespace
