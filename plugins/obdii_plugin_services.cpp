// The host services a plugin calls back into. Each finds its plugin by the handle first: a
// handle that names no live plugin (one called back after its unload, or a made-up value) fails
// without anything being touched.
#include <cstring>

#include "plugins/obdii_plugin.h"
#include "base/text_conversion.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_library_context.h"

namespace {

// Plugins receive these numbers as the results documented in plugin_api.h, so changing one breaks
// libraries already built against it.
const uint32_t kServiceOk = 0;
const uint32_t kServiceFailed = 1;
const uint32_t kServiceBufferTooSmall = 3;

// A plugin's text in the program's set; null is an empty text.
BaseString FromPlugin(const char* text) {
    BaseString out;
    Utf8ToAnsiCore(text, out, -1);
    return out;
}

// A null result covers an unknown handle, a plugin without a context and a context without
// callbacks, so each settings service needs just one test before it touches anything.
ObdiiEventCallbacks* CallbacksOf(PluginHandle handle) {
    ObdiiPlugin* plugin = ObdiiPlugin::FromHandle(handle);
    if (plugin == nullptr || plugin->GetContext() == nullptr) return nullptr;
    return plugin->GetContext()->GetEventCallbacks();
}

}  // namespace

extern "C" {

PluginHostFunction GetPluginHostFunction(PluginHandle handle, uint32_t service) {
    ObdiiPlugin* plugin = ObdiiPlugin::FromHandle(handle);
    // A plugin object starts with version 0, so it gets no service until its version has been read
    // and matches.
    if (plugin == nullptr || plugin->GetApiVersion() != PLUGIN_API_VERSION) return nullptr;
    switch (service) {
        case PLUGIN_HOST_SET_SETTING_STRING:
            // The cast only gives the five services a common return type. The plugin must cast
            // back to the matching _Fn type before calling, as a call through another signature is
            // undefined.
            return reinterpret_cast<PluginHostFunction>(&PluginHostSetSettingString);
        case PLUGIN_HOST_SET_SETTING_NUMBER:
            return reinterpret_cast<PluginHostFunction>(&PluginHostSetSettingNumber);
        case PLUGIN_HOST_GET_SETTING_STRING:
            return reinterpret_cast<PluginHostFunction>(&PluginHostGetSettingString);
        case PLUGIN_HOST_GET_SETTING_NUMBER:
            return reinterpret_cast<PluginHostFunction>(&PluginHostGetSettingNumber);
        case PLUGIN_HOST_LOG_ERROR:
            return reinterpret_cast<PluginHostFunction>(&PluginHostLogError);
        default: return nullptr;
    }
}

uint32_t PluginHostSetSettingString(PluginHandle handle, const char* group, const char* name,
                                    const char* value) {
    ObdiiEventCallbacks* callbacks = CallbacksOf(handle);
    if (callbacks == nullptr) return kServiceFailed;
    const BaseString g = FromPlugin(group), n = FromPlugin(name), v = FromPlugin(value);
    // The last argument selects text (1) or number (0), and 0.0 merely fills the unused slot. The
    // callback answers nonzero for success, the reverse of a service result, hence the mapping.
    return callbacks->SetPluginSetting(&g, &n, &v, 0.0, 1) != 0 ? kServiceOk : kServiceFailed;
}

uint32_t PluginHostSetSettingNumber(PluginHandle handle, const char* group, const char* name,
                                    double value) {
    ObdiiEventCallbacks* callbacks = CallbacksOf(handle);
    if (callbacks == nullptr) return kServiceFailed;
    const BaseString g = FromPlugin(group), n = FromPlugin(name), empty;
    return callbacks->SetPluginSetting(&g, &n, &empty, value, 0) != 0 ? kServiceOk : kServiceFailed;
}

uint32_t PluginHostGetSettingString(PluginHandle handle, const char* group, const char* name,
                                    char* buffer, uint32_t size) {
    ObdiiEventCallbacks* callbacks = CallbacksOf(handle);
    if (callbacks == nullptr || buffer == nullptr) return kServiceFailed;
    const BaseString g = FromPlugin(group), n = FromPlugin(name);
    BaseString text;
    if (callbacks->GetPluginSetting(&g, &n, &text, nullptr, 1) == 0) return kServiceFailed;
    BaseString utf8;
    AnsiToUtf8(text, utf8);
    // Measured after conversion, because a character outside ASCII can take more bytes in UTF-8.
    // With 5 bytes of text, size 6 is refused (5 >= 5) and size 7 passes. Size 0 needs its own
    // test, since size - 1 would wrap to 4294967295.
    const uint32_t length = static_cast<uint32_t>(utf8.Length());
    // The buffer must hold one byte more than the text and its terminator.
    if (size == 0 || length >= size - 1) return kServiceBufferTooSmall;
    // The extra byte is the terminator. This is the first write to the buffer, so each earlier
    // return leaves it untouched.
    std::memcpy(buffer, utf8.c_str(), length + 1);
    return kServiceOk;
}

uint32_t PluginHostGetSettingNumber(PluginHandle handle, const char* group, const char* name,
                                    double* value) {
    ObdiiEventCallbacks* callbacks = CallbacksOf(handle);
    if (callbacks == nullptr || value == nullptr) return kServiceFailed;
    const BaseString g = FromPlugin(group), n = FromPlugin(name);
    BaseString unused;
    // The callback gets the plugin's own pointer, so there is no copy step here.
    return callbacks->GetPluginSetting(&g, &n, &unused, value, 0) != 0 ? kServiceOk
                                                                       : kServiceFailed;
}

uint32_t PluginHostLogError(const char* text) {
    // The text goes in as an argument, never as the format, so a percent sign in it is harmless.
    ObdiiLog(1, "%s", FromPlugin(text).c_str());
    return kServiceOk;
}

}  // extern "C"
