// The table item's rules without a display: the table_info XML, the grid columns of the column
// types and their widths, the row texts over a real current log file and PID configuration,
// and the settings dialog's list rules.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/dash_table_rules.h"
#include "engine/core/obdii_pid_info.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

using logviewtest::Number;
using logviewtest::Utf8;
using sessiontest::ElementLines;
using sessiontest::XmlDoc;

// The unit system is 0 for metric and 1 for English, as the control tests further down show;
// fields other than these two keep their defaults.
DashboardParameter TableParameter(const char* id, int32_t unitSystem) {
    DashboardParameter parameter;
    parameter.unique_id = id;
    parameter.unit_system = unitSystem;
    return parameter;
}

// Two parameters, a moved area and columns that differ from the defaults in every field.
DashTableRecord TableSample() {
    // The round trip, the partial read and the column moves all start from this record, so a
    // change here moves the numbers they rely on.
    DashTableRecord table;
    table.parameters = {TableParameter("SAE.RPM", 0), TableParameter("SAE.VSS", 1)};
    table.area = {3, 4, 250, 120};
    for (int i = 0; i < kTableColumnCount; ++i) {
        // The fields come from the position, so that two records never match: position 2 gets
        // hidden, type 4, a percent width of 33 and alignment 2. The types run backwards from 6 to
        // 0 and the widths from 11 to 77, which lets a comparison notice a record that landed in
        // the wrong place.
        TableColumnInfo& column = table.columns[i];
        column.show_column = i % 2;
        column.column_type = kTableColumnCount - 1 - i;
        column.column_width_type = i % 3 == 0 ? 1 : 0;
        column.column_width = 11 * (i + 1);
        column.column_alignment = i % 3;
    }
    return table;
}

// Joins id and unit system into one string such as "SAE.VSS/1", so a single vector comparison
// covers the number of parameters, their order and their units. Other parameter fields are not
// compared.
std::vector<std::string> TableIds(const DashTableRecord& table) {
    std::vector<std::string> ids;
    for (const DashboardParameter& parameter : table.parameters) {
        ids.push_back(Utf8(parameter.unique_id) + "/" + std::to_string(parameter.unit_system));
    }
    return ids;
}

TEST(DashTableXmlTest, WritesTheGoldenTableInfo) {
    // Apart from the parameter, only column 2 is changed. The rest of the expected text is
    // therefore the defaults, and a change to the default area or columns breaks this test too.
    DashTableRecord table;
    table.parameters = {TableParameter("SAE.RPM", 1)};
    table.columns[2].show_column = 0;
    table.columns[2].column_width_type = 1;
    table.columns[2].column_width = 80;
    XmlDoc doc;
    XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "table");
    WriteTableInfoXml(root, table);
    // A line is the element's path below the root, an equals sign and its text; elements that only
    // hold others have nothing after the sign. The lines stand in document order.
    std::vector<std::string> expected = {
        "table_info=",
        "table_info/pid_array=",
        "table_info/pid_array/pid_array_item=",
        "table_info/pid_array/pid_array_item/dashboard_parameter=",
        "table_info/pid_array/pid_array_item/dashboard_parameter/unique_id=SAE.RPM",
        "table_info/pid_array/pid_array_item/dashboard_parameter/unit_system=1",
        "table_info/area=",
        "table_info/area/rect=",
        "table_info/area/rect/x=50",
        "table_info/area/rect/y=50",
        "table_info/area/rect/width=400",
        "table_info/area/rect/height=400",
        "table_info/column_list=",
    };
    // The last number of column 2 is its untouched default alignment, 2. The other six rows are
    // complete default records.
    const struct {
        const char* show;
        int type, widthType, width, alignment;
    } columns[] = {{"yes", 0, 0, 15, 0}, {"yes", 1, 0, 30, 0}, {"no", 2, 1, 80, 2},
                   {"yes", 3, 0, 15, 0}, {"yes", 4, 0, 10, 2}, {"yes", 5, 0, 10, 2},
                   {"yes", 6, 0, 10, 2}};
    // The name comes twice on purpose: the outer column_info is the entry in the list and the
    // inner one holds the fields. The partial read below depends on the same nesting.
    const std::string inner = "table_info/column_list/column_info/column_info";
    for (const auto& c : columns) {
        expected.push_back("table_info/column_list/column_info=");
        expected.push_back(inner + "=");
        expected.push_back(inner + "/show_column=" + c.show);
        expected.push_back(inner + "/column_type=" + std::to_string(c.type));
        expected.push_back(inner + "/column_width_type=" + std::to_string(c.widthType));
        expected.push_back(inner + "/column_width=" + std::to_string(c.width));
        expected.push_back(inner + "/column_alignment=" + std::to_string(c.alignment));
    }
    // Comparing the complete list also catches an extra, missing or reordered element, which
    // checks of single values would let through.
    EXPECT_EQ(expected, ElementLines(root));
}

TEST(DashTableXmlTest, RoundTripKeepsParametersAreaAndColumns) {
    const DashTableRecord written = TableSample();
    XmlDoc doc;
    XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "table");
    WriteTableInfoXml(root, written);
    const std::unique_ptr<XmlDoc> reparsed = doc.Reparsed();

    // The target starts with the defaults, not with a copy of what was written. A value the reader
    // skipped would keep its default and, where the sample differs from it, fail the comparison.
    DashTableRecord read;
    ASSERT_TRUE(ReadTableInfoXml(reparsed->Root(), read));
    EXPECT_EQ(TableIds(written), TableIds(read));
    EXPECT_EQ(written.area, read.area);
    EXPECT_EQ(written.columns, read.columns);
}

TEST(DashTableXmlTest, MissingPartsKeepOrEmptyAsStored) {
    // Starting from the sample makes the possible results distinguishable: a kept value shows the
    // sample's number, while a reset one shows 0 or an empty list.
    const DashTableRecord before = TableSample();
    // Three column children, the second without its inner record; no pid_array, no area.
    XmlDoc doc(
        "<table><table_info><column_list>"
        "<column_info><column_info><show_column>yes</show_column><column_type>5</column_type>"
        "<column_width>44</column_width></column_info></column_info>"
        "<column_info><other/></column_info>"
        "<x><column_info><column_alignment>1</column_alignment></column_info></x>"
        "</column_list></table_info></table>");
    DashTableRecord read = before;
    ASSERT_TRUE(ReadTableInfoXml(doc.Root(), read));
    EXPECT_TRUE(read.parameters.empty()) << "no pid_array gives no parameters";
    EXPECT_EQ((DashRect{0, 0, 0, 0}), read.area);
    // The record held {0, 6, 1, 11, 0} before. Its width type goes from 1 to 0 although the XML
    // does not mention it, so an inner record that is present replaces all five fields.
    EXPECT_EQ((TableColumnInfo{1, 5, 0, 44, 0}), read.columns[0]) << "missing values read 0";
    EXPECT_EQ(before.columns[1], read.columns[1]) << "a child without column_info keeps";
    // The third child is named x and is still read into position 2: children are matched by their
    // order, not by their name. Type 4 and width 33 of the sample become 0, and the alignment goes
    // from 2 to 1.
    EXPECT_EQ((TableColumnInfo{0, 0, 0, 0, 1}), read.columns[2]) << "no show_column is hidden";
    // The list ends after three children, so positions 3 to 6 have nothing to read and keep the
    // sample's records.
    for (int i = 3; i < kTableColumnCount; ++i) EXPECT_EQ(before.columns[i], read.columns[i]) << i;

    // Without table_info nothing changes.
    XmlDoc empty("<table><pid_array/></table>");
    // The pid_array here stands outside table_info and does not count. Unlike a table_info without
    // a pid_array, which empties the parameters, this input returns false and leaves them as they
    // were.
    DashTableRecord untouched = before;
    EXPECT_FALSE(ReadTableInfoXml(empty.Root(), untouched));
    EXPECT_EQ(TableIds(before), TableIds(untouched));
    EXPECT_EQ(before.columns, untouched.columns);
}

TEST(DashTableColumnsTest, ColumnIndexCountsOnlyShownRecords) {
    // The columns are taken by value, so hiding positions changes a copy and the later cases start
    // again from full defaults.
    const auto hide = [](TableColumns columns, std::vector<int> positions) {
        for (int position : positions) columns[position].show_column = 0;
        return columns;
    };
    // Record 5 stays shown but changes its type, so Value has two records and Avg has none.
    TableColumns duplicate = DashTableRecord::DefaultColumns();
    duplicate[5].column_type = kTableColumnValue;  // Avg's record shows Value again
    const struct {
        const char* name;
        TableColumns columns;
        // The entry at t is the grid column expected for type t, or -1 when no shown record has
        // that type. With Name and Value hidden, Units moves from 3 to 1 and Max from 6 to 4. With
        // Value twice, the first record wins and gives 2, yet the second still takes up a grid
        // column, so Max stays at 6.
        std::vector<int> indexOfType;  // PID ... Max
    } cases[] = {
        {"defaults", DashTableRecord::DefaultColumns(), {0, 1, 2, 3, 4, 5, 6}},
        {"Name and Value hidden",
         hide(DashTableRecord::DefaultColumns(), {1, 2}),
         {0, -1, -1, 1, 2, 3, 4}},
        {"Value twice", duplicate, {0, 1, 2, 3, 4, -1, 6}},
        {"all hidden",
         hide(DashTableRecord::DefaultColumns(), {0, 1, 2, 3, 4, 5, 6}),
         {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        for (int type = 0; type < kTableColumnCount; ++type) {
            EXPECT_EQ(c.indexOfType[type], TableColumnIndex(c.columns, type))
                << c.name << ", type " << type;
        }
    }
    // The index picks the "all hidden" case by position, so a case inserted before it would change
    // what is counted here.
    EXPECT_EQ(0, TableShownColumnCount(cases[3].columns));
    EXPECT_EQ(7, TableShownColumnCount(duplicate));
}

TEST(DashTableColumnsTest, WidthsLabelsAndAlignments) {
    const struct {
        // The fields are show, type, width type, width and alignment. Width type 0 takes the width
        // as a percentage of the window.
        TableColumnInfo column;
        int windowWidth, pixels;
    } widths[] = {
        {{1, 0, 0, 15, 0}, 333, 49},  // 49.95 truncated
        {{1, 0, 0, 100, 0}, 333, 333}, {{1, 0, 0, 0, 0}, 333, 0},
        {{1, 0, 1, 77, 0}, 333, 77},  // pixels whatever the window
        {{1, 0, 2, 77, 0}, 10, 77},   // any non-zero width type is pixels
    };
    for (const auto& w : widths) {
        EXPECT_EQ(w.pixels, TableColumnWidthPixels(w.column, w.windowWidth))
            << w.column.column_width << (w.column.column_width_type ? " px" : " %");
    }
    // The defaults fill the window exactly when it is wide enough not to truncate.
    int total = 0;
    // At 400 pixels one percent is 4 pixels, so no column loses a fraction and the percentages
    // must add up to 100. At 333 the column of 15 percent would already lose 0.95 of a pixel.
    for (const TableColumnInfo& column : DashTableRecord::DefaultColumns())
        total += TableColumnWidthPixels(column, 400);
    EXPECT_EQ(400, total);

    const char* labels[] = {"PID", "Name", "Value", "Units", "Min", "Avg", "Max"};
    for (int type = 0; type < kTableColumnCount; ++type)
        EXPECT_STREQ(labels[type], TableColumnTypeLabel(type));
    // One type past the end and one before the start check both bounds of the label lookup.
    EXPECT_STREQ("Unknown", TableColumnTypeLabel(7));
    EXPECT_STREQ("Unknown", TableColumnTypeLabel(-1));
    EXPECT_EQ(TableCellAlignment::Left, TableColumnAlignment(0));
    EXPECT_EQ(TableCellAlignment::Centre, TableColumnAlignment(1));
    EXPECT_EQ(TableCellAlignment::Right, TableColumnAlignment(2));
    // Only 0 and 1 have an alignment of their own; other codes, negative ones included, fall to
    // the right.
    EXPECT_EQ(TableCellAlignment::Right, TableColumnAlignment(-3));
}

// A log of two frames; the configuration describes speed in English (precision 1), engine
// speed in metric (precision 0), the gear as text and the air flow, whose one value is NaN.
class DashTableRowTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        LogFileApiClear();
        log_.SetStartTime(1700000000000ll);
        // The array is handed to the configuration with its count and the fixture does not delete
        // it. The count passed below must match the number of entries allocated here.
        ObdiiPidInfo* table = new ObdiiPidInfo[4];
        table[0] = logviewtest::Describe("SAE.VSS", "Vehicle speed", 1, "mph", 1, "km/h", 0);
        // The two precisions differ so that a mix-up shows: the English one would print 2500.00,
        // the metric one prints 2500.
        table[1] = logviewtest::Describe("SAE.RPM", "Engine RPM", 0, "rpm", 2, "1/min", 0);
        table[2] = logviewtest::Describe("SAE.GEAR", "Gear", 0, "", 0, "", 0);
        table[3] = logviewtest::Describe("SAE.MAF", "Air flow", 0, "lb/min", 1, "g/s", 1);
        configuration_.SetPidInfoTable(4, table);
        SetCurrentLogFile(&log_);
        SetPidConfiguration(&configuration_);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The English number comes first and the metric one second. X.BOOST is logged but has no
        // entry in the configuration table, which one of the cases needs.
        Frame({Number("SAE.VSS", 30, 48.28), Number("SAE.RPM", 1000, 1000),
               Number("X.BOOST", 1.25, 8.61)});
        Frame({Number("SAE.VSS", 62.14, 100), Number("SAE.RPM", 2500, 2500),
               logviewtest::Text("SAE.GEAR", "third", "3rd"), Number("SAE.MAF", nan, nan)});
    }
    void TearDown() override {
        // The globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        LogFileApiClear();
    }
    void Frame(const std::vector<ObdiiPidValue>& values) {
        // The frame counter spaces the frames 100 apart, the first one at the log's start time.
        log_.BeginFrame(1700000000000ll + 100 * frames_++);
        for (const ObdiiPidValue& value : values) log_.AddPidValue(value);
        log_.EndFrame();
    }

    LogFile log_;
    PidConfiguration configuration_;
    int frames_ = 0;
};

// The texts come in the order of the column types, whatever the table shows, so a kTableColumn
// constant can index the row.
std::vector<std::string> TableRow(const DashboardParameter& parameter) {
    std::vector<std::string> row;
    for (const wxString& text : MakeTableRowTexts(parameter)) row.push_back(Utf8(text));
    return row;
}

TEST_F(DashTableRowTextsTest, TextsFollowThePidsOwnUnitSystem) {
    // The last frame recorded is the current one.
    const struct {
        DashboardParameter parameter;
        // The average of 30 and 62.14 is 46.07 and prints as 46.1 with the one decimal of the
        // English speed. A text value such as the gear has no statistics and shows dashes.
        std::vector<std::string> row;  // PID, Name, Value, Units, Min, Avg, Max
    } cases[] = {
        // Saved metric, configured English: English value, units and statistics.
        {TableParameter("SAE.VSS", 0),
         {"SAE.VSS", "Vehicle speed", "62.1", "mph", "30.0", "46.1", "62.1"}},
        // Saved English, configured metric: metric.
        {TableParameter("SAE.RPM", 1),
         {"SAE.RPM", "Engine RPM", "2500", "1/min", "1000", "1750", "2500"}},
        // Not described: nothing looked up in the log, although it holds values.
        {TableParameter("X.BOOST", 0), {"X.BOOST", "", "", "", "-", "-", "-"}},
        {TableParameter("SAE.GEAR", 0), {"SAE.GEAR", "Gear", "3rd", "", "-", "-", "-"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.row, TableRow(c.parameter)) << c.row[0];

    // Both numbers of this value are NaN, so the marker appears whichever unit system is chosen.
    EXPECT_EQ("### NAN or INF ###", TableRow(TableParameter("SAE.MAF", 0))[kTableColumnValue]);
    // A value missing from the current frame stays empty.
    log_.SetCurrentFrameIndex(0);
    // Frame 0 recorded 1000 for the engine speed and no gear. The move to that frame has to follow
    // the loop above, whose values come from the last frame.
    EXPECT_EQ("1000", TableRow(TableParameter("SAE.RPM", 0))[kTableColumnValue]);
    EXPECT_EQ("", TableRow(TableParameter("SAE.GEAR", 0))[kTableColumnValue]);
}

TEST(DashTableDialogRulesTest, ParameterEntriesAndControls) {
    DashTableRecord table;
    EXPECT_TRUE(TableParameterListEntries(table).empty());
    // An empty list makes the selection -1, and the controls must accept that index: they come
    // back disabled and without an id.
    const TableParameterControls none = TableParameterControlsFor(table, TableListSelection(-1, 0));
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ("", Utf8(none.pid));

    table.parameters = {TableParameter("SAE.RPM", 0), TableParameter("SAE.VSS", 1)};
    const std::vector<wxString> entries = TableParameterListEntries(table);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("Parameter 0", Utf8(entries[0]));
    EXPECT_EQ("Parameter 1", Utf8(entries[1]));
    const TableParameterControls second = TableParameterControlsFor(table, 1);
    EXPECT_TRUE(second.enabled);
    EXPECT_EQ("SAE.VSS", Utf8(second.pid));
    EXPECT_TRUE(second.english);
    EXPECT_FALSE(TableParameterControlsFor(table, 0).english);

    const struct {
        // The remembered index is held to the list: -1 becomes 0 and 9 of 3 becomes 2. With a
        // count of 0 the result is -1 whatever was remembered.
        int remembered, count, selection;
    } selections[] = {{-1, 0, -1}, {3, 0, -1}, {-1, 3, 0}, {1, 3, 1}, {3, 3, 2}, {9, 3, 2}};
    for (const auto& s : selections) {
        EXPECT_EQ(s.selection, TableListSelection(s.remembered, s.count))
            << s.remembered << " of " << s.count;
    }
}

TEST(DashTableDialogRulesTest, AddRemoveAndMoveParameters) {
    DashTableRecord table;
    // Adding returns the index of the new last parameter, ready to be used as the selection.
    EXPECT_EQ(0, TableAddParameter(table, "A"));
    EXPECT_EQ(1, TableAddParameter(table, "B"));
    EXPECT_EQ(2, TableAddParameter(table, "C"));
    EXPECT_EQ((std::vector<std::string>{"A/1", "B/1", "C/1"}), TableIds(table)) << "English";

    const struct {
        // After a removal the selection moves to the entry before it but not below 0: removing 2
        // gives 1, and removing 0 stays at 0. An index outside the list comes back unchanged and
        // nothing is removed.
        int removed, selection;
        std::vector<std::string> left;
    } removals[] = {{0, 0, {"B/1", "C/1"}},
                    {2, 1, {"A/1", "B/1"}},
                    {1, 0, {"A/1", "C/1"}},
                    {3, 3, {"A/1", "B/1", "C/1"}},
                    {-1, -1, {"A/1", "B/1", "C/1"}}};
    for (const auto& r : removals) {
        DashTableRecord edited = table;
        EXPECT_EQ(r.selection, TableRemoveParameter(edited, r.removed)) << r.removed;
        EXPECT_EQ(r.left, TableIds(edited)) << r.removed;
    }
    DashTableRecord only;
    TableAddParameter(only, "A");
    const int remembered = TableRemoveParameter(only, 0);
    EXPECT_TRUE(only.parameters.empty());
    EXPECT_EQ(-1, TableListSelection(remembered, 0)) << "the empty list selects nothing";

    // One parameter becomes metric so that the ids differ in their unit too; a move that swapped
    // only the names would leave the 0 behind.
    table.parameters[0].unit_system = 0;
    const struct {
        bool up;
        // The result is the parameter's new index. Moving the first one up or the last one down
        // returns the old index and keeps the order.
        int from, to;
        std::vector<std::string> order;
    } moves[] = {
        {true, 0, 0, {"A/0", "B/1", "C/1"}},  {false, 2, 2, {"A/0", "B/1", "C/1"}},
        {true, 1, 0, {"B/1", "A/0", "C/1"}},  {false, 0, 1, {"B/1", "A/0", "C/1"}},
        {false, 1, 2, {"A/0", "C/1", "B/1"}}, {true, 2, 1, {"A/0", "C/1", "B/1"}},
    };
    for (const auto& m : moves) {
        DashTableRecord edited = table;
        const int to =
            m.up ? TableMoveParameterUp(edited, m.from) : TableMoveParameterDown(edited, m.from);
        EXPECT_EQ(m.to, to) << (m.up ? "up " : "down ") << m.from;
        EXPECT_EQ(m.order, TableIds(edited)) << (m.up ? "up " : "down ") << m.from;
    }
}

TEST(DashTableDialogRulesTest, ColumnMovesCarryTheWholeRecordAndWidthsClamp) {
    const DashTableRecord sample = TableSample();
    const struct {
        bool up;
        int from, to;
    } moves[] = {{true, 0, 0}, {false, 6, 6}, {true, 3, 2}, {false, 3, 4}};
    for (const auto& m : moves) {
        DashTableRecord edited = sample;
        const int to =
            m.up ? TableMoveColumnUp(edited, m.from) : TableMoveColumnDown(edited, m.from);
        EXPECT_EQ(m.to, to);
        TableColumns expected = sample.columns;
        // At both ends the two indices are equal and the swap does nothing, so the expected
        // columns are then the unchanged sample.
        std::swap(expected[m.from], expected[m.to]);
        EXPECT_EQ(expected, edited.columns) << (m.up ? "up " : "down ") << m.from;
    }
    // The limits 0 and 500 are themselves allowed; a number outside them becomes the nearer limit,
    // so 501 is stored as 500.
    const struct {
        int typed;
        int32_t stored;
    } widths[] = {{-5, 0}, {0, 0}, {250, 250}, {500, 500}, {501, 500}};
    for (const auto& w : widths) EXPECT_EQ(w.stored, TableClampColumnWidth(w.typed)) << w.typed;
}

}  // namespace
