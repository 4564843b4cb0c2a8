#ifndef ORV_ENGINE_CORE_OBDII_EVENT_CALLBACKS_H
#define ORV_ENGINE_CORE_OBDII_EVENT_CALLBACKS_H

#include <cstdint>

#include "engine/core/obdii_result_code.h"

class BaseString;
class StringArray;

// The nine functions through which the engine tells or asks the GUI. The shell fills the slots
// once before the worker starts; every invoker answers a fixed neutral value when its slot is
// empty, so the engine works without a GUI. Called on the worker thread only. Texts and lists
// are valid only during the call.
class ObdiiEventCallbacks {
public:
    enum Slot : uint32_t {
        kChooseDevice = 0,
        kNotifyLogging = 1,
        kNotifyTerminalData = 2,
        kReportValidationProgress = 3,
        kRequestScriptData = 4,
        kSetPluginSetting = 5,
        kGetPluginSetting = 6,
        kNotifyConnectionState = 7,
        kReportProgress = 8,
        kSlotCount = 9,
    };

    // Slot 1 flags.
    enum : uint32_t { kLoggingFrameStart = 1, kLoggingFrameEnd = 2, kLoggingPidValue = 4 };
    // Slot 7 bits.
    enum : uint32_t { kAdaptorPresent = 1, kVehicleConnected = 2, kReconnecting = 4 };
    // Slot 4 value kinds.
    enum : uint32_t { kScriptDataInteger = 1, kScriptDataNumber = 2, kScriptDataText = 3 };

    // A slot is stored untyped (the one function-pointer type that converts to every other
    // without a warning); each invoker calls it as its own type below.
    typedef void (*Function)();

    // 0: message, caption, choices -> chosen index, -1 for none.
    typedef int32_t (*ChooseDeviceFunction)(const BaseString* message, const BaseString* caption,
                                            const StringArray* choices);
    // 1: flags, record (frame priority for frame start and end, PID value for a value).
    typedef int32_t (*NotifyLoggingFunction)(uint32_t flags, void* record);
    // 2: header bytes followed by data bytes of one received message.
    typedef int32_t (*NotifyTerminalDataFunction)(uint32_t length, const uint8_t* bytes);
    // 3: PID unique id, percent, user data -> nonzero to go on.
    typedef int32_t (*ReportValidationProgressFunction)(const BaseString* uniqueId, double percent,
                                                        void* userData);
    // 4: request kind, PID unique id, frame index, out kind, out integer, out number, out text
    //    -> nonzero when answered.
    typedef int32_t (*RequestScriptDataFunction)(int32_t requestKind, const BaseString* uniqueId,
                                                 int32_t frameIndex, uint32_t* valueKind,
                                                 int32_t* integerValue, double* numberValue,
                                                 BaseString* textValue);
    // 5: plugin, setting, text, number, is-text flag -> nonzero when stored.
    typedef int32_t (*SetPluginSettingFunction)(const BaseString* pluginName,
                                                const BaseString* settingName,
                                                const BaseString* textValue, double numberValue,
                                                int32_t isText);
    // 6: plugin, setting, out text, out number, is-text flag -> nonzero when the setting exists.
    typedef int32_t (*GetPluginSettingFunction)(const BaseString* pluginName,
                                                const BaseString* settingName,
                                                BaseString* textValue, double* numberValue,
                                                int32_t isText);
    // 7: changed mask, state bits -> nonzero to go on.
    typedef int32_t (*NotifyConnectionStateFunction)(uint32_t changedMask, uint32_t state);
    // 8: percent (-1.0 when unknown), user data -> nonzero to go on.
    typedef int32_t (*ReportProgressFunction)(double percent, void* userData);

    ObdiiEventCallbacks();
    virtual ~ObdiiEventCallbacks();

    // Stores the function of a slot (null empties it); 54 for a slot above 8, nothing stored.
    ObdiiResultCode SetCallback(uint32_t slot, Function function);
    // The function of a slot, null when empty or the slot is above 8.
    Function GetCallback(uint32_t slot) const;

    int32_t ChooseDevice(const BaseString* message, const BaseString* caption,
                         const StringArray* choices) const;
    int32_t NotifyLogging(uint32_t flags, void* record) const;
    int32_t NotifyTerminalData(uint32_t length, const uint8_t* bytes) const;
    int32_t ReportValidationProgress(const BaseString* uniqueId, double percent,
                                     void* userData) const;
    int32_t RequestScriptData(int32_t requestKind, const BaseString* uniqueId, int32_t frameIndex,
                              uint32_t* valueKind, int32_t* integerValue, double* numberValue,
                              BaseString* textValue) const;
    int32_t SetPluginSetting(const BaseString* pluginName, const BaseString* settingName,
                             const BaseString* textValue, double numberValue, int32_t isText) const;
    int32_t GetPluginSetting(const BaseString* pluginName, const BaseString* settingName,
                             BaseString* textValue, double* numberValue, int32_t isText) const;
    int32_t NotifyConnectionState(uint32_t changedMask, uint32_t state) const;
    int32_t ReportProgress(double percent, void* userData) const;

private:
    ObdiiEventCallbacks(const ObdiiEventCallbacks&) = delete;
    ObdiiEventCallbacks& operator=(const ObdiiEventCallbacks&) = delete;

    template <typename F>
    F SlotAs(uint32_t slot) const {
        return reinterpret_cast<F>(slots_[slot]);
    }

    Function slots_[kSlotCount];
};

// Stores a typed function in its slot: SetObdiiCallback(callbacks, slot, &MyFunction).
template <typename F>
ObdiiResultCode SetObdiiCallback(ObdiiEventCallbacks& callbacks, uint32_t slot, F function) {
    return callbacks.SetCallback(slot, reinterpret_cast<ObdiiEventCallbacks::Function>(function));
}

#endif
