// The monitor status, freeze frame and oxygen sensors tabs under the display, told directly
// what the worker would post; their buttons, grids, texts, pages and screenshots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "diagnostics/core/freeze_frame_rows.h"
#include "diagnostics/core/monitor_status_texts.h"
#include "diagnostics/core/oxygen_sensor_texts.h"
#include "diagnostics/freeze_frame_data_frame.h"
#include "diagnostics/monitor_status_frame.h"
#include "diagnostics/oxygen_sensor_graph_panel.h"
#include "diagnostics/oxygen_sensors_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/diagnostics/diagnostic_tabs_fixture.h"

namespace {

using diagtest::TakeQueuedCommands;

using diagtest::Rgb;
using diagtest::StatusColumn;

// GetCellAlignment returns both directions through pointers; the vertical one is dropped.
int HorizontalAlignment(wxGrid* grid, int row, int column) {
    int horizontal = 0, vertical = 0;
    grid->GetCellAlignment(row, column, &horizontal, &vertical);
    return horizontal;
}

// The base of the tests here: a shown host window and an empty command queue. No worker runs, so a
// command that a tab posts stays in the queue until the test takes it, and results are handed to
// the tabs directly.
class DiagnosticTabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        host_ = new diagtest::TabsHostFrame;
        host_->Show();
        // The queue outlives a single test, so leftovers are removed before as well as after.
        // Otherwise a test that expects an empty queue would depend on the one before it.
        TakeQueuedCommands();
    }
    void TearDown() override {
        TakeQueuedCommands();
        // SetUp may end before the window exists, hence the check. Destruction is deferred for
        // top-level windows and happens while the events are pumped.
        if (host_ != nullptr) host_->Destroy();
        PumpWindowEvents(true);
    }
    // Presses the button as a click does.
    static void Click(wxWindow* tab, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(tab->FindWindow(id));
        tab->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    diagtest::TabsHostFrame* host_ = nullptr;
};

// ---- Monitor status ----

MonitorStatusEvent MonitorEvent(uint8_t b, uint8_t c, uint8_t d) {
    ObdiiMonitorStatus status = {};
    ObdiiO2Service::DecodeMonitorStatus(b, c, d, &status);
    return MonitorStatusEvent(status);
}

// Fixes the state before any read: two tables of four and eight rows with fixed widths, not
// editable, each status "N/A". This has to differ from "Not Supported", which is an answer from
// the vehicle.
TEST_F(DiagnosticTabsTest, ANewMonitorTabShowsTwelveUnknownStatesOnWhite) {
    auto* tab =
        new MonitorStatusFrame(host_, 18500, "Monitor Status", wxDefaultPosition, wxSize(400, 300));
    wxGrid* continuous = tab->GetContinuousGrid();
    wxGrid* others = tab->GetNonContinuousGrid();
    ASSERT_EQ(4, continuous->GetNumberRows());
    ASSERT_EQ(8, others->GetNumberRows());
    for (wxGrid* grid : {continuous, others}) {
        EXPECT_EQ(2, grid->GetNumberCols());
        EXPECT_EQ(0, grid->GetRowLabelSize());
        EXPECT_EQ(200, grid->GetColSize(0));
        EXPECT_EQ(130, grid->GetColSize(1));
        EXPECT_EQ("Name", grid->GetColLabelValue(0));
        EXPECT_EQ("Status", grid->GetColLabelValue(1));
        EXPECT_FALSE(grid->IsEditable());
        // With a row label width of 0 there is no label edge to drag; row resizing must be off in
        // the grid as well.
        EXPECT_FALSE(grid->CanDragRowSize(0));
        for (const std::string& cell : StatusColumn(grid)) EXPECT_EQ("N/A/255,255,255", cell);
        EXPECT_EQ(wxALIGN_RIGHT, HorizontalAlignment(grid, 0, 1));
        EXPECT_EQ(wxALIGN_LEFT, HorizontalAlignment(grid, 0, 0));
    }
    EXPECT_EQ("Misfire", continuous->GetCellValue(0, 0));
    EXPECT_EQ("Reserved", continuous->GetCellValue(3, 0));
    EXPECT_EQ("Catalyst", others->GetCellValue(0, 0));
    EXPECT_EQ("EGR System", others->GetCellValue(7, 0));
    EXPECT_TRUE(tab->HasReport());
}

// Every row whole below the heading, before and after the mouse wheel turns over the list.
TEST_F(DiagnosticTabsTest, EachMonitorListShowsAllItsRowsWithoutScrolling) {
    host_->SetSize(800, 600);
    auto* tab = new MonitorStatusFrame(host_, 18500, "Monitor Status");
    tab->ShowMonitorStatus(MonitorEvent(0x17, 0x01, 0x00));
    // The tab is brought to the front and the events are pumped first, since the sizes measured
    // below are settled only after the layout has run.
    host_->ActivateTab(tab);
    PumpWindowEvents();
    for (wxGrid* grid : {tab->GetContinuousGrid(), tab->GetNonContinuousGrid()}) {
        const int last = grid->GetNumberRows() - 1;
        SCOPED_TRACE(grid->GetCellValue(last, 0).utf8_string());
        // The first turn checks the list as opened, then sends the wheel event; the second turn
        // checks that nothing moved. The wheel event at the end of the second turn has no check
        // after it.
        for (int turn = 0; turn < 2; ++turn) {
            // The last row's lower edge must lie inside the visible area, so a row that is cut off
            // at the bottom fails even if its text could be read.
            EXPECT_LT(grid->CellToRect(last, 0).GetBottom(),
                      grid->GetGridWindow()->GetClientSize().y);
            EXPECT_TRUE(grid->IsVisible(0, 0, true)) << "the first row below the heading";
            EXPECT_TRUE(grid->IsVisible(last, 1, true)) << "the last row whole";
            int x = 0, y = 0;
            // The vertical scroll position must be 0, which shows that the list did not merely
            // scroll to make the last row visible.
            grid->GetViewStart(&x, &y);
            EXPECT_EQ(0, y);
            wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
            // One notch of the wheel towards the user: minus one full delta of 120, at three lines
            // per notch.
            wheel.m_wheelRotation = -120;
            wheel.m_wheelDelta = 120;
            wheel.m_linesPerAction = 3;
            wheel.SetEventObject(grid->GetGridWindow());
            grid->GetGridWindow()->GetEventHandler()->ProcessEvent(wheel);
            PumpWindowEvents();
        }
    }
    EXPECT_TRUE(diagtest::SaveScreenshot(host_, "monitor_status_tab.png"));
}

TEST_F(DiagnosticTabsTest, MonitorStatesAreShownAndAFailedReadTurnsThemBackToNoData) {
    auto* tab =
        new MonitorStatusFrame(host_, 18500, "Monitor Status", wxDefaultPosition, wxSize(400, 300));
    tab->ShowMonitorStatus(MonitorEvent(0x17, 0x01, 0x00));
    const std::vector<std::string> continuous = {"Incomplete/255,96,96", "Complete/96,255,96",
                                                 "Complete/96,255,96", "Not Supported/255,255,255"};
    EXPECT_EQ(continuous, StatusColumn(tab->GetContinuousGrid()));
    // Starts with eight unsupported rows and changes the first, the catalyst, which is the only
    // bit set in the second byte 01.
    std::vector<std::string> others(8, "Not Supported/255,255,255");
    others[0] = "Complete/96,255,96";
    EXPECT_EQ(others, StatusColumn(tab->GetNonContinuousGrid()));
    // The cell's own background leaves the column's alignment in place.
    EXPECT_EQ(wxALIGN_RIGHT, HorizontalAlignment(tab->GetContinuousGrid(), 0, 1));

    // The worker's zero record after a failed read.
    tab->ShowMonitorStatus(MonitorStatusEvent(ObdiiMonitorStatus{}));
    for (wxGrid* grid : {tab->GetContinuousGrid(), tab->GetNonContinuousGrid()}) {
        for (const std::string& cell : StatusColumn(grid)) EXPECT_EQ("N/A/255,255,255", cell);
    }
}

TEST_F(DiagnosticTabsTest, TheMonitorPageListsTheShownRowsAndThePrintoutIsTitled) {
    auto* tab =
        new MonitorStatusFrame(host_, 18500, "Monitor Status", wxDefaultPosition, wxSize(400, 300));
    tab->ShowMonitorStatus(MonitorEvent(0x17, 0x01, 0x00));
    const wxString html = tab->BuildReportHtml();
    size_t rows = 0;
    // Counts the status cells by searching on from just past each match. Twelve is four continuous
    // and eight other monitors.
    for (size_t at = html.find("<td valign=middle align=right>"); at != wxString::npos;
         at = html.find("<td valign=middle align=right>", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(12u, rows);
    EXPECT_NE(
        wxString::npos,
        html.find("&nbsp;Misfire    </td>    <td valign=middle align=right>&nbsp;Incomplete"));
    std::vector<MonitorRow> continuous = {{"Misfire", "Incomplete"},
                                          {"Fuel System", "Complete"},
                                          {"Comprehensive Component", "Complete"},
                                          {"Reserved", "Not Supported"}};
    std::vector<MonitorRow> others = {{"Catalyst", "Complete"}};
    // Records 0 to 3 are the continuous monitors and 4 is the catalyst, already in the list, so
    // the remaining names start at 5.
    for (uint32_t i = 5; i < kMonitorRecordCount; ++i) {
        others.push_back({MonitorName(i), "Not Supported"});
    }
    EXPECT_EQ(BuildMonitorStatusReportHtml(continuous, others), html);
    // The caller owns the printout, so it is held in a unique_ptr. The same holds for the
    // printouts of the other two tabs.
    std::unique_ptr<wxHtmlPrintout> printout(tab->BuildPrintHtml());
    ASSERT_NE(nullptr, printout);
    EXPECT_EQ("Orvane Tessold - Monitor Status", printout->GetTitle());
}

// Each read button first asks the host for a connection and posts its command only on a yes. The
// test presses all three buttons under both answers.
TEST_F(DiagnosticTabsTest, ReadButtonsPostTheirCommandOnlyWhenTheFrameAllows) {
    auto* monitors = new MonitorStatusFrame(host_, 18500, "Monitor Status");
    auto* frames = new FreezeFrameDataFrame(host_, 18000, "Freeze Frame Data");
    auto* sensors = new OxygenSensorsFrame(host_, 10057, "Oxygen Sensors");
    host_->connectionAnswer = false;
    Click(monitors, MonitorStatusFrame::kReadButtonId);
    Click(frames, FreezeFrameDataFrame::kReadButtonId);
    Click(sensors, OxygenSensorsFrame::kReadButtonId);
    EXPECT_TRUE(TakeQueuedCommands().empty());
    // One check per button, each with the connectAfter flag false. The counts are taken here,
    // before the second round adds its own.
    EXPECT_EQ(std::vector<bool>(3, false), host_->connectionChecks);

    host_->connectionAnswer = true;
    // The chosen frame number has to travel inside the command, so it is set to something other
    // than 0, where a lost value could go unnoticed.
    frames->GetFrameNumberControl()->SetValue(7);
    Click(monitors, MonitorStatusFrame::kReadButtonId);
    Click(frames, FreezeFrameDataFrame::kReadButtonId);
    Click(sensors, OxygenSensorsFrame::kReadButtonId);
    std::vector<wxEvent*> commands;
    // In the order of the clicks, which also gives the positions in the list: the freeze frame
    // command is at 1.
    const std::vector<wxEventType> expected = {
        EVT_CMD_READ_MONITOR_STATUS, EVT_CMD_READ_FREEZE_FRAME, EVT_CMD_READ_O2_SENSOR_TESTS};
    EXPECT_EQ(expected, TakeQueuedCommands(&commands));
    // Fatal, because the next line indexes the list. The cast there relies on the type order
    // checked above.
    ASSERT_EQ(3u, commands.size());
    EXPECT_EQ(7u, static_cast<ReadFreezeFrameCommandEvent*>(commands[1])->GetFreezeFrameNumber());
    // Taking the commands with a list passed their ownership to the test.
    for (wxEvent* command : commands) delete command;
}

// ---- Freeze frame ----

ObdiiPidValue Number(const char* id, double english, double metric) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = english;
    value.MetricValue = metric;
    return value;
}

// Hands the same tab three results in turn, of three values, one value and none. The row count
// must follow each one exactly, so rows are replaced and not appended.
TEST_F(DiagnosticTabsTest, TheFreezeFrameGridIsReplacedByEachResult) {
    auto* tab = new FreezeFrameDataFrame(host_, 18000, "Freeze Frame Data", wxDefaultPosition,
                                         wxSize(400, 300));
    wxGrid* grid = tab->GetGrid();
    EXPECT_EQ(0, grid->GetNumberRows());
    ASSERT_EQ(6, grid->GetNumberCols());
    // The written widths, widened only where the heading would not fit in the label font.
    const int widths[] = {120, 300, 120, 80, 120, 80};
    wxMemoryDC dc;
    // The headings are measured in the grid's own label font; the default font of the memory DC
    // could give other widths.
    dc.SetFont(grid->GetLabelFont());
    for (int column = 0; column < 6; ++column) {
        const int heading = dc.GetTextExtent(grid->GetColLabelValue(column)).GetWidth();
        EXPECT_LE(widths[column], grid->GetColSize(column)) << column;
        EXPECT_LT(heading, grid->GetColSize(column)) << column;
        if (heading + 10 <= widths[column]) {
            EXPECT_EQ(widths[column], grid->GetColSize(column)) << column;
        }
        EXPECT_EQ(FreezeFrameColumnTitle(column), grid->GetColLabelValue(column));
    }
    EXPECT_EQ(0, grid->GetRowLabelSize());
    // The spin control stops at 255.
    tab->GetFrameNumberControl()->SetValue(300);
    EXPECT_EQ(255, tab->GetFrameNumberControl()->GetValue());
    EXPECT_EQ(255, tab->GetFrameNumberControl()->GetMax());

    FreezeFrameDataEvent first;
    first.AddValue(Number("SAE.RPM", 1726, 1726));
    // Shown below as 31.07 and 50, so the English reading goes to column 2 and the metric one to
    // column 4.
    first.AddValue(Number("SAE.VSS", 31.07, 50));
    first.AddValue(Number("SAE.ECT", 194, 90));
    tab->OnFreezeFrameData(first);
    ASSERT_EQ(3, grid->GetNumberRows());
    EXPECT_EQ("SAE.VSS", grid->GetCellValue(1, 0));
    EXPECT_EQ("50", grid->GetCellValue(1, 4));
    for (int column = 0; column < 6; ++column) {
        // Checked on the last row, which exists only since this result: the columns' alignment has
        // to reach rows that are added later.
        EXPECT_EQ(column == 2 || column == 4 ? wxALIGN_RIGHT : wxALIGN_LEFT,
                  HorizontalAlignment(grid, 2, column))
            << column;
    }
    // The page follows the grid, row by row.
    std::vector<FreezeFrameRow> shown;
    // Rebuilds the expected rows in the order the values were added. Cells 1, 3 and 5, the name
    // and the units, stay empty.
    for (const char* id : {"SAE.RPM", "SAE.VSS", "SAE.ECT"}) {
        FreezeFrameRow row;
        row.Cells[0] = id;
        shown.push_back(row);
    }
    // Engine speed has the same number in both unit systems.
    shown[0].Cells[2] = shown[0].Cells[4] = "1726";
    shown[1].Cells[2] = "31.07";
    shown[1].Cells[4] = "50";
    shown[2].Cells[2] = "194";
    shown[2].Cells[4] = "90";
    EXPECT_EQ(BuildFreezeFrameReportHtml(shown), tab->BuildReportHtml());

    FreezeFrameDataEvent second;
    second.AddValue(Number("SAE.ECT", 212, 100));
    tab->OnFreezeFrameData(second);
    ASSERT_EQ(1, grid->GetNumberRows());
    EXPECT_EQ("SAE.ECT", grid->GetCellValue(0, 0));
    EXPECT_EQ("100", grid->GetCellValue(0, 4));
    // An empty result leaves the titles alone.
    tab->OnFreezeFrameData(FreezeFrameDataEvent());
    EXPECT_EQ(0, grid->GetNumberRows());
    EXPECT_EQ("PID", grid->GetColLabelValue(0));
    const wxString html = tab->BuildReportHtml();
    // With no rows the page has no data cells at all; the table is reduced to its headings.
    EXPECT_EQ(wxString::npos, html.find("<td"));
    std::unique_ptr<wxHtmlPrintout> printout(tab->BuildPrintHtml());
    ASSERT_NE(nullptr, printout);
    EXPECT_EQ("Orvane Tessold - Freeze Frame Data", printout->GetTitle());
}

// ---- Oxygen sensors ----

struct O2Vehicle {
    uint32_t layout = 0;
    std::vector<uint32_t> present;
    std::vector<uint32_t> withResults;
    uint32_t fuel1 = 0, fuel2 = 0;
    ObdiiResultCode result = kObdiiSuccess;
};

// The sensor indices are used directly as array positions, so they must be 0 to 7. Sensors that
// are not named keep zeroed entries, which the tab shows as not present and without tests.
O2SensorResultsEvent O2Event(const O2Vehicle& v) {
    ObdiiO2SensorLocations locations = {};
    locations.LayoutFlag = v.layout;
    for (uint32_t k : v.present) locations.SensorPresent[k] = 1;
    locations.FuelSystem1Status = v.fuel1;
    locations.FuelSystem2Status = v.fuel2;
    ObdiiO2SensorTestResults results[8] = {};
    for (uint32_t k : v.withResults) {
        // Raises the flag for the sensor as a whole. Each test also carries a flag of its own, the
        // leading 1 in the two lines below.
        results[k].AnyResult = 1;
        // Test $01 tells the sensors apart; $02 has no value.
        results[k].Tests[0] = {1, 0.45 + 0.1 * k, 0.0, 1.275};
        results[k].Tests[4] = {1, 0.072, 0.048, 0.1};
    }
    // The result code is set separately from the data, so a failed read can carry zeroed
    // locations.
    O2SensorResultsEvent event(locations, results);
    event.SetLocationsResult(v.result);
    return event;
}

// The entries in list order, which is also the order of the selection numbers.
std::vector<std::string> ChoiceItems(wxChoice* choice) {
    std::vector<std::string> items;
    for (unsigned int i = 0; i < choice->GetCount(); ++i) {
        items.push_back(choice->GetString(i).utf8_string());
    }
    return items;
}

// One column of the test table from top to bottom: 2 is the value, 3 the minimum and 4 the
// maximum.
std::vector<std::string> ValueColumn(wxListCtrl* list, int column) {
    std::vector<std::string> out;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        out.push_back(list->GetItemText(row, column).utf8_string());
    }
    return out;
}

// The enabled state is set by an update handler that otherwise runs in idle time. The call runs it
// at once; without it the answer could be that of the previous data.
bool ChoiceEnabled(OxygenSensorsFrame* tab) {
    tab->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return tab->GetSensorChoice()->IsEnabled();
}

// Adds an open oxygen sensors tab to the host window. Deliver plays the worker's part, and the
// other helpers read back what the tab shows.
class OxygenSensorsTabTest : public DiagnosticTabsTest {
protected:
    void SetUp() override {
        DiagnosticTabsTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // check the tab would be created under a host that does not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        // Owned by its parent host_, so TearDown removes it without deleting tab_ here.
        tab_ = new OxygenSensorsFrame(host_, 10057, "Oxygen Sensors", wxDefaultPosition,
                                      wxSize(800, 600));
        host_->Layout();
    }
    void Deliver(const O2Vehicle& v) {
        O2SensorResultsEvent event = O2Event(v);
        tab_->OnO2SensorResults(event);
    }
    std::string Presence(int k) {
        return tab_->GetPresenceText(k)->GetLabel().utf8_string() + "/" +
               Rgb(tab_->GetPresenceText(k)->GetForegroundColour());
    }
    OxygenSensorsFrame* tab_ = nullptr;
};

// Before the first result the choice holds eight entries but is disabled, and the ten tests show
// "-". After a read the entries depend on the data instead.
TEST_F(OxygenSensorsTabTest, ANewTabKnowsNothingYet) {
    for (int k = 0; k < 8; ++k) EXPECT_EQ("Unknown", tab_->GetPresenceText(k)->GetLabel());
    EXPECT_EQ("Unknown", tab_->GetFuelText(0)->GetLabel());
    EXPECT_EQ("Unknown", tab_->GetFuelText(1)->GetLabel());
    for (int column : {2, 3, 4}) {
        EXPECT_EQ(std::vector<std::string>(10, "-"), ValueColumn(tab_->GetTestList(), column));
    }
    EXPECT_EQ(8u, tab_->GetSensorChoice()->GetCount());
    EXPECT_EQ(0, tab_->GetSensorChoice()->GetSelection());
    EXPECT_FALSE(ChoiceEnabled(tab_));
    const std::vector<int> widths = {50, 350, 75, 75, 75, 50};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(widths[static_cast<size_t>(column)], tab_->GetTestList()->GetColumnWidth(column));
    }
    // The tenth and last row is test $0A, with seconds as its unit.
    EXPECT_EQ("$0A", tab_->GetTestList()->GetItemText(9, 0));
    EXPECT_EQ("s", tab_->GetTestList()->GetItemText(9, 5));
    // Before any results the page holds one table of "-" per initial entry.
    const wxString html = tab_->BuildReportHtml();
    size_t tables = 0;
    for (size_t at = html.find("<th colspan=6>"); at != wxString::npos;
         at = html.find("<th colspan=6>", at + 1)) {
        ++tables;
    }
    EXPECT_EQ(8u, tables);
    // A value would follow the space as a number such as 0.450, so this search finds a value that
    // slipped into the empty tables.
    EXPECT_EQ(wxString::npos, html.find("&nbsp;0."));
    // Building the page covers all entries of the choice, yet the entry selected on screen must be
    // the same afterwards.
    EXPECT_EQ(0, tab_->GetSensorChoice()->GetSelection());
}

TEST_F(OxygenSensorsTabTest, Pid13SensorsAreOfferedWithTheirOwnTests) {
    O2Vehicle v;
    // In this layout each bank has four indices, so 0 and 1 are bank 1, while 4 and 5 are the
    // first two sensors of bank 2.
    v.present = {0, 1, 4, 5};
    v.withResults = {0, 1, 4};  // 5 is present without results
    v.fuel1 = 2;
    v.fuel2 = 3;  // two bits: not a defined status
    Deliver(v);
    const std::vector<std::string> choice = {"Bank 1 Sensor 1", "Bank 1 Sensor 2",
                                             "Bank 2 Sensor 1"};
    EXPECT_EQ(choice, ChoiceItems(tab_->GetSensorChoice()));
    EXPECT_TRUE(ChoiceEnabled(tab_));
    EXPECT_EQ("0.450", tab_->GetTestList()->GetItemText(0, 2));
    EXPECT_EQ("0.000", tab_->GetTestList()->GetItemText(0, 3));
    EXPECT_EQ("1.275", tab_->GetTestList()->GetItemText(0, 4));
    // O2Event fills tests $01 and $05 only, so the row of $02 shows "-" although the sensor has
    // results.
    EXPECT_EQ("-", tab_->GetTestList()->GetItemText(1, 2));
    EXPECT_EQ("0.072", tab_->GetTestList()->GetItemText(4, 2));

    // The third entry shows sensor index 4's tests.
    tab_->GetSensorChoice()->SetSelection(2);
    wxCommandEvent chosen(wxEVT_CHOICE, OxygenSensorsFrame::kSensorChoiceId);
    chosen.SetEventObject(tab_->GetSensorChoice());
    tab_->GetSensorChoice()->GetEventHandler()->ProcessEvent(chosen);
    // Test $01 holds 0.45 plus 0.1 times the sensor index: index 4 gives 0.850. Had the entry
    // number 2 been used as the index, sensor 2's missing results would show "-".
    EXPECT_EQ("0.850", tab_->GetTestList()->GetItemText(0, 2));

    EXPECT_EQ("Present/0,0,255", Presence(0));
    // Index 5 is missing from the choice but still counts as present.
    EXPECT_EQ("Present/0,0,255", Presence(5));
    EXPECT_EQ("Not Present/255,0,0", Presence(2));
    EXPECT_EQ("Closed Loop", tab_->GetFuelText(0)->GetLabel());
    EXPECT_EQ("Unknown", tab_->GetFuelText(1)->GetLabel());
    EXPECT_EQ("Bank 2 Sensor 1", tab_->GetLocationLabel(4)->GetLabel());
    EXPECT_TRUE(diagtest::SaveScreenshot(host_, "oxygen_sensors_tab_direct.png"));
}

TEST_F(OxygenSensorsTabTest, Pid1DLocationsGiveFourBanksOfTwo) {
    O2Vehicle v;
    // Switches the naming to two sensors per bank: index 4, bank 2 sensor 1 in the other layout,
    // is now bank 3 sensor 1, and index 7 is bank 4 sensor 2.
    v.layout = 1;
    v.present = {0, 1, 2, 3, 4, 5, 6, 7};
    v.withResults = {7};
    Deliver(v);
    const char* expected[8] = {"Bank 1 Sensor 1", "Bank 1 Sensor 2", "Bank 2 Sensor 1",
                               "Bank 2 Sensor 2", "Bank 3 Sensor 1", "Bank 3 Sensor 2",
                               "Bank 4 Sensor 1", "Bank 4 Sensor 2"};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(expected[k], tab_->GetLocationLabel(k)->GetLabel()) << k;
        EXPECT_EQ("Present/0,0,255", Presence(k));
    }
    // The offered name must come from the same layout as the labels. All eight sensors are
    // present, but only index 7 has results.
    EXPECT_EQ(std::vector<std::string>{"Bank 4 Sensor 2"}, ChoiceItems(tab_->GetSensorChoice()));
}

// Compares two reads whose locations are all zero. Only the result code tells them apart: after a
// failure nothing is known, after a success the sensors are known to be absent.
TEST_F(OxygenSensorsTabTest, AFailedLocationReadLeavesEverythingUnknown) {
    O2Vehicle good;
    good.present = {0};
    good.withResults = {0};
    good.fuel1 = 2;
    // A good read goes first, so that the failed one has a present sensor, a fuel status and an
    // offered entry to clear. On a new tab the unknown texts would prove nothing.
    Deliver(good);
    ASSERT_EQ("Present/0,0,255", Presence(0));
    // The worker posts zeroed locations with the read's code.
    O2Vehicle failed;
    // The number stands for no particular error here; what matters is that it is not
    // kObdiiSuccess.
    failed.result = 201;
    Deliver(failed);
    for (int k = 0; k < 8; ++k) EXPECT_EQ("Unknown", tab_->GetPresenceText(k)->GetLabel()) << k;
    EXPECT_EQ("Unknown", tab_->GetFuelText(0)->GetLabel());
    EXPECT_EQ(0u, tab_->GetSensorChoice()->GetCount());
    EXPECT_FALSE(ChoiceEnabled(tab_));
    EXPECT_EQ(std::vector<std::string>(10, "-"), ValueColumn(tab_->GetTestList(), 2));
    // A read that succeeds without sensors is "Not Present" everywhere.
    Deliver(O2Vehicle());
    for (int k = 0; k < 8; ++k) EXPECT_EQ("Not Present/255,0,0", Presence(k)) << k;
}

TEST_F(OxygenSensorsTabTest, ThePageHoldsOneTableEachAndKeepsTheSelection) {
    O2Vehicle v;
    v.present = {0, 4};
    v.withResults = {0, 4};
    Deliver(v);
    tab_->GetSensorChoice()->SetSelection(1);
    // Called directly, since the selection set from code has not refreshed the table. It now shows
    // sensor index 4.
    tab_->UpdateTestTable();
    const wxString html = tab_->BuildReportHtml();
    // The page needs the tests of both sensors while the table shows one at a time, so both the
    // selection and the shown values are checked after building it.
    EXPECT_EQ(1, tab_->GetSensorChoice()->GetSelection());
    EXPECT_EQ("0.850", tab_->GetTestList()->GetItemText(0, 2));
    const size_t first = html.find("<th colspan=6><b>Bank 1 Sensor 1</b></th>");
    const size_t second = html.find("<th colspan=6><b>Bank 2 Sensor 1</b></th>");
    ASSERT_NE(wxString::npos, first);
    ASSERT_NE(wxString::npos, second);
    EXPECT_LT(first, second);
    // Each table holds its own sensor's values.
    EXPECT_NE(wxString::npos, html.find("&nbsp;0.450", first));
    // The first sensor's value must come before the second heading, so it cannot have been found
    // in the wrong table.
    EXPECT_LT(html.find("&nbsp;0.450", first), second);
    EXPECT_NE(wxString::npos, html.find("&nbsp;0.850", second));
    EXPECT_EQ(wxString::npos, html.find("<th colspan=6>", second + 1));

    // The whole page is what the tab shows, cell by cell.
    O2SensorsPage page;
    // Four rows, each with two sensors side by side: indices 0 to 3 on the left and 4 to 7 on the
    // right. The present sensors, 0 and 4, thus share row 0.
    for (int row = 0; row < 4; ++row) {
        page.Locations[row][0] = O2LocationName(0, row);
        page.Locations[row][1] = row == 0 ? "Present" : "Not Present";
        page.Locations[row][2] = O2LocationName(0, row + 4);
        page.Locations[row][3] = row == 0 ? "Present" : "Not Present";
    }
    // The event left both fuel fields at 0, which has no status text of its own.
    page.Fuel[0] = page.Fuel[1] = "Unknown";
    for (uint32_t index : {0u, 4u}) {
        ObdiiO2SensorTestResults results = {};
        // Repeats the values that O2Event gives these sensors, so the two places have to be
        // changed together.
        results.Tests[0] = {1, 0.45 + 0.1 * index, 0.0, 1.275};
        results.Tests[4] = {1, 0.072, 0.048, 0.1};
        O2SensorTable table{O2LocationName(0, index), {}};
        // All ten tests get a row; those without a result still bring their number, description
        // and units around the "-".
        for (uint32_t row = 0; row < 10; ++row) {
            const O2TestRowTexts fixed = O2TestRow(row);
            const O2TestValueTexts values = O2TestValues(&results, row);
            table.Rows.push_back({fixed.TestId, fixed.Description, values.Value, values.Minimum,
                                  values.Maximum, fixed.Units});
        }
        page.Sensors.push_back(table);
    }
    EXPECT_EQ(BuildOxygenSensorsReportHtml(page), html);

    std::unique_ptr<wxHtmlPrintout> printout(tab_->BuildPrintHtml());
    ASSERT_NE(nullptr, printout);
    EXPECT_EQ("Orvane Tessold - Oxygen Sensors", printout->GetTitle());
}

// Draws the page into a bitmap with the HTML renderer that printing uses, so markup that compares
// well as text but lays out to nothing is caught.
TEST_F(OxygenSensorsTabTest, ThePageRendersAsAPrintedPage) {
    O2Vehicle v;
    v.present = {0, 4};
    v.withResults = {0, 4};
    v.fuel1 = 2;
    Deliver(v);
    // The page's first A4-like sheet at 72 dpi, as the printing lays it out.
    wxBitmap sheet(595, 842);
    wxMemoryDC dc(sheet);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxHtmlDCRenderer renderer;
    renderer.SetDC(&dc);
    // The sheet less a margin of 20 on each side: 595 - 40 is 555 and 842 - 40 is 802. Render
    // below starts at 20, 20 to match.
    renderer.SetSize(555, 802);
    renderer.SetHtmlText(tab_->BuildReportHtml());
    renderer.Render(20, 20, 0);
    EXPECT_GT(renderer.GetTotalHeight(), 300);
    // Frees the bitmap from the drawing context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    // Ink on the sheet: the tables were laid out.
    const wxImage image = sheet.ConvertToImage();
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        // Counts pixels with a red value below 100, enough to tell dark text and lines from the
        // white ground. The limit of 2000 is a loose lower bound, so small differences between
        // fonts do not matter.
        for (int x = 0; x < image.GetWidth(); ++x) dark += image.GetRed(x, y) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 2000);
    EXPECT_TRUE(image.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/oxygen_sensors_page.png",
                               wxBITMAP_TYPE_PNG));
}

// The graph is a fixed example and does not plot the sensor's readings, so delivering results must
// not change a single pixel of it.
TEST_F(OxygenSensorsTabTest, TheGraphIsTheSamePictureBeforeAndAfterResults) {
    host_->SetSize(wxSize(800, 600));
    // Lets the resize finish before the first picture, so that both are drawn at the same panel
    // size.
    PumpWindowEvents();
    const wxImage before = tab_->GetGraph()->RenderExample();
    ASSERT_TRUE(before.IsOk());
    O2Vehicle v;
    v.present = {0};
    v.withResults = {0};
    Deliver(v);
    PumpWindowEvents();
    const wxImage after = tab_->GetGraph()->RenderExample();
    ASSERT_TRUE(after.IsOk());
    // Fatal, because the byte count is taken from the first picture and memcmp would read past the
    // end of a smaller second one.
    ASSERT_EQ(before.GetSize(), after.GetSize());
    // wxImage keeps three bytes per pixel: red, green and blue.
    const size_t bytes = static_cast<size_t>(before.GetWidth()) * before.GetHeight() * 3;
    EXPECT_EQ(0, memcmp(before.GetData(), after.GetData(), bytes));
    // The panel shows it: the band's grey inside the graph on the screen.
    EXPECT_TRUE(diagtest::SaveScreenshot(tab_->GetGraph(), "oxygen_sensor_graph_panel.png"));
}

}  // namespace
