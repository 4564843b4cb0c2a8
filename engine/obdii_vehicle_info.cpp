/*
 * Stores what the base reader finds in a module-information document and offers two reads for the
 * whole vehicle. The base class calls the Record overrides as answers come in, and they ask
 * GetDocument where to write: target_ while a ReadVin with a target runs, the context's document
 * otherwise. ReadVehicleVin works on a local document and so leaves the context's results alone,
 * while ReadVehicleModuleInfo empties the context's document before the systems read.
 */
#include "engine/obdii_vehicle_info.h"

#include "adaptors/interface_base.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_services.h"
#include "engine/core/obdii_translate.h"
#include "engine/obdii_vehicle.h"
#include "storage/vehicle_info_xml.h"

ObdiiVehicleInfo::ObdiiVehicleInfo(ObdiiLibraryContext* context)
    : ObdiiVehicleInfoReader(context), target_(nullptr) {}

ObdiiVehicleInfo::~ObdiiVehicleInfo() = default;

VehicleModuleInfoXml* ObdiiVehicleInfo::GetContextDocument(ObdiiLibraryContext* context) {
    if (context == nullptr) return nullptr;
    if (context->GetModuleInfo() == nullptr) context->SetModuleInfo(new VehicleModuleInfoXml);
    return context->GetModuleInfo();
}

VehicleModuleInfoXml* ObdiiVehicleInfo::GetDocument() const {
    return target_ != nullptr ? target_ : GetContextDocument(GetContext());
}

ObdiiResultCode ObdiiVehicleInfo::ReadVin(ObdiiDiagnosticSystem* system,
                                          VehicleModuleInfoXml* target) {
    // Set only around the base call, whose early returns all come back here, so target_ is null
    // again before the caller's document can go away.
    target_ = target;
    const ObdiiResultCode result = ObdiiVehicleInfoReader::ReadVin(system);
    target_ = nullptr;
    return result;
}

void ObdiiVehicleInfo::RecordEcu(uint32_t ecuAddress) {
    VehicleModuleInfoXml* document = GetDocument();
    // An ECU already listed keeps its first name and protocol, however many requests it answers.
    if (document == nullptr || document->HasEcu(ecuAddress)) return;
    BaseString name;
    if (CurrentSystem() != nullptr) {
        CurrentSystem()->GetModuleName(ecuAddress, &name);
    } else {
        name = ObdiiTranslateText("Unknown Module");
    }
    ObdiiInterface* link = Interface();
    document->AddEcu(ecuAddress, name, link != nullptr ? link->GetCurrentProtocol() : 0);
}

void ObdiiVehicleInfo::RecordEcuData(uint32_t ecuAddress, uint32_t dataType, const char* name,
                                     const BaseString& value) {
    VehicleModuleInfoXml* document = GetDocument();
    if (document == nullptr) return;
    // Lists the ECU before an item is filed under it, so a value may come from an address that no
    // detection has recorded.
    RecordEcu(ecuAddress);
    document->AddEcuDataInfo(ecuAddress, dataType, BaseString(name), value);
}

uint32_t ObdiiVehicleInfo::GetRecordedEcuCount() const {
    VehicleModuleInfoXml* document = GetDocument();
    return document != nullptr ? document->GetEcuCount() : 0;
}

bool ObdiiVehicleInfo::FindFirstVin(VehicleModuleInfoXml* document, BaseString* vin) {
    for (uint32_t e = 0; e < document->GetEcuCount(); ++e) {
        const uint32_t address = document->GetEcuAddress(e);
        for (uint32_t i = 0; i < document->GetEcuDataInfoCount(address); ++i) {
            uint32_t kind = 0;
            BaseString name;
            BaseString value;
            if (document->GetEcuDataInfo(address, i, kind, name, value) && kind == kDataVin) {
                vin->AssignString(value);
                return true;
            }
        }
    }
    return false;
}

ObdiiResultCode ObdiiVehicleInfo::ReadVehicleVin(ObdiiLibraryContext* context, BaseString* vin) {
    vin->Clear();
    const ObdiiResultCode check = ObdiiCheckLinkAndSystem(context);
    if (check != kObdiiSuccess) return check;
    VehicleModuleInfoXml document;
    ObdiiVehicleInfo info(context);
    // The result is not needed: the base read gives 0 even when no method found a VIN, so only the
    // document can tell.
    info.ReadVin(context->GetVehicle()->GetDiagnosticSystem(0), &document);
    return FindFirstVin(&document, vin) ? kObdiiSuccess : kObdiiNoResponse;
}

ObdiiResultCode ObdiiVehicleInfo::ReadVehicleModuleInfo(ObdiiLibraryContext* context) {
    const ObdiiResultCode check = ObdiiCheckLinkAndSystem(context);
    if (check != kObdiiSuccess) return check;
    // Emptied after the check, so a missing interface or system leaves the earlier results in
    // place.
    GetContextDocument(context)->Clear();
    ObdiiVehicle* vehicle = context->GetVehicle();
    for (uint32_t i = 0; i < vehicle->GetDiagnosticSystemCount(); ++i) {
        ObdiiDiagnosticSystem* system = vehicle->GetDiagnosticSystem(i);
        // The system's result is dropped, so one that fails does not keep the next from being
        // read.
        if (system->IsUsable()) system->ReadEcuInformation();
    }
    return kObdiiSuccess;
}
