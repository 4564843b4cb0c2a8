// The analog meter's geometry without a display, in the coordinates of the gauge's area: the
// pivot, which lies about a radius from the area's centre and may lie at or beyond the area's
// edge; the arc and the outer border about it; the colour bands mirrored outside the arc; the
// ticks standing outside the arc with the large ticks' labels; the needles and the pivot box.
// Angles are screen degrees, 0 pointing right and growing clockwise.
#ifndef ORV_GAUGES_CORE_ANALOG_GEOMETRY_H
#define ORV_GAUGES_CORE_ANALOG_GEOMETRY_H

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "dashboards/core/dashboard_drawing.h"
#include "gauges/core/gauge_info.h"
#include "gauges/core/gauge_needle.h"
#include "gauges/core/gauge_ticks.h"

// Degrees to radians for everything of the meter but its bands: pi in single precision over
// 180. The bands use kDashDegreesToRadians, like the dial.
constexpr double kAnalogDegreesToRadians = 0.017453293005625408;

constexpr int kAnalogArcPointCount = 65;
constexpr int kAnalogBandPointCount = 64;

struct AnalogFrame {
    double rx = 0, ry = 0;  // the radii: analog_meter_radius percent of the half sizes
    DashPoint pivot;
    double arcStart = 0, arcEnd = 0;  // screen degrees, centred on the way back from the pivot
};
AnalogFrame AnalogFrameOf(const GaugeInfo& gauge);
DashPoint GetAnalogMeterPivot(const GaugeInfo& gauge);

// The arc's 65 points from its start to its end; the outer border's run along the large ticks'
// outer ends.
std::array<DashPoint, kAnalogArcPointCount> AnalogArcPoints(const GaugeInfo& gauge);
std::array<DashPoint, kAnalogArcPointCount> AnalogOuterBorderPoints(const GaugeInfo& gauge);
// The band's edge at 1 + (100 - outer_width) percent of the radius forwards, then the edge at
// 1 + (100 - inner_width) percent backwards; meaningful when GaugeBandIsDrawn.
std::array<DashPoint, kAnalogBandPointCount> AnalogBandPoints(const GaugeInfo& gauge, int band);

// From the arc outwards by tick_length percent of the radius.
using AnalogTick = GaugeRadialTick;
// Every tick in drawing order: large tick i, then (from i = 1) the medium and small ticks of
// the interval before it. No large intervals: no ticks.
void ForEachAnalogTick(const GaugeInfo& gauge, const std::function<void(const AnalogTick&)>& visit);
std::vector<AnalogTick> AnalogTickList(const GaugeInfo& gauge);

using AnalogNeedle = GaugeNeedle;
AnalogNeedle AnalogNeedleGeometry(const GaugeInfo& gauge, int needle, double value);

// The pivot disc's bounding box, sized by the main needle's width.
DashRect AnalogPivotBox(const GaugeInfo& gauge);

#endif
