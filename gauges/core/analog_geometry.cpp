/*
 * Turns a gauge's stored percentages and angles into pixel positions for an analog meter.
 * AnalogFrameOf is the root: it yields the pivot, the two radii and the arc's end angles, and the
 * arc, bands, ticks, needles and pivot box derive their points from it. The frame is worked out
 * afresh in each call and nothing is cached, so a changed setting takes effect with the next call.
 * The separate x and y radii make the meter an ellipse when the area is not square.
 */
#include "gauges/core/analog_geometry.h"

#include <cmath>

#include "gauges/core/gauge_rules.h"
#include "gauges/core/gauge_ticks.h"

namespace {

// 1/64: the arc's 65 points span the sweep; 1/31: a band edge's 32 points.
constexpr double kAnalogArcStep = 0.015625;
constexpr double kAnalogBandStep = 0.03225806451612903;

// Weighted this way, the result is exactly a at t = 0 and exactly b at t = 1. As 64 steps of 1/64
// make exactly 1, the last arc point falls on the end angle without rounding drift.
double AnalogLerp(double a, double b, double t) { return (1 - t) * a + t * b; }

// The pivot plus (trunc(cos × rx), trunc(sin × ry)) at radians a.
DashPoint AnalogPolar(const AnalogFrame& frame, double a, double rx, double ry) {
    // The offset is cut to whole pixels before the pivot is added, whereas AnalogMakeTick cuts the
    // sum. With the pivot at 100 and an offset of -10.6 this gives 90 but a tick end gives 89, so
    // the arc and a tick's foot can lie one pixel apart.
    return DashPoint{
        GaugeCoordinate(static_cast<double>(frame.pivot.x) + GaugeCoordinate(std::cos(a) * rx)),
        GaugeCoordinate(static_cast<double>(frame.pivot.y) + GaugeCoordinate(std::sin(a) * ry))};
}

// The 65 arc points with both radii multiplied by scale.
std::array<DashPoint, kAnalogArcPointCount> AnalogArc(const GaugeInfo& gauge, double scale) {
    const AnalogFrame frame = AnalogFrameOf(gauge);
    const double rx = frame.rx * scale, ry = frame.ry * scale;
    std::array<DashPoint, kAnalogArcPointCount> points;
    for (int i = 0; i < kAnalogArcPointCount; ++i) {
        const double degrees = AnalogLerp(frame.arcStart, frame.arcEnd, i * kAnalogArcStep);
        points[i] = AnalogPolar(frame, degrees * kAnalogDegreesToRadians, rx, ry);
    }
    return points;
}

AnalogTick AnalogMakeTick(const GaugeInfo& gauge, const AnalogFrame& frame, int set, double angle) {
    const double a = angle * kAnalogDegreesToRadians;
    // A tick_length of 10 gives k = 1.1, so with a radius of 100 the tick runs from 100 to 110
    // pixels from the pivot.
    const double k = 1 + gauge.ticks[set].tick_length * 0.01;
    const double px = frame.pivot.x, py = frame.pivot.y;
    AnalogTick tick;
    tick.set = set;
    tick.angle = angle;
    tick.from = DashPoint{GaugeCoordinate(std::cos(a) * frame.rx + px),
                          GaugeCoordinate(std::sin(a) * frame.ry + py)};
    tick.to = DashPoint{GaugeCoordinate(k * frame.rx * std::cos(a) + px),
                        GaugeCoordinate(k * frame.ry * std::sin(a) + py)};
    return tick;
}

// The label sits 1 + (100 - tick_number_width) percent of the radius from the pivot.
void AnalogLabel(const GaugeInfo& gauge, const AnalogFrame& frame, AnalogTick& tick, double value,
                 bool autoSize) {
    const double a = tick.angle * kAnalogDegreesToRadians;
    // A tick_number_width of 100 puts the label on the arc and 80 puts it at 1.2 times the radius:
    // smaller values move labels outwards.
    const double k = 1 + (100.0 - gauge.tick_number_width) * 0.01;
    tick.label = true;
    tick.labelValue = value;
    GaugeLabelCorner(gauge, k * frame.rx * std::cos(a) + frame.pivot.x,
                     k * frame.ry * std::sin(a) + frame.pivot.y, tick.labelX, tick.labelY);
    tick.autoSize = autoSize;
}

}  // namespace

// For a 200 by 200 area at 0,0 with a radius of 100 percent, center_point_angle 0 and no offsets,
// both radii are 100 and the pivot is x = 100 + 100 = 200, y = 0 + 100 = 100, just past the right
// edge. With a sweep of 90 the arc then runs from 135 to 225 degrees, facing left across the area.
AnalogFrame AnalogFrameOf(const GaugeInfo& gauge) {
    const DashRect& area = gauge.area;
    AnalogFrame frame;
    frame.rx = gauge.analog_meter_radius * 0.01 * area.width * 0.5 - gauge.border_offset;
    frame.ry = gauge.analog_meter_radius * 0.01 * area.height * 0.5 - gauge.border_offset;
    const double a0 = gauge.center_point_angle * kAnalogDegreesToRadians;
    // The sum is made in 64 bits because width times offset percent can exceed 32 bits; it is
    // brought back into range when the pivot is stored.
    const int64_t x = int64_t{GaugeCoordinate(std::cos(a0) * frame.rx)} +
                      int64_t{area.width} * gauge.analog_meter_offset_x / 100 + area.width / 2 +
                      area.x + gauge.border_offset;
    const int64_t y = int64_t{GaugeCoordinate(std::sin(a0) * frame.ry)} +
                      int64_t{area.height} * gauge.analog_meter_offset_y / 100 + area.height / 2 +
                      area.y + gauge.border_offset;
    frame.pivot =
        DashPoint{GaugeCoordinate(static_cast<double>(x)), GaugeCoordinate(static_cast<double>(y))};
    // The pivot is moved out along center_point_angle, so the opposite direction, 180 degrees
    // further, looks back across the area; half the sweep goes to each side of it.
    frame.arcStart = gauge.center_point_angle + 180 - gauge.analog_meter_sweep * 0.5;
    frame.arcEnd = gauge.center_point_angle + 180 + gauge.analog_meter_sweep * 0.5;
    return frame;
}

DashPoint GetAnalogMeterPivot(const GaugeInfo& gauge) { return AnalogFrameOf(gauge).pivot; }

std::array<DashPoint, kAnalogArcPointCount> AnalogArcPoints(const GaugeInfo& gauge) {
    return AnalogArc(gauge, 1);
}

std::array<DashPoint, kAnalogArcPointCount> AnalogOuterBorderPoints(const GaugeInfo& gauge) {
    return AnalogArc(gauge, 1 + gauge.ticks[kGaugeTicksLarge].tick_length * 0.01);
}

// The band's share of the range becomes its share of the sweep. With a range of 0 to 100, a sweep
// of 90 and a band from 50 to 100, start and sweep are both 45, so the band covers the arc's
// second half. The division needs a non-zero range.
std::array<DashPoint, kAnalogBandPointCount> AnalogBandPoints(const GaugeInfo& gauge, int band) {
    const AnalogFrame frame = AnalogFrameOf(gauge);
    const ColorBandInfo& b = gauge.color_bands[band];
    const double range = gauge.range_maximum - gauge.range_minimum;
    const double sweep = (b.range_maximum - b.range_minimum) / range * gauge.analog_meter_sweep;
    const double start = (b.range_minimum - gauge.range_minimum) / range * gauge.analog_meter_sweep;
    const double outer = 1 + (100.0 - b.outer_width) * 0.01;
    const double inner = 1 + (100.0 - b.inner_width) * 0.01;
    constexpr int edge = kAnalogBandPointCount / 2;
    std::array<DashPoint, kAnalogBandPointCount> points;
    for (int j = 0; j < edge; ++j) {
        const double a =
            (j * sweep * kAnalogBandStep + start + frame.arcStart) * kDashDegreesToRadians;
        points[j] = AnalogPolar(frame, a, frame.rx * outer, frame.ry * outer);
        // Filling the inner edge from the back makes points 31 and 32 neighbours at the band's end
        // and 63 and 0 at its start, so the polygon goes round without crossing itself.
        points[kAnalogBandPointCount - 1 - j] =
            AnalogPolar(frame, a, frame.rx * inner, frame.ry * inner);
    }
    return points;
}

void ForEachAnalogTick(const GaugeInfo& gauge,
                       const std::function<void(const AnalogTick&)>& visit) {
    const AnalogFrame frame = AnalogFrameOf(gauge);
    const bool labels = gauge.text_areas[kGaugeAreaTickLabels].active;
    const uint32_t n = BoundedTickCount(gauge.ticks[kGaugeTicksLarge].tick_count);
    WalkGaugeTicks<double>(
        gauge,
        [&](uint32_t i, uint32_t count) {
            // With a sweep of 90 and 5 intervals, large tick 2 stands 36 degrees after the arc's
            // start.
            return i * gauge.analog_meter_sweep / count + frame.arcStart;
        },
        GaugeAngleBetween,
        [&](int set, double angle, uint32_t i) {
            AnalogTick tick = AnalogMakeTick(gauge, frame, set, angle);
            // Only large ticks are labelled, and only while the tick label area is active. Tick 0
            // alone carries the autoSize flag.
            if (set == kGaugeTicksLarge && labels)
                AnalogLabel(gauge, frame, tick, GaugeTickLabelValue(gauge, i, n), i == 0);
            visit(tick);
        });
}

std::vector<AnalogTick> AnalogTickList(const GaugeInfo& gauge) {
    return CollectGaugeTicks<AnalogTick>(gauge, ForEachAnalogTick);
}

AnalogNeedle AnalogNeedleGeometry(const GaugeInfo& gauge, int needle, double value) {
    const AnalogFrame frame = AnalogFrameOf(gauge);
    const double fraction = GaugeNeedleFraction(gauge, value);
    // The fraction is laid along the sweep: 0.25 of 90 degrees from an arc start of 135 gives
    // 157.5. The angles 90 degrees to either side give the needle its width directions.
    const double t = frame.arcStart + fraction * gauge.analog_meter_sweep;
    AnalogNeedle result =
        GaugeNeedleAbout(gauge.needles[needle], frame.pivot, frame.rx, frame.ry,
                         GaugeNeedleAngles{t - 90, t, t + 90}, kAnalogDegreesToRadians);
    result.fraction = fraction;
    result.angle = t;
    return result;
}

DashRect AnalogPivotBox(const GaugeInfo& gauge) {
    const AnalogFrame frame = AnalogFrameOf(gauge);
    // The box is 0.5 percent of the radius wide per unit of needle width: width 10 and radius 100
    // give 5 pixels, starting 2.5 to the left of the pivot before rounding.
    const double s = gauge.needles[kGaugeNeedleCurrent].width * 0.2;
    const double ex = s * frame.rx * 0.01, ey = s * frame.ry * 0.01;
    return DashRect{GaugeCoordinate(frame.pivot.x - 1.25 * ex),
                    GaugeCoordinate(frame.pivot.y - 1.25 * ey), GaugeCoordinate(2.5 * ex),
                    GaugeCoordinate(2.5 * ey)};
}
