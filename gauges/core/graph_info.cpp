/*
 * Gives a GraphInfo its defaults, steps its zoom and carries it to and from XML. SetGraphDefaults
 * walks the slots so that the parameter, line, y axis and text areas with the same slot number
 * belong together. The read and write functions mirror each other from graph_info downwards, with
 * nested structures held in wrappers named after the member. A reader that does not find its
 * element leaves its target unchanged, so defaults have to be set before reading if they are
 * wanted. The element names are the file format and must match on both sides.
 */
#include "gauges/core/graph_info.h"

#include <algorithm>
#include <string>

#include "base/xml/xml_helper_api.h"

namespace {

// One colour per slot, shared by its line, markers, axis ticks and text areas. Only the first four
// differ; slots 4 to 7 repeat the red of slot 0.
const DashColor kGraphSlotColors[kGraphSlotCount] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0},
    {255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0},
};
// With the axis size of 5, slots 0 and 1 fill 10 to 20, left of the default plot area at 20 to 80,
// and slots 2 and 3 fill 80 to 90. Slots 4 to 7 fall on slot 0's place.
const uint32_t kGraphYAxisPositions[kGraphSlotCount] = {10, 15, 80, 85, 10, 10, 10, 10};
constexpr double kGraphDefaultIncrement = 10;

// Slots 2 and 3 stand right of the plot area, the others left of it.
bool GraphSlotOnTheRight(int slot) { return slot == 2 || slot == 3; }

// Where the title, units and value areas of the first four slots sit; the other slots share
// slot 0's places.
const DashRectDouble kGraphTitleRects[4] = {
    {0, 0, 10, 25}, {0, 50, 10, 25}, {90, 0, 10, 25}, {90, 50, 10, 25}};
// Units and value areas share the strip under the title: for slot 0 the title ends at 25, then the
// value takes 0 to 5 across and the units 5 to 10.
const DashRectDouble kGraphUnitsRects[4] = {
    {5, 25, 5, 25}, {5, 75, 5, 25}, {95, 25, 5, 25}, {95, 75, 5, 25}};
const DashRectDouble kGraphValueRects[4] = {
    {0, 25, 5, 25}, {0, 75, 5, 25}, {90, 25, 5, 25}, {90, 75, 5, 25}};

// The stems follow the order of the text area blocks, one block of kGraphSlotCount areas for each
// kind, and GraphTextAreaElement picks one by division. Reordering either side would store areas
// under the wrong names.
const char* const kGraphTextAreaKinds[4] = {"text_area_y_axis_tick_labels_pid_",
                                            "text_area_title_pid_", "text_area_units_pid_",
                                            "text_area_value_pid_"};

// The element name of text area i.
std::string GraphTextAreaElement(int i) {
    if (i == kGraphAreaXTickLabels) return "text_area_x_axis_tick_labels";
    // Past the x axis area, the quotient gives the kind and the remainder the slot, numbered from
    // 1. With eight slots, i = 10 gives 9 / 8 = 1 and 9 % 8 + 1 = 2, so text_area_title_pid_2.
    return kGraphTextAreaKinds[(i - 1) / kGraphSlotCount] +
           std::to_string((i - 1) % kGraphSlotCount + 1);
}

// These numbers start at 0, unlike those of the text areas, so slot 0 is parameter_info_0 but
// text_area_title_pid_1.
std::string GraphSlotElement(const char* stem, int slot) { return stem + std::to_string(slot); }

DashboardTextArea GraphDefaultTextArea(bool active, const DashRectDouble& rect, int32_t horz,
                                       int32_t minDigits, const char* format, DashColor color) {
    DashboardTextArea area;
    area.active = active;
    area.area = rect;
    area.horz_justification = horz;
    area.vert_justification = 4;
    area.min_digits = minDigits;
    area.format = format;
    area.transparent_background = true;
    area.background_color = DashColor{0, 0, 0};
    area.auto_size_font = true;
    area.rotation_angle = 0;
    area.font_info.face_name = "Arial";
    area.font_info.font_size = 24;
    area.font_info.font_color = color;
    area.font_info.font_style = 90;
    area.font_info.font_weight = 90;
    area.font_info.is_underline = false;
    return area;
}

// Starts from a new AxisInfo, so a member not set here gets the type's own initial value rather
// than the previous axis's.
AxisInfo GraphDefaultYAxis(int slot) {
    AxisInfo axis;
    axis.active = slot < 4;
    axis.range_minimum = 0;
    axis.range_maximum = 100;
    axis.auto_adjust_range = true;
    axis.auto_adjust_increment = kGraphDefaultIncrement;
    axis.orientation = 1;
    axis.direction = 1;
    axis.order = GraphSlotOnTheRight(slot) ? 0 : 1;
    // Ties the axis to the tick label area of the same slot, whose defaults SetGraphDefaults sets.
    axis.text_area_index = static_cast<uint32_t>(GraphYTickLabelsArea(slot));
    axis.position = kGraphYAxisPositions[slot];
    axis.size = 5;
    axis.large_tick_count = 5;
    axis.large_tick_length = 20;
    axis.large_tick_width = 2;
    axis.large_tick_color = kGraphSlotColors[slot];
    axis.tick_label_distance_from_edge = 40;
    axis.keep_labels_inside_axis_area = true;
    axis.draw_axis_base_line = true;
    return axis;
}

uint32_t GraphGetUInt(XmlElementHandle parent, const char* name) {
    return XmlGetChildUInt32(parent, name);
}

bool GraphGetBool(XmlElementHandle parent, const char* name) {
    return XmlGetChildBool(parent, name) != 0;
}

void GraphSetBool(XmlElementHandle parent, const char* name, bool value) {
    XmlSetChildBool(parent, name, value ? 1 : 0);
}

// The member's wrapper element holding what write puts into it, appended to parent.
template <typename Write>
void GraphWrapped(XmlElementHandle parent, const std::string& name, Write write) {
    write(AppendMemberXml(parent, name.c_str()));
}

XmlElementHandle GraphChild(XmlElementHandle parent, const std::string& name) {
    return XmlFindChildElement(parent, name.c_str());
}

}  // namespace

void SetGraphDefaults(GraphInfo& graph) {
    for (DashboardParameter& parameter : graph.parameters) parameter = DashboardParameter();
    graph.graph_type = kGraphTypeLine;
    graph.area = DashRect{50, 50, 400, 400};
    graph.graph_background_color = DashColor{0, 0, 0};
    graph.graph_area_percent_rect = DashRect{20, 0, 60, 100};
    graph.graph_area_color = DashColor{0, 0, 0};
    graph.graph_area_outline_color = DashColor{255, 255, 255};
    graph.graph_area_outline_width = 0;

    graph.text_areas[kGraphAreaXTickLabels] =
        GraphDefaultTextArea(true, {0, 0, 10, 80}, 4, 3, "%.0f", DashColor{255, 255, 255});
    for (int k = 0; k < kGraphSlotCount; ++k) {
        const DashColor color = kGraphSlotColors[k];
        const bool shown = k < 4;
        // Slots 4 to 7 have no places of their own; their title, units and value areas take slot
        // 0's and start inactive, so that they do not cover it.
        const int place = shown ? k : 0;
        // Tick labels are active for every slot. Labels of the right-hand slots get code 0, left,
        // and the others code 1, right, so both sides line up towards the plot area.
        graph.text_areas[GraphYTickLabelsArea(k)] = GraphDefaultTextArea(
            true, {0, 0, 70, 10}, GraphSlotOnTheRight(k) ? 0 : 1, 4, "%.0f", color);
        graph.text_areas[GraphTitleArea(k)] =
            GraphDefaultTextArea(shown, kGraphTitleRects[place], 4, 4, "%s", color);
        graph.text_areas[GraphUnitsArea(k)] =
            GraphDefaultTextArea(shown, kGraphUnitsRects[place], 0, 4, "%s", color);
        graph.text_areas[GraphValueArea(k)] =
            GraphDefaultTextArea(shown, kGraphValueRects[place], 1, 4, "%.0f", color);
    }
    std::fill(std::begin(graph.text_area_highlighted), std::end(graph.text_area_highlighted),
              false);
    graph.highlight_all_text_areas = false;
    graph.zoom_factor = 1.0;
    graph.show_highlighter = true;
    graph.highlight_width = 2;

    // The range starts as 0 to 0 with automatic adjustment off, so the axis spans nothing until a
    // range is set.
    AxisInfo& x = graph.x_axis_info;
    x.active = false;
    x.range_minimum = 0;
    x.range_maximum = 0;
    x.auto_adjust_range = false;
    x.auto_adjust_increment = kGraphDefaultIncrement;
    x.orientation = 0;
    x.direction = 0;
    x.order = 0;
    x.text_area_index = kGraphAreaXTickLabels;
    x.position = 90;
    x.size = 10;
    x.large_tick_count = 11;
    x.large_tick_length = 30;
    x.large_tick_width = 2;
    x.large_tick_color = DashColor{255, 255, 255};
    x.tick_label_distance_from_edge = 35;
    x.keep_labels_inside_axis_area = true;
    x.draw_axis_base_line = false;

    // The values go by member order: orientation, count, color, width, style. The counts 3 and 9
    // are two below the large tick counts 5 and 11 of the y and x axes, so a change to one calls
    // for a look at the other.
    graph.horizontal_grid_lines = GridLineInfo{0, 3, {0, 0, 128}, 1, kGraphPenDotted};
    graph.vertical_grid_lines = GridLineInfo{1, 9, {0, 0, 128}, 1, kGraphPenDotted};

    for (int k = 0; k < kGraphSlotCount; ++k) {
        GraphParameterInfo& line = graph.line2d_parameter_info[k];
        // All lines start inactive even though the axes of slots 0 to 3 are active, and
        // parameter_index joins each line to the parameter of the same slot.
        line.active = false;
        line.parameter_index = static_cast<uint32_t>(k);
        // The runtime range starts afresh with the new axis.
        line.y_axis_info = GraphDefaultYAxis(k);
        line.draw_lines_between_points = true;
        line.line_color = kGraphSlotColors[k];
        line.line_width = 1;
        line.line_style = kGraphPenSolid;
        line.show_marker = false;
        line.marker_type = kGraphMarkerSquare;
        line.marker_color = kGraphSlotColors[k];
        line.marker_size = 8;
    }
}

// Zooming in lowers zoom_factor, and the floor holds repeated steps at kGraphSmallestZoom.
void ZoomGraphIn(GraphInfo& graph) {
    graph.zoom_factor -= kGraphZoomStep;
    if (graph.zoom_factor < kGraphSmallestZoom) graph.zoom_factor = kGraphSmallestZoom;
}

// Steps add rather than multiply, so apart from rounding one step out undoes one step in, unless
// the floor was reached.
void ZoomGraphOut(GraphInfo& graph) { graph.zoom_factor += kGraphZoomStep; }

// Expects the wrapper, for example x_axis_info, and looks for axis_info inside it. Without that
// element the axis keeps what it had.
void ReadAxisInfoXml(XmlElementHandle wrapper, AxisInfo& axis) {
    XmlElementHandle e = XmlFindChildElement(wrapper, "axis_info");
    if (e == nullptr) return;
    axis.active = GraphGetBool(e, "active");
    axis.range_minimum = XmlGetChildDouble(e, "range_minimum");
    axis.range_maximum = XmlGetChildDouble(e, "range_maximum");
    axis.auto_adjust_range = GraphGetBool(e, "auto_adjust_range");
    axis.auto_adjust_increment = XmlGetChildDouble(e, "auto_adjust_increment");
    // A file value of 0 is taken as not set and becomes 10, the value SetGraphDefaults uses.
    if (axis.auto_adjust_increment == 0) axis.auto_adjust_increment = kGraphDefaultIncrement;
    axis.orientation = GraphGetUInt(e, "orientation");
    axis.direction = GraphGetUInt(e, "direction");
    axis.order = GraphGetUInt(e, "order");
    axis.text_area_index = GraphGetUInt(e, "text_area_index");
    axis.position = GraphGetUInt(e, "position");
    axis.size = GraphGetUInt(e, "size");
    axis.large_tick_count = GraphGetUInt(e, "large_tick_count");
    axis.large_tick_length = GraphGetUInt(e, "large_tick_length");
    axis.large_tick_width = GraphGetUInt(e, "large_tick_width");
    ReadColorMemberXml(e, "large_tick_color", axis.large_tick_color);
    axis.tick_label_distance_from_edge = GraphGetUInt(e, "tick_label_distance_from_edge");
    axis.keep_labels_inside_axis_area = GraphGetBool(e, "keep_labels_inside_axis_area");
    axis.draw_axis_base_line = GraphGetBool(e, "draw_axis_base_line");
}

// Writes the members under the names and in the order that ReadAxisInfoXml uses; a member added to
// one needs its counterpart in the other. An increment of 0 goes out as it is and turns into 10
// only on reading.
void WriteAxisInfoXml(XmlElementHandle wrapper, const AxisInfo& axis) {
    GraphWrapped(wrapper, "axis_info", [&](XmlElementHandle e) {
        GraphSetBool(e, "active", axis.active);
        XmlSetChildDouble(e, "range_minimum", axis.range_minimum);
        XmlSetChildDouble(e, "range_maximum", axis.range_maximum);
        GraphSetBool(e, "auto_adjust_range", axis.auto_adjust_range);
        XmlSetChildDouble(e, "auto_adjust_increment", axis.auto_adjust_increment);
        XmlSetChildUInt32(e, "orientation", axis.orientation);
        XmlSetChildUInt32(e, "direction", axis.direction);
        XmlSetChildUInt32(e, "order", axis.order);
        XmlSetChildUInt32(e, "text_area_index", axis.text_area_index);
        XmlSetChildUInt32(e, "position", axis.position);
        XmlSetChildUInt32(e, "size", axis.size);
        XmlSetChildUInt32(e, "large_tick_count", axis.large_tick_count);
        XmlSetChildUInt32(e, "large_tick_length", axis.large_tick_length);
        XmlSetChildUInt32(e, "large_tick_width", axis.large_tick_width);
        WriteColorMemberXml(e, "large_tick_color", axis.large_tick_color);
        XmlSetChildUInt32(e, "tick_label_distance_from_edge", axis.tick_label_distance_from_edge);
        GraphSetBool(e, "keep_labels_inside_axis_area", axis.keep_labels_inside_axis_area);
        GraphSetBool(e, "draw_axis_base_line", axis.draw_axis_base_line);
    });
}

// Serves both grids. The orientation comes from the stored number and is not checked against the
// wrapper's name.
void ReadGridLineInfoXml(XmlElementHandle wrapper, GridLineInfo& grid) {
    XmlElementHandle e = XmlFindChildElement(wrapper, "grid_line_info");
    if (e == nullptr) return;
    grid.orientation = GraphGetUInt(e, "orientation");
    grid.count = GraphGetUInt(e, "count");
    ReadColorMemberXml(e, "color", grid.color);
    grid.width = GraphGetUInt(e, "width");
    grid.style = GraphGetUInt(e, "style");
}

void WriteGridLineInfoXml(XmlElementHandle wrapper, const GridLineInfo& grid) {
    GraphWrapped(wrapper, "grid_line_info", [&](XmlElementHandle e) {
        XmlSetChildUInt32(e, "orientation", grid.orientation);
        XmlSetChildUInt32(e, "count", grid.count);
        WriteColorMemberXml(e, "color", grid.color);
        XmlSetChildUInt32(e, "width", grid.width);
        XmlSetChildUInt32(e, "style", grid.style);
    });
}

// The slot number is not part of this element: it comes from the wrapper's name, while
// parameter_index is a stored value that may differ from the slot.
void ReadGraphParameterInfoXml(XmlElementHandle wrapper, GraphParameterInfo& line) {
    XmlElementHandle e = XmlFindChildElement(wrapper, "parameter_info");
    if (e == nullptr) return;
    line.active = GraphGetBool(e, "active");
    line.parameter_index = GraphGetUInt(e, "parameter_index");
    // Goes two levels down, y_axis_info and then axis_info; if axis_info is missing, the rest of
    // the line is still read.
    ReadAxisInfoXml(XmlFindChildElement(e, "y_axis_info"), line.y_axis_info);
    line.draw_lines_between_points = GraphGetBool(e, "draw_lines_between_points");
    ReadColorMemberXml(e, "line_color", line.line_color);
    line.line_width = GraphGetUInt(e, "line_width");
    line.line_style = GraphGetUInt(e, "line_style");
    line.show_marker = GraphGetBool(e, "show_marker");
    line.marker_type = GraphGetUInt(e, "marker_type");
    ReadColorMemberXml(e, "marker_color", line.marker_color);
    line.marker_size = GraphGetUInt(e, "marker_size");
}

void WriteGraphParameterInfoXml(XmlElementHandle wrapper, const GraphParameterInfo& line) {
    GraphWrapped(wrapper, "parameter_info", [&](XmlElementHandle e) {
        GraphSetBool(e, "active", line.active);
        XmlSetChildUInt32(e, "parameter_index", line.parameter_index);
        // WriteAxisInfoXml adds axis_info itself, so only the y_axis_info wrapper is made here.
        GraphWrapped(e, "y_axis_info",
                     [&](XmlElementHandle w) { WriteAxisInfoXml(w, line.y_axis_info); });
        GraphSetBool(e, "draw_lines_between_points", line.draw_lines_between_points);
        WriteColorMemberXml(e, "line_color", line.line_color);
        XmlSetChildUInt32(e, "line_width", line.line_width);
        XmlSetChildUInt32(e, "line_style", line.line_style);
        GraphSetBool(e, "show_marker", line.show_marker);
        XmlSetChildUInt32(e, "marker_type", line.marker_type);
        WriteColorMemberXml(e, "marker_color", line.marker_color);
        XmlSetChildUInt32(e, "marker_size", line.marker_size);
    });
}

// Reads in place, member by member, so a graph_info lacking some structures can yield a mixture of
// file values and what graph held before the call.
void ReadGraphInfoXml(XmlElementHandle element, GraphInfo& graph) {
    XmlElementHandle info = XmlFindChildElement(element, "graph_info");
    if (info == nullptr) return;
    for (int k = 0; k < kGraphSlotCount; ++k) {
        ReadParameterXml(GraphChild(info, GraphSlotElement("parameter_info_", k)),
                         graph.parameters[k]);
    }
    graph.graph_type = GraphGetUInt(info, "graph_type");
    ReadRectXml(XmlFindChildElement(info, "area"), graph.area);
    ReadColorMemberXml(info, "graph_background_color", graph.graph_background_color);
    ReadRectXml(XmlFindChildElement(info, "graph_area_percent_rect"),
                graph.graph_area_percent_rect);
    ReadColorMemberXml(info, "graph_area_color", graph.graph_area_color);
    ReadColorMemberXml(info, "graph_area_outline_color", graph.graph_area_outline_color);
    graph.graph_area_outline_width = GraphGetUInt(info, "graph_area_outline_width");
    for (int i = 0; i < kGraphTextAreaCount; ++i) {
        ReadTextAreaXml(GraphChild(info, GraphTextAreaElement(i)), graph.text_areas[i]);
        // Highlights are not written by WriteGraphInfoXml, so they are cleared rather than left
        // over from the graph being read into.
        graph.text_area_highlighted[i] = false;
    }
    graph.highlight_all_text_areas = false;
    graph.zoom_factor = XmlGetChildDouble(info, "zoom_factor");
    graph.show_highlighter = GraphGetBool(info, "show_highlighter");
    graph.highlight_width = GraphGetUInt(info, "highlight_width");
    ReadAxisInfoXml(XmlFindChildElement(info, "x_axis_info"), graph.x_axis_info);
    ReadGridLineInfoXml(XmlFindChildElement(info, "horizontal_grid_lines"),
                        graph.horizontal_grid_lines);
    ReadGridLineInfoXml(XmlFindChildElement(info, "vertical_grid_lines"),
                        graph.vertical_grid_lines);
    // Each slot's line has its own numbered wrapper, line2d_parameter_info_0 onwards, so a missing
    // slot does not shift the ones after it.
    for (int k = 0; k < kGraphSlotCount; ++k) {
        ReadGraphParameterInfoXml(GraphChild(info, GraphSlotElement("line2d_parameter_info_", k)),
                                  graph.line2d_parameter_info[k]);
    }
}

void WriteGraphInfoXml(XmlElementHandle element, const GraphInfo& graph) {
    // The new element is linked to its parent only at the end, so everything is filled in before
    // it joins the tree.
    XmlElementHandle info = XmlCreateElement("graph_info");
    for (int k = 0; k < kGraphSlotCount; ++k) {
        GraphWrapped(info, GraphSlotElement("parameter_info_", k),
                     [&](XmlElementHandle w) { WriteParameterXml(w, graph.parameters[k]); });
    }
    XmlSetChildUInt32(info, "graph_type", graph.graph_type);
    GraphWrapped(info, "area", [&](XmlElementHandle w) { WriteRectXml(w, graph.area); });
    WriteColorMemberXml(info, "graph_background_color", graph.graph_background_color);
    GraphWrapped(info, "graph_area_percent_rect",
                 [&](XmlElementHandle w) { WriteRectXml(w, graph.graph_area_percent_rect); });
    WriteColorMemberXml(info, "graph_area_color", graph.graph_area_color);
    WriteColorMemberXml(info, "graph_area_outline_color", graph.graph_area_outline_color);
    XmlSetChildUInt32(info, "graph_area_outline_width", graph.graph_area_outline_width);
    for (int i = 0; i < kGraphTextAreaCount; ++i) {
        // GraphTextAreaElement names the area for writing and reading alike, so changing it also
        // changes which stored areas are found.
        GraphWrapped(info, GraphTextAreaElement(i),
                     [&](XmlElementHandle w) { WriteTextAreaXml(w, graph.text_areas[i]); });
    }
    XmlSetChildDouble(info, "zoom_factor", graph.zoom_factor);
    GraphSetBool(info, "show_highlighter", graph.show_highlighter);
    XmlSetChildUInt32(info, "highlight_width", graph.highlight_width);
    GraphWrapped(info, "x_axis_info",
                 [&](XmlElementHandle w) { WriteAxisInfoXml(w, graph.x_axis_info); });
    GraphWrapped(info, "horizontal_grid_lines",
                 [&](XmlElementHandle w) { WriteGridLineInfoXml(w, graph.horizontal_grid_lines); });
    GraphWrapped(info, "vertical_grid_lines",
                 [&](XmlElementHandle w) { WriteGridLineInfoXml(w, graph.vertical_grid_lines); });
    for (int k = 0; k < kGraphSlotCount; ++k) {
        GraphWrapped(info, GraphSlotElement("line2d_parameter_info_", k), [&](XmlElementHandle w) {
            WriteGraphParameterInfoXml(w, graph.line2d_parameter_info[k]);
        });
    }
    // Without this link graph_info would stay outside the tree under element.
    XmlLinkChildElement(element, info);
}
