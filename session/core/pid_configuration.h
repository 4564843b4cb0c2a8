// PidConfiguration: which PIDs a logging session scans, the display options the user set for
// single PIDs, and the PID information table (one ObdiiPidInfo per parameter of the engine's
// current parameter set) that every tab labels and formats values with.
//
// The GUI thread and the OBD-II worker thread both call it. Every operation holds the object's
// recursive lock for its whole run and hands out copies only, so a record or a list read by
// one thread is never half of an old and half of a new table. While it holds the lock the
// object may set the configuration's modified flag and ask the log-file library for a PID's
// description: its lock comes before theirs, and neither calls back into it.
//
// The element pid_config_data of a configuration file:
//   <pid_config_data>
//     <vehicle_pid_info_v1/>                 always empty: written, never read
//     <selected_pid_list><pid>SAE.RPM</pid> ...</selected_pid_list>
//     <pid_config_list>
//       <pid_config><unique_id/><unit_system/><priority/></pid_config> ...
//     </pid_config_list>
//   </pid_config_data>
#ifndef ORV_SESSION_CORE_PID_CONFIGURATION_H
#define ORV_SESSION_CORE_PID_CONFIGURATION_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/recursive_lock.h"
#include "base/string_hash_map.h"
#include "base/xml/xml_handles.h"
#include "engine/core/obdii_pid_info.h"

// The display options of one PID.
struct PidOption {
    BaseString unique_id;
    uint32_t unit_system = 0;  // 0 metric, 1 English
    uint32_t priority = 0;     // 1, 2 or 3; 0 not set
};

// The display name of a parameter type number ("Engine" for 110), "" for an unknown number.
const char* GetParameterTypeName(uint32_t parameterType);

class PidConfiguration {
public:
    PidConfiguration();
    PidConfiguration(const PidConfiguration&) = delete;
    PidConfiguration& operator=(const PidConfiguration&) = delete;
    virtual ~PidConfiguration();

    // Frees the table and the previous table, empties the selection (then selects SAE.RPM,
    // SAE.VSS, SAE.MAP, SAE.IAT and SAE.ECT when asked) and deletes every option. Does not set the modified flag.
    void Reset(bool selectDefaults);

    // The selection: a set of unique ids, compared exactly; its order is unspecified.
    StringArray GetSelectedPids() const;
    bool IsPidSelected(const BaseString& uniqueId) const;
    // Each sets the modified flag only when it changed the selection.
    void SelectPid(const BaseString& uniqueId);
    void DeselectPid(const BaseString& uniqueId);

    // The options, in the order they were first set.
    uint32_t GetPidOptionCount() const;
    // A copy of option index; an empty option (empty id, zeros) when index is at or past the
    // count, as it may be when another thread reset or reloaded the configuration between a
    // caller's count and its reads.
    PidOption GetPidOption(uint32_t index) const;
    // Overwrites the first option whose id equals option's without regard to letter case (its
    // id too), else appends a copy; always sets the modified flag.
    void SetPidOptions(const PidOption& option);

    // The PID information table.
    uint32_t GetPidInfoCount() const;
    // The table's record of the PID; else, when the current log file describes the PID, a
    // record made from that description (unique id, name, units and precisions, everything
    // else 0, so not supported); else false and the record untouched.
    bool GetPidInfo(const BaseString& uniqueId, ObdiiPidInfo& info) const;
    // Clears the record, then copies the row; false when there is no such row.
    bool GetPidInfoByIndex(int32_t row, ObdiiPidInfo& info) const;
    // The supported field of what GetPidInfo finds; false when it finds nothing.
    bool IsPidSupported(const BaseString& uniqueId) const;
    // The row of the PID in the table (the first row with that id), -1 when none.
    int32_t FindPidInfoIndex(const BaseString& uniqueId) const;
    // Takes ownership of records (an array from new[], or null with count 0), which becomes
    // the table. The table it replaces is kept until the next swap or Reset. Does not set the
    // modified flag.
    void SetPidInfoTable(uint32_t count, ObdiiPidInfo* records);

    // Resets without defaults, then reads a pid_config_data element (null: nothing). Every
    // child of selected_pid_list selects its text once, whatever its name; every child of
    // pid_config_list named pid_config in any letter case appends an option (missing numbers
    // read as 0). Does not set the modified flag.
    void LoadXml(XmlElementHandle element);
    // A new, unattached pid_config_data element; the caller links it under the configuration
    // element. Null only when the lock cannot be taken.
    XmlElementHandle SaveXml() const;

private:
    void FreeTables();
    void ClearOptions();
    void Select(const BaseString& uniqueId);

    RecursiveLock* lock_;
    ObdiiPidInfo* table_ = nullptr;
    uint32_t tableCount_ = 0;
    StringHashMap index_;  // unique id -> row, as a pointer-sized number
    ObdiiPidInfo* previousTable_ = nullptr;
    uint32_t previousCount_ = 0;
    StringHashMap selected_;  // unique id -> 0
    PtrArray options_;        // owned PidOption
};

#endif
