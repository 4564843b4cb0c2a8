// The rules every gauge renderer shares, without a display: the bound on the tick counts, the
// needles' values and fractions, which colour bands are drawn, the tick labels' values, and the
// text of each text area through the checked item formatter.
#ifndef ORV_GAUGES_CORE_GAUGE_RULES_H
#define ORV_GAUGES_CORE_GAUGE_RULES_H

#include <cstdint>

#include <wx/string.h>

#include "gauges/core/gauge_info.h"

// The settings dialog's largest tick count; a stored count above it is drawn as it.
constexpr uint32_t kGaugeMaxTickCount = 100;
uint32_t BoundedTickCount(uint32_t count);

// What the text areas and needles show, read at draw time.
struct GaugeTextValues {
    wxString title, units;  // the parameter's title and units texts
    wxString currentText;   // the current value as text (the digital gauge's value area)
    double current = 0, minimum = 0, maximum = 0, average = 0;
};
// The parameter's texts and values from the current log file and PID configuration.
GaugeTextValues ReadGaugeTextValues(const DashboardParameter& parameter);

// Whether the area has both sides; a gauge without draws only its background.
bool GaugeAreaHasSize(const GaugeInfo& gauge);

// The value needle n shows: current, minimum, maximum or average.
double GaugeNeedleValue(const GaugeTextValues& values, int needle);
// The value clamped into the range (a value that is not a number to its minimum), as a fraction
// of the range; 0 for a zero or non-finite range.
double GaugeNeedleFraction(const GaugeInfo& gauge, double value);
// An active band inside a finite, non-empty range whose maximum is above its minimum.
bool GaugeBandIsDrawn(const GaugeInfo& gauge, int band);
// Large tick i of count intervals, divided by the multiplier (undivided for a multiplier of 0).
double GaugeTickLabelValue(const GaugeInfo& gauge, uint32_t i, uint32_t count);

// A text area's text: the title and units areas format texts, the multiplier area the
// multiplier as a signed integer, the value areas doubles (the digital gauge's value area the
// value text). A format that does not suit its argument gives the plain value.
wxString GaugeAreaText(const GaugeInfo& gauge, int area, const GaugeTextValues& values);
wxString GaugeTickLabelText(const GaugeInfo& gauge, double labelValue);

// A coordinate as an integer, truncated toward zero; one that is not a number is 0 and a huge
// one is held at +-kGaugeCoordinateLimit, so that adding a centre cannot overflow.
constexpr int32_t kGaugeCoordinateLimit = 1 << 24;
int32_t GaugeCoordinate(double value);

#endif
