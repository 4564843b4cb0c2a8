// The analog meter's geometry on the defaults at (50, 50, 400, 400): the pivot below the area's
// centre by a truncated radius, the arc, offsets and a pivot above the area, the outer border,
// the bands outside the arc with their own degree constant, the ticks outside the arc and their
// labels, needles and pivot box, and the cases a stored file can bring.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gauges/core/analog_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "tests/gauges/core/gauge_geometry_fixture.h"

namespace {

GaugeInfo DefaultMeter() { return DefaultGaugeOfType(kGaugeTypeAnalogMeter); }

DashPoint MeterP(int32_t x, int32_t y) { return DashPoint{x, y}; }

double MeterDistance(const DashPoint& p, const DashPoint& pivot) {
    return std::hypot(p.x - static_cast<double>(pivot.x), p.y - static_cast<double>(pivot.y));
}

// Screen degrees of p about the pivot, in 0..360.
double MeterAngle(const DashPoint& p, const DashPoint& pivot) {
    const double degrees =
        std::atan2(p.y - static_cast<double>(pivot.y), p.x - static_cast<double>(pivot.x)) * 180 /
        M_PI;
    return degrees < 0 ? degrees + 360 : degrees;
}

TEST(AnalogGeometryTest, DefaultPivotAndArc) {
    const GaugeInfo gauge = DefaultMeter();
    const AnalogFrame frame = AnalogFrameOf(gauge);
    EXPECT_DOUBLE_EQ(frame.rx, 200);
    EXPECT_DOUBLE_EQ(frame.ry, 200);
    EXPECT_DOUBLE_EQ(frame.arcStart, 225);
    EXPECT_DOUBLE_EQ(frame.arcEnd, 315);
    // sin(90 degrees) in single-precision pi is just below 1: 199 pixels, not 200.
    EXPECT_EQ(GetAnalogMeterPivot(gauge), MeterP(250, 449));

    const auto arc = AnalogArcPoints(gauge);
    EXPECT_EQ(arc[0], MeterP(109, 308));
    EXPECT_EQ(arc[32], MeterP(250, 250));
    EXPECT_EQ(arc[64], MeterP(391, 308));
    for (const DashPoint& p : arc) EXPECT_NEAR(MeterDistance(p, frame.pivot), 200, 1.5);
}

TEST(AnalogGeometryTest, OffsetsAndCentrePointAngleMoveThePivot) {
    const struct {
        int32_t offsetX, offsetY;
        double angle;
        DashPoint pivot;
    } cases[] = {
        {10, 0, 90, MeterP(290, 449)}, {-10, 0, 90, MeterP(210, 449)},
        {0, 10, 90, MeterP(250, 489)}, {0, -25, 90, MeterP(250, 349)},
        {0, 0, 270, MeterP(250, 51)},  {0, 0, 0, MeterP(450, 250)},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = DefaultMeter();
        gauge.analog_meter_offset_x = c.offsetX;
        gauge.analog_meter_offset_y = c.offsetY;
        gauge.center_point_angle = c.angle;
        EXPECT_EQ(GetAnalogMeterPivot(gauge), c.pivot)
            << c.offsetX << " " << c.offsetY << " " << c.angle;
    }

    // At 270 the pivot sits near the top edge and the arc hangs below it, through the centre.
    GaugeInfo up = DefaultMeter();
    up.center_point_angle = 270;
    const auto arc = AnalogArcPoints(up);
    for (const DashPoint& p : arc) EXPECT_GT(p.y, 51 + 100);
    EXPECT_EQ(arc[32], MeterP(250, 250));
}

TEST(AnalogGeometryTest, OuterBorderRunsAlongTheLargeTicksOuterEnds) {
    GaugeInfo gauge = DefaultMeter();
    gauge.draw_outer_border = true;
    const auto border = AnalogOuterBorderPoints(gauge);
    const DashPoint pivot = GetAnalogMeterPivot(gauge);
    for (const DashPoint& p : border) EXPECT_NEAR(MeterDistance(p, pivot), 230, 1.5);
    EXPECT_EQ(border[0], MeterP(88, 287));
    EXPECT_EQ(border[32], MeterP(250, 220));
    // The last large tick ends on the border's last point, give or take the truncation.
    AnalogTick last;
    for (const AnalogTick& tick : AnalogTickList(gauge))
        if (tick.set == kGaugeTicksLarge) last = tick;
    EXPECT_DOUBLE_EQ(last.angle, 315);
    EXPECT_NEAR(last.to.x, border[64].x, 1);
    EXPECT_NEAR(last.to.y, border[64].y, 1);

    gauge.ticks[kGaugeTicksLarge].tick_length = 40;
    EXPECT_NEAR(MeterDistance(AnalogOuterBorderPoints(gauge)[10], pivot), 280, 1.5);
}

TEST(AnalogGeometryTest, BandsLieOutsideTheArcMirrored) {
    const GaugeInfo gauge = DefaultMeter();
    ASSERT_TRUE(GaugeBandIsDrawn(gauge, 0));
    const DashPoint pivot = GetAnalogMeterPivot(gauge);
    const auto band = AnalogBandPoints(gauge, 0);
    // Outer width 100 on the arc, inner width 90 at 110 percent, over the first 30 percent of
    // the 90-degree sweep.
    for (int j = 0; j < 32; ++j) {
        EXPECT_NEAR(MeterDistance(band[j], pivot), 200, 1.5) << j;
        EXPECT_NEAR(MeterDistance(band[63 - j], pivot), 220, 1.5) << j;
    }
    EXPECT_EQ(band[0], AnalogArcPoints(gauge)[0]);
    EXPECT_NEAR(MeterAngle(band[0], pivot), 225, 0.5);
    EXPECT_NEAR(MeterAngle(band[31], pivot), 252, 0.5);
    EXPECT_NEAR(MeterAngle(band[32], pivot), 252, 0.5);

    // Widths above 100 come inside the arc.
    GaugeInfo inside = gauge;
    inside.color_bands[0].inner_width = 120;
    inside.color_bands[0].outer_width = 110;
    const auto within = AnalogBandPoints(inside, 0);
    EXPECT_NEAR(MeterDistance(within[0], pivot), 180, 1.5);
    EXPECT_NEAR(MeterDistance(within[63], pivot), 160, 1.5);

    // The bands turn degrees with 3.1415 / 180, the arc with single-precision pi / 180: on a
    // 4000-pixel meter the two round a point apart.
    GaugeInfo large = DefaultMeter();
    large.area = DashRect{0, 0, 4000, 4000};
    EXPECT_EQ(GetAnalogMeterPivot(large), MeterP(2000, 3999));
    EXPECT_EQ(AnalogBandPoints(large, 0)[15], MeterP(942, 2302));
    EXPECT_EQ(AnalogArcPoints(large)[4], MeterP(732, 2453));
    EXPECT_EQ(AnalogArcPoints(large)[9], MeterP(931, 2310));
}

TEST(AnalogGeometryTest, TicksStandOutsideTheArcWithLabelsBeyond) {
    GaugeInfo gauge = DefaultMeter();
    const std::vector<AnalogTick> ticks = AnalogTickList(gauge);
    std::vector<AnalogTick> large;
    for (const AnalogTick& tick : ticks)
        if (tick.set == kGaugeTicksLarge) large.push_back(tick);
    ASSERT_EQ(large.size(), 11u);
    // The pivot is added before truncating: 108.58 and 307.58, against the arc's (109, 308).
    EXPECT_DOUBLE_EQ(large[0].angle, 225);
    EXPECT_EQ(large[0].from, MeterP(108, 307));
    EXPECT_EQ(large[0].to, MeterP(87, 286));
    EXPECT_TRUE(large[0].autoSize);
    EXPECT_DOUBLE_EQ(large[5].angle, 270);
    EXPECT_FALSE(large[5].autoSize);
    for (const AnalogTick& tick : ticks) {
        const DashPoint pivot = GetAnalogMeterPivot(gauge);
        const double length = gauge.ticks[tick.set].tick_length * 2.0;
        EXPECT_NEAR(MeterDistance(tick.from, pivot), 200, 1.5) << tick.angle;
        EXPECT_NEAR(MeterDistance(tick.to, pivot), 200 + length, 1.5) << tick.angle;
        EXPECT_EQ(tick.label, tick.set == kGaugeTicksLarge);
    }

    // Labels at 1 + (100 - 75) percent of the radius: 250 pixels up from the pivot for tick 5,
    // the 15 x 10 box about it.
    EXPECT_NEAR(large[5].labelX, 50 - 7.5, 1e-3);
    EXPECT_NEAR(large[5].labelY, (199 - 50) / 4.0 - 5, 1e-3);
    gauge.tick_number_width = 100;
    // 100 puts them on the arc: tick 0's centre 141.42 pixels left of the pivot.
    EXPECT_NEAR(AnalogTickList(gauge)[0].labelX, (250 - 200 * std::sqrt(0.5) - 50) / 4 - 7.5, 1e-3);

    // The medium tick halfway, the small ticks between: 9 degrees per interval.
    gauge.ticks[kGaugeTicksSmall].tick_count = 2;
    const std::vector<AnalogTick> sub = AnalogTickList(gauge);
    const double expected[] = {225, 234, 229.5, 226.5, 228, 231, 232.5, 243};
    ASSERT_GE(sub.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(sub[i].angle, expected[i], 1e-9) << i;
}

TEST(AnalogGeometryTest, NeedlesSwingAboutThePivotAndThePivotBoxIsSizedByTheMainNeedle) {
    const struct {
        double value;
        DashPoint p0, p1, p2;
        int32_t width;
    } cases[] = {
        {0, MeterP(244, 455), MeterP(137, 336), MeterP(256, 443), 16},
        {50, MeterP(241, 449), MeterP(250, 290), MeterP(259, 449), 18},
        {-20, MeterP(244, 455), MeterP(137, 336), MeterP(256, 443), 16},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = DefaultMeter();
        for (uint32_t type : {0u, 2u}) {
            gauge.needles[kGaugeNeedleCurrent].needle_type = type;
            const AnalogNeedle needle = AnalogNeedleGeometry(gauge, kGaugeNeedleCurrent, c.value);
            EXPECT_EQ(needle.points[0], c.p0) << c.value;
            EXPECT_EQ(needle.points[1], c.p1) << c.value;
            EXPECT_EQ(needle.points[2], c.p2) << c.value;
            EXPECT_EQ(needle.lineWidth, c.width) << c.value;
            EXPECT_EQ(needle.line, type != 0);
        }
    }
    EXPECT_EQ(AnalogPivotBox(DefaultMeter()), (DashRect{235, 434, 30, 30}));
    GaugeInfo offset = DefaultMeter();
    offset.analog_meter_offset_y = 10;
    EXPECT_EQ(AnalogPivotBox(offset), (DashRect{235, 474, 30, 30}));
}

// The cases the defaults never reach: no large intervals, an empty or non-finite range, an
// area with a zero side, stored values far outside the pixel range.
TEST(AnalogGeometryTest, DecidedCasesGiveNoTicksNeedlesAtTheStartAndHeldCoordinates) {
    GaugeInfo noTicks = DefaultMeter();
    noTicks.ticks[kGaugeTicksLarge].tick_count = 0;
    EXPECT_TRUE(AnalogTickList(noTicks).empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const AnalogNeedle atStart = AnalogNeedleGeometry(DefaultMeter(), kGaugeNeedleCurrent, 0);
    const struct {
        double minimum, maximum;
    } ranges[] = {{50, 50}, {0, nan}, {nan, 100}, {0, inf}, {-inf, 0}};
    for (const auto& r : ranges) {
        GaugeInfo gauge = DefaultMeter();
        gauge.range_minimum = r.minimum;
        gauge.range_maximum = r.maximum;
        for (double value : {0.0, 50.0, 1e300, nan})
            EXPECT_EQ(AnalogNeedleGeometry(gauge, kGaugeNeedleCurrent, value).points,
                      atStart.points)
                << r.minimum << " " << r.maximum;
        for (int band = 0; band < kGaugeBandCount; ++band)
            EXPECT_FALSE(GaugeBandIsDrawn(gauge, band)) << r.minimum << " " << r.maximum;
    }

    GaugeInfo flat = DefaultMeter();
    flat.area = DashRect{10, 20, 0, 300};
    EXPECT_FALSE(GaugeAreaHasSize(flat));
    for (const AnalogTick& tick : AnalogTickList(flat))
        EXPECT_TRUE(std::isfinite(tick.labelX) && std::isfinite(tick.labelY));

    GaugeInfo wild = DefaultMeter();
    wild.analog_meter_radius = 1e300;
    wild.analog_meter_offset_x = std::numeric_limits<int32_t>::max();
    wild.border_offset = 4000000000u;
    wild.ticks[kGaugeTicksLarge].tick_length = 4000000000u;
    wild.center_point_angle = nan;
    const auto held = [](const DashPoint& p) {
        return std::abs(static_cast<long>(p.x)) <= kGaugeCoordinateLimit &&
               std::abs(static_cast<long>(p.y)) <= kGaugeCoordinateLimit;
    };
    EXPECT_TRUE(held(GetAnalogMeterPivot(wild)));
    for (const DashPoint& p : AnalogOuterBorderPoints(wild)) EXPECT_TRUE(held(p));
    for (const AnalogTick& tick : AnalogTickList(wild)) {
        EXPECT_TRUE(held(tick.from) && held(tick.to));
        EXPECT_TRUE(std::isfinite(tick.labelX) && std::isfinite(tick.labelY));
    }
    for (const DashPoint& p : AnalogNeedleGeometry(wild, kGaugeNeedleCurrent, 50).points)
        EXPECT_TRUE(held(p));
}

}  // namespace
