/*
 * Carries out the PID tab's commands on row numbers, which RecordOf turns into ids through the row
 * list and then into records from the configuration. Unit system and priority changes leave as
 * whole records through the sink, while selection changes are made directly in the configuration.
 * Rows without a record are skipped, so a stale row number does not stop a command halfway.
 */
#include "session/core/pid_config_commands.h"

#include "session/core/configuration_modified.h"
#include "session/core/pid_config_rows.h"
#include "session/core/pid_configuration.h"

PidConfigCommandSink::~PidConfigCommandSink() = default;

PidConfigCommands::PidConfigCommands(PidConfiguration& configuration, const PidConfigRows& rows,
                                     PidConfigCommandSink& sink)
    : configuration_(configuration), rows_(rows), sink_(sink) {}

// A row number out of range gives an empty id and so false; the caller must not use info then.
bool PidConfigCommands::RecordOf(long row, ObdiiPidInfo& info) const {
    const wxString id = rows_.GetRowId(row);
    return !id.empty() && configuration_.GetPidInfo(BaseString(id.utf8_str()), info);
}

// Each row's whole record, changed by the setter, goes to the worker; then the configuration is
// marked modified, the tabs are refreshed and a fresh table is asked for.
template <typename Change>
void PidConfigCommands::PostOptions(const std::vector<long>& rows, Change change) {
    for (long row : rows) {
        ObdiiPidInfo info;
        if (!RecordOf(row, info)) continue;
        // Only this local copy changes; the sink's worker command is what carries the new value
        // on.
        change(info);
        sink_.PostSetPidOptions(info);
    }
    // These steps run once per command, after all records are posted, so the requested table
    // follows the changes. They also run when no row had a record.
    SetConfigurationModified(true);
    sink_.RefreshAllTabs(false);
    sink_.PostRequestPidInfoTable();
}

void PidConfigCommands::SetUnitSystem(const std::vector<long>& rows, uint32_t unitSystem) {
    PostOptions(rows, [unitSystem](ObdiiPidInfo& info) { info.UnitSystem = unitSystem; });
}

void PidConfigCommands::SetPriority(const std::vector<long>& rows, uint32_t priority) {
    PostOptions(rows, [priority](ObdiiPidInfo& info) { info.Priority = priority; });
    // Posted last, after the records and the table request from PostOptions.
    sink_.PostRestartLogging();
}

std::vector<long> PidConfigCommands::SetSelected(const std::vector<long>& rows, bool select) {
    std::vector<long> changed;
    for (long row : rows) {
        ObdiiPidInfo info;
        if (!RecordOf(row, info)) continue;
        const BaseString id(info.UniqueId);
        // Rows already in the wanted state are left alone, so the result names only rows that
        // flipped. Checking rows 2, 5 and 7 with 5 already selected returns 2 and 7.
        if (configuration_.IsPidSelected(id) == select) continue;
        if (select) {
            configuration_.SelectPid(id);
        } else {
            configuration_.DeselectPid(id);
        }
        changed.push_back(row);
    }
    // Reached even when no row changed.
    SetConfigurationModified(true);
    sink_.PostRestartLogging();
    return changed;
}

std::vector<long> PidConfigCommands::Check(const std::vector<long>& rows) {
    return SetSelected(rows, true);
}

std::vector<long> PidConfigCommands::Uncheck(const std::vector<long>& rows) {
    return SetSelected(rows, false);
}

bool PidConfigCommands::ToggleRow(long row) {
    ObdiiPidInfo info;
    // Without a record nothing flips and no restart is posted.
    if (!RecordOf(row, info)) return false;
    const BaseString id(info.UniqueId);
    if (configuration_.IsPidSelected(id)) {
        configuration_.DeselectPid(id);
    } else {
        configuration_.SelectPid(id);
    }
    sink_.PostRestartLogging();
    return true;
}

PidConfigMenuState PidConfigCommands::MenuState(const std::vector<long>& rows) const {
    PidConfigMenuState state;
    // Depends on the selection alone: rows without a record still enable the menu, though they set
    // no marks.
    state.enabled = !rows.empty();
    for (long row : rows) {
        ObdiiPidInfo info;
        if (!RecordOf(row, info)) continue;
        // Marks add up over the rows, so a mixed selection shows both English and metric as
        // checked.
        if (info.UnitSystem != 0) {
            state.english = true;
        } else {
            state.metric = true;
        }
        if (info.Priority == 2) {
            state.priority2 = true;
        } else if (info.Priority == 3) {
            state.priority3 = true;
        } else {
            // Takes each value other than 2 and 3, so a priority of 0 is marked as 1 too.
            state.priority1 = true;
        }
    }
    return state;
}

void PidConfigCommands::ValidatePids() {
    // The order matters: the dialog opens only after the connection check passes, and the PID
    // information is fetched only once the user has confirmed.
    if (!sink_.CheckConnectionRequired()) return;
    uint32_t scanType = 0;
    if (!sink_.RunValidateDialog(scanType)) return;
    sink_.PostDetectSupportedPids(scanType, sink_.GetVehiclePidInfoText());
}
