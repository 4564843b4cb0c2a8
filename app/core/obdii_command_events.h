// The commands that GUI windows post to the OBD-II worker thread (PostObdiiCommand, in
// obdii_worker.h), one class per type, under the rules of obdii_events.h. A reply window is a
// wxEvtHandler the command does not own (a dialog or tab registered as a reply target); null
// means no reply. A command takes the window's registration when it is made, on the GUI
// thread (ObdiiReplyAddressOf): its reply reaches only that registration, never a window made
// later at the same address.
#ifndef ORV_APP_CORE_OBDII_COMMAND_EVENTS_H
#define ORV_APP_CORE_OBDII_COMMAND_EVENTS_H

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include "app/core/obdii_events.h"
#include "app/core/obdii_reply_targets.h"
#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/obdii_pid_script_info.h"

// Declares the event types and the classes that carry work to the OBD-II worker. Each type
// constant pairs with one class: the sender builds the object, the worker side picks a handler by
// the type and casts to that class to read the arguments through const getters. Payload fields are
// private and have no setters, so an event's arguments don't change between sender and handler.
// Getters hand out references into the event, so a handler that keeps a value longer than the
// event must copy it. Commands that expect an answer also hold an ObdiiReplyAddress. A new command
// needs a constant, a class with its own Clone, and a constructor that passes that constant.
extern const wxEventType EVT_CMD_QUIT;
// The constants are extern because a namespace-scope const otherwise has internal linkage, giving
// each source file its own variable. Sender and handler must see one shared value. With no
// initializer visible here, the constants can't serve as case labels; a dispatcher has to compare
// them or bind to them.
extern const wxEventType EVT_CMD_OPEN_CONNECTION;
extern const wxEventType EVT_CMD_CLOSE_CONNECTION;
extern const wxEventType EVT_CMD_START_LOGGING;
extern const wxEventType EVT_CMD_STOP_LOGGING;
extern const wxEventType EVT_CMD_PAUSE_LOGGING;
extern const wxEventType EVT_CMD_RESTART_LOGGING;
extern const wxEventType EVT_CMD_SCAN_TROUBLE_CODES;
extern const wxEventType EVT_CMD_CLEAR_TROUBLE_CODES;
extern const wxEventType EVT_CMD_READ_TROUBLE_CODE_INFO;
extern const wxEventType EVT_CMD_SELECT_VEHICLE;
extern const wxEventType EVT_CMD_REQUEST_PID_INFO_TABLE;
extern const wxEventType EVT_CMD_SET_PID_OPTIONS;
extern const wxEventType EVT_CMD_DETECT_SUPPORTED_PIDS;
// The one constant whose class has a different name: it goes with ModuleInfoEvent.
extern const wxEventType EVT_CMD_DETECT_VEHICLE_INFO;
extern const wxEventType EVT_CMD_DETECT_T16;
extern const wxEventType EVT_CMD_READ_FREEZE_FRAME;
extern const wxEventType EVT_CMD_LOOKUP_TROUBLE_CODE;
extern const wxEventType EVT_CMD_SEND_CUSTOM_MESSAGE;
extern const wxEventType EVT_CMD_SEND_J1979_MESSAGE;
extern const wxEventType EVT_CMD_READ_MONITOR_STATUS;
extern const wxEventType EVT_CMD_TEST_SCRIPT;
extern const wxEventType EVT_CMD_RELOAD_PID_SCRIPTS;
extern const wxEventType EVT_CMD_LOAD_PLUGIN;
extern const wxEventType EVT_CMD_UNLOAD_PLUGIN;
extern const wxEventType EVT_CMD_GET_PLUGIN_LIST;
extern const wxEventType EVT_CMD_RELOAD_PLUGIN_PIDS;
extern const wxEventType EVT_CMD_PLUGIN_SETTINGS;
extern const wxEventType EVT_CMD_READ_O2_SENSOR_TESTS;
extern const wxEventType EVT_CMD_GET_VEHICLE_LISTS;
extern const wxEventType EVT_CMD_GET_VEHICLE_KEY;
extern const wxEventType EVT_CMD_PID_INFO_CHANGED;
extern const wxEventType EVT_CMD_READ_VIN;
extern const wxEventType EVT_CMD_SCAN_PID_BY_UNIQUE_ID;
extern const wxEventType EVT_CMD_SCAN_PID_BY_DATA_ID;
extern const wxEventType EVT_CMD_DATA_IMPORT;

// The type alone is the message. The base is wxEvent and not wxCommandEvent, so by default such an
// event doesn't climb from a window to its parents; it has to be sent to the handler that is meant
// to receive it. This applies to the other commands too.
class QuitCommandEvent : public wxEvent {
public:
    QuitCommandEvent();
    ~QuitCommandEvent() override;
    wxEvent* Clone() const override;
};

// Asks for a connection to one diagnostic system, with a flag for a dummy connection. The flag is
// separate from the id, so a handler has to test it and can't infer it from an empty id.
class OpenConnectionCommandEvent : public wxEvent {
public:
    OpenConnectionCommandEvent(const BaseString& diagnosticSystemId, bool dummyConnection);
    ~OpenConnectionCommandEvent() override;
    wxEvent* Clone() const override;

    // Returns a reference into the event, valid until the event is destroyed. Copy the text if the
    // connection needs it afterwards.
    const BaseString& GetDiagnosticSystemId() const { return diagnosticSystemId_; }
    bool IsDummyConnection() const { return dummyConnection_; }

private:
    BaseString diagnosticSystemId_;
    // The initializer is a fallback for a constructor that leaves the field out. The present
    // constructor sets it from its argument, so the false here is not used.
    bool dummyConnection_ = false;
};

class CloseConnectionCommandEvent : public wxEvent {
public:
    CloseConnectionCommandEvent();
    ~CloseConnectionCommandEvent() override;
    wxEvent* Clone() const override;
};

// Holds the full description of a logging session, so the handler need not read the choice back
// from the window that made it. Of the logging commands, this is the one that names the ids to
// log.
class StartLoggingCommandEvent : public wxEvent {
public:
    StartLoggingCommandEvent(uint32_t sessionType, uint32_t scanMode, const StringArray& uniqueIds);
    ~StartLoggingCommandEvent() override;
    wxEvent* Clone() const override;

    uint32_t GetSessionType() const { return sessionType_; }
    uint32_t GetScanMode() const { return scanMode_; }
    // The list as the sender gave it; it can be empty and can hold duplicates, so the handler must
    // cope with both.
    const StringArray& GetUniqueIds() const { return uniqueIds_; }

private:
    uint32_t sessionType_ = 0;
    uint32_t scanMode_ = 0;
    StringArray uniqueIds_;
};

class StopLoggingCommandEvent : public wxEvent {
public:
    StopLoggingCommandEvent();
    ~StopLoggingCommandEvent() override;
    wxEvent* Clone() const override;
};

// One class carries the pause argument as a number, so there is no separate resume command in this
// set.
class PauseLoggingCommandEvent : public wxEvent {
public:
    // Explicit, so a bare number can't turn into a command where a wxEvent is expected. The other
    // one-argument constructors here are explicit for the same reason.
    explicit PauseLoggingCommandEvent(uint32_t pause);
    ~PauseLoggingCommandEvent() override;
    wxEvent* Clone() const override;

    uint32_t GetPause() const { return pause_; }

private:
    uint32_t pause_ = 0;
};

class RestartLoggingCommandEvent : public wxEvent {
public:
    RestartLoggingCommandEvent();
    ~RestartLoggingCommandEvent() override;
    wxEvent* Clone() const override;
};

// Carries the manufacturers with the request, so two scans waiting at the same time can use
// different lists.
class ScanTroubleCodesCommandEvent : public wxEvent {
public:
    explicit ScanTroubleCodesCommandEvent(const StringArray& troubleCodeManufacturers);
    ~ScanTroubleCodesCommandEvent() override;
    wxEvent* Clone() const override;

    const StringArray& GetTroubleCodeManufacturers() const { return troubleCodeManufacturers_; }

private:
    StringArray troubleCodeManufacturers_;
};

class ClearTroubleCodesCommandEvent : public wxEvent {
public:
    ClearTroubleCodesCommandEvent();
    ~ClearTroubleCodesCommandEvent() override;
    wxEvent* Clone() const override;
};

class ReadTroubleCodeInfoCommandEvent : public wxEvent {
public:
    ReadTroubleCodeInfoCommandEvent();
    ~ReadTroubleCodeInfoCommandEvent() override;
    wxEvent* Clone() const override;
};

// Sends the vehicle's description and its key together, so the handler sees one consistent
// selection and never a new make beside an old model.
class SelectVehicleCommandEvent : public wxEvent {
public:
    SelectVehicleCommandEvent(const BaseString& year, const BaseString& make,
                              const BaseString& model, const BaseString& type,
                              const BaseString& obdiiKey, uint32_t diagnosticType);
    ~SelectVehicleCommandEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetYear() const { return year_; }
    const BaseString& GetMake() const { return make_; }
    const BaseString& GetModel() const { return model_; }
    const BaseString& GetType() const { return type_; }
    // Stored apart from the four descriptive texts. Nothing in the class derives it from them, so
    // the sender must supply a matching key.
    const BaseString& GetObdiiKey() const { return obdiiKey_; }
    uint32_t GetDiagnosticType() const { return diagnosticType_; }

private:
    // Members are initialized in the order declared here, whatever the order of the constructor's
    // list. The two agree; keep it so when adding a field.
    BaseString year_;
    BaseString make_;
    BaseString model_;
    BaseString type_;
    BaseString obdiiKey_;
    uint32_t diagnosticType_ = 0;
};

class RequestPidInfoTableCommandEvent : public wxEvent {
public:
    RequestPidInfoTableCommandEvent();
    ~RequestPidInfoTableCommandEvent() override;
    wxEvent* Clone() const override;
};

// Carries a complete record and not a list of changes, so the handler can't tell which fields the
// user edited without comparing it with its own record.
class SetPidOptionsCommandEvent : public wxEvent {
public:
    explicit SetPidOptionsCommandEvent(const ObdiiPidInfo& pidInfo);
    ~SetPidOptionsCommandEvent() override;
    wxEvent* Clone() const override;

    const ObdiiPidInfo& GetPidInfo() const { return pidInfo_; }

private:
    // The empty braces would clear the record's plain fields if a constructor left it out; the
    // present constructor copies over the whole record instead.
    ObdiiPidInfo pidInfo_ = {};
};

// Combines a validation mode with a text about the PIDs. GetPidInfo returns that raw text, so its
// reader has to parse it, unlike the record returned by SetPidOptionsCommandEvent's getter of the
// same name.
class DetectSupportedPidsCommandEvent : public wxEvent {
public:
    DetectSupportedPidsCommandEvent(uint32_t validationMode, const BaseString& pidInfo);
    ~DetectSupportedPidsCommandEvent() override;
    wxEvent* Clone() const override;

    uint32_t GetValidationMode() const { return validationMode_; }
    const BaseString& GetPidInfo() const { return pidInfo_; }

private:
    uint32_t validationMode_ = 0;
    BaseString pidInfo_;
};

// A command like the others despite the shorter name. It holds one unparsed text.
class ModuleInfoEvent : public wxEvent {
public:
    explicit ModuleInfoEvent(const BaseString& moduleInfo);
    ~ModuleInfoEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetModuleInfo() const { return moduleInfo_; }

private:
    BaseString moduleInfo_;
};

class DetectT16CommandEvent : public wxEvent {
public:
    explicit DetectT16CommandEvent(const BaseString& portName);
    ~DetectT16CommandEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetPortName() const { return portName_; }

private:
    BaseString portName_;
};

// Asks for a single freeze frame; reading several takes one command for each number.
class ReadFreezeFrameCommandEvent : public wxEvent {
public:
    explicit ReadFreezeFrameCommandEvent(uint32_t freezeFrameNumber);
    ~ReadFreezeFrameCommandEvent() override;
    wxEvent* Clone() const override;

    uint32_t GetFreezeFrameNumber() const { return freezeFrameNumber_; }

private:
    uint32_t freezeFrameNumber_ = 0;
};

// Looks up one code given by the sender, whereas ScanTroubleCodesCommandEvent names no code.
class LookupTroubleCodeCommandEvent : public wxEvent {
public:
    LookupTroubleCodeCommandEvent(const BaseString& code,
                                  const StringArray& troubleCodeManufacturers);
    ~LookupTroubleCodeCommandEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetCode() const { return code_; }
    const StringArray& GetTroubleCodeManufacturers() const { return troubleCodeManufacturers_; }

private:
    BaseString code_;
    StringArray troubleCodeManufacturers_;
};

// Holds a private copy of a raw message of 0 to 255 bytes. Read it by running an index from 0 up
// to GetLength.
class SendCustomMessageCommandEvent : public wxEvent {
public:
    SendCustomMessageCommandEvent(uint8_t length, const uint8_t* bytes);
    ~SendCustomMessageCommandEvent() override;
    wxEvent* Clone() const override;

    // The cast loses nothing, since the constructor's 8-bit length keeps the vector at 255 bytes
    // or fewer. A constructor that accepted more would break this: 256 bytes would be reported as
    // 0.
    uint8_t GetLength() const { return static_cast<uint8_t>(bytes_.size()); }
    // Byte index of the message; 0 at and past the length.
    uint8_t GetByte(uint32_t index) const { return index < bytes_.size() ? bytes_[index] : 0; }

private:
    // The vector's size is the message length, so no separate count can drift from the data. A 0
    // from GetByte may be a real byte or an index past the end; compare with GetLength to tell
    // them apart.
    std::vector<uint8_t> bytes_;
};

// Keeps mode and PID as two bytes, while SendCustomMessageCommandEvent takes the message as one
// byte sequence of the sender's making.
class SendJ1979MessageCommandEvent : public wxEvent {
public:
    SendJ1979MessageCommandEvent(uint8_t mode, uint8_t pid);
    ~SendJ1979MessageCommandEvent() override;
    wxEvent* Clone() const override;

    uint8_t GetMode() const { return mode_; }
    uint8_t GetPid() const { return pid_; }

private:
    uint8_t mode_ = 0;
    uint8_t pid_ = 0;
};

class ReadMonitorStatusCommandEvent : public wxEvent {
public:
    ReadMonitorStatusCommandEvent();
    ~ReadMonitorStatusCommandEvent() override;
    wxEvent* Clone() const override;
};

// Takes the script by value along with the address for its result, so a script can be tested
// without being stored anywhere first.
class TestScriptCommandEvent : public wxEvent {
public:
    TestScriptCommandEvent(const PidScriptInfo& pidScriptInfo, wxEvtHandler* replyWindow);
    ~TestScriptCommandEvent() override;
    wxEvent* Clone() const override;

    const PidScriptInfo& GetPidScriptInfo() const { return pidScriptInfo_; }
    // The bare pointer, not owned. The window may have been destroyed by the time the worker
    // handles the command, so don't call through it there.
    wxEvtHandler* GetReplyWindow() const { return replyTo_.window; }
    // Use this one to send the reply: it includes the registration taken when the command was
    // made, which the pointer alone can't express.
    const ObdiiReplyAddress& GetReplyAddress() const { return replyTo_; }

private:
    PidScriptInfo pidScriptInfo_;
    ObdiiReplyAddress replyTo_;
};

class ReloadPidScriptsCommandEvent : public wxEvent {
public:
    ReloadPidScriptsCommandEvent();
    ~ReloadPidScriptsCommandEvent() override;
    wxEvent* Clone() const override;
};

// Names the plugin by its path; the unload and settings commands use a path as well, so a sender
// should give the same spelling in all three.
class LoadPluginCommandEvent : public wxEvent {
public:
    LoadPluginCommandEvent(const wxString& pluginPath, wxEvtHandler* replyWindow);
    ~LoadPluginCommandEvent() override;
    wxEvent* Clone() const override;

    const wxString& GetPluginPath() const { return pluginPath_.Get(); }
    wxEvtHandler* GetReplyWindow() const { return replyTo_.window; }
    const ObdiiReplyAddress& GetReplyAddress() const { return replyTo_; }

private:
    // Kept in a DeepText and read back with Get, like the other wxString arguments in these
    // classes. The BaseString arguments are stored directly.
    DeepText pluginPath_;
    ObdiiReplyAddress replyTo_;
};

class UnloadPluginCommandEvent : public wxEvent {
public:
    explicit UnloadPluginCommandEvent(const wxString& pluginPath);
    ~UnloadPluginCommandEvent() override;
    wxEvent* Clone() const override;

    const wxString& GetPluginPath() const { return pluginPath_.Get(); }

private:
    DeepText pluginPath_;
};

// A query with no arguments beyond its reply address, so without a reply target its result has
// nowhere to go through this command.
class GetPluginListCommandEvent : public wxEvent {
public:
    explicit GetPluginListCommandEvent(wxEvtHandler* replyWindow);
    ~GetPluginListCommandEvent() override;
    wxEvent* Clone() const override;

    wxEvtHandler* GetReplyWindow() const { return replyTo_.window; }
    const ObdiiReplyAddress& GetReplyAddress() const { return replyTo_; }

private:
    ObdiiReplyAddress replyTo_;
};

class ReloadPluginPidsCommandEvent : public wxEvent {
public:
    ReloadPluginPidsCommandEvent();
    ~ReloadPluginPidsCommandEvent() override;
    wxEvent* Clone() const override;
};

// Has no reply address: the sender can't learn through this event how the request ended.
class PluginSettingsCommandEvent : public wxEvent {
public:
    explicit PluginSettingsCommandEvent(const wxString& pluginPath);
    ~PluginSettingsCommandEvent() override;
    wxEvent* Clone() const override;

    const wxString& GetPluginPath() const { return pluginPath_.Get(); }

private:
    DeepText pluginPath_;
};

class ReadO2SensorTestsCommandEvent : public wxEvent {
public:
    ReadO2SensorTestsCommandEvent();
    ~ReadO2SensorTestsCommandEvent() override;
    wxEvent* Clone() const override;
};

// Asks for vehicle lists under four texts that may be empty. The texts travel with the request, so
// a reply can belong to an earlier choice if the user has changed the selection since.
class GetVehicleListsCommandEvent : public wxEvent {
public:
    GetVehicleListsCommandEvent(wxEvtHandler* replyWindow, const wxString& year,
                                const wxString& make, const wxString& model, const wxString& type);
    ~GetVehicleListsCommandEvent() override;
    wxEvent* Clone() const override;

    wxEvtHandler* GetReplyWindow() const { return replyTo_.window; }
    const ObdiiReplyAddress& GetReplyAddress() const { return replyTo_; }
    const wxString& GetYear() const { return year_.Get(); }
    const wxString& GetMake() const { return make_.Get(); }
    const wxString& GetModel() const { return model_.Get(); }
    const wxString& GetType() const { return type_.Get(); }

private:
    // Declared first and so initialized first, in line with the constructor's argument order. No
    // member depends on another, so the order has no further effect.
    ObdiiReplyAddress replyTo_;
    DeepText year_;
    DeepText make_;
    DeepText model_;
    DeepText type_;
};

// Same fields as GetVehicleListsCommandEvent but a separate class, so a cast to the wrong one is
// an error even though the getters look alike.
class GetVehicleKeyCommandEvent : public wxEvent {
public:
    GetVehicleKeyCommandEvent(wxEvtHandler* replyWindow, const wxString& year, const wxString& make,
                              const wxString& model, const wxString& type);
    ~GetVehicleKeyCommandEvent() override;
    wxEvent* Clone() const override;

    wxEvtHandler* GetReplyWindow() const { return replyTo_.window; }
    const ObdiiReplyAddress& GetReplyAddress() const { return replyTo_; }
    const wxString& GetYear() const { return year_.Get(); }
    const wxString& GetMake() const { return make_.Get(); }
    const wxString& GetModel() const { return model_.Get(); }
    const wxString& GetType() const { return type_.Get(); }

private:
    ObdiiReplyAddress replyTo_;
    DeepText year_;
    DeepText make_;
    DeepText model_;
    DeepText type_;
};

// Reports changed PID information as text and says with two flags what should follow. With both
// flags false the text is still delivered.
class PidInfoChangedCommandEvent : public wxEvent {
public:
    PidInfoChangedCommandEvent(const BaseString& pidInfo, bool loadPidInfo,
                               bool reapplyPidSettings);
    ~PidInfoChangedCommandEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetPidInfo() const { return pidInfo_; }
    // Independent of IsReapplyPidSettings: test both, since either may be set alone.
    bool IsLoadPidInfo() const { return loadPidInfo_; }
    bool IsReapplyPidSettings() const { return reapplyPidSettings_; }

private:
    BaseString pidInfo_;
    bool loadPidInfo_ = false;
    bool reapplyPidSettings_ = false;
};

class ReadVinCommandEvent : public wxEvent {
public:
    ReadVinCommandEvent();
    ~ReadVinCommandEvent() override;
    wxEvent* Clone() const override;
};

// A batch request: the ids share one status text and one reply address, so a sender that wants
// separate replies has to post separate commands.
class ScanPidByUniqueIdCommandEvent : public wxEvent {
public:
    ScanPidByUniqueIdCommandEvent(const wxArrayString& uniqueIds, const wxString& statusText,
                                  wxEvtHandler* replyWindow);
    ~ScanPidByUniqueIdCommandEvent() override;
    wxEvent* Clone() const override;

    const wxArrayString& GetUniqueIds() const { return uniqueIds_.Get(); }
    // Text supplied by the sender, so the worker need not know which window or task asked for the
    // scan.
    const wxString& GetStatusText() const { return statusText_.Get(); }
    wxEvtHandler* GetReplyWindow() const { return replyTo_.window; }
    const ObdiiReplyAddress& GetReplyAddress() const { return replyTo_; }

private:
    DeepTextArray uniqueIds_;
    DeepText statusText_;
    ObdiiReplyAddress replyTo_;
};

// The counterpart of ScanPidByUniqueIdCommandEvent for data ids. The two have no common base
// beyond wxEvent, so shared handling has to read the ids through GetDataIds here and GetUniqueIds
// there.
class ScanPidByDataIdCommandEvent : public wxEvent {
public:
    ScanPidByDataIdCommandEvent(const wxArrayString& dataIds, const wxString& statusText,
                                wxEvtHandler* replyWindow);
    ~ScanPidByDataIdCommandEvent() override;
    wxEvent* Clone() const override;

    const wxArrayString& GetDataIds() const { return dataIds_.Get(); }
    const wxString& GetStatusText() const { return statusText_.Get(); }
    wxEvtHandler* GetReplyWindow() const { return replyTo_.window; }
    const ObdiiReplyAddress& GetReplyAddress() const { return replyTo_; }

private:
    DeepTextArray dataIds_;
    DeepText statusText_;
    ObdiiReplyAddress replyTo_;
};

// Names a device type and a port as texts, both unchecked. It has no reply address, so results
// must reach the user by another route.
class DataImportCommandEvent : public wxEvent {
public:
    DataImportCommandEvent(const wxString& deviceType, const wxString& dataPort);
    ~DataImportCommandEvent() override;
    wxEvent* Clone() const override;

    const wxString& GetDeviceType() const { return deviceType_.Get(); }
    const wxString& GetDataPort() const { return dataPort_.Get(); }

private:
    DeepText deviceType_;
    DeepText dataPort_;
};

#endif
