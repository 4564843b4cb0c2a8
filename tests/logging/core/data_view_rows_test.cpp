/*
 * Checks the row model behind a grid that lists one PID per row with its value, units and
 * statistics. Each test records frames into a log, lets DataViewRows rebuild itself from the log
 * and a PID configuration, and reads the cells back as text. Live values then go straight into an
 * existing row without a rebuild, and the HTML report is made from the rows as they stand. The
 * log's contents live in storage shared behind LogFile, so the fixture clears that storage before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/log_file.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "logging/core/data_view_rows.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

namespace {

using logviewtest::Number;
using logviewtest::Utf8;

// unitSystem decides which of the two units and precisions the cells use: 0 stands for metric and
// 1 for English.
ObdiiPidInfo Info(const char* id, const char* name, uint32_t unitSystem, const char* english,
                  uint32_t englishPrecision, const char* metric, uint32_t metricPrecision) {
    return logviewtest::Describe(id, name, unitSystem, english, englishPrecision, metric,
                                 metricPrecision);
}

// A log whose frames the test writes, and a PID table of RPM (metric), VSS (English) and IAT.
class DataViewRowsTest : public ::testing::Test {
protected:
    // The storage is cleared before the start time is set, so that the time belongs to the fresh
    // log. RPM has different precisions for English (0) and metric (1), and so does VSS (1 and 0),
    // which makes a mix-up of the unit systems visible in the cell texts.
    void SetUp() override {
        apptest::StartToolkit();
        LogFileApiClear();
        log_.SetStartTime(1700000000000ll);
        ObdiiPidInfo* table = new ObdiiPidInfo[3];
        table[0] = Info("SAE.RPM", "Engine RPM", 0, "rpm", 0, "rpm", 1);
        table[1] = Info("SAE.VSS", "Vehicle speed", 1, "mph", 1, "km/h", 0);
        // The unit letters stand in string literals of their own because a hex escape takes in
        // every hex digit that follows. F and C are hex digits, so "\xB0F" would be read as a
        // single escape that is too large for a char.
        table[2] = Info("SAE.IAT", "Intake air temperature", 0,
                        "\xC2\xB0"
                        "F",
                        0,
                        "\xC2\xB0"
                        "C",
                        0);
        // The array is handed over here, and the test neither keeps the pointer nor deletes it.
        configuration_.SetPidInfoTable(3, table);
    }
    void TearDown() override { LogFileApiClear(); }
    // Records one complete frame, each 100 ms after the one before. Values have to be added
    // between BeginFrame and EndFrame.
    void Frame(const std::vector<ObdiiPidValue>& values) {
        log_.BeginFrame(1700000000000ll + 100 * frames_++);
        for (const ObdiiPidValue& value : values) log_.AddPidValue(value);
        log_.EndFrame();
    }
    // The cells come in column order: id, name, value, units, minimum, average, maximum.
    std::vector<std::string> Row(size_t row) const {
        std::vector<std::string> cells;
        for (int c = 0; c < kDataViewColumnCount; ++c) cells.push_back(Utf8(rows_.GetCell(row, c)));
        return cells;
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (size_t r = 0; r < rows_.GetCount(); ++r) ids.push_back(Utf8(rows_.GetCell(r, 0)));
        return ids;
    }

    LogFile log_;
    PidConfiguration configuration_;
    DataViewRows rows_;
    int frames_ = 0;
};

// A comparison by plain character codes would put "sae.MAF" last, since small letters come after
// capitals; here it sorts between IAT and RPM. Ids that differ only in case count as one, and the
// first value wins, so 999 under "Sae.Rpm" is dropped.
TEST_F(DataViewRowsTest, RowsAreSortedWithoutRegardToCaseAndOneIdGivesOneRow) {
    Frame({Number("SAE.RPM", 800, 800), Number("sae.MAF", 3, 3), Number("SAE.IAT", 50, 10)});
    rows_.Rebuild(log_, &configuration_);
    EXPECT_EQ((std::vector<std::string>{"SAE.IAT", "sae.MAF", "SAE.RPM"}), Ids());
    // The log keeps one value per id in a frame; a frame read from elsewhere may hold two.
    rows_.RebuildFrom({Number("SAE.RPM", 800, 800), Number("sae.MAF", 3, 3),
                       Number("SAE.IAT", 50, 10), Number("Sae.Rpm", 999, 999)},
                      log_, &configuration_);
    EXPECT_EQ((std::vector<std::string>{"SAE.IAT", "sae.MAF", "SAE.RPM"}), Ids());
    EXPECT_EQ("800.0", Utf8(rows_.GetCell(2, kDataViewValue))) << "the first of the two ids";

    const struct {
        const char* id;
        int row;
    } cases[] = {
        {"sae.rpm", -1}, {"SAE.IAT", -1}, {"A", 0},      {"SAE.IA", 0},   {"sae.iata", 1},
        {"SAE.MA", 1},   {"Sae.Mafx", 2}, {"SAE.RP", 2}, {"SAE.RPMX", 3}, {"z", 3},
    };
    // FindInsertRow gives -1 for an id that already has a row, whatever its case, and otherwise
    // the index at which a new row keeps the order. A prefix sorts before the longer id, so
    // "SAE.IA" goes to 0 and "sae.iata" to 1, right behind "SAE.IAT". An id after the last row
    // gives the row count, 3.
    for (const auto& c : cases) {
        EXPECT_EQ(c.row, rows_.FindInsertRow(c.id)) << c.id;
    }
    DataViewRows empty;
    EXPECT_EQ(0, empty.FindInsertRow("SAE.RPM"));
}

// Number takes the English value first and the metric one second. The value column shows the
// second frame, while minimum, average and maximum run over both: VSS has 30 and 62.14 mph, so the
// average is 46.07, shown as 46.1.
TEST_F(DataViewRowsTest, CellsFollowTheUnitSystemAndStatisticsOfThePid) {
    const ObdiiPidValue gear = logviewtest::Text("SAE.GEAR", "third", "3rd");
    Frame({Number("SAE.VSS", 30, 48.28), Number("SAE.RPM", 1000, 1000),
           Number("X.BOOST", 1.25, 8.61)});
    Frame({Number("SAE.VSS", 62.14, 100), Number("SAE.RPM", 2000, 2000),
           Number("X.BOOST", 2.5, 17.2), gear});
    rows_.Rebuild(log_, &configuration_);
    ASSERT_EQ((std::vector<std::string>{"SAE.GEAR", "SAE.RPM", "SAE.VSS", "X.BOOST"}), Ids());
    // No description: empty name and units, metric "%g" values; a text value has no statistics.
    EXPECT_EQ((std::vector<std::string>{"SAE.GEAR", "", "3rd", "", "-", "-", "-"}), Row(0));
    // Metric with one decimal; statistics over the whole log, not the current frame.
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM", "Engine RPM", "2000.0", "rpm", "1000.0",
                                        "1500.0", "2000.0"}),
              Row(1));
    // Unit system 1: English units and English precision everywhere.
    EXPECT_EQ((std::vector<std::string>{"SAE.VSS", "Vehicle speed", "62.1", "mph", "30.0", "46.1",
                                        "62.1"}),
              Row(2));
    // Without a description the metric values are used with as many digits as they need: (8.61 +
    // 17.2) / 2 gives 12.905.
    EXPECT_EQ((std::vector<std::string>{"X.BOOST", "", "17.2", "", "8.61", "12.905", "17.2"}),
              Row(3));

    // Without a configuration every PID is undescribed.
    rows_.Rebuild(log_, nullptr);
    // The same VSS row without its description turns from English to metric: 48.28 and 100 average
    // to 74.14.
    EXPECT_EQ((std::vector<std::string>{"SAE.VSS", "", "100", "", "48.28", "74.14", "100"}),
              Row(2));
}

// UpdatePidValue returns the row it changed, or -1 when the PID has none. It rewrites the value
// cell alone, so the statistics keep the numbers of the last rebuild until the next one.
TEST_F(DataViewRowsTest, ALiveValueChangesOnlyTheValueCellOfItsRow) {
    Frame({Number("SAE.RPM", 800, 800), Number("SAE.VSS", 10, 16)});
    rows_.Rebuild(log_, &configuration_);
    const std::vector<std::string> vss = Row(1);
    // The value is formatted by its own id's description, which the table keeps exactly.
    EXPECT_EQ(0, rows_.UpdatePidValue(Number("sae.rpm", 2500, 2500), &configuration_));
    // The row is found without regard to case, but the description is looked up by the exact id.
    // "sae.rpm" therefore lands in row 0 and is written as "2500", without the decimal that the
    // metric precision of SAE.RPM would add.
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM", "Engine RPM", "2500", "rpm", "800.0", "800.0",
                                        "800.0"}),
              Row(0));
    EXPECT_EQ(vss, Row(1));
    EXPECT_EQ(0, rows_.UpdatePidValue(Number("SAE.RPM", 2600, 2600), &configuration_));
    EXPECT_EQ("2600.0", Row(0)[kDataViewValue]);
    EXPECT_EQ(1, rows_.UpdatePidValue(Number("SAE.VSS", 20.25, 32.6), &configuration_));
    // 20.25 is exact in binary and lies halfway between 20.2 and 20.3, so rounding to the even
    // digit gives 20.2.
    EXPECT_EQ("20.2", Row(1)[kDataViewValue]) << "English precision";
    EXPECT_EQ(-1, rows_.UpdatePidValue(Number("SAE.MAF", 5, 5), &configuration_));
    EXPECT_EQ(2u, rows_.GetCount()) << "a PID without a row waits for the next rebuild";

    // Only recording (1) and monitoring (2) sessions deliver live values to the view.
    const struct {
        uint32_t session;
        bool takes;
    } sessions[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}, {5, false}};
    for (const auto& s : sessions)
        EXPECT_EQ(s.takes, DataViewTakesLiveValues(s.session)) << s.session;
}

// All three conditions are needed: the first case meets them, and each of the next three breaks
// just one of them.
TEST(DataViewPromptRuleTest, AskedOnlyWhenConnectedIdleAndEmpty) {
    const struct {
        bool connected, logging;
        size_t rows;
        bool asked;
    } cases[] = {
        {true, false, 0, true},  {false, false, 0, false}, {true, true, 0, false},
        {true, false, 1, false}, {false, true, 3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asked, ShouldOfferDataViewPrompt(c.connected, c.logging, c.rows))
            << c.connected << c.logging << c.rows;
    }
}

TEST_F(DataViewRowsTest, AnEmptyFrameGivesNoRowsAndANewFrameReplacesThemAll) {
    Frame({Number("SAE.RPM", 800, 800), Number("SAE.VSS", 10, 16)});
    rows_.Rebuild(log_, &configuration_);
    EXPECT_EQ(2u, rows_.GetCount());
    // Clearing the storage also empties log_, without a call on the object itself. The rebuild
    // must then drop the old rows, and the next frame must bring back neither RPM nor VSS.
    LogFileApiClear();
    rows_.Rebuild(log_, &configuration_);
    EXPECT_EQ(0u, rows_.GetCount());
    Frame({Number("SAE.IAT", 50, 10)});
    rows_.Rebuild(log_, &configuration_);
    EXPECT_EQ((std::vector<std::string>{"SAE.IAT"}), Ids());
}

// The report is compared character by character, including the runs of spaces and the lack of line
// breaks, so any change to the layout has to be repeated here.
const char kReportHead[] =
    "<html> <head> <title></title> </head> <body>  <h3><u>Data&nbsp;View</u></h3><br>  <br>"
    "  <font face=Verdana size=-1>  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">"
    "   <tr>    <th><b>PID</b></th>    <th><b>Name</b></th>    <th><b>Value</b></th>"
    "    <th><b>Units</b></th>    <th><b>Min</b></th>    <th><b>Avg</b></th>"
    "    <th><b>Max</b></th>   </tr>";
const char kReportTail[] = "  </table>  </font>  <br> </body></html>";

TEST_F(DataViewRowsTest, ReportOfAnEmptyGridHoldsOnlyTheHeaderRow) {
    EXPECT_EQ(std::string(kReportHead) + kReportTail, Utf8(rows_.BuildReportHtml()));
}

// The ampersand is escaped even where it already looks like the start of an entity: "&amp" in the
// id becomes "&amp;amp", so a browser shows the id as it was recorded.
TEST_F(DataViewRowsTest, ReportOfTwoRowsEscapesTheCellTexts) {
    Frame({Number("SAE.RPM", 800, 800), Number("X.<b>&amp", 1.5, 1.5)});
    rows_.Rebuild(log_, &configuration_);
    // Id, name and units are aligned left and the four number columns right. Every cell starts
    // with a non-breaking space, so an empty name or unit still has content.
    const std::string left = "    <td valign=middle align=left>&nbsp;";
    const std::string right = "    <td valign=middle align=right>&nbsp;";
    const std::string end = "    </td>";
    const std::string expected =
        std::string(kReportHead) + "   <tr>" + left + "SAE.RPM" + end + left + "Engine RPM" + end +
        right + "800.0" + end + left + "rpm" + end + right + "800.0" + end + right + "800.0" + end +
        right + "800.0" + end + "   </tr>" + "   <tr>" + left + "X.&lt;b&gt;&amp;amp" + end + left +
        end + right + "1.5" + end + left + end + right + "1.5" + end + right + "1.5" + end + right +
        "1.5" + end + "   </tr>" + kReportTail;
    EXPECT_EQ(expected, Utf8(rows_.BuildReportHtml()));
}

}  // namespace
