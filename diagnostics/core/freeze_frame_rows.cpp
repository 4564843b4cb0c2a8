/*
 * Turns recorded PID values into rows of six text cells and a list of such rows into an HTML
 * report. BuildFreezeFrameRow fills the cells as plain text, and BuildFreezeFrameReportHtml
 * escapes them when it writes the table, so rows must not hold markup.
 */
#include "diagnostics/core/freeze_frame_rows.h"

#include <wx/intl.h>

#include "app/core/main_frame_rules.h"
#include "app/core/obdii_worker.h"
#include "session/core/pid_configuration.h"

namespace {

// Indexed by column number. wxTRANSLATE only marks the strings for the catalogue, so a caller of
// FreezeFrameColumnTitle gets the untranslated text.
const char* const kTitles[kFreezeFrameColumnCount] = {
    wxTRANSLATE("PID"),           wxTRANSLATE("Name"),         wxTRANSLATE("English Value"),
    wxTRANSLATE("English Units"), wxTRANSLATE("Metric Value"), wxTRANSLATE("Metric Units"),
};

// The tags and leading spaces belong to the lookup key: changing them here loses the existing
// translations.
const char* const kTitleCells[kFreezeFrameColumnCount] = {
    wxTRANSLATE("    <th><b>PID</b></th>"),
    wxTRANSLATE("    <th><b>Name</b></th>"),
    wxTRANSLATE("    <th><b>English Value</b></th>"),
    wxTRANSLATE("    <th><b>English Units</b></th>"),
    wxTRANSLATE("    <th><b>Metric Value</b></th>"),
    wxTRANSLATE("    <th><b>Metric Units</b></th>"),
};

}  // namespace

const char* FreezeFrameColumnTitle(int column) {
    // A column out of range, such as -1, gives an empty string and not null.
    return column >= 0 && column < kFreezeFrameColumnCount ? kTitles[column] : "";
}

bool IsFreezeFrameValueColumn(int column) {
    return column == kFreezeFrameEnglishValueColumn || column == kFreezeFrameMetricValueColumn;
}

FreezeFrameRow BuildFreezeFrameRow(const ObdiiPidValue& value, const PidConfiguration* pids) {
    ObdiiPidInfo info;
    // info is filled only when the lookup succeeds, so the code below reads it only if described
    // is true.
    const bool described = pids != nullptr && pids->GetPidInfo(value.UniqueId, info);
    FreezeFrameRow row;
    row.Cells[kFreezeFrameEnglishValueColumn] =
        FormatPidNumber(value, true, described ? &info : nullptr);
    row.Cells[kFreezeFrameMetricValueColumn] =
        FormatPidNumber(value, false, described ? &info : nullptr);
    // An unknown PID still shows its id and both values; its name and units stay empty.
    if (!described) {
        row.Cells[kFreezeFramePidColumn] = wxString::FromUTF8(value.UniqueId.c_str());
        return row;
    }
    row.Cells[kFreezeFramePidColumn] = wxString::FromUTF8(info.UniqueId);
    row.Cells[kFreezeFrameNameColumn] = wxString::FromUTF8(info.Name);
    row.Cells[kFreezeFrameEnglishUnitsColumn] = wxString::FromUTF8(info.EnglishUnits);
    row.Cells[kFreezeFrameMetricUnitsColumn] = wxString::FromUTF8(info.MetricUnits);
    return row;
}

wxString BuildFreezeFrameReportHtml(const std::vector<FreezeFrameRow>& rows) {
    wxString html;
    html << "<html>"
         << " <head>"
         << " <title></title>"
         << " </head>"
         << " <body>" << _("  <h3><u>Freeze&nbsp;Frame&nbsp;Data</u></h3><br>") << "  <br>"
         << "  <font face=Verdana size=-1>"
         << "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">"
         << "   <tr>";
    // Translated here, at run time, so the report follows the language in use. These are markup
    // and must not be escaped.
    for (const char* title : kTitleCells) html << wxGetTranslation(title);
    html << "   </tr>";
    for (const FreezeFrameRow& row : rows) {
        html << "   <tr>";
        for (int column = 0; column < kFreezeFrameColumnCount; ++column) {
            // The leading non-breaking space keeps an empty cell from collapsing.
            html << (IsFreezeFrameValueColumn(column) ? "    <td valign=middle align=right>&nbsp;"
                                                      : "    <td valign=middle align=left>&nbsp;")
                 << EscapeHtmlText(row.Cells[column]) << "    </td>";
        }
        html << "   </tr>";
    }
    html << "  </table>"
         << "  </font>"
         << " </body>"
         << "</html>";
    return html;
}
