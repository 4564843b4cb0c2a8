/*
 * Builds the command events and copies them on request. A constructor marks the wxEvent base with
 * its EVT_CMD_ constant under id -1 and copies its arguments into the members, which have no
 * setters, so the payload is fixed from then on. Constructors that take a reply window turn the
 * pointer into an ObdiiReplyAddress at that same moment. Clone goes through the implicit copy
 * constructor, so the copy carries the type, the payload and the reply address already taken,
 * without asking for a new one. None of the commands acts by itself: the handler found through the
 * type does the work.
 */
#include "app/core/obdii_command_events.h"

// The id -1 is wxWidgets' wxID_ANY, so a handler has to tell commands apart by type alone. The
// constant must belong to this class: another one would still compile, and the command would reach
// a handler that casts it to a different class.
QuitCommandEvent::QuitCommandEvent() : wxEvent(-1, EVT_CMD_QUIT) {}

// wxEvent's destructor is virtual, so deleting a command through a wxEvent pointer also releases
// what the derived class holds. Declaring the destructor suppresses the implicit move constructor
// here and in the classes below: moving a command copies it.
QuitCommandEvent::~QuitCommandEvent() = default;

// The caller owns the returned object and must delete it or hand it on. A class derived from this
// one needs its own Clone, or its copies would be cut down to a plain QuitCommandEvent. The same
// holds for the other classes here.
wxEvent* QuitCommandEvent::Clone() const { return new QuitCommandEvent(*this); }

// The two arguments are stored independently: the system id is kept even when dummyConnection is
// true, and an empty id is accepted. Any rule that links them belongs to the handler.
OpenConnectionCommandEvent::OpenConnectionCommandEvent(const BaseString& diagnosticSystemId,
                                                       bool dummyConnection)
    : wxEvent(-1, EVT_CMD_OPEN_CONNECTION),
      diagnosticSystemId_(diagnosticSystemId),
      dummyConnection_(dummyConnection) {}

OpenConnectionCommandEvent::~OpenConnectionCommandEvent() = default;

wxEvent* OpenConnectionCommandEvent::Clone() const { return new OpenConnectionCommandEvent(*this); }

CloseConnectionCommandEvent::CloseConnectionCommandEvent()
    : wxEvent(-1, EVT_CMD_CLOSE_CONNECTION) {}

CloseConnectionCommandEvent::~CloseConnectionCommandEvent() = default;

// The return type is plain wxEvent, so a caller that wants the members must cast, going by the
// event type.
wxEvent* CloseConnectionCommandEvent::Clone() const {
    return new CloseConnectionCommandEvent(*this);
}

// sessionType and scanMode are neighbours of the same type, so swapped arguments compile without a
// warning. Neither is range checked, and an empty id list is passed on as it is.
StartLoggingCommandEvent::StartLoggingCommandEvent(uint32_t sessionType, uint32_t scanMode,
                                                   const StringArray& uniqueIds)
    : wxEvent(-1, EVT_CMD_START_LOGGING),
      sessionType_(sessionType),
      scanMode_(scanMode),
      uniqueIds_(uniqueIds) {}

StartLoggingCommandEvent::~StartLoggingCommandEvent() = default;

// A member added to the class is copied here without an edit, as long as its own type copies
// properly. A raw pointer member would be shared by the original and the clone.
wxEvent* StartLoggingCommandEvent::Clone() const { return new StartLoggingCommandEvent(*this); }

StopLoggingCommandEvent::StopLoggingCommandEvent() : wxEvent(-1, EVT_CMD_STOP_LOGGING) {}

StopLoggingCommandEvent::~StopLoggingCommandEvent() = default;

wxEvent* StopLoggingCommandEvent::Clone() const { return new StopLoggingCommandEvent(*this); }

// The number is kept as given and not reduced to true or false: a 2 passed in comes back as 2 from
// GetPause.
PauseLoggingCommandEvent::PauseLoggingCommandEvent(uint32_t pause)
    : wxEvent(-1, EVT_CMD_PAUSE_LOGGING), pause_(pause) {}

PauseLoggingCommandEvent::~PauseLoggingCommandEvent() = default;

wxEvent* PauseLoggingCommandEvent::Clone() const { return new PauseLoggingCommandEvent(*this); }

// Carries none of the arguments of StartLoggingCommandEvent, so a handler that needs the session
// type, scan mode or ids has to take them from its own state.
RestartLoggingCommandEvent::RestartLoggingCommandEvent() : wxEvent(-1, EVT_CMD_RESTART_LOGGING) {}

RestartLoggingCommandEvent::~RestartLoggingCommandEvent() = default;

wxEvent* RestartLoggingCommandEvent::Clone() const { return new RestartLoggingCommandEvent(*this); }

// The manufacturer list goes in unfiltered: order, duplicates and an empty list are left for the
// handler to interpret.
ScanTroubleCodesCommandEvent::ScanTroubleCodesCommandEvent(
    const StringArray& troubleCodeManufacturers)
    : wxEvent(-1, EVT_CMD_SCAN_TROUBLE_CODES),
      troubleCodeManufacturers_(troubleCodeManufacturers) {}

ScanTroubleCodesCommandEvent::~ScanTroubleCodesCommandEvent() = default;

wxEvent* ScanTroubleCodesCommandEvent::Clone() const {
    return new ScanTroubleCodesCommandEvent(*this);
}

ClearTroubleCodesCommandEvent::ClearTroubleCodesCommandEvent()
    : wxEvent(-1, EVT_CMD_CLEAR_TROUBLE_CODES) {}

ClearTroubleCodesCommandEvent::~ClearTroubleCodesCommandEvent() = default;

wxEvent* ClearTroubleCodesCommandEvent::Clone() const {
    return new ClearTroubleCodesCommandEvent(*this);
}

ReadTroubleCodeInfoCommandEvent::ReadTroubleCodeInfoCommandEvent()
    : wxEvent(-1, EVT_CMD_READ_TROUBLE_CODE_INFO) {}

ReadTroubleCodeInfoCommandEvent::~ReadTroubleCodeInfoCommandEvent() = default;

wxEvent* ReadTroubleCodeInfoCommandEvent::Clone() const {
    return new ReadTroubleCodeInfoCommandEvent(*this);
}

// The first five arguments share one type, so the compiler can't catch a wrong order; call sites
// must keep year, make, model, type, key. No field is checked against another, so a key that
// doesn't fit the year or make is stored all the same.
SelectVehicleCommandEvent::SelectVehicleCommandEvent(const BaseString& year, const BaseString& make,
                                                     const BaseString& model,
                                                     const BaseString& type,
                                                     const BaseString& obdiiKey,
                                                     uint32_t diagnosticType)
    : wxEvent(-1, EVT_CMD_SELECT_VEHICLE),
      year_(year),
      make_(make),
      model_(model),
      type_(type),
      obdiiKey_(obdiiKey),
      diagnosticType_(diagnosticType) {}

SelectVehicleCommandEvent::~SelectVehicleCommandEvent() = default;

wxEvent* SelectVehicleCommandEvent::Clone() const { return new SelectVehicleCommandEvent(*this); }

RequestPidInfoTableCommandEvent::RequestPidInfoTableCommandEvent()
    : wxEvent(-1, EVT_CMD_REQUEST_PID_INFO_TABLE) {}

RequestPidInfoTableCommandEvent::~RequestPidInfoTableCommandEvent() = default;

wxEvent* RequestPidInfoTableCommandEvent::Clone() const {
    return new RequestPidInfoTableCommandEvent(*this);
}

// Takes a whole ObdiiPidInfo record by copy, so later edits to the caller's record need a new
// command to reach the worker.
SetPidOptionsCommandEvent::SetPidOptionsCommandEvent(const ObdiiPidInfo& pidInfo)
    : wxEvent(-1, EVT_CMD_SET_PID_OPTIONS), pidInfo_(pidInfo) {}

SetPidOptionsCommandEvent::~SetPidOptionsCommandEvent() = default;

wxEvent* SetPidOptionsCommandEvent::Clone() const { return new SetPidOptionsCommandEvent(*this); }

// Here pidInfo is a BaseString, not the ObdiiPidInfo record that SetPidOptionsCommandEvent
// carries. It is stored unparsed, so a malformed text shows up when the command is handled and not
// when it is made.
DetectSupportedPidsCommandEvent::DetectSupportedPidsCommandEvent(uint32_t validationMode,
                                                                 const BaseString& pidInfo)
    : wxEvent(-1, EVT_CMD_DETECT_SUPPORTED_PIDS),
      validationMode_(validationMode),
      pidInfo_(pidInfo) {}

DetectSupportedPidsCommandEvent::~DetectSupportedPidsCommandEvent() = default;

wxEvent* DetectSupportedPidsCommandEvent::Clone() const {
    return new DetectSupportedPidsCommandEvent(*this);
}

// The type is EVT_CMD_DETECT_VEHICLE_INFO although the class is named after module info. A handler
// bound to that type must cast to ModuleInfoEvent.
ModuleInfoEvent::ModuleInfoEvent(const BaseString& moduleInfo)
    : wxEvent(-1, EVT_CMD_DETECT_VEHICLE_INFO), moduleInfo_(moduleInfo) {}

ModuleInfoEvent::~ModuleInfoEvent() = default;

wxEvent* ModuleInfoEvent::Clone() const { return new ModuleInfoEvent(*this); }

DetectT16CommandEvent::DetectT16CommandEvent(const BaseString& portName)
    : wxEvent(-1, EVT_CMD_DETECT_T16), portName_(portName) {}

DetectT16CommandEvent::~DetectT16CommandEvent() = default;

wxEvent* DetectT16CommandEvent::Clone() const { return new DetectT16CommandEvent(*this); }

// The frame number is not checked here; a frame that the vehicle doesn't hold is a matter for the
// handler.
ReadFreezeFrameCommandEvent::ReadFreezeFrameCommandEvent(uint32_t freezeFrameNumber)
    : wxEvent(-1, EVT_CMD_READ_FREEZE_FRAME), freezeFrameNumber_(freezeFrameNumber) {}

ReadFreezeFrameCommandEvent::~ReadFreezeFrameCommandEvent() = default;

wxEvent* ReadFreezeFrameCommandEvent::Clone() const {
    return new ReadFreezeFrameCommandEvent(*this);
}

// Pairs one code with a manufacturer list of the same form as the one in
// ScanTroubleCodesCommandEvent. The code is kept as typed, with no trimming or change of case.
LookupTroubleCodeCommandEvent::LookupTroubleCodeCommandEvent(
    const BaseString& code, const StringArray& troubleCodeManufacturers)
    : wxEvent(-1, EVT_CMD_LOOKUP_TROUBLE_CODE),
      code_(code),
      troubleCodeManufacturers_(troubleCodeManufacturers) {}

LookupTroubleCodeCommandEvent::~LookupTroubleCodeCommandEvent() = default;

wxEvent* LookupTroubleCodeCommandEvent::Clone() const {
    return new LookupTroubleCodeCommandEvent(*this);
}

// Copies the bytes, so the caller's buffer may go away once the constructor returns. A null
// pointer gives an empty message whatever the length says: null with length 5 makes the range null
// to null + 0, and GetLength then returns 0. A non-null buffer must hold at least length bytes.
// The length is 8 bits wide, so a caller's 300 would arrive as 44 and the rest of the message
// would be dropped.
SendCustomMessageCommandEvent::SendCustomMessageCommandEvent(uint8_t length, const uint8_t* bytes)
    : wxEvent(-1, EVT_CMD_SEND_CUSTOM_MESSAGE),
      bytes_(bytes, bytes + (bytes != nullptr ? length : 0)) {}

SendCustomMessageCommandEvent::~SendCustomMessageCommandEvent() = default;

// The vector is copied with its contents, so the original and the clone can be destroyed in either
// order.
wxEvent* SendCustomMessageCommandEvent::Clone() const {
    return new SendCustomMessageCommandEvent(*this);
}

// Both arguments are single bytes: a wider value loses its high bits at the call, so 0x10C arrives
// as 0x0C. Mode comes first, and swapped values would compile.
SendJ1979MessageCommandEvent::SendJ1979MessageCommandEvent(uint8_t mode, uint8_t pid)
    : wxEvent(-1, EVT_CMD_SEND_J1979_MESSAGE), mode_(mode), pid_(pid) {}

SendJ1979MessageCommandEvent::~SendJ1979MessageCommandEvent() = default;

wxEvent* SendJ1979MessageCommandEvent::Clone() const {
    return new SendJ1979MessageCommandEvent(*this);
}

ReadMonitorStatusCommandEvent::ReadMonitorStatusCommandEvent()
    : wxEvent(-1, EVT_CMD_READ_MONITOR_STATUS) {}

ReadMonitorStatusCommandEvent::~ReadMonitorStatusCommandEvent() = default;

wxEvent* ReadMonitorStatusCommandEvent::Clone() const {
    return new ReadMonitorStatusCommandEvent(*this);
}

// The reply address is taken in the initializer list, so the window must already be registered as
// a reply target when the command is made. Registering it afterwards doesn't change this command.
TestScriptCommandEvent::TestScriptCommandEvent(const PidScriptInfo& pidScriptInfo,
                                               wxEvtHandler* replyWindow)
    : wxEvent(-1, EVT_CMD_TEST_SCRIPT),
      pidScriptInfo_(pidScriptInfo),
      replyTo_(ObdiiReplyAddressOf(replyWindow)) {}

TestScriptCommandEvent::~TestScriptCommandEvent() = default;

// Copies replyTo_ instead of calling ObdiiReplyAddressOf again. A fresh call at this point could
// pick up a newer window at the same address.
wxEvent* TestScriptCommandEvent::Clone() const { return new TestScriptCommandEvent(*this); }

ReloadPidScriptsCommandEvent::ReloadPidScriptsCommandEvent()
    : wxEvent(-1, EVT_CMD_RELOAD_PID_SCRIPTS) {}

ReloadPidScriptsCommandEvent::~ReloadPidScriptsCommandEvent() = default;

wxEvent* ReloadPidScriptsCommandEvent::Clone() const {
    return new ReloadPidScriptsCommandEvent(*this);
}

// The path is not tested for existence here, so a failed load can be noticed only when the command
// is handled.
LoadPluginCommandEvent::LoadPluginCommandEvent(const wxString& pluginPath,
                                               wxEvtHandler* replyWindow)
    : wxEvent(-1, EVT_CMD_LOAD_PLUGIN),
      pluginPath_(pluginPath),
      replyTo_(ObdiiReplyAddressOf(replyWindow)) {}

LoadPluginCommandEvent::~LoadPluginCommandEvent() = default;

wxEvent* LoadPluginCommandEvent::Clone() const { return new LoadPluginCommandEvent(*this); }

// Takes no reply window, unlike the load command, so the sender gets no answer addressed through
// this event.
UnloadPluginCommandEvent::UnloadPluginCommandEvent(const wxString& pluginPath)
    : wxEvent(-1, EVT_CMD_UNLOAD_PLUGIN), pluginPath_(pluginPath) {}

UnloadPluginCommandEvent::~UnloadPluginCommandEvent() = default;

wxEvent* UnloadPluginCommandEvent::Clone() const { return new UnloadPluginCommandEvent(*this); }

// The reply address is the whole payload.
GetPluginListCommandEvent::GetPluginListCommandEvent(wxEvtHandler* replyWindow)
    : wxEvent(-1, EVT_CMD_GET_PLUGIN_LIST), replyTo_(ObdiiReplyAddressOf(replyWindow)) {}

GetPluginListCommandEvent::~GetPluginListCommandEvent() = default;

wxEvent* GetPluginListCommandEvent::Clone() const { return new GetPluginListCommandEvent(*this); }

ReloadPluginPidsCommandEvent::ReloadPluginPidsCommandEvent()
    : wxEvent(-1, EVT_CMD_RELOAD_PLUGIN_PIDS) {}

ReloadPluginPidsCommandEvent::~ReloadPluginPidsCommandEvent() = default;

wxEvent* ReloadPluginPidsCommandEvent::Clone() const {
    return new ReloadPluginPidsCommandEvent(*this);
}

PluginSettingsCommandEvent::PluginSettingsCommandEvent(const wxString& pluginPath)
    : wxEvent(-1, EVT_CMD_PLUGIN_SETTINGS), pluginPath_(pluginPath) {}

PluginSettingsCommandEvent::~PluginSettingsCommandEvent() = default;

wxEvent* PluginSettingsCommandEvent::Clone() const { return new PluginSettingsCommandEvent(*this); }

ReadO2SensorTestsCommandEvent::ReadO2SensorTestsCommandEvent()
    : wxEvent(-1, EVT_CMD_READ_O2_SENSOR_TESTS) {}

ReadO2SensorTestsCommandEvent::~ReadO2SensorTestsCommandEvent() = default;

wxEvent* ReadO2SensorTestsCommandEvent::Clone() const {
    return new ReadO2SensorTestsCommandEvent(*this);
}

// The reply window comes first here, while the script, plugin load and scan commands take it last.
// The four texts are one type, so their order year, make, model, type has to be kept by hand.
// Empty texts are accepted and stored.
GetVehicleListsCommandEvent::GetVehicleListsCommandEvent(wxEvtHandler* replyWindow,
                                                         const wxString& year, const wxString& make,
                                                         const wxString& model,
                                                         const wxString& type)
    : wxEvent(-1, EVT_CMD_GET_VEHICLE_LISTS),
      replyTo_(ObdiiReplyAddressOf(replyWindow)),
      year_(year),
      make_(make),
      model_(model),
      type_(type) {}

GetVehicleListsCommandEvent::~GetVehicleListsCommandEvent() = default;

wxEvent* GetVehicleListsCommandEvent::Clone() const {
    return new GetVehicleListsCommandEvent(*this);
}

// Same arguments in the same order as GetVehicleListsCommandEvent; the event type is what makes
// the handler look for a key instead of lists. Keep the two signatures in step, since callers can
// easily confuse them.
GetVehicleKeyCommandEvent::GetVehicleKeyCommandEvent(wxEvtHandler* replyWindow,
                                                     const wxString& year, const wxString& make,
                                                     const wxString& model, const wxString& type)
    : wxEvent(-1, EVT_CMD_GET_VEHICLE_KEY),
      replyTo_(ObdiiReplyAddressOf(replyWindow)),
      year_(year),
      make_(make),
      model_(model),
      type_(type) {}

GetVehicleKeyCommandEvent::~GetVehicleKeyCommandEvent() = default;

wxEvent* GetVehicleKeyCommandEvent::Clone() const { return new GetVehicleKeyCommandEvent(*this); }

// The two flags are independent, so the four combinations can all be sent, including both false.
// They are neighbouring bools, and a swap would go unnoticed.
PidInfoChangedCommandEvent::PidInfoChangedCommandEvent(const BaseString& pidInfo, bool loadPidInfo,
                                                       bool reapplyPidSettings)
    : wxEvent(-1, EVT_CMD_PID_INFO_CHANGED),
      pidInfo_(pidInfo),
      loadPidInfo_(loadPidInfo),
      reapplyPidSettings_(reapplyPidSettings) {}

PidInfoChangedCommandEvent::~PidInfoChangedCommandEvent() = default;

wxEvent* PidInfoChangedCommandEvent::Clone() const { return new PidInfoChangedCommandEvent(*this); }

ReadVinCommandEvent::ReadVinCommandEvent() : wxEvent(-1, EVT_CMD_READ_VIN) {}

ReadVinCommandEvent::~ReadVinCommandEvent() = default;

wxEvent* ReadVinCommandEvent::Clone() const { return new ReadVinCommandEvent(*this); }

// The ids are copied before the call returns, so the caller may reuse its array. An empty array
// still makes a valid command.
ScanPidByUniqueIdCommandEvent::ScanPidByUniqueIdCommandEvent(const wxArrayString& uniqueIds,
                                                             const wxString& statusText,
                                                             wxEvtHandler* replyWindow)
    : wxEvent(-1, EVT_CMD_SCAN_PID_BY_UNIQUE_ID),
      uniqueIds_(uniqueIds),
      statusText_(statusText),
      replyTo_(ObdiiReplyAddressOf(replyWindow)) {}

ScanPidByUniqueIdCommandEvent::~ScanPidByUniqueIdCommandEvent() = default;

wxEvent* ScanPidByUniqueIdCommandEvent::Clone() const {
    return new ScanPidByUniqueIdCommandEvent(*this);
}

// Differs from the unique id scan in the event type and in what the strings mean. Passing unique
// ids here compiles, since both constructors take the same argument types.
ScanPidByDataIdCommandEvent::ScanPidByDataIdCommandEvent(const wxArrayString& dataIds,
                                                         const wxString& statusText,
                                                         wxEvtHandler* replyWindow)
    : wxEvent(-1, EVT_CMD_SCAN_PID_BY_DATA_ID),
      dataIds_(dataIds),
      statusText_(statusText),
      replyTo_(ObdiiReplyAddressOf(replyWindow)) {}

ScanPidByDataIdCommandEvent::~ScanPidByDataIdCommandEvent() = default;

wxEvent* ScanPidByDataIdCommandEvent::Clone() const {
    return new ScanPidByDataIdCommandEvent(*this);
}

// Device type comes before port, and both are plain texts, so the order at the call site matters.
DataImportCommandEvent::DataImportCommandEvent(const wxString& deviceType, const wxString& dataPort)
    : wxEvent(-1, EVT_CMD_DATA_IMPORT), deviceType_(deviceType), dataPort_(dataPort) {}

DataImportCommandEvent::~DataImportCommandEvent() = default;

wxEvent* DataImportCommandEvent::Clone() const { return new DataImportCommandEvent(*this); }
