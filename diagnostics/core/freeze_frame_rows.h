// What the freeze frame tab shows, as plain functions: the six cells of a value's grid row and
// the printable page of the grid. Texts are translated through the current catalog.
#ifndef ORV_DIAGNOSTICS_CORE_FREEZE_FRAME_ROWS_H
#define ORV_DIAGNOSTICS_CORE_FREEZE_FRAME_ROWS_H

#include <vector>

#include <wx/string.h>

#include "engine/core/obdii_pid_value.h"

class PidConfiguration;

enum : int {
    kFreezeFramePidColumn,
    kFreezeFrameNameColumn,
    kFreezeFrameEnglishValueColumn,
    kFreezeFrameEnglishUnitsColumn,
    kFreezeFrameMetricValueColumn,
    kFreezeFrameMetricUnitsColumn,
    kFreezeFrameColumnCount
};

// The English title of a column (translate it to show it).
const char* FreezeFrameColumnTitle(int column);
// Whether the column's cells are right-aligned (the two value columns).
bool IsFreezeFrameValueColumn(int column);

struct FreezeFrameRow {
    wxString Cells[kFreezeFrameColumnCount];
};

// The row of a value with the configuration's description of its PID: unique id, name, the
// English value and units, the metric value and units, numbers with the description's
// precisions. A value without a description (or without a configuration) shows its own
// unique id, empty name and unit cells, and numbers as "%g".
FreezeFrameRow BuildFreezeFrameRow(const ObdiiPidValue& value, const PidConfiguration* pids);

// The printable page of the rows in grid order. Cell texts are escaped, so the page prints
// what the grid shows.
wxString BuildFreezeFrameReportHtml(const std::vector<FreezeFrameRow>& rows);

#endif
