/*
 * Checks two floating-point helpers with tables of cases: a comparison of doubles by how many
 * representable values lie between them, and a rounding of a value to a multiple of a step.
 */
#include "base/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DoublesAlmostEqual, UlpDistanceTable) {
    // nextafter yields the adjacent double, so next, next2 and next3 are exactly 1, 2 and 3 ulps
    // above 1.0, which puts next3 just outside a limit of 2.
    const double next = std::nextafter(1.0, 2.0);
    const double next2 = std::nextafter(next, 2.0);
    const double next3 = std::nextafter(next2, 2.0);
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        double a, b;
        int32_t ulps;
        bool expected;
    } const cases[] = {
        {0.0, -0.0, 2, true},
        {0.0, -0.0, 0, true},
        {1.0, next, 2, true},
        {1.0, next2, 2, true},
        {1.0, next3, 2, false},
        {next3, 1.0, 2, false},
        {1.0, 1.0000001, 2, false},
        {tiny, -tiny, 2, true},  // across zero: 1 + 1 ulps
        {tiny, -tiny, 1, false},
        {-1.0, -next, 2, true},
        {-1.0, 1.0, 2, false},
        {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 2147483647,
         false},                // saturated distance
        {1.0, 1.0, -1, false},  // a negative limit admits nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, DoublesAlmostEqual(c.a, c.b, c.ulps))
            << c.a << " vs " << c.b << " within " << c.ulps;
    }
}

TEST(SnapToStep, Table) {
    struct Case {
        double step, offset, value, expected;
    } const cases[] = {
        {0.5, 0, 1.3, 1.5}, {1, 10, 2.4, 12}, {1, 10, 2.6, 13},
        {0.25, 0, 0.1, 0},  {2, 0, -2.5, 0},  // truncation toward zero: trunc(-0.75) = 0
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.expected, SnapToStep(c.step, c.offset, c.value))
            << c.step << " " << c.offset << " " << c.value;
    }
}

}  // namespace
