// What the PID Config tab's commands decide, without a display: the unit-system and priority
// changes that travel through the worker, checking, unchecking and toggling rows, the marks
// and states of the list's context menu, and "Validate PIDs". Each acts on the selected rows
// of the tab's PidConfigRows, in list order, and reaches the worker and the main frame through
// a PidConfigCommandSink; the configuration's modified flag is set through its hook.
// GUI thread.
#ifndef ORV_SESSION_CORE_PID_CONFIG_COMMANDS_H
#define ORV_SESSION_CORE_PID_CONFIG_COMMANDS_H

#include <cstdint>
#include <vector>

#include "base/base_string.h"
#include "engine/core/obdii_pid_info.h"

class PidConfigRows;
class PidConfiguration;

// The worker commands and the main frame's services the commands use.
class PidConfigCommandSink {
public:
    virtual ~PidConfigCommandSink();
    virtual void PostSetPidOptions(const ObdiiPidInfo& record) = 0;
    virtual void PostRequestPidInfoTable() = 0;
    virtual void PostRestartLogging() = 0;
    virtual void PostDetectSupportedPids(uint32_t scanType, const BaseString& pidInfo) = 0;
    virtual void RefreshAllTabs(bool reset) = 0;
    // Whether a vehicle operation may start now (connected, not logging); the frame tells
    // the user why not and may offer to connect, after which nothing follows here.
    virtual bool CheckConnectionRequired() = 0;
    // Runs the validation dialog; true with the chosen scan type (1 normal, 2 aggressive)
    // when the user confirmed.
    virtual bool RunValidateDialog(uint32_t& scanType) = 0;
    // The vehicle's current PID support information as text.
    virtual BaseString GetVehiclePidInfoText() = 0;
};

// The context menu's marks: every item enabled or none, and which check items are checked.
struct PidConfigMenuState {
    bool enabled = false;
    bool english = false;
    bool metric = false;
    bool priority1 = false;
    bool priority2 = false;
    bool priority3 = false;
};

class PidConfigCommands {
public:
    PidConfigCommands(PidConfiguration& configuration, const PidConfigRows& rows,
                      PidConfigCommandSink& sink);

    // Unit system 1 (English) or 0 (metric) for every row: each row's whole record with the
    // new unit system to the worker, then the configuration marked modified, the tabs
    // refreshed and a fresh table requested. The new units show when that table arrives.
    void SetUnitSystem(const std::vector<long>& rows, uint32_t unitSystem);
    // The same with the priority (1 to 3), followed by a restart of a running session.
    void SetPriority(const std::vector<long>& rows, uint32_t priority);
    // Selects (or deselects) the rows' PIDs that are not (or are) selected, marks the
    // configuration modified and restarts a running session. The rows whose state changed.
    std::vector<long> Check(const std::vector<long>& rows);
    std::vector<long> Uncheck(const std::vector<long>& rows);
    // Flips the row's PID and restarts a running session; false when nothing describes it.
    bool ToggleRow(long row);

    PidConfigMenuState MenuState(const std::vector<long>& rows) const;

    // The connection check, the dialog, then on its confirmation the detection command with
    // the scan type and the vehicle's PID information.
    void ValidatePids();

private:
    bool RecordOf(long row, ObdiiPidInfo& info) const;
    template <typename Change>
    void PostOptions(const std::vector<long>& rows, Change change);
    std::vector<long> SetSelected(const std::vector<long>& rows, bool select);

    PidConfiguration& configuration_;
    const PidConfigRows& rows_;
    PidConfigCommandSink& sink_;
};

#endif
