/*
 * Supplies the wording for oxygen sensor data and assembles it into a printable HTML page. Fixed
 * texts sit in tables as English marked for translation and are translated when a function returns
 * them, so a language change shows on the next call. Lookups by index answer an out-of-range index
 * with empty texts or dashes instead of failing. The page builder works on texts the caller has
 * already collected in an O2SensorsPage and does not consult the sensor data itself.
 */
#include "diagnostics/core/oxygen_sensor_texts.h"

#include <wx/intl.h>

#include "app/core/main_frame_rules.h"

namespace {

// Location names by index, of the PID $13 layout (two banks of four) and the PID $1D layout
// (four banks of two).
const char* const kLocations[2][kO2SensorCount] = {
    {wxTRANSLATE("Bank 1 Sensor 1"), wxTRANSLATE("Bank 1 Sensor 2"), wxTRANSLATE("Bank 1 Sensor 3"),
     wxTRANSLATE("Bank 1 Sensor 4"), wxTRANSLATE("Bank 2 Sensor 1"), wxTRANSLATE("Bank 2 Sensor 2"),
     wxTRANSLATE("Bank 2 Sensor 3"), wxTRANSLATE("Bank 2 Sensor 4")},
    {wxTRANSLATE("Bank 1 Sensor 1"), wxTRANSLATE("Bank 1 Sensor 2"), wxTRANSLATE("Bank 2 Sensor 1"),
     wxTRANSLATE("Bank 2 Sensor 2"), wxTRANSLATE("Bank 3 Sensor 1"), wxTRANSLATE("Bank 3 Sensor 2"),
     wxTRANSLATE("Bank 4 Sensor 1"), wxTRANSLATE("Bank 4 Sensor 2")},
};

// The id is returned as it stands; description and units are marked with wxTRANSLATE and
// translated in O2TestRow.
struct TestRow {
    const char* id;
    const char* description;
    const char* units;
};
// The position is the test's index: O2TestValues reads Tests[row] with the same number, so row 9
// pairs "$0A" with Tests[9]. Reordering these rows would put values beside the wrong description.
const TestRow kTestRows[kO2TestCount] = {
    {"$01", wxTRANSLATE("Rich to lean sensor threshold voltage (constant)"), wxTRANSLATE("V")},
    {"$02", wxTRANSLATE("Lean to rich sensor threshold voltage (constant)"), wxTRANSLATE("V")},
    {"$03", wxTRANSLATE("Low sensor voltage for switch time calculation (constant)"),
     wxTRANSLATE("V")},
    {"$04", wxTRANSLATE("High sensor voltage for switch time calculation (constant)"),
     wxTRANSLATE("V")},
    {"$05", wxTRANSLATE("Rich to lean sensor switch time (calculated)"), wxTRANSLATE("s")},
    {"$06", wxTRANSLATE("Lean to rich sensor switch time (calculated)"), wxTRANSLATE("s")},
    {"$07", wxTRANSLATE("Minimum sensor voltage for test cycle (calculated)"), wxTRANSLATE("V")},
    {"$08", wxTRANSLATE("Maximum sensor voltage for test cycle (calculated)"), wxTRANSLATE("V")},
    {"$09", wxTRANSLATE("Time between sensor transitions (calculated)"), wxTRANSLATE("s")},
    {"$0A", wxTRANSLATE("Sensor period (calculated)"), wxTRANSLATE("s")},
};

// Opening tag shared by all the tables of the page; each use needs its own closing tag.
const char* const kTable = "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">";

}  // namespace

// The same index names different places in the two layouts: index 2 is "Bank 2 Sensor 1" with the
// PID $1D flag and "Bank 1 Sensor 3" otherwise.
wxString O2LocationName(uint32_t layoutFlag, uint32_t index) {
    if (index >= kO2SensorCount) return wxString();
    const int layout = layoutFlag == ObdiiO2SensorLocations::kLayoutPid1D ? 1 : 0;
    return wxGetTranslation(kLocations[layout][index]);
}

// While known is false, present is ignored, so a leftover value cannot show up as a finding.
O2PresenceLook LookOfO2Presence(bool known, uint32_t present) {
    if (!known) return {_("Unknown"), RgbaColor(0, 0, 0, 255)};
    if (present != 0) return {_("Present"), RgbaColor(0, 0, 255, 255)};
    return {_("Not Present"), RgbaColor(255, 0, 0, 255)};
}

// The codes are matched as whole numbers, not tested bit by bit: 3 (1 + 2) is "Unknown", and so is
// 0.
wxString FuelSystemStatusText(uint32_t status) {
    switch (status) {
        case 1: return _("Open Loop");
        case 2: return _("Closed Loop");
        case 4: return _("Open Loop (Drive)");
        case 8: return _("Open Loop (Fault)");
        case 16: return _("Closed Loop (Fault)");
        default: return _("Unknown");
    }
}

// results must point to kO2SensorCount entries in the same index order as SensorPresent. Each
// entry keeps its sensor index because list positions differ once a sensor is skipped: with just
// sensors 0 and 4 offered, list position 1 stands for sensor 4.
std::vector<O2ChoiceEntry> BuildO2SensorChoice(const ObdiiO2SensorLocations& locations,
                                               const ObdiiO2SensorTestResults* results) {
    std::vector<O2ChoiceEntry> entries;
    for (uint32_t k = 0; k < kO2SensorCount; ++k) {
        if (locations.SensorPresent[k] != 0 && results[k].AnyResult != 0) {
            entries.push_back({k, O2LocationName(locations.LayoutFlag, k)});
        }
    }
    return entries;
}

O2TestRowTexts O2TestRow(uint32_t row) {
    // Empty braces give three empty strings, so a caller can fill cells without checking the row
    // first.
    if (row >= kO2TestCount) return {};
    const TestRow& r = kTestRows[row];
    return {r.id, wxGetTranslation(r.description), wxGetTranslation(r.units)};
}

O2TestValueTexts O2TestValues(const ObdiiO2SensorTestResults* chosen, uint32_t row) {
    // The order of the tests matters: the null and range checks must come before Tests[row] is
    // read.
    if (chosen == nullptr || row >= kO2TestCount || chosen->Tests[row].Present == 0) {
        return {_("-"), _("-"), _("-")};
    }
    const ObdiiO2SensorTest& test = chosen->Tests[row];
    return {wxString::Format("%.3f", test.Value), wxString::Format("%.3f", test.Minimum),
            wxString::Format("%.3f", test.Maximum)};
}

// Writes the locations, the fuel systems and then one table per sensor; with no sensors the page
// ends after the fuel table. Headings contain tags inside their translatable text and go in raw,
// so a translation has to keep those tags. Titles and cells are plain text and are escaped.
wxString BuildOxygenSensorsReportHtml(const O2SensorsPage& page) {
    wxString html;
    html << "<html>"
         << " <head>"
         << " <title></title>"
         << " </head>"
         << " <body>" << _("  <h3><u>Oxygen&nbsp;Sensors</u></h3><br>") << "  <br>"
         << "  <font face=Verdana size=-1>";
    html << kTable << "   <tr>" << _("    <th colspan=4><b>Oxygen Sensor Locations</b></th>")
         << "   </tr>";
    for (const auto& row : page.Locations) {
        html << "   <tr>";
        for (const wxString& cell : row) html << "    <td>" << EscapeHtmlText(cell) << "    </td>";
        html << "   </tr>";
    }
    html << "  </table>"
         << "  <br>"
         << "  <br>";
    html << kTable << "   <tr>" << _("    <th><b>Fuel System 1 Status</b></th>")
         << _("    <th><b>Fuel System 2 Status</b></th>") << "   </tr>"
         << "   <tr>";
    // Both cells share one table row, so Fuel[0] falls under the system 1 heading and Fuel[1]
    // under system 2.
    for (const wxString& fuel : page.Fuel) {
        html << "    <td><center>" << EscapeHtmlText(fuel) << "    </center></td>";
    }
    html << "   </tr>"
         << "  </table>"
         << "  <br>"
         << "  <br>";
    for (const O2SensorTable& sensor : page.Sensors) {
        html << kTable << "   <tr>"
             << "    <th colspan=6><b>" << EscapeHtmlText(sensor.Title) << "</b></th>"
             << "   </tr>"
             << "   <tr>" << _("    <th><b>Test ID</b></th>")
             << _("    <th><b>Description</b></th>") << _("    <th><b>Value</b></th>")
             << _("    <th><b>Minimum</b></th>") << _("    <th><b>Maximum</b></th>")
             << _("    <th><b>Units</b></th>") << "   </tr>";
        // As many cells are written as the row holds; six are needed to line up with the headings
        // above.
        for (const std::vector<wxString>& row : sensor.Rows) {
            html << "   <tr>";
            for (const wxString& cell : row) {
                html << "    <td valign=middle align=left>&nbsp;" << EscapeHtmlText(cell)
                     << "    </td>";
            }
            html << "   </tr>";
        }
        html << "  </table>"
             << "  <br>"
             << "  <br>";
    }
    html << "  </font>"
         << " </body>"
         << "</html>";
    return html;
}
