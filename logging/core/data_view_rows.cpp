/*
 * Builds the data view's table from the current frame of a log, one row per PID, sorted by id
 * without regard to letter case. Rebuild copies the frame's values and hands them to RebuildFrom,
 * which replaces all rows; UpdatePidValue then refreshes single values in place. BuildReportHtml
 * writes the rows as they stand, so a report shows what the last rebuild and updates left.
 */
#include "logging/core/data_view_rows.h"

#include <wx/intl.h>

#include "app/core/log_file.h"
#include "app/core/main_frame_rules.h"
#include "app/core/obdii_worker.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "session/core/pid_configuration.h"

namespace {

// The PID's record, when the configuration has one.
bool FindInfo(const PidConfiguration* configuration, const BaseString& uniqueId,
              ObdiiPidInfo& info) {
    return configuration != nullptr && configuration->GetPidInfo(uniqueId, info);
}

}  // namespace

bool DataViewTakesLiveValues(uint32_t sessionType) {
    return sessionType == kLogSessionRecording || sessionType == kLogSessionMonitoring;
}

bool ShouldOfferDataViewPrompt(bool connected, bool loggingActive, size_t rows) {
    // The prompt is for a connected but idle session with an empty table; one row is enough to
    // suppress it.
    return connected && !loggingActive && rows == 0;
}

// Walks the sorted rows to the first id that sorts after the new one. With rows "010C" and "0111",
// "010d" gives 1, while "010c" gives -1 because that PID is already listed.
int DataViewRows::FindInsertRow(const wxString& uniqueId) const {
    for (size_t row = 0; row < rows_.size(); ++row) {
        const int order = rows_[row].Cells[kDataViewPid].CmpNoCase(uniqueId);
        if (order == 0) return -1;
        if (order > 0) return static_cast<int>(row);
    }
    return static_cast<int>(rows_.size());
}

void DataViewRows::Rebuild(const LogFile& log, const PidConfiguration* configuration) {
    // The worker may add values between the count and the reads: a failed read ends the walk.
    const uint32_t count = log.GetCurrentFramePidCount();
    std::vector<ObdiiPidValue> frame;
    frame.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ObdiiPidValue value;
        if (!log.GetCurrentFramePidValueByIndex(i, value)) break;
        frame.push_back(value);
    }
    RebuildFrom(frame, log, configuration);
}

void DataViewRows::RebuildFrom(const std::vector<ObdiiPidValue>& frame, const LogFile& log,
                               const PidConfiguration* configuration) {
    // Row indexes handed out earlier by UpdatePidValue no longer hold after this.
    rows_.clear();
    rows_.reserve(frame.size());
    for (const ObdiiPidValue& value : frame) {
        const wxString id = wxString::FromUTF8(value.UniqueId.c_str());
        const int at = FindInsertRow(id);
        // A PID that occurs twice in the frame keeps its first value.
        if (at < 0) continue;

        ObdiiPidInfo info;
        const bool found = FindInfo(configuration, value.UniqueId, info);
        // Without a record the name and units stay empty, and the formatter gets a null
        // description and the non-English setting.
        const ObdiiPidInfo* described = found ? &info : nullptr;
        // Decided once per row, so the units, the value and the three statistics all use the same
        // unit system.
        const bool english = found && info.UnitSystem == 1;

        DataViewRow row;
        row.Cells[kDataViewPid] = id;
        if (found) {
            row.Cells[kDataViewName] = wxString::FromUTF8(info.Name);
            row.Cells[kDataViewUnits] =
                wxString::FromUTF8(english ? info.EnglishUnits : info.MetricUnits);
        }
        row.Cells[kDataViewValue] = FormatPidNumber(value, english, described);
        // Pairs each statistics column with the LogFile method that fills it, so one loop serves
        // all three. A read that fails shows "-" instead of a number.
        const struct {
            int Column;
            bool (LogFile::*Read)(const BaseString&, ObdiiPidValue&) const;
        } statistics[] = {
            {kDataViewMin, &LogFile::GetPidMinimum},
            {kDataViewAvg, &LogFile::GetPidAverage},
            {kDataViewMax, &LogFile::GetPidMaximum},
        };
        for (const auto& statistic : statistics) {
            ObdiiPidValue number;
            row.Cells[statistic.Column] = (log.*statistic.Read)(value.UniqueId, number)
                                              ? FormatPidNumber(number, english, described)
                                              : wxString("-");
        }
        // The position found above is still right, as rows_ has not changed since; inserting there
        // keeps the order that FindInsertRow relies on.
        rows_.insert(rows_.begin() + at, row);
    }
}

// Replaces only the Value cell; minimum, average and maximum stay as they were until the next
// rebuild. A PID without a row adds none and gives -1, so the caller can tell that a rebuild is
// needed to show it.
int DataViewRows::UpdatePidValue(const ObdiiPidValue& value,
                                 const PidConfiguration* configuration) {
    const wxString id = wxString::FromUTF8(value.UniqueId.c_str());
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].Cells[kDataViewPid].CmpNoCase(id) != 0) continue;
        ObdiiPidInfo info;
        const bool found = FindInfo(configuration, value.UniqueId, info);
        rows_[row].Cells[kDataViewValue] =
            FormatPidNumber(value, found && info.UnitSystem == 1, found ? &info : nullptr);
        return static_cast<int>(row);
    }
    return -1;
}

wxString DataViewRows::BuildReportHtml() const {
    wxString html;
    // The translated pieces contain their own tags and go in unescaped, so a translation must keep
    // the markup intact.
    html << "<html>"
         << " <head>"
         << " <title></title>"
         << " </head>"
         << " <body>" << _("  <h3><u>Data&nbsp;View</u></h3><br>") << "  <br>"
         << "  <font face=Verdana size=-1>"
         << "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">"
         << "   <tr>" << _("    <th><b>PID</b></th>") << _("    <th><b>Name</b></th>")
         << _("    <th><b>Value</b></th>") << _("    <th><b>Units</b></th>")
         << _("    <th><b>Min</b></th>") << _("    <th><b>Avg</b></th>")
         << _("    <th><b>Max</b></th>") << "   </tr>";
    for (const DataViewRow& row : rows_) {
        html << "   <tr>";
        for (int column = 0; column < kDataViewColumnCount; ++column) {
            // Text columns are aligned left and numbers right. The leading non-breaking space
            // gives even an empty cell some content.
            const bool left =
                column == kDataViewPid || column == kDataViewName || column == kDataViewUnits;
            // Ids, names and texts come from logs and definitions of others: shown, never
            // interpreted.
            html << (left ? "    <td valign=middle align=left>&nbsp;"
                          : "    <td valign=middle align=right>&nbsp;")
                 << EscapeHtmlText(row.Cells[column]) << "    </td>";
        }
        html << "   </tr>";
    }
    html << "  </table>"
         << "  </font>"
         << "  <br>"
         << " </body>"
         << "</html>";
    return html;
}
