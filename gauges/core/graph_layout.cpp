/*
 * Turns a graph record and a log position into pixel geometry, with no drawing of its own.
 * MakeGraphWindow fixes the frames for one draw, and the point and label functions then read that
 * window. Strips, grid lines and points all start from rectangles scaled out of the item's area,
 * so they share one coordinate system. The only state changed is an axis's runtime range:
 * CheckGraphAxisRange must have made it valid before WidenGraphAxisRange or GraphPointY use it,
 * because neither checks.
 */
#include "gauges/core/graph_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gauges/core/gauge_rules.h"

namespace {

// A stored percent (or count) as a percent rectangle's int32 field.
int32_t GraphPercent(uint32_t value) {
    // The cap comes before the cast: a stored 3000000000 becomes 2147483647 instead of a negative
    // percent.
    return static_cast<int32_t>(
        std::min<uint32_t>(value, static_cast<uint32_t>(std::numeric_limits<int32_t>::max())));
}

// Integer sums of coordinates, held like every other coordinate.
int32_t GraphSum(int64_t value) {
    // Callers add in 64 bits, so a sum cannot wrap before it is clamped here.
    const int64_t limit = kGaugeCoordinateLimit;
    return static_cast<int32_t>(std::clamp(value, -limit, limit));
}

// The tick's place f along the axis: evenly from 0 to 100, 0 for a single tick.
double GraphTickPercent(uint32_t i, uint32_t count) {
    // Five ticks give 0, 25, 50, 75 and 100. The guard also avoids dividing by zero for a count of
    // 1.
    return count > 1 ? i * 100.0 / (count - 1) : 0;
}

// The justification of a kept-inside label: the first label sits against the axis's start,
// the last against its end (mirrored for direction 1); otherwise centred. Returns how far the
// label's near edge lies before a: 0, the whole size or half of it.
double GraphLabelShift(bool keepInside, uint32_t i, uint32_t count, bool forward, double size,
                       int32_t startJustify, int32_t endJustify, int32_t& justification) {
    // A single label counts as first, not last, so it follows the start rule.
    const bool first = i == 0;
    const bool last = !first && i + 1 == count;
    if (keepInside && (first || last)) {
        // With direction 1 the first label lies at the far end, so first and forward differ and it
        // is moved back by its whole size; the last label then takes the start.
        const bool atStart = first == forward;
        justification = atStart ? startJustify : endJustify;
        return atStart ? 0 : size;
    }
    // This replaces the text area's own justification even when keepInside is off.
    justification = 4;
    return size / 2;
}

}  // namespace

// Centres the window where it can and otherwise pushes it against an end of the log. With w = 101
// and 1000 frames, frame 30 gives 0, frame 500 gives 450 and frame 980 gives 899. The 64-bit half
// keeps currentFrame + half from wrapping, and the frameCount > w test keeps the unsigned
// subtraction from going below zero.
uint32_t GraphWindowStart(uint32_t w, uint32_t frameCount, uint32_t currentFrame) {
    const uint64_t half = w / 2;
    if (currentFrame <= half) return 0;
    if (currentFrame + half >= frameCount) return frameCount > w ? frameCount - w : 0;
    return static_cast<uint32_t>(currentFrame - half);
}

// Zoom 1 over 1000 frames gives a length of 100 and 101 points, as both ends of the axis carry
// one. The negated test also catches a length that is not a number, which must not reach the
// integer conversion.
GraphWindow MakeGraphWindow(double zoomFactor, uint32_t frameCount, uint32_t currentFrame) {
    GraphWindow window;
    window.length = zoomFactor * 100;
    window.currentFrame = currentFrame;
    // L is compared with the frame count before it is converted: m never exceeds the count.
    if (frameCount == 0)
        window.pointCount = 0;
    else if (!(window.length > 0))
        window.pointCount = 1;
    else if (window.length >= frameCount)
        window.pointCount = frameCount;
    else
        window.pointCount = static_cast<uint32_t>(std::trunc(window.length)) + 1;
    // The start depends on the point count, so it is computed last.
    window.start = GraphWindowStart(window.pointCount, frameCount, currentFrame);
    return window;
}

// Signed 64-bit values keep the sums from wrapping. A current frame beyond the log's end also
// gives -1.
int64_t GraphCurrentPoint(const GraphWindow& window) {
    const int64_t j = window.currentFrame, s = window.start;
    if (j < s || j >= s + window.pointCount) return -1;
    return j - s;
}

// Divides by the window length, not the point count, so a log of 40 frames in a window of 100 ends
// at 39 percent instead of being stretched over the plot.
double GraphPointPercent(const GraphWindow& window, uint32_t point) {
    if (!(window.length > 0)) return 0;
    return point / window.length * 100;
}

// From start 450 with length 100, 25 percent gives frame 475. The result is not limited to the
// log, so a short log still gets labels for the whole axis.
double GraphFrameAxisValue(const GraphWindow& window, double percent) {
    if (!(window.length > 0) || !(percent > 0)) return window.start;
    return window.start + std::trunc(window.length * percent / 100);
}

DashRect GraphPlotRect(const GraphInfo& graph) {
    return ScalePercentRect(graph.area, graph.graph_area_percent_rect);
}

DashRect GraphAxisRect(const GraphInfo& graph, const AxisInfo& axis) {
    const DashRect& plot = graph.graph_area_percent_rect;
    DashRect percent;
    if (axis.orientation == 0)
        percent =
            DashRect{plot.x, GraphPercent(axis.position), plot.width, GraphPercent(axis.size)};
    else
        percent =
            DashRect{GraphPercent(axis.position), plot.y, GraphPercent(axis.size), plot.height};
    return ScalePercentRect(graph.area, percent);
}

std::vector<GraphSegment> GraphGridLines(const GraphInfo& graph, const GridLineInfo& grid) {
    const DashRect plot = GraphPlotRect(graph);
    const uint32_t count = BoundedTickCount(grid.count);
    std::vector<GraphSegment> lines;
    lines.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Dividing by count + 1 keeps lines off the plot's edges: three lines fall at 25, 50 and
        // 75 percent, matching the inner ticks of an axis with five.
        const double t = (i + 1) * 100.0 / (count + 1);
        if (grid.orientation != 0) {
            const int32_t x = GaugeCoordinate(t * plot.width / 100 + plot.x);
            // Segments end on the last pixel inside the plot, hence the - 1.
            lines.push_back({{x, plot.y}, {x, GraphSum(int64_t{plot.y} + plot.height - 1)}});
        } else {
            const int32_t y = GaugeCoordinate(t * plot.height / 100 + plot.y);
            lines.push_back({{plot.x, y}, {GraphSum(int64_t{plot.x} + plot.width - 1), y}});
        }
    }
    return lines;
}

// Computes everything as a distance along the axis and one across it, so one set of formulas
// serves both orientations; the at lambda swaps the pair into x and y at the end.
GraphAxisLayout LayoutGraphAxis(const GraphInfo& graph, const AxisInfo& axis,
                                const DashboardTextArea& labels) {
    GraphAxisLayout layout;
    const DashRect a = GraphAxisRect(graph, axis);
    layout.strip = a;
    const bool horizontal = axis.orientation == 0;
    const int64_t start = horizontal ? a.x : a.y;
    const int64_t length = horizontal ? a.width : a.height;
    const int64_t thickness = horizontal ? a.height : a.width;
    const int64_t end = start + length - 1;
    const int64_t nearEdge = horizontal ? a.y : a.x;
    // A horizontal strip at y 360, 40 high, has its base line on row 360 for order 0 and on row
    // 399 otherwise.
    const int64_t base = axis.order == 0 ? nearEdge : nearEdge + thickness - 1;
    const auto at = [horizontal](int64_t along, int64_t across) {
        return horizontal ? DashPoint{GraphSum(along), GraphSum(across)}
                          : DashPoint{GraphSum(across), GraphSum(along)};
    };

    layout.baseLine = axis.draw_axis_base_line;
    layout.base = {at(start, base), at(end, base)};

    // Ticks run from the base line into the strip: a length of 50 percent in a strip 40 thick
    // reaches 20 pixels. The 64-bit product holds even for the largest stored length.
    const int64_t reach = int64_t{axis.large_tick_length} * thickness / 100;
    const int64_t tickEnd = axis.order == 0 ? base + reach : base - reach;
    const bool forward = axis.direction == 0;
    // The distance counts from the edge opposite the base line, so 30 gives 70 for order 0 and 30
    // otherwise. Subtracting from a double lets a distance above 100 go negative instead of
    // wrapping.
    const double b = axis.order == 0 ? 100.0 - axis.tick_label_distance_from_edge
                                     : static_cast<double>(axis.tick_label_distance_from_edge);
    const double w = labels.area.width, h = labels.area.height;
    // The stored count is bounded before it sizes the vector and the loop.
    const uint32_t count = BoundedTickCount(axis.large_tick_count);
    layout.ticks.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        GraphAxisTick tick;
        tick.percent = GraphTickPercent(i, count);
        const int64_t pos = GaugeCoordinate(length * tick.percent / 100 + start);
        tick.tick = {at(pos, base), at(pos, tickEnd)};
        // Direction 1 mirrors the label's place, while tick.percent stays unmirrored: of five
        // ticks, i = 1 keeps 25 and has its label at 75.
        const double along = forward ? tick.percent : 100 - tick.percent;
        tick.horzJustification = labels.horz_justification;
        tick.vertJustification = labels.vert_justification;
        tick.labelArea = labels.area;
        if (horizontal) {
            // Only the justification along the axis is handed over for replacement. A centred
            // label 20 wide at 50 starts at 40; a last label kept inside starts at 80.
            tick.labelArea.x = along - GraphLabelShift(axis.keep_labels_inside_axis_area, i, count,
                                                       forward, w, 0, 1, tick.horzJustification);
            tick.labelArea.y = b - h / 2;
        } else {
            tick.labelArea.x = b - w / 2;
            tick.labelArea.y = along - GraphLabelShift(axis.keep_labels_inside_axis_area, i, count,
                                                       forward, h, 2, 3, tick.vertJustification);
        }
        layout.ticks.push_back(tick);
    }
    return layout;
}

const DashboardParameter* GraphLineParameter(const GraphInfo& graph, int slot) {
    // The stored index is checked below, but slot is not: callers must pass 0 to 7.
    const uint32_t index = graph.line2d_parameter_info[slot].parameter_index;
    if (index >= static_cast<uint32_t>(kGraphSlotCount)) return nullptr;
    return &graph.parameters[index];
}

DashboardTextArea* GraphAxisLabels(GraphInfo& graph, const AxisInfo& axis) {
    if (axis.text_area_index >= static_cast<uint32_t>(kGraphTextAreaCount)) return nullptr;
    return &graph.text_areas[axis.text_area_index];
}

bool CheckGraphAxisRange(AxisInfo& axis) {
    // A wider runtime range is kept, so widening survives: -10 to 120 stays for a configured 0 to
    // 100, but is reset once the maximum becomes 200. The negated comparisons keep a bound that is
    // not a number from forcing a reset on every call.
    if (axis.current_range_valid && !(axis.current_minimum > axis.range_minimum) &&
        !(axis.current_maximum < axis.range_maximum)) {
        return false;
    }
    axis.current_minimum = axis.range_minimum;
    axis.current_maximum = axis.range_maximum;
    axis.current_range_valid = true;
    return true;
}

bool WidenGraphAxisRange(AxisInfo& axis, double value) {
    if (!axis.auto_adjust_range || !std::isfinite(value)) return false;
    // The increment's sign and fraction are dropped, so 0.5 gives a step of 0.
    double step = std::trunc(std::fabs(axis.auto_adjust_increment));
    if (!std::isfinite(step)) step = 0;
    bool moved = false;
    // The bound moved by whole steps until it takes in the value; rounding that falls short
    // of it leaves the bound on the value.
    if (value < axis.current_minimum) {
        // From a minimum of 0 with step 10, the value -23 needs three steps and gives -30.
        double bound = value;
        if (step > 0)
            bound = axis.current_minimum - step * std::ceil((axis.current_minimum - value) / step);
        axis.current_minimum = std::isfinite(bound) && bound <= value ? bound : value;
        moved = true;
    }
    if (value > axis.current_maximum) {
        double bound = value;
        if (step > 0)
            bound = axis.current_maximum + step * std::ceil((value - axis.current_maximum) / step);
        axis.current_maximum = std::isfinite(bound) && bound >= value ? bound : value;
        moved = true;
    }
    return moved;
}

double GraphYAxisValue(AxisInfo& axis, double percent, bool& changed) {
    // The check stands before the || so that it still runs when changed is already true.
    changed = CheckGraphAxisRange(axis) || changed;
    return axis.current_minimum + percent / 100 * (axis.current_maximum - axis.current_minimum);
}

double GraphPlottedValue(double value) { return std::isfinite(value) ? value : 0; }

int32_t GraphPointX(const GraphInfo& graph, const DashRect& plot, double xPercent) {
    // In a plot at x 100, 200 wide, 25 percent gives column 150, or 249 when mirrored, counted
    // back from the last column.
    const int64_t offset = GaugeCoordinate(xPercent / 100 * plot.width);
    if (graph.x_axis_info.direction == 0) return GraphSum(plot.x + offset);
    return GraphSum(int64_t{plot.x} - offset + plot.width - 1);
}

int32_t GraphPointY(const AxisInfo& yAxis, const DashRect& plot, double value) {
    const double range = yAxis.current_maximum - yAxis.current_minimum;
    double percent = 0;
    // A zero or infinite range leaves percent at 0 and avoids the division. Values outside the
    // range are not clipped to the plot.
    if (range != 0 && std::isfinite(range)) percent = (value - yAxis.current_minimum) / range * 100;
    const int64_t offset = GaugeCoordinate(percent / 100 * plot.height);
    if (yAxis.direction == 0) return GraphSum(plot.y + offset);
    return GraphSum(int64_t{plot.y} - offset + plot.height - 1);
}

GraphMarkerShape GraphMarker(const GraphParameterInfo& line, int32_t x, int32_t y) {
    GraphMarkerShape shape;
    if (!line.show_marker) return shape;
    // Halving drops the odd pixel: size 7 gives 3, so the square spans x - 3 to x + 3 at its full
    // width of 7.
    const int64_t half = std::min<uint32_t>(line.marker_size, kGaugeCoordinateLimit) / 2;
    const int64_t size = std::min<uint32_t>(line.marker_size, kGaugeCoordinateLimit);
    const auto p = [](int64_t px, int64_t py) { return DashPoint{GraphSum(px), GraphSum(py)}; };
    switch (line.marker_type) {
        case kGraphMarkerSquare:
            shape.kind = GraphMarkerShape::Rectangle;
            shape.box =
                DashRect{GraphSum(x - half), GraphSum(y - half), GraphSum(size), GraphSum(size)};
            break;
        case kGraphMarkerDiamond:
            shape.kind = GraphMarkerShape::Polygon;
            shape.points[0] = p(x, y - half);
            shape.points[1] = p(x - half, y);
            shape.points[2] = p(x, y + half);
            shape.points[3] = p(x + half, y);
            shape.count = 4;
            break;
        case kGraphMarkerTriangle:
            shape.kind = GraphMarkerShape::Polygon;
            shape.points[0] = p(x, y - half);
            shape.points[1] = p(x - half, y + half);
            shape.points[2] = p(x + half, y + half);
            shape.count = 3;
            break;
        case kGraphMarkerCircle:
            shape.kind = GraphMarkerShape::Ellipse;
            // The box is twice the half size, so a circle of size 7 gets a box 6 wide.
            shape.box = DashRect{GraphSum(x - half), GraphSum(y - half), GraphSum(2 * half),
                                 GraphSum(2 * half)};
            break;
        case kGraphMarkerHorizontalLine:
            shape.kind = GraphMarkerShape::Line;
            shape.points[0] = p(x - half, y);
            shape.points[1] = p(x + half, y);
            shape.count = 2;
            break;
        case kGraphMarkerVerticalLine:
            shape.kind = GraphMarkerShape::Line;
            shape.points[0] = p(x, y - half);
            shape.points[1] = p(x, y + half);
            shape.count = 2;
            break;
        default: break;
    }
    return shape;
}
