#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/sessions/session_recorder.h"
#include "platform/sessions/session_script.h"
#include "support/headless_fixture.h"

namespace {

using platform::ScriptEventKind;

TEST(WindowRecorder, TheRecordedSessionReadsBackAsTheSameEventsAtTheSameTimes) {
    test_support::ScratchDir scratch;
    std::string why;
    platform::settings = platform::default_settings();
    platform::set_setting(platform::settings, platform::SettingName::escape, platform::escape_menu);
    platform::ScriptHeader header;
    header.version = platform::replay_version;
    header.hundredths = 42;
    header.equipment = 0x1262;
    header.machine_given = true;
    header.scores_given = true;
    platform::recorder_start(header);
    ASSERT_TRUE(platform::recorder_open("session.txt", why)) << why;
    platform::settings = platform::default_settings();
    platform::recorder_key(0, {'n', 0});
    platform::recorder_key(501000, {0, 75});
    platform::recorder_key(501000, {'#', 0});
    platform::recorder_key(502000, {27, 1});
    platform::recorder_mouse(1200000, {639, 199, 1});
    platform::recorder_key(1300000, {0x82, 0});
    platform::recorder_key(1300000, {' ', 0});
    platform::recorder_key(1300000, {0, 99});
    platform::recorder_dump(1750000, "tarvel2-shot-001");
    platform::recorder_key(1800000, {0, 68});
    platform::recorder_setting(1900000, platform::SettingName::keys, platform::keys_mended);
    platform::recorder_game_begins(1900000);
    platform::recorder_game_ends(1950000, 12600, 100);
    platform::recorder_note_end(1999500, "the window was closed here");
    ASSERT_TRUE(platform::recorder_close());

    std::string text = test_support::read_file("session.txt");
    EXPECT_EQ(text, platform::recorder_text());
    EXPECT_EQ(text.rfind("tarvel2-replay 1\nmachine hundredths=42 equipment=0x1262\nscores none\n", 0), 0u) << text;
    platform::Script script;
    platform::ScriptHeader read_header;
    ASSERT_TRUE(platform::parse_script(text, script, read_header, why)) << why;
    EXPECT_EQ(read_header.version, 1);
    EXPECT_EQ(read_header.hundredths, 42);
    EXPECT_EQ(read_header.equipment, 0x1262);
    EXPECT_TRUE(read_header.scores_given);
    EXPECT_FALSE(read_header.scores_found);
    struct Expected {
        uint64_t time_us;
        ScriptEventKind kind;
        uint8_t character;
        uint8_t scan;
    };
    const Expected expected[] = {
        {0, ScriptEventKind::setting, 0, 0},      {0, ScriptEventKind::setting, 0, 0},    {0, ScriptEventKind::setting, 0, 0},
        {0, ScriptEventKind::key, 'n', 0},        {501000, ScriptEventKind::key, 0, 75},  {501000, ScriptEventKind::key, '#', 0},
        {502000, ScriptEventKind::key, 27, 1},    {1200000, ScriptEventKind::mouse, 0, 0}, {1300000, ScriptEventKind::key, 0x82, 0},
        {1300000, ScriptEventKind::key, ' ', 57}, {1300000, ScriptEventKind::key, 0, 99}, {1750000, ScriptEventKind::dump, 0, 0},
        {1800000, ScriptEventKind::key, 0, 68},   {1900000, ScriptEventKind::setting, 0, 0},
        {1900000, ScriptEventKind::game_begins, 0, 0}, {1950000, ScriptEventKind::game_ends, 0, 0},
    };
    ASSERT_EQ(script.events.size(), std::size(expected));
    for (size_t i = 0; i < script.events.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& event = script.events[i];
        EXPECT_EQ(event.time_us, expected[i].time_us);
        EXPECT_EQ(event.kind, expected[i].kind);
        if (event.kind == ScriptEventKind::key) {
            EXPECT_EQ(event.key.character, expected[i].character);
            if (event.key.character == 0) {
                EXPECT_EQ(event.key.scan, expected[i].scan);
            }
        }
    }
    // The settings that change the game come first, as they were when the recording began.
    EXPECT_EQ(script.events[0].setting, platform::SettingName::escape);
    EXPECT_EQ(script.events[0].setting_value, platform::escape_menu);
    EXPECT_EQ(script.events[1].setting, platform::SettingName::keys);
    EXPECT_EQ(script.events[1].setting_value, platform::keys_1998);
    EXPECT_EQ(script.events[2].setting, platform::SettingName::language);
    EXPECT_EQ(script.events[2].setting_value, platform::language_fr);
    EXPECT_EQ(script.events[7].mouse.x, 639);
    EXPECT_EQ(script.events[7].mouse.y, 199);
    EXPECT_EQ(script.events[7].mouse.buttons, 1);
    EXPECT_EQ(script.events[11].dump_name, "tarvel2-shot-001");
    EXPECT_EQ(script.events[13].setting, platform::SettingName::keys);
    EXPECT_EQ(script.events[13].setting_value, platform::keys_mended);
    EXPECT_EQ(script.events[15].score, 12600u);
    EXPECT_EQ(script.events[15].level, 100);
    // The end of a session that the script cannot give is said in a comment at its time.
    EXPECT_NE(text.find("set escape=menu\nset keys=1998\nset language=fr\n"), std::string::npos);
    EXPECT_NE(text.find("wait 49\n# the window was closed here\n"), std::string::npos);
}

TEST(WindowRecorder, AFileThatCannotBeWrittenIsSaid) {
    std::string why;
    platform::recorder_start({});
    EXPECT_FALSE(platform::recorder_open("/nonexistent-directory/session.txt", why));
    EXPECT_NE(why.find("/nonexistent-directory/session.txt"), std::string::npos);
}

// A session that the disk does not take, whether its last lines or its first ones, is told
// as lost when the recording ends, and the file is closed all the same.
TEST(WindowRecorder, ASessionTheDiskDoesNotTakeIsToldAsLost) {
    auto open_files = [] {
        auto entries = std::filesystem::directory_iterator("/proc/self/fd");
        return std::distance(begin(entries), end(entries));
    };
    for (int keys : {1, 5000}) {
        SCOPED_TRACE(keys);
        const auto files_before = open_files();
        std::string why;
        platform::recorder_start({});
        ASSERT_TRUE(platform::recorder_open("/dev/full", why)) << why;
        for (int i = 0; i < keys; ++i) platform::recorder_key(static_cast<uint64_t>(i) * 1000, {'n', 0});
        EXPECT_FALSE(platform::recorder_close());
        EXPECT_EQ(open_files(), files_before);
    }
    test_support::ScratchDir scratch;
    std::string why;
    platform::recorder_start({});
    ASSERT_TRUE(platform::recorder_open("session.txt", why)) << why;
    platform::recorder_key(0, {'n', 0});
    EXPECT_TRUE(platform::recorder_close());
}

// A session left running for longer than a replay may hold keeps no replay of its further
// games, rather than ones that every reader refuses; it is said once.
TEST(WindowRecorder, ASessionLongerThanAReplayHoldsKeepsNoFurtherReplays) {
    test_support::ScratchDir scratch;
    headless::start({});
    const uint64_t a_day_us = platform::longest_script_ms * 1000;
    platform::recorder_start({});
    platform::recorder_key(a_day_us - 1000, {'n', 0});
    EXPECT_TRUE(platform::recorder_holds_a_replay());
    EXPECT_EQ(headless::stderr_text(), "");
    platform::recorder_key(a_day_us + 1000, {'n', 0});
    EXPECT_FALSE(platform::recorder_holds_a_replay());
    platform::recorder_key(a_day_us + 2000, {'n', 0});
    const std::string said = headless::stderr_text();
    EXPECT_NE(said.find("longer than a replay holds"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    platform::recorder_start({});
    EXPECT_TRUE(platform::recorder_holds_a_replay());
    platform::recorder_close();
}

}  // namespace
