// The handlers' facade calls of ObdiiWorkerEngine: forwarded to the engine's facade.
#include "app/core/obdii_worker.h"
#include "engine/obdii_internal_api.h"

#define ORV_FORWARD(call, fallback)      \
    ObdiiInternalAPI* api = GetFacade(); \
    if (api == nullptr) return fallback; \
    return api->call

ObdiiResultCode ObdiiWorkerEngine::OpenConnection(const ObdiiConnectionInfo& connection) {
    ORV_FORWARD(OpenConnection(connection), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::CloseConnection() {
    ORV_FORWARD(CloseConnection(), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::DetectT16(const char* portName, uint32_t destination) {
    ORV_FORWARD(DetectT16(portName, destination), kObdiiNotInitialized);
}
uint32_t ObdiiWorkerEngine::GetActiveProtocol() { ORV_FORWARD(GetActiveProtocol(), 0u); }
BaseString ObdiiWorkerEngine::GetDataPortName() {
    BaseString name;
    ORV_FORWARD(GetDataPortName(&name), name);
}
ObdiiResultCode ObdiiWorkerEngine::OpenAuxInput(const char* portName, const char* auxType) {
    ORV_FORWARD(OpenAuxInput(portName, auxType), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::AddAuxInputParameters(const char* auxType) {
    ORV_FORWARD(AddAuxInputParameters(auxType), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ReadVin(BaseString* vin) {
    ORV_FORWARD(ReadVin(vin), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::FindVehicleKey(const char* year, const char* make,
                                                  const char* model, const char* type,
                                                  BaseString* key) {
    ORV_FORWARD(FindVehicleKey(year, make, model, type, key), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::SelectVehicle(const char* year, const char* make,
                                                 const char* model, const char* type,
                                                 const char* obdiiKey, uint32_t flags) {
    ORV_FORWARD(SelectVehicle(year, make, model, type, obdiiKey, flags), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::GetDiagnosticSystemList(StringArray* ids, StringArray* names) {
    ORV_FORWARD(GetDiagnosticSystemList(ids, names), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::LoadParameterSet() {
    ORV_FORWARD(LoadParameterSet(), kObdiiNotInitialized);
}
StringArray ObdiiWorkerEngine::GetTroubleCodeManufacturers() {
    StringArray list;
    ORV_FORWARD(GetTroubleCodeManufacturers(&list), list);
}
ObdiiResultCode ObdiiWorkerEngine::ReadModuleInfo() {
    ORV_FORWARD(ReadModuleInfo(), kObdiiNotInitialized);
}
uint32_t ObdiiWorkerEngine::GetModuleCount() { ORV_FORWARD(GetModuleCount(), 0u); }
uint32_t ObdiiWorkerEngine::GetModule(uint32_t index) { ORV_FORWARD(GetModule(index), 0u); }
BaseString ObdiiWorkerEngine::GetModuleName(uint32_t index) {
    BaseString name;
    ORV_FORWARD(GetModuleName(&name, index), name);
}
uint32_t ObdiiWorkerEngine::GetModuleDataCount(uint32_t ecuAddress) {
    ORV_FORWARD(GetModuleDataCount(ecuAddress), 0u);
}
ObdiiResultCode ObdiiWorkerEngine::GetModuleData(uint32_t ecuAddress, uint32_t index,
                                                 uint32_t* dataType, BaseString* name,
                                                 BaseString* value) {
    ORV_FORWARD(GetModuleData(ecuAddress, index, dataType, name, value), kObdiiNotInitialized);
}
uint32_t ObdiiWorkerEngine::GetParameterCount() { ORV_FORWARD(GetParameterCount(), 0u); }
ObdiiResultCode ObdiiWorkerEngine::GetParameterInfoByIndex(uint32_t index, ObdiiPidInfo* info) {
    ORV_FORWARD(GetParameterInfoByIndex(index, info), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::SetParameterSettings(const ObdiiPidInfo& info) {
    ORV_FORWARD(SetParameterSettings(info), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::SetParameterUnitSystem(const char* uniqueId,
                                                          uint32_t unitSystem) {
    ORV_FORWARD(SetParameterUnitSystem(uniqueId, unitSystem), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::SetParameterPriority(const char* uniqueId, uint32_t priority) {
    ORV_FORWARD(SetParameterPriority(uniqueId, priority), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ValidateParameters(uint32_t validationMode, void* userData) {
    ORV_FORWARD(ValidateParameters(validationMode, userData), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::LoadPidInfoXml(XmlElementHandle node) {
    ORV_FORWARD(LoadPidInfoXml(node), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::SavePidInfoXml(XmlElementHandle node) {
    ORV_FORWARD(SavePidInfoXml(node), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::StartLogging(uint32_t loggingMode,
                                                const StringArray& uniqueIds) {
    ORV_FORWARD(StartLogging(loggingMode, uniqueIds), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::StopLogging() {
    ORV_FORWARD(StopLogging(), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::PauseLogging() {
    ORV_FORWARD(PauseLogging(), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ResumeLogging() {
    ORV_FORWARD(ResumeLogging(), kObdiiNotInitialized);
}
int64_t ObdiiWorkerEngine::GetLoggingStartTime() { ORV_FORWARD(GetLoggingStartTime(), int64_t{0}); }

#undef ORV_FORWARD
