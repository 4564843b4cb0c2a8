// A box's element of a layout: kind names both ways and the percent rectangle written and
// read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

// Converts to a UTF-8 std::string so that the names can be compared with plain literals and show
// readably when a check fails.
std::string BoxElementUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// The whole name has to match: "maps" and "gauge_info" begin with a known name and still give 0,
// the result for no kind.
TEST(BoxElementTest, KindsByNameWithoutRegardToCase) {
    const struct {
        const char* name;
        int32_t kind;
    } cases[] = {{"gauge", 1}, {"Gauge", 1}, {"GRAPH", 2},      {"table", 3}, {"mAp", 4},
                 {"maps", 0},  {"", 0},      {"gauge_info", 0}, {"box", 0}};
    for (const auto& c : cases) EXPECT_EQ(c.kind, DashboardKindFromElementName(c.name)) << c.name;

    // 0 and 5 lie just outside the kinds 1 to 4 and give empty strings from both functions.
    const struct {
        int32_t kind;
        const char* element;
        const char* name;
    } names[] = {{0, "", ""},           {1, "gauge", "Gauge"}, {2, "graph", "Graph"},
                 {3, "table", "Table"}, {4, "map", "Map"},     {5, "", ""}};
    for (const auto& c : names) {
        EXPECT_EQ(c.element, BoxElementUtf8(DashboardElementName(c.kind))) << c.kind;
        EXPECT_EQ(c.name, BoxElementUtf8(DashboardKindName(c.kind))) << c.kind;
    }
}

// A missing child reads as 0, but a missing rect_double gives the default 0, 0, 25, 25. A plain
// rect element does not stand in for it: its x of 5 is ignored.
TEST(BoxElementTest, PercentRectangleIsReadAsStored) {
    const struct {
        const char* name;
        const char* xml;
        PercentRect expected;
    } cases[] = {
        {"fractions kept",
         "<gauge><rect_double><x>12.5</x><y>0.25</y><width>33.333333</width><height>50</height>"
         "</rect_double></gauge>",
         {12.5, 0.25, 33.333333, 50}},
        {"missing children", "<map><rect_double><y>7.5</y></rect_double></map>", {0, 7.5, 0, 0}},
        {"no rect_double", "<table><rect><x>5</x></rect></table>", {0, 0, 25, 25}},
    };
    for (const auto& c : cases) {
        sessiontest::XmlDoc doc(c.xml);
        ASSERT_NE(nullptr, doc.Root()) << c.name;
        EXPECT_EQ(c.expected, ReadBoxPercentRect(doc.Root())) << c.name;
    }
}

TEST(BoxElementTest, CreatedElementHoldsTheRectangleAndReadsItBack) {
    sessiontest::XmlDoc doc;
    XmlElementHandle layout = XmlCreateRootElement(doc.Handle(), "layout");
    const PercentRect rect = {12.5, 0, 33.25, 100};
    // The box is filled first and joins the layout through XmlLinkChildElement below.
    XmlElementHandle box = CreateBoxElement(kDashKindTable, rect);
    ASSERT_NE(nullptr, box);
    XmlAddChildElementWithText(box, "table_info", "");  // the item's record follows
    XmlLinkChildElement(layout, box);
    // Whole values are written without decimals (0, 100), others with six (12.5 becomes
    // 12.500000). The order of the lines is checked too.
    EXPECT_EQ(
        (std::vector<std::string>{"table=", "table/rect_double=", "table/rect_double/x=12.500000",
                                  "table/rect_double/y=0", "table/rect_double/width=33.250000",
                                  "table/rect_double/height=100", "table/table_info="}),
        sessiontest::ElementLines(layout));

    // 12.5 and 33.25 are exact both in binary and in six decimals, so the rectangle survives the
    // trip through text and can be compared for equality.
    const std::unique_ptr<sessiontest::XmlDoc> reparsed = doc.Reparsed();
    XmlElementHandle read = XmlFindChildElement(reparsed->Root(), "table");
    EXPECT_EQ(rect, ReadBoxPercentRect(read));
    EXPECT_EQ(kDashKindTable, DashboardKindFromElementName(XmlGetElementName(read)));

    // A kind without an element name yields null instead of a nameless element, so a caller has to
    // test the result before linking it.
    EXPECT_EQ(nullptr, CreateBoxElement(0, rect));
    EXPECT_EQ(nullptr, CreateBoxElement(5, rect));
}

}  // namespace
