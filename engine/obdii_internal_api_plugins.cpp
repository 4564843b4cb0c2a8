// The facade's plugin requests and its rounds of calls over the loaded plugins, all through the
// installed plugin host.
#include "engine/obdii_internal_api.h"

#include "engine/obdii_library_context.h"

// Passes plugin requests to the installed host together with the library context, so no plugin
// state is kept here. Unloading plugins and adding their parameters are refused while a scan mode
// exists. A round of calls over the plugins comes back as a summary, which is turned into a result
// code or a flag.
ObdiiResultCode ObdiiInternalAPI::LoadPlugin(const char* path) {
    return ObdiiGetPluginHost()->LoadPlugin(context_, path);
}

ObdiiResultCode ObdiiInternalAPI::UnloadPlugin(const char* path) {
    if (context_->GetScanMode()) return kObdiiLoggingNotStopped;
    return ObdiiGetPluginHost()->UnloadPlugin(context_, path);
}

ObdiiResultCode ObdiiInternalAPI::GetPluginList(StringArray* paths, StringArray* names) {
    ObdiiGetPluginHost()->GetPluginList(context_, paths, names);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::ShowPluginSettings(const char* path) {
    return ObdiiGetPluginHost()->ShowPluginSettings(context_, path);
}

ObdiiResultCode ObdiiInternalAPI::AddPluginParameters() {
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    if (context_->GetScanMode()) return kObdiiLoggingNotStopped;
    ObdiiGetPluginHost()->AddPluginParameters(context_);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::CallPlugins(ObdiiPluginHost::Call call, ObdiiResultCode result) {
    const ObdiiPluginCalls calls = ObdiiGetPluginHost()->CallPlugins(context_, call);
    // When no plugin was called, the caller's own result passes through. StopLogging relies on
    // this: with no plugin called it returns the code it already had, and with two called it
    // returns the last one's.
    return calls.called > 0 ? calls.last : result;
}

ObdiiResultCode ObdiiInternalAPI::StartPluginLogging(const StringArray& uniqueIds) {
    return ObdiiGetPluginHost()->StartPluginLogging(context_, uniqueIds).last;
}

bool ObdiiInternalAPI::PluginWorker() {
    // One failed worker call is enough for true, however many others succeeded.
    return ObdiiGetPluginHost()->CallPlugins(context_, ObdiiPluginHost::kWorker).failed > 0;
}
