// The tire management tab's Refresh over the real worker thread, the program's definition
// databases and the simulated ELM327 on a pseudo-terminal. The databases hold no tire
// parameters, so every id of the read comes back failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/stattext.h>

#include "app/core/obdii_events.h"
#include "diagnostics/tire_management_frame.h"
#include "diagnostics/tire_pressure_display_panel.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/command_fixture.h"
#include "tests/diagnostics/diagnostic_tabs_fixture.h"

namespace {

// Adds a host window for the tab to the command fixture, whose frame_, simulator and connection
// helpers the test uses.
class TireManagementSimTest : public cmdtest::CommandTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        cmdtest::CommandTest::SetUp();
        host_ = new diagtest::TabsHostFrame;
        host_->Show();
    }
    void TearDown() override {
        // A null host_ means SetUp ended before making the window, and so before the base set-up
        // ran; there is nothing to undo.
        if (host_ == nullptr) return;
        // Destroying a top-level window only schedules its deletion, so events are pumped before
        // the base fixture goes away.
        host_->Destroy();
        PumpWindowEvents(true);
        cmdtest::CommandTest::TearDown();
    }
    diagtest::TabsHostFrame* host_ = nullptr;
};

// What reached the tab: each result's ids and flags.
struct Replies {
    std::vector<std::vector<std::string>> ids;
    std::vector<std::vector<int>> flags;
};

// One click goes through the connection check to the worker and the simulator, and the reply comes
// back to the tab as an event. The tab must then show every value as missing, including one it
// held before.
TEST_F(TireManagementSimTest, EveryIdOfARefreshFailsAgainstTheSimulatedVehicle) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Owned by host_, which deletes it with its other children.
    auto* tab = new TireManagementFrame(host_, 18500, "Tire Management", wxDefaultPosition,
                                        wxSize(400, 300));
    // A value from an earlier read, which the failed read must remove.
    {
        // Seeds 33 for the right front tire only. Seeing it in the box first proves that the later
        // N/A is a removal and not just the starting state.
        PidValueArray values;
        ObdiiPidValue old;
        old.PidValueType = ObdiiPidValue::kTypeNumber;
        old.EnglishValue = 33;
        values.Add(old, 1);
        wxArrayString ids;
        ids.Add("TIRE_PRES_RF");
        CharArray flags;
        flags.Add(1);
        PidScanResultEvent earlier(values, ids, flags);
        // ProcessEvent runs the handler before it returns, so the label can be checked at once.
        tab->GetEventHandler()->ProcessEvent(earlier);
        ASSERT_EQ("33 psi", tab->GetPressureText(kTireRightFront)->GetLabel());
    }
    // Watches the replies on their way to the tab's own handler.
    Replies replies;
    // Handlers added with Bind are tried before a class's static event table, and the latest bound
    // first, so this one sees the reply early.
    tab->Bind(wxEventTypeTag<PidScanResultEvent>(EVT_PID_SCAN_RESULT),
              [&replies](PidScanResultEvent& result) {
                  std::vector<std::string> ids;
                  std::vector<int> flags;
                  for (const wxString& id : result.GetDataIds()) ids.push_back(id.utf8_string());
                  for (uint32_t i = 0; i < result.GetSuccessFlags().Count(); ++i) {
                      flags.push_back(*result.GetSuccessFlags().ItemPtr(i));
                  }
                  replies.ids.push_back(ids);
                  replies.flags.push_back(flags);
                  // Without Skip the event would stop here and the tab would keep showing 33 psi.
                  result.Skip();
              });

    wxCommandEvent click(wxEVT_BUTTON, TireManagementFrame::kRefreshButtonId);
    click.SetEventObject(tab->FindWindow(TireManagementFrame::kRefreshButtonId));
    tab->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(1u, host_->connectionChecks.size());
    // The reply is posted from another thread, so the wait itself has to keep dispatching queued
    // events until the handler above has recorded one.
    EXPECT_TRUE(apptest::WaitUntil([&] {
        frame_->Drain();
        if (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
        return !replies.ids.empty();
    }));
    // Fatal, because the checks below index element 0, which does not exist if the wait timed out.
    ASSERT_EQ(1u, replies.ids.size());
    EXPECT_EQ((std::vector<std::string>{"TIRE_PRES_LF", "TIRE_PRES_RF", "TIRE_PRES_LR",
                                        "TIRE_PRES_RR", "TIRE_PRES_SPR", "TIRE_TRANSID_LF",
                                        "TIRE_TRANSID_RF", "TIRE_TRANSID_LR", "TIRE_TRANSID_RR",
                                        "TIRE_TRANSID_SPR"}),
              replies.ids[0]);
    EXPECT_EQ(std::vector<int>(10, 0), replies.flags[0]);
    // The worker showed the read's status text while it scanned.
    frame_->Drain();
    // Searched for anywhere in the list, so other status texts shown before or after it do not
    // matter.
    EXPECT_NE(frame_->shown.end(), std::find(frame_->shown.begin(), frame_->shown.end(),
                                             std::string("Reading Tire Information...")));

    wxGrid* grid = tab->GetGrid();
    // Columns 1 and 4 are the pressure and the ID number. The fifth row is the spare, which the
    // loop over the four tire boxes does not reach.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ("N/A", grid->GetCellValue(row, 1)) << row;
        EXPECT_EQ("N/A", grid->GetCellValue(row, 4)) << row;
    }
    for (TirePosition tire : {kTireRightFront, kTireLeftFront, kTireLeftRear, kTireRightRear}) {
        EXPECT_EQ("N/A", tab->GetPressureText(tire)->GetLabel()) << tire;
        EXPECT_EQ("ID: <unknown>", tab->GetIdText(tire)->GetLabel()) << tire;
    }
    TirePressureDisplayPanel* panel = tab->GetDisplayPanel();
    for (const RgbaColor* c : {&panel->rightFrontColor, &panel->rightRearColor,
                               &panel->leftRearColor, &panel->leftFrontColor}) {
        EXPECT_EQ(192, c->red);
        EXPECT_EQ(192, c->green);
        EXPECT_EQ(192, c->blue);
    }
    host_->SetSize(wxSize(900, 700));
    EXPECT_TRUE(diagtest::SaveScreenshot(tab, "tire_management_sim.png"));
}

}  // namespace
