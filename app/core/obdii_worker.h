// The OBD-II worker: the one thread that calls the engine, its command queue and the session
// values both threads read.
//
// Windows post command events (obdii_command_events.h) with PostObdiiCommand; the worker runs
// them in arrival order between engine steps and answers with notifications to the main frame
// or replies to the window a command names. ObdiiLock guards the queue, the engine and thread
// pointers and every session value; it is recursive, so engine callbacks that fire inside a
// locked handler take it again on the same thread. The GUI thread takes it only inside the
// accessors below and never waits for the worker while holding it.
//
// Start: the main frame calls InitObdiiLibrary once. The engine is made there, but its
// Initialize, its Uninitialize and its deletion run on the worker (the script runtimes belong
// to the thread that runs scripts); InitObdiiLibrary waits, bounded, for Initialize's result.
// Then the worker loads the definition databases from the program's data folder and loops
// until EVT_CMD_QUIT.
#ifndef ORV_APP_CORE_OBDII_WORKER_H
#define ORV_APP_CORE_OBDII_WORKER_H

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "app/core/obdii_reply_targets.h"
#include "base/arrays.h"
#include "base/base_string.h"
#include "base/recursive_lock.h"
#include "base/xml/xml_handles.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "engine/core/obdii_result_code.h"
#include "engine/obdii_o2_service.h"
#include "engine/obdii_pid_script_info.h"

class ObdiiInternalAPI;
class PluginSettingsRequestEvent;
class TroubleCodesEvent;
struct ObdiiConnectionInfo;

// ---- The engine as the worker drives it ----

// The facade calls of the worker module, so that tests can drive the real thread with a fake
// engine. The program's engine is ObdiiFacadeWorkerEngine over the one ObdiiInternalAPI.
class ObdiiWorkerEngine {
public:
    virtual ~ObdiiWorkerEngine();
    virtual ObdiiResultCode Initialize(const char* language) = 0;
    virtual ObdiiResultCode Uninitialize() = 0;
    virtual ObdiiResultCode SetCallback(uint32_t slot, ObdiiEventCallbacks::Function function) = 0;
    virtual ObdiiResultCode SetOption(uint32_t id, double value) = 0;
    virtual ObdiiResultCode LoadDatabase(const char* path, const char* password) = 0;
    virtual ObdiiResultCode UnloadDatabases() = 0;
    virtual ObdiiResultCode ObdiiWorker() = 0;
    virtual bool IsConnected() = 0;
    // The facade the command handlers call; null for an engine that has none.
    virtual ObdiiInternalAPI* GetFacade() = 0;

    // The facade calls of the command handlers. Each forwards to GetFacade(); without a
    // facade, calls answer 51 (not initialised) and queries answer nothing. A test engine
    // overrides the ones it scripts.
    virtual ObdiiResultCode OpenConnection(const ObdiiConnectionInfo& connection);
    virtual ObdiiResultCode CloseConnection();
    virtual ObdiiResultCode DetectT16(const char* portName, uint32_t destination);
    virtual uint32_t GetActiveProtocol();
    virtual BaseString GetDataPortName();
    virtual void EndReconnectWait();
    virtual ObdiiResultCode OpenAuxInput(const char* portName, const char* auxType);
    virtual ObdiiResultCode AddAuxInputParameters(const char* auxType);
    virtual ObdiiResultCode ReadVin(BaseString* vin);
    virtual ObdiiResultCode FindVehicleKey(const char* year, const char* make, const char* model,
                                           const char* type, BaseString* key);
    virtual ObdiiResultCode SelectVehicle(const char* year, const char* make, const char* model,
                                          const char* type, const char* obdiiKey, uint32_t flags);
    virtual ObdiiResultCode GetDiagnosticSystemList(StringArray* ids, StringArray* names);
    virtual ObdiiResultCode LoadParameterSet();
    virtual StringArray GetTroubleCodeManufacturers();
    virtual ObdiiResultCode ReadModuleInfo();
    virtual uint32_t GetModuleCount();
    virtual uint32_t GetModule(uint32_t index);
    virtual BaseString GetModuleName(uint32_t index);
    virtual uint32_t GetModuleDataCount(uint32_t ecuAddress);
    virtual ObdiiResultCode GetModuleData(uint32_t ecuAddress, uint32_t index, uint32_t* dataType,
                                          BaseString* name, BaseString* value);
    virtual uint32_t GetParameterCount();
    virtual ObdiiResultCode GetParameterInfoByIndex(uint32_t index, ObdiiPidInfo* info);
    virtual ObdiiResultCode SetParameterSettings(const ObdiiPidInfo& info);
    virtual ObdiiResultCode SetParameterUnitSystem(const char* uniqueId, uint32_t unitSystem);
    virtual ObdiiResultCode SetParameterPriority(const char* uniqueId, uint32_t priority);
    virtual ObdiiResultCode ValidateParameters(uint32_t validationMode, void* userData);
    virtual ObdiiResultCode LoadPidInfoXml(XmlElementHandle node);
    virtual ObdiiResultCode SavePidInfoXml(XmlElementHandle node);
    virtual ObdiiResultCode StartLogging(uint32_t loggingMode, const StringArray& uniqueIds);
    virtual ObdiiResultCode StopLogging();
    virtual ObdiiResultCode PauseLogging();
    virtual ObdiiResultCode ResumeLogging();
    virtual int64_t GetLoggingStartTime();
    // The running scan mode's start on the monotonic clock (ms), from which the scanned
    // values count their time stamps; 0 without one.
    virtual int64_t GetLoggingMonotonicStartTime();

    // Trouble codes, services and scans of the diagnostic commands.
    virtual ObdiiResultCode ScanCurrentTroubleCodes();
    virtual ObdiiResultCode ScanPendingTroubleCodes();
    virtual ObdiiResultCode ClearTroubleCodes();
    virtual uint32_t GetTroubleCodeCount();
    // ecuAddress: the module that reported the code.
    virtual ObdiiResultCode GetTroubleCode(uint32_t index, BaseString* code,
                                           BaseString* description, uint32_t* status,
                                           uint32_t* ecuAddress);
    // Empty without a facade or when no database describes the code.
    virtual BaseString GetTroubleCodeDescriptionHtml(const char* code,
                                                     const StringArray& manufacturers);
    virtual ObdiiResultCode ReadMonitorStatus(ObdiiMonitorStatus* status);
    virtual ObdiiResultCode ReadO2SensorsPresent(ObdiiO2SensorLocations* locations);
    virtual ObdiiResultCode ReadO2SensorTestResults(uint32_t bank, uint32_t sensor,
                                                    uint32_t layoutFlag,
                                                    ObdiiO2SensorTestResults* results);
    virtual ObdiiResultCode ScanParameter(const char* uniqueId, ObdiiPidValue* value,
                                          bool freezeFrame, uint32_t frameNumber);
    virtual ObdiiResultCode ScanParameterByIndex(uint32_t index, ObdiiPidValue* value,
                                                 bool freezeFrame, uint32_t frameNumber);
    virtual ObdiiResultCode ScanParameterByDataId(const char* dataId, ObdiiPidValue* value);
    virtual ObdiiResultCode SendCustomMessage(uint32_t length, const uint8_t* bytes);
    virtual ObdiiResultCode SendJ1979Message(uint8_t mode, uint8_t pid);

    // Script PIDs, plugins, vehicle lists and data import.
    virtual ObdiiResultCode RemovePidScripts();
    virtual ObdiiResultCode ParameterAddPidScript(const PidScriptInfo& info);
    virtual ObdiiResultCode ParameterTestPidScript(const PidScriptInfo& info, BaseString* text);
    virtual ObdiiResultCode LoadPlugin(const char* path);
    virtual ObdiiResultCode UnloadPlugin(const char* path);
    virtual ObdiiResultCode GetPluginList(StringArray* paths, StringArray* names);
    virtual ObdiiResultCode ShowPluginSettings(const char* path);
    virtual ObdiiResultCode AddPluginParameters();
    virtual ObdiiResultCode GetVehicleSelectionLists(const char* year, const char* make,
                                                     const char* model, const char* type,
                                                     StringArray* years, StringArray* makes,
                                                     StringArray* models, StringArray* types);
    virtual ObdiiResultCode StartAuxDataImport(const char* portName, const char* auxType,
                                               void* userData);
    virtual ObdiiResultCode AuxDataImportStep(void* userData);
    // True without a facade.
    virtual bool IsAuxDataImportDone();
    virtual ObdiiResultCode EndAuxDataImport();
};

class ObdiiFacadeWorkerEngine : public ObdiiWorkerEngine {
public:
    // Installs the script engine host first, so that the facade's context keeps it.
    ObdiiFacadeWorkerEngine();
    ~ObdiiFacadeWorkerEngine() override;
    ObdiiResultCode Initialize(const char* language) override;
    ObdiiResultCode Uninitialize() override;
    ObdiiResultCode SetCallback(uint32_t slot, ObdiiEventCallbacks::Function function) override;
    ObdiiResultCode SetOption(uint32_t id, double value) override;
    ObdiiResultCode LoadDatabase(const char* path, const char* password) override;
    ObdiiResultCode UnloadDatabases() override;
    ObdiiResultCode ObdiiWorker() override;
    bool IsConnected() override;
    ObdiiInternalAPI* GetFacade() override { return api_; }

private:
    ObdiiInternalAPI* api_;
};

// Makes the engine of the next InitObdiiLibrary; null restores the program's facade.
using ObdiiWorkerEngineFactory = ObdiiWorkerEngine* (*)();
void SetObdiiWorkerEngineFactory(ObdiiWorkerEngineFactory factory);
// The folder the definition databases are read from; empty (the default) means the program's
// data folder.
void SetObdiiDatabaseFolder(const BaseString& folder);

// ---- Lock, session values and thread ----

RecursiveLock* GetObdiiLock();

// Holds ObdiiLock for its scope.
class ObdiiScopedLock {
public:
    ObdiiScopedLock() : rc_(LockRecursiveLock(GetObdiiLock())) {}
    ~ObdiiScopedLock() {
        if (rc_ == 0) UnlockRecursiveLock(GetObdiiLock());
    }
    bool Held() const { return rc_ == 0; }
    ObdiiScopedLock(const ObdiiScopedLock&) = delete;
    ObdiiScopedLock& operator=(const ObdiiScopedLock&) = delete;

private:
    int rc_;
};

enum LogSessionType : uint32_t {
    kLogSessionNone = 0,
    kLogSessionRecording = 1,
    kLogSessionMonitoring = 2,
    kLogSessionTerminal = 3,
    kLogSessionDynoPull = 4,
    kLogSessionDragStripRun = 5,
    kLogSessionDataImport = 6,
};

// The worker's connection and logging state. Read and written only under ObdiiLock; the
// accessors below do that for single values. The defaults are the values from process start
// and after every InitObdiiLibrary.
struct ObdiiSession {
    ObdiiSession();  // the defaults, "N/A" through the translation lookup

    bool Connected = false;
    bool DummyConnection = false;
    BaseString ConnectedPortName;
    uint32_t ProtocolCode = 0;
    StringArray DiagnosticSystemIds;
    StringArray DiagnosticSystemNames;
    BaseString DiagnosticSystemId;
    BaseString DiagnosticSystemName;
    bool AuxInputConnected = false;
    BaseString AuxInputPort;
    uint32_t SessionType = kLogSessionNone;
    uint32_t SessionScanMode = 0;  // 1 PID scanning, 2 terminal
    // Non-zero: paused. Stored by SetLoggingPaused before its command is queued; a session
    // start and a session stop clear it.
    uint32_t PauseRequest = 0;
    bool NewLogFramePending = true;
    uint32_t IsoKwpKeepAliveInterval = 3000;  // ms
    uint32_t ObdiiResponseTimeout = 200;      // ms
    uint32_t PrimaryEcuAddress = 0;
    bool DisableMode09Support = false;
    // The engine's logging start time (local clock, ms), stored at each successful start of
    // logging and 0 from its stop, so that GetLoggerStartTime never calls the engine.
    int64_t LoggingStartTime = 0;
    // The same instant in UTC, converted once at that start: frames are stamped from it, so a
    // daylight-saving change during the session does not shift them.
    int64_t LoggingStartUtcTime = 0;
    // The engine's start of the same session on the monotonic clock (ms), the origin of the
    // values' time stamps: a stamp taken on the GUI thread against it stays on their clock
    // whatever the wall clock does. Set and cleared with LoggingStartTime.
    int64_t LoggingMonotonicStartTime = 0;
};

// The session values; hold ObdiiLock while using them.
ObdiiSession& GetObdiiSession();

// The worker thread: detached, one instance while the worker runs.
class Obd2Thread : public wxThread {
public:
    Obd2Thread() : wxThread(wxTHREAD_DETACHED) {}

    // The command handlers (worker thread). CloseConnection also runs when the engine has
    // lost the link and when the loop ends connected.
    static void CloseConnection();
    static void DetectT16(const BaseString& portName);
    static void ReadVin();
    static void SelectVehicle(const BaseString& year, const BaseString& make,
                              const BaseString& model, const BaseString& type,
                              const BaseString& obdiiKey, uint32_t diagnosticType);
    static void DetectVehicleInfo(const BaseString& moduleInfo);
    static void RequestPidInfoTable();
    static void SetPidOptions(const ObdiiPidInfo& info);
    static void ApplyPidInfoXml(const BaseString& pidInfo, bool load, bool reapply);
    static void DetectSupportedPids(uint32_t validationMode, const BaseString& pidInfo);
    // The stored script PIDs that compile replace the parameter set's script PIDs; the loaded
    // plugins' PIDs join the parameter set again. SelectVehicle calls both.
    static void ReloadPidScripts();
    static void ReloadPluginPids();

    // Diagnostic services: each posts its result to the main frame, the PID scans theirs to
    // the reply window; the sends post nothing (the answers come through the terminal).
    static void ScanTroubleCodes();
    // The stored, then the pending codes into the event.
    static void ReadTroubleCodes(TroubleCodesEvent& event);
    // The engine's current code list into the event's stored or pending list.
    static void PostTroubleCodes(TroubleCodesEvent& event, bool pending);
    static void ClearTroubleCodes();
    static void ReadMiscTroubleCodeInfo();
    static void LookupTroubleCodeDescription(const BaseString& code,
                                             const StringArray& manufacturers);
    static void ReadFreezeFrame(uint32_t freezeFrameNumber);
    static void ReadMonitorStatus();
    static void ReadO2SensorTests();
    static void SendCustomMessage(uint8_t length, const uint8_t* bytes);
    static void SendJ1979Message(uint8_t mode, uint8_t pid);
    static void ScanPidByDataId(const wxArrayString& dataIds, const wxString& statusText,
                                const ObdiiReplyAddress& replyTo);
    static void ScanPidByUniqueId(const wxArrayString& uniqueIds, const wxString& statusText,
                                  const ObdiiReplyAddress& replyTo);

    // Script and plugin commands: nothing unless the edition has script PIDs (feature 11) or
    // plugins (feature 12).
    static void TestScript(const PidScriptInfo& info, const ObdiiReplyAddress& replyTo);
    static void LoadPlugin(const wxString& pluginPath, const ObdiiReplyAddress& replyTo);
    static void UnloadPlugin(const wxString& pluginPath);
    static void GetPluginList(const ObdiiReplyAddress& replyTo);
    // Posts PluginSettingsRequestEvent to the main frame and waits, outside ObdiiLock, until
    // the GUI thread has run the plugin's settings entry (AnswerPluginSettingsRequest) or
    // dropped the request; nothing without a main frame.
    static void ShowPluginSettings(const wxString& pluginPath);
    static void GetVehicleLists(const ObdiiReplyAddress& replyTo, const wxString& year,
                                const wxString& make, const wxString& model, const wxString& type);
    static void GetVehicleKey(const ObdiiReplyAddress& replyTo, const wxString& year,
                              const wxString& make, const wxString& model, const wxString& type);
    // Downloads a data logger into the current log file, session type data import meanwhile.
    static void DataImport(const wxString& deviceType, const wxString& dataPort);

protected:
    ExitCode Entry() override;

private:
    void CommandLoop(ObdiiWorkerEngine* engine);
    // Runs the handler of the command's type; a type without one does nothing.
    static void RunCommand(const wxEvent& command);
    // The pause between passes: 1 ms when no session logs or a pause is requested, else only
    // a yield of the processor.
    void Sleep();
};

// Makes the engine and starts the worker; nothing when a worker exists. After a failure
// IsObdiiThreadRunning stays false. GUI thread.
void InitObdiiLibrary();
bool IsObdiiThreadRunning();
// The facade for the command handlers (worker thread); null when there is none.
ObdiiInternalAPI* GetObdiiFacade();

// GUI thread, from the main frame's handler of PluginSettingsRequestEvent: runs the plugin's
// settings entry while the worker waits for it, then lets the worker go on. A request already
// answered does nothing.
void AnswerPluginSettingsRequest(const PluginSettingsRequestEvent& request);

// Queues a clone of the command; the caller keeps its event. Any thread.
void PostObdiiCommand(const wxEvent& command);
// The oldest queued command, which the caller then owns; null when the queue is empty.
wxEvent* PopObdiiCommand();

// Worker thread, once before the loop: the definition databases in the data folder.
void LoadObdiiDatabases();
// Worker thread, at the start of every connection attempt: the engine options.
void ApplyObdiiSettings();

// ---- Connection and logging-session commands (worker thread) ----

// The engine the handlers call; null when no worker runs.
ObdiiWorkerEngine* GetObdiiWorkerEngine();
void OpenObdiiConnectionWorker(const BaseString& diagnosticSystemId, bool dummyConnection);
void StartLogging(uint32_t sessionType, uint32_t scanMode, const StringArray& uniqueIds);
void StopLogging();
void PauseLogging(uint32_t pauseRequest);
void RestartLogging();
// The unique ids the PID configuration has selected; empty without one.
StringArray GetSessionPidSelection();

// ---- Session accessors (any thread) ----

bool IsObdiiConnected();
bool IsDummyConnection();
BaseString GetConnectedPortName();
uint32_t GetProtocolCode();
// "J1850-VPW", "J1850-PWM", "ISO-9141", "ISO-14230", "CAN (11-bit)", "CAN (29-bit)" or
// "N/A" by the low byte of the protocol code, translated.
wxString ProtocolDisplayName(uint32_t protocolCode);
wxString GetProtocolName();  // ProtocolDisplayName of the connection's protocol
StringArray GetDiagnosticSystemIds();
StringArray GetDiagnosticSystemNames();
BaseString GetDiagnosticSystemId();
BaseString GetDiagnosticSystemName();
bool IsAuxInputConnected();
BaseString GetAuxInputPort();
uint32_t GetLoggingSessionType();
bool IsLoggingActive();
bool IsRecording();
bool IsMonitoring();
bool IsTerminalActive();
// Stores the request, then queues PauseLoggingCommandEvent with it, both under ObdiiLock.
void SetLoggingPaused(uint32_t pause);
bool IsLoggingPaused();
void SetNewLogFramePending(bool pending);
bool IsNewLogFramePending();
// 1000 to 5000 ms, anything else stores 3000.
void SetWorkerIsoKwpKeepAliveInterval(uint32_t milliseconds);
uint32_t GetWorkerIsoKwpKeepAliveInterval();
// 5 to 1000 ms, anything else stores 200.
void SetWorkerObdiiResponseTimeout(uint32_t milliseconds);
uint32_t GetWorkerObdiiResponseTimeout();
void SetWorkerPrimaryEcuAddress(uint32_t address);
uint32_t GetWorkerPrimaryEcuAddress();
void SetWorkerDisableMode09Support(bool disable);
bool GetWorkerDisableMode09Support();
// The logging start time of the session (local clock, ms); 0 when none runs.
int64_t GetLoggerStartTime();
// Its UTC form, converted when the engine started logging; 0 when none runs.
int64_t GetLoggerStartUtcTime();
// Its monotonic form (MonotonicTimeMs's clock), the origin of the scanned values' time
// stamps; 0 when none runs.
int64_t GetLoggerMonotonicStartTime();

// ---- Interface ports ----

// Port keys: "None", "AUTO", "COM1" to "COM16", shown through the translation lookup, and
// keys naming a device ("/dev/...", "tty...") or a socket ("tcp://...", "udp://..."), which
// are their own display text whatever the flags.
bool IsDeviceOrSocketPortKey(const wxString& key);
// Translated "None", "AUTO" and "COM1" to "COM16" as asked, in that order; with the COM ports
// also the serial devices found that are not COM names.
wxArrayString ListInterfacePorts(bool withNone, bool withAuto, bool withCom);
wxString InterfacePortDisplayName(const wxString& key, bool allowNone, bool allowAuto,
                                  bool allowCom);
wxString InterfacePortKey(const wxString& displayText, bool allowNone, bool allowAuto,
                          bool allowCom);

// ---- Values and messages ----

double GetPidValueNumber(const ObdiiPidValue& value, bool english);
// A numeric value with the record's English or metric precision (at most 15 decimals), with
// "%g" without a record; "### NAN or INF ###" for a value that is not finite; a text value's
// English or metric text.
wxString FormatPidNumber(const ObdiiPidValue& value, bool english, const ObdiiPidInfo* info);
// FormatPidNumber with the PID configuration's record of the value's PID, when it has one.
wxString FormatPidValue(const ObdiiPidValue& value, bool english);
// The engine's text of the code through the translation lookup.
BaseString FormatObdiiError(ObdiiResultCode code);
// Posts ErrorMessageEvent to the main frame; nothing when there is none.
void PostErrorMessage(const wxString& message, const wxString& caption);
// Queues the selection of no vehicle ("NO_YEAR", ..., diagnostic type 1).
void PostNoVehicleSelection();

#endif
