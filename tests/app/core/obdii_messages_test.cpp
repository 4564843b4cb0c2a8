/*
 * Follows messages from the printers and the engine callbacks to their two outputs: the technical
 * log, which gets a line at once, and the console queue, which holds lines until a flush hands
 * them to the view. Recorders stand in at both ends, and a fixed clock makes the time stamps exact
 * where they are compared. Tracing, the engine's sinks, its log level and the queue outlive a
 * single test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/obdii_messages.h"
#include "engine/core/obdii_log.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using Kind = ObdiiMessageKind;
using LogLines = std::vector<std::pair<Kind, std::string>>;

// 09:05:01.007 local time on some day.
constexpr int64_t kDay = 86400000;
// The time of day is 9 * 3600 + 5 * 60 + 1 = 32701 seconds, so 32701007 ms past midnight. The
// 20000 whole days must drop out of the stamp.
constexpr int64_t kAt090501007 = 20000 * kDay + (9 * 3600 + 5 * 60 + 1) * 1000 + 7;
// The trailing space belongs to the stamp, so a message with null text still prints as exactly
// this string.
const std::string kStamp = "[09:05:01.007] ";

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        apptest::DiscardConsoleMessages();
    }
    void TearDown() override {
        // Switching tracing off prints a debug line of its own, which is why the queue is emptied
        // last.
        SetTracing(false);
        ObdiiSetLogCallback(nullptr);
        ObdiiSetTraceCallback(nullptr);
        ObdiiSetLogLevel(1);
        apptest::DiscardConsoleMessages();
    }
};

struct ConsoleLine {
    std::string text;
    bool info, error;
};

// One call and what it should produce. A filled techLog with an empty console means the line was
// queued but is not for the view; both empty means the message was dropped before either output.
struct PrintCase {
    const char* name;
    bool tracing;
    std::function<void()> print;
    LogLines techLog;                  // as the technical log receives them
    std::vector<ConsoleLine> console;  // as the console view receives them
};

TEST_F(MessagesTest, EachPrinterStampsPrefixesAndRoutesItsLines) {
    // A message stays one entry however many lines it has, with a stamp on each line. "Ends" with
    // four line feeds loses three of them; the one left starts a second line that holds nothing
    // but its stamp.
    const std::vector<PrintCase> cases = {
        {"two-line info",
         false,
         [] { PrintInfoMessage("Line %s\nLine %s", "one", "two"); },
         {{Kind::kInfo, kStamp + "Line one\n" + kStamp + "Line two"}},
         {{kStamp + "Line one\n" + kStamp + "Line two", true, false}}},
        {"CRLF debug lines",
         false,
         [] { PrintDebugMessage("First\r\nSecond\r\n"); },
         {{Kind::kDebug, kStamp + "\tDEBUG: First\n" + kStamp + "\tDEBUG: Second"}},
         {}},
        {"four trailing line feeds keep one",
         false,
         [] { PrintErrorMessage("Ends%s", "\n\n\n\n"); },
         {{Kind::kError, kStamp + "Ends\n" + kStamp}},
         {{kStamp + "Ends\n" + kStamp, false, true}}},
        {"trace while tracing is off", false, [] { PrintTraceMessage("%s", "hidden"); }, {}, {}},
        {"trace while tracing is on",
         true,
         [] { PrintTraceMessage("%s", "seen"); },
         {{Kind::kTrace, kStamp + "TRACE: seen"}},
         {}},
        {"engine level 0",
         false,
         [] { EngineLogCallback(0, "zero\n"); },
         {{Kind::kInfo, kStamp + "zero"}},
         {{kStamp + "zero", true, false}}},
        {"engine level 1 keeps percent signs",
         false,
         [] { EngineLogCallback(1, "100% %s"); },
         {{Kind::kInfo, kStamp + "100% %s"}},
         {{kStamp + "100% %s", true, false}}},
        {"engine level 2",
         false,
         [] { EngineLogCallback(2, "two"); },
         {{Kind::kDebug, kStamp + "\tDEBUG: two"}},
         {}},
        {"engine level 3",
         false,
         [] { EngineLogCallback(3, "three"); },
         {{Kind::kDebug, kStamp + "\tDEBUG: three"}},
         {}},
        {"engine level 240",
         true,
         [] { EngineLogCallback(240, "frame"); },
         {{Kind::kTrace, kStamp + "TRACE: frame"}},
         {}},
        {"engine level 240 while tracing is off",
         false,
         [] { EngineLogCallback(240, "x"); },
         {},
         {}},
        {"engine null text",
         false,
         [] { EngineLogCallback(1, nullptr); },
         {{Kind::kInfo, kStamp}},
         {{kStamp, true, false}}},
        {"engine trace",
         true,
         [] { EngineTraceCallback("bytes\r\n"); },
         {{Kind::kTrace, kStamp + "TRACE: bytes"}},
         {}},
        {"engine null trace",
         true,
         [] { EngineTraceCallback(nullptr); },
         {{Kind::kTrace, kStamp + "TRACE: "}},
         {}},
    };
    apptest::FixedLocalClock clock(kAt090501007);
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetTracing can print a line too, so it runs before the recorders exist and its queued
        // copy is discarded.
        SetTracing(c.tracing);
        apptest::DiscardConsoleMessages();
        apptest::MessageRecorder techLog;
        apptest::ConsoleRecorder console;
        c.print();
        // Compared before the flush, because the technical log does not wait for it. RawLines
        // keeps the stamps and prefixes that Lines leaves out.
        EXPECT_EQ(c.techLog, techLog.RawLines());
        FlushConsoleMessages();
        // Stops the test on a size mismatch, since the loop below indexes both vectors.
        ASSERT_EQ(c.console.size(), console.lines.size());
        for (size_t i = 0; i < c.console.size(); ++i) {
            EXPECT_EQ(c.console[i].text, console.lines[i].text);
            EXPECT_EQ(c.console[i].info, console.lines[i].info);
            EXPECT_EQ(c.console[i].error, console.lines[i].error);
            EXPECT_FALSE(console.lines[i].trace || console.lines[i].debug);
        }
        // Every queued line, shown or not, is popped inside one freeze.
        EXPECT_EQ(c.techLog.empty() ? 0 : 1, console.freezes);
        EXPECT_EQ(console.freezes, console.thaws);
    }
}

TEST_F(MessagesTest, TheStampIsTheLocalTimeOfDay) {
    // The edges of a day: 3 * kDay - 1 is the last millisecond before midnight, and kDay + 12 *
    // 3600000 + 999 is just after noon on the second day.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "[00:00:00.000] "},
        {kAt090501007, "[09:05:01.007] "},
        {3 * kDay - 1, "[23:59:59.999] "},
        {kDay + 12 * 3600000 + 999, "[12:00:00.999] "},
    };
    apptest::FixedLocalClock clock(0);
    for (const auto& c : cases) {
        clock.Set(c.first);
        EXPECT_EQ(c.second, std::string(FormatTimeStamp().utf8_str())) << c.first;
    }
}

// A "\r\n" pair counts as one line end: four pairs after "a" leave one pair, not five characters.
// A lone "\r" at the end goes as well, while line ends inside the text stay.
TEST_F(MessagesTest, AtMostThreeLineEndsAreTrimmed) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a", "a"},
        {"a\n", "a"},
        {"a\r\n\r\n", "a"},
        {"a\n\n\n\n", "a\n"},
        {"a\r\n\r\n\r\n\r\n", "a\r\n"},
        {"\n\n\n", ""},
        {"a\n\r", "a"},
        {"a\nb\n", "a\nb"},
        {"", ""},
    };
    for (const auto& c : cases) {
        wxString text = wxString::FromUTF8(c.first.c_str());
        TrimTrailingNewlines(text);
        EXPECT_EQ(c.second, std::string(text.utf8_str())) << testing::PrintToString(c.first);
    }
}

TEST_F(MessagesTest, TheEngineLinesComeThroughTheInstalledSinks) {
    RegisterEngineLogCallbacks();
    SetTracing(true);
    ObdiiSetLogLevel(3);
    // Created after tracing is switched on, so the line announcing that is not among the expected
    // ones.
    apptest::MessageRecorder techLog;
    ObdiiLog(3, "progress %d\n", 42);
    ObdiiLog(5, "not at level 3");
    ObdiiTrace("trace %s", "on");
    // Prints the last expected line itself; the trace that follows must leave nothing.
    SetTracing(false);
    ObdiiTrace("trace %s", "off");
    const LogLines expected = {{Kind::kDebug, "progress 42"},
                               {Kind::kTrace, "trace on"},
                               {Kind::kDebug, "Disabling debug tracing."}};
    EXPECT_EQ(expected, techLog.Lines());
    EXPECT_FALSE(ObdiiIsTraceEnabled());
}

TEST_F(MessagesTest, DebugLevelsSetTheEngineLevelAndSayWhich) {
    const struct {
        void (*set)();
        uint8_t level;
        const char* line;
    } cases[] = {
        {&SetDebugLevel9, 9, "Setting debug level to: 9."},
        {&SetDebugLevelOff, 0, "Setting debug level to: Off."},
        {&SetDebugLevel1, 1, "Setting debug level to: 1."},
        {&SetDebugLevel3, 3, "Setting debug level to: 3."},
        {&SetDebugLevel5, 5, "Setting debug level to: 5."},
        {&SetDebugLevel7, 7, "Setting debug level to: 7."},
    };
    for (const auto& c : cases) {
        // A new recorder for each level, so the exact comparison sees only that setter's line.
        apptest::MessageRecorder techLog;
        c.set();
        EXPECT_EQ(c.level, ObdiiGetLogLevel());
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((LogLines{{Kind::kDebug, c.line}}), techLog.Lines());
    }
    apptest::MessageRecorder techLog;
    SetTracing(true);
    EXPECT_TRUE(IsTracing());
    // The application's flag and the engine's must change together.
    EXPECT_TRUE(ObdiiIsTraceEnabled());
    EXPECT_EQ((LogLines{{Kind::kDebug, "Enabling debug tracing."}}), techLog.Lines());
}

TEST_F(MessagesTest, QueuedLinesWaitForTheFlushAndLeaveInOrder) {
    PrintInfoMessage("first");
    PrintDebugMessage("debug");
    PrintErrorMessage("second");
    PrintInfoMessage("third");
    // Attached only after printing, which shows that the queue held the lines. The debug line is
    // popped with the others but not appended.
    apptest::ConsoleRecorder console;
    FlushConsoleMessages();
    std::vector<std::string> texts;
    // The real clock runs here, so the stamps are removed before comparing.
    for (const auto& line : console.lines) texts.push_back(apptest::StripStamp(line.text));
    EXPECT_EQ((std::vector<std::string>{"first", "second", "third"}), texts);
    EXPECT_TRUE(console.frozenDuringAppend);
    EXPECT_EQ(1, console.thaws);
    FlushConsoleMessages();  // nothing left: no freeze
    EXPECT_EQ(1, console.freezes);
    ConsoleMessage message;
    EXPECT_FALSE(PopConsoleMessage(message));
}

// The flush empties the queue even with no view attached, so old lines neither pile up nor appear
// in a view opened later.
TEST_F(MessagesTest, WithoutAViewAFlushDropsTheLines) {
    PrintInfoMessage("nobody sees this");
    FlushConsoleMessages();
    ConsoleMessage message;
    EXPECT_FALSE(PopConsoleMessage(message));
}

}  // namespace
