// The graph settings dialog's rules without a display: the pen-style names both ways, the zoom
// in percent, the range controls by axis, the record each list selection edits, the edits that
// start an axis's displayed range again, the parameter picked for a slot, the highlights, and
// the template files read, refused and written (a failed write keeps the previous file).
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "gauges/core/gauge_settings_rules.h"
#include "gauges/core/graph_settings_rules.h"
#include "tests/base/stream_folder_fixture.h"
#include "tests/gauges/core/graph_stored_text.h"
#include "tests/gauges/core/limited_save.h"

namespace {

// The bytes are copied into a std::string at once, because the buffer from utf8_str() does not
// outlive the expression.
std::string GraphRulesUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// The baseline for the tests: they change single fields from it, or compare with its stored text.
GraphInfo GraphRulesDefaults() {
    GraphInfo graph;
    SetGraphDefaults(graph);
    return graph;
}

// Every stored field edited, and the editing state a template must not carry: highlights and
// displayed ranges.
GraphInfo GraphRulesEdited() {
    GraphInfo graph = GraphRulesDefaults();
    // Must follow the defaults, since the on/off fields of the axes and lines are flipped rather
    // than set.
    ScrambleGraph(graph);
    graph.highlight_all_text_areas = true;
    graph.text_area_highlighted[5] = true;
    for (GraphParameterInfo& line : graph.line2d_parameter_info) {
        line.y_axis_info.current_minimum = -3;
        line.y_axis_info.current_maximum = 3;
        // Nonzero limits marked valid, so that a template that did carry them would be noticed:
        // the load test expects a minimum of 0 and the flag off.
        line.y_axis_info.current_range_valid = true;
    }
    return graph;
}

// The table holds the names in the order of the choices; the codes leave a gap after 104, so a
// code cannot be worked out from the position in the list.
TEST(GraphSettingsRulesTest, PenStyleNamesAndCodesBothWays) {
    const struct {
        const char* name;
        uint32_t code;
    } table[] = {
        {"Solid", 100},
        {"Dotted", 101},
        {"Long Dash", 102},
        {"Short Dash", 103},
        {"Dot Dash", 104},
        {"Backward Diagonal Hatch", 111},
        {"Cross Diagonal Hatch", 112},
        {"Forward Diagonal Hatch", 113},
        {"Cross Hatch", 114},
        {"Horizontal Hatch", 115},
        {"Vertical Hatch", 116},
    };
    // Stops the test on a mismatch, because the loop uses the table's size to index
    // kGraphPenStyleNames.
    ASSERT_EQ(std::size(table), static_cast<size_t>(kGraphPenStyleCount));
    for (size_t i = 0; i < std::size(table); ++i) {
        EXPECT_STREQ(kGraphPenStyleNames[i], table[i].name) << "the choices' order";
        EXPECT_EQ(GraphRulesUtf8(GraphPenStyleShown(table[i].code)), table[i].name);
        EXPECT_EQ(GraphPenStyleCode(table[i].name), table[i].code) << table[i].name;
    }
    // Codes beside both runs, 99 and 105 around 100 to 104, 110 and 117 around 111 to 116, and the
    // largest 32-bit value all show the first style.
    for (uint32_t unknown : {0u, 99u, 105u, 106u, 110u, 117u, 4294967295u})
        EXPECT_EQ(GraphRulesUtf8(GraphPenStyleShown(unknown)), "Solid") << unknown;
    // A name must match exactly: another case, a trailing space, part of a name or the code's own
    // digits give 100, the code of Solid.
    for (const char* text : {"", "dotted", "Cross Hatch ", "Hatch", "101"})
        EXPECT_EQ(GraphPenStyleCode(text), 100u) << text;
}

TEST(GraphSettingsRulesTest, ZoomInPercentTruncatesWhenShownWithoutABoundWhenStored) {
    const struct {
        double zoom;
        int shown;
    } shown[] = {{1.0, 100}, {0.456, 45}, {1.5, 150}, {0.05, 5}, {10.0, 1000}, {0, 0}};
    // 0.456 is 45.6 percent and shows as 45, where rounding would show 46.
    for (const auto& c : shown) EXPECT_EQ(GraphZoomPercentShown(c.zoom), c.shown) << c.zoom;
    const struct {
        int percent;
        double zoom;
    } stored[] = {{75, 0.75}, {0, 0}, {100, 1.0}, {1000, 10.0}, {1, 0.01}};
    // Neither 0 nor 1000 percent is clamped; they store 0 and 10.0. The comparison allows the
    // last-bit differences of floating-point division.
    for (const auto& c : stored) EXPECT_DOUBLE_EQ(GraphZoomFromPercent(c.percent), c.zoom);
}

// Addresses are compared, not values, so a function that handed back a copy or an equal neighbour
// would fail.
TEST(GraphSettingsRulesTest, EachSelectionEditsItsOwnRecord) {
    GraphInfo g = GraphRulesDefaults();
    EXPECT_FALSE(GraphAxisRangeEditable(0)) << "the X axis";
    for (int a = 1; a <= kGraphSlotCount; ++a) EXPECT_TRUE(GraphAxisRangeEditable(a)) << a;

    EXPECT_EQ(&GraphSelectedAxis(g, 0), &g.x_axis_info);
    // The axis list is one longer than the slots: entry 0 is the X axis, so entry 3 edits the Y
    // axis of slot 2.
    for (int a = 1; a <= kGraphSlotCount; ++a)
        EXPECT_EQ(&GraphSelectedAxis(g, a), &g.line2d_parameter_info[a - 1].y_axis_info) << a;
    for (int k = 0; k < kGraphSlotCount; ++k) {
        EXPECT_EQ(&GraphSelectedParameter(g, k), &g.parameters[k]) << k;
        EXPECT_EQ(&GraphSelectedLine(g, k), &g.line2d_parameter_info[k]) << k;
    }
    EXPECT_EQ(&GraphSelectedGridLines(g, 0), &g.horizontal_grid_lines);
    EXPECT_EQ(&GraphSelectedGridLines(g, 1), &g.vertical_grid_lines);
    EXPECT_EQ(&GraphSelectedTextArea(g, 0), &g.text_areas[0]);
    // The last text area; 33 already falls back to the first one below.
    EXPECT_EQ(&GraphSelectedTextArea(g, 32), &g.text_areas[32]);
    // No selection (or one past the list) edits the first entry, never beyond the arrays.
    for (int outside : {-1, 9, 33}) {
        // The axis list falls back to the X axis, its own first entry, not to the first slot's Y
        // axis.
        EXPECT_EQ(&GraphSelectedAxis(g, outside), &g.x_axis_info) << outside;
        EXPECT_EQ(&GraphSelectedLine(g, outside), &g.line2d_parameter_info[0]) << outside;
        EXPECT_EQ(&GraphSelectedParameter(g, outside), &g.parameters[0]) << outside;
    }
    // A loop of its own, because 9 is a valid text area though it lies past the other lists.
    for (int outside : {-1, 33, 40})
        EXPECT_EQ(&GraphSelectedTextArea(g, outside), &g.text_areas[0]) << outside;
    EXPECT_EQ(&GraphSelectedGridLines(g, -1), &g.horizontal_grid_lines);
}

TEST(GraphSettingsRulesTest, RangeEditsStartTheDisplayedRangeAgainOnlyWhenTheyStore) {
    const struct {
        const char* name;
        // A pointer to member, so that one loop runs the same checks on the minimum, the maximum
        // and the increment.
        double AxisInfo::*field;
        double stored;
        // The number at the start of the text counts: "250 rpm" gives 250, and text without one,
        // such as "abc" or "", gives 0.
        const char* typed;
        // Decided by the number, not the text: "1." over a stored 1 is still 1, so nothing is
        // stored, while "abc" over 5 stores 0.
        bool changes;
        double after;
    } cases[] = {
        {"abc over 5", &AxisInfo::range_minimum, 5, "abc", true, 0},
        {"1. after 1", &AxisInfo::range_minimum, 1, "1.", false, 1},
        {"unit after the number", &AxisInfo::range_maximum, 100, "250 rpm", true, 250},
        {"same number", &AxisInfo::range_maximum, 250, " 250", false, 250},
        {"increment", &AxisInfo::auto_adjust_increment, 10, "-2.5e1", true, -25},
        {"empty over 0", &AxisInfo::auto_adjust_increment, 0, "", false, 0},
    };
    for (const auto& c : cases) {
        AxisInfo axis;
        axis.*c.field = c.stored;
        // Starts valid, so that an edit which changes nothing can be seen to leave the displayed
        // range alone.
        axis.current_range_valid = true;
        EXPECT_EQ(GraphAxisNumberEdit(axis, c.field, c.typed), c.changes) << c.name;
        EXPECT_EQ(axis.*c.field, c.after) << c.name;
        EXPECT_EQ(axis.current_range_valid, !c.changes) << c.name;
        EXPECT_EQ(GraphRulesUtf8(GaugeNumberText(axis.*c.field)),
                  GraphRulesUtf8(GaugeNumberText(c.after)));
    }

    // Unlike the number edits, setting this switch drops the displayed range even when the value
    // stays the same, as in off to off.
    for (bool before : {false, true}) {
        for (bool on : {false, true}) {
            AxisInfo axis;
            axis.auto_adjust_range = before;
            axis.current_range_valid = true;
            SetGraphAutoAdjustRange(axis, on);
            EXPECT_EQ(axis.auto_adjust_range, on);
            EXPECT_FALSE(axis.current_range_valid) << before << " to " << on;
        }
    }
}

TEST(GraphSettingsRulesTest, APickedParameterSwitchesItsLineOnAndKeepsItsUnits) {
    GraphInfo g = GraphRulesDefaults();
    g.parameters[2].unit_system = 1;
    // With the line already on, the check after the pick would prove nothing.
    ASSERT_FALSE(g.line2d_parameter_info[2].active);
    // Taken after the units are set and before the pick, so that the pick's own changes are the
    // only difference.
    const std::string others = GraphStoredText(g);
    SetGraphSlotParameter(g, 2, "SAE.VSS");
    EXPECT_EQ(GraphRulesUtf8(g.parameters[2].unique_id), "SAE.VSS");
    EXPECT_TRUE(g.line2d_parameter_info[2].active);
    EXPECT_EQ(g.parameters[2].unit_system, 1);
    // Only that slot changed.
    g.parameters[2].unique_id.clear();
    // With both picked fields put back, any other stored field the pick had touched would still
    // differ in the text.
    g.line2d_parameter_info[2].active = false;
    EXPECT_EQ(GraphStoredText(g), others);
}

TEST(GraphSettingsRulesTest, HighlightsOnlyOneAreaOrNone) {
    GraphInfo g = GraphRulesDefaults();
    g.highlight_all_text_areas = true;
    // Highlighted beforehand, so that choosing area 32 has to switch this one off.
    g.text_area_highlighted[0] = true;
    HighlightOnlyGraphTextArea(g, 32);
    for (int i = 0; i < kGraphTextAreaCount; ++i) EXPECT_EQ(g.text_area_highlighted[i], i == 32);
    EXPECT_TRUE(g.highlight_all_text_areas) << "Highlight All is its own check box";
    // Clearing goes further than choosing one area: it also resets the Highlight All flag.
    ClearGraphHighlights(g);
    for (int i = 0; i < kGraphTextAreaCount; ++i) EXPECT_FALSE(g.text_area_highlighted[i]) << i;
    EXPECT_FALSE(g.highlight_all_text_areas);
}

class GraphTemplateFileTest : public StreamFolderTest {};

TEST_F(GraphTemplateFileTest, ASavedTemplateLoadsBackEqualWithoutEditingState) {
    const GraphInfo edited = GraphRulesEdited();
    const std::string path = PathOf("edited.vrt");
    ASSERT_TRUE(SaveGraphTemplateFile(path, edited));
    const std::string bytes = ReadFile("edited.vrt");
    EXPECT_EQ(bytes.substr(0, 4), "KSTF") << "a block stream";
    EXPECT_EQ(bytes.find("graph_info"), std::string::npos) << "the XML is compressed";
    // Read back through the general XML loader, which shows that the compressed stream still holds
    // an ordinary document.
    XmlDocumentHandle document = LoadXmlDocument(path.c_str());
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(XmlGetElementName(XmlGetRootElement(document)), "virtual_graph_template");
    EXPECT_NE(XmlFindChildElement(XmlGetRootElement(document), "graph_info"), nullptr);
    // The handle is released by hand; the checks since the null test are EXPECTs, which do not
    // return early and skip this.
    XmlDeleteDocument(document);

    // Starts from the defaults, so that the edited values compared below can only have come from
    // the file.
    GraphInfo loaded = GraphRulesDefaults();
    ASSERT_TRUE(LoadGraphTemplateFile(path, loaded));
    EXPECT_EQ(GraphStoredText(loaded), GraphStoredText(edited));
    for (int k = 0; k < kGraphSlotCount; ++k) {
        EXPECT_EQ(GraphRulesUtf8(loaded.parameters[k].unique_id),
                  GraphRulesUtf8(edited.parameters[k].unique_id))
            << k;
        EXPECT_EQ(loaded.parameters[k].unit_system, edited.parameters[k].unit_system) << k;
        EXPECT_FALSE(loaded.line2d_parameter_info[k].y_axis_info.current_range_valid) << k;
        EXPECT_EQ(loaded.line2d_parameter_info[k].y_axis_info.current_minimum, 0) << k;
    }
    EXPECT_FALSE(loaded.highlight_all_text_areas);
    for (int i = 0; i < kGraphTextAreaCount; ++i) EXPECT_FALSE(loaded.text_area_highlighted[i]);
    EXPECT_EQ(Names(), std::vector<std::string>{"edited.vrt"}) << "no temporary file is left";
}

TEST_F(GraphTemplateFileTest, WhatLoadsAndWhatIsRefused) {
    // Plain XML loads as well as the compressed stream, and the root element's name matches in any
    // case.
    WriteFile("capitals.vrt",
              "<?xml version=\"1.0\"?><Virtual_Graph_TEMPLATE><graph_info>"
              "<zoom_factor>2.5</zoom_factor></graph_info></Virtual_Graph_TEMPLATE>");
    WriteFile("bare.vrt", "<?xml version=\"1.0\"?><virtual_graph_template><other/>"
                          "</virtual_graph_template>");
    WriteFile("gauge.vgt", "<?xml version=\"1.0\"?><virtual_gauge_template><gauge_info/>"
                           "</virtual_gauge_template>");
    WriteFile("layout.vdl",
              "<?xml version=\"1.0\"?><virtual_dashboard_layout_file><virtual_dashboard_layout/>"
              "</virtual_dashboard_layout_file>");
    WriteFile("notes.txt", "graph of the dyno run\n");
    WriteFile("empty.vrt", "");
    ASSERT_TRUE(SaveGraphTemplateFile(PathOf("whole.vrt"), GraphRulesDefaults()));
    const std::string whole = ReadFile("whole.vrt");
    // Half of a real template still begins like a block stream, so its opening bytes alone must
    // not be enough to accept it.
    WriteFile("truncated.vrt", whole.substr(0, whole.size() / 2));

    const std::string defaults = GraphStoredText(GraphRulesDefaults());
    const struct {
        const char* file;
        bool loads;
    } cases[] = {{"capitals.vrt", true},   {"bare.vrt", true},    {"gauge.vgt", false},
                 {"layout.vdl", false},    {"notes.txt", false},  {"empty.vrt", false},
                 {"truncated.vrt", false}, {"missing.vrt", false}};
    for (const auto& c : cases) {
        // A fresh edited graph for each file, so that a refused load which had reset or partly
        // filled it would show.
        GraphInfo graph = GraphRulesEdited();
        EXPECT_EQ(LoadGraphTemplateFile(PathOf(c.file), graph), c.loads) << c.file;
        if (!c.loads) {
            EXPECT_EQ(GraphStoredText(graph), GraphStoredText(GraphRulesEdited())) << c.file;
            // Checked separately, because the stored text does not include the highlights.
            EXPECT_TRUE(graph.highlight_all_text_areas) << c.file << ": nothing changed";
        }
    }
    // The target is edited first: a load replaces the whole graph, so fields absent from the file
    // return to their defaults.
    GraphInfo graph = GraphRulesEdited();
    ASSERT_TRUE(LoadGraphTemplateFile(PathOf("bare.vrt"), graph));
    EXPECT_EQ(GraphStoredText(graph), defaults) << "no graph_info gives the defaults";
    ASSERT_TRUE(LoadGraphTemplateFile(PathOf("capitals.vrt"), graph));
    EXPECT_EQ(graph.zoom_factor, 2.5);
}

TEST_F(GraphTemplateFileTest, AFailedSaveKeepsThePreviousFileByteForByte) {
    // The folder does not exist, and saving fails instead of creating it.
    EXPECT_FALSE(SaveGraphTemplateFile(PathOf("missing/graph.vrt"), GraphRulesDefaults()));

    const std::string path = PathOf("graph.vrt");
    ASSERT_TRUE(SaveGraphTemplateFile(path, GraphRulesDefaults()));
    const std::string previous = ReadFile("graph.vrt");
    // A template far longer than the limit: formats that compress poorly.
    GraphInfo large = GraphRulesEdited();
    for (int i = 0; i < kGraphTextAreaCount; ++i) {
        wxString format;
        // The remainder keeps each letter within A to Z: in area 0, k = 4 gives 28 % 26 = 2, a C.
        for (int k = 0; k < 300; ++k) format += wxString::Format("%c", 'A' + (k * 7 + i * 3) % 26);
        large.text_areas[i].format = format;
    }
    // Makes the limit below at least 100 bytes, so that a write can begin before it runs into it.
    ASSERT_GT(previous.size(), 200u);
    // The save runs in a forked child, so the limit never applies to this process; 0 means that
    // the save returned false, while a crash would give -1.
    EXPECT_EQ(SaveWithFileSizeLimit([&] { return SaveGraphTemplateFile(path, large); },
                                    previous.size() / 2),
              0)
        << "the limited save answered failure";
    EXPECT_EQ(ReadFile("graph.vrt"), previous);
    EXPECT_EQ(Names(), std::vector<std::string>{"graph.vrt"}) << "no temporary file is left";

    // The same graph saves once the limit is gone, so the failure came from the limit and not from
    // the template.
    ASSERT_TRUE(SaveGraphTemplateFile(path, large));
    EXPECT_NE(ReadFile("graph.vrt"), previous);
}

}  // namespace
