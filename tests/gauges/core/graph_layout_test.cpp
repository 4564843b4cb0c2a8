// The graph's arithmetic on the default graph at (0, 0, 400, 400): the frame window over logs
// being recorded and played back, zooms no dialog offers, the plot rectangle, grids, axis
// strips with ticks and label places, the Y ranges' check and widening, points and markers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gauges/core/gauge_rules.h"
#include "gauges/core/graph_info.h"
#include "gauges/core/graph_layout.h"

namespace {

// At 400 by 400 pixels one percent of the graph is 4 pixels, which keeps the expected coordinates
// below easy to work out.
GraphInfo DefaultGraph400() {
    GraphInfo graph;
    SetGraphDefaults(graph);
    graph.area = DashRect{0, 0, 400, 400};
    return graph;
}

TEST(GraphLayoutTest, WindowOverRecordedAndPlayedBackLogs) {
    const GraphInfo graph = DefaultGraph400();
    const DashRect plot = GraphPlotRect(graph);
    // At zoom 1 the window spans 100 frames and has 101 points. It is centred on the current frame
    // and then shifted to stay in the log: frame 500 starts it at 450, frame 10 at 0, and frame
    // 990 at 899, since the last frame is 999. There the current frame is point 990 - 899 = 91.
    const struct {
        const char* name;
        double zoom;
        uint32_t frames, current;
        uint32_t points, start;
        int64_t currentPoint;
        // This column counts only where there is a current point. An empty log has none, marked by
        // -1, and its percent is not checked.
        double currentPercent;
        double firstLabel, lastLabel;
    } cases[] = {
        {"250 frames, newest current", 1, 250, 249, 101, 149, 100, 100, 149, 249},
        {"60 frames, newest current", 1, 60, 59, 60, 0, 59, 59, 0, 100},
        {"playback at 500 of 1000", 1, 1000, 500, 101, 450, 50, 50, 450, 550},
        {"playback at 10 of 1000", 1, 1000, 10, 101, 0, 10, 10, 0, 100},
        {"playback at 990 of 1000", 1, 1000, 990, 101, 899, 91, 91, 899, 999},
        {"an empty log", 1, 0, 0, 0, 0, -1, 0, 0, 100},
        {"a window below one frame", 0.005, 1000, 500, 1, 500, 0, 0, 500, 500},
        {"a window of no length", 0, 1000, 500, 1, 500, 0, 0, 500, 500},
        {"a negative window", -1, 1000, 500, 1, 500, 0, 0, 500, 500},
        {"a window of 1e302 frames", 1e300, 1000, 500, 1000, 0, 500, 0, 0, 1e302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphWindow window = MakeGraphWindow(c.zoom, c.frames, c.current);
        EXPECT_EQ(window.pointCount, c.points);
        EXPECT_EQ(window.start, c.start);
        EXPECT_EQ(GraphCurrentPoint(window), c.currentPoint);
        if (c.currentPoint >= 0) {
            // The percent is taken of the window's length, not of the points present. With 60
            // frames in a window of 100 the newest point, 59, stands at 59 percent and the rest of
            // the width stays empty.
            EXPECT_NEAR(GraphPointPercent(window, static_cast<uint32_t>(c.currentPoint)),
                        c.currentPercent, 1e-9);
        }
        // Axis values run from the start over the window's full length, so the 60 frame log still
        // ends its axis at 100. A window shorter than a frame has no span, and both ends read the
        // current frame, 500.
        EXPECT_DOUBLE_EQ(GraphFrameAxisValue(window, 0), c.firstLabel);
        EXPECT_DOUBLE_EQ(GraphFrameAxisValue(window, 100), c.lastLabel);
        // Every point inside the span of P (the last may sit on its right edge, clipped).
        for (uint32_t i = 0; i < window.pointCount; ++i) {
            const int32_t x = GraphPointX(graph, plot, GraphPointPercent(window, i));
            ASSERT_GE(x, plot.x) << i;
            ASSERT_LE(x, plot.x + plot.width) << i;
        }
    }
}

TEST(GraphLayoutTest, TheNewestOf250FramesSitsJustPastThePlot) {
    const GraphInfo graph = DefaultGraph400();
    const DashRect plot = GraphPlotRect(graph);
    const GraphWindow window = MakeGraphWindow(1, 250, 249);
    EXPECT_EQ(GraphPointX(graph, plot, GraphPointPercent(window, 0)), plot.x);
    EXPECT_EQ(GraphPointX(graph, plot, GraphPointPercent(window, 100)), plot.x + plot.width);
    // 60 frames: the newest at 59 percent of the width.
    const GraphWindow short60 = MakeGraphWindow(1, 60, 59);
    // The offset is cut to a whole pixel: 0.59 * 240 = 141.6 gives 141, so the point stands at x
    // 221.
    EXPECT_EQ(GraphPointX(graph, plot, GraphPointPercent(short60, 59)),
              plot.x + static_cast<int>(0.59 * plot.width));
    // The X axis's labels: 11 ticks over the window.
    GraphInfo labelled = graph;
    labelled.x_axis_info.active = true;
    const GraphAxisLayout axis =
        LayoutGraphAxis(labelled, labelled.x_axis_info, labelled.text_areas[kGraphAreaXTickLabels]);
    // Eleven ticks include both ends and so stand 10 percent apart. Over a window of 100 frames
    // from 149 that is a label at each tenth frame, ending on the newest, 249.
    ASSERT_EQ(axis.ticks.size(), 11u);
    std::vector<double> labels;
    for (const GraphAxisTick& tick : axis.ticks)
        labels.push_back(GraphFrameAxisValue(window, tick.percent));
    EXPECT_EQ(labels, (std::vector<double>{149, 159, 169, 179, 189, 199, 209, 219, 229, 239, 249}));
}

// Windows no dialog offers, from files or arithmetic: every coordinate stays finite and the
// point count never exceeds the log.
TEST(GraphLayoutTest, ZoomsFromFilesGiveFiniteCoordinates) {
    const GraphInfo graph = DefaultGraph400();
    const DashRect plot = GraphPlotRect(graph);
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The list holds windows with no usable length, infinite ones and NaN. The last zoom gives
    // 4294967296 frames, one more than a uint32_t can hold.
    for (double zoom : {0.005, 0.0, -1.0, 1e300, infinity, -infinity, nan, 42949672.96}) {
        SCOPED_TRACE(zoom);
        const GraphWindow window = MakeGraphWindow(zoom, 300, 120);
        EXPECT_LE(window.pointCount, 300u);
        EXPECT_GE(window.pointCount, 1u);
        // The start and the count together must stay within the log, since points are numbered
        // from the start. The count alone could pass while the last points lay beyond frame 299.
        EXPECT_LE(window.start + window.pointCount, 300u);
        for (uint32_t i = 0; i < window.pointCount; ++i) {
            const double percent = GraphPointPercent(window, i);
            // The percent is checked before it goes on to GraphPointX, so a NaN or infinity is
            // reported where it arises and not as an odd pixel.
            ASSERT_TRUE(std::isfinite(percent)) << i;
            const int32_t x = GraphPointX(graph, plot, percent);
            ASSERT_GE(x, plot.x) << i;
            ASSERT_LE(x, plot.x + plot.width) << i;
        }
        // The current frame, 120, has a point in each of these windows, even when the window
        // shrinks to that one frame.
        ASSERT_GE(GraphCurrentPoint(window), 0);
    }
    // Below one frame: the current frame alone at the axis start.
    const GraphWindow tiny = MakeGraphWindow(0.005, 300, 120);
    EXPECT_EQ(tiny.start, 120u);
    EXPECT_EQ(GraphPointX(graph, plot, GraphPointPercent(tiny, 0)), plot.x);
}

TEST(GraphLayoutTest, PlotAreaAndGridLinesOfTheDefaults) {
    GraphInfo graph = DefaultGraph400();
    EXPECT_EQ(GraphPlotRect(graph), (DashRect{80, 0, 240, 400}));
    std::vector<int> ys;
    for (const GraphSegment& line : GraphGridLines(graph, graph.horizontal_grid_lines)) {
        EXPECT_EQ(line.from.x, 80);
        // Lines end on the last pixel inside the plot: 80 + 240 - 1 = 319 across, and 399 down for
        // the vertical ones.
        EXPECT_EQ(line.to.x, 319);
        EXPECT_EQ(line.from.y, line.to.y);
        ys.push_back(line.from.y);
    }
    // Three lines cut the height into four parts of 100 pixels. The plot's own edges get no line.
    EXPECT_EQ(ys, (std::vector<int>{100, 200, 300}));
    std::vector<int> xs;
    for (const GraphSegment& line : GraphGridLines(graph, graph.vertical_grid_lines)) {
        EXPECT_EQ(line.from.y, 0);
        EXPECT_EQ(line.to.y, 399);
        xs.push_back(line.from.x);
    }
    // Nine lines cut the width of 240 into ten parts of 24, the first at 80 + 24 = 104.
    EXPECT_EQ(xs, (std::vector<int>{104, 128, 152, 176, 200, 224, 248, 272, 296}));

    graph.horizontal_grid_lines.count = 0;
    EXPECT_TRUE(GraphGridLines(graph, graph.horizontal_grid_lines).empty());
    // A count from a file is held at the dial's largest tick count.
    graph.vertical_grid_lines.count = 4000000000u;
    EXPECT_EQ(GraphGridLines(graph, graph.vertical_grid_lines).size(), kGaugeMaxTickCount);
}

TEST(GraphLayoutTest, YAxisOfSlotZeroStandsLeftOfThePlot) {
    GraphInfo graph = DefaultGraph400();
    const AxisInfo& axis = graph.line2d_parameter_info[0].y_axis_info;
    // The axis takes its labels from text area 1, the one its text_area_index names for slot 0.
    const GraphAxisLayout layout = LayoutGraphAxis(graph, axis, graph.text_areas[1]);
    EXPECT_EQ(layout.strip, (DashRect{40, 0, 20, 400}));
    EXPECT_TRUE(layout.baseLine);
    // The base line runs along the strip's side nearest the plot, on its last column: 40 + 20 - 1
    // = 59.
    EXPECT_EQ(layout.base.from, (DashPoint{59, 0}));
    EXPECT_EQ(layout.base.to, (DashPoint{59, 399}));
    // Tick lines are listed from the top down, but with direction 1 the labels run from the bottom
    // up. The first entry draws its tick at y 0 and puts its label in the bottom tenth, 90 to 100.
    // As the ticks are evenly spaced, each label still meets a tick. The label of entry 1 is
    // centred at 75 percent, so it starts at 70. The end labels are pushed inside the strip and
    // get justification 3 and 2 in place of 4.
    const struct {
        int y;
        DashRectDouble label;
        int32_t vert;
    } ticks[] = {
        {0, {5, 90, 70, 10}, 3},   {100, {5, 70, 70, 10}, 4}, {200, {5, 45, 70, 10}, 4},
        {300, {5, 20, 70, 10}, 4}, {400, {5, 0, 70, 10}, 2},
    };
    ASSERT_EQ(layout.ticks.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const GraphAxisTick& tick = layout.ticks[i];
        EXPECT_EQ(tick.tick.from, (DashPoint{59, ticks[i].y}));
        EXPECT_EQ(tick.tick.to, (DashPoint{55, ticks[i].y}));
        // Label areas are percentages of the strip. The tick takes 4 of its 20 pixels, leaving 0
        // to 80 percent free. A label 70 wide centred there starts at 40 - 35 = 5.
        EXPECT_EQ(tick.labelArea, ticks[i].label);
        EXPECT_EQ(tick.vertJustification, ticks[i].vert);
        EXPECT_EQ(tick.horzJustification, 1) << "left as the area had it";
    }
    // Its labels read 0, 25, ..., 100 up the axis once the range is checked.
    AxisInfo checked = axis;
    // A copy, because reading a value also checks the axis's runtime range and may change it.
    std::vector<double> values;
    for (const GraphAxisTick& tick : layout.ticks) {
        bool reset = false;
        values.push_back(GraphYAxisValue(checked, tick.percent, reset));
        // The first call finds the range not yet valid and sets it from the configured one. The
        // later calls find it valid and report no reset.
        EXPECT_EQ(reset, values.size() == 1);
    }
    EXPECT_EQ(values, (std::vector<double>{0, 25, 50, 75, 100}));

    // Slot 2 stands right of the plot with its base line on the strip's left edge.
    const GraphAxisLayout right =
        LayoutGraphAxis(graph, graph.line2d_parameter_info[2].y_axis_info, graph.text_areas[3]);
    EXPECT_EQ(right.strip, (DashRect{320, 0, 20, 400}));
    EXPECT_EQ(right.ticks[1].tick.from, (DashPoint{320, 100}));
    EXPECT_EQ(right.ticks[1].tick.to, (DashPoint{324, 100}));
    // The tick here takes the first 20 percent of the strip, so the free part runs from 20 to 100
    // and its middle is 60.
    EXPECT_EQ(right.ticks[1].labelArea.x, 60 - 35);
}

TEST(GraphLayoutTest, KeepingLabelsInsideAHorizontalAxis) {
    GraphInfo graph = DefaultGraph400();
    AxisInfo axis = graph.x_axis_info;
    const DashboardTextArea labels = graph.text_areas[kGraphAreaXTickLabels];  // 10 x 80
    // A label is 10 percent wide and centred on its tick. At 0 percent it would start at -5 and at
    // 100 it would end at 105, so keeping it inside moves it to 0 or 90 and changes the
    // justification from 4 to 0 or 1. Labels between the ends stay centred. Direction 1 mirrors
    // the places, and a single tick is treated as the first one.
    const struct {
        const char* name;
        uint32_t direction, count;
        bool keepInside;
        // x and horizontal justification of the first, second and last labels
        double x[3];
        int32_t horz[3];
    } cases[] = {
        {"direction 0", 0, 11, true, {0, 5, 90}, {0, 4, 1}},
        {"direction 1", 1, 11, true, {90, 85, 0}, {1, 4, 0}},
        {"not kept inside", 0, 11, false, {-5, 5, 95}, {4, 4, 4}},
        {"a single tick", 0, 1, true, {0, 0, 0}, {0, 0, 0}},
        {"a single tick, direction 1", 1, 1, true, {90, 90, 90}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        axis.direction = c.direction;
        axis.large_tick_count = c.count;
        axis.keep_labels_inside_axis_area = c.keepInside;
        const GraphAxisLayout layout = LayoutGraphAxis(graph, axis, labels);
        // The default X axis starts at 90 percent of the height, y 360, under the plot's columns
        // and as wide as the plot.
        EXPECT_EQ(layout.strip, (DashRect{80, 360, 240, 40}));
        ASSERT_EQ(layout.ticks.size(), c.count);
        // With a single tick all three picks fall on index 0, so its row repeats the same numbers.
        const size_t picks[3] = {0, c.count > 1 ? 1u : 0u, c.count - 1u};
        for (int p = 0; p < 3; ++p) {
            const GraphAxisTick& tick = layout.ticks[picks[p]];
            EXPECT_DOUBLE_EQ(tick.labelArea.x, c.x[p]) << p;
            EXPECT_EQ(tick.horzJustification, c.horz[p]) << p;
            EXPECT_EQ(tick.vertJustification, 4) << p;
            // The tick covers the top 30 percent of the strip, so the free part is 30 to 100 with
            // its middle at 65. Half of the label's height of 80 is 40.
            EXPECT_DOUBLE_EQ(tick.labelArea.y, 65 - 40) << p;
        }
        // Ticks hang from the strip's top edge, 30 percent of its 40 pixels.
        EXPECT_EQ(layout.ticks[0].tick.from, (DashPoint{80, 360}));
        EXPECT_EQ(layout.ticks[0].tick.to, (DashPoint{80, 372}));
    }
}

TEST(GraphLayoutTest, IndexesOutsideTheRecordDrawNothing) {
    GraphInfo graph = DefaultGraph400();
    graph.line2d_parameter_info[1].parameter_index = 8;
    graph.line2d_parameter_info[2].parameter_index = 7;
    // There are eight parameters, so 7 is the last index and 8 gives null. The text areas work
    // alike with 32 and 33. Callers have to test the pointer, as indexes read from a file can hold
    // other numbers.
    EXPECT_EQ(GraphLineParameter(graph, 1), nullptr);
    EXPECT_EQ(GraphLineParameter(graph, 2), &graph.parameters[7]);
    AxisInfo axis;
    axis.text_area_index = 33;
    EXPECT_EQ(GraphAxisLabels(graph, axis), nullptr);
    axis.text_area_index = 32;
    EXPECT_EQ(GraphAxisLabels(graph, axis), &graph.text_areas[32]);
}

TEST(GraphLayoutTest, RangeCheckResetsOnlyARangeThatDoesNotHoldTheConfiguredOne) {
    // The runtime range may be wider than the configured 0 to 100 but must contain it. -50 to 500
    // does and is kept. 10 to 500 misses the low end and -50 to 90 the high end, so both bounds go
    // back to 0 and 100.
    const struct {
        const char* name;
        bool valid;
        double currentMin, currentMax;
        bool reset;
        double min, max;
    } cases[] = {
        {"not yet valid", false, -50, 500, true, 0, 100},
        {"widened", true, -50, 500, false, -50, 500},
        {"above the configured minimum", true, 10, 500, true, 0, 100},
        {"below the configured maximum", true, -50, 90, true, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AxisInfo axis;
        axis.range_minimum = 0;
        axis.range_maximum = 100;
        axis.current_range_valid = c.valid;
        axis.current_minimum = c.currentMin;
        axis.current_maximum = c.currentMax;
        // The result tells whether the range was reset. The range is valid afterwards in either
        // case, so a second check would leave it alone.
        EXPECT_EQ(CheckGraphAxisRange(axis), c.reset);
        EXPECT_TRUE(axis.current_range_valid);
        EXPECT_EQ(axis.current_minimum, c.min);
        EXPECT_EQ(axis.current_maximum, c.max);
    }
}

TEST(GraphLayoutTest, WideningReachesItsBoundInOneStep) {
    // The bound moves by whole steps, computed at once: 123.4 lies 23.4 above 100, which needs
    // three steps of 10 and gives 130. The increment loses its sign and fraction, so 2.7 steps by
    // 2 and 105 gives 106, while -2.7 takes the minimum from 0 to -2. Where that leaves no step,
    // as with 0 or 0.5, or the increment is infinite, the bound becomes the value itself.
    const struct {
        const char* name;
        bool autoAdjust;
        double increment, value;
        bool moved;
        double min, max;
    } cases[] = {
        {"three steps of 10", true, 10, 123.4, true, 0, 130},
        {"increment 0 below", true, 0, -7.5, true, -7.5, 100},
        {"increment 0 above", true, 0, 100.25, true, 0, 100.25},
        {"2.7 steps by 2", true, 2.7, 105, true, 0, 106},
        {"2.7 below", true, -2.7, -1, true, -2, 100},
        {"0.5 moves to the value", true, 0.5, 1e12, true, 0, 1e12},
        {"a billion steps of 1", true, 1, 1e12, true, 0, 1e12},
        {"steps of 7 to 1e9", true, 7, 1e9, true, 0, 100 + 7 * std::ceil((1e9 - 100) / 7)},
        {"far below", true, 10, -1e300, true, -1e300, 100},
        {"an infinite increment", true, std::numeric_limits<double>::infinity(), 250, true, 0, 250},
        {"inside the range", true, 10, 50, false, 0, 100},
        {"on the bounds", true, 10, 100, false, 0, 100},
        {"auto adjust off", false, 10, 123.4, false, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AxisInfo axis;
        axis.auto_adjust_range = c.autoAdjust;
        axis.auto_adjust_increment = c.increment;
        axis.current_minimum = 0;
        axis.current_maximum = 100;
        axis.current_range_valid = true;
        // At most one bound moves, the one the value lies beyond. A value equal to a bound is
        // inside and moves nothing.
        EXPECT_EQ(WidenGraphAxisRange(axis, c.value), c.moved);
        EXPECT_DOUBLE_EQ(axis.current_minimum, c.min);
        EXPECT_DOUBLE_EQ(axis.current_maximum, c.max);
        // With auto adjust off the range stays as it was and may not hold the value, so the two
        // checks below do not apply.
        if (!c.autoAdjust) continue;
        EXPECT_LE(axis.current_minimum, c.value);
        EXPECT_GE(axis.current_maximum, c.value);
    }
}

TEST(GraphLayoutTest, PointRowsOnTheRuntimeRange) {
    const DashRect plot{80, 0, 240, 400};
    const double infinity = std::numeric_limits<double>::infinity();
    // Direction 1 counts up from the bottom row: half way is 399 - 200 = 199, and the maximum is
    // 399 - 400 = -1, one row above the plot. Direction 0 counts down from the top: -50 is a
    // quarter of the way from -100 to 100, which is row 100. A range of zero or infinite width
    // gives no usable fraction, so the point takes the minimum's row.
    const struct {
        const char* name;
        uint32_t direction;
        double min, max, value;
        int32_t y;
    } cases[] = {
        {"the minimum, direction 1: the bottom row", 1, 0, 100, 0, 399},
        {"the maximum, direction 1: above P", 1, 0, 100, 100, -1},
        {"half way, direction 1", 1, 0, 100, 50, 199},
        {"the minimum, direction 0: the top row", 0, 0, 100, 0, 0},
        {"a quarter, direction 0", 0, -100, 100, -50, 100},
        {"a range of zero width: the minimum's row", 1, 40, 40, 90, 399},
        {"an infinite range", 1, -infinity, infinity, 5, 399},
        {"far outside: held", 0, 0, 100, 1e300, kGaugeCoordinateLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AxisInfo axis;
        axis.direction = c.direction;
        axis.current_minimum = c.min;
        axis.current_maximum = c.max;
        EXPECT_EQ(GraphPointY(axis, plot, c.value), c.y);
    }
    // Values that are not finite are plotted as 0, so they cannot reach the row arithmetic or
    // widen a range. Finite ones pass unchanged.
    EXPECT_EQ(GraphPlottedValue(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(GraphPlottedValue(-infinity), 0);
    EXPECT_EQ(GraphPlottedValue(-2.5), -2.5);

    // The X axis's direction mirrors the columns.
    GraphInfo graph = DefaultGraph400();
    EXPECT_EQ(GraphPointX(graph, plot, 0), 80);
    EXPECT_EQ(GraphPointX(graph, plot, 50), 200);
    graph.x_axis_info.direction = 1;
    // Mirrored columns count back from the last one inside the plot, 80 + 240 - 1 = 319. The
    // middle is therefore 319 - 120 = 199, one pixel left of the 200 it has in direction 0.
    EXPECT_EQ(GraphPointX(graph, plot, 0), 319);
    EXPECT_EQ(GraphPointX(graph, plot, 50), 199);
}

TEST(GraphLayoutTest, MarkerShapes) {
    GraphParameterInfo line;
    line.show_marker = true;
    // All shapes are placed around the point (100, 50) with half the size cut to whole pixels,
    // which is 4 for both 8 and 9. A square of 9 covers 96 to 104, and the circle's box has the
    // same corner but is one pixel smaller each way. The polygons and lines reach 4 pixels out
    // from the point. Type 6 is past the known types and gives no shape.
    const struct {
        uint32_t type, size;
        GraphMarkerShape::Kind kind;
        DashRect box;
        std::vector<DashPoint> points;
    } cases[] = {
        {kGraphMarkerSquare, 9, GraphMarkerShape::Rectangle, {96, 46, 9, 9}, {}},
        {kGraphMarkerCircle, 9, GraphMarkerShape::Ellipse, {96, 46, 8, 8}, {}},
        {kGraphMarkerDiamond,
         8,
         GraphMarkerShape::Polygon,
         {},
         {{100, 46}, {96, 50}, {100, 54}, {104, 50}}},
        {kGraphMarkerTriangle, 8, GraphMarkerShape::Polygon, {}, {{100, 46}, {96, 54}, {104, 54}}},
        {kGraphMarkerHorizontalLine, 8, GraphMarkerShape::Line, {}, {{96, 50}, {104, 50}}},
        {kGraphMarkerVerticalLine, 8, GraphMarkerShape::Line, {}, {{100, 46}, {100, 54}}},
        {6, 8, GraphMarkerShape::None, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        line.marker_type = c.type;
        line.marker_size = c.size;
        const GraphMarkerShape shape = GraphMarker(line, 100, 50);
        EXPECT_EQ(shape.kind, c.kind);
        // The other kinds are described by their points, so their box is not compared.
        if (c.kind == GraphMarkerShape::Rectangle || c.kind == GraphMarkerShape::Ellipse) {
            EXPECT_EQ(shape.box, c.box);
        }
        // The count has to match before the loop, which indexes the shape's points by the expected
        // list.
        ASSERT_EQ(static_cast<size_t>(shape.count), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(shape.points[i], c.points[i]) << i;
    }
    line.marker_type = kGraphMarkerSquare;
    line.show_marker = false;
    // The flag wins over a valid type and size, so a hidden marker comes back as None and the
    // caller needs no check of its own.
    EXPECT_EQ(GraphMarker(line, 100, 50).kind, GraphMarkerShape::None);
}

}  // namespace
