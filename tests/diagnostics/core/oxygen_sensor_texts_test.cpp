/*
 * Pins the wording, colours, table values and printed HTML of the oxygen sensor page, so that a
 * changed text or a moved space shows up as a failed test. Small helpers turn colours and name
 * lists into values that can be compared, while the cases fill plain structures by hand and pass
 * them straight to the builders. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/core/oxygen_sensor_texts.h"

namespace {

// Compares alpha as well as the three colours, so a look that differs only in opacity still fails.
bool SensorSame(const RgbaColor& a, const RgbaColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Asks for the indices 0 to kO2SensorCount - 1 in order, so comparing the list checks the number
// of names as well as their texts.
std::vector<std::string> SensorNames(uint32_t layout) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < kO2SensorCount; ++i) {
        names.push_back(O2LocationName(layout, i).utf8_string());
    }
    return names;
}

TEST(OxygenSensorTexts, LocationNamesOfBothLayouts) {
    const std::vector<std::string> pid13 = {"Bank 1 Sensor 1", "Bank 1 Sensor 2", "Bank 1 Sensor 3",
                                            "Bank 1 Sensor 4", "Bank 2 Sensor 1", "Bank 2 Sensor 2",
                                            "Bank 2 Sensor 3", "Bank 2 Sensor 4"};
    // The same index means another place in each layout: index 4 is Bank 2 Sensor 1 with four
    // sensors to a bank, but Bank 3 Sensor 1 with two to a bank.
    const std::vector<std::string> pid1D = {"Bank 1 Sensor 1", "Bank 1 Sensor 2", "Bank 2 Sensor 1",
                                            "Bank 2 Sensor 2", "Bank 3 Sensor 1", "Bank 3 Sensor 2",
                                            "Bank 4 Sensor 1", "Bank 4 Sensor 2"};
    EXPECT_EQ(pid13, SensorNames(0));
    EXPECT_EQ(pid1D, SensorNames(1));
    // Index 8 is one past the last sensor and gives an empty name.
    EXPECT_EQ("", O2LocationName(0, 8));
}

TEST(OxygenSensorTexts, PresenceAndFuelTexts) {
    // The first argument tells whether the locations are known, the second is the sensor's
    // presence flag.
    EXPECT_EQ("Present", LookOfO2Presence(true, 1).Text);
    EXPECT_TRUE(SensorSame(LookOfO2Presence(true, 1).Colour, RgbaColor(0, 0, 255, 255)));
    EXPECT_EQ("Not Present", LookOfO2Presence(true, 0).Text);
    EXPECT_TRUE(SensorSame(LookOfO2Presence(true, 0).Colour, RgbaColor(255, 0, 0, 255)));
    // Unknown locations (a failed read) are not "no sensors".
    EXPECT_EQ("Unknown", LookOfO2Presence(false, 0).Text);
    // A set presence flag makes no difference while the locations are unknown.
    EXPECT_EQ("Unknown", LookOfO2Presence(false, 1).Text);

    // Only the five defined values have a text; two bits at once (3) are not one of them.
    const std::pair<uint32_t, const char*> fuel[] = {
        {0, "Unknown"},
        {1, "Open Loop"},
        {2, "Closed Loop"},
        {3, "Unknown"},
        {4, "Open Loop (Drive)"},
        {8, "Open Loop (Fault)"},
        {16, "Closed Loop (Fault)"},
        {32, "Unknown"},
    };
    // The streamed status number identifies the failing row, as three of the rows share the text
    // "Unknown".
    for (const auto& c : fuel) EXPECT_EQ(c.second, FuelSystemStatusText(c.first)) << c.first;
}

// The lists present and withResults hold sensor indices, which the test turns into flags. The
// expected entries are in the order offered, each with its original index.
struct ChoiceCase {
    const char* name;
    uint32_t layout;
    std::vector<uint32_t> present;
    std::vector<uint32_t> withResults;
    std::vector<std::pair<uint32_t, std::string>> expected;
};

TEST(OxygenSensorTexts, TheChoiceOffersPresentSensorsWithResults) {
    const ChoiceCase cases[] = {
        {"PID 13, 0 1 4",
         0,
         {0, 1, 4},
         {0, 1, 4},
         {{0, "Bank 1 Sensor 1"}, {1, "Bank 1 Sensor 2"}, {4, "Bank 2 Sensor 1"}}},
        {"PID 1D, 2 and 7", 1, {2, 7}, {2, 7}, {{2, "Bank 2 Sensor 1"}, {7, "Bank 4 Sensor 2"}}},
        // Present without results, and results without a present flag, are not offered.
        {"present without results", 0, {0, 5}, {5, 6}, {{5, "Bank 2 Sensor 2"}}},
        {"nothing present", 0, {}, {0, 1}, {}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from zeroed structures leaves the sensors that a case does not list absent and
        // without results.
        ObdiiO2SensorLocations locations = {};
        locations.LayoutFlag = c.layout;
        for (uint32_t k : c.present) locations.SensorPresent[k] = 1;
        ObdiiO2SensorTestResults results[8] = {};
        for (uint32_t k : c.withResults) results[k].AnyResult = 1;
        std::vector<std::pair<uint32_t, std::string>> entries;
        // Only sensors in both lists come back, and an entry keeps its sensor index: present {0,
        // 5} with results {5, 6} gives the single entry 5, not a renumbered 0.
        for (const O2ChoiceEntry& e : BuildO2SensorChoice(locations, results)) {
            entries.push_back({e.Index, e.Name.utf8_string()});
        }
        EXPECT_EQ(c.expected, entries);
    }
}

TEST(OxygenSensorTexts, TestRowsAndTheirValueCells) {
    EXPECT_EQ("$01", O2TestRow(0).TestId);
    EXPECT_EQ("Rich to lean sensor threshold voltage (constant)", O2TestRow(0).Description);
    EXPECT_EQ("V", O2TestRow(0).Units);
    EXPECT_EQ("$05", O2TestRow(4).TestId);
    EXPECT_EQ("s", O2TestRow(4).Units);
    // Rows count from 0 but test ids from 1, in two hexadecimal digits, so row 9 is $0A.
    EXPECT_EQ("$0A", O2TestRow(9).TestId);
    EXPECT_EQ("Sensor period (calculated)", O2TestRow(9).Description);
    EXPECT_EQ("s", O2TestRow(9).Units);

    ObdiiO2SensorTestResults results = {};
    // The fields are the has-value flag, the value, the minimum and the maximum.
    results.Tests[0] = {1, 0.45, 0.0, 1.275};
    results.Tests[4] = {1, 0.0725, 0.05, 0.1};
    const O2TestValueTexts first = O2TestValues(&results, 0);
    EXPECT_EQ("0.450", first.Value);
    EXPECT_EQ("0.000", first.Minimum);
    EXPECT_EQ("1.275", first.Maximum);
    // The binary number stored for 0.0725 lies slightly below it, so rounding to three places
    // gives 0.072 and not 0.073.
    EXPECT_EQ("0.072", O2TestValues(&results, 4).Value);
    // A test without a value, and no chosen sensor at all.
    for (const O2TestValueTexts& none : {O2TestValues(&results, 1), O2TestValues(nullptr, 0)}) {
        // The limits turn into dashes along with the value, so the zeroed limits of test 1 do not
        // appear as 0.000.
        EXPECT_EQ("-", none.Value);
        EXPECT_EQ("-", none.Minimum);
        EXPECT_EQ("-", none.Maximum);
    }
}

TEST(OxygenSensorTexts, ThePrintedPageWithTwoSensors) {
    O2SensorsPage page;
    const char* labels[4][2] = {{"Bank 1 Sensor 1", "Bank 2 Sensor 1"},
                                {"Bank 1 Sensor 2", "Bank 2 Sensor 2"},
                                {"Bank 1 Sensor 3", "Bank 2 Sensor 3"},
                                {"Bank 1 Sensor 4", "Bank 2 Sensor 4"}};
    for (int r = 0; r < 4; ++r) {
        // A row holds two pairs of label and state, Bank 1 on the left and Bank 2 on the right.
        page.Locations[r][0] = labels[r][0];
        page.Locations[r][1] = r == 0 ? "Present" : "Not Present";
        page.Locations[r][2] = labels[r][1];
        page.Locations[r][3] = "Not Present";
    }
    page.Fuel[0] = "Closed Loop";
    page.Fuel[1] = "Unknown";
    // The second title carries markup characters to show that titles are escaped; the expected
    // page has them as entities.
    for (const char* title : {"Bank 1 Sensor 1", "Bank 2 Sensor 1 <&>"}) {
        O2SensorTable table{title, {}};
        table.Rows.push_back({"$01", "Rich to lean", "0.450", "0.000", "1.275", "V"});
        table.Rows.push_back({"$02", "Lean to rich", "-", "-", "-", "V"});
        page.Sensors.push_back(table);
    }
    const wxString open = "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">";
    wxString expected = "<html> <head> <title></title> </head> <body>  <h3><u>Oxygen&nbsp;Sensors"
                        "</u></h3><br>  <br>  <font face=Verdana size=-1>" +
                        open +
                        "   <tr>    <th colspan=4><b>Oxygen Sensor Locations</b></th>   </tr>";
    for (int r = 0; r < 4; ++r) {
        expected += "   <tr>";
        for (int k = 0; k < 4; ++k) expected += "    <td>" + page.Locations[r][k] + "    </td>";
        expected += "   </tr>";
    }
    expected += "  </table>  <br>  <br>" + open +
                "   <tr>    <th><b>Fuel System 1 Status</b></th>    <th><b>Fuel System 2 "
                "Status</b></th>   </tr>   <tr>    <td><center>Closed Loop    </center></td>    "
                "<td><center>Unknown    </center></td>   </tr>  </table>  <br>  <br>";
    for (const char* title : {"Bank 1 Sensor 1", "Bank 2 Sensor 1 &lt;&amp;&gt;"}) {
        expected += open + "   <tr>    <th colspan=6><b>" + title +
                    "</b></th>   </tr>   <tr>    <th><b>Test ID</b></th>    <th><b>Description"
                    "</b></th>    <th><b>Value</b></th>    <th><b>Minimum</b></th>    <th><b>"
                    "Maximum</b></th>    <th><b>Units</b></th>   </tr>";
        // Both tables were given the same rows, so those of the first serve as the expectation for
        // each.
        for (const auto& row : page.Sensors[0].Rows) {
            expected += "   <tr>";
            for (const wxString& cell : row) {
                expected += "    <td valign=middle align=left>&nbsp;" + cell + "    </td>";
            }
            expected += "   </tr>";
        }
        expected += "  </table>  <br>  <br>";
    }
    expected += "  </font> </body></html>";
    // The page is compared as one string, so the runs of spaces between the tags count too.
    EXPECT_EQ(expected, BuildOxygenSensorsReportHtml(page));
}

}  // namespace
