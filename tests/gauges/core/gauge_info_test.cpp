// The gauge's defaults and its gauge_info element: every stored field survives a write and a
// read, the children come in the stored order, and a sparse element reads as stored files
// expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "gauges/core/gauge_info.h"

namespace {

// Checks WriteGaugeInfoXml and ReadGaugeInfoXml against each other, and SetGaugeDefaults against
// values written out by hand. A test takes a gauge from EveryFieldChanged or the defaults, puts a
// gauge_info under the root of an InfoElement, either through the writer or by hand with most
// children left out, reads it into a GaugeInfo and compares with ExpectSameGauge. The read works
// on top of what its target already holds, so the target's earlier content decides what a test can
// show. A new stored field belongs in EveryFieldChanged, in ExpectSameGauge and in the list of
// child names, or the round trip does not cover it.
std::string InfoUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// An element that owns its subtree.
class InfoElement {
public:
    // The write and the read both take the parent of gauge_info, so this element plays that parent
    // and the tests look for gauge_info beneath it.
    InfoElement() : element_(XmlCreateElement("gauge")) {}
    ~InfoElement() { XmlDeleteElement(element_); }
    // A copy would hold the same handle, and both destructors would then delete the one element.
    InfoElement(const InfoElement&) = delete;
    InfoElement& operator=(const InfoElement&) = delete;
    // The handle is lent, not given away: it must not be deleted by the caller or used after this
    // object is gone, and the same goes for child handles found through it.
    XmlElementHandle get() const { return element_; }

private:
    XmlElementHandle element_;
};

// The checks are EXPECT and not ASSERT, so a single run reports all the fields that differ. The
// index takes no part in the comparison; it is printed to tell which text area failed.
void ExpectSameArea(const DashboardTextArea& a, const DashboardTextArea& b, int i) {
    EXPECT_EQ(a.active, b.active) << i;
    EXPECT_EQ(a.area, b.area) << i;
    EXPECT_EQ(a.horz_justification, b.horz_justification) << i;
    EXPECT_EQ(a.vert_justification, b.vert_justification) << i;
    EXPECT_EQ(a.min_digits, b.min_digits) << i;
    // Text is compared as UTF-8 in a std::string, which a failure prints in readable form.
    EXPECT_EQ(InfoUtf8(a.format), InfoUtf8(b.format)) << i;
    EXPECT_EQ(a.transparent_background, b.transparent_background) << i;
    EXPECT_EQ(a.background_color, b.background_color) << i;
    EXPECT_EQ(a.auto_size_font, b.auto_size_font) << i;
    EXPECT_EQ(a.rotation_angle, b.rotation_angle) << i;
    EXPECT_EQ(InfoUtf8(a.font_info.face_name), InfoUtf8(b.font_info.face_name)) << i;
    EXPECT_EQ(a.font_info.font_size, b.font_info.font_size) << i;
    EXPECT_EQ(a.font_info.font_color, b.font_info.font_color) << i;
    EXPECT_EQ(a.font_info.font_style, b.font_info.font_style) << i;
    EXPECT_EQ(a.font_info.font_weight, b.font_info.font_weight) << i;
    EXPECT_EQ(a.font_info.is_underline, b.font_info.is_underline) << i;
}

// Every field but the highlights, which are never stored.
void ExpectSameGauge(const GaugeInfo& a, const GaugeInfo& b) {
    // The parameter is compared by its id and unit system, the two members that EveryFieldChanged
    // sets.
    EXPECT_EQ(InfoUtf8(a.parameter.unique_id), InfoUtf8(b.parameter.unique_id));
    EXPECT_EQ(a.parameter.unit_system, b.parameter.unit_system);
    EXPECT_EQ(a.gauge_type, b.gauge_type);
    // Doubles are compared exactly, here and below. That works because the test values are short
    // binary fractions such as -12.25 or 300.25, which a few decimal digits in the XML carry
    // without rounding. A value such as 0.1 could fail here through its text form alone.
    EXPECT_EQ(a.range_minimum, b.range_minimum);
    EXPECT_EQ(a.range_maximum, b.range_maximum);
    EXPECT_EQ(a.area, b.area);
    for (int i = 0; i < kGaugeBandCount; ++i) {
        const ColorBandInfo &x = a.color_bands[i], &y = b.color_bands[i];
        EXPECT_EQ(x.active, y.active) << i;
        EXPECT_EQ(x.range_minimum, y.range_minimum) << i;
        EXPECT_EQ(x.range_maximum, y.range_maximum) << i;
        EXPECT_EQ(x.color, y.color) << i;
        EXPECT_EQ(x.inner_width, y.inner_width) << i;
        EXPECT_EQ(x.outer_width, y.outer_width) << i;
    }
    for (int i = 0; i < kGaugeNeedleCount; ++i) {
        const NeedleInfo &x = a.needles[i], &y = b.needles[i];
        EXPECT_EQ(x.active, y.active) << i;
        EXPECT_EQ(x.width, y.width) << i;
        EXPECT_EQ(x.length, y.length) << i;
        EXPECT_EQ(x.color, y.color) << i;
        EXPECT_EQ(x.outline_color, y.outline_color) << i;
        EXPECT_EQ(x.needle_type, y.needle_type) << i;
    }
    for (int i = 0; i < kGaugeTickSetCount; ++i) {
        const TickInfo &x = a.ticks[i], &y = b.ticks[i];
        EXPECT_EQ(x.tick_count, y.tick_count) << i;
        EXPECT_EQ(x.tick_length, y.tick_length) << i;
        EXPECT_EQ(x.tick_width, y.tick_width) << i;
        EXPECT_EQ(x.tick_color, y.tick_color) << i;
    }
    for (int i = 0; i < kGaugeTextAreaCount; ++i)
        ExpectSameArea(a.text_areas[i], b.text_areas[i], i);
    EXPECT_EQ(a.tick_number_width, b.tick_number_width);
    EXPECT_EQ(a.gauge_background_color, b.gauge_background_color);
    EXPECT_EQ(a.gauge_face_color, b.gauge_face_color);
    EXPECT_EQ(a.gauge_outline_color, b.gauge_outline_color);
    EXPECT_EQ(a.gauge_outline_width, b.gauge_outline_width);
    EXPECT_EQ(a.gauge_multiplier, b.gauge_multiplier);
    EXPECT_EQ(a.margin, b.margin);
    EXPECT_EQ(a.arc_start, b.arc_start);
    EXPECT_EQ(a.arc_sweep, b.arc_sweep);
    EXPECT_EQ(a.border_offset, b.border_offset);
    EXPECT_EQ(a.show_pivot, b.show_pivot);
    EXPECT_EQ(a.bar_area, b.bar_area);
    EXPECT_EQ(a.bar_orientation, b.bar_orientation);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.bar_label_position, b.bar_label_position);
    EXPECT_EQ(a.bar_start_position, b.bar_start_position);
    EXPECT_EQ(a.analog_meter_radius, b.analog_meter_radius);
    EXPECT_EQ(a.center_point_angle, b.center_point_angle);
    EXPECT_EQ(a.analog_meter_sweep, b.analog_meter_sweep);
    EXPECT_EQ(a.draw_outer_border, b.draw_outer_border);
    EXPECT_EQ(a.analog_meter_offset_x, b.analog_meter_offset_x);
    EXPECT_EQ(a.analog_meter_offset_y, b.analog_meter_offset_y);
}

// A gauge with every stored field off its default.
GaugeInfo EveryFieldChanged() {
    // Starting from the defaults gives a defined value to any field not set below. Such a field
    // would also hold the same value in the gauge that the round trip reads into, so losing it on
    // the way would go unnoticed.
    GaugeInfo g;
    SetGaugeDefaults(g);
    g.parameter.unique_id = "SAE.RPM";
    g.parameter.unit_system = 1;
    g.gauge_type = 3;
    g.range_minimum = -12.25;
    g.range_maximum = 8000.5;
    g.area = DashRect{-3, 7, 321, 123};
    for (int i = 0; i < kGaugeBandCount; ++i) {
        ColorBandInfo& b = g.color_bands[i];
        // Alternating by index makes neighbouring bands differ, so a band read from its
        // neighbour's element fails the comparison.
        b.active = i % 2 == 0;
        b.range_minimum = i * 10.5;
        // The two limits grow at different rates, so neither a swap of the limits nor a shift by
        // one band goes unseen: band 2 runs from 21 to 41.5, band 3 from 31.5 to 61.75.
        b.range_maximum = i * 20.25 + 1;
        // The cast is needed because brace initialisation refuses to narrow a computed int to a
        // colour channel.
        b.color = DashColor{static_cast<uint8_t>(10 + i), 20, 30};
        b.inner_width = 50 + i;
        b.outer_width = 60 + i;
    }
    for (int i = 0; i < kGaugeNeedleCount; ++i) {
        NeedleInfo& n = g.needles[i];
        n.active = i % 2 == 1;
        n.width = 11.5 + i;
        n.length = 66.25 + i;
        // The index moves the second channel here and the third one in the outline, so needle 2
        // gets (1, 4, 3) and (4, 5, 8). Mixing up the channels or the two colours changes the
        // result.
        n.color = DashColor{1, static_cast<uint8_t>(2 + i), 3};
        n.outline_color = DashColor{4, 5, static_cast<uint8_t>(6 + i)};
        n.needle_type = 1;  // a line needle
    }
    for (int i = 0; i < kGaugeTickSetCount; ++i) {
        TickInfo& t = g.ticks[i];
        // Above 2147483647 on purpose: a count that passed through a signed 32-bit integer would
        // come back as a negative number. Adding the index stays well below the unsigned limit of
        // 4294967295.
        t.tick_count = 4000000000u + i;
        t.tick_length = 21 + i;
        t.tick_width = 3 + i;
        t.tick_color = DashColor{static_cast<uint8_t>(100 + i), 101, 102};
    }
    for (int i = 0; i < kGaugeTextAreaCount; ++i) {
        DashboardTextArea& a = g.text_areas[i];
        a.active = i % 2 == 0;
        a.area = DashRectDouble{1.0 + i, 2, 3, 4};
        a.horz_justification = 1;
        a.vert_justification = 3;
        a.min_digits = 5 + i;
        // The doubled percent sign leaves a plain one in the result, so area 2 gets the text <2>
        // %s. The angle brackets have to be escaped in XML, which makes this a test of the text
        // escaping as well.
        a.format = wxString::Format("<%d> %%s", i);
        a.transparent_background = i % 2 == 1;
        a.background_color = DashColor{7, 8, static_cast<uint8_t>(9 + i)};
        a.auto_size_font = false;
        a.rotation_angle = 12.5 + i;
        a.font_info.face_name = "Sans";
        a.font_info.font_size = 10 + i;
        a.font_info.font_color = DashColor{static_cast<uint8_t>(200 + i), 1, 2};
        // Style and weight get different numbers, so a swap of the two fails the comparison.
        a.font_info.font_style = 93;
        a.font_info.font_weight = 92;
        a.font_info.is_underline = true;
    }
    g.tick_number_width = 61;
    g.gauge_background_color = DashColor{1, 2, 3};
    g.gauge_face_color = DashColor{4, 5, 6};
    g.gauge_outline_color = DashColor{7, 8, 9};
    g.gauge_outline_width = 5;
    g.gauge_multiplier = 1000;
    g.margin = 7;
    g.arc_start = 30.5;
    g.arc_sweep = 300.25;
    g.border_offset = 12;
    g.show_pivot = false;
    // Whole numbers are needed here, because bar_area loses its fractions on the way through the
    // XML; BarAreaReadsBackInWholeNumbers covers that. Other double fields, such as arc_start, can
    // carry a fraction.
    g.bar_area = DashRectDouble{10, 20, 30, 40};
    g.bar_orientation = 0;
    g.direction = 1;
    g.bar_label_position = 4;
    g.bar_start_position = 33.5;
    g.analog_meter_radius = 120.5;
    g.center_point_angle = 270;
    g.analog_meter_sweep = 75.5;
    g.draw_outer_border = true;
    g.analog_meter_offset_x = -10;
    g.analog_meter_offset_y = 15;
    // The highlights are switched on although they are not stored, because the reading tests need
    // true here to see whether a read clears them or leaves them alone.
    g.highlight_all_text_areas = true;
    for (bool& h : g.text_area_highlighted) h = true;
    return g;
}

// Gives the names of the direct children in document order. What lies inside a wrapper such as
// color_band_0 is not listed, so the tests call this again on the inner element.
std::vector<std::string> ChildNames(XmlElementHandle element) {
    std::vector<std::string> names;
    for (XmlElementHandle child = XmlGetFirstChildElement(element); child != nullptr;
         child = XmlGetNextSiblingElement(element, child)) {
        names.push_back(XmlGetElementName(child));
    }
    return names;
}

// The expected values are spelled out and not taken from the code under test, so an unplanned
// change of a default fails here. The defaults matter to files as well as to new gauges: a record
// that a file leaves out keeps what the gauge held before the read.
TEST(GaugeInfoTest, DefaultsOfANewGauge) {
    GaugeInfo g;
    SetGaugeDefaults(g);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(g.area, (DashRect{50, 50, 400, 400}));
    EXPECT_EQ(g.range_maximum, 100);
    EXPECT_TRUE(g.color_bands[2].active);
    EXPECT_EQ(g.color_bands[1].color, (DashColor{255, 160, 0}));
    EXPECT_FALSE(g.color_bands[3].active);
    EXPECT_EQ(g.needles[0].outline_color, (DashColor{255, 255, 0}));
    EXPECT_FALSE(g.needles[3].active);
    EXPECT_EQ(g.ticks[kGaugeTicksLarge].tick_count, 10u);
    EXPECT_EQ(g.ticks[kGaugeTicksSmall].tick_length, 5u);
    // Rows are matched to text_areas by position, so row 0 is the tick labels, row 1 the title and
    // row 2 the multiplier. The loop below runs to kGaugeTextAreaCount, so a new area needs a row
    // here too, or the loop reads past the end of the table.
    const struct {
        bool active;
        DashRectDouble area;
        const char* format;
        bool transparent;
        DashColor text;
    } areas[] = {
        {true, {0, 0, 15, 10}, "%.0f", true, {255, 255, 255}},
        {true, {25, 20, 50, 15}, "%s", true, {255, 255, 255}},
        {true, {25, 35, 50, 10}, "x%d", true, {255, 255, 255}},
        {true, {50, 80, 50, 20}, "%s", true, {176, 176, 176}},
        {true, {0, 80, 50, 20}, "%.0f", true, {255, 255, 255}},
        {true, {35, 70, 30, 10}, "Max: %.0f", false, {255, 0, 0}},
        {false, {0, 0, 20, 8}, "Min: %.0f", false, {0, 255, 0}},
        {false, {0, 80, 20, 8}, "Avg: %.0f", false, {0, 0, 255}},
    };
    for (int i = 0; i < kGaugeTextAreaCount; ++i) {
        const DashboardTextArea& a = g.text_areas[i];
        EXPECT_EQ(a.active, areas[i].active) << i;
        EXPECT_EQ(a.area, areas[i].area) << i;
        EXPECT_EQ(InfoUtf8(a.format), areas[i].format) << i;
        EXPECT_EQ(a.transparent_background, areas[i].transparent) << i;
        EXPECT_EQ(a.font_info.font_color, areas[i].text) << i;
        EXPECT_TRUE(a.auto_size_font) << i;
        EXPECT_EQ(InfoUtf8(a.font_info.face_name), "Arial") << i;
        EXPECT_EQ(a.font_info.font_size, 24) << i;
        EXPECT_FALSE(g.text_area_highlighted[i]) << i;
    }
    EXPECT_EQ(g.gauge_face_color, (DashColor{64, 64, 64}));
    EXPECT_EQ(g.gauge_multiplier, 10u);
    EXPECT_EQ(g.bar_area, (DashRectDouble{35, 5, 30, 90}));
    EXPECT_TRUE(g.show_pivot);
    EXPECT_EQ(g.analog_meter_sweep, 90);
}

// Looks at the written element first and reads it back afterwards. The round trip alone would
// still pass if the writer and the reader changed a name together, while files already stored
// would no longer be understood.
TEST(GaugeInfoTest, EveryFieldSurvivesAWriteAndARead) {
    const GaugeInfo written = EveryFieldChanged();
    InfoElement element;
    WriteGaugeInfoXml(element.get(), written);
    XmlElementHandle info = XmlFindChildElement(element.get(), "gauge_info");
    // An ASSERT, because the checks that follow work on this handle and mean nothing without it.
    ASSERT_NE(info, nullptr);
    // Comparing the whole vector fixes names, number and order at once. The order is that of the
    // file and not that of EveryFieldChanged: margin, for one, comes after arc_sweep here.
    EXPECT_EQ(ChildNames(info), (std::vector<std::string>{"parameter_info",
                                                          "gauge_type",
                                                          "range_minimum",
                                                          "range_maximum",
                                                          "area",
                                                          "color_band_0",
                                                          "color_band_1",
                                                          "color_band_2",
                                                          "color_band_3",
                                                          "color_band_4",
                                                          "gauge_needle_current",
                                                          "gauge_needle_min",
                                                          "gauge_needle_max",
                                                          "gauge_needle_average",
                                                          "large_ticks",
                                                          "medium_ticks",
                                                          "small_ticks",
                                                          "gauge_text_area_tick_labels",
                                                          "gauge_text_area_title",
                                                          "gauge_text_area_multiplier",
                                                          "gauge_text_area_units",
                                                          "gauge_text_area_value",
                                                          "gauge_text_area_value_max",
                                                          "gauge_text_area_value_min",
                                                          "gauge_text_area_value_average",
                                                          "tick_number_width",
                                                          "gauge_background_color",
                                                          "gauge_face_color",
                                                          "gauge_outline_color",
                                                          "gauge_outline_width",
                                                          "gauge_multiplier",
                                                          "arc_start",
                                                          "arc_sweep",
                                                          "margin",
                                                          "border_offset",
                                                          "show_pivot",
                                                          "bar_area",
                                                          "bar_orientation",
                                                          "direction",
                                                          "bar_label_position",
                                                          "bar_start_position",
                                                          "analog_meter_radius",
                                                          "center_point_angle",
                                                          "analog_meter_sweep",
                                                          "draw_outer_border",
                                                          "analog_meter_offset_x",
                                                          "analog_meter_offset_y"}));
    // Records sit two levels deep: the wrapper's name tells which needle it is, and the
    // needle_info inside it holds the fields. Bands and ticks are built the same way with
    // color_band and tick_info.
    XmlElementHandle needle =
        XmlFindChildElement(XmlFindChildElement(info, "gauge_needle_max"), "needle_info");
    EXPECT_EQ(ChildNames(needle), (std::vector<std::string>{"active", "width", "length", "color",
                                                            "outline_color", "needle_type"}));
    EXPECT_EQ(
        ChildNames(XmlFindChildElement(XmlFindChildElement(info, "color_band_1"), "color_band")),
        (std::vector<std::string>{"active", "range_minimum", "range_maximum", "color",
                                  "inner_width", "outer_width"}));
    EXPECT_EQ(
        ChildNames(XmlFindChildElement(XmlFindChildElement(info, "small_ticks"), "tick_info")),
        (std::vector<std::string>{"tick_count", "tick_length", "tick_width", "tick_color"}));
    // The exact spelling of a stored boolean is part of the file format, so it is checked as text.
    EXPECT_STREQ(XmlGetChildText(info, "show_pivot"), "no");
    EXPECT_STREQ(XmlGetChildText(info, "analog_meter_offset_x"), "-10");
    // The count must be written as unsigned. Taken as a signed 32-bit number, the same bits would
    // give -294967296.
    EXPECT_STREQ(
        XmlGetChildText(XmlFindChildElement(XmlFindChildElement(info, "large_ticks"), "tick_info"),
                        "tick_count"),
        "4000000000");

    GaugeInfo read;
    // The target holds defaults and not the written values, so a field lost on the way shows up
    // wherever the written gauge differs from them.
    SetGaugeDefaults(read);
    ReadGaugeInfoXml(element.get(), read);
    ExpectSameGauge(read, written);
    EXPECT_EQ(read.needles[kGaugeNeedleCurrent].needle_type, 1u);
    // The written gauge had its highlights on, so false here shows that they did not travel
    // through the XML.
    EXPECT_FALSE(read.highlight_all_text_areas);
    for (bool h : read.text_area_highlighted) EXPECT_FALSE(h);
}

// The fractions are cut off, not rounded: 35.5 becomes 35, and 90.9 becomes 90 where rounding
// would give 91. The test looks at the result of both steps together and does not tell whether the
// write or the read does the cutting.
TEST(GaugeInfoTest, BarAreaReadsBackInWholeNumbers) {
    GaugeInfo g;
    SetGaugeDefaults(g);
    g.bar_area = DashRectDouble{35.5, 5, 30, 90.9};
    InfoElement element;
    WriteGaugeInfoXml(element.get(), g);
    // Reading into the gauge just written is enough, since it still holds 35.5 and 90.9 and the
    // whole numbers can come from nowhere but the element.
    ReadGaugeInfoXml(element.get(), g);
    EXPECT_EQ(g.bar_area, (DashRectDouble{35, 5, 30, 90}));
}

// Missing children are treated in two ways. A missing wrapped record leaves the record as it was,
// while a missing scalar directly under gauge_info is set to zero, false or an empty value. The
// gauge starts with changed values, so both effects can be seen.
TEST(GaugeInfoTest, AGaugeInfoOfOnlyTheTypeKeepsTheRecordsAndZeroesTheScalars) {
    const GaugeInfo before = EveryFieldChanged();
    GaugeInfo g = before;
    InfoElement element;
    XmlElementHandle info = XmlAddChildElement(element.get(), "gauge_info");
    XmlSetChildUInt32(info, "gauge_type", 2);
    ReadGaugeInfoXml(element.get(), g);

    EXPECT_EQ(g.gauge_type, 2u);
    // Wrapped records stay.
    GaugeInfo expected = before;
    expected.gauge_type = 2;
    expected.range_minimum = expected.range_maximum = 0;
    // The area counts among the scalars and is emptied, while bar_area is kept like the wrapped
    // records although it is a rectangle too. That is why bar_area is not reset in the expected
    // gauge.
    expected.area = DashRect{};
    expected.tick_number_width = 0;
    expected.gauge_background_color = expected.gauge_face_color = expected.gauge_outline_color =
        DashColor{};
    expected.gauge_outline_width = expected.gauge_multiplier = 0;
    expected.arc_start = expected.arc_sweep = 0;
    expected.margin = expected.border_offset = 0;
    expected.show_pivot = false;
    expected.bar_orientation = expected.direction = expected.bar_label_position = 0;
    expected.bar_start_position = expected.analog_meter_radius = 0;
    expected.center_point_angle = expected.analog_meter_sweep = 0;
    expected.draw_outer_border = false;
    expected.analog_meter_offset_x = expected.analog_meter_offset_y = 0;
    ExpectSameGauge(g, expected);
    EXPECT_EQ(g.bar_area, before.bar_area);
    // The highlights were on before, so a read that finds a gauge_info clears them even though the
    // element says nothing about them. NoGaugeInfoChangesNothing shows the opposite case.
    EXPECT_FALSE(g.highlight_all_text_areas);
    for (bool h : g.text_area_highlighted) EXPECT_FALSE(h);

    // Wrappers without their inner element keep their records too; inside a present one a
    // missing child reads as 0 or black.
    InfoElement sparse;
    XmlElementHandle info2 = XmlAddChildElement(sparse.get(), "gauge_info");
    XmlAddChildElement(info2, "color_band_0");
    XmlAddChildElement(info2, "gauge_text_area_title");
    XmlElementHandle needle =
        XmlAddChildElement(XmlAddChildElement(info2, "gauge_needle_current"), "needle_info");
    // Length is the one child given. The rest of this needle must fall to zero and not keep its
    // earlier values: the width goes from 11.5 to 0 and the needle type from 1 to 0.
    XmlSetChildDouble(needle, "length", 42);
    GaugeInfo h = before;
    ReadGaugeInfoXml(sparse.get(), h);
    EXPECT_EQ(h.color_bands[0].range_maximum, before.color_bands[0].range_maximum);
    EXPECT_EQ(InfoUtf8(h.text_areas[kGaugeAreaTitle].format),
              InfoUtf8(before.text_areas[kGaugeAreaTitle].format));
    EXPECT_EQ(h.needles[0].length, 42);
    EXPECT_EQ(h.needles[0].width, 0);
    EXPECT_FALSE(h.needles[0].active);
    EXPECT_EQ(h.needles[0].color, DashColor{});
    EXPECT_EQ(h.needles[0].needle_type, 0u);
}

// The element is not empty but holds a child of another name, so the read has to go by the name
// and leave the gauge alone when gauge_info is absent.
TEST(GaugeInfoTest, NoGaugeInfoChangesNothing) {
    const GaugeInfo before = EveryFieldChanged();
    GaugeInfo g = before;
    InfoElement element;
    XmlAddChildElement(element.get(), "graph_info");
    ReadGaugeInfoXml(element.get(), g);
    ExpectSameGauge(g, before);
    // ExpectSameGauge skips the highlights, so this needs its own check: without a gauge_info the
    // read does not clear them.
    EXPECT_TRUE(g.highlight_all_text_areas);
}

}  // namespace
