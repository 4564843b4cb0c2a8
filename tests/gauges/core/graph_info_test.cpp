// The graph's defaults and its graph_info element: a new graph's stored form, every stored field
// surviving a write and a read (the runtime ranges and highlights not), the sparse elements
// stored files hold, and zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "gauges/core/graph_info.h"
#include "gauges/core/graph_layout.h"
#include "tests/gauges/core/graph_stored_text.h"

namespace {

// An element that owns its subtree.
class GraphElement {
public:
    // The root is named graph and stands in for the parent element: WriteGraphInfoXml adds its
    // graph_info child under it, and the tests look that child up or prune it.
    GraphElement() : element_(XmlCreateElement("graph")) {}
    ~GraphElement() { XmlDeleteElement(element_); }
    // A copy would hold the same handle, and both destructors would delete the one element.
    GraphElement(const GraphElement&) = delete;
    GraphElement& operator=(const GraphElement&) = delete;
    // The handle is borrowed. It and the children found through it are gone once the wrapper
    // leaves its scope.
    XmlElementHandle get() const { return element_; }

private:
    XmlElementHandle element_;
};

// The subtree as "name=text" lines with the path of each element.
void GraphDump(XmlElementHandle element, const std::string& path, std::string& out) {
    // Callers pass an empty path for the root, so the first line reads "/graph=" and a zoom factor
    // reads "/graph/graph_info/zoom_factor=1".
    const std::string here = path + "/" + XmlGetElementName(element);
    const char* text = XmlGetElementText(element);
    // An element without text and one with empty text give the same line, so the dump cannot tell
    // them apart.
    out += here + "=" + (text != nullptr ? text : "") + "\n";
    // Children follow depth first in stored order, so two dumps are equal only if the order of the
    // elements agrees as well as their text.
    for (XmlElementHandle child = XmlGetFirstChildElement(element); child != nullptr;
         child = XmlGetNextSiblingElement(element, child)) {
        GraphDump(child, here, out);
    }
}

// The tests compare graphs by this text instead of by their members, which leaves runtime state
// out of the comparison. A difference there needs assertions of its own.
std::string GraphWritten(const GraphInfo& graph) {
    GraphElement element;
    WriteGraphInfoXml(element.get(), graph);
    std::string out;
    GraphDump(element.get(), "", out);
    return out;
}

// A missing child becomes a visible "(none)" in the failure message. Building a std::string from
// the null pointer would be undefined.
std::string GraphChildText(XmlElementHandle parent, const char* name) {
    const char* text = XmlGetChildText(parent, name);
    return text != nullptr ? text : "(none)";
}

TEST(GraphInfoTest, ANewGraphWritesItsDefaults) {
    GraphInfo graph;
    SetGraphDefaults(graph);
    GraphElement element;
    WriteGraphInfoXml(element.get(), graph);
    XmlElementHandle info = XmlFindChildElement(element.get(), "graph_info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(GraphChildText(info, "zoom_factor"), "1");
    EXPECT_EQ(GraphChildText(info, "show_highlighter"), "yes");
    EXPECT_EQ(GraphChildText(info, "highlight_width"), "2");
    XmlElementHandle plot =
        XmlFindChildElement(XmlFindChildElement(info, "graph_area_percent_rect"), "rect");
    ASSERT_NE(plot, nullptr);
    // The four numbers are percentages of the graph's area, joined so that one assertion shows the
    // whole rectangle. On a graph of 400 by 400 pixels they give a plot at x 80, 240 wide and 400
    // high.
    EXPECT_EQ(GraphChildText(plot, "x") + " " + GraphChildText(plot, "y") + " " +
                  GraphChildText(plot, "width") + " " + GraphChildText(plot, "height"),
              "20 0 60 100");
    for (int k = 0; k < kGraphSlotCount; ++k) {
        SCOPED_TRACE(k);
        XmlElementHandle line = XmlFindChildElement(
            XmlFindChildElement(info, ("line2d_parameter_info_" + std::to_string(k)).c_str()),
            "parameter_info");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(GraphChildText(line, "active"), "no");
        XmlElementHandle axis =
            XmlFindChildElement(XmlFindChildElement(line, "y_axis_info"), "axis_info");
        ASSERT_NE(axis, nullptr);
        // No line is active in a new graph, yet the Y axes of slots 0 to 3 are. The two flags are
        // stored apart, one on the line and one on its axis.
        EXPECT_EQ(GraphChildText(axis, "active"), k < 4 ? "yes" : "no");
        EXPECT_EQ(GraphChildText(axis, "range_minimum"), "0");
        EXPECT_EQ(GraphChildText(axis, "range_maximum"), "100");
    }

    // The children in their stored order: parameters, scalars, the 33 text areas, zoom and
    // the highlighter, the X axis, the grids, the lines.
    std::vector<std::string> names;
    for (XmlElementHandle child = XmlGetFirstChildElement(info); child != nullptr;
         child = XmlGetNextSiblingElement(info, child)) {
        names.push_back(XmlGetElementName(child));
    }
    // The sum is 62, and it fixes where each group starts: parameters at 0, scalars at 8, text
    // areas at 15, zoom and highlighter at 48, the X axis at 51, grids at 52, lines at 54. It is
    // an ASSERT because the indexes below would run past a shorter list.
    ASSERT_EQ(names.size(), 8u + 7u + 33u + 3u + 1u + 2u + 8u);
    EXPECT_EQ(names[0], "parameter_info_0");
    EXPECT_EQ(names[8], "graph_type");
    EXPECT_EQ(names[14], "graph_area_outline_width");
    EXPECT_EQ(names[15], "text_area_x_axis_tick_labels");
    // After the X axis's labels the text areas come in four groups of eight, by kind and not by
    // slot: tick labels from 16, titles from 24, units from 32, values from 40. Element names
    // count slots from 1 here, while the line wrappers count from 0.
    EXPECT_EQ(names[16], "text_area_y_axis_tick_labels_pid_1");
    EXPECT_EQ(names[24], "text_area_title_pid_1");
    EXPECT_EQ(names[39], "text_area_units_pid_8");
    EXPECT_EQ(names[40], "text_area_value_pid_1");
    EXPECT_EQ(names[47], "text_area_value_pid_8");
    EXPECT_EQ(names[48], "zoom_factor");
    EXPECT_EQ(names[51], "x_axis_info");
    EXPECT_EQ(names[52], "horizontal_grid_lines");
    EXPECT_EQ(names[54], "line2d_parameter_info_0");
    EXPECT_EQ(names[61], "line2d_parameter_info_7");
}

// The slots' colours and axis places, and the text areas they label with.
TEST(GraphInfoTest, DefaultsOfTheLineSlots) {
    GraphInfo graph;
    SetGraphDefaults(graph);
    // Slots 0 and 1 have their axes left of the plot, 2 and 3 right of it. Slots 4 to 7 repeat the
    // colour and places of slot 0, with their title, units and value areas switched off.
    const struct {
        DashColor color;
        uint32_t position, order;
        int32_t labelJustification;
        bool texts;
        DashRectDouble title;
    } slots[] = {
        {{255, 0, 0}, 10, 1, 1, true, {0, 0, 10, 25}},
        {{0, 255, 0}, 15, 1, 1, true, {0, 50, 10, 25}},
        {{0, 0, 255}, 80, 0, 0, true, {90, 0, 10, 25}},
        {{255, 255, 0}, 85, 0, 0, true, {90, 50, 10, 25}},
        {{255, 0, 0}, 10, 1, 1, false, {0, 0, 10, 25}},
        {{255, 0, 0}, 10, 1, 1, false, {0, 0, 10, 25}},
        {{255, 0, 0}, 10, 1, 1, false, {0, 0, 10, 25}},
        {{255, 0, 0}, 10, 1, 1, false, {0, 0, 10, 25}},
    };
    for (int k = 0; k < kGraphSlotCount; ++k) {
        SCOPED_TRACE(k);
        const GraphParameterInfo& line = graph.line2d_parameter_info[k];
        EXPECT_EQ(line.parameter_index, static_cast<uint32_t>(k));
        EXPECT_EQ(line.line_color, slots[k].color);
        EXPECT_EQ(line.marker_color, slots[k].color);
        EXPECT_EQ(line.y_axis_info.large_tick_color, slots[k].color);
        EXPECT_EQ(line.y_axis_info.position, slots[k].position);
        EXPECT_EQ(line.y_axis_info.order, slots[k].order);
        // The first text area belongs to the X axis's tick labels, so slot k's labels are at k +
        // 1, from 1 to 8.
        EXPECT_EQ(line.y_axis_info.text_area_index, static_cast<uint32_t>(k + 1));
        EXPECT_FALSE(line.y_axis_info.current_range_valid);
        // The tick label areas are active for all eight slots, also for slots 4 to 7, whose Y axes
        // are not. The axis's own flag is what differs between them.
        const DashboardTextArea& labels = graph.text_areas[GraphYTickLabelsArea(k)];
        EXPECT_TRUE(labels.active);
        EXPECT_EQ(labels.horz_justification, slots[k].labelJustification);
        EXPECT_EQ(labels.font_info.font_color, slots[k].color);
        for (int area : {GraphTitleArea(k), GraphUnitsArea(k), GraphValueArea(k)})
            EXPECT_EQ(graph.text_areas[area].active, slots[k].texts) << area;
        EXPECT_EQ(graph.text_areas[GraphTitleArea(k)].area, slots[k].title);
    }
    EXPECT_EQ(graph.text_areas[kGraphAreaXTickLabels].area, (DashRectDouble{0, 0, 10, 80}));
    // The title of slot 3 covers 50 to 75 percent of the height. Its units begin right under it at
    // 75, in the right half of the column from 90 to 100.
    EXPECT_EQ(graph.text_areas[GraphUnitsArea(3)].area, (DashRectDouble{95, 75, 5, 25}));
    EXPECT_EQ(graph.text_areas[GraphValueArea(1)].area, (DashRectDouble{0, 75, 5, 25}));
    // The X axis's widening fields, set although nothing draws with them.
    EXPECT_FALSE(graph.x_axis_info.auto_adjust_range);
    EXPECT_EQ(graph.x_axis_info.auto_adjust_increment, 10);
}

TEST(GraphInfoTest, EveryStoredFieldSurvivesAWriteAndARead) {
    GraphInfo written;
    SetGraphDefaults(written);
    ScrambleGraph(written);
    // Runtime state that is never stored.
    written.highlight_all_text_areas = true;
    // These runtime values differ from what a new graph holds, so one that slipped into the
    // element and back would show in the last assertions.
    written.text_area_highlighted[4] = true;
    AxisInfo& axis = written.line2d_parameter_info[1].y_axis_info;
    axis.current_minimum = -500;
    axis.current_maximum = 900;
    axis.current_range_valid = true;

    GraphElement element;
    WriteGraphInfoXml(element.get(), written);
    GraphInfo read;
    // The target starts from the defaults, so a field the reader skipped would keep its default
    // and differ from the scrambled text.
    SetGraphDefaults(read);
    ReadGraphInfoXml(element.get(), read);
    // Written again, the read graph gives the same element: every stored field came back.
    EXPECT_EQ(GraphWritten(read), GraphWritten(written));
    // Without this check the equality above could hold for a scramble that changed nothing and a
    // reader that did nothing.
    EXPECT_NE(GraphWritten(read), [] {
        GraphInfo defaults;
        SetGraphDefaults(defaults);
        return GraphWritten(defaults);
    }());
    EXPECT_EQ(read.zoom_factor, 0.35);
    EXPECT_EQ(read.line2d_parameter_info[6].y_axis_info.range_maximum, 345.5 + 26);
    EXPECT_EQ(std::string(read.parameters[5].unique_id.utf8_str()), "X.P5");

    EXPECT_FALSE(read.highlight_all_text_areas);
    EXPECT_FALSE(read.text_area_highlighted[4]);
    const AxisInfo& readAxis = read.line2d_parameter_info[1].y_axis_info;
    EXPECT_FALSE(readAxis.current_range_valid);
    EXPECT_EQ(readAxis.current_minimum, 0);
    EXPECT_EQ(readAxis.current_maximum, 0);
}

// A graph_info holding only some children, read into a new graph.
TEST(GraphInfoTest, SparseElementsReadAsStoredFilesExpect) {
    GraphInfo graph;
    SetGraphDefaults(graph);
    ScrambleGraph(graph);
    GraphElement element;
    WriteGraphInfoXml(element.get(), graph);
    XmlElementHandle info = XmlFindChildElement(element.get(), "graph_info");
    for (const char* missing : {"line2d_parameter_info_3", "graph_area_percent_rect", "zoom_factor",
                                "show_highlighter", "x_axis_info"}) {
        XmlDeleteElement(XmlFindChildElement(info, missing));
    }
    // Line 2's Y axis without its increment.
    XmlElementHandle axis2 = XmlFindChildElement(
        XmlFindChildElement(
            XmlFindChildElement(XmlFindChildElement(info, "line2d_parameter_info_2"),
                                "parameter_info"),
            "y_axis_info"),
        "axis_info");
    ASSERT_NE(axis2, nullptr);
    // Just the increment goes; the axis element stays, so this reads differently from a missing
    // axis.
    XmlDeleteElement(XmlFindChildElement(axis2, "auto_adjust_increment"));

    GraphInfo read;
    SetGraphDefaults(read);
    ReadGraphInfoXml(element.get(), read);
    // Line 3 keeps its defaults: inactive, blue, its Y axis at 80 with order 0.
    const GraphParameterInfo& line3 = read.line2d_parameter_info[3];
    EXPECT_FALSE(line3.active);
    EXPECT_EQ(line3.line_color, (DashColor{255, 255, 0}));
    EXPECT_EQ(line3.y_axis_info.position, 85u);
    const GraphParameterInfo& kept = read.line2d_parameter_info[2];
    EXPECT_EQ(read.line2d_parameter_info[4].line_width, 7u);
    EXPECT_EQ(kept.line_width, 5u);
    // Its axis's increment reads 10.
    EXPECT_EQ(kept.y_axis_info.auto_adjust_increment, 10);
    // The missing rectangle, zoom factor and highlighter flag read as zero and false, not as the
    // defaults 20 0 60 100, 1 and yes. A missing line or X axis instead leaves the target
    // untouched, so 90 below is the default position.
    EXPECT_EQ(read.graph_area_percent_rect, (DashRect{0, 0, 0, 0}));
    EXPECT_EQ(read.zoom_factor, 0);
    EXPECT_FALSE(read.show_highlighter);
    EXPECT_EQ(read.x_axis_info.position, 90u);
    EXPECT_EQ(read.highlight_width, 7u);
}

// A missing line wrapper keeps the line as it was, whatever it held.
TEST(GraphInfoTest, AMissingLineKeepsTheLineItReadInto) {
    GraphInfo defaults;
    SetGraphDefaults(defaults);
    GraphElement element;
    WriteGraphInfoXml(element.get(), defaults);
    XmlElementHandle info = XmlFindChildElement(element.get(), "graph_info");
    XmlDeleteElement(XmlFindChildElement(info, "line2d_parameter_info_3"));
    GraphInfo read;
    SetGraphDefaults(read);
    ScrambleGraph(read);
    // The copy is taken before the read, which changes the graph in place.
    const GraphParameterInfo scrambled = read.line2d_parameter_info[3];
    ReadGraphInfoXml(element.get(), read);
    GraphInfo expected = defaults;
    // Slot 3 is the one part expected to survive. All else the graph stores must go back to the
    // defaults held in the element, so leftovers of the scramble elsewhere would fail the
    // comparison.
    expected.line2d_parameter_info[3] = scrambled;
    EXPECT_EQ(GraphWritten(read), GraphWritten(expected));
    EXPECT_EQ(read.line2d_parameter_info[3].line_width, 6u);
    EXPECT_EQ(read.line2d_parameter_info[2].line_color, (DashColor{0, 0, 255}));
    EXPECT_EQ(read.line2d_parameter_info[2].y_axis_info.position, 80u);
}

TEST(GraphInfoTest, AnIncrementOfZeroOrNoneReadsTen) {
    const struct {
        const char* stored;  // null: no element
        double read;
    } cases[] = {{"0", 10}, {nullptr, 10}, {"0.5", 0.5}, {"-3", -3}, {"2.7", 2.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        GraphElement wrapper;
        XmlElementHandle axis = XmlAddChildElement(wrapper.get(), "axis_info");
        // For the null case the axis_info element exists but stays empty, which tests the missing
        // increment and not a missing axis.
        if (c.stored != nullptr) XmlSetChildText(axis, "auto_adjust_increment", c.stored);
        AxisInfo read;
        ReadAxisInfoXml(wrapper.get(), read);
        // Zero is the one stored number replaced here. Negative and fractional increments come
        // back unchanged, and WidenGraphAxisRange deals with them later.
        EXPECT_EQ(read.auto_adjust_increment, c.read);
    }
}

TEST(GraphInfoTest, NoGraphInfoChangesNothing) {
    GraphInfo graph;
    SetGraphDefaults(graph);
    // A scrambled graph is used because a reader that reset the target to its defaults would go
    // unnoticed on a default one.
    ScrambleGraph(graph);
    const std::string before = GraphWritten(graph);
    GraphElement element;
    ReadGraphInfoXml(element.get(), graph);
    EXPECT_EQ(GraphWritten(graph), before);
}

TEST(GraphInfoTest, ZoomStepsAndItsSmallestWindow) {
    GraphInfo graph;
    SetGraphDefaults(graph);
    // Each step takes 0.1 off the zoom, from 1 down to about 0.1. Repeated subtraction leaves a
    // rounding error, hence the tolerance.
    for (int i = 0; i < 9; ++i) ZoomGraphIn(graph);
    EXPECT_NEAR(graph.zoom_factor, 0.1, 1e-9);
    // A window of 10 frames: 11 points, both ends included.
    EXPECT_NEAR(MakeGraphWindow(graph.zoom_factor, 1000, 999).length, 10, 1e-9);
    EXPECT_EQ(MakeGraphWindow(graph.zoom_factor, 1000, 999).pointCount, 11u);
    ZoomGraphIn(graph);
    // Another full step would reach 0, so the zoom is held at 0.05. That is a window of 5 frames
    // with 6 points, and further steps leave it there.
    EXPECT_EQ(graph.zoom_factor, 0.05);
    EXPECT_EQ(MakeGraphWindow(graph.zoom_factor, 1000, 999).pointCount, 6u);
    ZoomGraphIn(graph);
    EXPECT_EQ(graph.zoom_factor, 0.05);

    SetGraphDefaults(graph);
    for (int i = 0; i < 3; ++i) ZoomGraphOut(graph);
    EXPECT_NEAR(graph.zoom_factor, 1.3, 1e-9);
    // A zoom of 1 spans 100 frames, so 1.3 spans 130 and has 131 points.
    EXPECT_EQ(MakeGraphWindow(graph.zoom_factor, 1000, 999).pointCount, 131u);
    for (int i = 0; i < 100; ++i) ZoomGraphOut(graph);
    // A hundred more steps add 10 to 1.3, with no upper bound met on the way.
    EXPECT_NEAR(graph.zoom_factor, 11.3, 1e-9);
}

}  // namespace
