// The facade's diagnostic requests: vehicle information and modules, trouble codes and their
// descriptions, readiness monitors and oxygen sensors.
#include <vector>

#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_dtc.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_o2_service.h"
#include "engine/obdii_vehicle_info.h"
#include "engine/obdii_database.h"
#include "storage/vehicle_info_xml.h"

// ---- Vehicle information and modules ----

ObdiiResultCode ObdiiInternalAPI::ReadVin(BaseString* vin) {
    // Stands in for a null argument, so the read runs the same way when the caller does not want
    // the text.
    BaseString scratch;
    if (!vin) vin = &scratch;
    // Emptied before the vehicle check, so a refused call leaves an empty string and not the VIN
    // of an earlier read.
    vin->Clear();
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    return ObdiiVehicleInfo::ReadVehicleVin(context_, vin);
}

ObdiiResultCode ObdiiInternalAPI::ReadModuleInfo() {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    return ObdiiVehicleInfo::ReadVehicleModuleInfo(context_);
}

uint32_t ObdiiInternalAPI::GetModuleCount() const {
    const VehicleModuleInfoXml* modules = context_->GetModuleInfo();
    // The context may hold no module info. The module getters then answer with zero or an empty
    // name, so callers can loop up to this count without a check of their own.
    return modules ? modules->GetEcuCount() : 0;
}

uint32_t ObdiiInternalAPI::GetModule(uint32_t index) const {
    const VehicleModuleInfoXml* modules = context_->GetModuleInfo();
    return modules ? modules->GetEcuAddress(index) : 0;
}

const BaseString& ObdiiInternalAPI::GetModuleName(BaseString* name, uint32_t index) const {
    // The method returns a reference, so the null case needs an object that outlives the call.
    static const BaseString kNone;
    if (!name) return kNone;
    const VehicleModuleInfoXml* modules = context_->GetModuleInfo();
    *name = modules ? modules->GetEcuName(index) : BaseString();
    return *name;
}

uint32_t ObdiiInternalAPI::GetModuleDataCount(uint32_t ecuAddress) const {
    const VehicleModuleInfoXml* modules = context_->GetModuleInfo();
    return modules ? modules->GetEcuDataInfoCount(ecuAddress) : 0;
}

ObdiiResultCode ObdiiInternalAPI::GetModuleData(uint32_t ecuAddress, uint32_t index,
                                                uint32_t* dataType, BaseString* name,
                                                BaseString* value) {
    VehicleModuleInfoXml* modules = context_->GetModuleInfo();
    // The lookup fills locals first. The caller's variables are therefore written only on success,
    // and each of the three may be null.
    uint32_t kind = 0;
    BaseString itemName;
    BaseString itemValue;
    // Absent module info and an index or address without an entry give the same result code.
    if (!modules || !modules->GetEcuDataInfo(ecuAddress, index, kind, itemName, itemValue))
        return kObdiiModuleInfoValueNotFound;
    if (dataType) *dataType = kind;
    if (name) *name = itemName;
    if (value) *value = itemValue;
    return kObdiiSuccess;
}

// ---- Trouble codes ----

namespace {

// Runs the read on every usable system: 0 when one of them read its codes, otherwise the
// first failure (80 when no system is usable).
template <typename Read>
ObdiiResultCode ReadOnUsableSystems(const std::vector<ObdiiDiagnosticSystem*>& systems, Read read) {
    // This code survives only when no system is usable, since the first failed read replaces it.
    ObdiiResultCode failure = kObdiiInvalidDiagnosticSystem;
    bool failed = false;
    bool read_any = false;
    for (ObdiiDiagnosticSystem* system : systems) {
        if (!system->IsUsable()) continue;
        const ObdiiResultCode result = read(system);
        // A success does not end the loop, so the remaining usable systems are read too. If the
        // first read fails with code A, the second succeeds and the third fails, the answer is
        // success; if all three fail with A, B and C, the answer is A.
        if (result == kObdiiSuccess) {
            read_any = true;
        } else if (!failed) {
            failure = result;
            failed = true;
        }
    }
    return read_any ? kObdiiSuccess : failure;
}

}  // namespace

// The vector borrows the pointers for one round of reads; nothing here deletes the systems.
std::vector<ObdiiDiagnosticSystem*> ObdiiInternalAPI::Systems() const {
    std::vector<ObdiiDiagnosticSystem*> systems;
    for (uint32_t i = 0; i < GetSystemCount(); ++i) systems.push_back(GetSystem(i));
    return systems;
}

ObdiiResultCode ObdiiInternalAPI::ScanCurrentTroubleCodes() {
    if (!IsConnected()) return kObdiiInterfaceNotConnected;
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    // Emptied only after both checks, so a refused scan keeps the codes found before it. Every
    // permitted scan starts from an empty list, even if its reads then fail.
    context_->GetDtcList()->Clear();
    return ReadOnUsableSystems(Systems(), [](ObdiiDiagnosticSystem* system) {
        return system->ReadTroubleCodes();
    });
}

ObdiiResultCode ObdiiInternalAPI::ScanPendingTroubleCodes() {
    if (!IsConnected()) return kObdiiInterfaceNotConnected;
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    // The pending scan uses the same list as the current one, so GetTroubleCode answers for
    // whichever scan ran last. A caller that needs both sets must copy the first before starting
    // the second.
    context_->GetDtcList()->Clear();
    return ReadOnUsableSystems(Systems(), [](ObdiiDiagnosticSystem* system) {
        return system->ReadPendingTroubleCodes();
    });
}

ObdiiResultCode ObdiiInternalAPI::ClearTroubleCodes() {
    if (!IsConnected()) return kObdiiInterfaceNotConnected;
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    for (uint32_t i = 0; i < GetSystemCount(); ++i) {
        // Clearing goes by the same test as the scans, so a system that is not usable is sent
        // nothing.
        if (GetSystem(i)->IsUsable()) GetSystem(i)->ClearTroubleCodes();
    }
    return kObdiiSuccess;
}

uint32_t ObdiiInternalAPI::GetTroubleCodeCount() const {
    return context_->GetDtcList()->GetCount();
}

ObdiiResultCode ObdiiInternalAPI::GetTroubleCode(uint32_t index, BaseString* code,
                                                 BaseString* description, uint32_t* status,
                                                 uint32_t* ecuAddress) {
    // Emptied first, so an index out of range or a code without a description leaves no older text
    // behind.
    if (description) description->Clear();
    if (index >= GetTroubleCodeCount()) return kObdiiIndexOutOfRange;
    const ObdiiDtc dtc = context_->GetDtcList()->GetAt(index);
    if (code) *code = dtc.GetCodeText();
    // The codes carry no status byte of their own.
    if (status) *status = 0;
    if (ecuAddress) *ecuAddress = dtc.GetEcuAddress();
    BaseString text;
    BaseString manufacturer;
    // The systems are asked in order and the first one that knows the code supplies the text. A
    // code that none of them knows is no error: the call succeeds with an empty description. The
    // manufacturer is fetched only because the lookup has a place for it.
    for (uint32_t i = 0; i < GetSystemCount(); ++i) {
        if (GetSystem(i)->GetTroubleCodeDescription(dtc.GetCodeText().c_str(), &text,
                                                    &manufacturer)) {
            if (description) *description = text;
            break;
        }
    }
    return kObdiiSuccess;
}

const char* ObdiiInternalAPI::GetTroubleCodeDescriptionHtml(const char* code,
                                                            const StringArray& manufacturers) {
    // One buffer for every call; the text stays valid until the next call.
    static BaseString html;
    html.Clear();
    // A null code skips the loop and gives an empty string, never a null pointer.
    for (uint32_t i = 0; code && i < context_->GetDatabaseCount(); ++i) {
        StringArray descriptions;
        StringArray rowManufacturers;
        if (!context_->GetDatabase(i)->LookupTroubleCodeByManufacturers(
                code, manufacturers, &descriptions, &rowManufacturers))
            continue;
        // Entry k of one array belongs with entry k of the other. When the manufacturer array is
        // shorter, the row is written with an empty manufacturer.
        for (uint32_t k = 0; k < descriptions.Count(); ++k) {
            const BaseString& text = *descriptions.Item(k);
            const BaseString& maker =
                k < rowManufacturers.Count() ? *rowManufacturers.Item(k) : BaseString();
            // A description listed under one manufacturer twice shows once.
            bool seen = false;
            // Text and manufacturer must both match an earlier row. The rows (text A, maker X),
            // (text A, maker Y) and (text A, maker X) give two table rows, because the third
            // repeats the first. The arrays are new for each database, so the comparison stays
            // within one database.
            for (uint32_t j = 0; j < k && !seen; ++j) {
                seen = descriptions.Item(j)->Compare(text.c_str()) == 0 &&
                       j < rowManufacturers.Count() &&
                       rowManufacturers.Item(j)->Compare(maker.c_str()) == 0;
            }
            if (seen) continue;
            html.AppendText("<tr><td><b>");
            html.AppendString(maker);
            html.AppendText("</b></td><td>");
            html.AppendString(text);
            html.AppendText("</td></tr>");
        }
    }
    return html.c_str();
}

const StringArray& ObdiiInternalAPI::GetTroubleCodeManufacturers(StringArray* list) const {
    static const StringArray kNone;
    if (!list) return kNone;
    list->Clear();
    for (uint32_t i = 0; i < context_->GetDatabaseCount(); ++i)
        list->AppendAll(context_->GetDatabase(i)->GetTroubleCodeManufacturers());
    // Databases can name the same manufacturer, so the lists are joined first and repeats are
    // taken out once at the end.
    list->RemoveDuplicates(false);
    return *list;
}

// ---- Monitors and oxygen sensors ----

ObdiiResultCode ObdiiInternalAPI::ReadMonitorStatus(ObdiiMonitorStatus* status) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    // Gives the service a real record to fill when the caller passes null and wants only the
    // result code.
    ObdiiMonitorStatus scratch;
    return context_->GetO2Service()->ReadMonitorStatus(context_, status ? status : &scratch);
}

ObdiiResultCode ObdiiInternalAPI::ReadO2SensorsPresent(ObdiiO2SensorLocations* locations) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    ObdiiO2SensorLocations scratch;
    return context_->GetO2Service()->ReadO2SensorsPresent(context_,
                                                          locations ? locations : &scratch);
}

ObdiiResultCode ObdiiInternalAPI::ReadO2SensorTestResults(uint32_t bank, uint32_t sensor,
                                                          uint32_t layoutFlag,
                                                          ObdiiO2SensorTestResults* results) {
    ObdiiO2SensorTestResults scratch;
    return context_->GetO2Service()->ReadO2SensorTestResults(context_, bank, sensor, layoutFlag,
                                                             results ? results : &scratch);
}
