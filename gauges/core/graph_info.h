// The graph's description: up to eight parameters, each drawn as a line with its own Y axis,
// over an X axis of log frames, with grid lines, 33 text areas and the current-frame line; the
// defaults of a new graph, zoom, and the graph_info element of layouts and graph templates.
// Plain data: the item and its renderer live in gauges/.
#ifndef ORV_GAUGES_CORE_GRAPH_INFO_H
#define ORV_GAUGES_CORE_GRAPH_INFO_H

#include <cstdint>

#include "base/xml/xml_handles.h"
#include "dashboards/core/dashboard_records.h"

constexpr uint32_t kGraphTypeLine = 0;

constexpr int kGraphSlotCount = 8;
constexpr int kGraphTextAreaCount = 33;
// Text areas: the X axis's tick labels, then per line slot k its Y axis's tick labels, title,
// units and value.
constexpr int kGraphAreaXTickLabels = 0;
constexpr int GraphYTickLabelsArea(int slot) { return 1 + slot; }
constexpr int GraphTitleArea(int slot) { return 9 + slot; }
constexpr int GraphUnitsArea(int slot) { return 17 + slot; }
constexpr int GraphValueArea(int slot) { return 25 + slot; }

// The toolkit's pen style numbers, stored as they are.
constexpr uint32_t kGraphPenSolid = 100;
constexpr uint32_t kGraphPenDotted = 101;

enum GraphMarkerType {
    kGraphMarkerSquare,
    kGraphMarkerDiamond,
    kGraphMarkerTriangle,
    kGraphMarkerCircle,
    kGraphMarkerHorizontalLine,
    kGraphMarkerVerticalLine,
};

// The X axis (orientation 0) or the Y axis of a line. Positions and sizes are percents of the
// item: of its height for a horizontal axis, of its width for a vertical one.
struct AxisInfo {
    bool active = false;
    double range_minimum = 0, range_maximum = 0;
    bool auto_adjust_range = false;
    double auto_adjust_increment = 0;  // its whole magnitude is the widening step
    // The range in use while drawing; never stored.
    double current_minimum = 0, current_maximum = 0;
    bool current_range_valid = false;
    uint32_t orientation = 0;  // 0 horizontal, else vertical
    uint32_t direction = 0;    // 0 values grow right or down, else left or up
    uint32_t order = 0;  // 0 base line on the top or left edge of the strip, else bottom/right
    uint32_t text_area_index = 0;
    uint32_t position = 0, size = 0;
    uint32_t large_tick_count = 0;
    uint32_t large_tick_length = 0;  // percent of the strip's thickness
    uint32_t large_tick_width = 0;
    DashColor large_tick_color;
    uint32_t tick_label_distance_from_edge = 0;  // percent, from the edge opposite the base line
    bool keep_labels_inside_axis_area = false;
    bool draw_axis_base_line = false;
};

struct GridLineInfo {
    uint32_t orientation = 0;  // 0 horizontal lines, else vertical
    uint32_t count = 0;
    DashColor color;
    uint32_t width = 0;
    uint32_t style = 0;  // pen style number
};

// One line: the parameter it plots, its Y axis and how the points are drawn.
struct GraphParameterInfo {
    bool active = false;
    uint32_t parameter_index = 0;  // into GraphInfo::parameters
    AxisInfo y_axis_info;
    bool draw_lines_between_points = false;
    DashColor line_color;
    uint32_t line_width = 0;
    uint32_t line_style = 0;  // pen style number
    bool show_marker = false;
    uint32_t marker_type = 0;  // GraphMarkerType; any other value draws none
    DashColor marker_color;
    uint32_t marker_size = 0;  // pixels
};

struct GraphInfo {
    DashboardParameter parameters[kGraphSlotCount];
    uint32_t graph_type = 0;
    DashRect area;  // the item's pixel rectangle; the item's SetRect replaces it
    DashColor graph_background_color;
    DashRect graph_area_percent_rect;  // the plot area, percent of area
    DashColor graph_area_color, graph_area_outline_color;
    uint32_t graph_area_outline_width = 0;
    DashboardTextArea text_areas[kGraphTextAreaCount];
    // The settings dialog's frames around text areas; editing state, never stored.
    bool text_area_highlighted[kGraphTextAreaCount] = {};
    bool highlight_all_text_areas = false;
    double zoom_factor = 0;  // the X axis spans zoom_factor x 100 frames
    bool show_highlighter = false;
    uint32_t highlight_width = 0;
    AxisInfo x_axis_info;
    GridLineInfo horizontal_grid_lines, vertical_grid_lines;
    GraphParameterInfo line2d_parameter_info[kGraphSlotCount];
};

// The defaults of a new graph on (50, 50, 400, 400): the first four lines' Y axes active, no
// line active. The X axis's widening fields, which nothing draws with, get false and 10.
void SetGraphDefaults(GraphInfo& graph);

// The zoom steps: in by 0.1 down to 0.05, out by 0.1 without limit.
constexpr double kGraphZoomStep = 0.1;
constexpr double kGraphSmallestZoom = 0.05;
void ZoomGraphIn(GraphInfo& graph);
void ZoomGraphOut(GraphInfo& graph);

// The sub-records, each inside the wrapper element given (x_axis_info, line2d_parameter_info_3,
// ...). A missing wrapper or one without the inner element keeps the record; inside it a
// missing number reads 0, a boolean false, a colour black. An auto_adjust_increment that reads
// 0 becomes 10. The runtime ranges are neither read nor written.
void ReadAxisInfoXml(XmlElementHandle wrapper, AxisInfo& axis);
void WriteAxisInfoXml(XmlElementHandle wrapper, const AxisInfo& axis);
void ReadGridLineInfoXml(XmlElementHandle wrapper, GridLineInfo& grid);
void WriteGridLineInfoXml(XmlElementHandle wrapper, const GridLineInfo& grid);
void ReadGraphParameterInfoXml(XmlElementHandle wrapper, GraphParameterInfo& line);
void WriteGraphParameterInfoXml(XmlElementHandle wrapper, const GraphParameterInfo& line);

// Reads the graph_info child of element; none leaves the graph unchanged. Missing scalars read
// 0 or false, colours black, rectangles zeros; missing wrapped records keep their values.
// Every highlight is cleared; zoom_factor is taken as stored.
void ReadGraphInfoXml(XmlElementHandle element, GraphInfo& graph);
// Appends a graph_info with every stored field to element.
void WriteGraphInfoXml(XmlElementHandle element, const GraphInfo& graph);

#endif
