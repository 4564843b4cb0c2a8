// The drag-strip tab's rules over a run and its host, without a display: the staging tick that
// steps the tree through the countdown, the ambers and green and takes the lamp stamps; the
// status texts of time, speed and distance; the change of the unit system.
#ifndef ORV_PERFORMANCE_CORE_DRAG_STAGING_H
#define ORV_PERFORMANCE_CORE_DRAG_STAGING_H

#include <wx/string.h>

#include "performance/core/drag_run.h"

// One tick of the staging timer (host is the run's): nothing outside a drag strip session;
// else the light state goes up by one until green, the third amber and green stamped as they
// light, and the status is updated, also once green.
void DragStagingTick(DragRun& run, DragRunHost& host);

struct DragStatusTexts {
    wxString Time;
    wxString Speed;
    wxString Distance;
};

// The status line: the live time since the run-clock start, the current sample's speed and
// the distance covered, in the unit system; zeros while the clock has not started.
DragStatusTexts BuildDragStatusTexts(const DragRun& run, bool metric);

// After the unit system changed: outside a drag strip session the run clock is stopped so the
// status shows zeros; during one only the units change. Then the status and the slip again.
void DragUnitSystemChanged(DragRun& run, DragRunHost& host);

#endif
