// ObdiiInternalAPI: the one entry point of the OBD-II engine.
//
// The shell makes one facade at start-up (after InstallScriptEngineHost, so that its context
// keeps the script host, and ObdiiInstallAuxInputPids, which makes the auxiliary-input PIDs),
// installs the nine callbacks and from then on calls it only from the OBD-II worker thread;
// Initialize belongs there too, since the script runtimes it creates may
// only be used on the thread that created them. Every command of the worker's queue is one
// facade call; whenever the queue is empty the worker calls ObdiiWorker, one short engine step
// that keeps the link alive, notices a lost vehicle link and advances the active scan mode.
//
// The facade keeps no state beyond its engine context: each method checks its preconditions,
// delegates to the context's parts and answers an ObdiiResultCode. Preconditions, tested in
// this order where several apply: a vehicle is selected (else 70), an interface exists (else
// 107), no scan mode exists (else 705). Nothing here locks: only the worker calls it.
//
// Calling order: construct; Initialize; SetCallback for slots 0-8; UnloadDatabases and
// LoadDatabase per definition-database file; GetVehicleSelectionLists / FindVehicleKey;
// SelectVehicle; GetDiagnosticSystemList; LoadParameterSet; SetOption for the connection
// options (7 = 10 before every connection); OpenConnection; requests and StartLogging ...
// StopLogging; CloseConnection; Uninitialize; destruction.
#ifndef ORV_ENGINE_OBDII_INTERNAL_API_H
#define ORV_ENGINE_OBDII_INTERNAL_API_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/xml/xml_handles.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/obdii_o2_service.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "engine/core/obdii_protocol.h"
#include "engine/obdii_pid_script_info.h"
#include "engine/core/obdii_result_code.h"
#include "engine/obdii_plugin_host.h"

class ObdiiDiagnosticSystem;
class ObdiiLibraryContext;

// What OpenConnection connects through. Type names are compared without regard to case;
// "DUMMY" is the null interface, which needs no vehicle, port or diagnostic system.
struct ObdiiConnectionInfo {
    BaseString InterfaceType;  // "ELM", ... or "DUMMY"
    BaseString InterfaceName;
    BaseString PortName;            // a port name of the data-port factory, or "AUTO"
    BaseString DiagnosticSystemId;  // one of GetDiagnosticSystemList's ids
};

class ObdiiInternalAPI {
public:
    // Connection states of callback slot 7 (ObdiiEventCallbacks bits).
    static constexpr uint32_t kStateAdaptorOnly = ObdiiEventCallbacks::kAdaptorPresent;
    static constexpr uint32_t kStateConnected =
        ObdiiEventCallbacks::kAdaptorPresent | ObdiiEventCallbacks::kVehicleConnected;
    // The pause of the lost-link path between asking the adaptor and telling the GUI.
    static constexpr uint32_t kLostLinkPauseMs = 50;
    // The waits between reconnect tries after a failed one: the first, doubled up to the last.
    static constexpr uint32_t kFirstReconnectDelayMs = 1000;
    static constexpr uint32_t kMaxReconnectDelayMs = 30000;
    // While a lost link waits for its next try, an engine step waits at most this long, so that
    // the worker neither spins nor keeps its commands waiting.
    static constexpr uint32_t kReconnectWaitSliceMs = 10;

    ObdiiInternalAPI();  // creates the context
    // Closes a link left open, Uninitialize, then the context and all it owns.
    virtual ~ObdiiInternalAPI();

    // Both answer the same context.
    ObdiiLibraryContext* GetLibraryContext() const { return context_; }
    ObdiiLibraryContext* GetContext() const { return context_; }

    // ---- Set-up and databases ----
    // Stores the language, then creates the two script runtimes: 0, or 50 when that fails
    // (the facade is then unusable).
    ObdiiResultCode Initialize(const char* language);
    // UnloadDatabases. Always 0.
    ObdiiResultCode Uninitialize();
    // Stores a slot's function; 54 (nothing stored) for a slot above 8.
    ObdiiResultCode SetCallback(uint32_t slot, ObdiiEventCallbacks::Function function);
    template <typename F>
    ObdiiResultCode SetCallback(uint32_t slot, F function) {
        return SetCallback(slot, reinterpret_cast<ObdiiEventCallbacks::Function>(function));
    }
    ObdiiResultCode SetCallback(uint32_t slot, std::nullptr_t) {
        return SetCallback(slot, static_cast<ObdiiEventCallbacks::Function>(nullptr));
    }
    // 0, 600 unknown or read-only option, 602 not a number.
    ObdiiResultCode SetOption(uint32_t id, double value);
    // Opens one definition database and appends it to the list: 0; 307 when no reader could
    // be made; 308 when the file does not open (the reader is deleted).
    ObdiiResultCode LoadDatabase(const char* path, const char* password);
    // Deletes every database, front first. Always 0.
    ObdiiResultCode UnloadDatabases();
    // The four lists of every database, without exact duplicates, sorted ignoring case.
    ObdiiResultCode GetVehicleSelectionLists(const char* year, const char* make, const char* model,
                                             const char* type, StringArray* years,
                                             StringArray* makes, StringArray* models,
                                             StringArray* types);
    // The first database whose query runs gives the key (left unchanged when that database has
    // no such vehicle); 53 when no database's query runs.
    ObdiiResultCode FindVehicleKey(const char* year, const char* make, const char* model,
                                   const char* type, BaseString* key);
    // Selects the vehicle and loads its diagnostic systems (310 on a failure) and its
    // variables (312); a current diagnostic system that the new vehicle lacks closes the
    // connection.
    ObdiiResultCode SelectVehicle(const char* year, const char* make, const char* model,
                                  const char* type, const char* obdiiKey, uint32_t flags);
    // Id and name of every diagnostic system of the vehicle, in order; 70 without a vehicle.
    ObdiiResultCode GetDiagnosticSystemList(StringArray* ids, StringArray* names);

    // ---- Connection ----
    // 0; 70 no vehicle; 80 unknown diagnostic system; 112 no driver for the type (automatic
    // port search); otherwise the codes of the port factory and of the driver. A failure after
    // the driver was made leaves no interface and reports (3, 0) through slot 7.
    ObdiiResultCode OpenConnection(const ObdiiConnectionInfo& connection);
    // Closes and deletes the interface and reports (7, 0). Always 0. A running scan mode is
    // not stopped: the shell stops logging first.
    ObdiiResultCode CloseConnection();
    bool IsConnected() const;
    // Ends the wait before the next reconnect try of a lost link (the user cancelled it): the
    // next engine step asks the GUI at once whether to go on. Nothing when no link is lost.
    void EndReconnectWait();
    // Asks a temporary T16 driver on the port whether a T16 answers at the destination address:
    // 0 when one does; the codes of the port factory and of the driver otherwise. The context
    // (connection and options) is left as it was.
    ObdiiResultCode DetectT16(const char* portName, uint32_t destination);
    // The interface's current protocol, 0 when not connected.
    ObdiiProtocolCode GetActiveProtocol() const;
    // The name the interface's data port uses in log lines, empty without one.
    const BaseString& GetDataPortName(BaseString* name) const;

    // ---- Auxiliary inputs and data import ----
    // Vehicle (70); opens the port and adds a live input of the type ("LM-1", "AEM",
    // "TechEdge", "RAVKO", "Zeitronix", case counts): 0, 100 when the port does not open, 800
    // for another type name.
    ObdiiResultCode OpenAuxInput(const char* portName, const char* auxType);
    // Vehicle; makes the import device (replacing one left over) and starts its download: 0,
    // 70, 100, 800, or the device's codes (13 for a type that cannot download, 14 cancelled).
    ObdiiResultCode StartAuxDataImport(const char* portName, const char* auxType, void* userData);
    // One download step of the import device; 51 without one.
    ObdiiResultCode AuxDataImportStep(void* userData);
    // True without an import device or when its download has ended.
    bool IsAuxDataImportDone() const;
    // Ends the download and deletes the import device; 51 without one.
    ObdiiResultCode EndAuxDataImport();
    // Vehicle, idle; the PIDs of the type name ("LM-1", "AEM", "TechEdge", "RAVKO",
    // "Zeitronix", "TempDAQ", "EEPod"): 0, or 800 for another name.
    ObdiiResultCode AddAuxInputParameters(const char* auxType);

    // ---- Engine step ----
    // One step: interface keep-alive, session keep-alives, lost-link handling, the auxiliary
    // inputs, the plugins' workers, then the scan mode for at most option 7 ms. 10 when
    // something was done, else 0.
    ObdiiResultCode ObdiiWorker();
    static const char* GetResultCodeText(ObdiiResultCode code);

    // ---- Vehicle information and modules ----
    // Vehicle; the VIN methods of the vehicle's first diagnostic system into a fresh
    // document: 0 with the first VIN found, 201 when none was; 107 without an interface, 80
    // when the vehicle has no diagnostic system.
    ObdiiResultCode ReadVin(BaseString* vin);
    // Vehicle; empties the module-information document, then every usable diagnostic system
    // detects its ECU information into it. 0; 107 and 80 as above.
    ObdiiResultCode ReadModuleInfo();
    // The module-information document: its ECUs and their data items.
    uint32_t GetModuleCount() const;
    uint32_t GetModule(uint32_t index) const;  // the ECU address, 0 past the end
    const BaseString& GetModuleName(BaseString* name, uint32_t index) const;
    uint32_t GetModuleDataCount(uint32_t ecuAddress) const;
    // 0, or 901 when the ECU or its item is missing.
    ObdiiResultCode GetModuleData(uint32_t ecuAddress, uint32_t index, uint32_t* dataType,
                                  BaseString* name, BaseString* value);

    // ---- Trouble codes ----
    // Link, vehicle; empties the trouble-code list, then every usable diagnostic system reads
    // its stored (pending) codes into it. 0 when at least one system read its codes; when none
    // did (a silent vehicle, or no usable system), the first system's failure (80 without a
    // usable system), so that a failed read never passes for a vehicle without codes.
    ObdiiResultCode ScanCurrentTroubleCodes();
    ObdiiResultCode ScanPendingTroubleCodes();
    // Link, vehicle; every usable diagnostic system clears its codes; the list stays.
    ObdiiResultCode ClearTroubleCodes();
    uint32_t GetTroubleCodeCount() const;
    // Code i of the list, its text ("P0301"), its description from the first diagnostic
    // system that has one (empty when none has), its status (0: the codes carry none) and
    // the address of the ECU that reported it; 54 past the end.
    ObdiiResultCode GetTroubleCode(uint32_t index, BaseString* code, BaseString* description,
                                   uint32_t* status, uint32_t* ecuAddress = nullptr);
    // Table rows "<tr><td><b>maker</b></td><td>description</td></tr>" of every database's
    // descriptions of the code for those manufacturers. The text stays valid until the next
    // call; empty when nothing is found.
    const char* GetTroubleCodeDescriptionHtml(const char* code, const StringArray& manufacturers);
    // The manufacturers of every database's trouble-code tables, in database order, each once
    // (case ignored, the first spelling kept).
    const StringArray& GetTroubleCodeManufacturers(StringArray* list) const;

    // ---- Monitors and oxygen sensors ----
    // Vehicle; the services' codes (107 without an interface, 80 without a system).
    ObdiiResultCode ReadMonitorStatus(ObdiiMonitorStatus* status);
    ObdiiResultCode ReadO2SensorsPresent(ObdiiO2SensorLocations* locations);
    // Mode $06 on ISO 15765, Mode $05 elsewhere; 107 without an interface.
    ObdiiResultCode ReadO2SensorTestResults(uint32_t bank, uint32_t sensor, uint32_t layoutFlag,
                                            ObdiiO2SensorTestResults* results);

    // ---- Parameters ----
    // Vehicle, idle; refills the parameter set: for each diagnostic system in order, every
    // loaded database loads the system's parameter tables. 0, or 311 at the first failure.
    ObdiiResultCode LoadParameterSet();
    uint32_t GetParameterCount() const;
    // 0, 400 no such PID. Texts are cut to the record's fields; parameter types of 10000 and
    // above read 10000.
    ObdiiResultCode GetParameterInfo(const char* uniqueId, ObdiiPidInfo* info) const;
    // 401 for an index past the end.
    ObdiiResultCode GetParameterInfoByIndex(uint32_t index, ObdiiPidInfo* info) const;
    // The named PID takes the record's unit system, precisions and priority; 400 when none.
    ObdiiResultCode SetParameterSettings(const ObdiiPidInfo& info);
    ObdiiResultCode SetParameterUnitSystem(const char* uniqueId, uint32_t unitSystem);
    ObdiiResultCode SetParameterPriority(const char* uniqueId, uint32_t priority);
    // Link; one synchronous scan of the PID (of a freeze frame when asked): 0 with the value
    // and its unique id; 400 no such PID; 404 a freeze frame of a PID that is not a database
    // PID; the PID's codes.
    ObdiiResultCode ScanParameter(const char* uniqueId, ObdiiPidValue* value, bool freezeFrame,
                                  uint32_t frameNumber);
    ObdiiResultCode ScanParameterByIndex(uint32_t index, ObdiiPidValue* value, bool freezeFrame,
                                         uint32_t frameNumber);
    // Link; the first PID of that data id (case ignored) that scans; 400 when none does.
    ObdiiResultCode ScanParameterByDataId(const char* dataId, ObdiiPidValue* value);
    // Vehicle, link, idle; primary then secondary validation of every PID, progress through
    // slot 3 (0 to 90 and 90 to 100, then "" at 100). 0 also when the GUI cancels.
    ObdiiResultCode ValidateParameters(uint32_t validationMode, void* userData);
    // Every PID's valid ECUs under / from the node.
    ObdiiResultCode SavePidInfoXml(XmlElementHandle node);
    ObdiiResultCode LoadPidInfoXml(XmlElementHandle node);
    // Removes every script PID (parameter type 2); 705 while logging, since the scan mode
    // holds the PIDs it logs.
    ObdiiResultCode RemovePidScripts();

    // ---- User script PIDs ----
    // Makes a script PID of the record and compiles it; on success the parameter set takes it,
    // otherwise it is deleted and the compile result comes back: 405 for an empty script, 403
    // when it does not compile (also without a script engine).
    ObdiiResultCode ParameterAddPidScript(const PidScriptInfo& info);
    // Tests the record's script in a temporary script PID, never added to the parameter set:
    // compile, one run, the required-PID check. The run's result (the compile's when that
    // failed) and the text the script editor shows.
    ObdiiResultCode ParameterTestPidScript(const PidScriptInfo& info, BaseString* text);
    // Writes the record to the engine trace, the script indented under its heading.
    void TracePidScriptInfo(const PidScriptInfo& info);

    // ---- Logging ----
    // Vehicle, link, not logging (710); 701 for an unknown logging mode; the scan mode's start
    // codes (the scan mode is then deleted again). Before the scan mode is made, every script
    // PID of the list, including those the walk appends, adds the PIDs its GetRequiredPids
    // names that the list lacks (case ignored), and its kept values are emptied. After it, every
    // plugin's logging start with its own ids of the list: the last plugin's result (logging
    // goes on after a failure).
    ObdiiResultCode StartLogging(uint32_t loggingMode, const StringArray& uniqueIds);
    // 709 when not logging. Stop deletes the scan mode; each of the three then makes the
    // plugins' call and answers the last result obtained: the last plugin's, the scan mode's
    // without plugins. A pause that the scan mode refuses is returned before the plugins.
    ObdiiResultCode StopLogging();
    ObdiiResultCode PauseLogging();
    ObdiiResultCode ResumeLogging();
    bool IsLogging() const;
    // When logging started, in ms of local time; 0 when not logging.
    int64_t GetLoggingStartTime() const;

    // ---- Raw messages ----
    // Vehicle, link; the bytes are the header (4 bytes on ISO 15765, else 3) and the data,
    // sent unchanged: 206 when no data byte follows the header, 200 when it was not sent.
    // Only the low 8 bits of the length count.
    ObdiiResultCode SendCustomMessage(uint32_t length, const uint8_t* bytes);
    // Vehicle, link; a functional mode/PID request with generated headers; 200 when it was
    // not sent. The answer reaches the GUI through the terminal scan mode.
    ObdiiResultCode SendJ1979Message(uint8_t mode, uint8_t pid);

    // ---- Plugins (through the installed ObdiiPluginHost) ----
    // 0; 1008 when a plugin of that file is loaded (names compare as the files they resolve
    // to); the loading codes 1000-1004 (nothing is kept then).
    ObdiiResultCode LoadPlugin(const char* path);
    // Not logging (705: the scan mode logs the plugin's PIDs); deletes the plugin of that file
    // and its PIDs: 0, or 1007 when none is loaded.
    ObdiiResultCode UnloadPlugin(const char* path);
    // File name and display name of every plugin, in load order. Always 0.
    ObdiiResultCode GetPluginList(StringArray* paths, StringArray* names);
    // The plugin's settings dialog: 0, 1006, or 1007 when none is loaded.
    ObdiiResultCode ShowPluginSettings(const char* path);
    // Vehicle, idle; every plugin replaces its PIDs in the parameter set. Their results are
    // not looked at.
    ObdiiResultCode AddPluginParameters();

private:
    ObdiiInternalAPI(const ObdiiInternalAPI&) = delete;
    ObdiiInternalAPI& operator=(const ObdiiInternalAPI&) = delete;

    bool HasVehicle() const;
    // The vehicle's systems in order (none without a vehicle).
    uint32_t GetSystemCount() const;
    ObdiiDiagnosticSystem* GetSystem(uint32_t index) const;
    std::vector<ObdiiDiagnosticSystem*> Systems() const;
    // The lost-link path of the engine step.
    void HandleLostLink();
    // One round of a call over the loaded plugins: the last plugin's result, or result when no
    // plugin is loaded.
    ObdiiResultCode CallPlugins(ObdiiPluginHost::Call call, ObdiiResultCode result);
    // The plugins' logging start with the working list: the last plugin's result, else 0.
    ObdiiResultCode StartPluginLogging(const StringArray& uniqueIds);
    // The plugins' step: true when one of them answered nonzero.
    bool PluginWorker();
    // The auxiliary inputs' parts of the engine step, logging and closing, each over the live
    // inputs in order. Worker: true when one answered nonzero. Start and pause: the first
    // nonzero result. Resume: each input's result into *result (left as it is without inputs);
    // true at the first nonzero one, which the caller returns at once. Stop: the last result
    // (the scan mode's without inputs).
    bool RunAuxInputWorkers();
    ObdiiResultCode StartAuxInputsLogging();
    ObdiiResultCode PauseAuxInputsLogging();
    bool ResumeAuxInputsLogging(ObdiiResultCode* result);
    ObdiiResultCode StopAuxInputsLogging(ObdiiResultCode scanModeResult);
    // Deletes every live input, front first.
    void DeleteAuxInputs();
    ObdiiResultCode CreateAuxInput(const char* portName, const char* auxType, bool import);

    ObdiiLibraryContext* context_;
};

#endif
