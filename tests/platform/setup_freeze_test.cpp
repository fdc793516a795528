// The setup screen takes no time from the game: a script that opens it and stays there plays the
// game as the same script without the stay, every screen after it the same at the same time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "support/headless_fixture.h"
#include "support/scores_fixture.h"

namespace {

namespace ts = test_support;

constexpr char to_the_menu[] = "wait 600\nkey x\nwait 100\nkey x\nwait 100\nkey x\nwait 100\n";

// Dumps every 10 ms for 1.5 s, over at least one fall step, then a move and a later screen.
std::string watched_after(const std::string& first) {
    std::string script = "dump " + first + "\n";
    for (int i = 1; i <= 150; ++i) script += "wait 10\ndump d" + std::to_string(i) + "\n";
    return script + "key left\nwait 1200\ndump later\n";
}

class SetupFreezeTest : public ts::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ts::write_test_pictures();
    }
    // The dumps of the run, from the one named first.
    std::vector<std::vector<uint8_t>> run(const std::string& script, const std::string& first) {
        headless::Options options;
        options.out_dir = scratch.path().string();
        options.limit_ms = 15000;
        ts::run_program(script, options);
        std::vector<std::vector<uint8_t>> dumps{dump(first)};
        for (int i = 1; i <= 150; ++i) dumps.push_back(dump("d" + std::to_string(i)));
        dumps.push_back(dump("later"));
        return dumps;
    }
    std::vector<uint8_t> dump(const std::string& name) const {
        return ts::read_dump_pixels(scratch.path() / (name + ".png"));
    }
};

TEST_F(SetupFreezeTest, AStayOnTheSetupScreenTakesNoTimeFromTheGame) {
    struct Case {
        const char* name;
        const char* before;  // the script up to the setup screen
        const char* stay;    // from F10 to the key that closes it
        const char* after;   // then, up to the dumps
    };
    const Case cases[] = {
        {"no stay", "key n\nwait 1300\n", "key f10\nkey esc\n", ""},
        {"200 ms", "key n\nwait 1300\n", "key f10\nwait 200\nkey esc\n", ""},
        {"4 s", "key n\nwait 1300\n", "key f10\nwait 4000\nkey esc\n", ""},
        {"8 s", "key n\nwait 1300\n", "key f10\nwait 8000\nkey esc\n", ""},
        {"keys on the screen", "key n\nwait 1300\n", "key f10\nwait 300\nkey down\nwait 300\nkey up\nwait 300\nkey esc\n", ""},
        {"closed by F10", "key n\nwait 700\n", "key f10\nwait 2500\nkey f10\n", ""},
        {"at the menu", "wait 200\n", "key f10\nwait 3000\nkey esc\n", "key n\nwait 1300\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string head = std::string(to_the_menu) + c.before;
        std::vector<std::vector<uint8_t>> with_stay =
            run(head + "dump before\n" + c.stay + c.after + watched_after("after"), "before");
        std::vector<uint8_t> after = dump("after");
        std::vector<std::vector<uint8_t>> without = run(head + c.after + watched_after("after"), "after");
        ASSERT_EQ(with_stay.size(), without.size());
        ASSERT_EQ(with_stay[0].size(), platform::surface_size);
        // Where the screen closed over a game, the game is exactly where it stood.
        if (std::string(c.after).empty()) {
            EXPECT_TRUE(with_stay[0] == after);
        }
        // And it goes on at once: the next fall step comes when it would have without the stay.
        EXPECT_TRUE(after == without[0]);
        size_t first_differing = 0;
        bool moved = false;
        for (size_t i = 1; i < with_stay.size() && !first_differing; ++i) {
            if (with_stay[i] != without[i]) first_differing = i;
            moved = moved || with_stay[i] != with_stay[0];
        }
        EXPECT_EQ(first_differing, 0u) << "the first screen that differs, in 10 ms from the stay";
        EXPECT_TRUE(moved);
    }
}

}  // namespace

// The script's clock runs on through the stay: a bad line 1 s into the game after it stops the
// run then, and the run's limit is where the same run without the stay ends.
TEST_F(SetupFreezeTest, TheScriptsBadLineAndTheLimitComeAtTheirTimeInTheScript) {
    struct Case {
        const char* name;
        const char* end;
        uint64_t limit_ms;
        int status;
    };
    const Case cases[] = {
        {"a bad line", "wait 1000\nbogus\n", 12000, headless::status_bad_script},
        {"the limit", "wait 2000\ndump limit\n", 10000, headless::status_time_limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Options options;
        options.out_dir = scratch.path().string();
        options.limit_ms = c.limit_ms;
        options.echo_stdout = false;
        std::string game = std::string(to_the_menu) + "key n\nwait 300\n";
        std::istringstream script(game + "key f10\nwait 8000\nkey esc\n" + c.end);
        EXPECT_EQ(headless::run(options, script), c.status);
        if (c.status != headless::status_time_limit) continue;
        std::vector<uint8_t> stayed = dump("final");
        options.limit_ms -= 8000;
        std::istringstream without(game + c.end);
        EXPECT_EQ(headless::run(options, without), c.status);
        EXPECT_TRUE(dump("final") == stayed);
    }
}
