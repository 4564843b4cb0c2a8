#include "gauges/core/dial_geometry.h"

#include <algorithm>
#include <cmath>

#include "gauges/core/gauge_rules.h"

namespace {

// 1/62: the face's 63 arc points span the whole sweep; 1/31: a band edge's 32 points.
constexpr double kDialFaceStep = 0.016129032258064516;
constexpr double kDialBandStep = 0.03225806451612903;

// (trunc(cos × rx), trunc(sin × ry)) at the screen angle, plus the centre.
DashPoint DialPolar(const DialFrame& frame, double degrees, double rx, double ry) {
    const double a = degrees * kDashDegreesToRadians;
    return DashPoint{frame.centre.x + GaugeCoordinate(std::cos(a) * rx),
                     frame.centre.y + GaugeCoordinate(std::sin(a) * ry)};
}

// A label box's corner, in percent of the area, held where the area's pixels cannot overflow.
constexpr double kDialLabelPercentLimit = 10000;
double DialLabelPercent(double percent) {
    if (std::isnan(percent)) return 0;
    return std::max(-kDialLabelPercentLimit, std::min(kDialLabelPercentLimit, percent));
}

class DialTickWalker {
public:
    DialTickWalker(const GaugeInfo& gauge, const std::function<void(const DialTick&)>& visit)
        : gauge_(gauge), visit_(visit), frame_(DialFrameOf(gauge)) {}

    void Walk() {
        const uint32_t n = BoundedTickCount(gauge_.ticks[kGaugeTicksLarge].tick_count);
        if (n == 0) return;
        const bool labels = gauge_.text_areas[kGaugeAreaTickLabels].active;
        double previous = 0;
        for (uint32_t i = 0; i <= n; ++i) {
            const double angle = i * frame_.eff / n + frame_.scaleStart;
            DialTick tick = Tick(kGaugeTicksLarge, angle);
            if (labels) Label(tick, GaugeTickLabelValue(gauge_, i, n), i == 0);
            visit_(tick);
            if (i >= 1) MediumTicks(previous, angle);
            previous = angle;
        }
    }

private:
    DialTick Tick(int set, double angle) const {
        const double k = 1 - gauge_.ticks[set].tick_length * 0.01;
        DialTick tick;
        tick.set = set;
        tick.angle = angle;
        tick.outer = DialPolar(frame_, angle, frame_.rx, frame_.ry);
        tick.inner = DialPolar(frame_, angle, k * frame_.rx, k * frame_.ry);
        return tick;
    }

    void Label(DialTick& tick, double value, bool autoSize) const {
        const DashRect& area = gauge_.area;
        const DashRectDouble& box = gauge_.text_areas[kGaugeAreaTickLabels].area;
        // An empty area has no border offset in percent of itself.
        const double offsetX = area.width != 0 ? gauge_.border_offset * 100.0 / area.width : 0;
        const double offsetY = area.height != 0 ? gauge_.border_offset * 100.0 / area.height : 0;
        const double a = tick.angle * kDashDegreesToRadians;
        const double centreX = 50 + (gauge_.tick_number_width * 0.5 - offsetX) * std::cos(a);
        const double centreY = 50 + (gauge_.tick_number_width * 0.5 - offsetY) * std::sin(a);
        tick.label = true;
        tick.labelValue = value;
        tick.labelX = DialLabelPercent(centreX - box.width * 0.5);
        tick.labelY = DialLabelPercent(centreY - box.height * 0.5);
        tick.autoSize = autoSize;
    }

    void MediumTicks(double a, double b) const {
        const uint32_t m = BoundedTickCount(gauge_.ticks[kGaugeTicksMedium].tick_count);
        const double step = std::fabs(a - b) / (m + 1.0);
        double previous = a;
        for (uint32_t j = 1; j <= m; ++j) {
            const double angle = a + j * step;
            visit_(Tick(kGaugeTicksMedium, angle));
            SmallTicks(previous, angle);
            previous = angle;
        }
        if (m > 0) SmallTicks(previous, b);
    }

    void SmallTicks(double a, double b) const {
        const uint32_t s = BoundedTickCount(gauge_.ticks[kGaugeTicksSmall].tick_count);
        const double step = std::fabs(a - b) / (s + 1.0);
        for (uint32_t k = 1; k <= s; ++k) visit_(Tick(kGaugeTicksSmall, a + k * step));
    }

    const GaugeInfo& gauge_;
    const std::function<void(const DialTick&)>& visit_;
    DialFrame frame_;
};

}  // namespace

DialFrame DialFrameOf(const GaugeInfo& gauge) {
    DialFrame frame;
    frame.hw = GaugeCoordinate(gauge.area.width * 0.5);
    frame.hh = GaugeCoordinate(gauge.area.height * 0.5);
    frame.centre = DashPoint{gauge.area.x + frame.hw, gauge.area.y + frame.hh};
    const int64_t offset = gauge.border_offset;
    frame.rx = GaugeCoordinate(static_cast<double>(frame.hw - offset));
    frame.ry = GaugeCoordinate(static_cast<double>(frame.hh - offset));
    frame.eff = gauge.arc_sweep - 2.0 * gauge.margin;
    frame.scaleStart = gauge.arc_start + gauge.margin + 90;
    return frame;
}

std::array<DashPoint, kDialFacePointCount> DialFacePoints(const GaugeInfo& gauge) {
    const DialFrame frame = DialFrameOf(gauge);
    std::array<DashPoint, kDialFacePointCount> points;
    points[0] = frame.centre;
    for (int k = 1; k < kDialFacePointCount; ++k) {
        const double angle = (k - 1) * gauge.arc_sweep * kDialFaceStep + gauge.arc_start + 90;
        points[k] = DialPolar(frame, angle, frame.rx, frame.ry);
    }
    return points;
}

std::array<DashPoint, kDialBandPointCount> DialBandPoints(const GaugeInfo& gauge, int band) {
    const DialFrame frame = DialFrameOf(gauge);
    const ColorBandInfo& b = gauge.color_bands[band];
    const double range = gauge.range_maximum - gauge.range_minimum;
    const double sweep = (b.range_maximum - b.range_minimum) / range * frame.eff;
    const double start = (b.range_minimum - gauge.range_minimum) / range * frame.eff;
    const double outer = b.outer_width * 0.01, inner = b.inner_width * 0.01;
    constexpr int edge = kDialBandPointCount / 2;
    std::array<DashPoint, kDialBandPointCount> points;
    for (int j = 0; j < edge; ++j) {
        const double angle = j * sweep * kDialBandStep + start + frame.scaleStart;
        points[j] = DialPolar(frame, angle, frame.rx * outer, frame.ry * outer);
        points[kDialBandPointCount - 1 - j] =
            DialPolar(frame, angle, frame.rx * inner, frame.ry * inner);
    }
    return points;
}

void ForEachDialTick(const GaugeInfo& gauge, const std::function<void(const DialTick&)>& visit) {
    DialTickWalker(gauge, visit).Walk();
}

std::vector<DialTick> DialTickList(const GaugeInfo& gauge) {
    std::vector<DialTick> ticks;
    ForEachDialTick(gauge, [&](const DialTick& tick) { ticks.push_back(tick); });
    return ticks;
}

DialNeedle DialNeedleGeometry(const GaugeInfo& gauge, int needle, double value) {
    const DialFrame frame = DialFrameOf(gauge);
    const NeedleInfo& n = gauge.needles[needle];
    DialNeedle result;
    result.fraction = GaugeNeedleFraction(gauge, value);
    const double a = gauge.arc_start + gauge.margin + result.fraction * frame.eff;
    result.angle = a + 90;
    const double base = 100 - n.width * n.length * 0.002;
    const double bx = frame.hw - base * frame.hw * 0.01, by = frame.hh - base * frame.hh * 0.01;
    const double tx = frame.hw - (100 - n.length) * frame.hw * 0.01;
    const double ty = frame.hh - (100 - n.length) * frame.hh * 0.01;
    result.points[0] = DialPolar(frame, a, bx, by);
    result.points[1] = DialPolar(frame, a + 90, tx, ty);
    result.points[2] = DialPolar(frame, a + 180, bx, by);
    result.line = n.needle_type != 0;
    const double dx = static_cast<double>(result.points[2].x) - result.points[0].x;
    const double dy = static_cast<double>(result.points[2].y) - result.points[0].y;
    result.lineWidth = GaugeCoordinate(std::sqrt(dy * dy + dx * dx));
    return result;
}

DashRect DialPivotBox(const GaugeInfo& gauge) {
    const DialFrame frame = DialFrameOf(gauge);
    const double s = gauge.needles[kGaugeNeedleCurrent].width * 0.2;
    const double ex = s * frame.hw * 0.01, ey = s * frame.hh * 0.01;
    return DashRect{GaugeCoordinate(frame.hw - 1.25 * ex + gauge.area.x),
                    GaugeCoordinate(frame.hh - 1.25 * ey + gauge.area.y), GaugeCoordinate(2.5 * ex),
                    GaugeCoordinate(2.5 * ey)};
}
