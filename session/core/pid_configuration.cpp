/*
 * Keeps three stores under one lock: the set of selected ids, an array of owned options, and the
 * record table with a hash from id to row. The lock is recursive because public methods call one
 * another while holding it, so a lookup and the read that follows it see the same table. When the
 * lock cannot be taken, a query returns a neutral result (false, 0, -1, null or an empty value)
 * and a change is not made. User edits raise the modified flag, while Reset, LoadXml and
 * SetPidInfoTable leave it alone.
 */
#include "session/core/pid_configuration.h"

#include <cstdint>
#include <cstring>
#include <strings.h>

#include "base/xml/xml_helper_api.h"
#include "session/core/configuration_modified.h"
#include "session/core/current_log_pid_info.h"

namespace {

// Reset(true) inserts these straight into the selection instead of going through SelectPid, so a
// fresh default selection does not count as a user's change.
const char* const kDefaultPids[] = {"SAE.RPM", "SAE.VSS", "SAE.MAP", "SAE.IAT", "SAE.ECT"};

const char kPidConfigElement[] = "pid_config_data";
const char kVehiclePidInfo[] = "vehicle_pid_info_v1";
const char kSelectedPidList[] = "selected_pid_list";
const char kSelectedPid[] = "pid";
const char kPidConfigList[] = "pid_config_list";
const char kPidConfig[] = "pid_config";
const char kUniqueId[] = "unique_id";
const char kUnitSystem[] = "unit_system";
const char kPriority[] = "priority";

struct ParameterTypeName {
    uint32_t type;
    const char* name;
};

const ParameterTypeName kParameterTypeNames[] = {
    {2, "Script"},   {3, "Plugin"},          {100, "Generic"},
    {110, "Engine"}, {111, "Transmission"},  {112, "ABS"},
    {113, "Airbag"}, {114, "Tire Pressure"}, {115, "Generic Electronics"},
    {116, "4x4"},    {117, "Fuel Pump"},     {118, "Hybrid"},
    {119, "GPS"},    {10000, "Aux Input"},
};

}  // namespace

// Scans the table from the top, so its order does not matter: 111 stops at the fifth entry and
// gives "Transmission", while 1 runs off the end and gives "". The result is never null and points
// to static text, so callers neither check nor free it.
const char* GetParameterTypeName(uint32_t parameterType) {
    for (const ParameterTypeName& entry : kParameterTypeNames) {
        if (entry.type == parameterType) return entry.name;
    }
    return "";
}

PidConfiguration::PidConfiguration() : lock_(CreateRecursiveLock(1)) {}

// Reset takes the lock itself, so the lock has to be freed last.
PidConfiguration::~PidConfiguration() {
    Reset(false);
    FreeLockMember(&lock_);
}

// Takes no lock; Reset calls it with the lock held. The index is cleared along with the table
// because its values are row numbers into that table: a stale entry would make GetPidInfo stop at
// a missing row instead of asking the current log.
void PidConfiguration::FreeTables() {
    delete[] table_;
    table_ = nullptr;
    tableCount_ = 0;
    index_.Clear();
    delete[] previousTable_;
    previousTable_ = nullptr;
    previousCount_ = 0;
}

void PidConfiguration::ClearOptions() {
    for (uint32_t i = 0; i < options_.Count(); ++i) {
        // The array stores untyped pointers, so each one is cast back before delete, which then
        // also destroys the option's id string. This must come before the storage is freed, as the
        // array holds the only pointers to the options.
        delete static_cast<PidOption*>(*options_.ItemPtr(i));
    }
    options_.FreeStorage();
}

// Used by LoadXml in place of SelectPid, since loading must not raise the modified flag. The check
// keeps an id that occurs twice in the element from being inserted twice.
void PidConfiguration::Select(const BaseString& uniqueId) {
    if (!IsPidSelected(uniqueId)) selected_.Insert(uniqueId, nullptr);
}

void PidConfiguration::Reset(bool selectDefaults) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    FreeTables();
    selected_.Clear();
    if (selectDefaults) {
        for (const char* id : kDefaultPids) selected_.Insert(id, nullptr);
    }
    ClearOptions();
}

StringArray PidConfiguration::GetSelectedPids() const {
    StringArray ids;
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return ids;
    uint32_t bucket = 0;
    uint32_t position = 0;
    BaseString id;
    // Bucket and position form the cursor of the walk. The lock stays held until the loop ends, so
    // no other thread can insert or remove ids under the cursor.
    for (bool more = selected_.First(bucket, position, nullptr, &id); more;
         more = selected_.Next(bucket, position, nullptr, &id)) {
        ids.Add(id);
    }
    return ids;
}

bool PidConfiguration::IsPidSelected(const BaseString& uniqueId) const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    return selected_.Find(uniqueId, nullptr);
}

void PidConfiguration::SelectPid(const BaseString& uniqueId) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    if (IsPidSelected(uniqueId)) return;
    selected_.Insert(uniqueId, nullptr);
    SetConfigurationModified(true);
}

void PidConfiguration::DeselectPid(const BaseString& uniqueId) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    if (!IsPidSelected(uniqueId)) return;
    selected_.Remove(uniqueId);
    SetConfigurationModified(true);
}

uint32_t PidConfiguration::GetPidOptionCount() const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return 0;
    return options_.Count();
}

PidOption PidConfiguration::GetPidOption(uint32_t index) const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return PidOption();
    if (index >= options_.Count()) return PidOption();
    return *static_cast<const PidOption*>(*options_.ItemPtr(index));
}

// The search ignores case, unlike the selection, which compares ids exactly. With "SAE.RPM" stored
// at index 0, setting "sae.rpm" stops at i = 0 and replaces that option, id included; setting
// "SAE.VSS" runs to i = Count() and appends a copy that the array then owns.
void PidConfiguration::SetPidOptions(const PidOption& option) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    uint32_t i = 0;
    while (i < options_.Count() &&
           static_cast<PidOption*>(*options_.ItemPtr(i))
                   ->unique_id.CompareNoCase(option.unique_id.Text()) != 0) {
        ++i;
    }
    if (i < options_.Count()) {
        *static_cast<PidOption*>(*options_.ItemPtr(i)) = option;
    } else {
        options_.Add(new PidOption(option));
    }
    SetConfigurationModified(true);
}

uint32_t PidConfiguration::GetPidInfoCount() const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return 0;
    return tableCount_;
}

bool PidConfiguration::GetPidInfo(const BaseString& uniqueId, ObdiiPidInfo& info) const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    // The outer lock spans both the lookup and the read, so the row number cannot be outdated by a
    // table swap in between.
    int32_t row = FindPidInfoIndex(uniqueId);
    if (row >= 0) return GetPidInfoByIndex(row, info);

    LogPidInfo description;
    if (!GetCurrentLogPidInfo(uniqueId.Text(), description)) return false;
    // Cleared only after the log lookup has succeeded, so a failed call leaves the caller's record
    // as it was. Clearing also leaves Supported at 0, which is why IsPidSupported is false for a
    // PID known only from the log.
    info = ObdiiPidInfo();
    info.MetricPrecision = description.metric_precision;
    info.EnglishPrecision = description.english_precision;
    ObdiiCopyPidInfoText(info.UniqueId, sizeof(info.UniqueId), description.unique_id.Text());
    ObdiiCopyPidInfoText(info.Name, sizeof(info.Name), description.name.Text());
    ObdiiCopyPidInfoText(info.EnglishUnits, sizeof(info.EnglishUnits),
                         description.english_units.Text());
    ObdiiCopyPidInfoText(info.MetricUnits, sizeof(info.MetricUnits),
                         description.metric_units.Text());
    return true;
}

bool PidConfiguration::GetPidInfoByIndex(int32_t row, ObdiiPidInfo& info) const {
    // Clears the record before taking the lock, so it is blank on every false return, including a
    // failed lock.
    info = ObdiiPidInfo();
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    if (row < 0 || static_cast<uint32_t>(row) >= tableCount_) return false;
    info = table_[row];
    return true;
}

bool PidConfiguration::IsPidSupported(const BaseString& uniqueId) const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    ObdiiPidInfo info;
    return GetPidInfo(uniqueId, info) && info.Supported != 0;
}

int32_t PidConfiguration::FindPidInfoIndex(const BaseString& uniqueId) const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return -1;
    void* row = nullptr;
    // Row 0 is stored as a null pointer, so only the result of Find tells a hit on the first row
    // from a missing id; testing the pointer would lose that row.
    if (!index_.Find(uniqueId, &row)) return -1;
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(row));
}

// Keeps one generation back. If A is the previous table and B the current one, passing C deletes
// A, makes B the previous table and C the current one. The array must come from new[], as it is
// later released with delete[].
void PidConfiguration::SetPidInfoTable(uint32_t count, ObdiiPidInfo* records) {
    // A null array with a nonzero count would otherwise be read by the index loop below.
    if (records == nullptr) count = 0;
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    delete[] previousTable_;
    previousTable_ = table_;
    previousCount_ = tableCount_;
    table_ = records;
    tableCount_ = count;
    // The old row numbers refer to the replaced table, so the index is rebuilt from nothing for
    // the new one.
    index_.Clear();
    for (uint32_t row = 0; row < count; ++row) {
        index_.Insert(table_[row].UniqueId, reinterpret_cast<void*>(static_cast<uintptr_t>(row)));
    }
}

void PidConfiguration::LoadXml(XmlElementHandle element) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    // This also frees the PID information table, which the element does not carry, so lookups find
    // no table rows after a load until SetPidInfoTable is called again.
    Reset(false);
    XmlElementHandle list = XmlFindChildElement(element, kSelectedPidList);
    for (XmlElementHandle child = XmlGetFirstChildElement(list); child != nullptr;
         child = XmlGetNextSiblingElement(list, child)) {
        Select(XmlGetElementText(child));
    }
    list = XmlFindChildElement(element, kPidConfigList);
    for (XmlElementHandle child = XmlGetFirstChildElement(list); child != nullptr;
         child = XmlGetNextSiblingElement(list, child)) {
        if (strcasecmp(XmlGetElementName(child), kPidConfig) != 0) continue;
        // Appended without looking for an earlier option of the same id, so repeated entries in
        // the element stay separate; SetPidOptions later overwrites the first of them.
        PidOption* option = new PidOption;
        option->unique_id = XmlGetChildText(child, kUniqueId);
        option->unit_system = XmlGetChildUInt32(child, kUnitSystem);
        option->priority = XmlGetChildUInt32(child, kPriority);
        options_.Add(option);
    }
}

// Holds the lock over both lists, with GetSelectedPids taking it again inside, so the saved
// selection and options belong to the same moment. The ids are written in the hash map's order,
// which need not match the order they were selected in.
XmlElementHandle PidConfiguration::SaveXml() const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return nullptr;
    XmlElementHandle element = XmlCreateElement(kPidConfigElement);
    XmlSetChildText(element, kVehiclePidInfo, "");
    XmlElementHandle list = XmlAddChildElement(element, kSelectedPidList);
    StringArray ids = GetSelectedPids();
    for (uint32_t i = 0; i < ids.Count(); ++i) {
        XmlAddChildElementWithText(list, kSelectedPid, ids.Item(i)->Text());
    }
    list = XmlAddChildElement(element, kPidConfigList);
    for (uint32_t i = 0; i < options_.Count(); ++i) {
        const PidOption* option = static_cast<const PidOption*>(*options_.ItemPtr(i));
        XmlElementHandle entry = XmlAddChildElement(list, kPidConfig);
        XmlSetChildText(entry, kUniqueId, option->unique_id.Text());
        XmlSetChildUInt32(entry, kUnitSystem, option->unit_system);
        XmlSetChildUInt32(entry, kPriority, option->priority);
    }
    return element;
}
