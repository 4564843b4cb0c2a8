// The trouble codes tab's texts and decisions without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/core/trouble_code_texts.h"
#include "tests/diagnostics/core/trouble_code_fixture.h"

namespace {

using diagtest::Entry;
using diagtest::U;

// Joins the three cells of a row with bars so that a whole table compares as a list of strings. A
// message row has empty code and ECU cells and reads "|No Trouble Codes Detected|".
std::vector<std::string> Flat(const std::vector<TroubleCodeRow>& rows) {
    std::vector<std::string> out;
    for (const TroubleCodeRow& row : rows) {
        out.push_back(U(row.Code) + "|" + U(row.Description) + "|" + U(row.Ecu));
    }
    return out;
}

TEST(TroubleCodeRows, EntriesEmptyListsAndFailedReads) {
    TroubleCodeEntryArray codes;
    codes.Add(Entry("P0133", "O2 Sensor Circuit Slow Response", 0x7E8), 1);
    // The same code from another module must stay a row of its own, told apart by the ECU address.
    codes.Add(Entry("P0133", "O2 Sensor Circuit Slow Response", 0x7E9), 1);
    // The empty description makes the builder put in its text for unknown codes.
    codes.Add(Entry("P1234", "", 0x10), 1);
    const TroubleCodeEntryArray none;
    // The entry lists are held by pointer, so several cases can share one array.
    const struct {
        const char* name;
        const TroubleCodeEntryArray* entries;
        ObdiiResultCode result;
        bool pending;
        std::vector<std::string> rows;
    } cases[] = {
        {"one code from two modules, one without text",
         &codes,
         kObdiiSuccess,
         false,
         {"P0133|O2 Sensor Circuit Slow Response|$7E8",
          "P0133|O2 Sensor Circuit Slow Response|$7E9",
          "P1234|Unknown Diagnostic Trouble Code|$10"}},
        {"no stored codes", &none, kObdiiSuccess, false, {"|No Trouble Codes Detected|"}},
        {"no pending codes", &none, kObdiiSuccess, true, {"|No Pending Codes Detected|"}},
        {"stored read failed",
         &none,
         kObdiiNoResponse,
         false,
         {"|Failed to read stored diagnostic trouble codes!|"}},
        {"pending read failed",
         &none,
         kObdiiNoResponse,
         true,
         {"|Failed to read pending diagnostic trouble codes!|"}},
    };
    // The result code decides between "none detected" and "failed to read" when the list is empty,
    // and the pending flag chooses the wording of either message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows, Flat(BuildTroubleCodeRows(*c.entries, c.result, c.pending)));
    }
    // Addresses are padded to at least two hexadecimal digits and grow as needed, so 0 gives $00
    // and a 29-bit address shows all eight digits.
    EXPECT_EQ("$00", U(FormatEcuAddress(0)));
    EXPECT_EQ("$18", U(FormatEcuAddress(0x18)));
    EXPECT_EQ("$18DAF110", U(FormatEcuAddress(0x18DAF110)));
}

TEST(TroubleCodeMil, StoredCodesOrTheReportedLampTurnItOnAFailedReadKeepsItGrey) {
    // Lamp state 1 is on, 2 is off and 0 is the grey one. Either a reported lamp or at least one
    // stored code turns it on; a failed read matters only if neither does, and then gives 0
    // instead of 2, as "off" would not be known.
    const struct {
        const char* name;
        bool reported;
        uint32_t stored;
        bool failed;
        bool on;
        int lamp;
    } cases[] = {
        {"stored codes alone", false, 1, false, true, 1},
        {"the lamp bit alone", true, 0, false, true, 1},
        {"neither", false, 0, false, false, 2},
        {"both", true, 3, false, true, 1},
        {"stored read failed", false, 0, true, false, 0},
        {"stored read failed, lamp reported on", true, 0, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MilDecision d = DecideMil(c.reported, c.stored, c.failed);
        EXPECT_EQ(c.on, d.On);
        EXPECT_EQ(c.lamp, d.LampState);
    }
}

// Copies the items in order, so a comparison covers the sequence and the length of the list.
std::vector<std::string> CodeNames(const StringArray& list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.Count(); ++i) out.push_back(list.Item(i)->c_str());
    return out;
}

TEST(TroubleCodeManufacturers, TheListSentAndTheSelection) {
    // Any other selection, even an empty one, is followed by "Generic". A selection that already
    // means generic, in whatever case, is sent alone and with its spelling unchanged, so it does
    // not appear twice.
    const struct {
        const char* selected;
        std::vector<std::string> sent;
    } cases[] = {
        {"", {"", "Generic"}},
        {"GENERIC", {"GENERIC"}},
        {"generic", {"generic"}},
        {"Kestrel", {"Kestrel", "Generic"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(c.sent, CodeNames(BuildManufacturerList(c.selected)));
    }
    wxArrayString items;
    // An empty list and a list without a match both give -1, which must not be used as an index.
    EXPECT_EQ(-1, FindGenericManufacturer(items));
    items.Add("Kestrel");
    items.Add("Tern");
    EXPECT_EQ(-1, FindGenericManufacturer(items));
    items.Add("GENERIC");
    items.Add("Generic");
    // Case is ignored and the first match wins: "GENERIC" at index 2 comes before the exact
    // spelling at index 3.
    EXPECT_EQ(2, FindGenericManufacturer(items));
}

TEST(TroubleCodeDescriptionPage, RowsGoInAsMarkupAndNoneGivesTheUnknownCell) {
    // The rows are already markup and go into the page unescaped, so whoever builds them has to
    // escape plain text first.
    const wxString rows = "<tr><td><b>Generic</b></td><td>Cylinder 1 <i>Misfire</i></td></tr>";
    EXPECT_EQ("<font face=Verdana><br><font size=+3><center><b>P0301 Description</b></center>"
              "</font><br><br><br><table border=2 cellspacing=1 cellpadding=4 width=\"100%\">"
              "<tr><td><b>Generic</b></td><td>Cylinder 1 <i>Misfire</i></td></tr></table></font>",
              U(BuildTroubleCodeDescriptionPage("P0301", rows)));
    // An empty code leaves just the space before "Description", and empty rows are replaced by a
    // single cell.
    EXPECT_EQ("<font face=Verdana><br><font size=+3><center><b> Description</b></center>"
              "</font><br><br><br><table border=2 cellspacing=1 cellpadding=4 width=\"100%\">"
              "<td>Unknown Diagnostic Trouble Code</td></table></font>",
              U(BuildTroubleCodeDescriptionPage("", "")));
}

TEST(TroubleCodesReport, TwoStoredCodesAndNoPendingCodes) {
    TroubleCodeEntryArray stored;
    stored.Add(Entry("P0133", "O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)", 0x7E8), 1);
    // Unlike the rows of the description page, this text is plain and must come out escaped in the
    // report.
    stored.Add(Entry("P0420", "Catalyst <Bank 1> & more", 0x7E9), 1);
    const std::string html =
        U(BuildTroubleCodesReportHtml(BuildTroubleCodeRows(stored, kObdiiSuccess, false),
                                      BuildTroubleCodeRows({}, kObdiiSuccess, true)));
    // Both tables open with the same markup, so it is written once and used for the stored and the
    // pending codes.
    const std::string table =
        "  <font face=Verdana size=-1>  <table border=1 cellspacing=0 cellpadding=0 "
        "width=\"99%\">   <tr>    <th><b>DTC</b></th>    <th><b>Description</b></th>    "
        "<th><b>ECU</b></th>   </tr>";
    // An empty cell still contains the non-breaking space, as the code and ECU cells of the
    // pending message show.
    const std::string cell = "    <td valign=middle align=left>&nbsp;";
    const std::string end = "    </td>";
    const std::string golden =
        "<html> <head> <title></title> </head> <body>  <br>  <h3><u>Trouble&nbsp;Codes</u></h3>"
        "<br>" +
        table + "   <tr>" + cell + "P0133" + end + cell +
        "O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)" + end + cell + "$7E8" + end +
        "   </tr>   <tr>" + cell + "P0420" + end + cell + "Catalyst &lt;Bank 1&gt; &amp; more" +
        end + cell + "$7E9" + end +
        "   </tr>  </table>  </font>  <br>  <br>  <h3><u>Pending&nbsp;Codes</u></h3><br>" + table +
        "   <tr>" + cell + end + cell + "No Pending Codes Detected" + end + cell + end +
        "   </tr>  </table>  </font>  <br> </body></html>";
    EXPECT_EQ(golden, html);
}

TEST(TroubleCodeExtraInfo, ValuesZerosAndNotConnected) {
    TroubleCodeInfoEvent info;
    info.SetMilOn(true);
    info.SetFreezeFrameTroubleCode("P0420");
    info.SetDistanceWithMilOn(12);
    // A zero is shown as "N/A", like a value that was not read. The zeros here and in the time
    // with the lamp on check this next to real numbers.
    info.SetWarmUpsSinceClear(0);
    info.SetDistanceSinceClear(305);
    info.SetTimeWithMilOn(0);
    info.SetTimeSinceClear(45);
    const std::vector<std::string> descriptions = {
        "Malfunction Indicator Lamp (MIL) Status:",
        "DTC that caused freeze frame data storage:",
        "Distance travelled while MIL is activated:",
        "Number of warm-ups since DTCs cleared:",
        "Distance travelled since DTCs cleared:",
        "Minutes run by the engine while MIL is activated:",
        "Time since DTCs cleared:"};
    // A default event stands for the time before any read: its lamp status is "Off", while the
    // other six rows show "N/A".
    const TroubleCodeInfoEvent empty;
    const struct {
        const char* name;
        const TroubleCodeInfoEvent* info;
        bool connected;
        std::vector<std::string> values;
    } cases[] = {
        {"read", &info, true, {"On", "P0420", "12", "N/A", "305", "N/A", "45"}},
        {"before any read", &empty, true, {"Off", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A"}},
        {"not connected", &info, false, {"N/A", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown, values;
        // Without a connection the contents of the event are ignored, so even the filled one gives
        // "N/A" in all seven rows, lamp status included.
        for (const ExtraInfoRow& row : BuildExtraInfoRows(*c.info, c.connected)) {
            shown.push_back(U(row.Description));
            values.push_back(U(row.Value));
        }
        // The descriptions and their order are the same in each case; only the values change.
        EXPECT_EQ(descriptions, shown);
        EXPECT_EQ(c.values, values);
    }
}

}  // namespace
