/*
 * Passes what an OBD-II engine, a dashboard library and the fleet database report or ask for on to
 * the log file, the settings and the main frame. Recording calls write into the current log and
 * post copies as events; a choice request instead blocks its thread until an answer arrives. A
 * frame start only raises a pending flag, the first value after it opens the log frame with its
 * time, and the frame end commits it. Progress and reconnect calls return the user's cancel
 * through their result.
 */
#include "app/core/obdii_callbacks.h"

#include <cmath>

#include <wx/intl.h>
#include <wx/thread.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/pid_configuration.h"
#include "settings/core/global_settings.h"

namespace {

wxString CallbacksFromBase(const BaseString* text) {
    return text != nullptr ? wxString::FromUTF8(text->c_str()) : wxString();
}
BaseString CallbacksToBase(const wxString& text) { return BaseString(text.utf8_str()); }

// The reconnect status and its attempt counter: worker thread only.
StatusScope* gReconnectStatus = nullptr;
uint32_t gReconnectAttempts = 0;

// Works without a status too, since deleting null does nothing. The counter returns to 0 so that
// the next loss starts at attempt 1.
void EndReconnectStatus() {
    delete gReconnectStatus;
    gReconnectStatus = nullptr;
    gReconnectAttempts = 0;
}

// The last text handed to the vector dashboard library.
wxString& ValueText() {
    // Allocated once and never deleted, so references to it stay valid until the process ends.
    // There is one buffer for both text functions, so each call overwrites the text the last one
    // returned.
    static wxString* text = new wxString;
    return *text;
}

// The value answer of the script-data request: a number or a formatted text.
int32_t AnswerValue(const ObdiiPidValue& value, bool english, uint32_t* outKind, double* outDouble,
                    BaseString* outText) {
    if (value.PidValueType == ObdiiPidValue::kTypeNumber) {
        if (outKind != nullptr) *outKind = ObdiiEventCallbacks::kScriptDataNumber;
        if (outDouble != nullptr) *outDouble = GetPidValueNumber(value, english);
    } else {
        if (outKind != nullptr) *outKind = ObdiiEventCallbacks::kScriptDataText;
        if (outText != nullptr) *outText = CallbacksToBase(FormatPidValue(value, english));
    }
    return 1;
}

// The value of the PID at the frame index: the frame count (also for an index out of range)
// means the frame being built.
bool FramePidValue(const LogFile& log, const BaseString& uniqueId, int32_t frameIndex,
                   ObdiiPidValue& value) {
    const uint32_t count = log.GetFrameCount();
    // The sign test precedes the cast, which would make -1 a huge index. With 50 frames, 49 is the
    // last stored one; 50 and -1 both read the frame being built.
    if (frameIndex < 0 || static_cast<uint32_t>(frameIndex) >= count) {
        return log.GetCurrentFramePidValue(uniqueId, value);
    }
    return log.GetFramePidValue(static_cast<uint32_t>(frameIndex), uniqueId, value);
}

}  // namespace

int32_t OnObdiiChoiceRequest(const BaseString* message, const BaseString* caption,
                             const StringArray* choices) {
    StringArray list;
    if (choices != nullptr) list = *choices;
    // The event carries the addresses of these locals, so the function must not return between a
    // successful post and the answer. The locker is declared last and so unlocks before the
    // condition and the mutex are destroyed.
    wxMutex mutex;
    wxCondition condition(mutex);
    int32_t result = 0;
    bool answered = false;
    // Locking before the post holds AnswerChoiceRequest back until Wait releases the mutex, so its
    // signal cannot come before the wait.
    wxMutexLocker locker(mutex);
    if (GetMainFrame() == nullptr) return -1;
    ChoiceRequestEvent request(&mutex, &condition, &result,
                               message != nullptr ? *message : BaseString(),
                               caption != nullptr ? *caption : BaseString(), list);
    request.SetAnsweredFlag(&answered);
    if (!PostMainFrameEvent(request)) return -1;
    // A wake-up without an answer waits again.
    while (!answered) condition.Wait();
    return result;
}

void AnswerChoiceRequest(const ChoiceRequestEvent& request, int32_t index) {
    if (request.GetMutex() == nullptr || request.GetCondition() == nullptr) return;
    wxMutexLocker locker(*request.GetMutex());
    if (request.GetResultCell() != nullptr) *request.GetResultCell() = index;
    if (request.GetAnsweredFlag() != nullptr) *request.GetAnsweredFlag() = true;
    // Signalled with the mutex still held: the waiting thread cannot return and destroy the
    // condition and the mutex until the locker lets go.
    request.GetCondition()->Signal();
}

// The record is read by flag: a uint32_t priority, or null for 0, with a frame start or end, and
// an ObdiiPidValue with a value.
int32_t ObdiiCallbackLogging(uint32_t flags, void* record) {
    LogFile* log = GetCurrentLogFile();
    if (flags & ObdiiEventCallbacks::kLoggingFrameStart) {
        const uint32_t priority = record != nullptr ? *static_cast<const uint32_t*>(record) : 0;
        PrintTraceMessage("ObdiiCallbackLogging(): Frame Start (Priority %u)", priority);
        SetNewLogFramePending(true);
    }
    if (flags & ObdiiEventCallbacks::kLoggingFrameEnd) {
        const uint32_t priority = record != nullptr ? *static_cast<const uint32_t*>(record) : 0;
        PrintTraceMessage("ObdiiCallbackLogging(): Frame End (Priority %u)", priority);
        const uint32_t type = GetLoggingSessionType();
        // A flag still pending means that no value opened a frame, so there is nothing to commit.
        // A monitoring session never commits: its frame holds the latest values until the next
        // BeginFrame replaces it, and the log does not grow.
        if ((type == kLogSessionRecording || type == kLogSessionDataImport) &&
            !IsNewLogFramePending() && log != nullptr) {
            log->EndFrame();
        }
        if (type != kLogSessionDataImport) {
            const uint32_t index = log != nullptr ? log->GetCurrentFrameIndex() : 0;
            LogFrameCompleteEvent complete(static_cast<int32_t>(index));
            complete.SetPostedMs(MonotonicTimeMs());
            PostMainFrameEvent(complete);
        }
    }
    if ((flags & ObdiiEventCallbacks::kLoggingPidValue) && record != nullptr) {
        const ObdiiPidValue& value = *static_cast<const ObdiiPidValue*>(record);
        PrintTraceMessage("ObdiiCallbackLogging(): PID Value (PID: %s TimeStamp: %u)",
                          wxString::FromUTF8(value.UniqueId.c_str()), value.TimeStamp);
        const uint32_t type = GetLoggingSessionType();
        if ((type == kLogSessionRecording || type == kLogSessionMonitoring ||
             type == kLogSessionDataImport) &&
            log != nullptr) {
            // Just the first value after a frame start gets in here. Values at offsets 100, 140
            // and 180 ms share one frame, stamped with the session start plus 100.
            if (IsNewLogFramePending()) {
                // The session's UTC start plus the value's offset; without a session start
                // (a data import) the value's local time converted.
                const int64_t utcStart = GetLoggerStartUtcTime();
                log->BeginFrame(utcStart != 0
                                    ? utcStart + value.TimeStamp
                                    : LocalMsToUtcMs(GetLoggerStartTime() + value.TimeStamp));
                SetNewLogFramePending(false);
            }
            log->AddPidValue(value);
        }
        // This depends only on the session type, so values are posted to the main frame even
        // without a log or a session, but not during a data import.
        if (type != kLogSessionDataImport) {
            PidValueEvent posted(value);
            posted.SetPostedMs(MonotonicTimeMs());
            PostMainFrameEvent(posted);
        }
    }
    return 0;
}

int32_t OnObdiiMessageReceived(uint32_t length, const uint8_t* bytes) {
    if (bytes == nullptr) length = 0;
    PostMainFrameEvent(ObdiiMessageEvent(length, bytes));
    return 0;
}

int32_t OnDetectSupportedPidsProgress(const BaseString* pidName, double percent, void* scope) {
    auto* status = static_cast<StatusScope*>(scope);
    if (status == nullptr) return 1;
    status->SetText(wxGetTranslation("Detecting Supported PIDs...") + "\n" +
                    CallbacksFromBase(pidName));
    // The cast drops the fraction, so 42.9 shows as 42 of 100.
    status->SetProgress(static_cast<int32_t>(percent), 100);
    return status->IsCancelled() ? 0 : 1;
}

int32_t OnScriptDataRequest(int32_t kind, const BaseString* uniqueId, int32_t frameIndex,
                            uint32_t* outKind, int32_t* outInteger, double* outDouble,
                            BaseString* outText) {
    LogFile* log = GetCurrentLogFile();
    if (log == nullptr) return 0;
    const BaseString id = uniqueId != nullptr ? *uniqueId : BaseString();
    ObdiiPidValue value;
    // Kinds 2 to 9 come in pairs, of which the even one asks for English units: value at a frame,
    // minimum, maximum and average. A failed lookup returns 0 before any output cell is written.
    switch (kind) {
        case 1:
            if (outKind != nullptr) *outKind = ObdiiEventCallbacks::kScriptDataInteger;
            if (outInteger != nullptr) {
                *outInteger = static_cast<int32_t>(log->GetCurrentFrameIndex());
            }
            return 1;
        case 2:
        case 3:
            if (!FramePidValue(*log, id, frameIndex, value)) return 0;
            return AnswerValue(value, kind == 2, outKind, outDouble, outText);
        case 4:
        case 5:
            if (!log->GetPidMinimum(id, value)) return 0;
            return AnswerValue(value, kind == 4, outKind, outDouble, outText);
        case 6:
        case 7:
            if (!log->GetPidMaximum(id, value)) return 0;
            return AnswerValue(value, kind == 6, outKind, outDouble, outText);
        case 8:
        case 9:
            if (!log->GetPidAverage(id, value)) return 0;
            return AnswerValue(value, kind == 8, outKind, outDouble, outText);
        case 10:
            if (!FramePidValue(*log, id, frameIndex, value)) return 0;
            if (outKind != nullptr) *outKind = ObdiiEventCallbacks::kScriptDataInteger;
            if (outInteger != nullptr) *outInteger = static_cast<int32_t>(value.TimeStamp);
            return 1;
        default: return 0;
    }
}

int32_t OnSetPluginSetting(const BaseString* pluginName, const BaseString* settingName,
                           const BaseString* textValue, double numberValue, int32_t isText) {
    GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr) return 1;
    if (isText) {
        settings->SetPluginSettingString(CallbacksFromBase(pluginName),
                                         CallbacksFromBase(settingName),
                                         CallbacksFromBase(textValue));
    } else {
        settings->SetPluginSettingNumber(CallbacksFromBase(pluginName),
                                         CallbacksFromBase(settingName), numberValue);
    }
    return 1;
}

// Reads into a local first and copies it out only on success, so on 0 the caller's cells keep
// their values. isText picks which of the two cells is used.
int32_t OnGetPluginSetting(const BaseString* pluginName, const BaseString* settingName,
                           BaseString* textValue, double* numberValue, int32_t isText) {
    GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr) return 0;
    if (isText) {
        wxString text;
        if (!settings->GetPluginSettingString(CallbacksFromBase(pluginName),
                                              CallbacksFromBase(settingName), text)) {
            return 0;
        }
        if (textValue != nullptr) *textValue = CallbacksToBase(text);
        return 1;
    }
    double number = 0.0;
    if (!settings->GetPluginSettingNumber(CallbacksFromBase(pluginName),
                                          CallbacksFromBase(settingName), number)) {
        return 0;
    }
    if (numberValue != nullptr) *numberValue = number;
    return 1;
}

int32_t OnObdiiConnectionStatus(uint32_t changedMask, uint32_t state) {
    PostMainFrameEvent(ConnectionStatusEvent(changedMask, state));
    // The state bit counts only when the mask says it changed; other status changes leave the
    // reconnect status alone.
    if (!(changedMask & ObdiiEventCallbacks::kReconnecting)) return 1;
    if (state & ObdiiEventCallbacks::kReconnecting) {
        const wxString text = wxGetTranslation("Vehicle connection has been lost. Reconnecting...");
        // The first report creates the status and later ones reuse it, so the text goes from
        // Attempt 1 to Attempt 2. A cancel found here ends the status and answers 0 before another
        // attempt is counted.
        if (gReconnectStatus == nullptr) {
            gReconnectStatus = new StatusScope(text, true);
            gReconnectAttempts = 0;
        }
        if (gReconnectStatus->IsCancelled()) {
            EndReconnectStatus();
            return 0;
        }
        ++gReconnectAttempts;
        gReconnectStatus->SetText(
            text + "\n" + wxString::Format(wxGetTranslation("Attempt %u"), gReconnectAttempts));
    } else {
        EndReconnectStatus();
    }
    return 1;
}

// Once OnObdiiConnectionStatus has acted on a cancel, the status is gone and this returns false.
bool IsReconnectCancelled() {
    return gReconnectStatus != nullptr && gReconnectStatus->IsCancelled();
}

int32_t OnDownloadProgress(double percent, void* scope) {
    auto* status = static_cast<StatusScope*>(scope);
    if (status == nullptr) return 1;
    // Negated so that NaN, which fails both comparisons, hides the bar like a value out of range.
    // A percent of -1 hides it; 55.7 shows 55.
    if (!(percent >= 0.0 && percent <= 100.0)) {
        status->HideProgress();
    } else {
        status->SetProgress(static_cast<int32_t>(percent), 100);
        status->ShowProgress();
    }
    return status->IsCancelled() ? 0 : 1;
}

void InstallObdiiCallbacks(ObdiiWorkerEngine* engine) {
    using Function = ObdiiEventCallbacks::Function;
    // The position in this list is the slot number, so the order must match the engine's slots and
    // the list needs at least kSlotCount entries. The casts erase the signatures; each pointer has
    // to be cast back to its own type before it is called.
    const Function functions[] = {
        reinterpret_cast<Function>(&OnObdiiChoiceRequest),
        reinterpret_cast<Function>(&ObdiiCallbackLogging),
        reinterpret_cast<Function>(&OnObdiiMessageReceived),
        reinterpret_cast<Function>(&OnDetectSupportedPidsProgress),
        reinterpret_cast<Function>(&OnScriptDataRequest),
        reinterpret_cast<Function>(&OnSetPluginSetting),
        reinterpret_cast<Function>(&OnGetPluginSetting),
        reinterpret_cast<Function>(&OnObdiiConnectionStatus),
        reinterpret_cast<Function>(&OnDownloadProgress),
    };
    for (uint32_t slot = 0; slot < ObdiiEventCallbacks::kSlotCount; ++slot) {
        engine->SetCallback(slot, functions[slot]);
    }
}

const wxString& OnGaugixText(const wxString& text) {
    ValueText() = text;
    return ValueText();
}

const wxString& OnGaugixValueText(const wxString& uniqueId, int32_t kind, int32_t unitFlag) {
    wxString& text = ValueText();
    // Cleared first, so each miss below returns an empty text instead of the last call's.
    text.clear();
    const BaseString id = CallbacksToBase(uniqueId);
    const bool metric = unitFlag == 1;
    if (kind == 1 || kind == 2) {
        PidConfiguration* configuration = GetPidConfiguration();
        ObdiiPidInfo info;
        if (configuration == nullptr || !configuration->GetPidInfo(id, info)) return text;
        if (kind == 1) {
            text = wxString::FromUTF8(info.Name);
        } else {
            text = wxString::FromUTF8(metric ? info.MetricUnits : info.EnglishUnits);
        }
    } else if (kind == 3) {
        LogFile* log = GetCurrentLogFile();
        ObdiiPidValue value;
        if (log != nullptr && log->GetCurrentFramePidValue(id, value)) {
            text = FormatPidValue(value, !metric);
        }
    }
    return text;
}

double OnGaugixValueNumber(const wxString& uniqueId, int32_t kind, int32_t unitFlag) {
    LogFile* log = GetCurrentLogFile();
    if (log == nullptr) return 0.0;
    const BaseString id = CallbacksToBase(uniqueId);
    ObdiiPidValue value;
    bool found = false;
    // Kinds 4 to 7 carry on from the text kinds 1 to 3. A kind not listed or a PID without a value
    // gives 0.0, the same as a measured zero.
    switch (kind) {
        case 4: found = log->GetCurrentFramePidValue(id, value); break;
        case 5: found = log->GetPidMinimum(id, value); break;
        case 6: found = log->GetPidMaximum(id, value); break;
        case 7: found = log->GetPidAverage(id, value); break;
        default: break;
    }
    return found ? GetPidValueNumber(value, unitFlag != 1) : 0.0;
}

void OnFleetDatabaseError(const char* text) {
    // The message is an argument and not the format, so percent signs in it print as they are.
    PrintDebugMessage("FLEETDB: %s", wxString::FromUTF8(text != nullptr ? text : ""));
}

void InstallFleetDatabaseErrorSink() { SetFleetDatabaseErrorSink(&OnFleetDatabaseError); }
