/*
 * Creates the wxWidgets event types and implements the event classes that carry results,
 * notifications and requests from the OBD-II worker thread to the GUI. A poster builds an event,
 * fills in what the constructor leaves at its default through setters or adders, and then posts
 * it. Posting queues the object returned by Clone, so the handler reads a copy made at that
 * moment, and a setter called afterwards on the original does not reach it. Clone relies on the
 * implicit copy constructor, which makes the copy behaviour of the member types the thing that
 * keeps the two threads apart. The few pointer payloads are the exception, since both sides then
 * look at the same object.
 */
#include "app/core/obdii_events.h"

#include "app/core/obdii_command_events.h"

#include <wx/thread.h>

// All 66 types in one place, so that their creation order is the order written here; the
// plugin-settings request of the Linux build comes after them.
const wxEventType EVT_LOG_FRAME_COMPLETE = wxNewEventType();
// wxNewEventType returns a fresh number on each call, so inserting a line here shifts the value of
// the types after it. The constants are visible to other files only because the headers included
// above declare them extern; a namespace-scope const is otherwise local to its file. Initialisers
// of statics in other files may run before these lines and would then read 0.
const wxEventType EVT_PID_VALUE = wxNewEventType();
const wxEventType EVT_STATUS = wxNewEventType();
const wxEventType EVT_CONNECTION_RESULT = wxNewEventType();
const wxEventType EVT_CONNECTION_CLOSED = wxNewEventType();
const wxEventType EVT_VIN = wxNewEventType();
const wxEventType EVT_TROUBLE_CODES = wxNewEventType();
const wxEventType EVT_TROUBLE_CODES_CLEARED = wxNewEventType();
const wxEventType EVT_TROUBLE_CODE_INFO = wxNewEventType();
const wxEventType EVT_PARAMETER_SET_LOADED = wxNewEventType();
const wxEventType EVT_PID_INFO_TABLE = wxNewEventType();
const wxEventType EVT_CONFIGURATION_MODIFIED = wxNewEventType();
const wxEventType EVT_ERROR_MESSAGE = wxNewEventType();
const wxEventType EVT_FREEZE_FRAME_DATA = wxNewEventType();
const wxEventType EVT_TROUBLE_CODE_DESCRIPTION = wxNewEventType();
const wxEventType EVT_OBDII_MESSAGE = wxNewEventType();
const wxEventType EVT_MONITOR_STATUS = wxNewEventType();
const wxEventType EVT_VEHICLE_INFO_DETECTED = wxNewEventType();
const wxEventType EVT_CHOICE_REQUEST = wxNewEventType();
const wxEventType EVT_LOGGING_STATE = wxNewEventType();
const wxEventType EVT_SCRIPT_TEST_RESULT = wxNewEventType();
const wxEventType EVT_PLUGIN_LOAD_RESULT = wxNewEventType();
const wxEventType EVT_PLUGIN_LIST = wxNewEventType();
const wxEventType EVT_O2_SENSOR_RESULTS = wxNewEventType();
const wxEventType EVT_VEHICLE_LISTS = wxNewEventType();
const wxEventType EVT_VEHICLE_KEY = wxNewEventType();
const wxEventType EVT_PID_VALIDATION_DONE = wxNewEventType();
const wxEventType EVT_CONNECTION_STATUS = wxNewEventType();
const wxEventType EVT_PID_SCAN_BY_UNIQUE_ID_RESULT = wxNewEventType();
const wxEventType EVT_PID_SCAN_RESULT = wxNewEventType();
// From here to EVT_CMD_DATA_IMPORT come the command types.
const wxEventType EVT_CMD_QUIT = wxNewEventType();
const wxEventType EVT_CMD_OPEN_CONNECTION = wxNewEventType();
const wxEventType EVT_CMD_CLOSE_CONNECTION = wxNewEventType();
const wxEventType EVT_CMD_START_LOGGING = wxNewEventType();
const wxEventType EVT_CMD_STOP_LOGGING = wxNewEventType();
const wxEventType EVT_CMD_PAUSE_LOGGING = wxNewEventType();
const wxEventType EVT_CMD_RESTART_LOGGING = wxNewEventType();
const wxEventType EVT_CMD_SCAN_TROUBLE_CODES = wxNewEventType();
const wxEventType EVT_CMD_CLEAR_TROUBLE_CODES = wxNewEventType();
const wxEventType EVT_CMD_READ_TROUBLE_CODE_INFO = wxNewEventType();
const wxEventType EVT_CMD_SELECT_VEHICLE = wxNewEventType();
const wxEventType EVT_CMD_REQUEST_PID_INFO_TABLE = wxNewEventType();
const wxEventType EVT_CMD_SET_PID_OPTIONS = wxNewEventType();
const wxEventType EVT_CMD_DETECT_SUPPORTED_PIDS = wxNewEventType();
const wxEventType EVT_CMD_DETECT_VEHICLE_INFO = wxNewEventType();
const wxEventType EVT_CMD_DETECT_T16 = wxNewEventType();
const wxEventType EVT_CMD_READ_FREEZE_FRAME = wxNewEventType();
const wxEventType EVT_CMD_LOOKUP_TROUBLE_CODE = wxNewEventType();
const wxEventType EVT_CMD_SEND_CUSTOM_MESSAGE = wxNewEventType();
const wxEventType EVT_CMD_SEND_J1979_MESSAGE = wxNewEventType();
const wxEventType EVT_CMD_READ_MONITOR_STATUS = wxNewEventType();
const wxEventType EVT_CMD_TEST_SCRIPT = wxNewEventType();
const wxEventType EVT_CMD_RELOAD_PID_SCRIPTS = wxNewEventType();
const wxEventType EVT_CMD_LOAD_PLUGIN = wxNewEventType();
const wxEventType EVT_CMD_UNLOAD_PLUGIN = wxNewEventType();
const wxEventType EVT_CMD_GET_PLUGIN_LIST = wxNewEventType();
const wxEventType EVT_CMD_RELOAD_PLUGIN_PIDS = wxNewEventType();
const wxEventType EVT_CMD_PLUGIN_SETTINGS = wxNewEventType();
const wxEventType EVT_CMD_READ_O2_SENSOR_TESTS = wxNewEventType();
const wxEventType EVT_CMD_GET_VEHICLE_LISTS = wxNewEventType();
const wxEventType EVT_CMD_GET_VEHICLE_KEY = wxNewEventType();
const wxEventType EVT_CMD_PID_INFO_CHANGED = wxNewEventType();
const wxEventType EVT_CMD_READ_VIN = wxNewEventType();
const wxEventType EVT_CMD_SCAN_PID_BY_UNIQUE_ID = wxNewEventType();
const wxEventType EVT_CMD_SCAN_PID_BY_DATA_ID = wxNewEventType();
const wxEventType EVT_CMD_DATA_IMPORT = wxNewEventType();
// Created last, so that adding it leaves the values of the types above unchanged.
const wxEventType EVT_PLUGIN_SETTINGS_REQUEST = wxNewEventType();

// Builds a new array whose strings have their own buffers. Copying the wxArrayString alone is not
// enough, because a wxString copy may share its buffer with the source in reference-counted builds
// of wxWidgets. An empty input gives an empty array.
wxArrayString DeepTextArray::CloneTexts(const wxArrayString& texts) {
    wxArrayString copy;
    copy.reserve(texts.size());
    // The temporary clone dies at the end of the statement, so even if push_back shares its
    // buffer, the array element is left as the sole owner.
    for (const wxString& text : texts) copy.push_back(text.Clone());
    return copy;
}

// The import flag and the posting time keep their defaults, false and 0, unless the poster sets
// them before posting.
LogFrameCompleteEvent::LogFrameCompleteEvent(int32_t frameIndex)
    : wxEvent(-1, EVT_LOG_FRAME_COMPLETE), frameIndex_(frameIndex) {}

LogFrameCompleteEvent::~LogFrameCompleteEvent() = default;

// wxWidgets deletes the queued clone after it has been handled, hence the plain new. The copy has
// exactly this class, so a class derived from it needs its own Clone or its extra members are cut
// off. The same holds for the other Clone methods below.
wxEvent* LogFrameCompleteEvent::Clone() const { return new LogFrameCompleteEvent(*this); }

PidValueEvent::PidValueEvent(const ObdiiPidValue& pidValue)
    : wxEvent(-1, EVT_PID_VALUE), pidValue_(pidValue) {}

PidValueEvent::~PidValueEvent() = default;

wxEvent* PidValueEvent::Clone() const { return new PidValueEvent(*this); }

// The active argument is kept apart from statusInfo.Active, and neither is derived from the other
// here. A handler gets the first from IsActive and the second from GetStatusInfo.
StatusEvent::StatusEvent(const StatusInfo& statusInfo, bool active)
    : wxEvent(-1, EVT_STATUS), statusInfo_(statusInfo), active_(active) {}

StatusEvent::~StatusEvent() = default;

wxEvent* StatusEvent::Clone() const { return new StatusEvent(*this); }

ConnectionResultEvent::ConnectionResultEvent(ObdiiResultCode result)
    : wxEvent(-1, EVT_CONNECTION_RESULT), result_(result) {}

ConnectionResultEvent::~ConnectionResultEvent() = default;

wxEvent* ConnectionResultEvent::Clone() const { return new ConnectionResultEvent(*this); }

// There is no payload; the event type is the whole message.
ConnectionClosedEvent::ConnectionClosedEvent() : wxEvent(-1, EVT_CONNECTION_CLOSED) {}

ConnectionClosedEvent::~ConnectionClosedEvent() = default;

wxEvent* ConnectionClosedEvent::Clone() const { return new ConnectionClosedEvent(*this); }

VinEvent::VinEvent(const BaseString& vin) : wxEvent(-1, EVT_VIN), vin_(vin) {}

VinEvent::~VinEvent() = default;

wxEvent* VinEvent::Clone() const { return new VinEvent(*this); }

// Starts with two empty lists and both results at kObdiiSuccess. A poster whose read failed must
// set the result, or the empty list reads as a successful read without codes.
TroubleCodesEvent::TroubleCodesEvent() : wxEvent(-1, EVT_TROUBLE_CODES) {}

TroubleCodesEvent::~TroubleCodesEvent() = default;

// The code lists hold unique_ptr items, which cannot be copied by themselves; the copy constructor
// of OwnedCopyArray allocates a new entry for each one.
wxEvent* TroubleCodesEvent::Clone() const { return new TroubleCodesEvent(*this); }

TroubleCodesClearedEvent::TroubleCodesClearedEvent(bool cleared)
    : wxEvent(-1, EVT_TROUBLE_CODES_CLEARED), cleared_(cleared) {}

TroubleCodesClearedEvent::~TroubleCodesClearedEvent() = default;

wxEvent* TroubleCodesClearedEvent::Clone() const { return new TroubleCodesClearedEvent(*this); }

// All fields start as false, 0 or empty text. A value that was not set therefore looks the same to
// a handler as one that was read as 0.
TroubleCodeInfoEvent::TroubleCodeInfoEvent() : wxEvent(-1, EVT_TROUBLE_CODE_INFO) {}

TroubleCodeInfoEvent::~TroubleCodeInfoEvent() = default;

wxEvent* TroubleCodeInfoEvent::Clone() const { return new TroubleCodeInfoEvent(*this); }

// The manufacturer list is stored whatever ok says, so a handler has to look at IsOk as well.
ParameterSetLoadedEvent::ParameterSetLoadedEvent(bool ok,
                                                 const StringArray& troubleCodeManufacturers)
    : wxEvent(-1, EVT_PARAMETER_SET_LOADED),
      ok_(ok),
      troubleCodeManufacturers_(troubleCodeManufacturers) {}

ParameterSetLoadedEvent::~ParameterSetLoadedEvent() = default;

wxEvent* ParameterSetLoadedEvent::Clone() const { return new ParameterSetLoadedEvent(*this); }

// Only the address and the count are stored. The table must stay alive until the last copy of the
// event has been handled, and count must not exceed its real length, as neither is checked here.
PidInfoTableEvent::PidInfoTableEvent(ObdiiPidInfo* table, uint32_t count)
    : wxEvent(-1, EVT_PID_INFO_TABLE), table_(table), count_(count) {}

PidInfoTableEvent::~PidInfoTableEvent() = default;

wxEvent* PidInfoTableEvent::Clone() const { return new PidInfoTableEvent(*this); }

ConfigurationModifiedEvent::ConfigurationModifiedEvent()
    : wxEvent(-1, EVT_CONFIGURATION_MODIFIED) {}

ConfigurationModifiedEvent::~ConfigurationModifiedEvent() = default;

wxEvent* ConfigurationModifiedEvent::Clone() const { return new ConfigurationModifiedEvent(*this); }

// Both texts are cloned on their way into the DeepText members, so the caller may change or drop
// its strings straight afterwards.
ErrorMessageEvent::ErrorMessageEvent(const wxString& message, const wxString& caption)
    : wxEvent(-1, EVT_ERROR_MESSAGE), message_(message), caption_(caption) {}

ErrorMessageEvent::~ErrorMessageEvent() = default;

wxEvent* ErrorMessageEvent::Clone() const { return new ErrorMessageEvent(*this); }

FreezeFrameDataEvent::FreezeFrameDataEvent() : wxEvent(-1, EVT_FREEZE_FRAME_DATA) {}

FreezeFrameDataEvent::~FreezeFrameDataEvent() = default;

wxEvent* FreezeFrameDataEvent::Clone() const { return new FreezeFrameDataEvent(*this); }

TroubleCodeDescriptionEvent::TroubleCodeDescriptionEvent(const BaseString& description)
    : wxEvent(-1, EVT_TROUBLE_CODE_DESCRIPTION), description_(description) {}

TroubleCodeDescriptionEvent::~TroubleCodeDescriptionEvent() = default;

wxEvent* TroubleCodeDescriptionEvent::Clone() const {
    return new TroubleCodeDescriptionEvent(*this);
}

// A null pointer gives an empty message whatever the length, because the range then ends where it
// begins. With length 7 and valid bytes, bytes[0] to bytes[6] are copied and GetLength returns 7;
// with length 7 and null, GetLength returns 0 and GetByte(0) returns 0.
ObdiiMessageEvent::ObdiiMessageEvent(uint32_t length, const uint8_t* bytes)
    : wxEvent(-1, EVT_OBDII_MESSAGE), bytes_(bytes, bytes + (bytes != nullptr ? length : 0)) {}

ObdiiMessageEvent::~ObdiiMessageEvent() = default;

wxEvent* ObdiiMessageEvent::Clone() const { return new ObdiiMessageEvent(*this); }

MonitorStatusEvent::MonitorStatusEvent(const ObdiiMonitorStatus& monitorStatus)
    : wxEvent(-1, EVT_MONITOR_STATUS), monitorStatus_(monitorStatus) {}

MonitorStatusEvent::~MonitorStatusEvent() = default;

wxEvent* MonitorStatusEvent::Clone() const { return new MonitorStatusEvent(*this); }

VehicleInfoDetectedEvent::VehicleInfoDetectedEvent(const BaseString& moduleInfo)
    : wxEvent(-1, EVT_VEHICLE_INFO_DETECTED), moduleInfo_(moduleInfo) {}

VehicleInfoDetectedEvent::~VehicleInfoDetectedEvent() = default;

wxEvent* VehicleInfoDetectedEvent::Clone() const { return new VehicleInfoDetectedEvent(*this); }

// The texts and choices are copied, but the mutex, condition and result cell belong to the caller
// and must outlive the exchange. The answered flag stays null here; it has to be set before
// posting, since the queued clone takes over the pointer as it is then.
ChoiceRequestEvent::ChoiceRequestEvent(wxMutex* mutex, wxCondition* condition, int32_t* resultCell,
                                       const BaseString& message, const BaseString& caption,
                                       const StringArray& choices)
    : wxEvent(-1, EVT_CHOICE_REQUEST),
      mutex_(mutex),
      condition_(condition),
      resultCell_(resultCell),
      message_(message),
      caption_(caption),
      choices_(choices) {}

// Destroying a copy neither signals the condition nor writes the result cell; answering is a
// separate step.
ChoiceRequestEvent::~ChoiceRequestEvent() = default;

wxEvent* ChoiceRequestEvent::Clone() const { return new ChoiceRequestEvent(*this); }

LoggingStateEvent::LoggingStateEvent(uint32_t state)
    : wxEvent(-1, EVT_LOGGING_STATE), state_(state) {}

LoggingStateEvent::~LoggingStateEvent() = default;

wxEvent* LoggingStateEvent::Clone() const { return new LoggingStateEvent(*this); }

ScriptTestResultEvent::ScriptTestResultEvent(bool ok, const wxString& message)
    : wxEvent(-1, EVT_SCRIPT_TEST_RESULT), ok_(ok), message_(message) {}

ScriptTestResultEvent::~ScriptTestResultEvent() = default;

wxEvent* ScriptTestResultEvent::Clone() const { return new ScriptTestResultEvent(*this); }

PluginLoadResultEvent::PluginLoadResultEvent(bool ok, const wxString& pluginPath)
    : wxEvent(-1, EVT_PLUGIN_LOAD_RESULT), ok_(ok), pluginPath_(pluginPath) {}

PluginLoadResultEvent::~PluginLoadResultEvent() = default;

wxEvent* PluginLoadResultEvent::Clone() const { return new PluginLoadResultEvent(*this); }

// The lengths of the two lists are not compared, so code that walks them together should bound the
// index by both.
PluginListEvent::PluginListEvent(const StringArray& pluginPaths, const StringArray& pluginNames)
    : wxEvent(-1, EVT_PLUGIN_LIST), pluginPaths_(pluginPaths), pluginNames_(pluginNames) {}

PluginListEvent::~PluginListEvent() = default;

wxEvent* PluginListEvent::Clone() const { return new PluginListEvent(*this); }

// The results pointer must not be null and must lead to eight records, because all eight are read
// whatever the locations say.
O2SensorResultsEvent::O2SensorResultsEvent(const ObdiiO2SensorLocations& locations,
                                           const ObdiiO2SensorTestResults* results)
    : wxEvent(-1, EVT_O2_SENSOR_RESULTS), locations_(locations) {
    // An array member cannot be initialised from a pointer, so the records are assigned one by
    // one.
    for (uint32_t i = 0; i < 8; ++i) results_[i] = results[i];
}

O2SensorResultsEvent::~O2SensorResultsEvent() = default;

wxEvent* O2SensorResultsEvent::Clone() const { return new O2SensorResultsEvent(*this); }

// Position 7 returns the last stored record, while 8 and above return the zeroed one. A reference
// to a stored record is valid only as long as this event, so a handler that needs it later must
// copy it.
const ObdiiO2SensorTestResults& O2SensorResultsEvent::GetTestResults(uint32_t position) const {
    // Static, because the method returns a reference that has to outlive the call.
    static const ObdiiO2SensorTestResults kNone = {};
    return position < 8 ? results_[position] : kNone;
}

VehicleListsEvent::VehicleListsEvent(const StringArray& years, const StringArray& makes,
                                     const StringArray& models, const StringArray& types)
    : wxEvent(-1, EVT_VEHICLE_LISTS),
      years_(years),
      makes_(makes),
      models_(models),
      types_(types) {}

VehicleListsEvent::~VehicleListsEvent() = default;

wxEvent* VehicleListsEvent::Clone() const { return new VehicleListsEvent(*this); }

VehicleKeyEvent::VehicleKeyEvent(const wxString& vehicleKey)
    : wxEvent(-1, EVT_VEHICLE_KEY), vehicleKey_(vehicleKey) {}

VehicleKeyEvent::~VehicleKeyEvent() = default;

wxEvent* VehicleKeyEvent::Clone() const { return new VehicleKeyEvent(*this); }

PidValidationDoneEvent::PidValidationDoneEvent(const BaseString& pidInfo)
    : wxEvent(-1, EVT_PID_VALIDATION_DONE), pidInfo_(pidInfo) {}

PidValidationDoneEvent::~PidValidationDoneEvent() = default;

wxEvent* PidValidationDoneEvent::Clone() const { return new PidValidationDoneEvent(*this); }

// Both arguments have the same type, so swapping them compiles silently. They are stored as given,
// without masking one by the other.
ConnectionStatusEvent::ConnectionStatusEvent(uint32_t changedMask, uint32_t stateBits)
    : wxEvent(-1, EVT_CONNECTION_STATUS), changedMask_(changedMask), stateBits_(stateBits) {}

ConnectionStatusEvent::~ConnectionStatusEvent() = default;

wxEvent* ConnectionStatusEvent::Clone() const { return new ConnectionStatusEvent(*this); }

// Values and flags are copied independently and their counts are not compared. Since Item does no
// range check, a handler must stay below Count of the values.
PidScanByUniqueIdResultEvent::PidScanByUniqueIdResultEvent(const PidValueArray& values,
                                                           const CharArray& successFlags)
    : wxEvent(-1, EVT_PID_SCAN_BY_UNIQUE_ID_RESULT), values_(values), successFlags_(successFlags) {}

PidScanByUniqueIdResultEvent::~PidScanByUniqueIdResultEvent() = default;

wxEvent* PidScanByUniqueIdResultEvent::Clone() const {
    return new PidScanByUniqueIdResultEvent(*this);
}

// The data ids pass through DeepTextArray, which calls CloneTexts here and again for each clone of
// the event.
PidScanResultEvent::PidScanResultEvent(const PidValueArray& values, const wxArrayString& dataIds,
                                       const CharArray& successFlags)
    : wxEvent(-1, EVT_PID_SCAN_RESULT),
      values_(values),
      dataIds_(dataIds),
      successFlags_(successFlags) {}

PidScanResultEvent::~PidScanResultEvent() = default;

wxEvent* PidScanResultEvent::Clone() const { return new PidScanResultEvent(*this); }

// The ticket is taken by value and moved into the member, so a caller that hands over its own
// reference does not touch the reference count.
PluginSettingsRequestEvent::PluginSettingsRequestEvent(std::shared_ptr<PluginSettingsTicket> ticket,
                                                       const wxString& pluginPath)
    : wxEvent(-1, EVT_PLUGIN_SETTINGS_REQUEST),
      ticket_(std::move(ticket)),
      pluginPath_(pluginPath) {}

// Releases this copy's hold on the ticket. The type is only forward-declared in the header, which
// is enough because a shared_ptr keeps the deleter it was created with.
PluginSettingsRequestEvent::~PluginSettingsRequestEvent() = default;

// The clone gets its own path text but shares the ticket, adding one reference.
wxEvent* PluginSettingsRequestEvent::Clone() const { return new PluginSettingsRequestEvent(*this); }
