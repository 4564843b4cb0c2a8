/*
 * Checks level filtering, the trace switch and the hex dump of the engine log by writing through
 * its functions and reading the lines back from a LogCapture. The log settings are global, so each
 * test makes its own capture, whose constructor sets the level and whose destructor restores
 * silence for the next. Passing the unreadable pointer to a line that must be dropped proves that
 * its arguments were not formatted.
 */
#include "engine/core/obdii_log.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/log_capture.h"

namespace {

// A text pointer that must never be read: a line that formats it crashes the test.
const char* const kNeverRead = reinterpret_cast<const char*>(static_cast<uintptr_t>(1));

TEST(ObdiiLog, LineOfALevelPassesWhenNotAboveTheLogLevel) {
    const struct {
        uint8_t logLevel;
        uint32_t lineLevel;
        bool passes;
    } cases[] = {
        {0, 0, true},
        {0, 1, false},
        {0, 3, false},
        {3, 0, true},
        {3, 1, true},
        {3, 2, true},
        {3, 3, true},
        {3, 5, false},
        {9, 9, true},
        {9, 10, false},
        {1, 256, true},  // only the low byte of the level counts:
                         // 256 is level 0
        {1, 257, true},
        {1, 258, false},
    };
    for (const auto& c : cases) {
        LogCapture capture(c.logLevel);
        ObdiiLog(c.lineLevel, "line %u", c.lineLevel);
        ASSERT_EQ(c.passes ? 1u : 0u, capture.Lines().size())
            << "log level " << int(c.logLevel) << " line level " << c.lineLevel;
        if (c.passes) {
            // Only the comparison uses the low byte: for 256 the callback still receives 256, not
            // 0.
            EXPECT_EQ(c.lineLevel, capture.Lines()[0].level);
            EXPECT_EQ("line " + std::to_string(c.lineLevel), capture.Lines()[0].text);
        }
    }
}

TEST(ObdiiLog, LinesAreFormattedOnlyWhenTheirLevelPasses) {
    LogCapture capture(3);
    // Formatting either line would read through the bad pointer.
    ObdiiLog(5, "%s", kNeverRead);
    ObdiiLog(9, "%s %d", kNeverRead, 1);
    EXPECT_TRUE(capture.Lines().empty());
    ObdiiLog(3, "%s=%d", "x", 7);
    ASSERT_EQ(1u, capture.Lines().size());
    EXPECT_EQ("x=7", capture.Lines()[0].text);
}

TEST(ObdiiLog, WithoutACallbackNothingIsFormatted) {
    LogCapture capture(9);
    // Level 9 would let the line through, so the missing callback is the sole reason why the
    // pointer is not read.
    ObdiiSetLogCallback(nullptr);
    ObdiiLog(0, "%s", kNeverRead);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(ObdiiLog, LongLinesArriveWhole) {
    LogCapture capture(1);
    std::string longText(5000, 'x');
    // The whole line is 6 + 5000 + 5 = 5011 characters, and its newline is kept.
    ObdiiLog(1, "start %s end\n", longText.c_str());
    ASSERT_EQ(1u, capture.Lines().size());
    EXPECT_EQ("start " + longText + " end\n", capture.Lines()[0].text);
}

TEST(ObdiiLog, LevelAndTraceSwitchesReadBack) {
    LogCapture capture(0);
    ObdiiSetLogLevel(7);
    EXPECT_EQ(7, ObdiiGetLogLevel());
    // The capture's constructor does not touch the trace switch; it reads off here because each
    // earlier capture's destructor turned it off.
    EXPECT_FALSE(ObdiiIsTraceEnabled());
    ObdiiEnableTrace(true);
    EXPECT_TRUE(ObdiiIsTraceEnabled());
}

TEST(ObdiiTrace, WrittenOnlyWhileTracingIsOn) {
    LogCapture capture(0);
    ObdiiTrace("%s", kNeverRead);  // off: not formatted
    EXPECT_TRUE(capture.TraceLines().empty());
    ObdiiEnableTrace(true);
    ObdiiTrace("step %d", 4);
    ASSERT_EQ(1u, capture.TraceLines().size());
    EXPECT_EQ("step 4", capture.TraceLines()[0]);
    EXPECT_TRUE(capture.Lines().empty());  // the trace does not reach the log
    ObdiiEnableTrace(false);
    ObdiiTrace("step %d", 5);
    EXPECT_EQ(1u, capture.TraceLines().size());
}

ByteArray Bytes(std::initializer_list<int> values) {
    ByteArray bytes;
    for (int v : values) bytes.Add(static_cast<uint8_t>(v));
    return bytes;
}

TEST(ObdiiHexDump, ThreeBytesGiveOneLine) {
    LogCapture capture(9);
    ObdiiHexDump(5, Bytes({0x41, 0x00, 0x7F}));
    ASSERT_EQ(1u, capture.Lines().size());
    EXPECT_EQ(5u, capture.Lines()[0].level);
    // Each of the 13 missing bytes takes three spaces in the hex column and one in the text
    // column, so the text lines up with that of a full line. 0x00 shows as a dot, but 0x7F is
    // passed on as it is.
    std::string expected =
        "0000: 41 00 7F " + std::string(13 * 3, ' ') + "A.\x7F" + std::string(13, ' ') + "\n";
    EXPECT_EQ(expected, capture.Lines()[0].text);
}

TEST(ObdiiHexDump, SeventeenBytesGiveTwoLines) {
    LogCapture capture(9);
    ByteArray bytes;
    for (int i = 0; i < 17; ++i) bytes.Add(static_cast<uint8_t>(0x30 + i));  // '0' .. '@'
    bytes.ItemPtr(3)[0] = 0x1F;                                              // control byte
    bytes.ItemPtr(4)[0] = 0x80;                                              // above ASCII
    // The 17th byte, 0x30 + 16 = 0x40, goes alone on the second line at offset 0x10.
    ObdiiHexDump(3, bytes);
    ASSERT_EQ(2u, capture.Lines().size());
    EXPECT_EQ("0000: 30 31 32 1F 80 35 36 37 38 39 3A 3B 3C 3D 3E 3F 012..56789:;<=>?\n",
              capture.Lines()[0].text);
    EXPECT_EQ("0010: 40 " + std::string(15 * 3, ' ') + "@" + std::string(15, ' ') + "\n",
              capture.Lines()[1].text);
}

TEST(ObdiiHexDump, OffsetsCountInSixteens) {
    LogCapture capture(9);
    ByteArray bytes;
    for (int i = 0; i < 40; ++i) bytes.Add(0xAA);
    ObdiiHexDump(1, bytes);
    ASSERT_EQ(3u, capture.Lines().size());
    EXPECT_EQ("0000: ", capture.Lines()[0].text.substr(0, 6));
    EXPECT_EQ("0010: ", capture.Lines()[1].text.substr(0, 6));
    // The 40 bytes split into 16 + 16 + 8, so the last line has 6 characters of offset, 8 * 3 = 24
    // of hex and then padding, of which three spaces are compared.
    EXPECT_EQ("0020: AA AA AA AA AA AA AA AA    ", capture.Lines()[2].text.substr(0, 33));
}

TEST(ObdiiHexDump, NothingForAnEmptyBufferOrALevelThatDoesNotPass) {
    LogCapture capture(3);
    ObdiiHexDump(1, ByteArray());
    ObdiiHexDump(5, Bytes({1, 2, 3}));
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
