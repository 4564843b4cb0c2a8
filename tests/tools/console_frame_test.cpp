// The Console tab under the display: batches between a freeze and a thaw, the line colours,
// clearing, the line limit and the report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/html/htmprint.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "tests/app/app_gui_fixture.h"
#include "tests/tools/tools_gui_fixture.h"
#include "tools/console/console_frame.h"

namespace {

using tooltest::LineColours;

// Each test gets a new host with one Console tab. TearDown destroys only the host, and the tab
// goes with it as its child window.
class ConsoleFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        host_ = new tooltest::ToolsHostFrame;
        tab_ = new ConsoleFrame(host_, 12000, "Console", wxDefaultPosition, wxSize(400, 300));
        host_->Show();
        PumpWindowEvents();
    }
    void TearDown() override {
        // host_ is still null when SetUp ended early, since TearDown runs even then.
        if (host_ != nullptr) host_->Destroy();
        PumpWindowEvents(true);
    }
    std::string Text() { return tab_->GetTextCtrl()->GetValue().utf8_string(); }
    // The four flags stand for info, trace, error and debug, in that order, as the colour test
    // below uses them.
    void Info(const char* line) { tab_->AppendLine(line, true, false, false, false); }

    tooltest::ToolsHostFrame* host_ = nullptr;
    ConsoleFrame* tab_ = nullptr;
};

TEST_F(ConsoleFrameTest, ABatchGoesInAtTheThawInQueueOrderWithOneRepaint) {
    int changes = 0;
    // A text control sends wxEVT_TEXT for each change of its content, so the count tells one
    // append of the whole batch from three single ones.
    tab_->GetTextCtrl()->Bind(wxEVT_TEXT, [&changes](wxCommandEvent&) { ++changes; });
    tab_->FreezeText();
    EXPECT_TRUE(tab_->GetTextCtrl()->IsFrozen());
    for (const char* line : {"first", "second", "third"}) Info(line);
    EXPECT_EQ("", Text()) << "nothing while frozen";
    tab_->ThawText();
    EXPECT_FALSE(tab_->GetTextCtrl()->IsFrozen());
    EXPECT_EQ("first\nsecond\nthird\n", Text());
    EXPECT_EQ(1, changes) << "one append for the batch of one colour";

    Info("");  // outside a batch: at once, just its line feed
    EXPECT_EQ("first\nsecond\nthird\n\n", Text());
}

TEST_F(ConsoleFrameTest, DebugLinesAreBlueTraceLinesGreyAndOthersTheWindowTextColour) {
    // The window text colour depends on the desktop's theme, so the expected value is read at run
    // time; blue and grey are fixed.
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const std::string windowText = std::to_string(window.Red()) + "," +
                                   std::to_string(window.Green()) + "," +
                                   std::to_string(window.Blue());
    tab_->FreezeText();
    tab_->AppendLine("info", true, false, false, false);
    tab_->AppendLine("debug", false, false, false, true);
    tab_->AppendLine("trace", false, true, false, false);
    // A line flagged as both trace and debug comes out blue: debug wins. The error line after it
    // has no colour of its own and takes the window's.
    tab_->AppendLine("both", false, true, false, true);
    tab_->AppendLine("error", false, false, true, false);
    tab_->ThawText();
    EXPECT_EQ("info\ndebug\ntrace\nboth\nerror\n", Text());
    EXPECT_EQ(
        (std::vector<std::string>{windowText, "0,0,255", "192,192,192", "0,0,255", windowText}),
        LineColours(tab_->GetTextCtrl()));
}

TEST_F(ConsoleFrameTest, ClearingEmptiesTheTextAndTheReportsBlock) {
    Info("A");
    tab_->FreezeText();
    // "A" is already in the control while "waiting" is still queued by the freeze. ClearText must
    // drop both, or the thaw would bring the queued line back.
    Info("waiting");
    tab_->ClearText();
    tab_->ThawText();
    EXPECT_EQ("", Text());
    EXPECT_EQ("<html> <head> <title></title> </head> <body>  <h3><u>Console&nbsp;Text</u></h3><br>"
              "  <br>  <font face=Verdana>  <pre>  </pre>  </font>  <br> </body></html>",
              tab_->BuildReportHtml().utf8_string());
}

TEST_F(ConsoleFrameTest, TheReportHoldsTheLinesEscapedInAPreformattedBlock) {
    Info("A");
    Info("B");
    EXPECT_TRUE(tab_->HasReport());
    EXPECT_EQ("<html> <head> <title></title> </head> <body>  <h3><u>Console&nbsp;Text</u></h3><br>"
              "  <br>  <font face=Verdana>  <pre>A\nB\n  </pre>  </font>  <br> </body></html>",
              tab_->BuildReportHtml().utf8_string());
    tab_->ClearText();
    // The line holds the characters that HTML treats as markup, and a double quote. Unescaped,
    // "<NO DATA>" would be taken for a tag and vanish from the report.
    Info("[12:00:00.000] >0100 <NO DATA> & \"done\"");
    EXPECT_EQ("<html> <head> <title></title> </head> <body>  <h3><u>Console&nbsp;Text</u></h3><br>"
              "  <br>  <font face=Verdana>  <pre>[12:00:00.000] &gt;0100 &lt;NO DATA&gt; &amp; "
              "&quot;done&quot;\n  </pre>  </font>  <br> </body></html>",
              tab_->BuildReportHtml().utf8_string());
    // The caller owns the printout, so a unique_ptr takes it. The ASSERT ends the test before a
    // null one could be used for its title.
    std::unique_ptr<wxHtmlPrintout> printout(tab_->BuildPrintHtml());
    ASSERT_NE(nullptr, printout);
    EXPECT_EQ("Orvane Tessold - Console Text", printout->GetTitle().utf8_string());
}

TEST_F(ConsoleFrameTest, TheTextKeepsItsLast10000Lines) {
    for (int batch = 0; batch < 3; ++batch) {
        tab_->FreezeText();
        for (int i = 0; i < 4000; ++i)
            tab_->AppendLine(wxString::Format("line %d", batch * 4000 + i), true, false, false,
                             false);
        tab_->ThawText();
    }
    const wxString text = tab_->GetTextCtrl()->GetValue();
    EXPECT_TRUE(text.StartsWith("line 2000\nline 2001\n")) << text.Left(40);
    EXPECT_TRUE(text.EndsWith("\nline 11999\n"));
    // Each line ends in one line feed, so counting them counts the lines.
    EXPECT_EQ(10000, static_cast<int>(text.Freq('\n')));
}

// Shows one batch with info, debug, trace and error lines together, including a tab character and
// angle brackets, which the control must show as plain text. An empty result from the helper
// counts as a failed screenshot.
TEST_F(ConsoleFrameTest, Screenshot) {
    host_->SetSize(640, 360);
    tab_->FreezeText();
    tab_->AppendLine("[08:15:02.114] Connecting to the scan tool on /dev/ttyUSB0...", true, false,
                     false, false);
    tab_->AppendLine("[08:15:03.540] OBD-II terminal started.", true, false, false, false);
    tab_->AppendLine("[08:15:04.002] \tDEBUG: >686AF1010C", false, false, false, true);
    tab_->AppendLine("[08:15:04.010] TRACE: ObdiiScanModeObdiiTerminal::StateNextPidOrFrame()",
                     false, true, false, false);
    tab_->AppendLine("[08:15:04.500] Failed to send OBD-II message! Error 206: <too short>", false,
                     false, true, false);
    tab_->ThawText();
    EXPECT_FALSE(tooltest::Screenshot(host_, "console_tab.png").empty());
}

}  // namespace
