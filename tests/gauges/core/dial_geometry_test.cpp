// The dial's geometry on the default gauge at (50, 50, 400, 400) and the cases a stored file
// can bring: border offsets, bands outside the range, tick subdivisions, tick counts beyond
// the dialog's bound, no large intervals, empty ranges and areas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gauges/core/dial_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "tests/gauges/core/gauge_geometry_fixture.h"

namespace {

// Baseline for the tests here. The assertions below rest on its 400 x 400 area centred on (250,
// 250), its 0 to 100 range, and a scale that starts at 145 degrees and sweeps 250, so changing a
// default shifts their expected pixels.
GaugeInfo DefaultGauge() {
    GaugeInfo gauge;
    SetGaugeDefaults(gauge);
    return gauge;
}

DashPoint P(int32_t x, int32_t y) { return DashPoint{x, y}; }

// Ticks of all sets share one list in drawing order, so neither the list's size nor an index tells
// how many belong to one set.
int CountSet(const std::vector<DialTick>& ticks, int set) {
    int count = 0;
    for (const DialTick& tick : ticks) count += tick.set == set ? 1 : 0;
    return count;
}

TEST(DialGeometryTest, DefaultFaceTicksNeedleAndPivot) {
    const GaugeInfo gauge = DefaultGauge();
    const DialFrame frame = DialFrameOf(gauge);
    EXPECT_EQ(frame.centre, P(250, 250));
    EXPECT_EQ(frame.rx, 200);
    EXPECT_EQ(frame.ry, 200);

    // Point 0 is the centre and points 1 to 63 run along the arc, here from 135 to 405 degrees.
    // Point 32 is therefore the arc's middle, at 270 degrees.
    const auto face = DialFacePoints(gauge);
    EXPECT_EQ(face[0], P(250, 250));
    EXPECT_EQ(face[1], P(109, 391));
    // The top is y 51 rather than 50: with pi taken as 3.1415 the sine at 270 degrees falls just
    // short of -1, so the offset of almost -200 truncates to -199.
    EXPECT_EQ(face[32], P(250, 51));
    EXPECT_EQ(face[63], P(391, 391));

    const std::vector<DialTick> ticks = DialTickList(gauge);
    ASSERT_EQ(CountSet(ticks, kGaugeTicksLarge), 11);
    const DialTick& first = ticks[0];
    EXPECT_EQ(first.set, kGaugeTicksLarge);
    EXPECT_DOUBLE_EQ(first.angle, 145);
    // Offsets from the centre truncate toward zero before they are added: 200 * cos 145 is about
    // -163.8, giving 250 - 163 = 87, and 200 * sin 145 is about 114.7, giving 364. The inner end
    // does the same at radius 170, 15 percent further in.
    EXPECT_EQ(first.from, P(87, 364));
    EXPECT_EQ(first.to, P(111, 347));
    EXPECT_TRUE(first.label);
    EXPECT_TRUE(first.autoSize);
    // Picks out the large ticks so that an index is a tick number: large[5] is the middle of the
    // scale, 145 + 5 * 25 = 270 degrees.
    std::vector<DialTick> large;
    for (const DialTick& tick : ticks)
        if (tick.set == kGaugeTicksLarge) large.push_back(tick);
    EXPECT_DOUBLE_EQ(large[5].angle, 270);
    EXPECT_EQ(large[5].from, P(250, 51));
    EXPECT_EQ(large[5].to, P(250, 81));
    EXPECT_FALSE(large[5].autoSize);
    // Tick 5's label sits 37.5 percent above the centre, its 15 x 10 box around that.
    EXPECT_NEAR(large[5].labelX, 50 - 7.5, 0.01);  // pi taken as 3.1415
    EXPECT_NEAR(large[5].labelY, 50 - 37.5 - 5, 1e-3);
    EXPECT_DOUBLE_EQ(large[10].angle, 395);

    // p1 is the tip, 160 pixels from the centre before truncation, and p0 and p2 are the base
    // corners on either side of the pivot. The width is the distance between the truncated
    // corners, cut to an integer: at value 0 they differ by 10 and 14, so sqrt(296), about 17.2,
    // gives 17, while at value 50 it is a full 18.
    const struct {
        double value;
        DashPoint p0, p1, p2;
        int32_t width;
    } needles[] = {
        {0, P(255, 257), P(119, 341), P(245, 243), 17},
        {50, P(241, 250), P(250, 91), P(259, 250), 18},
    };
    for (const auto& c : needles) {
        GaugeInfo line = gauge;
        line.needles[kGaugeNeedleCurrent].needle_type = 1;
        // The cast gives both list elements one type, without which the braced list has no
        // deducible type. Both needle types must yield the same points and width; only the line
        // flag differs, and the pointer comparison below tells which gauge is being checked.
        for (const GaugeInfo* g : {&gauge, static_cast<const GaugeInfo*>(&line)}) {
            const DialNeedle needle = DialNeedleGeometry(*g, kGaugeNeedleCurrent, c.value);
            EXPECT_EQ(needle.points[0], c.p0) << c.value;
            EXPECT_EQ(needle.points[1], c.p1) << c.value;
            EXPECT_EQ(needle.points[2], c.p2) << c.value;
            EXPECT_EQ(needle.lineWidth, c.width) << c.value;
            EXPECT_EQ(needle.line, g == &line);
        }
    }

    const DashRect pivot = DialPivotBox(gauge);
    EXPECT_EQ(pivot, (DashRect{235, 235, 30, 30}));
}

TEST(DialGeometryTest, BorderOffsetShrinksFaceBandsAndTicksButNotNeedleOrPivot) {
    const GaugeInfo plain = DefaultGauge();
    GaugeInfo gauge = plain;
    // The offset is in pixels and comes off both radii: 200 - 20 = 180.
    gauge.border_offset = 20;
    EXPECT_EQ(DialFrameOf(gauge).rx, 180);
    EXPECT_EQ(DialFrameOf(gauge).ry, 180);

    const auto face = DialFacePoints(gauge);
    EXPECT_EQ(face[0], P(250, 250));
    EXPECT_EQ(face[32], P(250, 71));
    const auto band = DialBandPoints(gauge, 0);
    // Band 0's outer edge starts on the shrunk rim at the scale's start, its inner edge at 90%.
    EXPECT_EQ(band[0], P(250 + static_cast<int>(180 * std::cos(145 * kDashDegreesToRadians)),
                         250 + static_cast<int>(180 * std::sin(145 * kDashDegreesToRadians))));
    // The last point lies at the same angle as the first, because the inner edge is walked back
    // from the band's end to its start. Its radius is 90 percent of 180, which is 162.
    EXPECT_EQ(band[63], P(250 + static_cast<int>(162 * std::cos(145 * kDashDegreesToRadians)),
                          250 + static_cast<int>(162 * std::sin(145 * kDashDegreesToRadians))));

    const std::vector<DialTick> ticks = DialTickList(gauge), before = DialTickList(plain);
    EXPECT_EQ(ticks[0].from, P(103, 353));
    // Labels move inwards by the offset: 37.5 - 5 percent above the centre for tick 5.
    std::vector<DialTick> large;
    for (const DialTick& tick : ticks)
        if (tick.set == kGaugeTicksLarge) large.push_back(tick);
    // Label positions are percentages of the area, so 20 pixels of 400 count as 5 percent.
    EXPECT_NEAR(large[5].labelY, 50 - 32.5 - 5, 1e-3);

    for (double value : {0.0, 37.0, 100.0}) {
        const DialNeedle a = DialNeedleGeometry(plain, kGaugeNeedleCurrent, value);
        const DialNeedle b = DialNeedleGeometry(gauge, kGaugeNeedleCurrent, value);
        EXPECT_EQ(a.points, b.points) << value;
    }
    EXPECT_EQ(DialPivotBox(gauge), DialPivotBox(plain));
}

// Points 0 to 31 follow the outer edge from start to end and points 32 to 63 return along the
// inner edge, which makes one closed outline. Points j and 63 - j therefore face each other across
// the band.
TEST(DialGeometryTest, DefaultBandZeroCoversTheFirstThirtyPercentOfTheScaleAtTheRim) {
    const GaugeInfo gauge = DefaultGauge();
    ASSERT_TRUE(GaugeBandIsDrawn(gauge, 0));
    const auto band = DialBandPoints(gauge, 0);
    auto radius = [](const DashPoint& p) { return std::hypot(p.x - 250.0, p.y - 250.0); };
    for (int j = 0; j < 32; ++j) {
        // Truncation moves each coordinate by less than a pixel, so a point is off by less than
        // sqrt(2), about 1.41, which the tolerance of 1.5 covers.
        EXPECT_NEAR(radius(band[j]), 200, 1.5) << j;
        EXPECT_NEAR(radius(band[63 - j]), 180, 1.5) << j;
    }
    // From 145 degrees (lower left) to 145 + 75 = 220 degrees (upper left).
    EXPECT_EQ(band[0], DialTickList(gauge)[0].from);
    const double end = std::atan2(band[31].y - 250.0, band[31].x - 250.0) / kDashDegreesToRadians;
    // atan2 returns angles from -180 to 180, so 220 degrees comes back as about -140 and needs the
    // full turn added.
    EXPECT_NEAR(end + 360, 220, 0.5);
}

// A band must lie wholly within the 0 to 100 range to be drawn: 95 to 105 is dropped, not clipped
// at 100. The range's own ends are allowed, so 0 to 100 is drawn, while an empty or reversed band
// is not.
TEST(DialGeometryTest, BandsOutsideTheRangeOrEmptyAreNotDrawn) {
    const struct {
        bool active;
        double minimum, maximum;
        bool drawn;
    } cases[] = {
        {true, 0, 30, true},   {true, 95, 105, false}, {true, 30, 30, false}, {true, -5, 10, false},
        {true, 40, 20, false}, {false, 10, 20, false}, {true, 0, 100, true},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = DefaultGauge();
        gauge.color_bands[3].active = c.active;
        gauge.color_bands[3].range_minimum = c.minimum;
        gauge.color_bands[3].range_maximum = c.maximum;
        EXPECT_EQ(GaugeBandIsDrawn(gauge, 3), c.drawn) << c.minimum << " to " << c.maximum;
    }
}

// Medium ticks split each large interval and small ticks split each resulting gap. With 4, 3 and 2
// that is 4 + 1 = 5 large, 4 * 3 = 12 medium and 4 * 4 * 2 = 32 small ticks. Without medium ticks
// there are no small ones either, whatever their count.
TEST(DialGeometryTest, TickSubdivisions) {
    const struct {
        uint32_t large, medium, small;
        int largeTicks, mediumTicks, smallTicks;
    } cases[] = {
        {10, 1, 4, 11, 10, 80},
        {10, 0, 4, 11, 0, 0},
        {10, 1, 0, 11, 10, 0},
        {4, 3, 2, 5, 12, 32},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = DefaultGauge();
        gauge.ticks[kGaugeTicksLarge].tick_count = c.large;
        gauge.ticks[kGaugeTicksMedium].tick_count = c.medium;
        gauge.ticks[kGaugeTicksSmall].tick_count = c.small;
        const std::vector<DialTick> ticks = DialTickList(gauge);
        EXPECT_EQ(CountSet(ticks, kGaugeTicksLarge), c.largeTicks)
            << c.large << c.medium << c.small;
        EXPECT_EQ(CountSet(ticks, kGaugeTicksMedium), c.mediumTicks) << c.large << c.medium;
        EXPECT_EQ(CountSet(ticks, kGaugeTicksSmall), c.smallTicks) << c.large << c.small;
        for (const DialTick& tick : ticks) EXPECT_EQ(tick.label, tick.set == kGaugeTicksLarge);
    }

    // 10/1/4: large ticks 25 degrees apart, a medium tick halfway, 4 small ticks 2.5 degrees
    // apart in each half: the first interval in drawing order.
    GaugeInfo gauge = DefaultGauge();
    gauge.ticks[kGaugeTicksSmall].tick_count = 4;
    const std::vector<DialTick> ticks = DialTickList(gauge);
    // The first interval emits both of its large ticks before its subdivisions; later intervals
    // add only their far end, so 195 follows directly after the last small tick. Small ticks step
    // by 12.5 / 5 = 2.5 degrees and skip 157.5, where the medium tick stands.
    const struct {
        int set;
        double angle;
    } expected[] = {
        {kGaugeTicksLarge, 145},   {kGaugeTicksLarge, 170},   {kGaugeTicksMedium, 157.5},
        {kGaugeTicksSmall, 147.5}, {kGaugeTicksSmall, 150},   {kGaugeTicksSmall, 152.5},
        {kGaugeTicksSmall, 155},   {kGaugeTicksSmall, 160},   {kGaugeTicksSmall, 162.5},
        {kGaugeTicksSmall, 165},   {kGaugeTicksSmall, 167.5}, {kGaugeTicksLarge, 195},
    };
    // Only the start of the list is compared, and the assertion stops the test before the loop can
    // index past its end.
    ASSERT_GE(ticks.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(ticks[i].set, expected[i].set) << i;
        EXPECT_NEAR(ticks[i].angle, expected[i].angle, 1e-9) << i;
    }
    // A medium tick is 10 percent of the radius long, a small one 5 percent.
    EXPECT_NEAR(std::hypot(ticks[2].from.x - ticks[2].to.x, ticks[2].from.y - ticks[2].to.y), 20,
                1.5);
    EXPECT_NEAR(std::hypot(ticks[3].from.x - ticks[3].to.x, ticks[3].from.y - ticks[3].to.y), 10,
                1.5);
}

TEST(DialGeometryTest, StoredTickCountsAreBoundedToTheDialogsHundred) {
    GaugeInfo hundred = DefaultGauge(), huge = DefaultGauge();
    hundred.ticks[kGaugeTicksLarge].tick_count = 100;
    // Four billion fits the unsigned field but not a signed 32-bit integer. It must behave exactly
    // like 100, down to the label values.
    huge.ticks[kGaugeTicksLarge].tick_count = 4000000000u;
    const std::vector<DialTick> a = DialTickList(hundred), b = DialTickList(huge);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_EQ(CountSet(b, kGaugeTicksLarge), 101);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].from, a[i].from) << i;
        EXPECT_EQ(b[i].to, a[i].to) << i;
        EXPECT_DOUBLE_EQ(b[i].labelValue, a[i].labelValue) << i;
    }
    // All three at four billion: the walk of 100 x 100 x 100, counted without a list.
    for (TickInfo& set : huge.ticks) set.tick_count = 4000000000u;
    long walked = 0;
    ForEachDialTick(huge, [&](const DialTick&) { ++walked; });
    // 101 large ticks, 100 medium ticks in each of 100 intervals, and 100 small ticks in each of
    // the 101 gaps per interval: 1,020,101 in all. Visiting them through the callback avoids
    // storing over a million entries.
    EXPECT_EQ(walked, 101 + 100 * 100 + 100 * 101 * 100);
    EXPECT_EQ(BoundedTickCount(101), 100u);
    EXPECT_EQ(BoundedTickCount(100), 100u);
    EXPECT_EQ(BoundedTickCount(0), 0u);
}

// The cases the defaults never reach: no large intervals, an empty or non-finite range, an
// area with a zero side.
TEST(DialGeometryTest, DecidedCasesGiveNoTicksZeroFractionsAndFiniteCoordinates) {
    GaugeInfo noTicks = DefaultGauge();
    noTicks.ticks[kGaugeTicksLarge].tick_count = 0;
    EXPECT_TRUE(DialTickList(noTicks).empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Fraction 0 is the scale's start, so the default needle at value 0 is the reference for every
    // unusable range below.
    const DialNeedle atStart = DialNeedleGeometry(DefaultGauge(), kGaugeNeedleCurrent, 0);
    // In each pair the difference of the ends is zero, infinite or not a number, so dividing by it
    // could give no usable fraction. The needle must then rest at the start for every value, even
    // a non-finite one.
    const struct {
        double minimum, maximum;
    } ranges[] = {{50, 50}, {0, nan}, {nan, 100}, {0, inf}, {-inf, inf}, {-inf, 0}};
    for (const auto& r : ranges) {
        GaugeInfo gauge = DefaultGauge();
        gauge.range_minimum = r.minimum;
        gauge.range_maximum = r.maximum;
        for (double value : {0.0, 50.0, 1e300, nan, -inf}) {
            EXPECT_EQ(GaugeNeedleFraction(gauge, value), 0) << r.minimum << " " << r.maximum;
            EXPECT_EQ(DialNeedleGeometry(gauge, kGaugeNeedleCurrent, value).points, atStart.points);
        }
        for (int band = 0; band < kGaugeBandCount; ++band)
            EXPECT_FALSE(GaugeBandIsDrawn(gauge, band)) << r.minimum << " " << r.maximum;
        for (const DialTick& tick : DialTickList(gauge)) {
            EXPECT_TRUE(std::isfinite(tick.labelX) && std::isfinite(tick.labelY));
            // Tick positions come from the arc and not from the range, so they stay within the
            // area's x 50 to 450 even when the range is unusable.
            EXPECT_GE(tick.from.x, 50);
            EXPECT_LE(tick.from.x, 450);
        }
    }

    GaugeInfo flat = DefaultGauge();
    // With no width the horizontal radius is 0 and every x collapses onto the area's left edge.
    // Label positions are percentages of the area, so they must stay finite although one side is
    // zero.
    flat.area = DashRect{10, 20, 0, 300};
    EXPECT_FALSE(GaugeAreaHasSize(flat));
    for (const DashPoint& p : DialFacePoints(flat)) EXPECT_EQ(p.x, 10);
    for (const DialTick& tick : DialTickList(flat)) {
        EXPECT_TRUE(std::isfinite(tick.labelX) && std::isfinite(tick.labelY));
        EXPECT_EQ(tick.from.x, 10);
    }
    EXPECT_EQ(DialPivotBox(flat).width, 0);

    // Stored values far outside the pixel range are held, not wrapped.
    GaugeInfo wild = DefaultGauge();
    wild.ticks[kGaugeTicksLarge].tick_length = 4000000000u;
    wild.needles[kGaugeNeedleCurrent].length = 1e300;
    wild.arc_sweep = nan;
    for (const DialTick& tick : DialTickList(wild)) {
        // The extra 250 leaves room for the centre, which is added to an offset already held to
        // the limit. Holding has to come before the conversion to an integer, since converting an
        // out-of-range double is undefined in C++.
        EXPECT_LE(std::abs(static_cast<long>(tick.to.x)), kGaugeCoordinateLimit + 250L);
        EXPECT_TRUE(std::isfinite(tick.labelX));
    }
    const DialNeedle far = DialNeedleGeometry(wild, kGaugeNeedleCurrent, 50);
    for (const DashPoint& p : far.points)
        EXPECT_LE(std::abs(static_cast<long>(p.y)), kGaugeCoordinateLimit + 250L);
}

}  // namespace
