// The diagnostic tabs over the real worker thread, the program's definition databases and the
// simulated ELM327 on a pseudo-terminal: each tab is handed the notification the worker
// posted, as the main frame hands it on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "diagnostics/freeze_frame_data_frame.h"
#include "diagnostics/monitor_status_frame.h"
#include "diagnostics/oxygen_sensors_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/command_fixture.h"
#include "tests/diagnostics/diagnostic_tabs_fixture.h"

namespace {

using diagtest::Rgb;
using diagtest::StatusColumn;

// Adds the host window to the command fixture, which supplies the simulated vehicle, the
// connection and the record of posted events. A test sets the vehicle up, connects, sends a
// command with Ask and passes the reply to the tab itself, so no event routing of the main frame
// is involved.
class DiagnosticTabsSimTest : public cmdtest::CommandTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        cmdtest::CommandTest::SetUp();
        host_ = new diagtest::TabsHostFrame;
        host_->Show();
    }
    void TearDown() override {
        // host_ is still null when SetUp ended before creating it; the base SetUp had then not run
        // to its end with a window either, so there is nothing to take down here.
        if (host_ == nullptr) return;
        // Destroying a top-level window is deferred, so the events are pumped to carry it out,
        // with its tabs, before the base fixture is torn down.
        host_->Destroy();
        PumpWindowEvents(true);
        cmdtest::CommandTest::TearDown();
    }
    void ConnectOn(int protocol) {
        // A fatal assertion returns only from the function it stands in. The wrapper passes a
        // failure on, so a later step does not run after a failed one.
        ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
        ASSERT_NO_FATAL_FAILURE(StartSimulator(protocol));
        ASSERT_NO_FATAL_FAILURE(Connect());
    }
    // The worker's answer to the command: the event of the type it posted.
    template <typename T>
    const T& Ask(const wxEvent& command, wxEventType reply) {
        // Counted before the command is posted, so that an earlier reply of the same type is not
        // taken for this one, and a fast reply is not missed.
        const size_t from = EventCount();
        PostObdiiCommand(command);
        const int index = WaitFor(reply, from);
        // A non-fatal check, because the ASSERT macros can be used only in functions that return
        // void.
        EXPECT_GE(index, 0);
        return EventAt<T>(std::max(index, 0));
    }
    // The connection's PID validation, and the PID table it gives to the configuration.
    void ValidatePids() {
        const size_t from = EventCount();
        // Validation must be done before the table is requested, as the table is its result. The
        // count and the pointer come from the same event and belong together.
        PostObdiiCommand(DetectSupportedPidsCommandEvent(1, ""));
        ASSERT_GE(WaitFor(EVT_PID_VALIDATION_DONE, from), 0);
        const auto& table =
            Ask<PidInfoTableEvent>(RequestPidInfoTableCommandEvent(), EVT_PID_INFO_TABLE);
        ASSERT_NE(nullptr, table.GetTable());
        pids_.SetPidInfoTable(table.GetCount(), table.GetTable());
    }
    diagtest::TabsHostFrame* host_ = nullptr;
};

// One list of twelve: the four continuous monitors at 0 to 3, then the eight others at 4 to 11.
// The expected lists below follow this order.
std::vector<std::string> AllStatuses(MonitorStatusFrame* tab) {
    std::vector<std::string> out = StatusColumn(tab->GetContinuousGrid());
    for (const std::string& cell : StatusColumn(tab->GetNonContinuousGrid())) out.push_back(cell);
    return out;
}

TEST_F(DiagnosticTabsSimTest, MonitorStatusOfTheSimulatorsBytesAndOfASilentVehicle) {
    ASSERT_NO_FATAL_FAILURE(ConnectOn(6));
    // The host is the parent and deletes its tabs, so the test does not delete this one.
    auto* tab =
        new MonitorStatusFrame(host_, 18500, "Monitor Status", wxDefaultPosition, wxSize(400, 300));
    const std::string white = "/255,255,255", green = "/96,255,96", red = "/255,96,96";
    const std::string na = "Not Supported" + white, done = "Complete" + green;

    // The default bytes 07 E5 00.
    tab->ShowMonitorStatus(
        Ask<MonitorStatusEvent>(ReadMonitorStatusCommandEvent(), EVT_MONITOR_STATUS));
    // In 07 the low bits 0 to 2 are set, so the first three monitors are supported and the fourth
    // is not. E5 is 1110 0101: bits 0, 2, 5, 6 and 7 give entries 4, 6, 9, 10 and 11. No
    // incomplete bit is set, so each supported monitor is complete.
    const std::vector<std::string> defaults = {done, done, done, na,   done, na,
                                               done, na,   na,   done, done, done};
    EXPECT_EQ(defaults, AllStatuses(tab));

    vehicle_.SetMonitorBytes(0x17, 0x01, 0x00);
    tab->ShowMonitorStatus(
        Ask<MonitorStatusEvent>(ReadMonitorStatusCommandEvent(), EVT_MONITOR_STATUS));
    // 17 adds bit 4 to the supported bits 0 to 2, which makes the first monitor incomplete. The
    // second byte 01 leaves only its first monitor, entry 4, and the resize fills entries 5 to 11
    // with "Not Supported".
    std::vector<std::string> expected = {"Incomplete" + red, done, done, na, done};
    expected.resize(12, na);
    EXPECT_EQ(expected, AllStatuses(tab));
    EXPECT_TRUE(diagtest::SaveScreenshot(host_, "monitor_status_sim.png"));

    // Silent on PID $01 after a good read: every cell back to "N/A" on white.
    vehicle_.SetSilentPids({0x01});
    tab->ShowMonitorStatus(
        Ask<MonitorStatusEvent>(ReadMonitorStatusCommandEvent(), EVT_MONITOR_STATUS));
    EXPECT_EQ(std::vector<std::string>(12, "N/A" + white), AllStatuses(tab));
    EXPECT_TRUE(diagtest::SaveScreenshot(host_, "monitor_status_sim_silent.png"));
}

// The grid's rows by PID: English value and units, metric value and units.
std::map<std::string, std::vector<std::string>> GridRows(wxGrid* grid) {
    std::map<std::string, std::vector<std::string>> rows;
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        std::vector<std::string> cells;
        // Columns 2 to 5 become cells 0 to 3, so [0] is the English value and [2] the metric one.
        for (int column = 2; column < 6; ++column) {
            cells.push_back(grid->GetCellValue(row, column).utf8_string());
        }
        rows[grid->GetCellValue(row, 0).utf8_string()] = cells;
    }
    return rows;
}

TEST_F(DiagnosticTabsSimTest, FreezeFrameZeroListsTheStoredCodeAndTheSnapshotValues) {
    // The code's two bytes 0x0301 are shown as P0301: the top two bits are zero, which is the
    // letter P, and the remaining digits follow.
    vehicle_.SetDtcs(0, {0x0301});
    vehicle_.SetRpm(1726);
    vehicle_.SetSpeed(50);
    vehicle_.SetCoolant(90);
    vehicle_.StoreFreezeFrame(0x0301);
    // The live values move on; the frame keeps its own.
    vehicle_.SetRpm(3000);
    vehicle_.SetSpeed(0);
    ASSERT_NO_FATAL_FAILURE(ConnectOn(6));
    // Must come before the tab is handed its data, because the rows take their names and units
    // from this table.
    ASSERT_NO_FATAL_FAILURE(ValidatePids());
    auto* tab = new FreezeFrameDataFrame(host_, 18000, "Freeze Frame Data", wxDefaultPosition,
                                         wxSize(400, 300));
    tab->OnFreezeFrameData(
        Ask<FreezeFrameDataEvent>(ReadFreezeFrameCommandEvent(0), EVT_FREEZE_FRAME_DATA));
    wxGrid* grid = tab->GetGrid();
    const auto rows = GridRows(grid);
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.first);
    EXPECT_EQ((std::vector<std::string>{"SAE.DTCFRZF", "SAE.ECT", "SAE.RPM", "SAE.VSS"}), ids);
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("P0301", rows.at("SAE.DTCFRZF")[0]);
    EXPECT_EQ("1726.0", rows.at("SAE.RPM")[0]);
    EXPECT_EQ("1726.0", rows.at("SAE.RPM")[2]);
    // The stored speed is 50 km/h, which is 31.07 mph and is shown with one decimal as 31.1.
    EXPECT_EQ("50", rows.at("SAE.VSS")[2]);
    EXPECT_EQ("31.1", rows.at("SAE.VSS")[0]);
    // 90 degrees Celsius times 1.8 plus 32 is 194 Fahrenheit.
    EXPECT_EQ("90", rows.at("SAE.ECT")[2]);
    EXPECT_EQ("194", rows.at("SAE.ECT")[0]);
    // Names and units come from the validated table.
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        EXPECT_FALSE(grid->GetCellValue(row, 1).empty()) << row;
        int horizontal = 0, vertical = 0;
        // The two value columns are right-aligned, checked on each row because the rows are added
        // anew with each result.
        for (int column : {2, 4}) {
            grid->GetCellAlignment(row, column, &horizontal, &vertical);
            EXPECT_EQ(wxALIGN_RIGHT, horizontal);
        }
    }
    host_->SetSize(wxSize(900, 400));
    EXPECT_TRUE(diagtest::SaveScreenshot(host_, "freeze_frame_sim.png"));

    // A frame of fewer values replaces every row.
    vehicle_.StoreFreezeFrame(0x0301, {0x0C});
    tab->OnFreezeFrameData(
        Ask<FreezeFrameDataEvent>(ReadFreezeFrameCommandEvent(0), EVT_FREEZE_FRAME_DATA));
    ids.clear();
    for (const auto& row : GridRows(grid)) ids.push_back(row.first);
    EXPECT_EQ((std::vector<std::string>{"SAE.DTCFRZF", "SAE.RPM"}), ids);
    EXPECT_EQ("3000.0", GridRows(grid).at("SAE.RPM")[2]);
    // A frame the vehicle does not have: no values, an empty grid.
    tab->OnFreezeFrameData(
        Ask<FreezeFrameDataEvent>(ReadFreezeFrameCommandEvent(255), EVT_FREEZE_FRAME_DATA));
    EXPECT_EQ(0, grid->GetNumberRows());
}

class OxygenSensorsSimTest : public DiagnosticTabsSimTest {
protected:
    // Sensors at indices 0, 1 and 4 with tests, 5 present without any; fuel system 1 closed
    // loop, fuel system 2 reporting two bits at once.
    void SetUpSensors() {
        // 0x33 is 0011 0011, so bits 0, 1, 4 and 5 mark the sensors present. The first argument
        // selects the PID $13 layout, two banks of four. The fuel systems report 2, closed loop,
        // and 3, which is two bits at once and is shown as "Unknown".
        vehicle_.SetO2Sensors(false, 0x33, 2, 3);
        // The arguments are sensor index, test number, value, minimum and maximum.
        vehicle_.SetO2Test(0, 1, 0.45, 0, 1.275);
        vehicle_.SetO2Test(0, 5, 0.072, 0.048, 0.1);
        vehicle_.SetO2Test(1, 1, 0.5, 0, 1.275);
        vehicle_.SetO2Test(4, 1, 0.6, 0, 1.275);
        vehicle_.SetO2Test(4, 9, 1.2, 0.8, 2.0);
    }
    void Read(OxygenSensorsFrame* tab) {
        O2SensorResultsEvent event =
            Ask<O2SensorResultsEvent>(ReadO2SensorTestsCommandEvent(), EVT_O2_SENSOR_RESULTS);
        tab->OnO2SensorResults(event);
    }
    static void Choose(OxygenSensorsFrame* tab, int entry) {
        // SetSelection sends no event, so the choice event is made and processed by hand; without
        // it the table would keep the previous sensor's tests.
        tab->GetSensorChoice()->SetSelection(entry);
        wxCommandEvent chosen(wxEVT_CHOICE, OxygenSensorsFrame::kSensorChoiceId);
        chosen.SetEventObject(tab->GetSensorChoice());
        tab->GetSensorChoice()->GetEventHandler()->ProcessEvent(chosen);
    }
    // The label with its text colour, for sensor index k from 0 to 7.
    static std::string Presence(OxygenSensorsFrame* tab, int k) {
        return tab->GetPresenceText(k)->GetLabel().utf8_string() + "/" +
               Rgb(tab->GetPresenceText(k)->GetForegroundColour());
    }
    // Run by both protocol tests below on the same sensor setup. The texts must agree whether the
    // results were read by mode 05 or by mode 06.
    void CheckPid13Results(const char* screenshot) {
        auto* tab = new OxygenSensorsFrame(host_, 10057, "Oxygen Sensors", wxDefaultPosition,
                                           wxSize(800, 600));
        Read(tab);
        wxChoice* choice = tab->GetSensorChoice();
        // Four sensors are present but only three are offered, since index 5 has no test results.
        ASSERT_EQ(3u, choice->GetCount());
        EXPECT_EQ("Bank 1 Sensor 1", choice->GetString(0));
        EXPECT_EQ("Bank 1 Sensor 2", choice->GetString(1));
        EXPECT_EQ("Bank 2 Sensor 1", choice->GetString(2));
        wxListCtrl* list = tab->GetTestList();
        // A test stands in the row below its number: $01 in row 0, $05 in row 4, $09 in row 8.
        // Columns 2, 3 and 4 hold value, minimum and maximum. The first entry, sensor index 0, is
        // shown without being chosen.
        EXPECT_EQ("0.450", list->GetItemText(0, 2));
        EXPECT_EQ("0.000", list->GetItemText(0, 3));
        EXPECT_EQ("1.275", list->GetItemText(0, 4));
        EXPECT_EQ("0.072", list->GetItemText(4, 2));
        EXPECT_EQ("0.048", list->GetItemText(4, 3));
        EXPECT_EQ("0.100", list->GetItemText(4, 4));
        EXPECT_EQ("-", list->GetItemText(1, 2));  // no test $02
        EXPECT_EQ("-", list->GetItemText(8, 2));
        // The third entry stands for sensor index 4, not 2, as entries count the offered sensors
        // only. It has tests $01 and $09, so row 4 turns from a value back to "-".
        Choose(tab, 2);
        EXPECT_EQ("0.600", list->GetItemText(0, 2));
        EXPECT_EQ("1.200", list->GetItemText(8, 2));
        EXPECT_EQ("0.800", list->GetItemText(8, 3));
        EXPECT_EQ("2.000", list->GetItemText(8, 4));
        EXPECT_EQ("-", list->GetItemText(4, 2));
        EXPECT_EQ("Present/0,0,255", Presence(tab, 5));  // but not offered
        EXPECT_EQ("Not Present/255,0,0", Presence(tab, 2));
        EXPECT_EQ("Closed Loop", tab->GetFuelText(0)->GetLabel());
        EXPECT_EQ("Unknown", tab->GetFuelText(1)->GetLabel());
        // Wide enough for the value columns.
        host_->SetSize(wxSize(1250, 700));
        EXPECT_TRUE(diagtest::SaveScreenshot(host_, screenshot));
    }
};

// Protocol 2 is J1850 VPW. The sensors are set before the connection is made, and the same vehicle
// is later changed under the open connection.
TEST_F(OxygenSensorsSimTest, Mode05TestsOnJ1850Vpw) {
    SetUpSensors();
    ASSERT_NO_FATAL_FAILURE(ConnectOn(2));
    ASSERT_NO_FATAL_FAILURE(CheckPid13Results("oxygen_sensors_vpw.png"));

    // The four-bank layout of PID $1D: index 4 is bank 3 sensor 1.
    vehicle_.SetO2Sensors(true, 0x10, 1, 0);
    auto* tab =
        new OxygenSensorsFrame(host_, 10057, "Oxygen Sensors", wxDefaultPosition, wxSize(800, 600));
    Read(tab);
    const char* labels[8] = {"Bank 1 Sensor 1", "Bank 1 Sensor 2", "Bank 2 Sensor 1",
                             "Bank 2 Sensor 2", "Bank 3 Sensor 1", "Bank 3 Sensor 2",
                             "Bank 4 Sensor 1", "Bank 4 Sensor 2"};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(labels[k], tab->GetLocationLabel(k)->GetLabel()) << k;
    // Indices 0 and 1 still have test values but are no longer present, so a sensor needs both to
    // be offered.
    ASSERT_EQ(1u, tab->GetSensorChoice()->GetCount());
    EXPECT_EQ("Bank 3 Sensor 1", tab->GetSensorChoice()->GetString(0));
    EXPECT_EQ("0.600", tab->GetTestList()->GetItemText(0, 2));
    EXPECT_EQ("Open Loop", tab->GetFuelText(0)->GetLabel());

    // A vehicle silent on both location PIDs: nothing is known, which is not "Not Present".
    vehicle_.SetSilentPids({0x13, 0x1D});
    // Read into the same tab, so the presence, labels and choice of the previous read have to be
    // cleared.
    Read(tab);
    for (int k = 0; k < 8; ++k) EXPECT_EQ("Unknown", tab->GetPresenceText(k)->GetLabel()) << k;
    EXPECT_EQ(0u, tab->GetSensorChoice()->GetCount());
}

TEST_F(OxygenSensorsSimTest, Mode06TestsOnCan) {
    SetUpSensors();
    // Protocol 6 is CAN, where the same sensor tests are read through mode 06.
    ASSERT_NO_FATAL_FAILURE(ConnectOn(6));
    ASSERT_NO_FATAL_FAILURE(CheckPid13Results("oxygen_sensors_can.png"));
}

}  // namespace
