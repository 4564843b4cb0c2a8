// The graph's arithmetic without a display: the window of log frames its X axis spans, the plot
// rectangle, grid lines, axis strips with their ticks and label areas, the Y axes' runtime
// ranges and their widening, the points' pixel coordinates and the marker shapes. Coordinates
// are truncated toward zero and held within +-kGaugeCoordinateLimit; none comes from a value
// that is not finite.
#ifndef ORV_GAUGES_CORE_GRAPH_LAYOUT_H
#define ORV_GAUGES_CORE_GRAPH_LAYOUT_H

#include <cstdint>
#include <vector>

#include "dashboards/core/dashboard_drawing.h"
#include "gauges/core/graph_info.h"

// The frames the X axis shows, fixed for one draw from the log's frame count and current frame.
// The window length L is zoom_factor x 100 frames; m = min(frame count, trunc(L) + 1) points
// are plotted, from the window start s(m), and point i sits at i / L of the plot width. A
// length not above 0 (or not a number) plots like one below 1: the current frame alone, at the
// axis start.
struct GraphWindow {
    double length = 0;        // L
    uint32_t pointCount = 0;  // m
    uint32_t start = 0;       // s(m): the frame of point 0
    uint32_t currentFrame = 0;
};

GraphWindow MakeGraphWindow(double zoomFactor, uint32_t frameCount, uint32_t currentFrame);
// s(w): the first frame of w frames around the current one that stay inside the log (w at most
// the frame count).
uint32_t GraphWindowStart(uint32_t w, uint32_t frameCount, uint32_t currentFrame);
// The current frame's point, or -1 when it lies outside the window (an empty log).
int64_t GraphCurrentPoint(const GraphWindow& window);
// Point i's place along the X axis, percent of the plot width.
double GraphPointPercent(const GraphWindow& window, uint32_t point);
// The frame an X-axis label at percent f of the axis shows.
double GraphFrameAxisValue(const GraphWindow& window, double percent);

// The plot rectangle P: graph_area_percent_rect of area.
DashRect GraphPlotRect(const GraphInfo& graph);
// An axis strip's pixel rectangle: along the axis the plot area's span, across it the axis's
// position and size, percents of the item.
DashRect GraphAxisRect(const GraphInfo& graph, const AxisInfo& axis);

struct GraphSegment {
    DashPoint from, to;
};
// The lines of a grid, evenly inside P (count bounded like a gauge's tick count); none for 0.
std::vector<GraphSegment> GraphGridLines(const GraphInfo& graph, const GridLineInfo& grid);

struct GraphAxisTick {
    double percent = 0;  // f: along the axis, from its start
    GraphSegment tick;
    // The label's area in percent of the strip and its justifications; the others as the
    // text area had them.
    DashRectDouble labelArea;
    int32_t horzJustification = 0, vertJustification = 0;
};
struct GraphAxisLayout {
    DashRect strip;  // A
    bool baseLine = false;
    GraphSegment base;
    std::vector<GraphAxisTick> ticks;
};
// The base line, ticks and label places of an axis (active or not); labels is the text area
// whose width, height and justifications the labels start from.
GraphAxisLayout LayoutGraphAxis(const GraphInfo& graph, const AxisInfo& axis,
                                const DashboardTextArea& labels);

// The parameter a line plots and the text area an axis labels with; null for an index outside
// the record, which draws nothing.
const DashboardParameter* GraphLineParameter(const GraphInfo& graph, int slot);
DashboardTextArea* GraphAxisLabels(GraphInfo& graph, const AxisInfo& axis);

// Resets the runtime range to the configured one when it is not valid or does not contain it;
// true when it did (the item is then dirty).
bool CheckGraphAxisRange(AxisInfo& axis);
// Widens the runtime range of an auto-adjusting axis to take in the value, by whole steps of
// the increment's whole magnitude in one computation; a step of 0 moves the bound to the
// value. True when a bound moved.
bool WidenGraphAxisRange(AxisInfo& axis, double value);
// A vertical axis's value at percent f of its range, after the range check (changed is set
// when that reset the range).
double GraphYAxisValue(AxisInfo& axis, double percent, bool& changed);
// The value a point plots: one that is not finite is 0.
double GraphPlottedValue(double value);

// A point's pixel column for its X percent (the X axis's direction mirrors it) and its row for
// a value on the Y axis's runtime range (a range of zero width gives the minimum's row).
int32_t GraphPointX(const GraphInfo& graph, const DashRect& plot, double xPercent);
int32_t GraphPointY(const AxisInfo& yAxis, const DashRect& plot, double value);

struct GraphMarkerShape {
    enum Kind { None, Rectangle, Polygon, Ellipse, Line };
    Kind kind = None;
    DashRect box;         // Rectangle, Ellipse
    DashPoint points[4];  // Polygon (count corners), Line (two ends)
    int count = 0;
};
GraphMarkerShape GraphMarker(const GraphParameterInfo& line, int32_t x, int32_t y);

#endif
