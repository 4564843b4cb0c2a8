// DashboardParameter's lookups in the current log file and the PID configuration.
#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "base/base_string.h"
#include "dashboards/core/dashboard_records.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "session/core/pid_configuration.h"

namespace {

// The buffer made by utf8_str lasts only until the end of this expression, so its pointer must not
// be kept.
BaseString ParameterBaseId(const wxString& uniqueId) {
    return BaseString(uniqueId.utf8_str().data());
}

using ParameterStatistic = bool (LogFile::*)(const BaseString&, ObdiiPidValue&) const;

// Shared path of the four numeric lookups: the member pointer picks the LogFile query to run. Each
// failure ends in 0, so a caller cannot tell a missing value from a real 0.
double ParameterNumber(const DashboardParameter& parameter, ParameterStatistic statistic) {
    const LogFile* log = GetCurrentLogFile();
    if (log == nullptr) return 0;
    ObdiiPidValue value;
    if (!(log->*statistic)(ParameterBaseId(parameter.unique_id), value)) return 0;
    // A text value can be found too, so the type is tested before the number is taken.
    if (value.PidValueType != ObdiiPidValue::kTypeNumber) return 0;
    return GetPidValueNumber(value, parameter.IsEnglish());
}

}  // namespace

wxString DashboardParameter::GetTitleText() const {
    // Find gives the first dot. For "SAE.RPM" it is 3, and 4 is below the length 7, so "RPM" is
    // returned; for "SAE." 4 is not below 4 and the placeholder is used.
    const int dot = unique_id.Find('.');
    if (dot != wxNOT_FOUND && static_cast<size_t>(dot) + 1 < unique_id.length()) {
        return unique_id.Mid(static_cast<size_t>(dot) + 1);
    }
    return wxGetTranslation("\"TITLE\"");
}

wxString DashboardParameter::GetUnitsText() const {
    const PidConfiguration* configuration = GetPidConfiguration();
    ObdiiPidInfo info;
    // The null test comes first, so that GetPidInfo is not called without a configuration.
    if (configuration == nullptr || !configuration->GetPidInfo(ParameterBaseId(unique_id), info)) {
        return wxGetTranslation("\"UNITS\"");
    }
    return wxString::FromUTF8(IsEnglish() ? info.EnglishUnits : info.MetricUnits);
}

double DashboardParameter::GetCurrentValue() const {
    return ParameterNumber(*this, &LogFile::GetCurrentFramePidValue);
}

wxString DashboardParameter::GetCurrentValueText() const {
    const LogFile* log = GetCurrentLogFile();
    ObdiiPidValue value;
    // Unlike ParameterNumber, this accepts every value type, so text values reach FormatPidValue.
    if (log == nullptr || !log->GetCurrentFramePidValue(ParameterBaseId(unique_id), value)) {
        return wxString();
    }
    return FormatPidValue(value, IsEnglish());
}

double DashboardParameter::GetMinimumValue() const {
    return ParameterNumber(*this, &LogFile::GetPidMinimum);
}

double DashboardParameter::GetMaximumValue() const {
    return ParameterNumber(*this, &LogFile::GetPidMaximum);
}

double DashboardParameter::GetAverageValue() const {
    return ParameterNumber(*this, &LogFile::GetPidAverage);
}
