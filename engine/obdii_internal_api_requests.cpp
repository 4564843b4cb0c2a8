// The facade's requests: parameters, validation, logging and raw messages.
#include <cstring>

#include "adaptors/interface_base.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_message.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_scan_mode.h"
#include "engine/obdii_database.h"
#include "engine/obdii_script_host.h"

namespace {

// Level of the progress messages in this file. The list of supported PIDs in ValidateParameters is
// written only when the log level is above 2, that is from this level up.
const uint32_t kProgressLevel = 3;

// True for ISO 15765 with 11-bit or 29-bit identifiers. SendCustomMessage uses it to choose
// between a header of four bytes and one of three.
bool RequestsIsIsoTp(ObdiiProtocolCode protocol) {
    const uint32_t type = GetProtocolType(protocol);
    return type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit;
}

void CopyValue(const ObdiiPid& pid, ObdiiPidValue* value) {
    // A null record is allowed: the scan has been made, and the caller asked only for its result.
    if (!value) return;
    *value = pid.PidValue();
    // Set after the assignment above, which replaces the whole record and would overwrite it.
    value->UniqueId = pid.GetUniqueId();
}

// What a script PID comes to when the host has no script engine: nothing compiles.
ObdiiResultCode NoScriptEngine(const PidScriptInfo& info, BaseString* text) {
    if (info.PidScript.IsEmpty()) {
        if (text) text->AssignText("Error: script is empty!");
        return kObdiiScriptEmpty;
    }
    if (text) text->AssignText("No script engine is available.");
    return kObdiiScriptCompileError;
}

// The script PID the scan mode would log for this id (found as the scan mode finds it, without
// regard to case); null when the id names no script PID.
ObdiiPid* FindScriptPid(const ObdiiParameterSet* set, const BaseString& uniqueId) {
    const int32_t index = set->FindIndex(uniqueId.c_str());
    // A negative index means not found and must be ruled out before the cast, which would turn it
    // into a huge position.
    if (index < 0) return nullptr;
    ObdiiPid* pid = set->GetAt(static_cast<uint32_t>(index));
    return pid->GetParameterType() == ObdiiPid::kParameterTypeScript ? pid : nullptr;
}

}  // namespace

// ---- Parameters ----

ObdiiResultCode ObdiiInternalAPI::LoadParameterSet() {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    // The set is about to be emptied, and a running scan mode still points to the PIDs in it.
    if (context_->GetScanMode()) return kObdiiLoggingNotStopped;
    ObdiiParameterSet* set = context_->GetParameterSet();
    // Emptied before loading, so a second call replaces the parameters and does not add them
    // twice.
    set->Clear();
    // A system's parameter tables need not sit in the file that describes the system: every
    // loaded database reads the tables it has.
    for (uint32_t i = 0; i < GetSystemCount(); ++i) {
        ObdiiDiagnosticSystem* system = GetSystem(i);
        for (uint32_t k = 0; k < context_->GetDatabaseCount(); ++k) {
            // The first failing database ends the whole load, and nothing here takes back what
            // earlier ones have loaded.
            if (!context_->GetDatabase(k)->LoadParameterSet(system))
                return kObdiiParameterSetLoadError;
        }
    }
    return kObdiiSuccess;
}

uint32_t ObdiiInternalAPI::GetParameterCount() const {
    return context_->GetParameterSet()->GetCount();
}

ObdiiResultCode ObdiiInternalAPI::GetParameterInfo(const char* uniqueId, ObdiiPidInfo* info) const {
    // A null id is treated like an unknown one, so callers get one code for both.
    const ObdiiPid* pid = uniqueId ? context_->GetParameterSet()->Find(uniqueId) : nullptr;
    if (!pid) return kObdiiParameterNotFound;
    // With a null record the call serves as a test of whether the id exists.
    if (!info) return kObdiiSuccess;
    *info = ObdiiPidInfo();
    info->Supported = pid->IsSupported() ? 1 : 0;
    info->UnitSystem = pid->GetUnitSystem();
    // Types at or above the cap are all reported as the cap, so the record never carries a larger
    // number; smaller types pass through as they are.
    const uint32_t type = pid->GetParameterType();
    info->ParameterType =
        type >= ObdiiPidInfo::kParameterTypeCap ? ObdiiPidInfo::kParameterTypeCap : type;
    info->MetricPrecision = pid->GetMetricPrecision();
    info->EnglishPrecision = pid->GetEnglishPrecision();
    info->Priority = pid->GetPriority();
    ObdiiCopyPidInfoText(info->UniqueId, sizeof info->UniqueId, pid->GetUniqueId().c_str());
    ObdiiCopyPidInfoText(info->Name, sizeof info->Name, pid->GetName().c_str());
    ObdiiCopyPidInfoText(info->Category, sizeof info->Category, pid->GetCategory().c_str());
    ObdiiCopyPidInfoText(info->Manufacturer, sizeof info->Manufacturer,
                         pid->GetManufacturer().c_str());
    ObdiiCopyPidInfoText(info->EnglishUnits, sizeof info->EnglishUnits,
                         pid->GetEnglishUnits().c_str());
    ObdiiCopyPidInfoText(info->MetricUnits, sizeof info->MetricUnits,
                         pid->GetMetricUnits().c_str());
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::GetParameterInfoByIndex(uint32_t index,
                                                          ObdiiPidInfo* info) const {
    const ObdiiParameterSet* set = context_->GetParameterSet();
    if (index >= set->GetCount()) return kObdiiParameterIndexOutOfRange;
    // Goes through the PID's id, so the record is filled in one place only.
    return GetParameterInfo(set->GetAt(index)->GetUniqueId().c_str(), info);
}

ObdiiResultCode ObdiiInternalAPI::SetParameterSettings(const ObdiiPidInfo& info) {
    // The record comes from the GUI: its id may fill the field without a terminator.
    char id[ObdiiPidInfo::kUniqueIdSize + 1];
    // The count stops at the end of the field. A field without a terminator gives a length equal
    // to its size, and the terminator then goes into the one extra byte of the buffer.
    const size_t length = strnlen(info.UniqueId, sizeof info.UniqueId);
    std::memcpy(id, info.UniqueId, length);
    id[length] = '\0';
    ObdiiPid* pid = context_->GetParameterSet()->Find(id);
    if (!pid) return kObdiiParameterNotFound;
    // Only these four settings are taken from the record. Its name, category, units and support
    // flag are ignored, so a caller may send back a record it got from GetParameterInfo with just
    // these changed.
    pid->SetUnitSystem(info.UnitSystem);
    pid->SetMetricPrecision(info.MetricPrecision);
    pid->SetEnglishPrecision(info.EnglishPrecision);
    pid->SetPriority(info.Priority);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::SetParameterUnitSystem(const char* uniqueId,
                                                         uint32_t unitSystem) {
    ObdiiPid* pid = uniqueId ? context_->GetParameterSet()->Find(uniqueId) : nullptr;
    if (!pid) return kObdiiParameterNotFound;
    pid->SetUnitSystem(unitSystem);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::SetParameterPriority(const char* uniqueId, uint32_t priority) {
    ObdiiPid* pid = uniqueId ? context_->GetParameterSet()->Find(uniqueId) : nullptr;
    if (!pid) return kObdiiParameterNotFound;
    pid->SetPriority(priority);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::ScanParameter(const char* uniqueId, ObdiiPidValue* value,
                                                bool freezeFrame, uint32_t frameNumber) {
    if (!context_->GetInterface()) return kObdiiInterfaceNotConnected;
    ObdiiPid* pid = uniqueId ? context_->GetParameterSet()->Find(uniqueId) : nullptr;
    if (!pid) return kObdiiParameterNotFound;
    const ObdiiResultCode result = pid->ScanValue(freezeFrame, frameNumber);
    // The caller's record is written only after a successful scan; on failure it keeps its old
    // content.
    if (result == kObdiiSuccess) CopyValue(*pid, value);
    return result;
}

ObdiiResultCode ObdiiInternalAPI::ScanParameterByIndex(uint32_t index, ObdiiPidValue* value,
                                                       bool freezeFrame, uint32_t frameNumber) {
    const ObdiiParameterSet* set = context_->GetParameterSet();
    // An index out of range is reported as a parameter not found here, while
    // GetParameterInfoByIndex has a code of its own for it.
    if (index >= set->GetCount()) return kObdiiParameterNotFound;
    return ScanParameter(set->GetAt(index)->GetUniqueId().c_str(), value, freezeFrame, frameNumber);
}

ObdiiResultCode ObdiiInternalAPI::ScanParameterByDataId(const char* dataId, ObdiiPidValue* value) {
    if (!context_->GetInterface()) return kObdiiInterfaceNotConnected;
    const ObdiiParameterSet* set = context_->GetParameterSet();
    for (uint32_t i = 0; dataId && i < set->GetCount(); ++i) {
        ObdiiPid* pid = set->GetAt(i);
        if (pid->GetDataId().CompareNoCase(dataId) != 0) continue;
        // Several PIDs can share one data id, so a failed scan moves on to the next match. If the
        // first of two matches fails and the second answers, the second one's value is returned.
        // If both fail, the caller sees not found and not the scan's own code. A null id skips the
        // loop.
        if (pid->ScanValue(false, 0) != kObdiiSuccess) continue;
        CopyValue(*pid, value);
        return kObdiiSuccess;
    }
    return kObdiiParameterNotFound;
}

ObdiiResultCode ObdiiInternalAPI::ValidateParameters(uint32_t validationMode, void* userData) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    if (!context_->GetInterface()) return kObdiiInterfaceNotConnected;
    if (context_->GetScanMode()) return kObdiiLoggingNotStopped;
    const ObdiiEventCallbacks* callbacks = context_->GetEventCallbacks();
    ObdiiParameterSet* set = context_->GetParameterSet();
    PtrArray work;  // not owned
    // Validation walks a list of its own, so PIDs that fail the first pass can drop out while the
    // parameter set keeps them all.
    for (uint32_t i = 0; i < set->GetCount(); ++i) work.Add(set->GetAt(i));
    auto pidAt = [&work](uint32_t i) { return static_cast<ObdiiPid*>(*work.ItemPtr(i)); };

    // The index moves on only when a PID passes. Removing one shifts the next into the same
    // position, and a step forward would then skip it.
    for (uint32_t i = 0; i < work.Count();) {
        ObdiiPid* pid = pidAt(i);
        // The first pass covers 0 to 90 percent of what is left in the list. With 10 PIDs and i at
        // 5 it reports 45; had one already been removed, the count would be 9 and the report 50.
        // The count cannot be zero inside the loop.
        const double percent = static_cast<double>(i) / work.Count() * 90.0;
        // A zero from the callback ends this pass only; the second pass asks again before its
        // first PID.
        if (callbacks->ReportValidationProgress(&pid->GetUniqueId(), percent, userData) == 0) break;
        pid->CompileScripts();
        pid->SetValidationMode(validationMode);
        ObdiiLog(kProgressLevel, "Performing primary validation for PID: %s",
                 pid->GetUniqueId().c_str());
        if (pid->PrimaryValidate() != kObdiiSuccess) {
            ObdiiLog(kProgressLevel,
                     "Primary validation failed, removing PID from secondary validation list!");
            work.RemoveAt(i);
            continue;
        }
        ++i;
    }
    for (uint32_t i = 0; i < work.Count(); ++i) {
        ObdiiPid* pid = pidAt(i);
        // The second pass covers the last tenth: with 8 PIDs left and i at 4 it reports 95.
        const double percent = static_cast<double>(i) / work.Count() * 10.0 + 90.0;
        if (callbacks->ReportValidationProgress(&pid->GetUniqueId(), percent, userData) == 0) break;
        if (!pid->IsSupported()) continue;
        pid->SetValidationMode(validationMode);
        ObdiiLog(kProgressLevel, "Performing secondary validation for PID: %s",
                 pid->GetUniqueId().c_str());
        // The return value is not used, because the outcome is read from IsSupported just below.
        pid->SecondaryValidate();
        ObdiiLog(kProgressLevel,
                 pid->IsSupported() ? "PID: %s is supported!" : "PID: %s is not supported!",
                 pid->GetUniqueId().c_str());
    }
    const BaseString none;
    // The closing report carries an empty id and is made even after a pass was ended early, so a
    // progress display reaches its end. Its answer is ignored.
    callbacks->ReportValidationProgress(&none, 100.0, userData);
    if (ObdiiGetLogLevel() > 2) {
        ObdiiLog(kProgressLevel, "Dumping supported PID list:");
        // Walks the full set and not the work list, so the support state of each PID decides
        // whether it is named.
        for (uint32_t i = 0; i < set->GetCount(); ++i) {
            if (set->GetAt(i)->IsSupported())
                ObdiiLog(kProgressLevel, "%s is supported!", set->GetAt(i)->GetUniqueId().c_str());
        }
    }
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::SavePidInfoXml(XmlElementHandle node) {
    context_->GetParameterSet()->WriteValidationXml(node);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::LoadPidInfoXml(XmlElementHandle node) {
    context_->GetParameterSet()->ReadValidationXml(node);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::RemovePidScripts() {
    // A scan mode keeps the PIDs it logs by pointer.
    if (context_->GetScanMode()) return kObdiiLoggingNotStopped;
    ObdiiParameterSet* set = context_->GetParameterSet();
    // Goes backwards because a removal shifts only the later entries, which have been visited
    // already. The test comes before the decrement, so with three PIDs the body sees 2, 1 and 0
    // and the unsigned index ends the loop without an underflow in the body.
    for (uint32_t i = set->GetCount(); i-- > 0;) {
        if (set->GetAt(i)->GetParameterType() == ObdiiPid::kParameterTypeScript) set->RemoveAt(i);
    }
    return kObdiiSuccess;
}

// ---- User script PIDs ----

ObdiiResultCode ObdiiInternalAPI::ParameterAddPidScript(const PidScriptInfo& info) {
    TracePidScriptInfo(info);
    ObdiiScriptHost* host = context_->GetScriptHost();
    ObdiiPid* pid = host->CreatePidScript(context_, info);
    // A null PID means that the host has no script engine, and the fallback then chooses the code
    // from whether the script is empty.
    if (!pid) return NoScriptEngine(info, nullptr);
    BaseString text;
    const ObdiiResultCode result = host->CompilePidScript(pid, &text);
    if (result != kObdiiSuccess) {
        // The PID belongs to this method until AddParameter gets it, so a script that does not
        // compile is deleted here and never enters the set.
        delete pid;
        return result;
    }
    context_->GetParameterSet()->AddParameter(pid);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::ParameterTestPidScript(const PidScriptInfo& info,
                                                         BaseString* text) {
    TracePidScriptInfo(info);
    BaseString discarded;
    if (!text) text = &discarded;
    ObdiiScriptHost* host = context_->GetScriptHost();
    ObdiiPid* pid = host->CreatePidScript(context_, info);
    if (!pid) return NoScriptEngine(info, text);
    const ObdiiResultCode result = host->TestPidScript(pid, text);
    // The PID exists for the test alone. It is deleted on either outcome and the parameter set is
    // not touched, so testing is possible while logging runs.
    delete pid;
    return result;
}

void ObdiiInternalAPI::TracePidScriptInfo(const PidScriptInfo& info) {
    ObdiiTrace("    UniqueId = %s", info.UniqueId.c_str());
    ObdiiTrace("    Name = %s", info.Name.c_str());
    ObdiiTrace("    Category = %s", info.Category.c_str());
    ObdiiTrace("    Manufacturer = %s", info.Manufacturer.c_str());
    ObdiiTrace("    EnglishUnits = %s", info.EnglishUnits.c_str());
    ObdiiTrace("    MetricUnits = %s", info.MetricUnits.c_str());
    ObdiiTrace("    Priority = %u", static_cast<unsigned>(info.Priority));
    ObdiiTrace("    EnglishPrecision = %u", static_cast<unsigned>(info.EnglishPrecision));
    ObdiiTrace("    MetricPrecision = %u", static_cast<unsigned>(info.MetricPrecision));
    // The script indented two tab stops under its heading, tabs written as eight blanks.
    BaseString script(info.PidScript);
    // The order matters. Carriage returns go first, each line break then gets its two tabs, the
    // first line gets them separately, and only then do all tabs become blanks, including those in
    // the script itself. For "a\r\nb" this gives two lines, each with sixteen blanks before its
    // letter. The caller's script stays as it was, since a copy is edited.
    script.Replace("\r", "");
    script.Replace("\n", "\n\t\t");
    script.PrependText("\t\t");
    script.Replace("\t", "        ");
    ObdiiTrace("    PidScript:\n%s", script.c_str());
}

// ---- Logging ----

ObdiiResultCode ObdiiInternalAPI::StartLogging(uint32_t loggingMode, const StringArray& uniqueIds) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    if (!context_->GetInterface()) return kObdiiInterfaceNotConnected;
    if (context_->GetScanMode()) return kObdiiLoggingAlreadyStarted;
    // A copy, because required PIDs are appended below and the caller's list must not change.
    StringArray work(uniqueIds);
    // The list grows while it is walked, so that the PIDs required by appended script PIDs
    // are followed too; an id is appended only when the list lacks it, so the walk ends.
    ObdiiScriptHost* host = context_->GetScriptHost();
    const ObdiiParameterSet* set = context_->GetParameterSet();
    // The count is read again on each turn. If script A requires script B and B requires C, the
    // list grows from A to A, B and then to A, B, C before the walk ends.
    for (uint32_t i = 0; i < work.Count(); ++i) {
        ObdiiPid* pid = FindScriptPid(set, *work.Item(i));
        if (!pid) continue;
        StringArray required;
        // Scripts name their required PIDs by being run. When that fails, the script adds no ids
        // but stays in the list itself.
        if (host->FindRequiredPids(pid, &required) == kObdiiSuccess) {
            for (uint32_t k = 0; k < required.Count(); ++k) {
                const BaseString& id = *required.Item(k);
                if (work.Find(id, nullptr, false)) continue;
                work.Add(id);
                ObdiiLog(kProgressLevel,
                         "Automatically data logging PID %s which is required by script %s.",
                         id.c_str(), pid->GetUniqueId().c_str());
            }
        }
        // Every session starts with empty stores, also after the run just made.
        host->ClearPidScriptData(pid);
    }
    // Appended ids are checked one by one, so this is for repeats in the caller's own list.
    work.RemoveDuplicates(false);
    ObdiiScanMode* scanMode = CreateObdiiScanMode(context_, loggingMode);
    if (!scanMode) return kObdiiUnsupportedScanMode;
    // Installed before it starts, so IsLogging is already true and a second StartLogging is
    // refused while the start is under way.
    context_->SetScanMode(scanMode);
    ObdiiResultCode result = scanMode->Start(work);
    if (result == kObdiiSuccess) result = StartAuxInputsLogging();
    // Covers a failure of the scan mode as well as of an auxiliary input. Taking the scan mode out
    // again makes IsLogging false, so a later StartLogging is not refused as already started.
    if (result != kObdiiSuccess) {
        context_->SetScanMode(nullptr);
        return result;
    }
    // Plugins come last and get the extended list, with the ids that scripts required and without
    // repeats.
    return StartPluginLogging(work);
}

ObdiiResultCode ObdiiInternalAPI::StopLogging() {
    ObdiiScanMode* scanMode = context_->GetScanMode();
    if (!scanMode) return kObdiiLoggingNotStarted;
    ObdiiResultCode result = scanMode->Stop();
    // The scan mode stops while it is still installed and is not used after this line. It is
    // removed even when stopping failed, so a new session can be started.
    context_->SetScanMode(nullptr);
    // The result is handed from step to step: with no inputs and no plugins called, the caller
    // gets the scan mode's code.
    result = StopAuxInputsLogging(result);
    result = CallPlugins(ObdiiPluginHost::kLoggingStop, result);
    return result;
}

ObdiiResultCode ObdiiInternalAPI::PauseLogging() {
    ObdiiScanMode* scanMode = context_->GetScanMode();
    if (!scanMode) return kObdiiLoggingNotStarted;
    ObdiiResultCode result = scanMode->Pause();
    // Pausing gives up at the first failure, unlike stopping, which goes through all its steps.
    // The plugins hear of a pause only when the scan mode and the inputs have paused.
    if (result != kObdiiSuccess) return result;
    result = PauseAuxInputsLogging();
    if (result != kObdiiSuccess) return result;
    result = CallPlugins(ObdiiPluginHost::kLoggingPause, result);
    return result;
}

ObdiiResultCode ObdiiInternalAPI::ResumeLogging() {
    ObdiiScanMode* scanMode = context_->GetScanMode();
    if (!scanMode) return kObdiiLoggingNotStarted;
    ObdiiResultCode result = scanMode->Resume();
    if (ResumeAuxInputsLogging(&result)) return result;  // an input failed
    result = CallPlugins(ObdiiPluginHost::kLoggingResume, result);
    return result;
}

// The existence of a scan mode is the whole logging state. Pausing leaves it in place, so a paused
// session still counts as logging.
bool ObdiiInternalAPI::IsLogging() const { return context_->GetScanMode() != nullptr; }

int64_t ObdiiInternalAPI::GetLoggingStartTime() const {
    const ObdiiScanMode* scanMode = context_->GetScanMode();
    // Zero stands for no session.
    return scanMode ? scanMode->GetStartTime() : 0;
}

// ---- Raw messages ----

ObdiiResultCode ObdiiInternalAPI::SendCustomMessage(uint32_t length, const uint8_t* bytes) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    ObdiiInterface* interface = context_->GetInterface();
    if (!interface) return kObdiiInterfaceNotConnected;
    const ObdiiProtocolCode protocol = interface->GetCurrentProtocol();
    const uint32_t headerLength = RequestsIsIsoTp(protocol) ? 4 : 3;
    const uint32_t count = length & 0xFF;
    // There must be a full header and at least one data byte, so the shortest message has 5 bytes
    // on ISO 15765 and 4 on other protocols. Without this test the subtraction below could wrap
    // around.
    if (count < headerLength + 1 || !bytes) return kObdiiMessageTooShort;
    ObdiiMessage message;
    // The header goes in first because the ECU address and the message type are derived from it
    // further down. Of 7 bytes on ISO 15765, 4 become the header and 3 the data; on other
    // protocols the split is 3 and 4.
    message.SetHeaderBytes(headerLength, bytes);
    message.SetDataBytes(count - headerLength, bytes + headerLength);
    message.SetValidProtocolsFromCode(protocol);
    message.SetEcuAddressFromHeaderBytes(protocol);
    message.SetMessageTypeFromHeaderBytes(protocol);
    return interface->SendObdiiMessage(message, false) ? kObdiiSuccess : kObdiiCommunicationError;
}

ObdiiResultCode ObdiiInternalAPI::SendJ1979Message(uint8_t mode, uint8_t pid) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    ObdiiInterface* interface = context_->GetInterface();
    if (!interface) return kObdiiInterfaceNotConnected;
    // The message is built from mode and PID alone, so the length and header checks of
    // SendCustomMessage have no counterpart here.
    ObdiiJ1979Message message(mode, pid);
    message.SetValidProtocolsFromCode(interface->GetCurrentProtocol());
    return interface->SendObdiiMessage(message, true) ? kObdiiSuccess : kObdiiCommunicationError;
}
