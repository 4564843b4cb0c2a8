// The needle of the dial and the analog meter: a triangle from two base points either side of
// the centre to the tip, or a line from the tip to the centre as wide as the triangle's base.
#ifndef ORV_GAUGES_CORE_GAUGE_NEEDLE_H
#define ORV_GAUGES_CORE_GAUGE_NEEDLE_H

#include <array>
#include <cstdint>

#include "dashboards/core/dashboard_drawing.h"
#include "gauges/core/gauge_info.h"

struct GaugeNeedle {
    double fraction = 0;
    double angle = 0;  // screen degrees of the tip
    // Base, tip, base.
    std::array<DashPoint, 3> points;
    bool line = false;      // any needle_type but 0: a line from the tip to the centre
    int32_t lineWidth = 0;  // the distance between the two base points
};

// The points about centre, at radii r (rx and ry in turn) of the gauge: the base points at
// r - (100 - width × length × 0.002) percent of r, the tip at length percent of r; the angles
// in degrees, turned into radians by radiansPerDegree. fraction and angle are left to the caller.
struct GaugeNeedleAngles {
    double base = 0, tip = 0, otherBase = 0;
};
GaugeNeedle GaugeNeedleAbout(const NeedleInfo& needle, DashPoint centre, double rx, double ry,
                             const GaugeNeedleAngles& degrees, double radiansPerDegree);

#endif
