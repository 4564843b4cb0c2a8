/*
 * Holds the constant tables from which the main frame's fixed tabs are made, and hands them out
 * through two getters. Each row pairs a tab with a factory that shares one signature, so a caller
 * can build the tabs in a loop without knowing their classes. Rows must stand in FixedTab order,
 * because the enum value serves as the index; the static_assert checks the number of rows, not
 * their order. Window ids repeat (21500 on three start pages, 18500 on two tabs), so the FixedTab
 * value tells tabs apart, not the id.
 */
#include "mainframe/fixed_tabs.h"

#include <iterator>

#include <wx/intl.h>

#include "mainframe/kestrix_frame.h"
#include "mainframe/placeholder_tabs.h"
#include "diagnostics/freeze_frame_data_frame.h"
#include "diagnostics/monitor_status_frame.h"
#include "diagnostics/owner_info_frame.h"
#include "diagnostics/oxygen_sensors_frame.h"
#include "diagnostics/tire_management_frame.h"
#include "diagnostics/trouble_code_frame.h"
#include "diagnostics/vehicle_info_frame.h"
#include "logging/data_view_frame.h"
#include "performance/dragstrip/drag_strip_frame.h"
#include "performance/dyno/dyno_frame.h"
#include "session/connection_info_frame.h"
#include "session/pid_config_frame.h"
#include "settings/start_pages.h"
#include "tools/alerts/alerts_frame.h"
#include "tools/console/console_frame.h"
#include "tools/terminal/obdii_terminal_frame.h"

namespace {

// The main frame's vehicle manager, asked for each time: the frame makes it after its tabs.
VehicleManager* TabsVehicleManager() {
    // Null when there is no main frame yet, so users of the lookup must be ready for null.
    KestrixFrame* frame = GetKestrixFrame();
    return frame != nullptr ? frame->GetVehicleManager() : nullptr;
}

// A wrapper of its own, since the factory signature has no room for the manager lookup this tab
// needs.
KestrixChildFrame* MakeVehicleInfoTab(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                      const wxSize& size) {
    auto* tab = new VehicleInfoFrame(frame, id, title, wxDefaultPosition, size);
    // Passes the function itself, not its result: a pointer fetched here would be read before the
    // manager exists.
    tab->SetVehicleManagerLookup(&TabsVehicleManager);
    return tab;
}

KestrixChildFrame* MakeOwnerInfoTab(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                    const wxSize& size) {
    auto* tab = new OwnerInfoFrame(frame, id, title, wxDefaultPosition, size);
    tab->SetVehicleManagerLookup(&TabsVehicleManager);
    return tab;
}

// clang-format off
const FixedTabDef kFixedTabs[] = {
    {kDiagnosticsStartTab, wxTRANSLATE("Diagnostics"), 21522, wxSize(600, 500), &DiagnosticsStartFrame::Make},
    {kPerformanceStartTab, wxTRANSLATE("Performance"), 21500, wxSize(600, 500), &PerformanceStartFrame::Make},
    {kDashboardsStartTab, wxTRANSLATE("Dashboards"), 21530, wxSize(600, 500), &DashboardsStartFrame::Make},
    {kToolsStartTab, wxTRANSLATE("Tools"), 21500, wxSize(600, 500), &ToolsStartFrame::Make},
    {kSettingsStartTab, wxTRANSLATE("Settings"), 21500, wxSize(600, 500), &SettingsStartFrame::Make},
    {kConsoleTab, wxTRANSLATE("Console"), 12000, wxSize(400, 300), &ConsoleFrame::Make},
    {kObdiiSettingsTab, wxTRANSLATE("OBD-II Settings"), 14000, wxSize(400, 300), &ConnectionInfoFrame::Make},
    {kVehicleInfoTab, wxTRANSLATE("Vehicle Info"), 15000, wxSize(400, 500), &MakeVehicleInfoTab},
    {kOwnerInfoTab, wxTRANSLATE("Owner Info"), 16000, wxSize(400, 300), &MakeOwnerInfoTab},
    {kDataViewTab, wxTRANSLATE("Data View"), 17000, wxSize(400, 300), &DataViewFrame::Make},
    {kMonitorStatusTab, wxTRANSLATE("Monitor Status"), 18500, wxSize(400, 300), &MonitorStatusFrame::Make},
    {kTroubleCodesTab, wxTRANSLATE("Trouble Codes"), 17500, wxSize(600, 500), &TroubleCodeFrame::Make},
    {kFreezeFrameDataTab, wxTRANSLATE("Freeze Frame Data"), 18000, wxSize(400, 300), &FreezeFrameDataFrame::Make},
    {kPidConfigTab, wxTRANSLATE("PID Config"), 13000, wxDefaultSize, &PidConfigFrame::Make},
    {kObdiiTerminalTab, wxTRANSLATE("OBD-II Terminal"), 19014, wxSize(400, 300), &ObdiiTerminalFrame::Make},
    {kDynoTab, wxTRANSLATE("Dyno"), 20500, wxSize(500, 600), &DynoFrame::Make},
    {kDragStripTab, wxTRANSLATE("Drag Strip"), 21018, wxSize(400, 300), &DragStripFrame::Make},
    {kOxygenSensorsTab, wxTRANSLATE("Oxygen Sensors"), 10057, wxSize(400, 300), &OxygenSensorsFrame::Make},
    {kAlertsTab, wxTRANSLATE("Alerts"), 10189, wxSize(400, 300), &AlertsFrame::Make},
    {kTireManagementTab, wxTRANSLATE("Tire Management"), 18500, wxSize(400, 300), &TireManagementFrame::Make},
};
// clang-format on
static_assert(std::size(kFixedTabs) == kFixedTabCount, "one entry per fixed tab");

// The fifteen tabs that are not start pages; a tab left out stays open. The order departs from
// build order: Oxygen Sensors, Alerts and Tire Management come before PID Config.
const FixedTab kInitiallyClosed[] = {
    kConsoleTab,        kObdiiSettingsTab, kVehicleInfoTab,     kOwnerInfoTab,     kDataViewTab,
    kMonitorStatusTab,  kTroubleCodesTab,  kFreezeFrameDataTab, kOxygenSensorsTab, kAlertsTab,
    kTireManagementTab, kPidConfigTab,     kObdiiTerminalTab,   kDynoTab,          kDragStripTab,
};

}  // namespace

// Static storage, not to be freed; valid indexes run from 0 to kFixedTabCount - 1.
const FixedTabDef* GetFixedTabTable() { return kFixedTabs; }

// The array has no end marker, so callers must stop at count, which is overwritten here with 15.
const FixedTab* GetInitiallyClosedTabs(size_t& count) {
    count = std::size(kInitiallyClosed);
    return kInitiallyClosed;
}
