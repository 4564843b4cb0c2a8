// The OBD-II Terminal tab under the display, with the worker's session state set by hand and
// the commands it posts read off the worker's queue: the enable rules, the three ways of
// sending, the bitmask page, the received messages, the log's colours, limit and batching, and
// the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/html/htmprint.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/tools/tools_gui_fixture.h"
#include "tools/terminal/obdii_terminal_frame.h"

namespace {

using tooltest::ClickButton;
using tooltest::ClickCheckBox;
using tooltest::LineColours;
using tooltest::TakeCommandTexts;
using T = ObdiiTerminalFrame;

// Written as "red,green,blue", the form in which LineColours and TextColourAt report a colour.
const std::string kTerminalBlack = "0,0,0";
const std::string kTerminalBlue = "0,0,255";

// Each test gets its own host window with a terminal tab. A test sets the session state, runs an
// update pass so that the controls follow it, acts on the controls, and then reads the posted
// commands and the log.
class TerminalFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // The session state outlives a single test, so it is reset before the tab is built and
        // again in TearDown.
        apptest::SetSessionState(false, kLogSessionNone, 0);
        host_ = new tooltest::ToolsHostFrame;
        tab_ = new ObdiiTerminalFrame(host_, 19014, "OBD-II Terminal", wxDefaultPosition,
                                      wxSize(400, 300));
        host_->Show();
        PumpWindowEvents();
        // Takes whatever was posted while the window was being set up, so that a test sees only
        // the commands of its own clicks.
        TakeCommandTexts();
    }
    void TearDown() override {
        TakeCommandTexts();
        apptest::SetSessionState(false, kLogSessionNone, 0);
        // GoogleTest runs TearDown even when SetUp ended early, in which case there is no window.
        // Destroying a top-level window is deferred in wxWidgets, so the events pumped afterwards
        // let it finish; the tab goes with its parent.
        if (host_ != nullptr) host_->Destroy();
        PumpWindowEvents(true);
    }
    // The update-UI pass of idle time, once.
    void UpdateUi() { tab_->UpdateWindowUI(wxUPDATE_UI_RECURSE); }
    // The controls change only in an update pass, so setting the state alone would leave them
    // disabled.
    void TerminalOn() {
        apptest::SetSessionState(true, kLogSessionTerminal, 0);
        UpdateUi();
    }
    // IsEnabled also gives false when a parent is disabled, so a control on a disabled page counts
    // as off.
    bool Enabled(int id) { return tab_->FindWindow(id)->IsEnabled(); }
    std::string Log() {
        // New entries wait in a queue until idle time; without the flush the text read here could
        // lack the latest ones.
        tab_->FlushLog();
        return tab_->GetLog()->GetValue().utf8_string();
    }
    void SetCustomText(const wxString& text) {
        // Unlike SetValue, ChangeValue sends no text event, so the text is set without running any
        // handler.
        wxDynamicCast(tab_->FindWindow(T::kCustomTextId), wxTextCtrl)->ChangeValue(text);
    }
    // Selects by label because the positions depend on which bytes are checked. The assertion
    // leaves only this helper, so a test goes on after a missing label, with the failure recorded.
    void SelectByte(const wxString& label) {
        wxChoice* choice = tab_->GetByteChoice();
        ASSERT_NE(wxNOT_FOUND, choice->FindString(label)) << label;
        choice->SetSelection(choice->FindString(label));
        // SetSelection sends no event when called from code, so the one a user's choice would
        // cause is built and processed by hand.
        wxCommandEvent selected(wxEVT_CHOICE, T::kByteChoiceId);
        selected.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(selected);
    }
    std::vector<std::string> ChoiceItems() {
        std::vector<std::string> items;
        for (const wxString& item : tab_->GetByteChoice()->GetStrings())
            items.push_back(item.utf8_string());
        return items;
    }
    // "Bit7" to "Bit0": 1 checked, 0 not; "-" disabled.
    std::string Bits() {
        std::string bits;
        // GetBitBox takes the bit number, whereas the control ids run the other way:
        // kFirstBitBoxId is Bit7 and kFirstBitBoxId + 7 is Bit0. Counting down puts the highest
        // bit first, so the string reads like a binary number.
        for (int bit = 7; bit >= 0; --bit) {
            wxCheckBox* box = tab_->GetBitBox(bit);
            // IsThisEnabled looks at the box alone, whatever its page's state. A box that is
            // disabled but still ticked gives "!", so a tick left behind cannot pass for a cleared
            // "-".
            bits += box->IsThisEnabled() ? (box->GetValue() ? "1" : "0")
                                         : (box->GetValue() ? "!" : "-");
        }
        return bits;
    }
    ObdiiTerminalFrame* Tab() { return tab_; }

    // Plain pointers, since wxWidgets owns both windows; host_ starts as null so that TearDown can
    // tell whether SetUp got as far as creating it.
    tooltest::ToolsHostFrame* host_ = nullptr;
    ObdiiTerminalFrame* tab_ = nullptr;
};

TEST_F(TerminalFrameTest, TheBoxAndTheControlsFollowTheWorkersSession) {
    // For each connection and session: the box's tick, whether the box is enabled, whether the
    // sending controls are on, and the commands one click on the box posts. Only an idle
    // connection can start a terminal session; the other kinds of session keep the box off and
    // ignore the click.
    const struct {
        const char* name;
        bool connected;
        uint32_t session;
        bool checked, boxEnabled, on;
        std::vector<std::string> click;
    } cases[] = {
        {"not connected", false, kLogSessionNone, false, false, false, {}},
        {"connected, idle", true, kLogSessionNone, false, true, false, {"start 3 2"}},
        {"terminal", true, kLogSessionTerminal, true, true, true, {"stop"}},
        {"recording", true, kLogSessionRecording, false, false, false, {}},
        {"monitoring", true, kLogSessionMonitoring, false, false, false, {}},
        {"dyno pull", true, 4, false, false, false, {}},
        {"drag strip", true, 5, false, false, false, {}},
        // A terminal session the link dropped under is still stopped by a click.
        {"terminal, link down", false, kLogSessionTerminal, false, false, false, {"stop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        apptest::SetSessionState(c.connected, c.session, 0);
        UpdateUi();
        EXPECT_EQ(c.checked, tab_->GetEnableBox()->GetValue());
        EXPECT_EQ(c.boxEnabled, tab_->GetEnableBox()->IsEnabled());
        for (int id : {T::kJ1979PageId, T::kModeChoiceId, T::kJ1979SendId, T::kCustomSendId,
                       T::kBitmaskPageId, T::kBitmaskSendId, T::kFirstByteBoxId, T::kLogId})
            EXPECT_EQ(c.on, Enabled(id)) << id;
        // A message can be typed while the terminal is off.
        EXPECT_TRUE(Enabled(T::kCustomPageId));
        EXPECT_TRUE(Enabled(T::kCustomTextId));
        // In the last row the box is disabled and yet the click has to post "stop", so the handler
        // decides by the session and not by how the box looks.
        ClickCheckBox(tab_, T::kEnableBoxId);
        EXPECT_EQ(c.click, TakeCommandTexts());
        // The click flips the tick, but the session state set by hand does not change, so the next
        // update pass has to restore the tick the state calls for.
        UpdateUi();
        EXPECT_EQ(c.checked, tab_->GetEnableBox()->GetValue()) << "back to the worker's state";
    }
}

TEST_F(TerminalFrameTest, TheFirstJ1979SendRequestsMode01Pid00) {
    TerminalOn();
    // Sent without touching either choice, so this shows their initial selections: 01 for the mode
    // and 00 for the pid.
    ClickButton(tab_, T::kJ1979SendId);
    EXPECT_EQ(std::vector<std::string>{"j1979 01 00"}, TakeCommandTexts());
    EXPECT_EQ("Sent OBD-II SAE-J1979 message: Mode: $01 Pid: $00\n", Log());
    EXPECT_EQ(std::vector<std::string>{kTerminalBlack}, LineColours(tab_->GetLog()));

    auto* mode = wxDynamicCast(tab_->FindWindow(T::kModeChoiceId), wxChoice);
    auto* pid = wxDynamicCast(tab_->FindWindow(T::kPidChoiceId), wxChoice);
    // With one item for each byte value in order, the index is the value. That is why 0x09 and
    // 0xC2 can be passed to SetSelection directly below.
    ASSERT_EQ(256u, mode->GetCount());
    ASSERT_EQ(256u, pid->GetCount());
    EXPECT_EQ("FF", mode->GetString(255).utf8_string());
    mode->SetSelection(0x09);
    pid->SetSelection(0xC2);
    ClickButton(tab_, T::kJ1979SendId);
    EXPECT_EQ(std::vector<std::string>{"j1979 09 C2"}, TakeCommandTexts());
}

TEST_F(TerminalFrameTest, CustomMessagesPostOneBytePerPieceAndLogThem) {
    TerminalOn();
    const struct {
        const char* text;
        const char* command;
        const char* entry;
    } cases[] = {
        {"01 02", "custom 2: 01 02", "Sent OBD-II custom message: $01 $02\n"},
        {" 01", "custom 2: 00 01", "Sent OBD-II custom message: $00 $01\n"},
        {"01 ", "custom 1: 01", "Sent OBD-II custom message: $01\n"},
        {"01  ", "custom 2: 01 00", "Sent OBD-II custom message: $01 $00\n"},
        {"01  02", "custom 3: 01 00 02", "Sent OBD-II custom message: $01 $00 $02\n"},
        {"0x1F 123 1G ZZ", "custom 4: 1F 23 01 00",
         "Sent OBD-II custom message: $1F $23 $01 $00\n"},
        {"", "custom 0:", "Sent OBD-II custom message:\n"},
    };
    // Collects the expected entries over all rows, because the log is never cleared and each send
    // must add exactly one line to it.
    std::string log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetCustomText(c.text);
        ClickButton(tab_, T::kCustomSendId);
        // A row's bytes must agree in the posted command and the log entry. The empty text is sent
        // too, as a message of 0 bytes.
        EXPECT_EQ(std::vector<std::string>{c.command}, TakeCommandTexts());
        log += c.entry;
        EXPECT_EQ(log, Log());
        EXPECT_EQ(
            c.text,
            wxDynamicCast(tab_->FindWindow(T::kCustomTextId), wxTextCtrl)->GetValue().utf8_string())
            << "the field keeps its text";
    }
}

TEST_F(TerminalFrameTest, ACustomMessageOfMoreThan255PiecesIsRefusedOnTheConsole) {
    TerminalOn();
    // One piece here and 254 from the loop make 255, the longest message accepted; the values run
    // from 00 to FE.
    wxString text = "00";
    for (int i = 1; i < 255; ++i) text += wxString::Format(" %02X", i);
    SetCustomText(text);
    ClickButton(tab_, T::kCustomSendId);
    const std::vector<std::string> sent = TakeCommandTexts();
    ASSERT_EQ(1u, sent.size());
    // rfind from position 0 can match only at the start, which makes this a prefix check. The next
    // line checks the end, so a shortened message would show.
    EXPECT_EQ(0u, sent[0].rfind("custom 255: 00 01 02", 0));
    EXPECT_EQ(" FD FE", sent[0].substr(sent[0].size() - 6));
    // Taken before the refused send, so that the log can be compared with itself afterwards.
    const std::string logged = Log();

    // Clears the messages queued so far; the recorder must then see one line, the refusal.
    apptest::DiscardConsoleMessages();
    apptest::MessageRecorder messages;
    apptest::ConsoleRecorder console;
    // One more piece makes 256, one over the limit.
    SetCustomText(text + " FF");
    ClickButton(tab_, T::kCustomSendId);
    EXPECT_TRUE(TakeCommandTexts().empty());
    EXPECT_EQ(logged, Log()) << "nothing logged";
    // The line is queued first and reaches the recorder with this flush.
    FlushConsoleMessages();
    ASSERT_EQ(1u, console.lines.size());
    EXPECT_TRUE(console.lines[0].error);
    EXPECT_NE(std::string::npos, console.lines[0].text.find(
                                     "Failed to send OBD-II message! A message holds at most 255 "
                                     "bytes."));
    EXPECT_EQ(1u, messages.Lines().size());
}

TEST_F(TerminalFrameTest, BitsEditTheSelectedByteAndShowItsValue) {
    TerminalOn();
    EXPECT_EQ(std::vector<std::string>{"(none)"}, ChoiceItems());
    EXPECT_EQ("--------", Bits());
    // With no byte checked the message is empty, but it is still posted and logged.
    ClickButton(tab_, T::kBitmaskSendId);
    EXPECT_EQ(std::vector<std::string>{"custom 0:"}, TakeCommandTexts());
    EXPECT_EQ("Sent OBD-II bitmask message:\n", Log());

    // Ids count from the first byte's box, so kFirstByteBoxId + 1 is "Byte 2". GetByteBox and
    // GetByteField count from 0 in the same way.
    ClickCheckBox(tab_, T::kFirstByteBoxId);
    ClickCheckBox(tab_, T::kFirstByteBoxId + 1);
    EXPECT_EQ((std::vector<std::string>{"(none)", "Byte 1", "Byte 2"}), ChoiceItems());
    SelectByte("Byte 2");
    EXPECT_EQ("00000000", Bits());
    ClickCheckBox(tab_, T::kFirstBitBoxId);      // Bit7
    ClickCheckBox(tab_, T::kFirstBitBoxId + 7);  // Bit0
    // Bit7 and Bit0 give 0x80 + 0x01 = 0x81. Byte 1 was not selected, so its field has to stay at
    // $00.
    EXPECT_EQ("$81", tab_->GetByteField(1)->GetValue().utf8_string());
    EXPECT_EQ("$00", tab_->GetByteField(0)->GetValue().utf8_string());
    SelectByte("Byte 1");
    EXPECT_EQ("00000000", Bits());
    // Four boxes after Bit7 comes Bit3, worth 0x08.
    ClickCheckBox(tab_, T::kFirstBitBoxId + 4);  // Bit3
    EXPECT_EQ("$08", tab_->GetByteField(0)->GetValue().utf8_string());
    SelectByte("Byte 2");
    // Selecting Byte 2 again must bring its bits back from its own value, untouched by the edit of
    // Byte 1 in between.
    EXPECT_EQ("10000001", Bits());
    SelectByte("(none)");
    EXPECT_EQ("--------", Bits());
    ClickButton(tab_, T::kBitmaskSendId);
    // Clearing the selection disables the bits but does not change the bytes. They go out in the
    // order of their positions, although Byte 2 was edited first, and in the same kind of command
    // as a custom message.
    EXPECT_EQ(std::vector<std::string>{"custom 2: 08 81"}, TakeCommandTexts());
    EXPECT_EQ("Sent OBD-II bitmask message:\nSent OBD-II bitmask message: $08 $81\n", Log());
}

TEST_F(TerminalFrameTest, UncheckingAByteShortensTheMessageAndDropsItsSelection) {
    TerminalOn();
    for (int k = 0; k < 3; ++k) ClickCheckBox(tab_, T::kFirstByteBoxId + k);
    SelectByte("Byte 3");
    ClickCheckBox(tab_, T::kFirstBitBoxId + 6);  // Bit1
    EXPECT_EQ("$02", tab_->GetByteField(2)->GetValue().utf8_string());
    // Byte 3 stays ticked, but the run of checked bytes now ends at Byte 1. The message shrinks to
    // one byte, and the selected "Byte 3" is no longer among the choices.
    ClickCheckBox(tab_, T::kFirstByteBoxId + 1);  // Byte 2 off
    UpdateUi();
    EXPECT_EQ((std::vector<std::string>{"(none)", "Byte 1"}), ChoiceItems());
    // Nothing is selected afterwards, not even "(none)", and the bits are cleared and disabled as
    // they are for "(none)".
    EXPECT_EQ(wxNOT_FOUND, tab_->GetByteChoice()->GetSelection());
    EXPECT_EQ("--------", Bits());
    EXPECT_TRUE(tab_->GetByteBox(2)->GetValue());
    EXPECT_FALSE(tab_->GetByteBox(2)->IsEnabled()) << "Byte 3 after an unchecked Byte 2";
    // Byte 2 must remain clickable, as it is the next one that can extend the run; Byte 3 can be
    // used again only after it.
    EXPECT_TRUE(tab_->GetByteBox(1)->IsEnabled());
    EXPECT_TRUE(tab_->GetByteField(0)->IsEnabled());
    EXPECT_FALSE(tab_->GetByteField(1)->IsEnabled());
    EXPECT_FALSE(tab_->GetByteField(2)->IsEnabled());
    ClickButton(tab_, T::kBitmaskSendId);
    EXPECT_EQ(std::vector<std::string>{"custom 1: 00"}, TakeCommandTexts());

    // Checked again, Byte 2 brings Byte 3 back with the value its field kept.
    ClickCheckBox(tab_, T::kFirstByteBoxId + 1);
    UpdateUi();
    EXPECT_TRUE(tab_->GetByteBox(2)->IsEnabled());
    ClickButton(tab_, T::kBitmaskSendId);
    EXPECT_EQ(std::vector<std::string>{"custom 3: 00 00 02"}, TakeCommandTexts());
}

TEST_F(TerminalFrameTest, ReceivedMessagesAreLoggedInBlueWithEveryByte) {
    const uint8_t answer[] = {0x48, 0x6B, 0x10, 0x41, 0x00, 0xBE, 0x1F, 0xB8, 0x10};
    ObdiiMessageEvent message(sizeof(answer), answer);
    tab_->OnObdiiMessage(message);  // whatever the box shows
    // A message without bytes still gets its own line in the log.
    ObdiiMessageEvent empty(0, nullptr);
    tab_->OnObdiiMessage(empty);
    // 260 bytes is the longest message the log entries are tested with. The last byte differs from
    // the others, so the line's ending shows that nothing was cut off.
    std::vector<uint8_t> longest(260, 0xA5);
    longest.back() = 0x5A;
    ObdiiMessageEvent full(static_cast<uint32_t>(longest.size()), longest.data());
    tab_->OnObdiiMessage(full);
    // Needed for the send button only; the three messages above were logged while the terminal was
    // off.
    TerminalOn();
    ClickButton(tab_, T::kJ1979SendId);

    const std::vector<wxString> lines = SplitTextLines(wxString::FromUTF8(Log()));
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("Received OBD-II message: $48 $6B $10 $41 $00 $BE $1F $B8 $10", lines[0]);
    EXPECT_EQ("Received OBD-II message:", lines[1]);
    EXPECT_EQ(std::string("Received OBD-II message:").size() + 260 * 4, lines[2].length());
    EXPECT_TRUE(lines[2].EndsWith(" $A5 $A5 $5A"));
    EXPECT_EQ(
        (std::vector<std::string>{kTerminalBlue, kTerminalBlue, kTerminalBlue, kTerminalBlack}),
        LineColours(tab_->GetLog()));
}

TEST_F(TerminalFrameTest, EntriesWaitForIdleTimeAndGoInOneAppendPerColourRun) {
    // Counts text events, and with them the appends, since each append to the control sends one.
    int changes = 0;
    tab_->GetLog()->Bind(wxEVT_TEXT, [&changes](wxCommandEvent&) { ++changes; });
    TerminalOn();
    const uint8_t byte = 0x41;
    ObdiiMessageEvent message(1, &byte);
    // Three received, two sent and one received again make six lines but only three colour runs,
    // so three appends are expected rather than six.
    for (int i = 0; i < 3; ++i) tab_->OnObdiiMessage(message);
    ClickButton(tab_, T::kJ1979SendId);
    ClickButton(tab_, T::kJ1979SendId);
    tab_->OnObdiiMessage(message);
    EXPECT_TRUE(tab_->GetLog()->IsEmpty()) << "nothing before idle time";
    EXPECT_TRUE(tab_->HasQueuedEntries());
    // Waits for the application's own idle handling; calling FlushLog here would hide a missing
    // idle flush.
    ASSERT_TRUE(guitest::WaitFor([&] { return !tab_->HasQueuedEntries(); }, "the idle flush"));
    EXPECT_EQ(3, changes) << "blue, black, blue";
    EXPECT_EQ((std::vector<std::string>{kTerminalBlue, kTerminalBlue, kTerminalBlue, kTerminalBlack,
                                        kTerminalBlack, kTerminalBlue}),
              LineColours(tab_->GetLog()));
    // If the flush freezes the control while appending, it has to thaw it again, or the log would
    // stop repainting.
    EXPECT_FALSE(tab_->GetLog()->IsFrozen());
}

TEST_F(TerminalFrameTest, TheLogKeepsItsLast10000Lines) {
    // Two flushes: one past the limit in the queue, one past it in the text.
    for (int round = 0; round < 2; ++round) {
        // 6000 entries are fewer than the 10000 lines kept, so the first flush drops nothing. The
        // second brings the text to 12000 lines, and the oldest 2000 have to go.
        for (int i = 0; i < 6000; ++i) {
            const int n = round * 6000 + i;
            // The running number goes out high byte first so that each line can be recognised:
            // 2000 is 0x07D0 and 11999 is 0x2EDF.
            const uint8_t bytes[] = {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
            ObdiiMessageEvent message(2, bytes);
            tab_->OnObdiiMessage(message);
        }
        tab_->FlushLog();
    }
    const std::vector<wxString> lines = SplitTextLines(tab_->GetLog()->GetValue());
    ASSERT_EQ(10000u, lines.size());
    EXPECT_EQ("Received OBD-II message: $07 $D0", lines.front());  // 2000
    EXPECT_EQ("Received OBD-II message: $2E $DF", lines.back());   // 11999
    // Removing lines at the front must leave the colour of the line that is now first unchanged.
    EXPECT_EQ(kTerminalBlue, tooltest::TextColourAt(tab_->GetLog(), 0));
}

TEST_F(TerminalFrameTest, TheReportListsTheLogLines) {
    TerminalOn();
    ClickButton(tab_, T::kJ1979SendId);
    const uint8_t answer[] = {0x48, 0x6B, 0x10, 0x41, 0x00, 0xBE, 0x1F, 0xB8, 0x10};
    ObdiiMessageEvent message(sizeof(answer), answer);
    tab_->OnObdiiMessage(message);
    // The log is not flushed before the report is built, so entries still waiting in the queue
    // have to appear in it as well.
    EXPECT_TRUE(tab_->HasReport());
    EXPECT_EQ(
        "<html> <head> <title></title> </head> <body>  <h3><u>OBD-II Terminal</u></h3><br>  <br>"
        "  <font face=Verdana size=-1>Sent OBD-II SAE-J1979 message: Mode: $01 Pid: $00<br>"
        "Received OBD-II message: $48 $6B $10 $41 $00 $BE $1F $B8 $10<br>  </font>"
        " </body></html>",
        tab_->BuildReportHtml().utf8_string());
    // The caller owns the returned printout, hence the unique_ptr.
    std::unique_ptr<wxHtmlPrintout> printout(tab_->BuildPrintHtml());
    ASSERT_NE(nullptr, printout);
    EXPECT_EQ("Orvane Tessold - OBD-II Terminal", printout->GetTitle().utf8_string());
}

TEST_F(TerminalFrameTest, Screenshot) {
    TerminalOn();
    host_->SetSize(760, 560);
    ClickButton(tab_, T::kJ1979SendId);
    const uint8_t answer[] = {0x48, 0x6B, 0x10, 0x41, 0x00, 0xBE, 0x1F, 0xB8, 0x10};
    ObdiiMessageEvent message(sizeof(answer), answer);
    tab_->OnObdiiMessage(message);
    ClickCheckBox(tab_, T::kFirstByteBoxId);
    ClickCheckBox(tab_, T::kFirstByteBoxId + 1);
    SelectByte("Byte 2");
    ClickCheckBox(tab_, T::kFirstBitBoxId);
    ClickCheckBox(tab_, T::kFirstBitBoxId + 7);
    wxDynamicCast(tab_->FindWindow(T::kNotebookId), wxNotebook)->SetSelection(2);
    // Without the flush the two entries might still be queued and be missing from the picture; the
    // update pass after it brings the controls in line with the session.
    tab_->FlushLog();
    UpdateUi();
    EXPECT_TRUE(tab_->GetEnableBox()->GetValue());
    // Only checks that a picture was produced; its content is not compared with anything.
    EXPECT_FALSE(tooltest::Screenshot(host_, "terminal_tab.png").empty());
}

}  // namespace
