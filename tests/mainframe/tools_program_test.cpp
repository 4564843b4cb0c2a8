// The OBD-II Terminal and Console tabs inside the running program, with the real worker and the
// simulated ELM327 on a pseudo-terminal speaking J1850 VPW: the box switches the terminal
// session on and off, requests from the J1979 page and from Custom Send come back as blue
// answer lines, and the engine's refusal of a too short custom message reaches the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/core/obdii_worker.h"
#include "mainframe/kestrix_frame.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tools/console/console_frame.h"
#include "tools/terminal/obdii_terminal_frame.h"

namespace {

using T = ObdiiTerminalFrame;

class ToolsProgramTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        vehicle_.SetRpm(800);
        ASSERT_NO_FATAL_FAILURE(StartConnectedProgram(&prompts_, "/tmp/orv-tools-program.XXXXXX",
                                                      &notices_, wxSize(900, 700),
                                                      "1G1JC5444R7252367", 2));
        terminal_ = dynamic_cast<ObdiiTerminalFrame*>(frame_->GetFixedTab(kObdiiTerminalTab));
        ASSERT_NE(nullptr, terminal_);
        frame_->ActivateTab(terminal_);
        Pump();
    }
    void TearDown() override { EndProgram(); }

    // A click on the tab's control, as the user's.
    void Click(int id, wxEventType type) {
        wxWindow* control = terminal_->FindWindow(id);
        wxCommandEvent click(type, id);
        click.SetEventObject(control);
        if (type == wxEVT_CHECKBOX) {
            auto* box = wxDynamicCast(control, wxCheckBox);
            box->SetValue(!box->GetValue());
            click.SetInt(box->GetValue());
        }
        control->GetEventHandler()->ProcessEvent(click);
    }
    std::vector<wxString> LogLines() {
        terminal_->FlushLog();
        return SplitTextLines(terminal_->GetLog()->GetValue());
    }
    // Until a line of the log from index `from` on starts with the prefix; that line.
    wxString WaitForLine(size_t from, const wxString& prefix) {
        wxString found;
        PumpUntil([&] {
            const std::vector<wxString> lines = LogLines();
            for (size_t i = from; i < lines.size(); ++i) {
                if (lines[i].StartsWith(prefix)) {
                    found = lines[i];
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    wxString ConsoleText() { return frame_->GetConsoleFrame()->GetTextCtrl()->GetValue(); }
    // "r,g,b" at the start of the log line.
    std::string LineColour(size_t line) {
        wxTextCtrl* log = terminal_->GetLog();
        wxTextAttr style;
        if (!log->GetStyle(log->XYToPosition(0, static_cast<long>(line)), style)) return "none";
        const wxColour c = style.GetTextColour();
        return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
               std::to_string(c.Blue());
    }

    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    ObdiiTerminalFrame* terminal_ = nullptr;
};

TEST_F(ToolsProgramTest, TheTerminalSendsRequestsAndLogsTheVehiclesAnswers) {
    terminal_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(terminal_->GetEnableBox()->IsEnabled());
    ASSERT_FALSE(terminal_->GetEnableBox()->GetValue());
    Click(T::kEnableBoxId, wxEVT_CHECKBOX);
    ASSERT_TRUE(PumpUntil([] { return IsTerminalActive(); }));
    ASSERT_TRUE(PumpUntil([&] {
        terminal_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return terminal_->GetEnableBox()->GetValue() &&
               terminal_->FindWindow(T::kJ1979SendId)->IsEnabled();
    }));
    ASSERT_TRUE(PumpUntil([&] { return ConsoleText().Contains("OBD-II terminal started."); }));

    // Mode 01 PID 0C from the J1979 page: 800 rpm is 0C 80.
    wxDynamicCast(terminal_->FindWindow(T::kPidChoiceId), wxChoice)->SetSelection(0x0C);
    size_t from = LogLines().size();
    Click(T::kJ1979SendId, wxEVT_BUTTON);
    EXPECT_EQ("Sent OBD-II SAE-J1979 message: Mode: $01 Pid: $0C", LogLines().at(from));
    const wxString j1979 = WaitForLine(from + 1, "Received OBD-II message:");
    EXPECT_TRUE(j1979.EndsWith("$41 $0C $0C $80")) << j1979;
    EXPECT_EQ("0,0,255", LineColour(from + 1));
    ASSERT_TRUE(
        PumpUntil([&] { return ConsoleText().Contains("SAE-J1979 message sent successfully!"); }));

    // The same request typed as a whole message, header first.
    wxDynamicCast(terminal_->FindWindow(T::kCustomTextId), wxTextCtrl)
        ->ChangeValue("68 6A F1 01 0C");
    from = LogLines().size();
    Click(T::kCustomSendId, wxEVT_BUTTON);
    EXPECT_EQ("Sent OBD-II custom message: $68 $6A $F1 $01 $0C", LogLines().at(from));
    EXPECT_EQ("0,0,0", LineColour(from));
    const wxString custom = WaitForLine(from + 1, "Received OBD-II message:");
    EXPECT_TRUE(custom.EndsWith("$41 $0C $0C $80")) << custom;
    EXPECT_EQ("0,0,255", LineColour(from + 1));
    ASSERT_TRUE(
        PumpUntil([&] { return ConsoleText().Contains("OBD-II message sent successfully!"); }));

    // Not longer than its header: the engine refuses it, and the console says so.
    wxDynamicCast(terminal_->FindWindow(T::kCustomTextId), wxTextCtrl)->ChangeValue("01 0C");
    from = LogLines().size();
    Click(T::kCustomSendId, wxEVT_BUTTON);
    EXPECT_EQ("Sent OBD-II custom message: $01 $0C", LogLines().at(from));
    ASSERT_TRUE(PumpUntil(
        [&] { return ConsoleText().Contains("Failed to send OBD-II message! Error 206"); }));

    frame_->ActivateTab(terminal_);
    Pump();
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/tools_terminal_program.png"));

    Click(T::kEnableBoxId, wxEVT_CHECKBOX);
    ASSERT_TRUE(PumpUntil([] { return !IsLoggingActive(); }));
    ASSERT_TRUE(PumpUntil([&] {
        terminal_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return !terminal_->GetEnableBox()->GetValue() &&
               !terminal_->FindWindow(T::kJ1979SendId)->IsEnabled();
    }));
    EXPECT_TRUE(terminal_->GetEnableBox()->IsEnabled());
    ASSERT_TRUE(PumpUntil([&] { return ConsoleText().Contains("OBD-II logging stopped."); }));
    frame_->ActivateTab(frame_->GetConsoleFrame());
    Pump();
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/tools_console_program.png"));
}

}  // namespace
