/*
 * Checks the texts and colours of monitor states, the monitor names, and the printed page with its
 * two tables. For the page, raw status bytes are decoded into one state per monitor, each state is
 * turned into its text, and the rows are split by index into continuous and non-continuous lists
 * for the report builder. The order of the decoded records therefore has to agree with the order
 * of the names, which has its own test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/core/monitor_status_texts.h"
#include "engine/obdii_o2_service.h"

namespace {

bool MonitorSame(const RgbaColor& a, const RgbaColor& b) {
    // All four channels must match, alpha included.
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

struct LookCase {
    int32_t state;
    const char* text;
    RgbaColor background;
};

// States 1 to 3 have their own text. 0, 4, -1 and the largest 32-bit value check that anything
// else falls back to "N/A" on white, on both sides of the range.
TEST(MonitorStatusTexts, EachStateHasItsTextAndBackgroundAndOthersShowNoData) {
    const RgbaColor white(255, 255, 255, 255);
    const LookCase cases[] = {
        {0, "N/A", white},
        {1, "Not Supported", white},
        {2, "Complete", RgbaColor(96, 255, 96, 255)},
        {3, "Incomplete", RgbaColor(255, 96, 96, 255)},
        {4, "N/A", white},
        {-1, "N/A", white},
        {0x7FFFFFFF, "N/A", white},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.state);
        const MonitorStateLook look = LookOfMonitorState(c.state);
        EXPECT_EQ(c.text, look.Text);
        EXPECT_TRUE(MonitorSame(look.Background, c.background));
    }
}

TEST(MonitorStatusTexts, TheNamesFollowTheRecordOrder) {
    const std::vector<std::string> expected = {
        "Misfire",    "Fuel System",     "Comprehensive Component", "Reserved",
        "Catalyst",   "Heated Catalyst", "Evaporative System",      "Secondary Air System",
        "A/C System", "Oxygen Sensor",   "Oxygen Sensor Heater",    "EGR System"};
    std::vector<std::string> names;
    for (uint32_t i = 0; i < kMonitorRecordCount; ++i) names.push_back(MonitorName(i));
    EXPECT_EQ(expected, names);
    // The index one past the last record gives an empty string, not a null pointer.
    EXPECT_STREQ("", MonitorName(kMonitorRecordCount));
}

// The rows of both grids for the bytes B, C and D of a PID $01 answer.
void RowsOf(uint8_t b, uint8_t c, uint8_t d, std::vector<MonitorRow>* continuous,
            std::vector<MonitorRow>* nonContinuous) {
    // Zeroed first, so no state is read uninitialised whatever the decoder fills in.
    ObdiiMonitorStatus status = {};
    ObdiiO2Service::DecodeMonitorStatus(b, c, d, &status);
    for (uint32_t i = 0; i < kMonitorRecordCount; ++i) {
        MonitorRow row{MonitorName(i),
                       LookOfMonitorState(static_cast<int32_t>(status.State[i])).Text};
        (i < kContinuousMonitorCount ? continuous : nonContinuous)->push_back(row);
    }
}

TEST(MonitorStatusTexts, ThePrintedPageOfBytes170100) {
    std::vector<MonitorRow> continuous, nonContinuous;
    // 0x17 is 0001 0111 in binary: bits 0 to 2 mark the first three monitors as supported, and bit
    // 4 marks the first of them, Misfire, as incomplete. Bit 3 is clear, so Reserved is not
    // supported. In the second byte only bit 0 is set, which supports Catalyst, and the zero third
    // byte leaves it complete.
    RowsOf(0x17, 0x01, 0x00, &continuous, &nonContinuous);
    const wxString row = "   <tr>    <td valign=middle align=left>&nbsp;%s    </td>    <td "
                         "valign=middle align=right>&nbsp;%s    </td>   </tr>";
    // Joined by concatenation and never used as a format string, because the percent sign in its
    // width would be read as a format specifier; only the row pattern goes through Format.
    const wxString table =
        "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">   <tr>    <th><b>Name</b></th>"
        "    <th><b>Status</b></th>   </tr>";
    wxString expected =
        "<html> <head> <title></title> </head> <body>  <h3><u>Monitor Status</u></h3><br>  <br>"
        "  <font face=Verdana size=-1>   <center>    <b>Continuous Monitors</b><br>   </center>" +
        table;
    expected += wxString::Format(row, "Misfire", "Incomplete");
    expected += wxString::Format(row, "Fuel System", "Complete");
    expected += wxString::Format(row, "Comprehensive Component", "Complete");
    expected += wxString::Format(row, "Reserved", "Not Supported");
    expected += "  </table>  <br>  <br>  <br>   <center>    <b>Non-Continuous Monitors</b><br>"
                "   </center>" +
                table;
    expected += wxString::Format(row, "Catalyst", "Complete");
    for (const char* name : {"Heated Catalyst", "Evaporative System", "Secondary Air System",
                             "A/C System", "Oxygen Sensor", "Oxygen Sensor Heater", "EGR System"}) {
        expected += wxString::Format(row, name, "Not Supported");
    }
    expected += "  </table>  <br>  </font>  <br> </body></html>";
    EXPECT_EQ(expected, BuildMonitorStatusReportHtml(continuous, nonContinuous));
}

TEST(MonitorStatusTexts, CellTextsAreEscapedOnThePage) {
    // The first check wants the escaped text in its cell, the second that the raw tag appears
    // nowhere on the page. The empty second list shows that a grid without rows is accepted.
    const wxString html = BuildMonitorStatusReportHtml({{"A&B <x>", "N/A"}}, {});
    EXPECT_NE(wxString::npos, html.find("&nbsp;A&amp;B &lt;x&gt;    </td>"));
    EXPECT_EQ(wxString::npos, html.find("<x>"));
}

}  // namespace
