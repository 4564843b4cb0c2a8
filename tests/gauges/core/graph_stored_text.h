// A graph with every stored field away from its defaults, and every stored field of a graph as
// one text (the graph_info element printed), so that tests compare two graphs field by field in
// one assertion.
#ifndef ORV_TESTS_GAUGES_CORE_GRAPH_STORED_TEXT_H
#define ORV_TESTS_GAUGES_CORE_GRAPH_STORED_TEXT_H

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/base_string.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "gauges/core/graph_info.h"

// Every stored field away from its default, each to a value of its own.
inline void ScrambleAxis(AxisInfo& axis, uint32_t seed) {
    // Flipped, not set, so it differs from whatever was there; a second call on the same axis
    // would turn it back.
    axis.active = !axis.active;
    // The seed moves the limits apart: seed 20 gives -32.25 to 365.5, so two axes with different
    // seeds cannot be mistaken for each other.
    axis.range_minimum = -12.25 - seed;
    axis.range_maximum = 345.5 + seed;
    axis.auto_adjust_range = !axis.auto_adjust_range;
    axis.auto_adjust_increment = 2.5 + seed;
    // From here the whole-number fields count upwards, so that within one axis a value saved under
    // another field's name is noticed.
    axis.orientation = 3 + seed;
    axis.direction = 4 + seed;
    axis.order = 5 + seed;
    axis.text_area_index = 6 + seed;
    axis.position = 7 + seed;
    axis.size = 8 + seed;
    axis.large_tick_count = 9 + seed;
    axis.large_tick_length = 10 + seed;
    axis.large_tick_width = 11 + seed;
    // The cast is needed because braces refuse to narrow a 32-bit seed; the seeds used here are
    // small enough to fit a byte.
    axis.large_tick_color = DashColor{12, static_cast<uint8_t>(seed), 14};
    axis.tick_label_distance_from_edge = 15 + seed;
    axis.keep_labels_inside_axis_area = !axis.keep_labels_inside_axis_area;
    axis.draw_axis_base_line = !axis.draw_axis_base_line;
}

// Expects a graph at its defaults and sets neither highlights nor displayed ranges; a test that
// needs those adds them itself.
inline void ScrambleGraph(GraphInfo& g) {
    for (int k = 0; k < kGraphSlotCount; ++k) {
        g.parameters[k].unique_id = wxString::Format("X.P%d", k);
        g.parameters[k].unit_system = k % 2;
    }
    g.graph_type = 3;
    g.area = DashRect{1, 2, 303, 404};
    g.graph_background_color = DashColor{1, 2, 3};
    g.graph_area_percent_rect = DashRect{11, 12, 13, 14};
    g.graph_area_color = DashColor{4, 5, 6};
    g.graph_area_outline_color = DashColor{7, 8, 9};
    g.graph_area_outline_width = 5;
    for (int i = 0; i < kGraphTextAreaCount; ++i) {
        DashboardTextArea& a = g.text_areas[i];
        a.active = !a.active;
        // Multiplying by 1.0 makes the index a double, which the braces would otherwise refuse as
        // narrowing.
        a.area = DashRectDouble{1.0 * i, 2, 3, 4};
        a.horz_justification = i % 3;
        a.vert_justification = 2 + i % 2;
        a.min_digits = i;
        // The doubled percent sign leaves one in the result: area 4 gets the format "v4 %.1f".
        a.format = wxString::Format("v%d %%.1f", i);
        a.transparent_background = false;
        a.background_color = DashColor{9, static_cast<uint8_t>(i), 9};
        a.auto_size_font = false;
        a.rotation_angle = 0.5 * i;
        a.font_info.face_name = "DejaVu Sans";
        a.font_info.font_size = 10 + i;
        a.font_info.font_color = DashColor{static_cast<uint8_t>(i), 1, 1};
        a.font_info.font_style = 93;
        a.font_info.font_weight = 92;
        a.font_info.is_underline = true;
    }
    g.zoom_factor = 0.35;
    g.show_highlighter = false;
    g.highlight_width = 7;
    ScrambleAxis(g.x_axis_info, 0);
    g.horizontal_grid_lines = GridLineInfo{5, 6, {7, 8, 9}, 10, 102};
    g.vertical_grid_lines = GridLineInfo{0, 16, {17, 18, 19}, 20, 111};
    for (int k = 0; k < kGraphSlotCount; ++k) {
        GraphParameterInfo& line = g.line2d_parameter_info[k];
        line.active = !line.active;
        // Runs against the slot order, slot 2 getting 5, so an index mixed up with the slot's own
        // number shows.
        line.parameter_index = 7 - k;
        // Seeds from 20 upwards keep each Y axis apart from the others and from the X axis, which
        // has seed 0.
        ScrambleAxis(line.y_axis_info, 20 + k);
        line.draw_lines_between_points = !line.draw_lines_between_points;
        line.line_color = DashColor{static_cast<uint8_t>(30 + k), 31, 32};
        line.line_width = 3 + k;
        line.line_style = 104;
        line.show_marker = !line.show_marker;
        line.marker_type = k;
        line.marker_color = DashColor{33, static_cast<uint8_t>(34 + k), 35};
        line.marker_size = 12 + k;
    }
}

inline std::string GraphStoredText(const GraphInfo& graph) {
    XmlDocumentHandle document = XmlNewDocument();
    WriteGraphInfoXml(XmlCreateRootElement(document, "graph"), graph);
    BaseString text;
    // An EXPECT, since gtest's ASSERT macros only work in functions returning void; a failure is
    // reported and the text so far is still returned.
    EXPECT_TRUE(SaveXmlDocumentToText(text, document));
    XmlDeleteDocument(document);
    // Copied into the returned string before the local text goes out of scope.
    return text.c_str();
}

#endif
