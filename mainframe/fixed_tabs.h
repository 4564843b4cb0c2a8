// The main frame's fixed tabs: the five start pages and the fifteen tabs built once at start,
// in build order, each with its title, window id, initial size and the function that makes it.
// A tab whose window class is not built yet is made as a placeholder page.
#ifndef ORV_MAINFRAME_FIXED_TABS_H
#define ORV_MAINFRAME_FIXED_TABS_H

#include <cstddef>

#include <wx/gdicmn.h>

class KestrixChildFrame;
class wxAuiMDIParentFrame;

// Build order; the index of a tab in the frame's fixed-tab list.
enum FixedTab : int {
    kDiagnosticsStartTab,
    kPerformanceStartTab,
    kDashboardsStartTab,
    kToolsStartTab,
    kSettingsStartTab,
    kConsoleTab,
    kObdiiSettingsTab,
    kVehicleInfoTab,
    kOwnerInfoTab,
    kDataViewTab,
    kMonitorStatusTab,
    kTroubleCodesTab,
    kFreezeFrameDataTab,
    kPidConfigTab,
    kObdiiTerminalTab,
    kDynoTab,
    kDragStripTab,
    kOxygenSensorsTab,
    kAlertsTab,
    kTireManagementTab,
    kFixedTabCount
};

// Makes the tab as a page of the frame with the translated title, the id and the size.
using FixedTabFactory = KestrixChildFrame* (*)(wxAuiMDIParentFrame* frame, int id,
                                               const wxString& title, const wxSize& size);

struct FixedTabDef {
    FixedTab Tab;
    const char* Title;  // English; translated when the tab is made
    int WindowId;
    wxSize Size;
    FixedTabFactory Factory;
};

// The twenty tabs in build order.
const FixedTabDef* GetFixedTabTable();
// The tabs CreateTabs takes out of the notebook again after building, in that order.
const FixedTab* GetInitiallyClosedTabs(size_t& count);

#endif
