/*
 * Places a needle's corners at polar positions about a centre and measures its base for the line
 * form. GaugeNeedleAbout derives the radii, then NeedlePolar turns each into whole pixels through
 * GaugeCoordinate.
 */
#include "gauges/core/gauge_needle.h"

#include <cmath>

#include "gauges/core/gauge_rules.h"

namespace {

DashPoint NeedlePolar(DashPoint centre, double radians, double rx, double ry) {
    return DashPoint{
        GaugeCoordinate(static_cast<double>(centre.x) + GaugeCoordinate(std::cos(radians) * rx)),
        GaugeCoordinate(static_cast<double>(centre.y) + GaugeCoordinate(std::sin(radians) * ry))};
}

}  // namespace

GaugeNeedle GaugeNeedleAbout(const NeedleInfo& needle, DashPoint centre, double rx, double ry,
                             const GaugeNeedleAngles& degrees, double radiansPerDegree) {
    // With width 10, length 80 and rx 200, base is 98.4 and bx is 3.2, while tx is 160.
    const double base = 100 - needle.width * needle.length * 0.002;
    const double bx = rx - base * rx * 0.01, by = ry - base * ry * 0.01;
    const double tx = rx - (100 - needle.length) * rx * 0.01;
    const double ty = ry - (100 - needle.length) * ry * 0.01;
    GaugeNeedle result;
    result.points[0] = NeedlePolar(centre, degrees.base * radiansPerDegree, bx, by);
    result.points[1] = NeedlePolar(centre, degrees.tip * radiansPerDegree, tx, ty);
    result.points[2] = NeedlePolar(centre, degrees.otherBase * radiansPerDegree, bx, by);
    result.line = needle.needle_type != 0;
    // The distance uses the already truncated points and is truncated again, so base points at (0,
    // 0) and (3, 3) give 4.
    const double dx = static_cast<double>(result.points[2].x) - result.points[0].x;
    const double dy = static_cast<double>(result.points[2].y) - result.points[0].y;
    result.lineWidth = GaugeCoordinate(std::sqrt(dy * dy + dx * dx));
    return result;
}
