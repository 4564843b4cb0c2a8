/*
 * Turns a GaugeInfo into pixel points for the round dial; nothing here draws or changes the gauge.
 * DialFrameOf comes first in each public calculation: it fixes the centre, the half sizes, the
 * radii and the degrees left for the scale. Face, bands and ticks then go through DialPolar for
 * their points, while needles and pivot use the half sizes directly. Ticks are walked by the
 * shared WalkGaugeTicks, which gets the dial's angles and a callback that builds each tick.
 */
#include "gauges/core/dial_geometry.h"

#include <cmath>

#include "gauges/core/gauge_rules.h"
#include "gauges/core/gauge_ticks.h"

namespace {

// 1/62: the face's 63 arc points span the whole sweep; 1/31: a band edge's 32 points.
constexpr double kDialFaceStep = 0.016129032258064516;
constexpr double kDialBandStep = 0.03225806451612903;

// (trunc(cos × rx), trunc(sin × ry)) at the screen angle, plus the centre.
DashPoint DialPolar(const DialFrame& frame, double degrees, double rx, double ry) {
    const double a = degrees * kDashDegreesToRadians;
    // The offset is truncated before the centre is added, so points on both sides are pulled
    // towards the centre: -163.8 becomes -163 and 163.8 becomes 163. Truncating the sum would
    // shift one side only.
    return DashPoint{frame.centre.x + GaugeCoordinate(std::cos(a) * rx),
                     frame.centre.y + GaugeCoordinate(std::sin(a) * ry)};
}

// The tick's ends on the rim and inwards by its length.
DialTick DialMakeTick(const GaugeInfo& gauge, const DialFrame& frame, int set, double angle) {
    // A tick_length of 15 gives k = 0.85, so on a radius of 200 the tick runs from 200 in to 170.
    const double k = 1 - gauge.ticks[set].tick_length * 0.01;
    DialTick tick;
    tick.set = set;
    tick.angle = angle;
    tick.from = DialPolar(frame, angle, frame.rx, frame.ry);
    tick.to = DialPolar(frame, angle, k * frame.rx, k * frame.ry);
    return tick;
}

// Places the label's centre on an ellipse about the middle of the area, in percent, then steps
// back half the box to get its corner. With tick_number_width 75 and no border offset the centre
// lies 37.5 percent out; a border_offset of 20 on a width of 400 takes off 5, leaving 32.5.
void DialLabel(const GaugeInfo& gauge, DialTick& tick, double value, bool autoSize) {
    const DashRect& area = gauge.area;
    const DashRectDouble& box = gauge.text_areas[kGaugeAreaTickLabels].area;
    // An empty area has no border offset in percent of itself.
    const double offsetX = area.width != 0 ? gauge.border_offset * 100.0 / area.width : 0;
    const double offsetY = area.height != 0 ? gauge.border_offset * 100.0 / area.height : 0;
    const double a = tick.angle * kDashDegreesToRadians;
    const double centreX = 50 + (gauge.tick_number_width * 0.5 - offsetX) * std::cos(a);
    const double centreY = 50 + (gauge.tick_number_width * 0.5 - offsetY) * std::sin(a);
    tick.label = true;
    tick.labelValue = value;
    tick.labelX = GaugeLabelPercent(centreX - box.width * 0.5);
    tick.labelY = GaugeLabelPercent(centreY - box.height * 0.5);
    tick.autoSize = autoSize;
}

}  // namespace

DialFrame DialFrameOf(const GaugeInfo& gauge) {
    DialFrame frame;
    frame.hw = GaugeCoordinate(gauge.area.width * 0.5);
    frame.hh = GaugeCoordinate(gauge.area.height * 0.5);
    frame.centre = DashPoint{gauge.area.x + frame.hw, gauge.area.y + frame.hh};
    // Widened to signed 64 bits because border_offset is unsigned: subtracting it from hw in 32
    // bits would wrap to a huge radius when it exceeds the half size.
    const int64_t offset = gauge.border_offset;
    frame.rx = GaugeCoordinate(static_cast<double>(frame.hw - offset));
    frame.ry = GaugeCoordinate(static_cast<double>(frame.hh - offset));
    // The margin is cut from both ends: a sweep of 270 with margin 10 leaves 250 degrees, and with
    // arc_start 45 the scale starts at screen angle 145.
    frame.eff = gauge.arc_sweep - 2.0 * gauge.margin;
    frame.scaleStart = gauge.arc_start + gauge.margin + 90;
    return frame;
}

std::array<DashPoint, kDialFacePointCount> DialFacePoints(const GaugeInfo& gauge) {
    const DialFrame frame = DialFrameOf(gauge);
    std::array<DashPoint, kDialFacePointCount> points;
    points[0] = frame.centre;
    for (int k = 1; k < kDialFacePointCount; ++k) {
        // The face covers the whole sweep, margins included, so it uses arc_sweep and not eff:
        // with start 45 and sweep 270 it runs from 135 to 405.
        const double angle = (k - 1) * gauge.arc_sweep * kDialFaceStep + gauge.arc_start + 90;
        points[k] = DialPolar(frame, angle, frame.rx, frame.ry);
    }
    return points;
}

std::array<DashPoint, kDialBandPointCount> DialBandPoints(const GaugeInfo& gauge, int band) {
    const DialFrame frame = DialFrameOf(gauge);
    const ColorBandInfo& b = gauge.color_bands[band];
    const double range = gauge.range_maximum - gauge.range_minimum;
    // A band from 0 to 30 on a 0 to 100 scale with eff 250 sweeps 75 degrees. The division relies
    // on a non-zero range.
    const double sweep = (b.range_maximum - b.range_minimum) / range * frame.eff;
    const double start = (b.range_minimum - gauge.range_minimum) / range * frame.eff;
    const double outer = b.outer_width * 0.01, inner = b.inner_width * 0.01;
    constexpr int edge = kDialBandPointCount / 2;
    std::array<DashPoint, kDialBandPointCount> points;
    for (int j = 0; j < edge; ++j) {
        const double angle = j * sweep * kDialBandStep + start + frame.scaleStart;
        points[j] = DialPolar(frame, angle, frame.rx * outer, frame.ry * outer);
        // Filled from the back, so points 31 and 32 share the end angle and the polygon closes
        // without crossing itself.
        points[kDialBandPointCount - 1 - j] =
            DialPolar(frame, angle, frame.rx * inner, frame.ry * inner);
    }
    return points;
}

void ForEachDialTick(const GaugeInfo& gauge, const std::function<void(const DialTick&)>& visit) {
    const DialFrame frame = DialFrameOf(gauge);
    const bool labels = gauge.text_areas[kGaugeAreaTickLabels].active;
    // The labels' values need the same bounded interval count as the walk, or they would drift
    // from the ticks' positions.
    const uint32_t n = BoundedTickCount(gauge.ticks[kGaugeTicksLarge].tick_count);
    WalkGaugeTicks<double>(
        gauge, [&](uint32_t i, uint32_t n) { return i * frame.eff / n + frame.scaleStart; },
        GaugeAngleBetween,
        [&](int set, double angle, uint32_t i) {
            DialTick tick = DialMakeTick(gauge, frame, set, angle);
            if (set == kGaugeTicksLarge && labels)
                DialLabel(gauge, tick, GaugeTickLabelValue(gauge, i, n), i == 0);
            visit(tick);
        });
}

std::vector<DialTick> DialTickList(const GaugeInfo& gauge) {
    return CollectGaugeTicks<DialTick>(gauge, ForEachDialTick);
}

DialNeedle DialNeedleGeometry(const GaugeInfo& gauge, int needle, double value) {
    const DialFrame frame = DialFrameOf(gauge);
    const double fraction = GaugeNeedleFraction(gauge, value);
    // Halfway along the default scale a is 45 + 10 + 125 = 180, so the needle points to screen
    // angle 270, straight up; a and a + 180 are the directions square to it.
    const double a = gauge.arc_start + gauge.margin + fraction * frame.eff;
    // The needles keep the half sizes whatever the border offset.
    DialNeedle result =
        GaugeNeedleAbout(gauge.needles[needle], frame.centre, frame.hw, frame.hh,
                         GaugeNeedleAngles{a, a + 90, a + 180}, kDashDegreesToRadians);
    result.fraction = fraction;
    result.angle = a + 90;
    return result;
}

// With width 30 and half sizes of 200, s is 6 and ex is 12, giving a box 30 pixels wide centred on
// the dial. Neither show_pivot nor the needle's active flag is looked at here.
DashRect DialPivotBox(const GaugeInfo& gauge) {
    const DialFrame frame = DialFrameOf(gauge);
    const double s = gauge.needles[kGaugeNeedleCurrent].width * 0.2;
    const double ex = s * frame.hw * 0.01, ey = s * frame.hh * 0.01;
    return DashRect{GaugeCoordinate(frame.hw - 1.25 * ex + gauge.area.x),
                    GaugeCoordinate(frame.hh - 1.25 * ey + gauge.area.y), GaugeCoordinate(2.5 * ex),
                    GaugeCoordinate(2.5 * ey)};
}
