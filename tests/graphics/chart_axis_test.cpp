// Chart axes: the tick walk, the major-grid test, label precision and texts, and the drawn
// ticks, grid lines, labels and titles on a 1000 x 1000 canvas (10 pixels per unit).
#include "graphics/chart/chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/chart_dyno_fixture.h"
#include "tests/graphics/graphics_test_fixture.h"

namespace {

std::vector<double> Walk(const ChartAxis& axis, const ChartTickSpacing& spacing,
                         std::vector<double>* positions = nullptr) {
    std::vector<double> values;
    ChartTickIterator it;
    double t = 0.0;
    for (bool more = axis.FirstTick(&it, spacing, &t); more; more = axis.NextTick(&it, &t)) {
        values.push_back(it.value);
        if (positions) positions->push_back(t);
        if (values.size() > 1000) break;
    }
    return values;
}

TEST(ChartAxisTest, TickWalkTable) {
    struct Case {
        double minimum;
        double maximum;
        double step;
        double origin;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {0, 100, 10, 0, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {100, 0, 10, 0, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
        {-27, 0, 10, 0, {-20, -10, 0}},
        {-7, 20, 10, 0, {0, 10, 20}},
        {-13, 10, 10, 0, {-10, 0, 10}},  // truncation would start at 0
        {5, 29, 10, 3, {13, 23}},        // origin 3: 3 + 10k
        {-5, -40, 10, 0, {-10, -20, -30, -40}},
        {0, 100, 0, 0, {}},   // a step of 0 draws nothing
        {0, 100, -5, 0, {}},  // nor a negative one
        {50, 50, 10, 0, {}},  // an empty range has no ticks
    };
    Chart chart;
    ChartPlotArea area(&chart);
    for (const Case& c : cases) {
        ChartAxis axis(&area);
        axis.SetMinimum(c.minimum);
        axis.SetMaximum(c.maximum);
        ChartTickSpacing spacing(c.step, c.origin);
        EXPECT_EQ(c.expected, Walk(axis, spacing)) << c.minimum << ".." << c.maximum;
    }
}

TEST(ChartAxisTest, ValueToPositionMapsTheRangeOntoTheStretch) {
    Chart chart;
    ChartPlotArea area(&chart);
    ChartAxis axis(&area);
    axis.SetStart(90);
    axis.SetEnd(15);
    axis.SetMaximum(500);
    EXPECT_EQ(90, axis.ValueToPosition(0));
    EXPECT_EQ(15, axis.ValueToPosition(500));
    EXPECT_EQ(52.5, axis.ValueToPosition(250));
    EXPECT_EQ(7.5, axis.ValueToPosition(550));  // not clamped
    axis.SetMaximum(0);                         // an empty range: every value at the start
    EXPECT_EQ(90, axis.ValueToPosition(0));
    EXPECT_EQ(90, axis.ValueToPosition(77));
}

TEST(ChartAxisTest, MinorTicksOnTheMajorGridAreSkippedAlsoBelowZero) {
    Chart chart;
    ChartPlotArea area(&chart);
    ChartAxis axis(&area);
    axis.SetMinimum(-1000);
    axis.SetMaximum(1000);
    axis.GetMajorGrid().step = 500;
    axis.GetMajorTicks().step = 400;  // differs from the grid: the grid decides
    std::vector<double> kept;
    for (double v : Walk(axis, ChartTickSpacing(250, 0))) {
        if (!axis.IsOnMajorGrid(v)) kept.push_back(v);
    }
    EXPECT_EQ((std::vector<double>{-750, -250, 250, 750}), kept);
    EXPECT_TRUE(axis.IsOnMajorGrid(-500));
    EXPECT_TRUE(axis.IsOnMajorGrid(0));
    EXPECT_FALSE(axis.IsOnMajorGrid(-499.5));
}

TEST(ChartAxisTest, LabelPrecisionAndTexts) {
    struct Case {
        double step;
        double origin;
        double scale;
        int precision;
    };
    const Case cases[] = {
        {500, 0, 1000, 1}, {0.25, 0, 1, 2}, {0.3, 0, 1, 3},
        {10, 0, 1, 0},     {10, 0.5, 1, 1},  // the origin's decimals count, unscaled
        {50, 0, 1, 0},     {1, 0, 3, 3},
    };
    Chart chart;
    ChartPlotArea area(&chart);
    for (const Case& c : cases) {
        ChartAxis axis(&area);
        axis.GetLabelSpacing().step = c.step;
        axis.GetLabelSpacing().origin = c.origin;
        axis.SetLabelScale(c.scale);
        EXPECT_EQ(c.precision, axis.GetLabelPrecision()) << c.step << "/" << c.scale;
    }

    ChartAxis axis(&area);
    axis.SetMaximum(6000);
    axis.SetLabelScale(1000);
    axis.GetLabelSpacing().step = 500;
    std::vector<std::string> texts;
    for (double v : Walk(axis, axis.GetLabelSpacing()))
        texts.push_back(axis.FormatLabel(v).c_str());
    const std::vector<std::string> expected = {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0",
                                               "3.5", "4.0", "4.5", "5.0", "5.5", "6.0"};
    EXPECT_EQ(expected, texts);
    TestSurface s(100, 100);
    cairo_scale(s.cr(), 1, 1);
    axis.Draw(s.cr(), 100, 100);
    EXPECT_STREQ("6.0", axis.GetLabelItem().GetText().c_str());  // the last label drawn
}

// Pixel helpers on the 1000 x 1000 canvas.
struct AxisCanvas : WhiteCanvas {
    bool Dark(int x, int y) const { return Red(x, y) < 100; }
    // A 1-pixel line centred on a pixel edge covers the two pixels beside it by half.
    bool Line(int x, int y) const { return Red(x - 1, y) + Red(x, y) < 330; }
    // Grid grey 185 within a tolerance for anti-aliasing.
    bool Grey(int x, int y) const { return Red(x, y) < 240 && Red(x, y) > 150; }
};

TEST(ChartAxisTest, DefaultAxisDrawsTicksLabelsGridAndTitle) {
    Chart chart;
    ChartPlotArea area(&chart);
    ChartAxis axis(&area);
    AxisCanvas c;
    axis.Draw(c.s.cr(), 1000, 1000);
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/chart_default_axis.png";
    EXPECT_TRUE(c.s.WritePng(path.c_str())) << path;

    for (int i = 0; i <= 10; ++i) {
        int x = 100 + 80 * i;
        // A major tick 2.5 units down from the line at 900.
        EXPECT_TRUE(c.Line(x, 910)) << x;
        EXPECT_TRUE(c.Line(x, 920)) << x;
        EXPECT_FALSE(c.Line(x, 930)) << x;
        // A label centred 4.5 units below the line.
        int dark = 0;
        double sum = 0;
        for (int y = 930; y < 956; ++y) {
            for (int lx = x - 35; lx <= x + 35; ++lx) {
                if (c.Dark(lx, y)) {
                    ++dark;
                    sum += lx;
                }
            }
        }
        ASSERT_GT(dark, 5) << x;
        EXPECT_NEAR(x, sum / dark, 6) << x;
        // No minor ticks between the major ones.
        EXPECT_FALSE(c.Line(x + 20, 905)) << x;
    }
    // Grid lines inside, none on the area's left and right edges.
    EXPECT_TRUE(c.Grey(180, 500));
    EXPECT_TRUE(c.Grey(500, 200));
    EXPECT_FALSE(c.Grey(100, 500));
    EXPECT_FALSE(c.Grey(899, 500));
    EXPECT_FALSE(c.Grey(900, 500));
    EXPECT_FALSE(c.Grey(140, 500));  // no minor grid
    // The title "X-Axis" centred 7 units below the line.
    int dark = 0;
    double sumX = 0;
    double sumY = 0;
    for (int y = 958; y < 1000; ++y) {
        for (int x = 300; x < 700; ++x) {
            if (c.Dark(x, y)) {
                ++dark;
                sumX += x;
                sumY += y;
            }
        }
    }
    ASSERT_GT(dark, 20);
    EXPECT_NEAR(500, sumX / dark, 15);
    EXPECT_NEAR(970, sumY / dark, 8);
}

TEST(ChartAxisTest, PowerAxisDrawsNoGridOverTheAreasTopAndBottomEdges) {
    Chart chart;
    ChartPlotArea area(&chart);
    area.SetY(15);
    area.SetHeight(75);
    ChartAxis axis(&area);
    axis.SetName("HP");
    axis.SetOrientation(kAxisVertical);
    axis.SetSide(kAxisSideLow);
    axis.SetPosition(10);
    axis.SetStart(90);
    axis.SetEnd(15);
    axis.SetMaximum(500);
    axis.GetMajorGrid().step = 50;
    axis.GetMajorTicks().step = 50;
    axis.GetLabelSpacing().step = 50;
    AxisCanvas c;
    axis.Draw(c.s.cr(), 1000, 1000);
    for (int x : {300, 500, 800}) {
        EXPECT_FALSE(c.Grey(x, 150)) << x;  // 500 on the top edge
        EXPECT_FALSE(c.Grey(x, 149)) << x;
        EXPECT_FALSE(c.Grey(x, 900)) << x;  // 0 on the bottom edge
        EXPECT_FALSE(c.Grey(x, 899)) << x;
        EXPECT_TRUE(c.Grey(x, 825)) << x;  // 50 at 82.5
        EXPECT_TRUE(c.Grey(x, 225)) << x;  // 450 at 22.5
    }
}

TEST(ChartAxisTest, VerticalTitlesTurnByTheirSide) {
    struct Case {
        int side;
        double rotation;
        double titleX;
        int inkFrom;
        int inkTo;
    };
    const Case cases[] = {{kAxisSideLow, -90, 42, 350, 500}, {kAxisSideHigh, 90, 58, 500, 650}};
    for (const Case& k : cases) {
        Chart chart;
        ChartPlotArea area(&chart);
        ChartAxis axis(&area);
        axis.SetOrientation(kAxisVertical);
        axis.SetSide(k.side);
        axis.SetPosition(50);
        axis.SetTitleOffset(8);
        axis.GetLineStyle().SetStyle(kLineNone);
        axis.GetMajorGridLineStyle().SetStyle(kLineNone);
        axis.GetLabelItem().GetTextStyle().SetSize(0.01, 0.01);
        axis.GetMajorTicks().step = 1000;
        axis.GetTitle().SetText("Power");
        AxisCanvas c;
        axis.Draw(c.s.cr(), 1000, 1000);
        EXPECT_EQ(k.rotation, axis.GetTitle().GetRotation());
        EXPECT_EQ(k.titleX, axis.GetTitle().GetPosition().x);
        EXPECT_EQ(50, axis.GetTitle().GetPosition().y);
        // The turned title runs down the canvas: taller than wide, on its side of the line.
        InkBox box = InkBounds(c.s, 0.5, k.inkFrom, 100, k.inkTo, 900);
        ASSERT_FALSE(box.empty);
        EXPECT_GT(box.bottom - box.top, 2 * (box.right - box.left));
        EXPECT_NEAR(k.titleX * 10, box.CentreX(), 15);
    }
}

}  // namespace
