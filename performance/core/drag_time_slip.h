// The time slip as one HTML page in the style of a printed drag-strip slip: a white card with
// a black frame, the edition's logo, the title, the date and time of the run and one row per
// result in the chosen unit system. The same page is shown on screen (grey around the card),
// printed and exported as an image (white around it); and the pixel scale of that export.
#ifndef ORV_PERFORMANCE_CORE_DRAG_TIME_SLIP_H
#define ORV_PERFORMANCE_CORE_DRAG_TIME_SLIP_H

#include <wx/string.h>

#include "performance/core/drag_run.h"

// The page of the slip. printColours: a white page, else the screen's grey; metric: the
// metric rows, else the English ones (the reaction time is in both). The date and time are
// the slip's stamp in local time.
wxString BuildTimeSlipHtml(const TimeSlip& slip, bool printColours, bool metric,
                           const wxString& productName);

// The scale at which a page laid out at pageWidth x pageHeight on screen fills an image of
// width x height: the smaller of the two ratios. A page never laid out (a side of 0, the tab
// never shown) renders at scale 1.
double TimeSlipExportScale(int width, int height, int pageWidth, int pageHeight);

#endif
