/*
 * Carries out the engine's plugin requests on the plugins of a context. Loading puts a plugin into
 * the context's list only once it has initialised, and the other requests find one plugin there by
 * path or walk them all in load order. The host object keeps no state of its own, and a context
 * without a list counts as one without plugins.
 */
#include "plugins/plugin_host.h"

#include "plugins/obdii_plugin.h"
#include "base/arrays.h"
#include "engine/obdii_library_context.h"

namespace {

ObdiiPluginList* ListOf(ObdiiLibraryContext* context) {
    return context ? context->GetPluginList() : nullptr;
}

}  // namespace

ObdiiResultCode PluginLibraryHost::LoadPlugin(ObdiiLibraryContext* context, const char* path) {
    if (context == nullptr) return kObdiiPluginLoadFailed;
    ObdiiPluginList* list = ListOf(context);
    // Tested before anything is created, so a file already in the list is not initialised a second
    // time.
    if (list != nullptr && list->IndexOfFileName(path) >= 0) return kObdiiPluginAlreadyLoaded;
    ObdiiPlugin* plugin = new ObdiiPlugin(context);
    const ObdiiResultCode result = plugin->Load(path);
    if (result != kObdiiSuccess) {
        delete plugin;
        return result;
    }
    // The list is created by the first successful load, so a failed one leaves the context as it
    // was.
    if (list == nullptr) {
        list = new ObdiiPluginList;
        context->SetPluginList(list);
    }
    list->Add(plugin);
    return kObdiiSuccess;
}

ObdiiResultCode PluginLibraryHost::UnloadPlugin(ObdiiLibraryContext* context, const char* path) {
    ObdiiPluginList* list = ListOf(context);
    const int32_t index = list ? list->IndexOfFileName(path) : -1;
    // Covers a null context, a missing list and an unknown path, and keeps -1 from being cast to a
    // huge index.
    if (index < 0) return kObdiiPluginNotLoaded;
    list->RemoveAt(static_cast<uint32_t>(index));
    return kObdiiSuccess;
}

void PluginLibraryHost::GetPluginList(ObdiiLibraryContext* context, StringArray* paths,
                                      StringArray* names) {
    // Clearing comes before the lookup, so the caller gets empty arrays rather than old entries
    // when there are no plugins.
    if (paths) paths->Clear();
    if (names) names->Clear();
    ObdiiPluginList* list = ListOf(context);
    for (uint32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
        ObdiiPlugin* plugin = list->GetAt(i);
        if (paths) paths->Add(plugin->GetFileName());
        if (names) names->Add(plugin->GetPluginName());
    }
}

ObdiiResultCode PluginLibraryHost::ShowPluginSettings(ObdiiLibraryContext* context,
                                                      const char* path) {
    ObdiiPluginList* list = ListOf(context);
    ObdiiPlugin* plugin = list ? list->FindByFileName(path) : nullptr;
    if (plugin == nullptr) return kObdiiPluginNotLoaded;
    return plugin->DisplaySettingsDialog();
}

void PluginLibraryHost::AddPluginParameters(ObdiiLibraryContext* context) {
    ObdiiPluginList* list = ListOf(context);
    for (uint32_t i = 0; list != nullptr && i < list->GetCount(); ++i) list->GetAt(i)->LoadPids();
}

// A failing plugin does not stop the round. Results 0, 1006, 0 give called 3, failed 1 and last 0,
// so last is the final plugin's result and failures must be read from failed.
ObdiiPluginCalls PluginLibraryHost::CallPlugins(ObdiiLibraryContext* context, Call call) {
    ObdiiPluginCalls calls;
    ObdiiPluginList* list = ListOf(context);
    for (uint32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
        ObdiiPlugin* plugin = list->GetAt(i);
        ObdiiResultCode result = kObdiiSuccess;
        switch (call) {
            case kOpenConnection: result = plugin->OpenConnection(); break;
            case kCloseConnection: result = plugin->CloseConnection(); break;
            case kWorker: result = plugin->Worker(); break;
            case kLoggingStop: result = plugin->LoggingStop(); break;
            case kLoggingPause: result = plugin->LoggingPause(); break;
            case kLoggingResume: result = plugin->LoggingResume(); break;
        }
        ++calls.called;
        if (result != kObdiiSuccess) ++calls.failed;
        calls.last = result;
    }
    return calls;
}

ObdiiPluginCalls PluginLibraryHost::StartPluginLogging(ObdiiLibraryContext* context,
                                                       const StringArray& uniqueIds) {
    ObdiiPluginCalls calls;
    ObdiiPluginList* list = ListOf(context);
    for (uint32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
        // Each plugin gets the full list and picks out its own ids, so one with nothing to log is
        // still started.
        const ObdiiResultCode result = list->GetAt(i)->LoggingStart(uniqueIds);
        ++calls.called;
        if (result != kObdiiSuccess) ++calls.failed;
        calls.last = result;
    }
    return calls;
}

void InstallPluginHost() {
    // Being static, the object outlives this call and the registered pointer stays valid; calling
    // again registers the same object.
    static PluginLibraryHost host;
    ObdiiSetPluginHost(&host);
}
