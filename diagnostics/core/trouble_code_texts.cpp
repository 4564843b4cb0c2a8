/*
 * Turns diagnostic results into what the user reads: list rows, the lamp decision, two HTML pages,
 * dialog rows and a confirmation text. The functions keep no state between calls; they work from
 * their arguments and the current translation catalog. Engine text comes in as UTF-8 and is
 * decoded before it goes into a row. BuildTroubleCodeRows yields unescaped rows, and
 * BuildTroubleCodesReportHtml escapes such rows only while writing the page, so the same rows can
 * serve display and print.
 */
#include "diagnostics/core/trouble_code_texts.h"

#include <wx/intl.h>

#include "app/core/main_frame_rules.h"

namespace {

// FromUTF8 yields an empty string when the bytes are not valid UTF-8.
wxString TroubleCodeFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// The heading, font, table and title row of one list of the printable page.
wxString ReportTableStart(const wxString& heading) {
    wxString html;
    // The heading goes in unescaped because it brings its own tags. The font and table tags stay
    // open here: the caller adds the rows and then closes both.
    html << heading << "  <font face=Verdana size=-1>"
         << "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">"
         << "   <tr>" << _("    <th><b>DTC</b></th>") << _("    <th><b>Description</b></th>")
         << _("    <th><b>ECU</b></th>") << "   </tr>";
    return html;
}

wxString ReportRows(const std::vector<TroubleCodeRow>& rows) {
    wxString html;
    for (const TroubleCodeRow& row : rows) {
        html << "   <tr>";
        // Pointers let the loop walk the three cells without copying the strings. The non-breaking
        // space gives an empty cell some content, as in a message row, which has neither code nor
        // ECU.
        for (const wxString* cell : {&row.Code, &row.Description, &row.Ecu}) {
            html << "    <td valign=middle align=left>&nbsp;" << EscapeHtmlText(*cell)
                 << "    </td>";
        }
        html << "   </tr>";
    }
    return html;
}

// A counter of the dialog: "N/A" for 0.
wxString CounterText(int32_t value) {
    return value == 0 ? _("N/A") : wxString::Format("%u", static_cast<unsigned>(value));
}

}  // namespace

// 5 gives $05 and 0x7E8 gives $7E8: the width is a minimum and cuts nothing off.
wxString FormatEcuAddress(uint32_t address) { return wxString::Format("$%02X", address); }

std::vector<TroubleCodeRow> BuildTroubleCodeRows(const TroubleCodeEntryArray& entries,
                                                 ObdiiResultCode readResult, bool pending) {
    std::vector<TroubleCodeRow> rows;
    for (uint32_t i = 0; i < entries.Count(); ++i) {
        const TroubleCodeEntry& entry = entries.Item(i);
        TroubleCodeRow row;
        row.Code = TroubleCodeFromBase(entry.Code);
        row.Description = entry.Description.IsEmpty() ? _("Unknown Diagnostic Trouble Code")
                                                      : TroubleCodeFromBase(entry.Description);
        row.Ecu = FormatEcuAddress(entry.EcuAddress);
        rows.push_back(row);
    }
    // readResult matters only here: entries that were delivered are listed whatever the result
    // says. Because of the message row the returned size is at least 1, so it cannot serve as the
    // number of codes.
    if (rows.empty()) {
        TroubleCodeRow row;
        if (readResult != kObdiiSuccess) {
            row.Description = pending ? _("Failed to read pending diagnostic trouble codes!")
                                      : _("Failed to read stored diagnostic trouble codes!");
        } else {
            row.Description =
                pending ? _("No Pending Codes Detected") : _("No Trouble Codes Detected");
        }
        rows.push_back(row);
    }
    return rows;
}

// A failed read counts only while nothing speaks for the lamp being on. No report with 2 stored
// codes gives On and state 1 even when storedReadFailed is set; no report, 0 codes and a failed
// read give off and 0, and with a good read off and 2.
MilDecision DecideMil(bool milReported, uint32_t storedCount, bool storedReadFailed) {
    MilDecision decision;
    decision.On = milReported || storedCount != 0;
    if (decision.On) {
        decision.LampState = 1;
    } else {
        decision.LampState = storedReadFailed ? 0 : 2;
    }
    return decision;
}

StringArray BuildManufacturerList(const wxString& selected) {
    StringArray list;
    // The selected name goes in first, even when empty: an empty selection gives an empty entry
    // and Generic, while GENERIC gives just that one entry, since the search below ignores case.
    list.Add(BaseString(selected.utf8_str().data()));
    uint32_t index = 0;
    if (!list.Find(BaseString("Generic"), &index, false)) list.Add(BaseString("Generic"));
    return list;
}

int FindGenericManufacturer(const wxArrayString& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].IsSameAs("Generic", false)) return static_cast<int>(i);
    }
    return -1;
}

wxString BuildTroubleCodeDescriptionPage(const wxString& code, const wxString& rowsHtml) {
    wxString html;
    html << "<font face=Verdana>"
         << "<br>"
         << "<font size=+3><center><b>" << wxString::Format(_("%s Description"), code)
         << "</b></center></font>"
         << "<br>"
         << "<br>"
         << "<br>"
         << "<table border=2 cellspacing=1 cellpadding=4 width=\"100%\">";
    if (rowsHtml.IsEmpty()) {
        html << "<td>" << _("Unknown Diagnostic Trouble Code") << "</td>";
    } else {
        html << rowsHtml;
    }
    html << "</table>"
         << "</font>";
    return html;
}

wxString BuildTroubleCodesReportHtml(const std::vector<TroubleCodeRow>& stored,
                                     const std::vector<TroubleCodeRow>& pending) {
    wxString html;
    html << "<html>"
         << " <head>"
         << " <title></title>"
         << " </head>"
         << " <body>"
         << "  <br>" << ReportTableStart(_("  <h3><u>Trouble&nbsp;Codes</u></h3><br>"))
         << ReportRows(stored) << "  </table>"
         << "  </font>"
         << "  <br>"
         << "  <br>" << ReportTableStart(_("  <h3><u>Pending&nbsp;Codes</u></h3><br>"))
         << ReportRows(pending) << "  </table>"
         << "  </font>"
         << "  <br>"
         << " </body>"
         << "</html>";
    return html;
}

std::vector<ExtraInfoRow> BuildExtraInfoRows(const TroubleCodeInfoEvent& info, bool connected) {
    const wxString none = _("N/A");
    const wxString freezeFrame = TroubleCodeFromBase(info.GetFreezeFrameTroubleCode());
    std::vector<ExtraInfoRow> rows = {
        {_("Malfunction Indicator Lamp (MIL) Status:"), info.IsMilOn() ? _("On") : _("Off")},
        {_("DTC that caused freeze frame data storage:"),
         freezeFrame.IsEmpty() ? none : freezeFrame},
        {_("Distance travelled while MIL is activated:"), CounterText(info.GetDistanceWithMilOn())},
        {_("Number of warm-ups since DTCs cleared:"), CounterText(info.GetWarmUpsSinceClear())},
        {_("Distance travelled since DTCs cleared:"), CounterText(info.GetDistanceSinceClear())},
        {_("Minutes run by the engine while MIL is activated:"),
         CounterText(info.GetTimeWithMilOn())},
        {_("Time since DTCs cleared:"), CounterText(info.GetTimeSinceClear())},
    };
    // The rows are built first and blanked afterwards, so labels and order are the same with and
    // without a vehicle. The lamp row is blanked too: without a connection, Off would be a claim
    // about the vehicle.
    if (!connected) {
        for (ExtraInfoRow& row : rows) row.Value = none;
    }
    return rows;
}

wxString BuildClearConfirmationText() {
    // wxTRANSLATE only marks the strings for extraction, and this static array holds the English
    // text. The lookup happens in the loop on every call, so the result follows the current
    // language. Each piece is its own catalog key.
    static const char* const kPieces[] = {
        wxTRANSLATE("You are about to clear the Diagnostic Trouble Codes.\n"),
        wxTRANSLATE("\n"),
        wxTRANSLATE("This will clear the following diagnostic information:\n"),
        wxTRANSLATE("1. Number of diagnostic trouble codes.\n"),
        wxTRANSLATE("2. Diagnostic trouble codes.\n"),
        wxTRANSLATE("3. Trouble code for freeze frame data.\n"),
        wxTRANSLATE("4. Freeze frame data.\n"),
        wxTRANSLATE("5. Status of system monitoring tests.\n"),
        wxTRANSLATE("6. On-board monitoring test results.\n"),
        wxTRANSLATE("7. Distance travelled while MIL is activated.\n"),
        wxTRANSLATE("8. Number of warm-ups since DTC cleared.\n"),
        wxTRANSLATE("9. Distance since diagnostic trouble codes cleared.\n"),
        wxTRANSLATE("10. Minutes run by the engine while MIL activated.\n"),
        wxTRANSLATE("11. Time since diagnostic trouble codes cleared.\n"),
        wxTRANSLATE("\n"),
        wxTRANSLATE("Are you sure you want to continue?\n"),
    };
    wxString text;
    for (const char* piece : kPieces) text << wxGetTranslation(piece);
    return text;
}
