/*
 * Checks how a freeze frame value becomes a six-cell row and how a list of rows becomes the
 * printed HTML page. The fixture fills a small PID configuration before each test. A test builds a
 * value, passes it with that configuration, or with null, to the row builder and compares the
 * cells as plain strings. The page test feeds such rows to the report builder and compares the
 * whole page character by character, so a changed space in the markup fails it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/core/freeze_frame_rows.h"
#include "session/core/pid_configuration.h"

namespace {

// English and metric readings are stored separately and nothing here converts between them, so a
// test must pass a matching pair, such as 194.0 and 90.0.
ObdiiPidValue Number(const char* id, double english, double metric) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = english;
    value.MetricValue = metric;
    return value;
}

// The configuration describes the engine speed (no decimals) and the coolant (one decimal
// English, none metric).
class FreezeFrameRows : public ::testing::Test {
protected:
    void SetUp() override {
        // The configuration takes this array by pointer; the fixture keeps no copy of the pointer
        // and never deletes it.
        ObdiiPidInfo* table = new ObdiiPidInfo[2];
        Describe(table[0], "SAE.RPM", "Engine RPM", "rpm", "RPM", 0, 0);
        Describe(table[1], "SAE.ECT", "Engine Coolant Temperature", "F", "C", 1, 0);
        pids_.SetPidInfoTable(2, table);
    }
    static void Describe(ObdiiPidInfo& info, const char* id, const char* name, const char* english,
                         const char* metric, uint32_t englishPrecision, uint32_t metricPrecision) {
        ObdiiCopyPidInfoText(info.UniqueId, ObdiiPidInfo::kUniqueIdSize, id);
        ObdiiCopyPidInfoText(info.Name, ObdiiPidInfo::kNameSize, name);
        ObdiiCopyPidInfoText(info.EnglishUnits, ObdiiPidInfo::kUnitsSize, english);
        ObdiiCopyPidInfoText(info.MetricUnits, ObdiiPidInfo::kUnitsSize, metric);
        info.EnglishPrecision = englishPrecision;
        info.MetricPrecision = metricPrecision;
        info.Supported = 1;
    }
    // Converts the cells to UTF-8 strings so one comparison covers a whole row, both content and
    // order.
    static std::vector<std::string> Cells(const FreezeFrameRow& row) {
        std::vector<std::string> cells;
        for (const wxString& cell : row.Cells) cells.push_back(cell.utf8_string());
        return cells;
    }
    PidConfiguration pids_;
};

TEST_F(FreezeFrameRows, ADescribedValueShowsItsDescriptionAndBothUnitSystems) {
    // The precision from the description sets the decimals: 1726.25 with 0 decimals gives "1726"
    // in both systems.
    const std::vector<std::string> rpm = {"SAE.RPM", "Engine RPM", "1726", "rpm", "1726", "RPM"};
    EXPECT_EQ(rpm, Cells(BuildFreezeFrameRow(Number("SAE.RPM", 1726.25, 1726.25), &pids_)));
    // Here the two precisions differ, so the same row shows 194.0 with one decimal and 90 with
    // none.
    const std::vector<std::string> ect = {
        "SAE.ECT", "Engine Coolant Temperature", "194.0", "F", "90", "C"};
    EXPECT_EQ(ect, Cells(BuildFreezeFrameRow(Number("SAE.ECT", 194.0, 90.0), &pids_)));
}

TEST_F(FreezeFrameRows, AValueWithoutADescriptionShowsItsOwnIdAndNoNameOrUnits) {
    const std::vector<std::string> expected = {"SAE.VSS", "", "31.0686", "", "50", ""};
    // SAE.VSS is not in the table, so no precision applies: 31.0686 keeps its four decimals and 50
    // gets none. A null configuration must give the same row as an unknown id.
    EXPECT_EQ(expected, Cells(BuildFreezeFrameRow(Number("SAE.VSS", 31.0686, 50), &pids_)));
    EXPECT_EQ(expected, Cells(BuildFreezeFrameRow(Number("SAE.VSS", 31.0686, 50), nullptr)));
    ObdiiPidValue text;
    text.UniqueId = "SAE.DTCFRZF";
    // For a text value the row takes the two value strings instead of the numbers.
    text.PidValueType = ObdiiPidValue::kTypeText;
    text.EnglishValueString = "P0301";
    text.MetricValueString = "P0301";
    const std::vector<std::string> code = {"SAE.DTCFRZF", "", "P0301", "", "P0301", ""};
    EXPECT_EQ(code, Cells(BuildFreezeFrameRow(text, &pids_)));
}

TEST_F(FreezeFrameRows, OnlyTheTwoValueColumnsAreRightAligned) {
    for (int column = 0; column < kFreezeFrameColumnCount; ++column) {
        EXPECT_EQ(column == 2 || column == 4, IsFreezeFrameValueColumn(column)) << column;
    }
    // The loop below indexes this list up to the column count, so a new column needs a title here
    // as well.
    const std::vector<std::string> titles = {"PID",           "Name",         "English Value",
                                             "English Units", "Metric Value", "Metric Units"};
    for (int column = 0; column < kFreezeFrameColumnCount; ++column) {
        EXPECT_EQ(titles[static_cast<size_t>(column)], FreezeFrameColumnTitle(column));
    }
}

TEST_F(FreezeFrameRows, ThePrintedPageOfTwoRowsInGridOrder) {
    std::vector<FreezeFrameRow> rows = {
        BuildFreezeFrameRow(Number("SAE.RPM", 1726.25, 1726.25), &pids_),
        BuildFreezeFrameRow(Number("ACME.<T&C>", 1, 2), &pids_),
    };
    // The non-breaking space belongs to every cell, so an empty name or unit still prints as a
    // cell holding just that space.
    const wxString left = "    <td valign=middle align=left>&nbsp;";
    const wxString right = "    <td valign=middle align=right>&nbsp;";
    const wxString end = "    </td>";
    wxString expected =
        "<html> <head> <title></title> </head> <body>  <h3><u>Freeze&nbsp;Frame&nbsp;Data</u></h3>"
        "<br>  <br>  <font face=Verdana size=-1>  <table border=1 cellspacing=0 cellpadding=0 "
        "width=\"99%\">   <tr>    <th><b>PID</b></th>    <th><b>Name</b></th>    <th><b>English "
        "Value</b></th>    <th><b>English Units</b></th>    <th><b>Metric Value</b></th>    "
        "<th><b>Metric Units</b></th>   </tr>";
    expected += "   <tr>" + left + "SAE.RPM" + end + left + "Engine RPM" + end + right + "1726" +
                end + left + "rpm" + end + right + "1726" + end + left + "RPM" + end + "   </tr>";
    // Escaped, so it prints as the grid shows it.
    expected += "   <tr>" + left + "ACME.&lt;T&amp;C&gt;" + end + left + end + right + "1" + end +
                left + end + right + "2" + end + left + end + "   </tr>";
    expected += "  </table>  </font> </body></html>";
    EXPECT_EQ(expected, BuildFreezeFrameReportHtml(rows));
}

}  // namespace
