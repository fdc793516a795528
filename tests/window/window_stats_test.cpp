// The figures TARVEL2_STATS tells: presents in the seconds the picture stood still and in
// those it changed, and how long keys took from their event to the present that showed them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/window/stats.h"

namespace {

constexpr uint64_t ms = 1000;
constexpr uint64_t second = 1000000;
constexpr uint64_t frame = second / 60;

// The report's line that begins with these words.
std::string line_of(const std::string& report, const std::string& start) {
    size_t at = report.find("tarvel2 stats: " + start);
    if (at == std::string::npos) return "";
    return report.substr(at, report.find('\n', at) - at);
}

struct Surfaces {
    std::vector<uint8_t> before = std::vector<uint8_t>(platform::surface_size, 0);
    std::vector<uint8_t> after = std::vector<uint8_t>(platform::surface_size, 0);
    Surfaces() { after[1234] = 9; }
};

TEST(WindowStats, PresentsAreCountedInTheSecondsThePictureStoodStillAndInThoseItChanged) {
    Surfaces s;
    const uint64_t start = 50 * second;
    window::stats_start(start);
    const uint64_t first = start + 600 * ms;
    // Second 0: the first picture and a change; seconds 1 to 3 nothing; second 4 a present
    // for the window alone (exposed), not for the game's picture; second 5 nothing.
    window::stats_presented(first, s.before.data(), true);
    window::stats_presented(first + 500 * ms, s.after.data(), true);
    window::stats_presented(first + 4200 * ms, s.after.data(), false);
    std::string report = window::stats_report(first + 6 * second + 300 * ms, frame);
    EXPECT_EQ(line_of(report, "first window"), "tarvel2 stats: first window 600 ms after the start");
    EXPECT_EQ(line_of(report, "presents"),
              "tarvel2 stats: presents 0.2/s idle (5 s), 2.0/s changing (1 s), display refresh 60 Hz");
}

TEST(WindowStats, WithoutAWindowOrKeysTheReportSaysSo) {
    window::stats_start(0);
    std::string report = window::stats_report(3 * second, frame);
    EXPECT_EQ(line_of(report, "no window"), "tarvel2 stats: no window was shown");
    EXPECT_EQ(line_of(report, "presents"),
              "tarvel2 stats: presents 0.0/s idle (0 s), 0.0/s changing (0 s), display refresh 60 Hz");
    EXPECT_EQ(line_of(report, "input latency"),
              "tarvel2 stats: input latency: no key shown (0 changed nothing on the screen)");
}

TEST(WindowStats, AKeyRunsFromItsEventToThePresentThatShowsWhatTheGameDrewForIt) {
    Surfaces s;
    struct Case {
        const char* what;
        bool drawn;                 // the game drew something before it came back to the keyboard
        bool present_before_poll;   // a present between the take and the game's return to the keyboard
        const char* expected;
    };
    for (const Case& c : {
             Case{"drawn, shown at the next present", true, false,
                  "tarvel2 stats: input latency p50 9.0 ms, p99 9.0 ms, max 9.0 ms (1 keys shown, 0 changed nothing "
                  "on the screen)"},
             Case{"drawn and shown before the game came back", true, true,
                  "tarvel2 stats: input latency p50 4.0 ms, p99 4.0 ms, max 4.0 ms (1 keys shown, 0 changed nothing "
                  "on the screen)"},
             Case{"nothing drawn", false, false,
                  "tarvel2 stats: input latency: no key shown (1 changed nothing on the screen)"},
         }) {
        SCOPED_TRACE(c.what);
        window::stats_start(0);
        window::stats_presented(1 * second, s.before.data(), true);
        const uint64_t received = 2 * second;
        window::stats_key_taken(received, 0, s.before.data());
        const std::vector<uint8_t>& drawn = c.drawn ? s.after : s.before;
        if (c.present_before_poll) window::stats_presented(received + 4 * ms, drawn.data(), true);
        window::stats_keyboard_polled(drawn.data());
        if (!c.present_before_poll && c.drawn) window::stats_presented(received + 9 * ms, drawn.data(), true);
        // A later present does not count for the key again.
        window::stats_presented(received + 30 * ms, drawn.data(), true);
        EXPECT_EQ(line_of(window::stats_report(4 * second, frame), "input latency"), c.expected);
    }
}

TEST(WindowStats, KeysWaitingForOnePresentEachCountFromTheirOwnEvent) {
    Surfaces s;
    window::stats_start(0);
    window::stats_presented(1 * second, s.before.data(), true);
    // Two keys, each drawn and taken before the window is presented again.
    window::stats_key_taken(2 * second, 0, s.before.data());
    window::stats_key_taken(2 * second + 2 * ms, 0, s.after.data());
    s.after[99] = 1;
    window::stats_keyboard_polled(s.after.data());
    window::stats_presented(2 * second + 12 * ms, s.after.data(), true);
    EXPECT_EQ(line_of(window::stats_report(3 * second, frame), "input latency"),
              "tarvel2 stats: input latency p50 10.0 ms, p99 12.0 ms, max 12.0 ms (2 keys shown, 0 changed nothing "
              "on the screen)");
}

TEST(WindowStats, TheWaitInTheBufferForTheGameIsAlsoToldApart) {
    Surfaces s;
    window::stats_start(0);
    window::stats_presented(1 * second, s.before.data(), true);
    // Typed while lines blinked away: 300 ms in the buffer before the game took it.
    window::stats_key_taken(2 * second, 300 * ms, s.before.data());
    window::stats_keyboard_polled(s.after.data());
    window::stats_presented(2 * second + 305 * ms, s.after.data(), true);
    std::string report = window::stats_report(3 * second, frame);
    EXPECT_EQ(line_of(report, "input latency"),
              "tarvel2 stats: input latency p50 305.0 ms, p99 305.0 ms, max 305.0 ms (1 keys shown, 0 changed "
              "nothing on the screen)");
    EXPECT_EQ(line_of(report, "input latency less"),
              "tarvel2 stats: input latency less the wait in the buffer for the game p50 5.0 ms, p99 5.0 ms, max 5.0 "
              "ms");
}

TEST(WindowStats, PercentilesAreTheNearestRank) {
    Surfaces s;
    window::stats_start(0);
    window::stats_presented(1, s.before.data(), true);
    // A hundred keys shown after 1 to 100 ms, each on a picture of its own.
    std::vector<uint8_t> shown = s.before;
    uint64_t now = second;
    for (uint64_t latency = 1; latency <= 100; ++latency) {
        window::stats_key_taken(now, 0, shown.data());
        shown[latency] = 1;
        window::stats_keyboard_polled(shown.data());
        window::stats_presented(now + latency * ms, shown.data(), true);
        now += second;
    }
    EXPECT_EQ(line_of(window::stats_report(now, frame), "input latency"),
              "tarvel2 stats: input latency p50 50.0 ms, p99 99.0 ms, max 100.0 ms (100 keys shown, 0 changed "
              "nothing on the screen)");
}

}  // namespace
