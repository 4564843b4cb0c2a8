// The trouble codes tab, its lamp panel and its extra-information dialog under the display,
// driven by direct calls as the main frame's handlers make them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/obdii_events.h"
#include "diagnostics/check_engine_light_panel.h"
#include "diagnostics/core/trouble_code_texts.h"
#include "diagnostics/trouble_code_extra_info_dialog.h"
#include "diagnostics/trouble_code_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/list_text_checks.h"
#include "tests/diagnostics/diagnostics_gui_fixture.h"

namespace {

using diagtest::Entry;
using diagtest::Rows;
using diagtest::TakeCommands;
using diagtest::U;

// Checks what the tab displays and which commands it posts, with hand-built event records in place
// of a vehicle's answers. A tab test passes records to the setters or calls a button handler, then
// compares list rows, label, lamp state and the commands collected by TakeCommands(). The commands
// and the connected flag are shared beyond a single test, so the fixture resets them before and
// after each one. The lamp panel and the dialog are built directly in tests of their own, the
// panel being checked by pixels read back from a screenshot.
TroubleCodeInfoEvent Info(bool mil) {
    TroubleCodeInfoEvent info;
    info.SetMilOn(mil);
    return info;
}

// Gives each test one tab in a host frame. The host plays the main frame's part: a test sets its
// allowOperation to refuse an operation and reads connectAfterAsked to see how the tab asked.
class TroubleCodeFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        diagtest::LogToStderr();
        // Drops commands left over from before, so that the first TakeCommands() of a test returns
        // only what that test caused.
        TakeCommands();
        diagtest::SetConnected(false);
        host_ = new diagtest::HostFrame;
        tab_ = new TroubleCodeFrame(host_, 17500, "Trouble Codes", wxDefaultPosition,
                                    wxSize(600, 500));
        host_->Show();
        PumpWindowEvents();
    }
    void TearDown() override {
        // The tab goes before its notebook, as the main frame does it.
        delete tab_;
        // TearDown also runs when SetUp ended early, so the host may still be null; the delete
        // above needs no check because deleting null does nothing. Destroy only schedules the
        // frame's deletion, and pumping the events afterwards lets it happen.
        if (host_ != nullptr) host_->Destroy();
        PumpWindowEvents(true);
        TakeCommands();
        diagtest::SetConnected(false);
    }
    std::string Label() const { return U(tab_->GetMilLabel()->GetLabel()); }

    diagtest::HostFrame* host_ = nullptr;
    TroubleCodeFrame* tab_ = nullptr;
};

// The state before any event has arrived: the lists have no row at all. The "No Trouble Codes
// Detected" row belongs to a finished read without codes, so it must not show here.
TEST_F(TroubleCodeFrameTest, ANewTabShowsEmptyListsAGreyLampAndHidesTheLowerArea) {
    EXPECT_EQ(0, tab_->GetStoredList()->GetItemCount());
    EXPECT_EQ(0, tab_->GetPendingList()->GetItemCount());
    EXPECT_EQ(3, tab_->GetStoredList()->GetColumnCount());
    EXPECT_EQ(0, tab_->GetLampPanel()->GetLampState());
    EXPECT_FALSE(tab_->IsLowerAreaShown());
    EXPECT_FALSE(tab_->GetLastInfo().IsMilOn());
    EXPECT_EQ(0u, tab_->GetStoredCodeCount());
    EXPECT_EQ(0u, tab_->GetManufacturerCombo()->GetCount());
    EXPECT_TRUE(tab_->HasReport());
    EXPECT_EQ("frame", U(tab_->GetName()));
}

TEST_F(TroubleCodeFrameTest, CodesFromTwoModulesAPendingCodeAndTheLampOn) {
    TroubleCodesEvent codes;
    codes.AddStoredCode(Entry("P0133", "O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)", 0x7E8));
    codes.AddStoredCode(Entry("P0133", "O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)", 0x7E9));
    codes.AddStoredCode(
        Entry("P0420", "Catalyst System Efficiency Below Threshold (Bank 1)", 0x7E8));
    // The empty description makes the tab fall back to its "Unknown" text. The module address is
    // shown in hexadecimal without padding, so 0x10 becomes $10.
    codes.AddPendingCode(Entry("P1234", "", 0x10));
    tab_->SetTroubleCodes(codes);
    tab_->SetTroubleCodeInfo(Info(true));
    EXPECT_EQ((std::vector<std::string>{
                  "P0133|O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)|$7E8",
                  "P0133|O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)|$7E9",
                  "P0420|Catalyst System Efficiency Below Threshold (Bank 1)|$7E8"}),
              Rows(tab_->GetStoredList()));
    EXPECT_EQ((std::vector<std::string>{"P1234|Unknown Diagnostic Trouble Code|$10"}),
              Rows(tab_->GetPendingList()));
    // Counts entries, not distinct codes: P0133 from two modules and P0420 from one make 3.
    EXPECT_EQ(3u, tab_->GetStoredCodeCount());
    EXPECT_EQ(1, tab_->GetLampPanel()->GetLampState());
    EXPECT_EQ("MIL is ON", Label());
    EXPECT_TRUE(tab_->IsMilPictureLit());
    PumpWindowEvents();
    EXPECT_FALSE(diagtest::Screenshot(host_, "trouble_codes_tab.png").empty());
}

// A stored code or the reported lamp bit is enough to light the lamp. Without either, the lamp is
// off after successful reads but grey after failed ones. The cases share one tab, so each must
// also replace the rows of the case before it.
TEST_F(TroubleCodeFrameTest, TheLampFollowsStoredCodesTheReportedLampAndFailedReads) {
    const struct {
        const char* name;
        // Used only as a yes or no: a value above zero adds a single P0420 entry.
        int stored;
        ObdiiResultCode storedResult, pendingResult;
        bool mil;
        // The panel's state: 1 is lit, 2 is off and 0 is grey, which is also the state of a new
        // tab.
        int lamp;
        const char* label;
        std::vector<std::string> storedRows, pendingRows;
    } cases[] = {
        {"stored codes alone",
         1,
         kObdiiSuccess,
         kObdiiSuccess,
         false,
         1,
         "MIL is ON",
         {"P0420|Catalyst|$7E8"},
         {"|No Pending Codes Detected|"}},
        {"the lamp bit alone",
         0,
         kObdiiSuccess,
         kObdiiSuccess,
         true,
         1,
         "MIL is ON",
         {"|No Trouble Codes Detected|"},
         {"|No Pending Codes Detected|"}},
        {"neither",
         0,
         kObdiiSuccess,
         kObdiiSuccess,
         false,
         2,
         "MIL is OFF",
         {"|No Trouble Codes Detected|"},
         {"|No Pending Codes Detected|"}},
        {"both reads failed",
         0,
         kObdiiNoResponse,
         kObdiiNoResponse,
         false,
         0,
         "MIL is OFF",
         {"|Failed to read stored diagnostic trouble codes!|"},
         {"|Failed to read pending diagnostic trouble codes!|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TroubleCodesEvent codes;
        if (c.stored > 0) codes.AddStoredCode(Entry("P0420", "Catalyst", 0x7E8));
        // With no entries, this result decides which placeholder row the list shows: "No Trouble
        // Codes Detected" for success, the failure text for kObdiiNoResponse.
        codes.SetStoredResult(c.storedResult);
        codes.SetPendingResult(c.pendingResult);
        tab_->SetTroubleCodes(codes);
        // The information comes after the codes, the order in which a read asks for them. In the
        // last case it reports an unlit lamp, yet the panel must be 0 and not 2, although the
        // label reads "MIL is OFF".
        tab_->SetTroubleCodeInfo(Info(c.mil));
        EXPECT_EQ(c.lamp, tab_->GetLampPanel()->GetLampState());
        EXPECT_EQ(c.label, Label());
        EXPECT_EQ(c.storedRows, Rows(tab_->GetStoredList()));
        EXPECT_EQ(c.pendingRows, Rows(tab_->GetPendingList()));
    }
    PumpWindowEvents();
    EXPECT_FALSE(diagtest::Screenshot(host_, "trouble_codes_failed_reads.png").empty());
}

// Covers how the manufacturer choice ends up in the scan command. TakeCommands() empties what it
// returns, so each expected list holds the commands of one read only.
TEST_F(TroubleCodeFrameTest, ReadSendsTheManufacturerListThenAsksForTheInformation) {
    wxCommandEvent none;
    // No manufacturer list yet: an empty name, then Generic.
    tab_->OnReadTroubleCodes(none);
    EXPECT_EQ((std::vector<std::string>{"scan:|Generic", "info"}), TakeCommands());
    // A list that holds Generic in capitals: that item is selected and sent alone.
    StringArray makers;
    for (const char* name : {"Kestrel", "GENERIC", "Tern"}) makers.Add(BaseString(name));
    tab_->SetDtcManufacturers(makers);
    EXPECT_EQ(3u, tab_->GetManufacturerCombo()->GetCount());
    // Generic is found without regard to case, but the item keeps the spelling of the list, and
    // that spelling goes into the command below.
    EXPECT_EQ("GENERIC", U(tab_->GetManufacturerCombo()->GetStringSelection()));
    tab_->OnReadTroubleCodes(none);
    EXPECT_EQ((std::vector<std::string>{"scan:GENERIC", "info"}), TakeCommands());
    // A list without Generic leaves no selection.
    StringArray others;
    others.Add(BaseString("Kestrel"));
    tab_->SetDtcManufacturers(others);
    // The new list replaces the old one together with its selection, so GENERIC does not linger
    // from the three items before.
    EXPECT_EQ(wxNOT_FOUND, tab_->GetManufacturerCombo()->GetSelection());
    // Refused (logging runs, or the user did not connect): nothing is posted.
    host_->allowOperation = false;
    tab_->OnReadTroubleCodes(none);
    EXPECT_TRUE(TakeCommands().empty());
    // The refused read asked the host as well, so three reads leave three entries, each asking to
    // go on after a connect.
    EXPECT_EQ((std::vector<bool>{true, true, true}), host_->connectAfterAsked);
}

// Follows a clear through its three gates: the host's permission, the user's answer, and then the
// commands, with a full read queued behind the clear.
TEST_F(TroubleCodeFrameTest, ClearAsksFirstAndReadsAgainBehindTheClear) {
    wxCommandEvent none;
    std::vector<std::string> asked;
    bool answer = false;
    // The callback reads answer by reference, so changing the variable below changes the reply
    // without installing a new callback. Both captured locals end with the test body, so a clear
    // may be triggered only inside it.
    tab_->SetClearConfirmation([&](const wxString& message) {
        asked.push_back(U(message));
        return answer;
    });
    tab_->OnClearTroubleCodes(none);
    // Answering No posts nothing, not even the read that would follow a clear.
    EXPECT_TRUE(TakeCommands().empty());
    ASSERT_EQ(1u, asked.size());
    // A position of 0 means that the message begins with this text.
    EXPECT_EQ(0u, asked[0].find("You are about to clear the Diagnostic Trouble Codes.\n\n"));
    EXPECT_NE(std::string::npos, asked[0].find("11. Time since diagnostic trouble codes cleared.\n"
                                               "\nAre you sure you want to continue?\n"));
    answer = true;
    tab_->OnClearTroubleCodes(none);
    EXPECT_EQ((std::vector<std::string>{"clear", "scan:|Generic", "info"}), TakeCommands());
    // The clear's check does not continue after a connect; the read behind it does.
    EXPECT_EQ((std::vector<bool>{false, false, true}), host_->connectAfterAsked);
    host_->allowOperation = false;
    tab_->OnClearTroubleCodes(none);
    // Still two questions after three clears: the host is asked before the user, so a refused
    // operation never brings up the confirmation.
    EXPECT_EQ(2u, asked.size());
    EXPECT_TRUE(TakeCommands().empty());
}

// Walks a lookup from the selected row to the shown page, first for a known code and then for an
// unknown one.
TEST_F(TroubleCodeFrameTest, SelectingAStoredRowLooksTheCodeUpAndTheAnswerIsShown) {
    TroubleCodesEvent codes;
    codes.AddStoredCode(Entry("P0301", "Cylinder 1 Misfire Detected", 0x7E8));
    tab_->SetTroubleCodes(codes);
    StringArray makers;
    makers.Add(BaseString("Generic"));
    // Needed before the row is selected, because the lookup command carries the selected
    // manufacturer after the code.
    tab_->SetDtcManufacturers(makers);
    // Changing the item's state in code raises the same selection event as a click, so the tab's
    // own handler runs. It puts the code into the text field and posts exactly one lookup.
    tab_->GetStoredList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpWindowEvents();
    EXPECT_EQ("P0301", U(tab_->GetDtcText()->GetValue()));
    EXPECT_EQ((std::vector<std::string>{"lookup:P0301:Generic"}), TakeCommands());
    tab_->SetTroubleCodeDescription(TroubleCodeDescriptionEvent(
        "<tr><td><b>Generic</b></td><td>Cylinder 1 Misfire Detected</td></tr>"));
    // The expected page comes from the same builder the program offers, so this checks what the
    // tab feeds into it: the code P0301 and the rows of the answer.
    EXPECT_EQ(U(BuildTroubleCodeDescriptionPage(
                  "P0301", "<tr><td><b>Generic</b></td><td>Cylinder 1 Misfire Detected</td></tr>")),
              U(tab_->GetDescriptionPage()));
    // An unknown code: the single cell.
    tab_->GetDtcText()->SetValue("P3FFF");
    wxCommandEvent none;
    tab_->OnLookupDescription(none);
    EXPECT_EQ((std::vector<std::string>{"lookup:P3FFF:Generic"}), TakeCommands());
    // An empty answer stands for a code without a description, and the tab supplies the "Unknown"
    // cell itself.
    tab_->SetTroubleCodeDescription(TroubleCodeDescriptionEvent(""));
    EXPECT_NE(std::string::npos,
              U(tab_->GetDescriptionPage()).find("<td>Unknown Diagnostic Trouble Code</td>"));
}

TEST_F(TroubleCodeFrameTest, ThePrintablePageHoldsTheListsAsShownAndRendersAsAPicture) {
    TroubleCodesEvent codes;
    codes.AddStoredCode(Entry("P0133", "O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)", 0x7E8));
    // The text holds characters with a meaning in HTML, so the page is built and drawn with them
    // too.
    codes.AddStoredCode(Entry("P0420", "Catalyst <Bank 1> & more", 0x7E9));
    tab_->SetTroubleCodes(codes);
    const TroubleCodeEntryArray none;
    TroubleCodeEntryArray stored;
    stored.Add(codes.GetStoredCodes().Item(0), 1);
    stored.Add(codes.GetStoredCodes().Item(1), 1);
    // The last argument tells the two lists apart, false for stored and true for pending codes.
    // The pending list is empty and counts as successfully read, the results the event has when
    // none are set.
    const wxString expected =
        BuildTroubleCodesReportHtml(BuildTroubleCodeRows(stored, kObdiiSuccess, false),
                                    BuildTroubleCodeRows(none, kObdiiSuccess, true));
    EXPECT_EQ(U(expected), U(tab_->BuildReportHtml()));
    // The caller owns the returned printout, so the smart pointer deletes it.
    std::unique_ptr<wxHtmlPrintout> printout(tab_->BuildPrintHtml());
    ASSERT_NE(nullptr, printout);
    EXPECT_NE(std::string::npos, U(printout->GetTitle()).find(" - Trouble Codes"));

    // The page drawn as the printout draws it, into a picture.
    wxBitmap page(700, 500);
    {
        // The inner block ends the DC's hold on the bitmap before the bitmap is converted and
        // saved below.
        wxMemoryDC dc(page);
        // A new bitmap has undefined pixels, so it is filled with white before the page is drawn
        // over it.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxHtmlDCRenderer renderer;
        renderer.SetDC(&dc);
        renderer.SetSize(700, 500);
        // The text is laid out for the DC and the width set above, so both must be in place first.
        renderer.SetHtmlText(tab_->BuildReportHtml());
        renderer.Render(0, 0);
    }
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/trouble_codes_report.png";
    EXPECT_TRUE(page.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG));
}

// The lamp panel under the display. Its pixels are those of the drawing, probed without a
// display in the core tests; here the panel paints its states and sizes, and a screenshot is
// kept for the eye.
class LampPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        diagtest::LogToStderr();
        frame_ = new wxFrame(nullptr, wxID_ANY, "lamp", wxDefaultPosition, wxSize(300, 200));
        frame_->Show();
        frame_->Raise();
        PumpWindowEvents();
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        PumpWindowEvents(true);
    }
    wxFrame* frame_ = nullptr;
};

// A global because a wx assertion handler is a plain function pointer and cannot carry captured
// state; the test zeroes it before use.
int gAsserts = 0;
// Counts an assertion instead of letting wx's default handling interrupt the run.
void CountAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) {
    ++gAsserts;
}

TEST_F(LampPanelTest, StatesAndSizesPaintIncludingAnEmptyPanel) {
    gAsserts = 0;
    // Installed before the panels are created, so assertions from construction, sizing and
    // painting are all counted.
    const wxAssertHandler_t previous = wxSetAssertHandler(&CountAssert);
    auto* panel =
        new CheckEngineLightPanel(frame_, 17510, wxPoint(0, 0), wxSize(100, 100), wxBORDER_NONE);
    auto* narrow = new CheckEngineLightPanel(frame_, wxID_ANY, wxPoint(110, 0), wxSize(15, 100),
                                             wxBORDER_NONE);
    auto* empty =
        new CheckEngineLightPanel(frame_, wxID_ANY, wxPoint(130, 0), wxSize(0, 0), wxBORDER_NONE);
    EXPECT_EQ("panel", U(panel->GetName()));
    EXPECT_EQ(0, panel->GetLampState());
    // The 7 lies outside the states the tab tests expect; the panel must keep it as given and
    // still paint without an assertion.
    for (int state : {0, 1, 2, 7}) {
        panel->SetLampState(state);
        EXPECT_EQ(state, panel->GetLampState());
        // Update repaints at once, so each state is drawn before the next replaces it.
        panel->Update();
    }
    // Leaves the panel lit for the screenshot, since the pixel checks below expect the orange of
    // that state.
    panel->SetLampState(1);
    narrow->SetLampState(1);
    // A panel without pixels paints only its background, without an assertion.
    empty->SetLampState(2);
    empty->Update();
    const std::string path = diagtest::Screenshot(frame_, "lamp_panels.png");
    ASSERT_FALSE(path.empty());
    wxSetAssertHandler(previous);
    EXPECT_EQ(0, gAsserts);
    // The panel's own pixels: a black frame around the 90 x 90 picture at (5, 5), the band's
    // left side orange at picture (12, 31), the hole black at (43, 31); the narrow panel's
    // picture starts at its left edge.
    wxImage shot;
    ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG));
    const wxPoint at = panel->GetPosition();
    // Allows 8 steps of difference per channel: for the orange 255, 102, 0 it accepts green from
    // 94 to 110.
    auto is = [&](int x, int y, int r, int g, int b) {
        return std::abs(shot.GetRed(x, y) - r) <= 8 && std::abs(shot.GetGreen(x, y) - g) <= 8 &&
               std::abs(shot.GetBlue(x, y) - b) <= 8;
    };
    // The panel's position counts from the frame's client area, so the origin of that area is
    // added to reach coordinates in the picture.
    const wxPoint client = frame_->GetClientAreaOrigin();
    const int x0 = at.x + client.x, y0 = at.y + client.y;
    // Two pixels in from the left lies within the 5-pixel frame that a 100-pixel panel leaves
    // around the 90-pixel picture.
    EXPECT_TRUE(is(x0 + 2, y0 + 50, 0, 0, 0));
    EXPECT_TRUE(is(x0 + 5 + 12, y0 + 5 + 31, 255, 102, 0));
    EXPECT_TRUE(is(x0 + 5 + 43, y0 + 5 + 31, 0, 0, 0));
}

TEST(TroubleCodeExtraInfoDialogTest, SevenRowsFromTheRecordOrNotAvailable) {
    ORV_NEED_DISPLAY();
    TroubleCodeInfoEvent info;
    info.SetMilOn(true);
    // Two of the seven values are left unset on purpose; they appear as "N/A" in rows 3 and 5,
    // counted from 0.
    info.SetFreezeFrameTroubleCode("P0420");
    info.SetDistanceWithMilOn(12);
    info.SetDistanceSinceClear(305);
    info.SetTimeSinceClear(45);
    const struct {
        // Both cases use the same filled record. Without a connection every row reads "N/A", even
        // the lamp status.
        bool connected;
        std::vector<std::string> values;
    } cases[] = {{true, {"On", "P0420", "12", "N/A", "305", "N/A", "45"}},
                 {false, {"N/A", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connected);
        // Set before the dialog is created, because the rows are read straight after construction.
        diagtest::SetConnected(c.connected);
        auto* dialog = new TroubleCodeExtraInfoDialog(
            &info, nullptr, 10351, "Trouble Code Extra Info", wxDefaultPosition, wxSize(400, 300));
        wxListCtrl* list = dialog->GetList();
        // Stops here on a different count, since the loop below reads exactly seven rows.
        ASSERT_EQ(7, list->GetItemCount());
        std::vector<std::string> values;
        for (long i = 0; i < 7; ++i) values.push_back(U(list->GetItemText(i, 1)));
        EXPECT_EQ(c.values, values);
        EXPECT_EQ("Malfunction Indicator Lamp (MIL) Status:", U(list->GetItemText(0, 0)));
        EXPECT_EQ("dialog", U(dialog->GetName()));
        if (c.connected) {
            dialog->Show();
            dialog->Raise();
            PumpWindowEvents();
            // The names and values whole, both columns inside the list.
            listtest::ExpectColumnsShowTheirTexts(list, true);
            EXPECT_FALSE(diagtest::Screenshot(dialog, "trouble_code_extra_info.png").empty());
        }
        dialog->Destroy();
        PumpWindowEvents(true);
    }
    // This test has no fixture to reset the shared flag for the tests after it.
    diagtest::SetConnected(false);
}

}  // namespace
