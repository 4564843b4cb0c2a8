/*
 * Works out where the parts of a bar gauge lie, for horizontal and vertical bars alike. BarFrameOf
 * reduces orientation, direction and margin to a bar rectangle and two end positions, p0 for the
 * range's start and p1 for its end. The other functions then work with a position along the bar
 * and one across it, and BarPoint alone turns such a pair into x and y. Sums are made in 64 bits
 * and passed through BarClamp, so extreme stored values do not overflow on the way.
 */
#include "gauges/core/bar_geometry.h"

#include <algorithm>
#include <cmath>

#include "gauges/core/gauge_rules.h"
#include "gauges/core/gauge_ticks.h"

namespace {

// Integer sums of stored values held where the renderer's sums cannot overflow.
int32_t BarClamp(int64_t value) { return GaugeCoordinate(static_cast<double>(value)); }

// The bar's edges across its length: top or left (the first side's), and its last row or
// column, bottom or right (the second side's).
int32_t BarNearEdge(const BarFrame& frame) { return frame.horizontal ? frame.bar.y : frame.bar.x; }
int32_t BarFarEdge(const BarFrame& frame) {
    return frame.horizontal ? BarClamp(int64_t{frame.bar.y} + frame.bar.height - 1)
                            : BarClamp(int64_t{frame.bar.x} + frame.bar.width - 1);
}

// The point at along on the bar's length and across on its thickness.
DashPoint BarPoint(const BarFrame& frame, int32_t along, int32_t across) {
    // Callers give the position along the bar first whatever the orientation; swapping the two
    // here is what lets one set of formulas serve both.
    return frame.horizontal ? DashPoint{along, across} : DashPoint{across, along};
}

// The value's fraction for the start of the value bar: not clamped, 0 for a zero or
// non-finite range.
double BarStartFraction(const GaugeInfo& gauge) {
    const double range = gauge.range_maximum - gauge.range_minimum;
    if (!std::isfinite(range) || range == 0) return 0;
    // A start value outside the range gives a position outside p0 to p1: -20 in a range of 0 to
    // 100 gives -0.2, so the value bar begins before p0.
    return (gauge.bar_start_position - gauge.range_minimum) / range;
}

// Large ticks carry the label value and its sides; each side's centre lies tick_number_width
// percent of the way from the bar's edge to the area's edge.
void BarLabel(const GaugeInfo& gauge, const BarFrame& frame, BarTick& tick, uint32_t i,
              uint32_t n) {
    const DashRect& area = gauge.area;
    // Example across the bar: with edges at 40 and 59 in an area from 0 to 99, 50 percent puts the
    // first centre at 40 - 20 = 20 and the second at 59 + 20 = 79. At 0 percent the centres lie on
    // the bar's edges, at 100 on the area's.
    const int64_t percent = gauge.tick_number_width;
    // Across the bar: its two edges and the area's.
    const int64_t nearEdge = BarNearEdge(frame), farEdge = BarFarEdge(frame);
    const int64_t areaStart = frame.horizontal ? area.y : area.x;
    const int64_t areaEnd =
        frame.horizontal ? int64_t{area.y} + area.height - 1 : int64_t{area.x} + area.width - 1;
    tick.label = true;
    tick.labelValue = GaugeTickLabelValue(gauge, i, n);
    tick.sides = BarLabelSidesFor(gauge.bar_label_position, i);
    tick.autoSize = i == 0;
    tick.firstCentre =
        BarPoint(frame, tick.position, BarClamp(nearEdge - (nearEdge - areaStart) * percent / 100));
    tick.secondCentre =
        BarPoint(frame, tick.position, BarClamp(farEdge + (areaEnd - farEdge) * percent / 100));
    GaugeLabelCorner(gauge, tick.firstCentre.x, tick.firstCentre.y, tick.firstX, tick.firstY);
    GaugeLabelCorner(gauge, tick.secondCentre.x, tick.secondCentre.y, tick.secondX, tick.secondY);
}

BarTick BarMakeTick(const GaugeInfo& gauge, const BarFrame& frame, int set, int32_t position) {
    // The length is a percentage of the bar's thickness, not of its length. For a thickness of 20
    // with edges at 40 and 59, a tick_length of 50 gives 10 pixels: from 40 out to 30 and from 59
    // out to 69.
    const int64_t length = int64_t{gauge.ticks[set].tick_length} * frame.thickness / 100;
    const int32_t first = BarNearEdge(frame), second = BarFarEdge(frame);
    BarTick tick;
    tick.set = set;
    tick.position = position;
    tick.firstFrom = BarPoint(frame, position, first);
    tick.firstTo = BarPoint(frame, position, BarClamp(first - length));
    tick.secondFrom = BarPoint(frame, position, second);
    tick.secondTo = BarPoint(frame, position, BarClamp(second + length));
    return tick;
}

}  // namespace

BarFrame BarFrameOf(const GaugeInfo& gauge) {
    const DashRect scaled = ScalePercentRectDouble(gauge.area, gauge.bar_area);
    BarFrame frame;
    frame.bar = DashRect{BarClamp(scaled.x), BarClamp(scaled.y), BarClamp(scaled.width),
                         BarClamp(scaled.height)};
    frame.horizontal = gauge.bar_orientation == 0;
    const int32_t start = frame.horizontal ? frame.bar.x : frame.bar.y;
    const int32_t length = frame.horizontal ? frame.bar.width : frame.bar.height;
    frame.thickness = frame.horizontal ? frame.bar.height : frame.bar.width;
    // The margin is a percentage of the bar's length, kept free at both ends. A horizontal bar at
    // x = 10, 100 wide, with a margin of 5 gets low = 15 and high = 10 + 100 - 5 - 1 = 104; the 1
    // is there because high is the last pixel used, not the one after it.
    frame.margin = BarClamp(int64_t{length} * gauge.margin / 100);
    const int32_t low = BarClamp(int64_t{start} + frame.margin);
    const int32_t high = BarClamp(int64_t{start} + length - frame.margin - 1);
    // Forward runs left to right, or bottom to top.
    const bool forward = gauge.direction == 0;
    // Screen y grows downwards, so a vertical bar running forward starts at its high coordinate.
    // Comparing the two flags covers all four cases: low comes first for horizontal forward and
    // for vertical backward.
    const bool lowFirst = frame.horizontal == forward;
    frame.p0 = lowFirst ? low : high;
    frame.p1 = lowFirst ? high : low;
    return frame;
}

int32_t BarPosition(const BarFrame& frame, double fraction) {
    // A fraction that is not a number or is infinite falls back to the range's start, before it
    // can enter the arithmetic.
    if (!std::isfinite(fraction)) return frame.p0;
    const double span = static_cast<double>(frame.p1) - frame.p0;
    // The span is signed, so the same formula serves bars that run towards smaller coordinates.
    // From 15 to 104 a fraction of 0.5 gives 15 + 44 = 59, and from 104 to 15 it gives 104 - 44 =
    // 60.
    return BarClamp(int64_t{frame.p0} + GaugeCoordinate(span * fraction));
}

int BarLabelSidesFor(uint32_t labelPosition, uint32_t i) {
    const bool even = i % 2 == 0;
    switch (labelPosition) {
        case 0: return kBarLabelFirst;
        case 1: return kBarLabelSecond;
        case 2: return kBarLabelFirst | kBarLabelSecond;
        case 3: return even ? kBarLabelFirst : kBarLabelSecond;
        // Position 3 starts the alternation on the first side; 4 and anything above it start on
        // the second.
        default: return even ? kBarLabelSecond : kBarLabelFirst;
    }
}

void ForEachBarTick(const GaugeInfo& gauge, const std::function<void(const BarTick&)>& visit) {
    const BarFrame frame = BarFrameOf(gauge);
    const bool labels = gauge.text_areas[kGaugeAreaTickLabels].active;
    const uint32_t n = BoundedTickCount(gauge.ticks[kGaugeTicksLarge].tick_count);
    WalkGaugeTicks<int32_t>(
        gauge,
        [&](uint32_t i, uint32_t count) {
            // Multiplying before dividing keeps rounding from adding up and puts the last tick
            // exactly on p1. From 15 to 104 in 4 intervals, tick 1 lies at 15 + 89 / 4 = 37.
            return BarClamp(frame.p0 + (int64_t{frame.p1} - frame.p0) * i / count);
        },
        [](int32_t a, int32_t b, uint32_t k, uint32_t count) {
            // Count ticks between two neighbours make count + 1 gaps: a single tick between 15 and
            // 37 lies at 15 + 22 / 2 = 26. The addition is done in 64 bits so that it cannot wrap.
            return BarClamp(a + (int64_t{b} - a) * k / (int64_t{count} + 1));
        },
        [&](int set, int32_t position, uint32_t i) {
            BarTick tick = BarMakeTick(gauge, frame, set, position);
            if (set == kGaugeTicksLarge && labels) BarLabel(gauge, frame, tick, i, n);
            visit(tick);
        });
}

std::vector<BarTick> BarTickList(const GaugeInfo& gauge) {
    return CollectGaugeTicks<BarTick>(gauge, ForEachBarTick);
}

BarValueBar BarValueBarGeometry(const GaugeInfo& gauge, double current) {
    BarValueBar result;
    // Without an active current needle the default result goes back, and the painter skips the
    // fill unless drawn is set.
    if (!gauge.needles[kGaugeNeedleCurrent].active) return result;
    const BarFrame frame = BarFrameOf(gauge);
    result.drawn = true;
    result.value = BarPosition(frame, GaugeNeedleFraction(gauge, current));
    result.start = BarPosition(frame, BarStartFraction(gauge));
    const int64_t half = gauge.gauge_outline_width / 2;
    // The fill stays half the outline's width inside the bar, and at least one pixel: widths 0 and
    // 1 give 1, width 4 gives 2.
    const int64_t inset = half == 0 ? 1 : half;
    const int32_t near = BarNearEdge(frame), far = BarFarEdge(frame);
    const int32_t nearInset = BarClamp(near + inset), farInset = BarClamp(far - inset);
    // The corners go round the rectangle, so the shape stays valid whether the value lies before
    // or after the start; when both are equal it has no extent along the bar.
    result.points = {BarPoint(frame, result.value, nearInset),
                     BarPoint(frame, result.start, nearInset),
                     BarPoint(frame, result.start, farInset),
                     BarPoint(frame, result.value, farInset)};
    return result;
}

BarMarker BarMarkerGeometry(const GaugeInfo& gauge, int needle, double value) {
    const BarFrame frame = BarFrameOf(gauge);
    const NeedleInfo& n = gauge.needles[needle];
    BarMarker marker;
    marker.fraction = GaugeNeedleFraction(gauge, value);
    marker.position = BarPosition(frame, marker.fraction);
    // Needle type 0 gives a four-cornered diamond; other types give a line straight across the bar
    // that uses just the first two points and lineWidth.
    marker.line = n.needle_type != 0;
    const int32_t near = BarNearEdge(frame), far = BarFarEdge(frame);
    const int32_t q = marker.position;
    if (marker.line) {
        marker.points[0] = BarPoint(frame, q, near);
        marker.points[1] = BarPoint(frame, q, far);
        // A negative width from a file draws the thinnest line.
        marker.lineWidth = std::max(0, GaugeCoordinate(frame.thickness * n.width * 0.01));
        return marker;
    }
    // The diamond touches both edges at the marker's position and is widest halfway across. With a
    // thickness of 20 and a needle width of 50, h is 5, so it reaches 5 pixels to either side
    // along the bar.
    const int32_t mid = BarClamp(int64_t{near} + frame.thickness / 2);
    const double h = frame.thickness * n.width * 0.01 * 0.5;
    marker.points = {BarPoint(frame, q, near), BarPoint(frame, GaugeCoordinate(q - h), mid),
                     BarPoint(frame, q, far), BarPoint(frame, GaugeCoordinate(q + h), mid)};
    return marker;
}
