/*
 * Checks the arithmetic and state behind picking a point: cutting a coordinate to three decimals,
 * the Begin, Pick or Cancel, Finish cycle of PointPick, and the place chosen for a floating
 * window. One PointPick serves several cycles, so the tests also cover what Begin resets. Expected
 * values are compared exactly, so a change from truncating to rounding shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "designer/core/tool_window_pick.h"

TEST(ToolWindowPickTest, CoordinatesAreTruncatedToThreeDecimals) {
    const double inf = std::numeric_limits<double>::infinity();
    // Values are cut toward zero: -1.2345 gives -1.234 rather than -1.235, and 12.3459999 stays at
    // 12.345. For -0.0009 a result of -0.0 would pass too, since it compares equal to 0.
    struct Case {
        double value;
        double expected;
    } cases[] = {
        {12.3456, 12.345}, {-1.2345, -1.234}, {12.3459999, 12.345}, {-0.0009, 0}, {99.9999, 99.999},
        {100, 100},        {0.001, 0.001},    {-250.5, -250.5},     {inf, inf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, TruncatePickedCoordinate(c.value)) << c.value;
    }
    // NaN is unequal even to itself, so it can't be a row of the table.
    EXPECT_TRUE(std::isnan(TruncatePickedCoordinate(std::nan(""))));
}

TEST(ToolWindowPickTest, ReleasePicksAndEscapeCancels) {
    PointPick pick;
    ZandelPoint point{7, 8};
    pick.Begin({true, true, true});
    EXPECT_FALSE(pick.IsDone());
    EXPECT_FALSE(pick.Finish(&point));

    pick.Pick({12.3456, -1.2345}, 40, -5);
    ASSERT_TRUE(pick.IsDone());
    ASSERT_TRUE(pick.Finish(&point));
    EXPECT_EQ(12.345, point.x);
    EXPECT_EQ(-1.234, point.y);
    EXPECT_EQ(40, pick.PickedClientX());
    EXPECT_EQ(-5, pick.PickedClientY());

    // The next pick starts afresh; Esc leaves the point as it was.
    point = {7, 8};
    pick.Begin({});
    EXPECT_FALSE(pick.IsDone());
    pick.Cancel();
    EXPECT_TRUE(pick.IsDone());
    EXPECT_FALSE(pick.Finish(&point));
    EXPECT_EQ(7, point.x);
    EXPECT_EQ(8, point.y);

    // Esc and a release in the same turn of the loop: the cancel wins.
    pick.Begin({});
    pick.Pick({1, 2}, 0, 0);
    pick.Cancel();
    EXPECT_FALSE(pick.Finish(&point));
    EXPECT_EQ(7, point.x);
}

TEST(ToolWindowPickTest, OnlyWindowsShownBeforeComeBack) {
    const PickHiddenWindows cases[] = {
        {true, true, true}, {false, false, false}, {true, false, true}, {false, true, false}};
    PointPick pick;
    for (const PickHiddenWindows& shown : cases) {
        pick.Begin(shown);
        pick.Cancel();
        const PickHiddenWindows& again = pick.WindowsToShowAgain();
        EXPECT_EQ(shown.objectView, again.objectView);
        EXPECT_EQ(shown.properties, again.properties);
        EXPECT_EQ(shown.needleTester, again.needleTester);
    }
}

// The window jumps to the other half horizontally and stays in the pointer's half vertically.
TEST(ToolWindowPickTest, FloatingWindowAvoidsThePointer) {
    // The expected places centre the 201 by 101 window on a quarter of the 1280 by 1024 area: 960
    // - 100 = 860 or 320 - 100 = 220 across, 256 - 50 = 206 or 768 - 50 = 718 down.
    struct Case {
        const char* quarter;
        int pointerX, pointerY;
        int x, y;
    } cases[] = {
        {"top left", 100, 100, 860, 206},
        {"top right", 1000, 100, 220, 206},
        {"bottom left", 100, 900, 860, 718},
        {"bottom right", 1000, 900, 220, 718},
        {"centre counts as bottom right", 640, 512, 220, 718},
        {"just left of and above the centre", 639, 511, 860, 206},
    };
    for (const Case& c : cases) {
        const DesignerPlace p =
            FloatingStatusPosition(1280, 1024, 201, 101, c.pointerX, c.pointerY);
        EXPECT_EQ(c.x, p.x) << c.quarter;
        EXPECT_EQ(c.y, p.y) << c.quarter;
    }
}
