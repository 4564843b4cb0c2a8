// The round dial's geometry without a display, in the coordinates of the gauge's area: the
// face's pie polygon, each colour band's polygon, every tick's two ends with the large ticks'
// label boxes, the needles' points and the pivot's box. Angles are screen degrees, 0 pointing
// right and growing clockwise; a setting's angle s lies at s + 90. The renderer draws what
// these return.
#ifndef ORV_GAUGES_CORE_DIAL_GEOMETRY_H
#define ORV_GAUGES_CORE_DIAL_GEOMETRY_H

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "dashboards/core/dashboard_drawing.h"
#include "gauges/core/gauge_info.h"
#include "gauges/core/gauge_needle.h"
#include "gauges/core/gauge_ticks.h"

constexpr int kDialFacePointCount = 64;
constexpr int kDialBandPointCount = 64;

// The face's and ticks' radii are the half sizes less border_offset; needles and pivot keep
// the half sizes.
struct DialFrame {
    int32_t hw = 0, hh = 0;
    DashPoint centre;
    int32_t rx = 0, ry = 0;
    double eff = 0;         // the part of the sweep that carries the scale, in degrees
    double scaleStart = 0;  // the screen angle of the scale's start
};
DialFrame DialFrameOf(const GaugeInfo& gauge);

// The centre, then 63 points along the arc.
std::array<DashPoint, kDialFacePointCount> DialFacePoints(const GaugeInfo& gauge);
// The outer edge forwards, then the inner edge backwards; meaningful when GaugeBandIsDrawn.
std::array<DashPoint, kDialBandPointCount> DialBandPoints(const GaugeInfo& gauge, int band);

// From the rim inwards by tick_length percent of the radius.
using DialTick = GaugeRadialTick;
// Every tick in drawing order: large tick i, then (from i = 1) the medium and small ticks of
// the interval before it. Each count is bounded by kGaugeMaxTickCount; no large interval
// draws no ticks at all.
void ForEachDialTick(const GaugeInfo& gauge, const std::function<void(const DialTick&)>& visit);
std::vector<DialTick> DialTickList(const GaugeInfo& gauge);

using DialNeedle = GaugeNeedle;
DialNeedle DialNeedleGeometry(const GaugeInfo& gauge, int needle, double value);

// The pivot disc's bounding box, sized by the main needle's width.
DashRect DialPivotBox(const GaugeInfo& gauge);

#endif
