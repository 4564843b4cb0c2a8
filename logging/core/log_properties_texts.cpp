/*
 * Turns a log into display text: plain label and value rows for one frame, and two HTML pages
 * about the vehicle and its owner. Unit texts for the frame rows are looked up by PID in an
 * optional configuration. The HTML pages share one table builder that inserts what it is given as
 * it stands, so log text has to be escaped before it is handed over. Nothing is kept between
 * calls.
 */
#include "logging/core/log_properties_texts.h"

#include <wx/intl.h>

#include "app/core/log_file.h"
#include "app/core/main_frame_rules.h"
#include "app/core/obdii_worker.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "session/core/pid_configuration.h"

namespace {

// LabelCell is an untranslated message id that holds the whole label cell with its markup; Value
// must already be fit for HTML, since the page builder does not escape it.
struct InfoRow {
    const char* LabelCell;
    wxString Value;
};

wxString BuildInfoPageHtml(const wxString& heading, const std::vector<InfoRow>& rows) {
    wxString html;
    html << "<html>"
         << " <head>"
         << " <title></title>"
         << " </head>"
         << " <body>" << heading << "  <br>"
         << "  <font face=Verdana>"
         << "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">";
    for (const InfoRow& row : rows) {
        // The lookup happens here, as wxTRANSLATE at the callers only marks the text for
        // extraction. The id includes the cell's markup, so editing that markup also changes the
        // key the catalogue is searched by.
        html << "   <tr>" << wxGetTranslation(row.LabelCell)
             << "    <td width=\"70%\" valign=middle align=left>&nbsp;" << row.Value << "    </td>"
             << "   </tr>";
    }
    html << "  </table>"
         << "  </font>"
         << "  <br>"
         << " </body>"
         << "</html>";
    return html;
}

// A log may come from anyone: its texts are shown, never interpreted.
wxString Escaped(const wxString& text) { return EscapeHtmlText(text); }

}  // namespace

uint32_t GetLastViewFrame(const LogFile& log) {
    const uint32_t count = log.GetFrameCount();
    // The count is unsigned: subtracting 1 from 0 would wrap to 4294967295.
    return count > 0 ? count - 1 : 0;
}

wxString FormatLogStartLabel(const LogFile& log) {
    return _("Logging started on ") + log.FormatStartTime();
}

wxString FormatFrameViewerValue(const ObdiiPidValue& value, const ObdiiPidInfo* info) {
    const wxString english = FormatPidNumber(value, true, info);
    const wxString englishUnits = info != nullptr ? wxString::FromUTF8(info->EnglishUnits) : "";
    const wxString metricUnits = info != nullptr ? wxString::FromUTF8(info->MetricUnits) : "";
    // Without info both unit texts are empty and compare equal, so the single form is taken and
    // 12.5 gives "12.5 ()".
    if (englishUnits.CmpNoCase(metricUnits) != 0) {
        return wxString::Format("%s (%s) %s (%s)", english, englishUnits,
                                FormatPidNumber(value, false, info), metricUnits);
    }
    return wxString::Format("%s (%s)", english, englishUnits);
}

std::vector<LogFrameViewerRow> BuildFrameViewerRows(const LogFile& log, uint32_t frame,
                                                    const PidConfiguration* configuration) {
    const uint32_t count = log.GetFramePidCount(frame);
    std::vector<LogFrameViewerRow> rows = {
        {_("Frame Time"), log.FormatFrameTime(frame)},
        {_("Frame Time (Absolute)"), log.FormatFrameAbsoluteTime(frame)},
        {_("Frame Time (Delta)"), log.FormatFrameDeltaTime(frame)},
        {_("Pause Frame"), log.IsPauseFrame(frame) ? _("Yes") : _("No")},
        {_("Parameter Count"), wxString::Format("%u", count)},
    };
    for (uint32_t i = 0; i < count; ++i) {
        ObdiiPidValue value;
        // The count row above keeps the log's figure even when a value cannot be read; with 5
        // values and a failure at index 2 it says 5, but only two value rows follow.
        if (!log.GetFramePidValueByIndex(frame, i, value)) break;
        ObdiiPidInfo info;
        // A PID the configuration does not know, or a null configuration, goes on as a null info,
        // so that the untouched local one is not taken for a description.
        const bool found =
            configuration != nullptr && configuration->GetPidInfo(value.UniqueId, info);
        rows.push_back({wxString::FromUTF8(value.UniqueId.c_str()),
                        FormatFrameViewerValue(value, found ? &info : nullptr)});
    }
    return rows;
}

wxString BuildLogVehicleInfoHtml(const LogFile& log) {
    // The numbers go in first and the finished text is escaped below, which also covers characters
    // from a translated format.
    const wxString weight = wxString::Format(_("Pounds: %u Kilograms: %u"),
                                             static_cast<unsigned>(log.GetWeightPounds()),
                                             static_cast<unsigned>(log.GetWeightKilograms()));
    return BuildInfoPageHtml(
        _("  <h3><u>Vehicle&nbsp;Info</u></h3><br>"),
        {
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>VIN</b></td>"),
             Escaped(log.GetVin())},
            {wxTRANSLATE(
                 "    <td width=\"30%\" valign=middle align=right><b>Registration</b></td>"),
             Escaped(log.GetRegistration())},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Year</b></td>"),
             Escaped(log.GetVehicleYear())},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Make</b></td>"),
             Escaped(log.GetVehicleMake())},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Model</b></td>"),
             Escaped(log.GetVehicleModel())},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Engine</b></td>"),
             Escaped(log.GetEngine())},
            {wxTRANSLATE(
                 "    <td width=\"30%\" valign=middle align=right><b>Transmission</b></td>"),
             Escaped(log.GetTransmission())},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Weight</b></td>"),
             Escaped(weight)},
        });
}

wxString BuildLogOwnerInfoHtml(const LogFile& log) {
    wxString address = Escaped(log.GetOwnerAddress());
    // Has to follow the escaping, which would otherwise turn the inserted line break into visible
    // text. The non-breaking space repeats the one the page builder puts before a value, so that
    // continued address lines start at the same indent as the first.
    address.Replace("\n", "<br>&nbsp;");
    return BuildInfoPageHtml(
        _("  <h3><u>Owner&nbsp;Info</u></h3><br>"),
        {
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Name</b></td>"),
             Escaped(log.GetOwnerName())},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Address</b></td>"),
             address},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Phone</b></td>"),
             Escaped(log.GetOwnerPhone())},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Fax</b></td>"),
             Escaped(log.GetOwnerFax())},
            {wxTRANSLATE("    <td width=\"30%\" valign=middle align=right><b>Email</b></td>"),
             Escaped(log.GetOwnerEmail())},
        });
}
