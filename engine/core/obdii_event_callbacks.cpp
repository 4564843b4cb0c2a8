/*
 * Keeps one untyped function pointer per slot and passes the engine's notifications and questions
 * on to them. SetCallback fills a slot; each invoker casts its slot back to that slot's own
 * signature and returns what the function answers, or a fixed default when the slot is empty.
 * Nothing checks that the stored function has the signature its slot expects, so slot number and
 * function type must agree where the function is installed.
 */
#include "engine/core/obdii_event_callbacks.h"

// The empty braces set every slot to null, which the invokers rely on to recognise an empty slot.
ObdiiEventCallbacks::ObdiiEventCallbacks() : slots_{} {}

ObdiiEventCallbacks::~ObdiiEventCallbacks() = default;

ObdiiResultCode ObdiiEventCallbacks::SetCallback(uint32_t slot, Function function) {
    if (slot >= kSlotCount) return kObdiiIndexOutOfRange;
    slots_[slot] = function;
    return kObdiiSuccess;
}

ObdiiEventCallbacks::Function ObdiiEventCallbacks::GetCallback(uint32_t slot) const {
    // The range check comes before the array access, so slot 9 or above answers null just like an
    // empty slot.
    return slot < kSlotCount ? slots_[slot] : nullptr;
}

int32_t ObdiiEventCallbacks::ChooseDevice(const BaseString* message, const BaseString* caption,
                                          const StringArray* choices) const {
    auto f = SlotAs<ChooseDeviceFunction>(kChooseDevice);
    // Index 0 would be a valid choice, so -1 is the answer when nobody can choose.
    return f ? f(message, caption, choices) : -1;
}

int32_t ObdiiEventCallbacks::NotifyLogging(uint32_t flags, void* record) const {
    auto f = SlotAs<NotifyLoggingFunction>(kNotifyLogging);
    return f ? f(flags, record) : 0;
}

int32_t ObdiiEventCallbacks::NotifyTerminalData(uint32_t length, const uint8_t* bytes) const {
    auto f = SlotAs<NotifyTerminalDataFunction>(kNotifyTerminalData);
    return f ? f(length, bytes) : 0;
}

int32_t ObdiiEventCallbacks::ReportValidationProgress(const BaseString* uniqueId, double percent,
                                                      void* userData) const {
    auto f = SlotAs<ReportValidationProgressFunction>(kReportValidationProgress);
    // The default is 1 because zero would tell the caller to stop; without a GUI the validation
    // runs on.
    return f ? f(uniqueId, percent, userData) : 1;
}

int32_t ObdiiEventCallbacks::RequestScriptData(int32_t requestKind, const BaseString* uniqueId,
                                               int32_t frameIndex, uint32_t* valueKind,
                                               int32_t* integerValue, double* numberValue,
                                               BaseString* textValue) const {
    auto f = SlotAs<RequestScriptDataFunction>(kRequestScriptData);
    // With an empty slot, 0 means not answered and the four out parameters are left untouched.
    return f ? f(requestKind, uniqueId, frameIndex, valueKind, integerValue, numberValue, textValue)
             : 0;
}

int32_t ObdiiEventCallbacks::SetPluginSetting(const BaseString* pluginName,
                                              const BaseString* settingName,
                                              const BaseString* textValue, double numberValue,
                                              int32_t isText) const {
    auto f = SlotAs<SetPluginSettingFunction>(kSetPluginSetting);
    return f ? f(pluginName, settingName, textValue, numberValue, isText) : 0;
}

int32_t ObdiiEventCallbacks::GetPluginSetting(const BaseString* pluginName,
                                              const BaseString* settingName, BaseString* textValue,
                                              double* numberValue, int32_t isText) const {
    auto f = SlotAs<GetPluginSettingFunction>(kGetPluginSetting);
    return f ? f(pluginName, settingName, textValue, numberValue, isText) : 0;
}

int32_t ObdiiEventCallbacks::NotifyConnectionState(uint32_t changedMask, uint32_t state) const {
    auto f = SlotAs<NotifyConnectionStateFunction>(kNotifyConnectionState);
    // An empty slot answers 1, meaning go on, as in ReportProgress.
    return f ? f(changedMask, state) : 1;
}

int32_t ObdiiEventCallbacks::ReportProgress(double percent, void* userData) const {
    auto f = SlotAs<ReportProgressFunction>(kReportProgress);
    return f ? f(percent, userData) : 1;
}
