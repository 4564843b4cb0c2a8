// The bar's geometry on the default bar at (50, 50, 400, 400) and on a horizontal bar: the ends
// of the range, the large ticks truncated toward p0, the subdivisions, the tick lines and label
// centres on both sides, the label sides, the value bar and the markers, and the cases a stored
// file can bring (no large intervals, empty or non-finite ranges, values far out of range).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gauges/core/bar_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "tests/gauges/core/gauge_geometry_fixture.h"

namespace {

GaugeInfo DefaultBar() { return DefaultGaugeOfType(kGaugeTypeBar); }

// A horizontal bar filling the width of a 100 x 50 area at (10, 0), 30 pixels thick at y 10.
GaugeInfo HorizontalBar() {
    GaugeInfo gauge = DefaultBar();
    gauge.area = DashRect{10, 0, 100, 50};
    gauge.bar_area = DashRectDouble{0, 20, 100, 60};
    gauge.bar_orientation = 0;
    return gauge;
}

DashPoint BarP(int32_t x, int32_t y) { return DashPoint{x, y}; }

std::vector<int32_t> LargePositions(const GaugeInfo& gauge) {
    std::vector<int32_t> positions;
    for (const BarTick& tick : BarTickList(gauge))
        if (tick.set == kGaugeTicksLarge) positions.push_back(tick.position);
    return positions;
}

TEST(BarGeometryTest, DefaultVerticalBarTruncatesEachTickTowardItsStart) {
    GaugeInfo gauge = DefaultBar();
    const BarFrame frame = BarFrameOf(gauge);
    EXPECT_EQ(frame.bar, (DashRect{190, 70, 120, 360}));
    EXPECT_FALSE(frame.horizontal);
    EXPECT_EQ(frame.thickness, 120);
    EXPECT_EQ(frame.margin, 36);
    EXPECT_EQ(frame.p0, 393);
    EXPECT_EQ(frame.p1, 106);
    EXPECT_EQ(LargePositions(gauge),
              (std::vector<int32_t>{393, 365, 336, 307, 279, 250, 221, 193, 164, 135, 106}));

    gauge.direction = 1;
    EXPECT_EQ(BarFrameOf(gauge).p0, 106);
    EXPECT_EQ(BarFrameOf(gauge).p1, 393);
    EXPECT_EQ(LargePositions(gauge),
              (std::vector<int32_t>{106, 134, 163, 192, 220, 249, 278, 306, 335, 364, 393}));
}

TEST(BarGeometryTest, EndsOfHorizontalAndVerticalBars) {
    const struct {
        uint32_t orientation, direction, margin;
        int32_t p0, p1;
    } cases[] = {
        // Horizontal: the bar runs x 10 to 109.
        {0, 0, 0, 10, 109},
        {0, 1, 0, 109, 10},
        {0, 0, 10, 20, 99},
        {0, 1, 10, 99, 20},
        // Any orientation but 0 is vertical: y 10 to 39 on the same bar, bottom first.
        {1, 0, 0, 39, 10},
        {5, 0, 10, 36, 13},
        {1, 1, 10, 13, 36},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = HorizontalBar();
        gauge.bar_orientation = c.orientation;
        gauge.direction = c.direction;
        gauge.margin = c.margin;
        const BarFrame frame = BarFrameOf(gauge);
        EXPECT_EQ(frame.bar, (DashRect{10, 10, 100, 30}));
        EXPECT_EQ(frame.p0, c.p0) << c.orientation << c.direction << " margin " << c.margin;
        EXPECT_EQ(frame.p1, c.p1) << c.orientation << c.direction << " margin " << c.margin;
    }
}

TEST(BarGeometryTest, SubdivisionsTruncateTowardZeroInEachDirection) {
    GaugeInfo gauge = DefaultBar();
    gauge.ticks[kGaugeTicksSmall].tick_count = 4;
    const std::vector<BarTick> ticks = BarTickList(gauge);
    // Large ticks 393 and 365, the medium tick halfway, four small ticks in each half; each
    // offset truncated toward its interval's start, upwards here.
    const struct {
        int set;
        int32_t position;
    } expected[] = {
        {kGaugeTicksLarge, 393}, {kGaugeTicksLarge, 365}, {kGaugeTicksMedium, 379},
        {kGaugeTicksSmall, 391}, {kGaugeTicksSmall, 388}, {kGaugeTicksSmall, 385},
        {kGaugeTicksSmall, 382}, {kGaugeTicksSmall, 377}, {kGaugeTicksSmall, 374},
        {kGaugeTicksSmall, 371}, {kGaugeTicksSmall, 368}, {kGaugeTicksLarge, 336},
    };
    ASSERT_GE(ticks.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(ticks[i].set, expected[i].set) << i;
        EXPECT_EQ(ticks[i].position, expected[i].position) << i;
        EXPECT_EQ(ticks[i].label, ticks[i].set == kGaugeTicksLarge) << i;
    }
    // Downwards the same offsets truncate toward the top.
    gauge.direction = 1;
    const std::vector<BarTick> down = BarTickList(gauge);
    ASSERT_GE(down.size(), 4u);
    EXPECT_EQ(down[2].position, 120);  // 106 + 28 / 2
    EXPECT_EQ(down[3].position, 108);  // 106 + 14 / 5

    const struct {
        uint32_t large, medium, small;
        size_t count;
    } counts[] = {{10, 1, 4, 11 + 10 + 80}, {10, 0, 4, 11}, {4, 3, 2, 5 + 12 + 32}};
    for (const auto& c : counts) {
        gauge.ticks[kGaugeTicksLarge].tick_count = c.large;
        gauge.ticks[kGaugeTicksMedium].tick_count = c.medium;
        gauge.ticks[kGaugeTicksSmall].tick_count = c.small;
        EXPECT_EQ(BarTickList(gauge).size(), c.count) << c.large << c.medium << c.small;
    }
}

TEST(BarGeometryTest, TicksStandOutsideBothSidesAndLabelsSitBetweenBarAndArea) {
    // Large tick 0 of the default vertical bar (x 190 to 309; lines 15 percent of its 120-pixel
    // thickness, labels 75 percent across the 140-pixel gaps), and of the horizontal one (y 10
    // to 39, 30 thick; gaps of 10 above and below).
    const struct {
        const char* name;
        GaugeInfo gauge;
        int32_t position;
        DashPoint firstFrom, firstTo, secondFrom, secondTo, firstCentre, secondCentre;
        double firstX, firstY, secondX, secondY;
    } cases[] = {
        {"vertical", DefaultBar(), 393, BarP(190, 393), BarP(172, 393), BarP(309, 393),
         BarP(327, 393), BarP(85, 393), BarP(414, 393), (85 - 50) / 4.0 - 7.5, (393 - 50) / 4.0 - 5,
         (414 - 50) / 4.0 - 7.5, (393 - 50) / 4.0 - 5},
        {"horizontal", HorizontalBar(), 20, BarP(20, 10), BarP(20, 6), BarP(20, 39), BarP(20, 43),
         BarP(20, 3), BarP(20, 46), 10 - 7.5, 3 * 2.0 - 5, 10 - 7.5, 46 * 2.0 - 5},
    };
    for (const auto& c : cases) {
        const std::vector<BarTick> ticks = BarTickList(c.gauge);
        ASSERT_GE(ticks.size(), 3u) << c.name;
        const BarTick& tick = ticks[0];
        EXPECT_EQ(tick.position, c.position) << c.name;
        EXPECT_EQ(tick.firstFrom, c.firstFrom) << c.name;
        EXPECT_EQ(tick.firstTo, c.firstTo) << c.name;
        EXPECT_EQ(tick.secondFrom, c.secondFrom) << c.name;
        EXPECT_EQ(tick.secondTo, c.secondTo) << c.name;
        EXPECT_EQ(tick.firstCentre, c.firstCentre) << c.name;
        EXPECT_EQ(tick.secondCentre, c.secondCentre) << c.name;
        // The 15 x 10 percent label box about each centre, in percent of the area.
        EXPECT_DOUBLE_EQ(tick.firstX, c.firstX) << c.name;
        EXPECT_DOUBLE_EQ(tick.firstY, c.firstY) << c.name;
        EXPECT_DOUBLE_EQ(tick.secondX, c.secondX) << c.name;
        EXPECT_DOUBLE_EQ(tick.secondY, c.secondY) << c.name;
        EXPECT_TRUE(tick.autoSize) << c.name;
        EXPECT_FALSE(ticks[1].autoSize) << c.name;
    }
    // A medium tick is 10 percent of the thickness long.
    const BarTick medium = BarTickList(DefaultBar())[2];
    ASSERT_EQ(medium.set, kGaugeTicksMedium);
    EXPECT_EQ(medium.firstTo, BarP(178, medium.position));
    EXPECT_EQ(medium.secondTo, BarP(321, medium.position));

    GaugeInfo unlabelled = DefaultBar();
    unlabelled.text_areas[kGaugeAreaTickLabels].active = false;
    for (const BarTick& tick : BarTickList(unlabelled)) {
        EXPECT_FALSE(tick.label);
        EXPECT_EQ(tick.sides, 0);
    }
}

TEST(BarGeometryTest, LabelSidesFollowTheLabelPosition) {
    const int first = kBarLabelFirst, second = kBarLabelSecond, both = first | second;
    const struct {
        uint32_t position;
        int even, odd;
    } cases[] = {
        {0, first, first},  {1, second, second}, {2, both, both},
        {3, first, second}, {4, second, first},  {7, second, first},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = DefaultBar();
        gauge.bar_label_position = c.position;
        std::vector<int> sides;
        for (const BarTick& tick : BarTickList(gauge))
            if (tick.label) sides.push_back(tick.sides);
        ASSERT_EQ(sides.size(), 11u) << c.position;
        for (size_t i = 0; i < sides.size(); ++i)
            EXPECT_EQ(sides[i], i % 2 == 0 ? c.even : c.odd) << c.position << " tick " << i;
    }
}

TEST(BarGeometryTest, ValueBarRunsFromTheStartToTheClampedValue) {
    const struct {
        double start, value;
        int32_t from, to;  // value end, start end
    } cases[] = {
        {50, 80, 164, 250},
        {50, 20, 336, 250},
        {0, 80, 164, 393},
        {0, 150, 106, 393},
        {0, -5, 393, 393},
        // The start is not clamped.
        {-50, 0, 393, 536},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = DefaultBar();
        gauge.bar_start_position = c.start;
        const BarValueBar bar = BarValueBarGeometry(gauge, c.value);
        ASSERT_TRUE(bar.drawn);
        EXPECT_EQ(bar.value, c.from) << c.start << " to " << c.value;
        EXPECT_EQ(bar.start, c.to) << c.start << " to " << c.value;
        // Inset by half the 2-pixel outline across the bar.
        EXPECT_EQ(bar.points, (std::array<DashPoint, 4>{BarP(191, c.from), BarP(191, c.to),
                                                        BarP(308, c.to), BarP(308, c.from)}));
    }

    const struct {
        uint32_t outline;
        int32_t inset;
    } insets[] = {{0, 1}, {1, 1}, {2, 1}, {6, 3}, {7, 3}};
    for (const auto& c : insets) {
        GaugeInfo gauge = HorizontalBar();
        gauge.margin = 0;
        gauge.gauge_outline_width = c.outline;
        gauge.bar_start_position = 50;
        const BarValueBar bar = BarValueBarGeometry(gauge, 100);
        EXPECT_EQ(bar.points,
                  (std::array<DashPoint, 4>{BarP(109, 10 + c.inset), BarP(59, 10 + c.inset),
                                            BarP(59, 39 - c.inset), BarP(109, 39 - c.inset)}))
            << c.outline;
    }

    GaugeInfo inactive = DefaultBar();
    inactive.needles[kGaugeNeedleCurrent].active = false;
    inactive.needles[kGaugeNeedleMax].active = true;
    EXPECT_FALSE(BarValueBarGeometry(inactive, 80).drawn);
}

TEST(BarGeometryTest, MarkersAreDiamondsOrLinesAcrossTheBar) {
    // The main needle (width 30) on the 120-wide vertical bar: 18 either side of the value at
    // mid-bar, or a line 36 wide.
    GaugeInfo gauge = DefaultBar();
    BarMarker marker = BarMarkerGeometry(gauge, kGaugeNeedleCurrent, 50);
    EXPECT_FALSE(marker.line);
    EXPECT_EQ(marker.position, 250);
    EXPECT_EQ(marker.points, (std::array<DashPoint, 4>{BarP(190, 250), BarP(250, 232),
                                                       BarP(309, 250), BarP(250, 268)}));
    gauge.needles[kGaugeNeedleCurrent].needle_type = 1;
    marker = BarMarkerGeometry(gauge, kGaugeNeedleCurrent, 50);
    EXPECT_TRUE(marker.line);
    EXPECT_EQ(marker.points[0], BarP(190, 250));
    EXPECT_EQ(marker.points[1], BarP(309, 250));
    EXPECT_EQ(marker.lineWidth, 36);

    // Horizontal, 30 thick, no margin: the maximum needle (width 20) at 75 on x 10..109, 3 either
    // side.
    GaugeInfo flat = HorizontalBar();
    flat.margin = 0;
    marker = BarMarkerGeometry(flat, kGaugeNeedleMax, 75);
    EXPECT_EQ(marker.position, 84);
    EXPECT_EQ(marker.points,
              (std::array<DashPoint, 4>{BarP(84, 10), BarP(81, 25), BarP(84, 39), BarP(87, 25)}));
    flat.needles[kGaugeNeedleMax].needle_type = 3;
    flat.needles[kGaugeNeedleMax].width = 25;
    marker = BarMarkerGeometry(flat, kGaugeNeedleMax, 75);
    EXPECT_EQ(marker.points[0], BarP(84, 10));
    EXPECT_EQ(marker.points[1], BarP(84, 39));
    EXPECT_EQ(marker.lineWidth, 7);  // 30 × 25 percent, truncated
    flat.needles[kGaugeNeedleMax].width = -25;
    EXPECT_EQ(BarMarkerGeometry(flat, kGaugeNeedleMax, 75).lineWidth, 0);
    // Clamped like every needle.
    EXPECT_EQ(BarMarkerGeometry(flat, kGaugeNeedleMax, 1e9).position, 109);
    EXPECT_EQ(BarMarkerGeometry(flat, kGaugeNeedleMax, -1e9).position, 10);
}

// The cases the defaults never reach: no large intervals, an empty or non-finite range, a
// start that is not a number, stored values far outside the pixel range.
TEST(BarGeometryTest, DecidedCasesPutEverythingAtTheRangesStart) {
    GaugeInfo noTicks = DefaultBar();
    noTicks.ticks[kGaugeTicksLarge].tick_count = 0;
    EXPECT_TRUE(BarTickList(noTicks).empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double minimum, maximum, start;
    } cases[] = {{50, 50, 0},  {0, nan, 0},   {nan, 100, 0}, {0, inf, 0},
                 {-inf, 0, 0}, {0, 100, nan}, {0, 100, inf}, {-inf, inf, 0}};
    for (const auto& c : cases) {
        GaugeInfo gauge = DefaultBar();
        gauge.range_minimum = c.minimum;
        gauge.range_maximum = c.maximum;
        gauge.bar_start_position = c.start;
        const bool finiteRange = std::isfinite(c.maximum - c.minimum) && c.maximum != c.minimum;
        for (double value : {0.0, 50.0, 1e300, nan, -inf}) {
            const BarValueBar bar = BarValueBarGeometry(gauge, value);
            if (!finiteRange || !std::isfinite(c.start)) {
                EXPECT_EQ(bar.start, 393) << c.minimum << " " << c.maximum << " " << c.start;
            }
            if (!finiteRange) {
                EXPECT_EQ(bar.value, 393) << c.minimum << " " << c.maximum;
                EXPECT_EQ(BarMarkerGeometry(gauge, kGaugeNeedleAverage, value).position, 393);
            }
        }
        for (const BarTick& tick : BarTickList(gauge)) {
            EXPECT_TRUE(std::isfinite(tick.firstX) && std::isfinite(tick.secondY));
            EXPECT_GE(tick.position, 106);
            EXPECT_LE(tick.position, 393);
        }
    }

    GaugeInfo wild = DefaultBar();
    wild.bar_area = DashRectDouble{-1e300, 1e300, 1e300, nan};
    wild.margin = 4000000000u;
    wild.ticks[kGaugeTicksLarge].tick_length = 4000000000u;
    wild.bar_start_position = 1e300;
    wild.needles[kGaugeNeedleCurrent].width = 1e300;
    const auto held = [](const DashPoint& p) {
        return std::abs(static_cast<long>(p.x)) <= kGaugeCoordinateLimit &&
               std::abs(static_cast<long>(p.y)) <= kGaugeCoordinateLimit;
    };
    for (const BarTick& tick : BarTickList(wild)) {
        EXPECT_TRUE(held(tick.firstTo) && held(tick.secondTo) && held(tick.secondCentre));
        EXPECT_TRUE(std::isfinite(tick.firstX) && std::isfinite(tick.secondY));
    }
    for (const DashPoint& p : BarValueBarGeometry(wild, 50).points) EXPECT_TRUE(held(p));
    for (const DashPoint& p : BarMarkerGeometry(wild, kGaugeNeedleCurrent, 50).points)
        EXPECT_TRUE(held(p));
}

}  // namespace
