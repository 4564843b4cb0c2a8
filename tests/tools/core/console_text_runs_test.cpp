// The console's line colours, the queue of entries waiting for the console and terminal texts,
// and the console report's page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/core/console_text_runs.h"

namespace {

// Makes an owned std::string, because the buffer utf8_str() returns may not outlive the
// expression, and gtest compares and prints std::string by value.
std::string ConsoleUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// Flattens each run to "<colour number>:<text>", so one vector comparison checks colours, joining
// and order together. The expected strings therefore depend on the numeric values of
// LogTextColour: the tests below need kBlack to be 1 and kBlue to be 2.
std::vector<std::string> RunTexts(const std::vector<LogTextRun>& runs) {
    std::vector<std::string> texts;
    for (const LogTextRun& run : runs)
        texts.push_back(std::to_string(static_cast<int>(run.Colour)) + ":" + ConsoleUtf8(run.Text));
    return texts;
}

TEST(ConsoleTextRunsTest, DebugLinesAreBlueTraceLinesGreyOthersWindowText) {
    const struct {
        bool trace, debug;
        LogTextColour colour;
    } cases[] = {{false, false, LogTextColour::kWindowText},
                 {true, false, LogTextColour::kLightGrey},
                 {false, true, LogTextColour::kBlue},
                 {true, true, LogTextColour::kBlue}};
    // The two flags streamed after a failure identify the row: "11" is the one with both set,
    // where debug wins over trace.
    for (const auto& c : cases)
        EXPECT_EQ(c.colour, ConsoleLineColour(c.trace, c.debug)) << c.trace << c.debug;
}

TEST(ConsoleTextRunsTest, NeighboursOfOneColourAreJoinedInOrder) {
    LogTextQueue queue;
    EXPECT_TRUE(queue.TakeRuns().empty());
    queue.Add(LogTextColour::kBlack, "a\n");
    queue.Add(LogTextColour::kBlack, "b\n");
    queue.Add(LogTextColour::kBlue, "c\n");
    queue.Add(LogTextColour::kBlack, "d\n");
    // An entry may hold several lines. This one joins "d\n" but not the first black run, since the
    // blue entry between them must keep its place.
    queue.Add(LogTextColour::kBlack, "e\nf\n");
    // Lines() counts lines, not entries: four entries of one line and one of two make 6.
    EXPECT_EQ(6u, queue.Lines());
    EXPECT_EQ((std::vector<std::string>{"1:a\nb\n", "2:c\n", "1:d\ne\nf\n"}),
              RunTexts(queue.TakeRuns()));
    // TakeRuns() hands everything over and resets the line count as well, so the next Add starts a
    // new run.
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(0u, queue.Lines());
    queue.Add(LogTextColour::kBlue, "g\n");
    EXPECT_EQ((std::vector<std::string>{"2:g\n"}), RunTexts(queue.TakeRuns()));
}

TEST(ConsoleTextRunsTest, OnlyTheNewestLinesTheTextKeepsWait) {
    LogTextQueue queue(3);
    // All four entries share a colour and come out as one run, yet the limit of 3 still removes
    // just "1\n", so joining must not stop old entries from being dropped singly.
    for (const char* line : {"1\n", "2\n", "3\n", "4\n"}) queue.Add(LogTextColour::kBlack, line);
    EXPECT_EQ(3u, queue.Lines());
    EXPECT_EQ((std::vector<std::string>{"1:2\n3\n4\n"}), RunTexts(queue.TakeRuns()));

    // Whole entries go; an entry longer than the limit on its own stays.
    queue.Add(LogTextColour::kBlue, "a\nb\n");
    // The two entries make 4 lines against a limit of 3. Dropping one line would do, but "a\nb\n"
    // goes as a whole and 2 lines remain.
    queue.Add(LogTextColour::kBlack, "c\nd\n");
    EXPECT_EQ((std::vector<std::string>{"1:c\nd\n"}), RunTexts(queue.TakeRuns()));
    queue.Add(LogTextColour::kBlue, "a\nb\nc\nd\ne\n");
    EXPECT_EQ((std::vector<std::string>{"2:a\nb\nc\nd\ne\n"}), RunTexts(queue.TakeRuns()));

    LogTextQueue full;
    // Entries 0 to 10004 go into a queue with the default limit; the five oldest are dropped, so
    // the text runs from 5 to 10004.
    for (int i = 0; i < 10005; ++i) full.Add(LogTextColour::kBlack, wxString::Format("%d\n", i));
    EXPECT_EQ(kLogTextMaxLines, full.Lines());
    const std::vector<LogTextRun> runs = full.TakeRuns();
    // Asserted rather than expected, because runs[0] is read next.
    ASSERT_EQ(1u, runs.size());
    EXPECT_TRUE(runs[0].Text.StartsWith("5\n6\n"));
    EXPECT_TRUE(runs[0].Text.EndsWith("10004\n"));
}

TEST(ConsoleTextRunsTest, TheReportHoldsTheEscapedTextInAPreformattedBlock) {
    EXPECT_EQ("<html> <head> <title></title> </head> <body>  <h3><u>Console&nbsp;Text</u></h3><br>"
              "  <br>  <font face=Verdana>  <pre>A\nB\n  </pre>  </font>  <br> </body></html>",
              ConsoleUtf8(BuildConsoleReportHtml("A\nB\n")));
    // Empty text still gives the complete page, with nothing but the closing indentation inside
    // the block.
    EXPECT_EQ("<html> <head> <title></title> </head> <body>  <h3><u>Console&nbsp;Text</u></h3><br>"
              "  <br>  <font face=Verdana>  <pre>  </pre>  </font>  <br> </body></html>",
              ConsoleUtf8(BuildConsoleReportHtml("")));
    // Adaptor replies, script output and file names may hold markup characters.
    EXPECT_EQ(
        "<html> <head> <title></title> </head> <body>  <h3><u>Console&nbsp;Text</u></h3><br>"
        "  <br>  <font face=Verdana>  <pre>&gt;ATZ &lt;ELM327&gt;\nC:\\a&amp;b &quot;x&quot;.log\n"
        "  </pre>  </font>  <br> </body></html>",
        ConsoleUtf8(BuildConsoleReportHtml(">ATZ <ELM327>\nC:\\a&b \"x\".log\n")));
}

}  // namespace
