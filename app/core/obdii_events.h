// The notifications and replies between the OBD-II worker thread and the GUI, and the records
// they carry.
//
// Every event class derives from wxEvent, has window id -1 and its own type, and overrides only
// the destructor and Clone. A clone owns deep copies of every text, list and array of the
// posted event (wxString payloads included, through wxString::Clone), so the posting thread and
// the handling thread share no buffer; fixed records are copied by value; pointer payloads
// (the PID info table, the device-choice rendezvous) are copied as pointers, never followed and
// never freed by an event. Payloads are set by the constructor unless a setter is listed.
//
// Notifications go to the main frame's event handler with AddPendingEvent; replies go to the
// window a command named, through the reply-target registry (obdii_reply_targets.h).
#ifndef ORV_APP_CORE_OBDII_EVENTS_H
#define ORV_APP_CORE_OBDII_EVENTS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "engine/core/obdii_result_code.h"
#include "engine/obdii_o2_service.h"

class PluginSettingsTicket;
class wxCondition;
class wxMutex;

// The event types, created in this order at static initialisation (the command types follow
// in obdii_command_events.h). Compare against the constants, never against numbers.
extern const wxEventType EVT_LOG_FRAME_COMPLETE;
extern const wxEventType EVT_PID_VALUE;
extern const wxEventType EVT_STATUS;
extern const wxEventType EVT_CONNECTION_RESULT;
extern const wxEventType EVT_CONNECTION_CLOSED;
extern const wxEventType EVT_VIN;
extern const wxEventType EVT_TROUBLE_CODES;
extern const wxEventType EVT_TROUBLE_CODES_CLEARED;
extern const wxEventType EVT_TROUBLE_CODE_INFO;
extern const wxEventType EVT_PARAMETER_SET_LOADED;
extern const wxEventType EVT_PID_INFO_TABLE;
extern const wxEventType EVT_CONFIGURATION_MODIFIED;
extern const wxEventType EVT_ERROR_MESSAGE;
extern const wxEventType EVT_FREEZE_FRAME_DATA;
extern const wxEventType EVT_TROUBLE_CODE_DESCRIPTION;
extern const wxEventType EVT_OBDII_MESSAGE;
extern const wxEventType EVT_MONITOR_STATUS;
extern const wxEventType EVT_VEHICLE_INFO_DETECTED;
extern const wxEventType EVT_CHOICE_REQUEST;
extern const wxEventType EVT_LOGGING_STATE;
extern const wxEventType EVT_SCRIPT_TEST_RESULT;
extern const wxEventType EVT_PLUGIN_LOAD_RESULT;
extern const wxEventType EVT_PLUGIN_LIST;
extern const wxEventType EVT_O2_SENSOR_RESULTS;
extern const wxEventType EVT_VEHICLE_LISTS;
extern const wxEventType EVT_VEHICLE_KEY;
extern const wxEventType EVT_PID_VALIDATION_DONE;
extern const wxEventType EVT_CONNECTION_STATUS;
extern const wxEventType EVT_PID_SCAN_BY_UNIQUE_ID_RESULT;
extern const wxEventType EVT_PID_SCAN_RESULT;
// Made after the command types: the worker's request that the GUI thread show a plugin's
// settings (PluginSettingsRequestEvent).
extern const wxEventType EVT_PLUGIN_SETTINGS_REQUEST;

// An array of owned copies: Add copies, the copy constructor copies every item, removal and
// destruction delete them.
template <typename T>
class OwnedCopyArray {
public:
    OwnedCopyArray() = default;
    OwnedCopyArray(const OwnedCopyArray& other) {
        items_.reserve(other.items_.size());
        for (const auto& item : other.items_) items_.push_back(std::make_unique<T>(*item));
    }
    OwnedCopyArray& operator=(const OwnedCopyArray& other) {
        OwnedCopyArray copy(other);
        items_.swap(copy.items_);
        return *this;
    }
    ~OwnedCopyArray() = default;

    uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }
    const T& Item(uint32_t index) const { return *items_[index]; }
    // Appends count independent copies of the item.
    void Add(const T& item, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) items_.push_back(std::make_unique<T>(item));
    }
    // Deletes count items from index on; nothing when index is not below Count. A range that
    // runs past the end stops at the end.
    void RemoveAt(uint32_t index, uint32_t count) {
        if (index >= items_.size()) return;
        const size_t end = std::min<size_t>(items_.size(), size_t{index} + count);
        items_.erase(items_.begin() + index, items_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

using PidValueArray = OwnedCopyArray<ObdiiPidValue>;

// One trouble code as the engine reports it.
struct TroubleCodeEntry {
    BaseString Code;         // "P0301"
    BaseString Description;  // empty when no database describes it
    int32_t Status = 0;
    uint32_t EcuAddress = 0;  // of the module that reported it
};

using TroubleCodeEntryArray = OwnedCopyArray<TroubleCodeEntry>;

// The state of one status-dialog operation, copied whole into every status event. Id is the
// status's identity: a serial number given when its scope is made, never 0 (0 is the empty
// status), so that statuses begun within one second stay apart.
struct StatusInfo {
    bool Active = false;  // displayed: set in the dialog's copy of the status it shows
    bool ProgressShown = false;
    bool CancelAllowed = false;
    bool ShowElapsed = false;
    bool ShowEstimated = false;
    bool ShowRemaining = false;
    BaseString Text;
    int32_t Range = 0;
    int32_t Position = 0;
    bool Cancelled = false;
    int64_t StartTime = 0;  // ms, local clock, whole seconds
    uint64_t Id = 0;
};

// Text payloads that cross threads: every copy is deep (wxString::Clone), so that the posting
// and the handling thread share no buffer and the clones' implicit copies stay right.
class DeepText {
public:
    DeepText() = default;
    DeepText(const wxString& text) : text_(text.Clone()) {}
    DeepText(const DeepText& other) : text_(other.text_.Clone()) {}
    DeepText& operator=(const DeepText& other) {
        text_ = other.text_.Clone();
        return *this;
    }
    const wxString& Get() const { return text_; }

private:
    wxString text_;
};

class DeepTextArray {
public:
    DeepTextArray() = default;
    DeepTextArray(const wxArrayString& texts) : texts_(CloneTexts(texts)) {}
    DeepTextArray(const DeepTextArray& other) : texts_(CloneTexts(other.texts_)) {}
    DeepTextArray& operator=(const DeepTextArray& other) {
        texts_ = CloneTexts(other.texts_);
        return *this;
    }
    const wxArrayString& Get() const { return texts_; }

private:
    static wxArrayString CloneTexts(const wxArrayString& texts);
    wxArrayString texts_;
};

// The worker's live-data notifications carry the monotonic time they were posted (0: not
// stamped), so the main frame sees how far behind it runs.
class LogFrameCompleteEvent : public wxEvent {
public:
    explicit LogFrameCompleteEvent(int32_t frameIndex);
    ~LogFrameCompleteEvent() override;
    wxEvent* Clone() const override;

    int32_t GetFrameIndex() const { return frameIndex_; }
    bool IsImport() const { return import_; }
    void SetImport(bool value) { import_ = value; }
    int64_t GetPostedMs() const { return postedMs_; }
    void SetPostedMs(int64_t ms) { postedMs_ = ms; }

private:
    int32_t frameIndex_ = 0;
    bool import_ = false;
    int64_t postedMs_ = 0;
};

class PidValueEvent : public wxEvent {
public:
    explicit PidValueEvent(const ObdiiPidValue& pidValue);
    ~PidValueEvent() override;
    wxEvent* Clone() const override;

    const ObdiiPidValue& GetPidValue() const { return pidValue_; }
    int64_t GetPostedMs() const { return postedMs_; }
    void SetPostedMs(int64_t ms) { postedMs_ = ms; }

private:
    ObdiiPidValue pidValue_;
    int64_t postedMs_ = 0;
};

class StatusEvent : public wxEvent {
public:
    StatusEvent(const StatusInfo& statusInfo, bool active);
    ~StatusEvent() override;
    wxEvent* Clone() const override;

    const StatusInfo& GetStatusInfo() const { return statusInfo_; }
    bool IsActive() const { return active_; }

private:
    StatusInfo statusInfo_;
    bool active_ = false;
};

class ConnectionResultEvent : public wxEvent {
public:
    explicit ConnectionResultEvent(ObdiiResultCode result);
    ~ConnectionResultEvent() override;
    wxEvent* Clone() const override;

    ObdiiResultCode GetResult() const { return result_; }

private:
    ObdiiResultCode result_ = kObdiiSuccess;
};

class ConnectionClosedEvent : public wxEvent {
public:
    ConnectionClosedEvent();
    ~ConnectionClosedEvent() override;
    wxEvent* Clone() const override;
};

class VinEvent : public wxEvent {
public:
    explicit VinEvent(const BaseString& vin);
    ~VinEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetVin() const { return vin_; }

private:
    BaseString vin_;
};

class TroubleCodesEvent : public wxEvent {
public:
    TroubleCodesEvent();
    ~TroubleCodesEvent() override;
    wxEvent* Clone() const override;

    const TroubleCodeEntryArray& GetStoredCodes() const { return storedCodes_; }
    const TroubleCodeEntryArray& GetPendingCodes() const { return pendingCodes_; }
    void AddStoredCode(const TroubleCodeEntry& entry) { storedCodes_.Add(entry, 1); }
    void AddPendingCode(const TroubleCodeEntry& entry) { pendingCodes_.Add(entry, 1); }
    // The engine's results of the two reads: a list whose read failed is empty, and only its
    // result tells it from a vehicle without codes. 0 until set.
    ObdiiResultCode GetStoredResult() const { return storedResult_; }
    ObdiiResultCode GetPendingResult() const { return pendingResult_; }
    void SetStoredResult(ObdiiResultCode result) { storedResult_ = result; }
    void SetPendingResult(ObdiiResultCode result) { pendingResult_ = result; }

private:
    TroubleCodeEntryArray storedCodes_;
    TroubleCodeEntryArray pendingCodes_;
    ObdiiResultCode storedResult_ = kObdiiSuccess;
    ObdiiResultCode pendingResult_ = kObdiiSuccess;
};

class TroubleCodesClearedEvent : public wxEvent {
public:
    explicit TroubleCodesClearedEvent(bool cleared);
    ~TroubleCodesClearedEvent() override;
    wxEvent* Clone() const override;

    bool IsCleared() const { return cleared_; }

private:
    bool cleared_ = false;
};

class TroubleCodeInfoEvent : public wxEvent {
public:
    TroubleCodeInfoEvent();
    ~TroubleCodeInfoEvent() override;
    wxEvent* Clone() const override;

    bool IsMilOn() const { return milOn_; }
    const BaseString& GetFreezeFrameTroubleCode() const { return freezeFrameTroubleCode_; }
    int32_t GetDistanceWithMilOn() const { return distanceWithMilOn_; }
    int32_t GetWarmUpsSinceClear() const { return warmUpsSinceClear_; }
    int32_t GetDistanceSinceClear() const { return distanceSinceClear_; }
    int32_t GetTimeWithMilOn() const { return timeWithMilOn_; }
    int32_t GetTimeSinceClear() const { return timeSinceClear_; }
    void SetMilOn(bool value) { milOn_ = value; }
    void SetFreezeFrameTroubleCode(const BaseString& value) { freezeFrameTroubleCode_ = value; }
    void SetDistanceWithMilOn(int32_t value) { distanceWithMilOn_ = value; }
    void SetWarmUpsSinceClear(int32_t value) { warmUpsSinceClear_ = value; }
    void SetDistanceSinceClear(int32_t value) { distanceSinceClear_ = value; }
    void SetTimeWithMilOn(int32_t value) { timeWithMilOn_ = value; }
    void SetTimeSinceClear(int32_t value) { timeSinceClear_ = value; }

private:
    bool milOn_ = false;
    BaseString freezeFrameTroubleCode_;
    int32_t distanceWithMilOn_ = 0;
    int32_t warmUpsSinceClear_ = 0;
    int32_t distanceSinceClear_ = 0;
    int32_t timeWithMilOn_ = 0;
    int32_t timeSinceClear_ = 0;
};

class ParameterSetLoadedEvent : public wxEvent {
public:
    ParameterSetLoadedEvent(bool ok, const StringArray& troubleCodeManufacturers);
    ~ParameterSetLoadedEvent() override;
    wxEvent* Clone() const override;

    bool IsOk() const { return ok_; }
    const StringArray& GetTroubleCodeManufacturers() const { return troubleCodeManufacturers_; }

private:
    bool ok_ = false;
    StringArray troubleCodeManufacturers_;
};

class PidInfoTableEvent : public wxEvent {
public:
    PidInfoTableEvent(ObdiiPidInfo* table, uint32_t count);
    ~PidInfoTableEvent() override;
    wxEvent* Clone() const override;

    ObdiiPidInfo* GetTable() const { return table_; }
    uint32_t GetCount() const { return count_; }

private:
    ObdiiPidInfo* table_ = nullptr;
    uint32_t count_ = 0;
};

class ConfigurationModifiedEvent : public wxEvent {
public:
    ConfigurationModifiedEvent();
    ~ConfigurationModifiedEvent() override;
    wxEvent* Clone() const override;
};

class ErrorMessageEvent : public wxEvent {
public:
    ErrorMessageEvent(const wxString& message, const wxString& caption);
    ~ErrorMessageEvent() override;
    wxEvent* Clone() const override;

    const wxString& GetMessage() const { return message_.Get(); }
    const wxString& GetCaption() const { return caption_.Get(); }

private:
    DeepText message_;
    DeepText caption_;
};

class FreezeFrameDataEvent : public wxEvent {
public:
    FreezeFrameDataEvent();
    ~FreezeFrameDataEvent() override;
    wxEvent* Clone() const override;

    const PidValueArray& GetValues() const { return values_; }
    void AddValue(const ObdiiPidValue& value) { values_.Add(value, 1); }

private:
    PidValueArray values_;
};

class TroubleCodeDescriptionEvent : public wxEvent {
public:
    explicit TroubleCodeDescriptionEvent(const BaseString& description);
    ~TroubleCodeDescriptionEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetDescription() const { return description_; }

private:
    BaseString description_;
};

// A received message: its header bytes, then its data bytes (up to 4 + 256 of them).
class ObdiiMessageEvent : public wxEvent {
public:
    ObdiiMessageEvent(uint32_t length, const uint8_t* bytes);
    ~ObdiiMessageEvent() override;
    wxEvent* Clone() const override;

    uint32_t GetLength() const { return static_cast<uint32_t>(bytes_.size()); }
    // Byte index of the message; 0 at and past the length.
    uint8_t GetByte(uint32_t index) const { return index < bytes_.size() ? bytes_[index] : 0; }

private:
    std::vector<uint8_t> bytes_;
};

class MonitorStatusEvent : public wxEvent {
public:
    explicit MonitorStatusEvent(const ObdiiMonitorStatus& monitorStatus);
    ~MonitorStatusEvent() override;
    wxEvent* Clone() const override;

    const ObdiiMonitorStatus& GetMonitorStatus() const { return monitorStatus_; }

private:
    ObdiiMonitorStatus monitorStatus_ = {};
};

class VehicleInfoDetectedEvent : public wxEvent {
public:
    explicit VehicleInfoDetectedEvent(const BaseString& moduleInfo);
    ~VehicleInfoDetectedEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetModuleInfo() const { return moduleInfo_; }

private:
    BaseString moduleInfo_;
};

class ChoiceRequestEvent : public wxEvent {
public:
    ChoiceRequestEvent(wxMutex* mutex, wxCondition* condition, int32_t* resultCell,
                       const BaseString& message, const BaseString& caption,
                       const StringArray& choices);
    ~ChoiceRequestEvent() override;
    wxEvent* Clone() const override;

    wxMutex* GetMutex() const { return mutex_; }
    wxCondition* GetCondition() const { return condition_; }
    int32_t* GetResultCell() const { return resultCell_; }
    const BaseString& GetMessage() const { return message_; }
    const BaseString& GetCaption() const { return caption_; }
    const StringArray& GetChoices() const { return choices_; }
    // Set by the answering side, under the mutex, before it signals; the waiting side waits
    // until it is set. Null when nobody waits for it.
    bool* GetAnsweredFlag() const { return answered_; }
    void SetAnsweredFlag(bool* answered) { answered_ = answered; }

private:
    wxMutex* mutex_ = nullptr;
    wxCondition* condition_ = nullptr;
    int32_t* resultCell_ = nullptr;
    bool* answered_ = nullptr;
    BaseString message_;
    BaseString caption_;
    StringArray choices_;
};

class LoggingStateEvent : public wxEvent {
public:
    explicit LoggingStateEvent(uint32_t state);
    ~LoggingStateEvent() override;
    wxEvent* Clone() const override;

    uint32_t GetState() const { return state_; }

private:
    uint32_t state_ = 0;
};

class ScriptTestResultEvent : public wxEvent {
public:
    ScriptTestResultEvent(bool ok, const wxString& message);
    ~ScriptTestResultEvent() override;
    wxEvent* Clone() const override;

    bool IsOk() const { return ok_; }
    const wxString& GetMessage() const { return message_.Get(); }

private:
    bool ok_ = false;
    DeepText message_;
};

class PluginLoadResultEvent : public wxEvent {
public:
    PluginLoadResultEvent(bool ok, const wxString& pluginPath);
    ~PluginLoadResultEvent() override;
    wxEvent* Clone() const override;

    bool IsOk() const { return ok_; }
    const wxString& GetPluginPath() const { return pluginPath_.Get(); }

private:
    bool ok_ = false;
    DeepText pluginPath_;
};

class PluginListEvent : public wxEvent {
public:
    PluginListEvent(const StringArray& pluginPaths, const StringArray& pluginNames);
    ~PluginListEvent() override;
    wxEvent* Clone() const override;

    const StringArray& GetPluginPaths() const { return pluginPaths_; }
    const StringArray& GetPluginNames() const { return pluginNames_; }

private:
    StringArray pluginPaths_;
    StringArray pluginNames_;
};

class O2SensorResultsEvent : public wxEvent {
public:
    O2SensorResultsEvent(const ObdiiO2SensorLocations& locations,
                         const ObdiiO2SensorTestResults* results);
    ~O2SensorResultsEvent() override;
    wxEvent* Clone() const override;

    const ObdiiO2SensorLocations& GetLocations() const { return locations_; }
    // The results of position 0-7, in the order of the presence flags; an all-zero record
    // past position 7.
    const ObdiiO2SensorTestResults& GetTestResults(uint32_t position) const;
    // The engine's result of the location read: after a failure the zeroed locations say
    // nothing about the sensors. 0 until set.
    ObdiiResultCode GetLocationsResult() const { return locationsResult_; }
    void SetLocationsResult(ObdiiResultCode result) { locationsResult_ = result; }

private:
    ObdiiO2SensorLocations locations_ = {};
    ObdiiO2SensorTestResults results_[8] = {};
    ObdiiResultCode locationsResult_ = kObdiiSuccess;
};

class VehicleListsEvent : public wxEvent {
public:
    VehicleListsEvent(const StringArray& years, const StringArray& makes, const StringArray& models,
                      const StringArray& types);
    ~VehicleListsEvent() override;
    wxEvent* Clone() const override;

    const StringArray& GetYears() const { return years_; }
    const StringArray& GetMakes() const { return makes_; }
    const StringArray& GetModels() const { return models_; }
    const StringArray& GetTypes() const { return types_; }

private:
    StringArray years_;
    StringArray makes_;
    StringArray models_;
    StringArray types_;
};

class VehicleKeyEvent : public wxEvent {
public:
    explicit VehicleKeyEvent(const wxString& vehicleKey);
    ~VehicleKeyEvent() override;
    wxEvent* Clone() const override;

    const wxString& GetVehicleKey() const { return vehicleKey_.Get(); }

private:
    DeepText vehicleKey_;
};

class PidValidationDoneEvent : public wxEvent {
public:
    explicit PidValidationDoneEvent(const BaseString& pidInfo);
    ~PidValidationDoneEvent() override;
    wxEvent* Clone() const override;

    const BaseString& GetPidInfo() const { return pidInfo_; }

private:
    BaseString pidInfo_;
};

class ConnectionStatusEvent : public wxEvent {
public:
    ConnectionStatusEvent(uint32_t changedMask, uint32_t stateBits);
    ~ConnectionStatusEvent() override;
    wxEvent* Clone() const override;

    uint32_t GetChangedMask() const { return changedMask_; }
    uint32_t GetStateBits() const { return stateBits_; }

private:
    uint32_t changedMask_ = 0;
    uint32_t stateBits_ = 0;
};

class PidScanByUniqueIdResultEvent : public wxEvent {
public:
    PidScanByUniqueIdResultEvent(const PidValueArray& values, const CharArray& successFlags);
    ~PidScanByUniqueIdResultEvent() override;
    wxEvent* Clone() const override;

    const PidValueArray& GetValues() const { return values_; }
    const CharArray& GetSuccessFlags() const { return successFlags_; }

private:
    PidValueArray values_;
    CharArray successFlags_;
};

class PidScanResultEvent : public wxEvent {
public:
    PidScanResultEvent(const PidValueArray& values, const wxArrayString& dataIds,
                       const CharArray& successFlags);
    ~PidScanResultEvent() override;
    wxEvent* Clone() const override;

    const PidValueArray& GetValues() const { return values_; }
    const wxArrayString& GetDataIds() const { return dataIds_.Get(); }
    const CharArray& GetSuccessFlags() const { return successFlags_; }

private:
    PidValueArray values_;
    DeepTextArray dataIds_;
    CharArray successFlags_;
};

// The worker's request to run a plugin's settings entry on the GUI thread, posted to the main
// frame while the worker waits; AnswerPluginSettingsRequest (obdii_worker.h) answers it. Every
// copy shares the one ticket, and the worker goes on once the request is answered or its last
// copy is gone.
class PluginSettingsRequestEvent : public wxEvent {
public:
    PluginSettingsRequestEvent(std::shared_ptr<PluginSettingsTicket> ticket,
                               const wxString& pluginPath);
    ~PluginSettingsRequestEvent() override;
    wxEvent* Clone() const override;

    const std::shared_ptr<PluginSettingsTicket>& GetTicket() const { return ticket_; }
    const wxString& GetPluginPath() const { return pluginPath_.Get(); }

private:
    std::shared_ptr<PluginSettingsTicket> ticket_;
    DeepText pluginPath_;
};

#endif
