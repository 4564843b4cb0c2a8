// The handlers' facade calls of ObdiiWorkerEngine: forwarded to the engine's facade.
#include "app/core/obdii_worker.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_scan_mode.h"

// Expands to a declaration and two returns with no block around them, so it has to be the last
// statement of a function and fits only once in a scope, or api would be declared twice. Arguments
// are pasted as text, which lets them use the locals of the calling function. With a null facade
// the call's arguments are not evaluated and output pointers keep what they held, so callers must
// check the result code before they read an output.
#define ORV_FORWARD(call, fallback)      \
    ObdiiInternalAPI* api = GetFacade(); \
    if (api == nullptr) return fallback; \
    return api->call

// The facade's result code goes back unchanged; kObdiiNotInitialized is added here only for a null
// facade, and then the connection info is not looked at.
ObdiiResultCode ObdiiWorkerEngine::OpenConnection(const ObdiiConnectionInfo& connection) {
    ORV_FORWARD(OpenConnection(connection), kObdiiNotInitialized);
}
// A null facade gives kObdiiNotInitialized here, not success, so a caller that closes during
// shutdown has to expect that code too.
ObdiiResultCode ObdiiWorkerEngine::CloseConnection() {
    ORV_FORWARD(CloseConnection(), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::DetectT16(const char* portName, uint32_t destination) {
    ORV_FORWARD(DetectT16(portName, destination), kObdiiNotInitialized);
}
// 0 doubles as the answer for a null facade, so the value alone does not tell whether there was a
// facade to ask.
uint32_t ObdiiWorkerEngine::GetActiveProtocol() { ORV_FORWARD(GetActiveProtocol(), 0u); }
// With no result to hand back, a null facade just makes this a no-op, and the caller is not told.
void ObdiiWorkerEngine::EndReconnectWait() {
    if (ObdiiInternalAPI* api = GetFacade()) api->EndReconnectWait();
}
BaseString ObdiiWorkerEngine::GetDataPortName() {
    // The local has to exist before the macro, since it is both the facade's output buffer and the
    // fallback. With a facade, the caller gets what the facade call returns, not this local. The
    // return value is built before the local is destroyed, so a result that refers to it can still
    // be read at that point.
    BaseString name;
    ORV_FORWARD(GetDataPortName(&name), name);
}
ObdiiResultCode ObdiiWorkerEngine::OpenAuxInput(const char* portName, const char* auxType) {
    ORV_FORWARD(OpenAuxInput(portName, auxType), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::AddAuxInputParameters(const char* auxType) {
    ORV_FORWARD(AddAuxInputParameters(auxType), kObdiiNotInitialized);
}
// With a null facade vin is not written, so a string reused from an earlier read would still hold
// the old text.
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
// Both arrays are filled by the facade and neither is cleared here. After kObdiiNotInitialized
// they still hold their earlier entries, which must not be taken for a new list.
ObdiiResultCode ObdiiWorkerEngine::GetDiagnosticSystemList(StringArray* ids, StringArray* names) {
    ORV_FORWARD(GetDiagnosticSystemList(ids, names), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::LoadParameterSet() {
    ORV_FORWARD(LoadParameterSet(), kObdiiNotInitialized);
}
StringArray ObdiiWorkerEngine::GetTroubleCodeManufacturers() {
    // Plays the same two parts as the local in GetDataPortName: output buffer for the facade and,
    // without one, the default-constructed list that is returned.
    StringArray list;
    ORV_FORWARD(GetTroubleCodeManufacturers(&list), list);
}
ObdiiResultCode ObdiiWorkerEngine::ReadModuleInfo() {
    ORV_FORWARD(ReadModuleInfo(), kObdiiNotInitialized);
}
// The fallback of 0 makes a loop over the modules run no rounds when there is no facade, so such a
// caller needs no check of its own.
uint32_t ObdiiWorkerEngine::GetModuleCount() { ORV_FORWARD(GetModuleCount(), 0u); }
uint32_t ObdiiWorkerEngine::GetModule(uint32_t index) { ORV_FORWARD(GetModule(index), 0u); }
BaseString ObdiiWorkerEngine::GetModuleName(uint32_t index) {
    BaseString name;
    // The facade takes the output before the index here, the reverse of GetParameterInfoByIndex,
    // so the arguments cannot simply be passed on in the order of the other indexed calls.
    ORV_FORWARD(GetModuleName(&name, index), name);
}
// Data items are addressed by ecuAddress, not by the module index that GetModule and GetModuleName
// take; the two are both uint32_t, so the compiler does not catch a mix-up.
uint32_t ObdiiWorkerEngine::GetModuleDataCount(uint32_t ecuAddress) {
    ORV_FORWARD(GetModuleDataCount(ecuAddress), 0u);
}
ObdiiResultCode ObdiiWorkerEngine::GetModuleData(uint32_t ecuAddress, uint32_t index,
                                                 uint32_t* dataType, BaseString* name,
                                                 BaseString* value) {
    ORV_FORWARD(GetModuleData(ecuAddress, index, dataType, name, value), kObdiiNotInitialized);
}
// As with the module count, 0 for a null facade ends an index loop before GetParameterInfoByIndex
// is reached.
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
// userData is an untyped pointer that is handed on untouched; it is neither read nor freed here.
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
// The fallback is spelled int64_t{0} to match the return type. A brace list with a comma in it
// would not work in this place, because the preprocessor would split it into two macro arguments.
int64_t ObdiiWorkerEngine::GetLoggingStartTime() { ORV_FORWARD(GetLoggingStartTime(), int64_t{0}); }
// Goes past the facade's own calls to the scan mode held by its context, so there are two pointers
// to test and the macro, which tests one, does not fit. A null facade and a null scan mode both
// give 0.
int64_t ObdiiWorkerEngine::GetLoggingMonotonicStartTime() {
    ObdiiInternalAPI* api = GetFacade();
    const ObdiiScanMode* mode = api != nullptr ? api->GetContext()->GetScanMode() : nullptr;
    return mode != nullptr ? static_cast<int64_t>(mode->GetMonotonicStartTime()) : 0;
}

// The signature carries only a result code; the codes themselves are read through
// GetTroubleCodeCount and GetTroubleCode.
ObdiiResultCode ObdiiWorkerEngine::ScanCurrentTroubleCodes() {
    ORV_FORWARD(ScanCurrentTroubleCodes(), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ScanPendingTroubleCodes() {
    ORV_FORWARD(ScanPendingTroubleCodes(), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ClearTroubleCodes() {
    ORV_FORWARD(ClearTroubleCodes(), kObdiiNotInitialized);
}
// 0 can mean a null facade as well as an empty list, so it is not proof that the vehicle has no
// codes.
uint32_t ObdiiWorkerEngine::GetTroubleCodeCount() { ORV_FORWARD(GetTroubleCodeCount(), 0u); }
ObdiiResultCode ObdiiWorkerEngine::GetTroubleCode(uint32_t index, BaseString* code,
                                                  BaseString* description, uint32_t* status,
                                                  uint32_t* ecuAddress) {
    ORV_FORWARD(GetTroubleCode(index, code, description, status, ecuAddress), kObdiiNotInitialized);
}
BaseString ObdiiWorkerEngine::GetTroubleCodeDescriptionHtml(const char* code,
                                                            const StringArray& manufacturers) {
    // Written out because the facade returns a raw pointer that has to be tested before a string
    // is made from it, a step the macro has no room for.
    ObdiiInternalAPI* api = GetFacade();
    if (api == nullptr) return BaseString();
    const char* html = api->GetTroubleCodeDescriptionHtml(code, manufacturers);
    // Null text is turned into a default-constructed string, the same result as for a null facade,
    // so callers see one "no description" case and never a null pointer.
    return html != nullptr ? BaseString(html) : BaseString();
}
ObdiiResultCode ObdiiWorkerEngine::ReadMonitorStatus(ObdiiMonitorStatus* status) {
    ORV_FORWARD(ReadMonitorStatus(status), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ReadO2SensorsPresent(ObdiiO2SensorLocations* locations) {
    ORV_FORWARD(ReadO2SensorsPresent(locations), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ReadO2SensorTestResults(uint32_t bank, uint32_t sensor,
                                                           uint32_t layoutFlag,
                                                           ObdiiO2SensorTestResults* results) {
    ORV_FORWARD(ReadO2SensorTestResults(bank, sensor, layoutFlag, results), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ScanParameter(const char* uniqueId, ObdiiPidValue* value,
                                                 bool freezeFrame, uint32_t frameNumber) {
    ORV_FORWARD(ScanParameter(uniqueId, value, freezeFrame, frameNumber), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ScanParameterByIndex(uint32_t index, ObdiiPidValue* value,
                                                        bool freezeFrame, uint32_t frameNumber) {
    ORV_FORWARD(ScanParameterByIndex(index, value, freezeFrame, frameNumber), kObdiiNotInitialized);
}
// Unlike ScanParameter and ScanParameterByIndex, this takes no freezeFrame or frameNumber, so a
// caller that has to choose a frame must go by unique id or index.
ObdiiResultCode ObdiiWorkerEngine::ScanParameterByDataId(const char* dataId, ObdiiPidValue* value) {
    ORV_FORWARD(ScanParameterByDataId(dataId, value), kObdiiNotInitialized);
}
// The length comes first and is not checked against the buffer here, so the caller must pass the
// count of bytes that can really be read from the pointer.
ObdiiResultCode ObdiiWorkerEngine::SendCustomMessage(uint32_t length, const uint8_t* bytes) {
    ORV_FORWARD(SendCustomMessage(length, bytes), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::SendJ1979Message(uint8_t mode, uint8_t pid) {
    ORV_FORWARD(SendJ1979Message(mode, pid), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::RemovePidScripts() {
    ORV_FORWARD(RemovePidScripts(), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ParameterAddPidScript(const PidScriptInfo& info) {
    ORV_FORWARD(ParameterAddPidScript(info), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ParameterTestPidScript(const PidScriptInfo& info,
                                                          BaseString* text) {
    ORV_FORWARD(ParameterTestPidScript(info, text), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::LoadPlugin(const char* path) {
    ORV_FORWARD(LoadPlugin(path), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::UnloadPlugin(const char* path) {
    ORV_FORWARD(UnloadPlugin(path), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::GetPluginList(StringArray* paths, StringArray* names) {
    ORV_FORWARD(GetPluginList(paths, names), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::ShowPluginSettings(const char* path) {
    ORV_FORWARD(ShowPluginSettings(path), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::AddPluginParameters() {
    ORV_FORWARD(AddPluginParameters(), kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::GetVehicleSelectionLists(const char* year, const char* make,
                                                            const char* model, const char* type,
                                                            StringArray* years, StringArray* makes,
                                                            StringArray* models,
                                                            StringArray* types) {
    // The commas sit inside the call's own parentheses, so the preprocessor still counts all eight
    // arguments as the single macro argument call. The four selections go first, then the four
    // output lists in the same order.
    ORV_FORWARD(GetVehicleSelectionLists(year, make, model, type, years, makes, models, types),
                kObdiiNotInitialized);
}
ObdiiResultCode ObdiiWorkerEngine::StartAuxDataImport(const char* portName, const char* auxType,
                                                      void* userData) {
    ORV_FORWARD(StartAuxDataImport(portName, auxType, userData), kObdiiNotInitialized);
}
// The result code does not say whether the import is over; that is asked separately through
// IsAuxDataImportDone.
ObdiiResultCode ObdiiWorkerEngine::AuxDataImportStep(void* userData) {
    ORV_FORWARD(AuxDataImportStep(userData), kObdiiNotInitialized);
}
// The fallback is true, unlike the zero-like values elsewhere: a caller that steps until the
// import is done would loop forever if a null facade answered false.
bool ObdiiWorkerEngine::IsAuxDataImportDone() { ORV_FORWARD(IsAuxDataImportDone(), true); }
ObdiiResultCode ObdiiWorkerEngine::EndAuxDataImport() {
    ORV_FORWARD(EndAuxDataImport(), kObdiiNotInitialized);
}

#undef ORV_FORWARD
