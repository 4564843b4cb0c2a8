// What the monitor status tab shows, as plain functions: the twelve monitors' grid places and
// names, the text and background of each monitor state, and the printable page of both grids.
// Texts are translated through the current catalog.
#ifndef ORV_DIAGNOSTICS_CORE_MONITOR_STATUS_TEXTS_H
#define ORV_DIAGNOSTICS_CORE_MONITOR_STATUS_TEXTS_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "graphics/rgba_color.h"

// Rows of the two grids: the four continuous monitors are the record's entries 0 to 3, the
// eight non-continuous ones its entries 4 to 11.
enum : uint32_t {
    kContinuousMonitorCount = 4,
    kNonContinuousMonitorCount = 8,
    kMonitorRecordCount = kContinuousMonitorCount + kNonContinuousMonitorCount,
};

// The English name of the record's entry (translate it to show it); empty past entry 11.
const char* MonitorName(uint32_t index);

// A status cell: "N/A" on white for no data (0) and for any value outside 1 to 3, "Not
// Supported" on white, "Complete" on green, "Incomplete" on red.
struct MonitorStateLook {
    wxString Text;
    RgbaColor Background;
};
MonitorStateLook LookOfMonitorState(int32_t state);

// One grid row as shown: name and status text.
struct MonitorRow {
    wxString Name;
    wxString Status;
};

// The printable page of the continuous and the non-continuous grid, in grid order. Cell texts
// are escaped, so the page prints what the grids show.
wxString BuildMonitorStatusReportHtml(const std::vector<MonitorRow>& continuous,
                                      const std::vector<MonitorRow>& nonContinuous);

#endif
