// The facade's auxiliary inputs: opening them, the data-logger download, their PIDs, and their
// parts of the engine step, of logging and of closing.
#include "adaptors/aux/aux_input.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"

// Connects auxiliary inputs to the facade, with the context holding both the list of inputs used
// for logging and the single device used for a data download. An input is created from its type
// and port, then goes either to that list or to the import slot. A download runs as a start,
// repeated steps and an end that empties the slot. Listed inputs get worker calls and follow the
// start, pause, resume and stop of logging, until closing deletes them.
ObdiiResultCode ObdiiInternalAPI::CreateAuxInput(const char* portName, const char* auxType,
                                                 bool import) {
    const uint32_t type = ObdiiAuxTypeOfName(auxType);
    if (type == 0) return kObdiiUnknownAuxInputType;  // no port is opened for it
    ObdiiAuxInput* input = nullptr;
    const ObdiiResultCode result = CreateAuxInputDevice(portName, type, context_, &input);
    if (result != kObdiiSuccess) return result;
    if (import)
        context_->SetDataImport(input);
    else
        context_->AddAuxInput(input);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::OpenAuxInput(const char* portName, const char* auxType) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    return CreateAuxInput(portName, auxType, false);
}

ObdiiResultCode ObdiiInternalAPI::StartAuxDataImport(const char* portName, const char* auxType,
                                                     void* userData) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    const ObdiiResultCode result = CreateAuxInput(portName, auxType, true);
    if (result != kObdiiSuccess) return result;
    // The new device already sits in the import slot, so the later step, done and end calls reach
    // it through the context and the caller holds no handle.
    return context_->GetDataImport()->StartDataImport(userData);
}

ObdiiResultCode ObdiiInternalAPI::AuxDataImportStep(void* userData) {
    ObdiiAuxInput* device = context_->GetDataImport();
    if (!device) return kObdiiNotInitialized;
    return device->DataImportStep(userData);
}

bool ObdiiInternalAPI::IsAuxDataImportDone() const {
    const ObdiiAuxInput* device = context_->GetDataImport();
    // An empty slot counts as done, so a caller that loops until done also stops when no import
    // was started or it has already been ended.
    return device == nullptr || device->IsDataImportDone();
}

ObdiiResultCode ObdiiInternalAPI::EndAuxDataImport() {
    ObdiiAuxInput* device = context_->GetDataImport();
    if (!device) return kObdiiNotInitialized;
    const ObdiiResultCode result = device->EndDataImport();
    // The slot is emptied whether or not the device ended its import well, and the device's own
    // code is still what the caller gets.
    context_->SetDataImport(nullptr);
    return result;
}

ObdiiResultCode ObdiiInternalAPI::AddAuxInputParameters(const char* auxType) {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    if (context_->GetScanMode()) return kObdiiLoggingNotStopped;
    // The PIDs find their input at every scan: inputs are deleted at close, their PIDs stay.
    return context_->GetParameterSet()->AddAuxInputParameters(nullptr, auxType)
               ? kObdiiSuccess
               : kObdiiUnknownAuxInputType;
}

bool ObdiiInternalAPI::RunAuxInputWorkers() {
    bool worked = false;
    for (uint32_t i = 0; i < context_->GetAuxInputCount(); ++i) {
        // A result other than kObdiiSuccess is what counts as work here. The loop does not stop at
        // the first one: with three inputs of which the first reports work, the other two still
        // get their call.
        if (context_->GetAuxInput(i)->Worker() != kObdiiSuccess) worked = true;
    }
    return worked;
}

ObdiiResultCode ObdiiInternalAPI::StartAuxInputsLogging() {
    for (uint32_t i = 0; i < context_->GetAuxInputCount(); ++i) {
        const ObdiiResultCode result = context_->GetAuxInput(i)->LoggingStart();
        // The first failing input ends the round, and StartLogging then drops the scan mode again.
        if (result != kObdiiSuccess) return result;
    }
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::PauseAuxInputsLogging() {
    for (uint32_t i = 0; i < context_->GetAuxInputCount(); ++i) {
        const ObdiiResultCode result = context_->GetAuxInput(i)->LoggingPause();
        if (result != kObdiiSuccess) return result;
    }
    return kObdiiSuccess;
}

// True means that an input failed and *result holds its code. Without inputs *result keeps what
// the caller put there, which is the scan mode's own result in ResumeLogging.
bool ObdiiInternalAPI::ResumeAuxInputsLogging(ObdiiResultCode* result) {
    for (uint32_t i = 0; i < context_->GetAuxInputCount(); ++i) {
        *result = context_->GetAuxInput(i)->LoggingResume();
        if (*result != kObdiiSuccess) return true;
    }
    return false;
}

ObdiiResultCode ObdiiInternalAPI::StopAuxInputsLogging(ObdiiResultCode scanModeResult) {
    ObdiiResultCode result = scanModeResult;
    // Each input is told to stop, whatever the ones before it answered. Without inputs the scan
    // mode's result passes through unchanged.
    for (uint32_t i = 0; i < context_->GetAuxInputCount(); ++i)
        result = context_->GetAuxInput(i)->LoggingStop();
    return result;
}

// The list gives up its first entry on each turn and the pointer is deleted here, so the shrinking
// count ends the loop.
void ObdiiInternalAPI::DeleteAuxInputs() {
    while (context_->GetAuxInputCount() > 0) delete context_->RemoveAuxInput(0);
}
