// The Monitor Status, Freeze Frame Data and Oxygen Sensors tabs in the running program: their
// reads go to the real worker over the simulated ELM327, and the frame's handlers bring the
// answers back to them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "diagnostics/freeze_frame_data_frame.h"
#include "diagnostics/monitor_status_frame.h"
#include "diagnostics/oxygen_sensors_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"

namespace {

using progtest::Utf8;

std::string DiagnosticRgb(const wxColour& c) {
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
           std::to_string(c.Blue());
}

// Both grids' status cells, "text/r,g,b", continuous monitors first.
std::vector<std::string> Statuses(MonitorStatusFrame* tab) {
    // The vector's order is fixed by this walk: column 1 of each continuous row, then of each
    // non-continuous row, top to bottom. The expected lists below depend on it, so a row added to
    // either grid shifts the entries after it.
    std::vector<std::string> out;
    for (wxGrid* grid : {tab->GetContinuousGrid(), tab->GetNonContinuousGrid()}) {
        for (int row = 0; row < grid->GetNumberRows(); ++row) {
            out.push_back(Utf8(grid->GetCellValue(row, 1)) + "/" +
                          DiagnosticRgb(grid->GetCellBackgroundColour(row, 1)));
        }
    }
    return out;
}

using DiagnosticTabsProgramTest = progtest::DiagnosticProgramTest;

TEST_F(DiagnosticTabsProgramTest, MonitorStatusOfTheSimulatorsBytesThenOfASilentPid) {
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(AddVehicle(""), 6));
    auto* tab = Tab<MonitorStatusFrame>(kMonitorStatusTab);
    ASSERT_NE(nullptr, tab);
    frame_->ActivateTab(tab);
    const std::string white = "/255,255,255", done = "Complete/96,255,96";
    const std::string na = "Not Supported" + white;
    // Each read: the button, the worker, the frame's handler, the grids.
    auto read = [&] {
        // The log position is taken before the click, so a "monitor" entry left by an earlier read
        // cannot end the wait at once and hand back the old cells.
        const size_t from = log_.size();
        Click(tab, MonitorStatusFrame::kReadButtonId);
        // An EXPECT, because gtest's fatal assertions need a function returning void. After a
        // timeout the grids are still returned and the caller's comparison runs too.
        EXPECT_TRUE(PumpUntil([&] { return !Since(from, {"monitor"}).empty(); }));
        return Statuses(tab);
    };

    EXPECT_EQ(
        (std::vector<std::string>{done, done, done, na, done, na, done, na, na, done, done, done}),
        read());

    // In the standard layout of PID 01, 0x17 is 0x07 (three continuous monitors supported) plus
    // 0x10 (the first of them not complete). 0x01 supports the catalyst alone, and 0x00 marks it
    // complete. That gives Incomplete, two Complete, one Not Supported, then Complete for the
    // catalyst.
    vehicle_.SetMonitorBytes(0x17, 0x01, 0x00);
    std::vector<std::string> expected = {"Incomplete/255,96,96", done, done, na, done};
    // Pads the five entries above with seven Not Supported ones, twelve in all.
    expected.resize(12, na);
    EXPECT_EQ(expected, read());
    EXPECT_EQ("Catalyst", Utf8(tab->GetNonContinuousGrid()->GetCellValue(0, 0)));
    EXPECT_TRUE(Screenshot("program_monitor_status.png"));

    // With PID 01 unanswered, all twelve cells must change to N/A on white, which differs from Not
    // Supported, so results of the previous read may not linger. The silence must not raise a
    // message either.
    vehicle_.SetSilentPids({0x01});
    EXPECT_EQ(std::vector<std::string>(12, "N/A" + white), read());
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(DiagnosticTabsProgramTest, FreezeFrameZeroAfterThePidValidationInBothUnitSystems) {
    vehicle_.SetDtcs(0, {0x0301});
    vehicle_.SetRpm(1726);
    vehicle_.SetSpeed(50);
    vehicle_.SetCoolant(90);
    // The values must be set before this call, since it is their state at this moment that the
    // read has to return: 1726 rpm, not the 3000 set next.
    vehicle_.StoreFreezeFrame(0x0301);
    vehicle_.SetRpm(3000);  // the live values move on; the frame keeps its own
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(AddVehicle(""), 6));
    ASSERT_NO_FATAL_FAILURE(WaitForPidValidation());
    auto* tab = Tab<FreezeFrameDataFrame>(kFreezeFrameDataTab);
    ASSERT_NE(nullptr, tab);
    frame_->ActivateTab(tab);
    const size_t from = log_.size();
    Click(tab, FreezeFrameDataFrame::kReadButtonId);
    ASSERT_TRUE(PumpUntil([&] { return !Since(from, {"freeze"}).empty(); }));

    // PID: English value and unit, metric value and unit.
    wxGrid* grid = tab->GetGrid();
    // Keyed by the PID text of column 0. Columns 2 to 5 land at indices 0 to 3: English value,
    // English unit, metric value, metric unit.
    std::map<std::string, std::vector<std::string>> rows;
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        std::vector<std::string>& cells = rows[Utf8(grid->GetCellValue(row, 0))];
        for (int column = 2; column < 6; ++column) {
            cells.push_back(Utf8(grid->GetCellValue(row, column)));
        }
        EXPECT_FALSE(grid->GetCellValue(row, 1).empty()) << "named by the validated table";
        for (int column : {2, 4}) {
            int horizontal = 0, vertical = 0;
            grid->GetCellAlignment(row, column, &horizontal, &vertical);
            EXPECT_EQ(wxALIGN_RIGHT, horizontal) << row << "," << column;
        }
    }
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("P0301", rows["SAE.DTCFRZF"][0]);
    EXPECT_EQ("1726.0", rows["SAE.RPM"][0]);
    EXPECT_EQ("1726.0", rows["SAE.RPM"][2]);
    // 50 km/h / 1.609344 = 31.07, shown with one decimal.
    EXPECT_EQ("31.1", rows["SAE.VSS"][0]);
    EXPECT_EQ("50", rows["SAE.VSS"][2]);
    // 90 °C * 9 / 5 + 32 = 194 °F.
    EXPECT_EQ("194", rows["SAE.ECT"][0]);
    EXPECT_EQ("90", rows["SAE.ECT"][2]);
    EXPECT_NE(rows["SAE.VSS"][1], rows["SAE.VSS"][3]) << "the two unit texts";
    EXPECT_TRUE(Screenshot("program_freeze_frame.png"));
    EXPECT_TRUE(dialogs_.shown.empty());
}

class OxygenSensorsProgramTest : public progtest::DiagnosticProgramTest {
protected:
    // Sensors at indices 0, 1 and 4 with tests, 5 present without any; fuel system 1 closed
    // loop, fuel system 2 reporting two bits at once. Then a read through the tab's button.
    void ReadOn(int protocol) {
        // 0x33 has bits 0, 1, 4 and 5 set, the indices of the sensors present. The 2 is a single
        // status bit, shown as Closed Loop; the 3 has two bits set, matches no single status and
        // is shown as Unknown.
        vehicle_.SetO2Sensors(false, 0x33, 2, 3);
        vehicle_.SetO2Test(0, 1, 0.45, 0, 1.275);
        vehicle_.SetO2Test(1, 1, 0.5, 0, 1.275);
        vehicle_.SetO2Test(4, 1, 0.6, 0, 1.275);
        // Test 9 is given to sensor 4 only, so its row holds a value for that sensor and a dash
        // for the first one.
        vehicle_.SetO2Test(4, 9, 1.2, 0.8, 2.0);
        ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(AddVehicle(""), protocol));
        tab_ = Tab<OxygenSensorsFrame>(kOxygenSensorsTab);
        ASSERT_NE(nullptr, tab_);
        frame_->ActivateTab(tab_);
        const size_t from = log_.size();
        Click(tab_, OxygenSensorsFrame::kReadButtonId);
        ASSERT_TRUE(PumpUntil([&] { return !Since(from, {"o2"}).empty(); }));
    }
    // wxChoice sends no event when its selection is set from code, so the event a user's choice
    // would cause is built and processed here, before the call returns.
    void Choose(int entry) {
        tab_->GetSensorChoice()->SetSelection(entry);
        wxCommandEvent chosen(wxEVT_CHOICE, OxygenSensorsFrame::kSensorChoiceId);
        chosen.SetEventObject(tab_->GetSensorChoice());
        tab_->GetSensorChoice()->GetEventHandler()->ProcessEvent(chosen);
    }
    void CheckResults(const std::string& screenshot) {
        wxChoice* choice = tab_->GetSensorChoice();
        // Sensor 5 is present but has no tests, so it gets no entry. Entry numbers are therefore
        // not sensor indices: entry 2 is sensor 4.
        ASSERT_EQ(3u, choice->GetCount());
        EXPECT_EQ("Bank 1 Sensor 1", choice->GetString(0));
        EXPECT_EQ("Bank 1 Sensor 2", choice->GetString(1));
        EXPECT_EQ("Bank 2 Sensor 1", choice->GetString(2));
        wxListCtrl* list = tab_->GetTestList();
        // Read before any choice is made, so the read itself must have filled the list for the
        // first entry. Test n stands in row n - 1, which puts test 9 in row 8.
        EXPECT_EQ("0.450", list->GetItemText(0, 2));
        EXPECT_EQ("-", list->GetItemText(8, 2));
        Choose(2);
        EXPECT_EQ("0.600", list->GetItemText(0, 2));
        EXPECT_EQ("1.200", list->GetItemText(8, 2));
        EXPECT_EQ("Present", tab_->GetPresenceText(5)->GetLabel());
        EXPECT_EQ("0,0,255", DiagnosticRgb(tab_->GetPresenceText(5)->GetForegroundColour()));
        EXPECT_EQ("Closed Loop", tab_->GetFuelText(0)->GetLabel());
        EXPECT_EQ("Unknown", tab_->GetFuelText(1)->GetLabel());
        EXPECT_TRUE(Screenshot(screenshot));
        EXPECT_TRUE(dialogs_.shown.empty());
    }
    // Null until ReadOn has found the tab. Choose and CheckResults use it unchecked, so a test
    // must stop if ReadOn fails.
    OxygenSensorsFrame* tab_ = nullptr;
};

// Protocol 2 is the ELM327's number for J1850 VPW. A fatal failure inside ReadOn only leaves
// ReadOn, hence the wrapper that ends the test as well.
TEST_F(OxygenSensorsProgramTest, Mode05TestsOnJ1850Vpw) {
    ASSERT_NO_FATAL_FAILURE(ReadOn(2));
    CheckResults("program_oxygen_sensors_vpw.png");
}

// Protocol 6 is 11-bit CAN at 500 kbit/s, where the oxygen sensor tests come through mode 06
// instead of mode 05. The same checks run on both, so the tab must show equal results whichever
// service supplied them.
TEST_F(OxygenSensorsProgramTest, Mode06TestsOnCan) {
    ASSERT_NO_FATAL_FAILURE(ReadOn(6));
    CheckResults("program_oxygen_sensors_can.png");
}

}  // namespace
