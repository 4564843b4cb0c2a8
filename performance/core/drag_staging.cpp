/*
 * Drives the staging tree by timer ticks and turns the state of the run into status texts. The
 * tick writes the lamp stamps into the run, and the texts then read the run back, with a run start
 * of 0 meaning that the clock stands still.
 */
#include "performance/core/drag_staging.h"

#include <wx/intl.h>

#include "app/core/obdii_worker.h"

namespace {

const double kStagingFeetToMetres = 0.3048;
const double kStagingFeetToMiles = 0.0001893939393939394;  // 1 / 5280

}  // namespace

void DragStagingTick(DragRun& run, DragRunHost& host) {
    if (host.GetLoggingSessionType() != kLogSessionDragStripRun) return;
    const int state = host.GetLightState();
    // State 2 becomes 3 and stamps the third amber, 3 becomes 4 and stamps green. At 4 the block
    // is skipped, so later ticks cannot move the green stamp.
    if (state < kDragLightsGreen) {
        const int next = state + 1;
        if (next == kDragLightsThirdAmber) run.StampThirdAmber();
        if (next == kDragLightsGreen) run.StampGreen();
        host.SetLightState(next);
    }
    host.UpdateDragStatus();
}

DragStatusTexts BuildDragStatusTexts(const DragRun& run, bool metric) {
    double seconds = 0.0, speed = 0.0, distance = 0.0;
    if (run.GetRunStartTime() != 0) {
        seconds = run.LiveElapsedSeconds();
        const double feet = run.GetDistanceTravelledInFeet();
        speed = metric ? run.GetCurrentSample().MetricValue : run.GetCurrentSample().EnglishValue;
        // A quarter mile, 1320 feet, shows as 402.3 meters or 0.250 miles.
        distance = metric ? feet * kStagingFeetToMetres : feet * kStagingFeetToMiles;
    }
    DragStatusTexts texts;
    texts.Time = wxString::Format(_("%.3f sec"), seconds);
    texts.Speed = wxString::Format(metric ? _("%.1f kmh") : _("%.3f mph"), speed);
    texts.Distance = wxString::Format(metric ? _("%.1f meters") : _("%.3f miles"), distance);
    return texts;
}

void DragUnitSystemChanged(DragRun& run, DragRunHost& host) {
    if (host.GetLoggingSessionType() != kLogSessionDragStripRun) run.ClearRunStart();
    host.UpdateDragStatus();
    host.RefreshTimeSlip();
}
