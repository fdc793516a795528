#include <gtest/gtest.h>

#include <set>

#include "input/chance.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/waits.h"
#include "platform/headless/headless.h"
#include "support/headless_fixture.h"

namespace {

class InputTest : public test_support::HeadlessTest {};

TEST_F(InputTest, ArrowKeyGivesZeroThenItsScanCodeHeldOutsideTheBuffer) {
    headless::push_key({0, 72});
    ASSERT_TRUE(key_waiting());
    EXPECT_EQ(read_key(), 0);
    EXPECT_FALSE(key_waiting());  // the held byte does not count
    EXPECT_EQ(read_key(), 72);    // and comes at once
}

TEST_F(InputTest, KeyPressedWhileAByteIsHeldIsReadAfterIt) {
    headless::push_key({0, 77});
    headless::push_key({'n', 0});
    EXPECT_EQ(read_key(), 0);
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(read_key(), 77);
    EXPECT_EQ(read_key(), 'n');
}

TEST_F(InputTest, BufferHoldsFifteenKeysAndDropsTheRest) {
    restart("type abcdefghijklmnopq");
    key_waiting();
    std::string read;
    while (key_waiting()) read += static_cast<char>(read_key());
    EXPECT_EQ(read, "abcdefghijklmno");
}

TEST_F(InputTest, ReadKeyOnAnEmptyBufferWaitsUntilTheScriptedKey) {
    restart("wait 1234\nkey x");
    EXPECT_EQ(read_key(), 'x');
    EXPECT_GE(headless::now_us(), 1234000u);
    EXPECT_LT(headless::now_us(), 1234000u + 1000);
}

TEST_F(InputTest, ReadKeyStopsTheMachineWhenNoKeyWillCome) {
    try {
        read_key();
        FAIL() << "read_key returned";
    } catch (const headless::Stop& stop) {
        EXPECT_EQ(stop.status, headless::status_no_more_keys);
    }
}

TEST_F(InputTest, WaitTicksFollowsTheTimerRate) {
    wait_ticks(0);
    EXPECT_LE(headless::now_us(), 1000u);
    wait_ticks(18);  // 18 ticks of 1/18.2 s: just under a second
    EXPECT_GT(headless::now_us(), 980000u);
    EXPECT_LT(headless::now_us(), 1000000u);
}

TEST_F(InputTest, WaitSecondsWithoutAKeyLastsMoreThanNAndAtMostNPlusOne) {
    struct Case {
        int hundredths;
        uint32_t n;
        uint64_t min_us, max_us;
    };
    // Starting at .00 of a second, the wait ends when the second has moved on n + 1 times;
    // starting at .50, half a second earlier.
    for (Case c : {Case{0, 0, 999000, 1001000}, Case{0, 3, 3999000, 4001000}, Case{50, 3, 3499000, 3501000}}) {
        headless::Options options = quiet_options();
        options.hundredths = c.hundredths;
        restart("", options);
        wait_seconds(c.n, 1);
        EXPECT_GE(headless::now_us(), c.min_us) << c.hundredths << " " << c.n;
        EXPECT_LE(headless::now_us(), c.max_us) << c.hundredths << " " << c.n;
    }
}

TEST_F(InputTest, AbortableWaitEndsOnAKeyAndConsumesOnlyItsFirstByte) {
    restart("wait 2000\nkey up");
    wait_seconds(10, 1);
    EXPECT_LT(headless::now_us(), 2001000u);
    EXPECT_FALSE(key_waiting());
    wait_seconds(0, 1);  // the held byte does not end the next wait
    EXPECT_GT(headless::now_us(), 2900000u);
    EXPECT_EQ(read_key(), 72);
}

TEST_F(InputTest, WaitThatIsNotAbortableLeavesKeysInTheBuffer) {
    restart("key a");
    wait_seconds(1, 0);
    EXPECT_GT(headless::now_us(), 1000000u);
    EXPECT_EQ(read_key(), 'a');
}

TEST_F(InputTest, DelayMovesTheClockByItsWholeLengthAndKeepsKeys) {
    restart("wait 300\nkey k");
    delay_ms(500);
    EXPECT_EQ(headless::now_us(), 500000u);
    EXPECT_TRUE(key_waiting());
}

TEST_F(InputTest, MouseXIsCutToNineBitsAndButtonsToTwo) {
    struct Case {
        int x;
        int expected;
    };
    for (Case c : {Case{0, 0}, Case{511, 511}, Case{512, 0}, Case{639, 127}}) {
        headless::set_mouse({c.x, 150, 3});
        EXPECT_EQ(mouse_x(), c.expected) << c.x;
    }
    EXPECT_EQ(mouse_y(), 150);
    EXPECT_EQ(mouse_buttons(), 3);
}

TEST_F(InputTest, AButtonPressedBetweenTwoReadsReadsAsPressedOnce) {
    struct Case {
        const char* name;
        std::vector<uint8_t> changes;  // the buttons, one change after another, before the reads
        std::vector<uint8_t> reads;    // what the following reads of the buttons give
    };
    const Case cases[] = {
        {"a tap of the left button", {1, 0}, {1, 0}},
        {"a tap of the right button", {2, 0}, {2, 0}},
        {"both tapped one after the other", {1, 0, 2, 0}, {3, 0}},
        {"held down", {1}, {1, 1, 1}},
        {"left held, right tapped", {1, 3, 1}, {3, 1}},
        {"nothing pressed", {0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        mouse_reset();
        for (uint8_t buttons : c.changes) headless::set_mouse({100, 50, buttons});
        // Reading the position does not use the click up.
        EXPECT_EQ(mouse_x(), 100);
        EXPECT_EQ(mouse_y(), 50);
        for (uint8_t expected : c.reads) EXPECT_EQ(mouse_buttons(), expected);
    }
    // A reset of the driver forgets a click the game has not read.
    restart();
    headless::set_mouse({100, 50, 1});
    headless::set_mouse({100, 50, 0});
    mouse_reset();
    EXPECT_EQ(mouse_buttons(), 0);
}

TEST_F(InputTest, PointerShowsAndHidesAsTheDriverCounts) {
    mouse_reset();
    EXPECT_FALSE(headless::pointer_visible());
    mouse_show();
    EXPECT_TRUE(headless::pointer_visible());
    mouse_show();  // no higher than visible
    mouse_hide();
    EXPECT_FALSE(headless::pointer_visible());
    mouse_hide();
    mouse_show();
    EXPECT_FALSE(headless::pointer_visible());  // two hides need two shows
    mouse_show();
    EXPECT_TRUE(headless::pointer_visible());
}

TEST_F(InputTest, SameHundredthsDrawTheSameSequence) {
    auto draws = [&](int hundredths) {
        headless::Options options = quiet_options();
        options.hundredths = hundredths;
        restart("", options);
        seed_random(0);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(random_below(5));
        return values;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
}

TEST_F(InputTest, RandomBelowStaysInRange) {
    seed_random(0);
    for (uint8_t n : {uint8_t{1}, uint8_t{4}, uint8_t{5}, uint8_t{255}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) seen.insert(random_below(n));
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), n - 1) << int{n};
    }
    for (int i = 0; i < 1000; ++i) EXPECT_GE(random_next(), 0);
}

TEST_F(InputTest, SeedPrintsOkOnlyWhenVerbose) {
    seed_random(0);
    seed_random(2);
    EXPECT_EQ(platform::console_column(), 1);
    seed_random(1);
    EXPECT_EQ(test_support::console_row(headless::console_text(), 1).substr(0, 3), "Ok ");
    EXPECT_EQ(platform::console_row(), 2);
}

}  // namespace
