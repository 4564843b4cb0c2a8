/*
 * Builds the engine's long-lived services at construction and gives other engine objects one place
 * to reach them. The script engines are not made there: CreateScriptRuntimes sets them up in a
 * separate call, and the destructor tears down whatever still exists, after the objects that
 * depend on them. Auxiliary inputs and databases sit in untyped pointer lists that are filled,
 * searched and emptied here without deleting an entry. A small adapter answers script lookups from
 * whatever parameter set and vehicle the context holds at that moment.
 */
#include "engine/obdii_library_context.h"

#include "adaptors/aux/aux_input.h"
#include "adaptors/interface_base.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_dtc.h"
#include "engine/obdii_dtc_service.h"
#include "engine/obdii_o2_service.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_vehicle.h"
#include "engine/obdii_script_pid.h"
#include "storage/vehicle_info_xml.h"

namespace {

// Keeps only the context pointer and asks it again on every lookup, so no parameter set or vehicle
// pointer is cached here that could go stale. The context owns this object, which keeps the back
// pointer valid.
class ContextScriptLookup : public ObdiiPidScriptLookup {
public:
    explicit ContextScriptLookup(ObdiiLibraryContext* context) : context_(context) {}

    ObdiiScriptPid* FindPid(const char* uniqueId) override {
        ObdiiParameterSet* set = context_->GetParameterSet();
        return set != nullptr ? set->Find(uniqueId) : nullptr;
    }
    bool GetVehicleVariable(const char* name, BaseString* value) override {
        ObdiiVehicle* vehicle = context_->GetVehicle();
        // Without a selected vehicle the lookup fails and empties the caller's string, so a script
        // cannot mistake an old value for a current one. The output pointer may be null on this
        // path.
        if (vehicle == nullptr || !vehicle->IsSelected()) {
            if (value) value->Clear();
            return false;
        }
        return vehicle->GetVehicleVariableString(name, value);
    }

private:
    ObdiiLibraryContext* context_;
};

}  // namespace

ObdiiLibraryContext::ObdiiLibraryContext() : language_("EN"), scriptHost_(ObdiiGetScriptHost()) {
    dtcService_.Reset(new ObdiiDtcService);
    dtcList_.Reset(new ObdiiDtcList);
    // The parameter set receives the context while it is still being built: the O2 service, module
    // information, vehicle and script lookup are null at this point, so its constructor must not
    // rely on them.
    parameterSet_.Reset(new ObdiiParameterSet(this));
    o2Service_.Reset(new ObdiiO2Service);
    moduleInfo_.Reset(new VehicleModuleInfoXml);
    vehicle_.Reset(new ObdiiVehicle);
    scriptLookup_.Reset(new ContextScriptLookup(this));
    // The link layer's vehicle ping on a silent link pings the current diagnostic system.
    ObdiiInterface::SetDiagnosticSystemPing(&ObdiiDiagnosticSystem::PingForInterface);
}

ObdiiLibraryContext::~ObdiiLibraryContext() {
    // The scan mode goes first: it works on the parameter set. The parameter set's PIDs release
    // their compiled scripts in the script engines, so they go before the engines do.
    scanMode_.Reset();
    dataImport_.Reset();
    parameterSet_.Reset();
    DestroyScriptRuntimes();
}

void ObdiiLibraryContext::GetLanguage(BaseString* language) const {
    if (language) language->AssignString(language_);
}

void ObdiiLibraryContext::SetLanguage(const char* language) {
    // Null becomes an empty string; it does not bring back the initial "EN".
    language_.AssignText(language ? language : "");
}

void ObdiiLibraryContext::SetInterface(ObdiiInterface* interface) {
    interface_ = interface;
    // Responses and reconnect timing belong to the previous interface, so both are dropped. The
    // fresh LostLink has lost false and both times zero.
    responseList_.Clear();
    lostLink_ = LostLink();
}

ObdiiAuxInput* ObdiiLibraryContext::GetAuxInput(uint32_t index) const {
    // ItemPtr yields the address of the slot, hence the dereference before the cast. The cast back
    // from the untyped pointer is valid because AddAuxInput stores exactly this pointer type.
    return index < auxInputs_.Count() ? static_cast<ObdiiAuxInput*>(*auxInputs_.ItemPtr(index))
                                      : nullptr;
}

void ObdiiLibraryContext::AddAuxInput(ObdiiAuxInput* input) { auxInputs_.Add(input); }

ObdiiAuxInput* ObdiiLibraryContext::RemoveAuxInput(uint32_t index) {
    // The pointer is fetched before the slot goes away. With two inputs, index 2 returns null and
    // leaves the list unchanged.
    ObdiiAuxInput* input = GetAuxInput(index);
    if (index < auxInputs_.Count()) auxInputs_.RemoveAt(index);
    return input;
}

ObdiiAuxInput* ObdiiLibraryContext::FindAuxInputByType(uint32_t type) const {
    for (uint32_t i = 0; i < auxInputs_.Count(); ++i) {
        // Entries are used without a null check, so a null must not be added to the list.
        ObdiiAuxInput* input = GetAuxInput(i);
        if (input->GetAuxType() == type) return input;
    }
    return nullptr;
}

ObdiiDatabase* ObdiiLibraryContext::GetDatabase(uint32_t index) const {
    return index < databases_.Count() ? static_cast<ObdiiDatabase*>(*databases_.ItemPtr(index))
                                      : nullptr;
}

void ObdiiLibraryContext::AddDatabase(ObdiiDatabase* database) { databases_.Add(database); }

ObdiiDatabase* ObdiiLibraryContext::RemoveDatabase(uint32_t index) {
    // Same order as for auxiliary inputs: read the entry first, then remove it, so the caller gets
    // the pointer and can delete the database.
    ObdiiDatabase* database = GetDatabase(index);
    if (index < databases_.Count()) databases_.RemoveAt(index);
    return database;
}

ObdiiResultCode ObdiiLibraryContext::CreateScriptRuntimes() {
    ObdiiScriptHost* host = scriptHost_;
    // The chain stops at the first failure, and each step needs the handle written by the one
    // before it. Handles go straight into the members, so run DestroyScriptRuntimes before calling
    // this again or the old ones are overwritten and lost.
    if (!host->CreateRuntime(kScriptRuntimeBytes, &pidScriptRuntime_) ||
        !host->CreateEngineContext(pidScriptRuntime_, kScriptStackChunkBytes, &pidScriptEngine_) ||
        !host->CreatePidScriptContext(this, pidScriptEngine_, &pidScriptContext_) ||
        !host->CreateRuntime(kScriptRuntimeBytes, &publicScriptRuntime_) ||
        !host->CreateEngineContext(publicScriptRuntime_, kScriptStackChunkBytes,
                                   &publicScriptEngine_) ||
        !host->CreatePublicScriptContext(this, publicScriptEngine_, &publicScriptContext_))
        return kObdiiScriptEngineInitFailed;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiLibraryContext::DestroyScriptRuntimes() {
    ObdiiScriptHost* host = scriptHost_;
    // Teardown reverses creation on each side: context object, engine, then runtime. Clearing each
    // member makes a partly built set and a repeated call harmless, which matters because the
    // destructor calls this too.
    if (pidScriptContext_) host->DestroyPidScriptContext(pidScriptContext_);
    pidScriptContext_ = nullptr;
    if (pidScriptEngine_) host->DestroyEngineContext(pidScriptEngine_);
    pidScriptEngine_ = nullptr;
    if (pidScriptRuntime_) host->DestroyRuntime(pidScriptRuntime_);
    pidScriptRuntime_ = nullptr;
    if (publicScriptContext_) host->DestroyPublicScriptContext(publicScriptContext_);
    publicScriptContext_ = nullptr;
    if (publicScriptEngine_) host->DestroyEngineContext(publicScriptEngine_);
    publicScriptEngine_ = nullptr;
    if (publicScriptRuntime_) host->DestroyRuntime(publicScriptRuntime_);
    publicScriptRuntime_ = nullptr;
    return kObdiiSuccess;
}
