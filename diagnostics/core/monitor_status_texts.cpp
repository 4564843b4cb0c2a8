/*
 * Turns monitor record indexes and state numbers into display text and colours, and joins finished
 * rows into a printable HTML string. Names are handed out in English for the caller to translate,
 * while state texts are looked up in the catalog on each call. The page builder receives rows
 * already worded, so it depends on neither lookup.
 */
#include "diagnostics/core/monitor_status_texts.h"

#include <wx/intl.h>

#include "app/core/main_frame_rules.h"

namespace {

// The position is the record's entry number, so the order must not change. A dropped line would
// still compile and leave a null pointer at the end for MonitorName to return.
const char* const kMonitorNames[kMonitorRecordCount] = {
    wxTRANSLATE("Misfire"),
    wxTRANSLATE("Fuel System"),
    wxTRANSLATE("Comprehensive Component"),
    wxTRANSLATE("Reserved"),
    wxTRANSLATE("Catalyst"),
    wxTRANSLATE("Heated Catalyst"),
    wxTRANSLATE("Evaporative System"),
    wxTRANSLATE("Secondary Air System"),
    wxTRANSLATE("A/C System"),
    wxTRANSLATE("Oxygen Sensor"),
    wxTRANSLATE("Oxygen Sensor Heater"),
    wxTRANSLATE("EGR System"),
};

// Leaves its table element open: the caller appends the closing tag after each call. The heading
// goes in unescaped because it carries markup; names and statuses are escaped.
wxString MonitorTable(const wxString& heading, const std::vector<MonitorRow>& rows) {
    wxString html;
    html << "   <center>" << heading << "   </center>"
         << "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">"
         << "   <tr>" << _("    <th><b>Name</b></th>") << _("    <th><b>Status</b></th>")
         << "   </tr>";
    for (const MonitorRow& row : rows) {
        html << "   <tr>"
             << "    <td valign=middle align=left>&nbsp;" << EscapeHtmlText(row.Name) << "    </td>"
             << "    <td valign=middle align=right>&nbsp;" << EscapeHtmlText(row.Status)
             << "    </td>"
             << "   </tr>";
    }
    return html;
}

}  // namespace

// The index is unsigned, so one comparison covers the whole range: 11 gives "EGR System", 12 gives
// "".
const char* MonitorName(uint32_t index) {
    return index < kMonitorRecordCount ? kMonitorNames[index] : "";
}

MonitorStateLook LookOfMonitorState(int32_t state) {
    const RgbaColor white(255, 255, 255, 255);
    switch (state) {
        case 1: return {_("Not Supported"), white};
        case 2: return {_("Complete"), RgbaColor(96, 255, 96, 255)};
        case 3: return {_("Incomplete"), RgbaColor(255, 96, 96, 255)};
        default: return {_("N/A"), white};
    }
}

wxString BuildMonitorStatusReportHtml(const std::vector<MonitorRow>& continuous,
                                      const std::vector<MonitorRow>& nonContinuous) {
    wxString html;
    html << "<html>"
         << " <head>"
         << " <title></title>"
         << " </head>"
         << " <body>" << _("  <h3><u>Monitor Status</u></h3><br>") << "  <br>"
         << "  <font face=Verdana size=-1>"
         << MonitorTable(_("    <b>Continuous Monitors</b><br>"), continuous) << "  </table>"
         << "  <br>"
         << "  <br>"
         << "  <br>" << MonitorTable(_("    <b>Non-Continuous Monitors</b><br>"), nonContinuous)
         << "  </table>"
         << "  <br>"
         << "  </font>"
         << "  <br>"
         << " </body>"
         << "</html>";
    return html;
}
