// The outlook bar's cells, scrolling and hit tests in both layouts, and the pointer state that
// decides which command a release sends and whose help text shows.
#include "app/core/outlook_bar_layout.h"

#include <gtest/gtest.h>

namespace {

OutlookBarMetrics Metrics(bool horizontal) {
    OutlookBarMetrics metrics;
    metrics.textHeight = 13;  // cells 54 high
    metrics.clientWidth = 121;
    metrics.clientHeight = 301;
    metrics.halfMaxLabelWidth = 23;
    metrics.horizontal = horizontal;
    return metrics;
}

void OutlookExpectRect(const LayoutRect& rect, int x, int y, int width, int height) {
    EXPECT_EQ(x, rect.X);
    EXPECT_EQ(y, rect.Y);
    EXPECT_EQ(width, rect.Width);
    EXPECT_EQ(height, rect.Height);
}

TEST(OutlookBarLayoutTest, CellsOfBothLayouts) {
    struct Case {
        bool horizontal;
        int index;
        int x, y;
    } cases[] = {
        // Vertical: x = 121 / 2 - 18 = 42, y = i * 59 + 5.
        {false, 0, 42, 5},
        {false, 1, 42, 64},
        {false, 4, 42, 241},
        // Horizontal: x = 23 (i + 1) + 36 i, y = 301 / 2 - 54 / 2 = 123.
        {true, 0, 23, 123},
        {true, 1, 82, 123},
        {true, 4, 259, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.index);
        OutlookExpectRect(OutlookBarItemRect(Metrics(c.horizontal), c.index), c.x, c.y, 36, 54);
    }
    // Odd halves drop their fraction: a 55 high cell in a 100 high bar starts at 50 - 27.
    OutlookBarMetrics odd = Metrics(true);
    odd.textHeight = 14;
    odd.clientHeight = 100;
    OutlookExpectRect(OutlookBarItemRect(odd, 0), 23, 23, 36, 55);
    odd.horizontal = false;
    odd.clientWidth = 35;  // 17 - 18
    OutlookExpectRect(OutlookBarItemRect(odd, 2), -1, 125, 36, 55);
}

TEST(OutlookBarLayoutTest, ScrollRatesAndVirtualSizes) {
    struct Case {
        bool horizontal;
        int items;
        int rateX, rateY, width, height;
    } cases[] = {
        {false, 0, 0, 54, 100, 59}, {false, 3, 0, 54, 100, 236}, {false, 10, 0, 54, 100, 649},
        {true, 0, 36, 0, 59, 100},  {true, 3, 36, 0, 236, 100},  {true, 10, 36, 0, 649, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.items);
        const OutlookBarScrolling s = OutlookBarScrollingFor(Metrics(c.horizontal), c.items);
        EXPECT_EQ(c.rateX, s.rateX);
        EXPECT_EQ(c.rateY, s.rateY);
        EXPECT_EQ(c.width, s.virtualWidth);
        EXPECT_EQ(c.height, s.virtualHeight);
    }
    // Without items the horizontal width is the cell's alone.
    OutlookBarMetrics empty = Metrics(true);
    empty.halfMaxLabelWidth = 0;
    EXPECT_EQ(36, OutlookBarScrollingFor(empty, 0).virtualWidth);
}

TEST(OutlookBarLayoutTest, HitTestsFindTheCellHoldingThePointEdgesIncludedOnTheTopLeft) {
    const OutlookBarMetrics vertical = Metrics(false);
    struct Case {
        int x, y, item;
    } cases[] = {
        {42, 5, 0},   {77, 58, 0}, {78, 30, -1}, {41, 30, -1}, {60, 59, -1},   // the 5 px gap
        {60, 63, -1}, {60, 64, 1}, {60, 241, 4}, {60, 294, 4}, {60, 295, -1},  // below the last
        {-5, -5, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item, OutlookBarHitTest(vertical, 5, c.x, c.y, false)) << c.x << "," << c.y;
        EXPECT_EQ(c.item, OutlookBarHitTest(vertical, 5, c.x, c.y, true)) << c.x << "," << c.y;
    }
    EXPECT_EQ(-1, OutlookBarHitTest(vertical, 0, 60, 30, true));
    EXPECT_EQ(-1, OutlookBarHitTest(vertical, 4, 60, 241, true)) << "only existing items";

    const OutlookBarMetrics horizontal = Metrics(true);
    EXPECT_EQ(1, OutlookBarHitTest(horizontal, 5, 82, 123, false));
    EXPECT_EQ(-1, OutlookBarHitTest(horizontal, 5, 118, 123, false)) << "between two cells";
    EXPECT_EQ(-1, OutlookBarHitTest(horizontal, 5, 90, 122, false)) << "above the row";
    EXPECT_EQ(1, OutlookBarHitTest(horizontal, 5, 90, 176, false));
    EXPECT_EQ(-1, OutlookBarHitTest(horizontal, 5, 90, 177, false));

    // With overlapping cells (half label width below zero) the first and the last differ.
    OutlookBarMetrics overlap = Metrics(true);
    overlap.halfMaxLabelWidth = -20;  // x = -20 + 16 i: cells 36 wide overlap
    EXPECT_EQ(1, OutlookBarHitTest(overlap, 4, 20, 130, false));
    EXPECT_EQ(2, OutlookBarHitTest(overlap, 4, 20, 130, true));
}

TEST(OutlookBarPointerTest, AReleaseSendsOnlyThePressedItemReleasedOverItsOwnCell) {
    OutlookBarPointer pointer;
    EXPECT_EQ(-1, pointer.HelpItem());
    pointer.Motion(2);
    EXPECT_EQ(2, pointer.HelpItem());
    pointer.LeftDown(2);
    pointer.Motion(3);
    EXPECT_EQ(2, pointer.HelpItem()) << "the pressed item's help while it is pressed";
    pointer.LeftDown(3);
    EXPECT_EQ(2, pointer.Pressed()) << "a second press keeps the first item";
    // Released over another item: nothing sent, nothing pressed any more.
    EXPECT_EQ(-1, pointer.LeftUp(false));
    EXPECT_EQ(-1, pointer.Pressed());
    EXPECT_EQ(3, pointer.HelpItem());

    pointer.LeftDown(3);
    pointer.Leave();
    EXPECT_EQ(-1, pointer.Hovered());
    EXPECT_EQ(3, pointer.HelpItem()) << "leaving keeps the pressed item's help";
    EXPECT_EQ(3, pointer.LeftUp(true));
    EXPECT_EQ(-1, pointer.HelpItem());

    // A press beside every item presses nothing, and its release sends nothing.
    pointer.LeftDown(-1);
    EXPECT_EQ(-1, pointer.LeftUp(true));
    // A lost capture clears the press.
    pointer.LeftDown(1);
    pointer.CaptureLost();
    EXPECT_EQ(-1, pointer.Pressed());
    EXPECT_EQ(-1, pointer.LeftUp(true));
}

}  // namespace
