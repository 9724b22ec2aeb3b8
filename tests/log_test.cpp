// log_test.cpp -- the event log's format walk, threshold and file handling.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>

#include "shell/game_state.h"
#include "shell/log.h"
#include "log_reader.h"

// Each test runs against a log opened at threshold 1, so log_text reads back just what that test
// wrote. TearDown closes the stream again, so the next open_log starts from an empty file.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { game.log_level = 1; open_log(); }
    void TearDown() override { close_log(); }
};

TEST_F(LogTest, FormatWalkWritesOnlyTheConversionsItKnows)
{
    // The calls share one log, and the single comparison at the end checks the text of each line,
    // their order and the newline that log_message appends.
    log_message(1, "Slot OOB in call to %s. Slot = %d", "clear_ship", 32);
    log_message(1, "%D|%S|%F|%f", -7, "upper", 0.5, 2.0);
    log_message(1, "100%% sure");
    log_message(1, "value %03d", 5);        // widths are not supported
    log_message(1, "trailing %");           // a lone % writes nothing
    log_message(1, "skip %q here %d", 9);   // unknown pair consumes no argument
    log_message(1, "null [%s]", (const char *)nullptr);
    EXPECT_EQ(log_text(),
              "Slot OOB in call to clear_ship. Slot = 32\n"
              "-7|upper|0.500000|2.000000\n"
              "100% sure\n"
              "value 3d\n"
              "trailing \n"
              "skip  here 9\n"
              "null []\n");
}

TEST_F(LogTest, MessagesAboveTheThresholdAreNotWritten)
{
    log_message(2, "MAIN MENU RESULT = %d", 0);
    log_message(16, "synth trace");
    // The format ends in a newline and log_message adds its own, so the expected text ends in two.
    log_message(1, "Gamepad name = %s\n", "pad");
    EXPECT_EQ(log_text(), "Gamepad name = pad\n\n");
}

TEST_F(LogTest, EachStartBeginsWithAnEmptyLog)
{
    log_message(1, "first run");
    close_log();
    open_log();
    log_message(1, "second run");
    EXPECT_EQ(log_text(), "second run\n");
}

TEST(LogClosed, MessagesWithoutAnOpenLogAreDropped)
{
    game.log_level = 1;
    // This test uses no fixture because it has to log both before and after its own close_log.
    open_log();
    log_message(1, "before close");
    close_log();
    log_message(1, "after close");   // must not touch the closed stream, nor reach the file
    EXPECT_EQ(game.log_file, nullptr);
    EXPECT_EQ(log_text(), "before close\n");
}
