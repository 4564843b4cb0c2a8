// The Tire Management, Vehicle Info and Owner Info tabs in the running program: the frame's
// connection check before a tab's read, the tire read through the real worker over the
// simulated ELM327, the vehicle tab after the connection's steps, and the report header the
// frame answers from the fleet database.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/main_frame_rules.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "diagnostics/freeze_frame_data_frame.h"
#include "diagnostics/monitor_status_frame.h"
#include "diagnostics/owner_info_frame.h"
#include "diagnostics/oxygen_sensors_frame.h"
#include "diagnostics/tire_management_frame.h"
#include "diagnostics/tire_pressure_display_panel.h"
#include "diagnostics/trouble_code_frame.h"
#include "diagnostics/vehicle_info_frame.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"

namespace {

using progtest::Utf8;

// The order matters: the refresh test compares the requested ids with this list entry by entry,
// and the built result pairs entry i with numbers[i]. The five pressures come first, then the five
// TRANSID entries, each group in the order LF, RF, LR, RR, SPR. The right rear tire therefore has
// its pressure at index 3 (8 psi) and its id at index 8 (1004).
const std::vector<std::string> kTireIds = {"TIRE_PRES_LF",    "TIRE_PRES_RF",    "TIRE_PRES_LR",
                                           "TIRE_PRES_RR",    "TIRE_PRES_SPR",   "TIRE_TRANSID_LF",
                                           "TIRE_TRANSID_RF", "TIRE_TRANSID_LR", "TIRE_TRANSID_RR",
                                           "TIRE_TRANSID_SPR"};

// Gives "red,green,blue" in decimal, for example "255,127,0", so a mismatch can be read straight
// from the test output.
std::string VehicleRgb(const RgbaColor& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// The colours come back as left front, right front, left rear, right rear, the order of the first
// four entries of kTireIds. The expected colour lists depend on this order.
std::vector<std::string> TireColors(TireManagementFrame* tab) {
    const TirePressureDisplayPanel* panel = tab->GetDisplayPanel();
    return {VehicleRgb(panel->leftFrontColor), VehicleRgb(panel->rightFrontColor),
            VehicleRgb(panel->leftRearColor), VehicleRgb(panel->rightRearColor)};
}

// The commands queued for the worker, taken out of the queue, as names with their payload.
std::vector<std::string> TakeCommands() {
    // Reading empties the queue, so a second call right after the first returns nothing. The tests
    // use this both to drop earlier commands and to see just what one click queued.
    std::vector<std::string> out;
    while (wxEvent* command = PopObdiiCommand()) {
        const wxEventType type = command->GetEventType();
        // The payload can only be reached through the concrete event class, so this command is
        // recognised by a cast; the others are told apart by their event type alone.
        if (auto* scan = dynamic_cast<ScanPidByDataIdCommandEvent*>(command)) {
            std::string text = "data-ids:" + Utf8(scan->GetStatusText());
            for (const wxString& id : scan->GetDataIds()) text += "|" + Utf8(id);
            out.push_back(text);
        } else if (type == EVT_CMD_SCAN_TROUBLE_CODES) {
            out.push_back("scan-codes");
        } else if (type == EVT_CMD_READ_TROUBLE_CODE_INFO) {
            out.push_back("code-info");
        } else {
            // An unexpected command still leaves an entry, so a check for an empty or exact list
            // fails instead of missing it.
            out.push_back("other");
        }
        // The popped event belongs to this loop. Its texts were copied into strings above, so
        // nothing in the result refers to it any more.
        delete command;
    }
    return out;
}

using VehicleTabsProgramTest = progtest::DiagnosticProgramTest;

// Not connected (and no worker to take the commands): each tab's read asks the frame, whose
// question is answered by the row; with OK the frame runs Connect (its dialog cancelled here)
// and only the reads that go on after a connection are queued.
TEST_F(VehicleTabsProgramTest, ATabsReadWhileNotConnectedAsksForTheConnectionFirst) {
    MakeFrame();
    ASSERT_FALSE(IsObdiiConnected());
    // Drops anything queued while the frame was made, so that the first click is judged by its own
    // commands.
    TakeCommands();
    // Built in the form TakeCommands gives a data-id scan: the status text, then each id after a
    // bar.
    std::string tireScan = "data-ids:Reading Tire Information...";
    for (const std::string& id : kTireIds) tireScan += "|" + id;
    // afterOk lists, in queue order, the commands expected once the connect dialog has been
    // cancelled. An empty list means that this button queues nothing in that case.
    const struct {
        const char* name;
        FixedTab tab;
        int button;
        std::vector<std::string> afterOk;
    } reads[] = {
        {"tire refresh", kTireManagementTab, TireManagementFrame::kRefreshButtonId, {tireScan}},
        {"codes read", kTroubleCodesTab, TroubleCodeFrame::kIdRead, {"scan-codes", "code-info"}},
        {"codes clear", kTroubleCodesTab, TroubleCodeFrame::kIdClear, {}},
        {"monitor read", kMonitorStatusTab, MonitorStatusFrame::kReadButtonId, {}},
        {"freeze frame read", kFreezeFrameDataTab, FreezeFrameDataFrame::kReadButtonId, {}},
        {"oxygen sensors read", kOxygenSensorsTab, OxygenSensorsFrame::kReadButtonId, {}},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        wxWindow* tab = frame_->GetFixedTab(read.tab);
        ASSERT_NE(nullptr, tab);
        // Both answers run on the same tab. The log is cleared and the queue drained in each
        // round, so the OK round sees nothing left from the Cancel round.
        for (const int answer : {wxID_CANCEL, wxID_OK}) {
            log_.clear();
            commandPrompts_.connectionAnswer = answer;
            Click(tab, read.button);
            if (answer == wxID_CANCEL) {
                EXPECT_EQ(std::vector<std::string>{"connection-required"}, log_);
                EXPECT_TRUE(TakeCommands().empty());
            } else {
                EXPECT_EQ((std::vector<std::string>{"connection-required", "connect-dialog"}),
                          log_);
                EXPECT_EQ(read.afterOk, TakeCommands());
            }
        }
    }
    // The questions so far went through commandPrompts_, so no dialog of the program may have been
    // recorded. The streamed front() is evaluated only when the check fails, and then the list has
    // an entry.
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.front();

    // Without the test's prompts the question is the program's own dialog (cancelled here).
    SetCommandPrompts(nullptr);
    Click(frame_->GetFixedTab(kTireManagementTab), TireManagementFrame::kRefreshButtonId);
    EXPECT_EQ(std::vector<std::string>{"Connection Required"}, dialogs_.shown);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(VehicleTabsProgramTest, TireRefreshThroughTheWorkerFailsEveryIdThenABuiltResultFillsIt) {
    // A fatal failure inside a helper returns only from the helper; this wrapper ends the test as
    // well, so it does not go on without a connection.
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(AddVehicle(""), 6));
    auto* tab = Tab<TireManagementFrame>(kTireManagementTab);
    ASSERT_NE(nullptr, tab);
    frame_->ActivateTab(tab);
    // Each result event adds one inner list to ids and one to flags, so the outer size counts the
    // results received.
    std::vector<std::vector<std::string>> ids;
    std::vector<std::vector<int>> flags;
    tab->Bind(wxEventTypeTag<PidScanResultEvent>(EVT_PID_SCAN_RESULT),
              [&](PidScanResultEvent& result) {
                  ids.emplace_back();
                  for (const wxString& id : result.GetDataIds()) ids.back().push_back(Utf8(id));
                  flags.emplace_back();
                  for (uint32_t i = 0; i < result.GetSuccessFlags().Count(); ++i) {
                      flags.back().push_back(*result.GetSuccessFlags().ItemPtr(i));
                  }
                  // Without Skip the event would stop at this recorder, and the tab's own handler
                  // would not get the result to show.
                  result.Skip();
              });
    // Remembers where the log stands, so that entries made while connecting do not count towards
    // this click.
    const size_t from = log_.size();
    Click(tab, TireManagementFrame::kRefreshButtonId);
    ASSERT_TRUE(PumpUntil([&] { return !ids.empty(); }));
    // The wait ends at the first result. Handling what is still pending lets a second result show
    // up in the size check that follows.
    Pump();
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(kTireIds, ids[0]);
    // Ten flags of 0: every id was asked for and came back as not read, which is why the labels
    // below show their placeholders.
    EXPECT_EQ(std::vector<int>(10, 0), flags[0]);
    EXPECT_EQ((std::vector<std::string>{"status:Reading Tire Information..."}),
              Since(from, {"status:Reading Tire Information..."}));
    EXPECT_TRUE(std::find(log_.begin() + from, log_.end(), "connection-required") == log_.end());
    for (TirePosition tire : {kTireRightFront, kTireLeftFront, kTireLeftRear, kTireRightRear}) {
        EXPECT_EQ("N/A", Utf8(tab->GetPressureText(tire)->GetLabel())) << tire;
        EXPECT_EQ("ID: <unknown>", Utf8(tab->GetIdText(tire)->GetLabel())) << tire;
    }
    // After a failed read all four tires have the same grey.
    EXPECT_EQ(std::vector<std::string>(4, "192,192,192"), TireColors(tab));

    // A result as a vehicle with tire monitoring would give it: 32, 32, 16 and 8 psi.
    PidValueArray values;
    wxArrayString dataIds;
    CharArray read;
    const double numbers[] = {32, 32, 16, 8, 60, 1001, 1002, 1003, 1004, 1005};
    // The three arrays run in parallel, entry i of each describing the same id, so they must grow
    // together in this loop.
    for (size_t i = 0; i < kTireIds.size(); ++i) {
        ObdiiPidValue value;
        value.PidValueType = ObdiiPidValue::kTypeNumber;
        value.EnglishValue = numbers[i];
        value.MetricValue = numbers[i];
        values.Add(value, 1);
        dataIds.Add(wxString::FromUTF8(kTireIds[i]));
        read.Add(1);
    }
    PidScanResultEvent result(values, dataIds, read);
    // ProcessEvent runs the handlers before it returns, so the labels can be checked without
    // pumping. The recorder bound above is still attached and takes this result too.
    tab->GetEventHandler()->ProcessEvent(result);
    EXPECT_EQ("32 psi", Utf8(tab->GetPressureText(kTireLeftFront)->GetLabel()));
    EXPECT_EQ("ID: 1004", Utf8(tab->GetIdText(kTireRightRear)->GetLabel()));
    // In TireColors order: 32 and 32 psi give green, 16 gives yellow and 8 gives orange. The fifth
    // pressure, 60, has no place among these four colours.
    EXPECT_EQ((std::vector<std::string>{"0,255,0", "0,255,0", "255,255,0", "255,127,0"}),
              TireColors(tab));
    EXPECT_TRUE(Screenshot("program_tire_management.png"));
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(VehicleTabsProgramTest, TheVehicleTabShowsTheSimulatorsVinOnceTheConnectStepsRebuildIt) {
    const int32_t key = AddVehicle("");
    // The VIN the tab shows when the after-connect steps ask for the PID table, right after
    // they had the tab rebuilt and before any later notification could reload it.
    std::string vinAtRebuild = "(not asked)";
    // Declared before the hook, which captures it by reference, and set once the frame exists. The
    // hook reads it only after a message has been counted.
    VehicleInfoFrame* tab = nullptr;
    onCommand = [&](const std::string& name) {
        // Takes the VIN once, at the first PID table request after the message. Storing any other
        // text, even an empty one, replaces the marker and closes the condition; if the request
        // never comes, the marker itself fails the comparison below.
        if (name == "pid-table" && Count("message") == 1 && vinAtRebuild == "(not asked)") {
            vinAtRebuild = Utf8(tab->GetText(VehicleInfoFrame::kVinId)->GetValue());
        }
    };
    // The key must be stored before the frame is initialized, because the start-up selection takes
    // the vehicle from it.
    settings_->SetLastSelectedVehicleKey(key);
    ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
    MakeFrame();
    tab = Tab<VehicleInfoFrame>(kVehicleInfoTab);
    ASSERT_NE(nullptr, tab);
    frame_->Initialize();
    // The start-up selection loaded the vehicle, whose row has no VIN yet.
    EXPECT_EQ("", Utf8(tab->GetText(VehicleInfoFrame::kVinId)->GetValue()));
    EXPECT_EQ(" - 2004 Make Model Sedan", Utf8(frame_->GetStatusBar()->GetStatusText(2)));

    // Forgets the start-up entries, so the counts awaited below come from this connection.
    log_.clear();
    frame_->OnConnect(false);
    ASSERT_TRUE(PumpUntil([&] { return Count("message") == 1 && Count("cmd:pid-table") >= 1; }));
    // Two checks of the same VIN: the first proves it was there at the rebuild, the second that it
    // is still shown now. The second alone would also pass if a later reload had filled it in.
    EXPECT_EQ(vehicle_.Vin(), vinAtRebuild);
    EXPECT_EQ(vehicle_.Vin(), Utf8(tab->GetText(VehicleInfoFrame::kVinId)->GetValue()));
    EXPECT_EQ("2004", Utf8(tab->GetText(VehicleInfoFrame::kYearId)->GetValue()));
    // Filling the fields from the vehicle's row must not count as an edit by the user.
    EXPECT_FALSE(tab->IsModified());
    EXPECT_EQ(" - 2004 Make Model Sedan", Utf8(frame_->GetStatusBar()->GetStatusText(2)));
    // The pictures once the validation's status dialog has gone.
    ASSERT_NO_FATAL_FAILURE(WaitForPidValidation());
    Pump();
    frame_->ActivateTab(tab);
    EXPECT_TRUE(Screenshot("program_vehicle_info.png"));

    auto* owner = Tab<OwnerInfoFrame>(kOwnerInfoTab);
    ASSERT_NE(nullptr, owner);
    frame_->ActivateTab(owner);
    EXPECT_TRUE(Screenshot("program_owner_info.png"));
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.front();
}

TEST_F(VehicleTabsProgramTest, TheReportHeaderNamesTheOwnerAndVehicleSelectedInTheManager) {
    const int32_t key = AddVehicle("");
    {
        // The inner block ends the life of this database object before the frame is made.
        FleetDatabase db;
        ASSERT_EQ(0, db.Open(BaseString((folder_ + "/fleet.db").c_str()),
                             kFleetOpenCreate | kFleetOpenUpgrade));
        // The name holds characters that are special in HTML. It must come back unchanged in the
        // report data and escaped only in the header built from it.
        ASSERT_EQ(0, db.SetOwnerName(static_cast<uint32_t>(key), "Jo <Smith> & Co"));
        ASSERT_EQ(0, db.SetRegistration(static_cast<uint32_t>(key), "AB-123"));
    }
    settings_->SetLastSelectedVehicleKey(key);
    MakeFrame();
    frame_->Initialize();
    // The host a tab's printout asks.
    KestrixTabHost* host = TabHostOf(frame_->GetFixedTab(kTroubleCodesTab));
    // The tab finds its host through its window, and that host must be the frame itself.
    ASSERT_EQ(static_cast<KestrixTabHost*>(frame_), host);
    const ReportVehicle vehicle = host->GetReportVehicle();
    EXPECT_EQ("Jo <Smith> & Co", Utf8(vehicle.OwnerName));
    EXPECT_EQ("2004 Make Model Sedan (AB-123)", Utf8(BuildReportVehicleText(vehicle)));
    const std::string header = Utf8(BuildReportHeaderHtml(vehicle));
    EXPECT_NE(std::string::npos, header.find("Jo &lt;Smith&gt; &amp; Co")) << header;

    // No vehicle selected: an empty header.
    frame_->GetVehicleManager()->SelectVehicle(kNoVehicleKey);
    // The host is asked again because the earlier vehicle is a copy that does not follow the
    // selection. Joining both texts checks them at once, since the result is empty only if each
    // part is.
    const ReportVehicle none = host->GetReportVehicle();
    EXPECT_EQ("", Utf8(none.OwnerName + BuildReportVehicleText(none)));
}

}  // namespace
