// The functions behind the engine's nine callback slots, the vector dashboard library's value
// callbacks and the fleet database's error sink.
//
// The engine callbacks run on the worker thread and touch no window: they post notifications
// to the main frame, work through status scopes, the global settings or the current log file.
// The device choice is the one that waits for the GUI thread: it posts ChoiceRequestEvent and
// sleeps until AnswerChoiceRequest has stored the answer.
#ifndef ORV_APP_CORE_OBDII_CALLBACKS_H
#define ORV_APP_CORE_OBDII_CALLBACKS_H

#include <cstdint>

#include <wx/string.h>

#include "app/core/obdii_events.h"
#include "base/arrays.h"
#include "base/base_string.h"

class ObdiiWorkerEngine;

// Slots 0 to 8, in slot order.
int32_t OnObdiiChoiceRequest(const BaseString* message, const BaseString* caption,
                             const StringArray* choices);
int32_t ObdiiCallbackLogging(uint32_t flags, void* record);
int32_t OnObdiiMessageReceived(uint32_t length, const uint8_t* bytes);
int32_t OnDetectSupportedPidsProgress(const BaseString* pidName, double percent, void* scope);
int32_t OnScriptDataRequest(int32_t kind, const BaseString* uniqueId, int32_t frameIndex,
                            uint32_t* outKind, int32_t* outInteger, double* outDouble,
                            BaseString* outText);
int32_t OnSetPluginSetting(const BaseString* pluginName, const BaseString* settingName,
                           const BaseString* textValue, double numberValue, int32_t isText);
int32_t OnGetPluginSetting(const BaseString* pluginName, const BaseString* settingName,
                           BaseString* textValue, double* numberValue, int32_t isText);
int32_t OnObdiiConnectionStatus(uint32_t changedMask, uint32_t state);
// True while a reconnect runs and the user has cancelled its status (worker thread only): the
// command loop then ends the engine's wait before the next try, so the cancel is seen at once.
bool IsReconnectCancelled();
int32_t OnDownloadProgress(double percent, void* scope);

// Installs the nine functions in the engine's slots 0 to 8.
void InstallObdiiCallbacks(ObdiiWorkerEngine* engine);

// GUI thread: stores the chosen index (-1 for none) in the request's result cell, marks it
// answered and wakes the waiting worker.
void AnswerChoiceRequest(const ChoiceRequestEvent& request, int32_t index);

// The vector dashboard library's callbacks, and the fleet database's error sink.
const wxString& OnGaugixText(const wxString& text);
const wxString& OnGaugixValueText(const wxString& uniqueId, int32_t kind, int32_t unitFlag);
double OnGaugixValueNumber(const wxString& uniqueId, int32_t kind, int32_t unitFlag);
void OnFleetDatabaseError(const char* text);
// Start-up, GUI thread: installs the fleet database's sink (the vector dashboard callbacks are
// registered by the program's start-up, which reaches that library).
void InstallFleetDatabaseErrorSink();

#endif
