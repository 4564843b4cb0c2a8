/*
 * Paints a line graph in two passes that share the graph's GraphInfo. The static pass fills the
 * backgrounds and draws grid lines, Y axes, titles and units; the dynamic pass reads the frame
 * window once and draws the X axis, the lines, the current values and the current-frame line over
 * it. Drawing is not read-only: axis labels are placed by rewriting their text area, and plotting
 * a line can widen its Y axis range. Such a range change comes after the static pass has drawn the
 * old labels, so the graph is marked dirty to have that layer drawn again.
 */
#include "gauges/graph_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <wx/dc.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/base_string.h"
#include "dashboards/core/item_format.h"
#include "engine/core/obdii_pid_value.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/virtual_graph.h"

namespace {

// The current-frame line's colour: drawn with the difference of colours, it shows light over a
// dark plot and dark over a light line.
const DashColor kGraphHighlighterColor{224, 224, 224};

// The limit is applied while the number is still unsigned. A stored width of 4294967295 becomes
// the limit here, where a plain cast to int would turn it into -1.
int GraphPenWidth(uint32_t width) {
    return static_cast<int>(std::min<uint32_t>(width, kGaugeCoordinateLimit));
}

// A stored pen style number as the toolkit's style; one it does not know draws solid.
wxPenStyle GraphPenStyle(uint32_t style) {
    // The toolkit's transparent, user-dash and stipple styles are left out, so they draw solid
    // too. The last two need a dash array or a bitmap that a stored number cannot supply.
    switch (style) {
        case wxPENSTYLE_SOLID:
        case wxPENSTYLE_DOT:
        case wxPENSTYLE_LONG_DASH:
        case wxPENSTYLE_SHORT_DASH:
        case wxPENSTYLE_DOT_DASH:
        case wxPENSTYLE_BDIAGONAL_HATCH:
        case wxPENSTYLE_CROSSDIAG_HATCH:
        case wxPENSTYLE_FDIAGONAL_HATCH:
        case wxPENSTYLE_CROSS_HATCH:
        case wxPENSTYLE_HORIZONTAL_HATCH:
        case wxPENSTYLE_VERTICAL_HATCH: return static_cast<wxPenStyle>(style);
        default: return wxPENSTYLE_SOLID;
    }
}

// The index is not checked, so area must be a valid text area index unless
// highlight_all_text_areas is set, which decides before the array is read.
bool GraphAreaHighlighted(const GraphInfo& info, int area) {
    return info.highlight_all_text_areas || info.text_area_highlighted[area];
}

void GraphLine(wxDC& dc, const GraphSegment& segment) {
    dc.DrawLine(segment.from.x, segment.from.y, segment.to.x, segment.to.y);
}

// The last argument, true, has the font size fitted for this text by itself. DrawGraphAxis passes
// true for its first label and false for the later ones.
void GraphTextArea(wxDC& dc, VirtualGraph& graph, int area, const wxString& text) {
    GraphInfo& info = graph.GetGraphInfo();
    graph.DrawTextArea(dc, text, info.text_areas[area], info.area, GraphAreaHighlighted(info, area),
                       true);
}

void DrawGraphGrid(wxDC& dc, const GraphInfo& info, const GridLineInfo& grid) {
    dc.SetPen(wxPen(DashColour(grid.color), GraphPenWidth(grid.width), GraphPenStyle(grid.style)));
    for (const GraphSegment& line : GraphGridLines(info, grid)) GraphLine(dc, line);
}

// An axis with its ticks and labels; the labels' areas take each label's place and
// justification, and all of them the font size fitted for the first.
void DrawGraphAxis(wxDC& dc, VirtualGraph& graph, AxisInfo& axis, const GraphWindow& window) {
    if (!axis.active) return;
    GraphInfo& info = graph.GetGraphInfo();
    const wxPen pen(DashColour(axis.large_tick_color), GraphPenWidth(axis.large_tick_width),
                    wxPENSTYLE_SOLID);
    // A null result means the axis has no label area. The layout then works from an empty text
    // area, and the ticks are drawn without labels.
    DashboardTextArea* labels = GraphAxisLabels(info, axis);
    const DashboardTextArea none;
    const GraphAxisLayout layout = LayoutGraphAxis(info, axis, labels ? *labels : none);
    dc.SetPen(pen);
    if (layout.baseLine) GraphLine(dc, layout.base);
    // text_area_index is used as an index only once labels is known to be non-null.
    const bool highlight =
        labels != nullptr && GraphAreaHighlighted(info, static_cast<int>(axis.text_area_index));
    bool first = true;
    for (const GraphAxisTick& tick : layout.ticks) {
        // The pen is set again for each tick because DrawTextArea uses the same device context
        // between two ticks and may leave another pen in it.
        dc.SetPen(pen);
        GraphLine(dc, tick.tick);
        if (labels == nullptr || !labels->active) continue;
        // One text area serves all labels of the axis in turn, so after the loop it holds the
        // place and justification of the last label drawn.
        labels->area = tick.labelArea;
        labels->horz_justification = tick.horzJustification;
        labels->vert_justification = tick.vertJustification;
        double value = 0;
        // Orientation 0 takes its label values from the frame window, the other orientation from
        // the axis's own range. That is why the static pass can draw the Y axes with an empty
        // window.
        if (axis.orientation == 0) {
            value = GraphFrameAxisValue(window, tick.percent);
        } else {
            bool reset = false;
            value = GraphYAxisValue(axis, tick.percent, reset);
            if (reset) graph.SetDirty(true);
        }
        graph.DrawTextArea(dc, FormatItemDouble(labels->format, value), *labels, layout.strip,
                           highlight, first);
        first = false;
    }
}

// The value of the parameter in each frame of the window; 0 where a frame holds none or a
// text.
std::vector<double> ReadGraphValues(const DashboardParameter& parameter,
                                    const GraphWindow& window) {
    // The zeros put in here are what the skipped frames keep. Without a current log the result
    // still has pointCount entries, so the caller can index it by window point.
    std::vector<double> values(window.pointCount, 0.0);
    const LogFile* log = GetCurrentLogFile();
    if (log == nullptr) return values;
    const BaseString id(parameter.unique_id.utf8_str().data());
    const bool english = parameter.unit_system == 1;
    ObdiiPidValue value;
    for (uint32_t i = 0; i < window.pointCount; ++i) {
        // One value object is reused for the whole loop. The result must be tested before it is
        // read, or a frame without the parameter could repeat the number of an earlier frame.
        if (!log->GetFramePidValue(window.start + i, id, value)) continue;
        if (value.PidValueType != ObdiiPidValue::kTypeNumber) continue;
        values[i] = english ? value.EnglishValue : value.MetricValue;
    }
    return values;
}

void DrawGraphMarker(wxDC& dc, const GraphParameterInfo& line, int32_t x, int32_t y) {
    const GraphMarkerShape shape = GraphMarker(line, x, y);
    if (shape.kind == GraphMarkerShape::None) return;
    const wxColour colour = DashColour(line.marker_color);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    // A line marker is drawn by its pen, as wide as the graph line but in the marker colour. The
    // other shapes are filled by the brush, and the transparent pen keeps an outline from
    // enlarging them.
    if (shape.kind == GraphMarkerShape::Line)
        dc.SetPen(wxPen(colour, GraphPenWidth(line.line_width), wxPENSTYLE_SOLID));
    else
        dc.SetPen(*wxTRANSPARENT_PEN);
    switch (shape.kind) {
        case GraphMarkerShape::Rectangle:
            dc.DrawRectangle(shape.box.x, shape.box.y, shape.box.width, shape.box.height);
            break;
        case GraphMarkerShape::Ellipse:
            dc.DrawEllipse(shape.box.x, shape.box.y, shape.box.width, shape.box.height);
            break;
        case GraphMarkerShape::Polygon: {
            // There is room for four corners, so a polygon's shape.count must not exceed 4.
            wxPoint corners[4];
            for (int i = 0; i < shape.count; ++i)
                corners[i] = wxPoint(shape.points[i].x, shape.points[i].y);
            dc.DrawPolygon(shape.count, corners, 0, 0, wxWINDING_RULE);
            break;
        }
        case GraphMarkerShape::Line:
            dc.DrawLine(shape.points[0].x, shape.points[0].y, shape.points[1].x, shape.points[1].y);
            break;
        default: break;
    }
}

// One line inside P: every point of the window, widening the Y axis's range to take in its
// value, then the segments between the points as one polyline (or a dot per point), then the
// markers.
void DrawGraphLine(wxDC& dc, VirtualGraph& graph, int slot, const GraphWindow& window,
                   const DashRect& plot) {
    GraphInfo& info = graph.GetGraphInfo();
    GraphParameterInfo& line = info.line2d_parameter_info[slot];
    // A slot without a parameter has nothing to read from the log, so it is skipped even when its
    // line is active.
    const DashboardParameter* parameter = GraphLineParameter(info, slot);
    if (!line.active || parameter == nullptr) return;
    AxisInfo& axis = line.y_axis_info;
    const std::vector<double> values = ReadGraphValues(*parameter, window);

    // The range first, over every point, so that all of them are placed on the final range.
    bool changed = CheckGraphAxisRange(axis);
    // The widening call stands left of the || so that it runs for every value. With the operands
    // swapped, the first change would end the widening and later, larger values would be left
    // outside the range.
    for (double value : values)
        changed = WidenGraphAxisRange(axis, GraphPlottedValue(value)) || changed;
    if (changed) graph.SetDirty(true);

    // There is one point per value, and ReadGraphValues returns pointCount values, so the loop
    // over the window stays inside both vectors.
    std::vector<wxPoint> points(values.size());
    for (uint32_t i = 0; i < window.pointCount; ++i) {
        const double xPercent = GraphPointPercent(window, i);
        points[i] = wxPoint(GraphPointX(info, plot, xPercent),
                            GraphPointY(axis, plot, GraphPlottedValue(values[i])));
    }
    if (points.empty()) return;

    dc.SetPen(wxPen(DashColour(line.line_color), GraphPenWidth(line.line_width),
                    GraphPenStyle(line.line_style)));
    // A single point has no segment to draw, so it takes the other branch and appears as a dot
    // even when lines between points are on.
    if (line.draw_lines_between_points && points.size() > 1) {
        dc.DrawLines(static_cast<int>(points.size()), points.data());
    } else {
        for (const wxPoint& point : points) dc.DrawLine(point, point);
    }
    if (!line.show_marker) return;
    // Markers come after the whole polyline so that they lie on top of it. DrawGraphMarker also
    // changes the pen, which would spoil the line if the two were mixed.
    for (const wxPoint& point : points) DrawGraphMarker(dc, line, point.x, point.y);
}

// The current frame's column inside P, in the colour difference with what lies below (the
// device context's XOR where there is no cairo context).
void DrawGraphHighlighter(wxDC& dc, const GraphInfo& info, const GraphWindow& window,
                          const DashRect& plot) {
    if (!info.show_highlighter) return;
    // The index is signed and 64 bits wide, so a current frame before the window shows as a
    // negative number. The range test has to come before the cast to uint32_t.
    const int64_t current = GraphCurrentPoint(window);
    if (current < 0 || current >= window.pointCount) return;
    const int32_t x =
        GraphPointX(info, plot, GraphPointPercent(window, static_cast<uint32_t>(current)));
    // A width of 0 draws a line of one pixel, as a pen of width 0 does.
    const int width = std::max(1, GraphPenWidth(info.highlight_width));
    const wxColour colour = DashColour(kGraphHighlighterColor);
    auto* cr = static_cast<cairo_t*>(dc.GetHandle());
    if (cr == nullptr) {
        // The caller's drawing mode is put back after the line; otherwise later drawing on this
        // context would be combined by XOR too.
        const wxRasterOperationMode mode = dc.GetLogicalFunction();
        dc.SetPen(wxPen(colour, width, wxPENSTYLE_SOLID));
        dc.SetLogicalFunction(wxXOR);
        dc.DrawLine(x, plot.y, x, plot.y + plot.height - 1);
        dc.SetLogicalFunction(mode);
        return;
    }
    // The toolkit's lines of an odd width lie centred on the pixel column.
    const double column = width % 2 == 1 ? x + 0.5 : x;
    cairo_save(cr);
    // Each channel becomes the distance between line and background: 224 over black 0 gives 224,
    // over white 255 it gives 31.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0);
    // With the half-pixel shift, a width of 3 at x 120 runs from 119 to 122, three whole columns.
    // A width of 2 is not shifted and runs from 119 to 121.
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, column, plot.y);
    cairo_line_to(cr, column, static_cast<double>(plot.y) + plot.height);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void DrawLineGraphStatic(wxDC& dc, VirtualGraph& graph) {
    GraphInfo& info = graph.GetGraphInfo();
    // A transparent background is not left unpainted: the item's area, the plot and its outline
    // are filled with white, while grid lines and axes keep their own colours.
    const bool white = graph.IsTransparentBackground();
    const wxColour background = white ? *wxWHITE : DashColour(info.graph_background_color);
    const wxColour plotColour = white ? *wxWHITE : DashColour(info.graph_area_color);
    const wxColour outline = white ? *wxWHITE : DashColour(info.graph_area_outline_color);

    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    const DashRect& area = info.area;
    dc.DrawRectangle(area.x, area.y, area.width, area.height);

    const DashRect plot = GraphPlotRect(info);
    const int outlineWidth = GraphPenWidth(info.graph_area_outline_width);
    // A width of 0 has to become the transparent pen, since a pen of width 0 would still draw one
    // pixel.
    dc.SetPen(outlineWidth != 0 ? wxPen(outline, outlineWidth, wxPENSTYLE_SOLID)
                                : *wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(plotColour, wxBRUSHSTYLE_SOLID));
    // The extra pixel puts the right and bottom outline just past the plot. A plot at x 50 with
    // width 200 covers columns 50 to 249, and its right outline is centred on column 250.
    dc.DrawRectangle(plot.x, plot.y, plot.width + 1, plot.height + 1);

    DrawGraphGrid(dc, info, info.horizontal_grid_lines);
    DrawGraphGrid(dc, info, info.vertical_grid_lines);

    const GraphWindow noWindow;
    for (GraphParameterInfo& line : info.line2d_parameter_info)
        DrawGraphAxis(dc, graph, line.y_axis_info, noWindow);

    // Titles and units depend on the slot having a parameter, not on its line being active.
    for (int k = 0; k < kGraphSlotCount; ++k) {
        const DashboardParameter* parameter = GraphLineParameter(info, k);
        if (parameter == nullptr) continue;
        GraphTextArea(dc, graph, GraphTitleArea(k),
                      FormatItemText(info.text_areas[GraphTitleArea(k)].format,
                                     parameter->GetTitleText()));
        GraphTextArea(dc, graph, GraphUnitsArea(k),
                      FormatItemText(info.text_areas[GraphUnitsArea(k)].format,
                                     parameter->GetUnitsText()));
    }
}

void DrawLineGraphDynamic(wxDC& dc, VirtualGraph& graph) {
    GraphInfo& info = graph.GetGraphInfo();
    // The log's frame count and current frame, once for the whole layer.
    const GraphWindow window = graph.ReadWindow();
    // The X axis belongs to this pass because its labels follow the frames of the window.
    DrawGraphAxis(dc, graph, info.x_axis_info, window);

    const DashRect plot = GraphPlotRect(info);
    // The clip cuts off wide lines and markers at the plot's edge. It is lifted before the value
    // texts, whose areas may lie outside the plot.
    dc.SetClippingRegion(plot.x, plot.y, plot.width, plot.height);
    for (int k = 0; k < kGraphSlotCount; ++k) DrawGraphLine(dc, graph, k, window, plot);
    dc.DestroyClippingRegion();

    for (int k = 0; k < kGraphSlotCount; ++k) {
        const DashboardParameter* parameter = GraphLineParameter(info, k);
        if (parameter == nullptr) continue;
        // The number shown is the parameter's current value, not a value read from the window's
        // frames.
        GraphTextArea(dc, graph, GraphValueArea(k),
                      FormatItemDouble(info.text_areas[GraphValueArea(k)].format,
                                       parameter->GetCurrentValue()));
    }

    // The current-frame line comes last because it is combined with the pixels already there, so
    // lines and markers must be finished first.
    dc.SetClippingRegion(plot.x, plot.y, plot.width, plot.height);
    DrawGraphHighlighter(dc, info, window, plot);
    dc.DestroyClippingRegion();
}
