// The worker's script, plugin, vehicle-list and data-import commands: testing and reloading
// the user's script PIDs, loading, listing and unloading plugins and showing their settings,
// the lists and keys of the vehicle settings dialog, and the download of a data logger into
// the current log file. Replies go to the window a command named, when it is still there.
#include <condition_variable>
#include <memory>
#include <mutex>

#include <wx/intl.h>
#include <wx/thread.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "base/clock.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"

namespace {

BaseString ScriptPluginToBase(const wxString& text) { return BaseString(text.utf8_str()); }
wxString ScriptPluginFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
wxString ScriptPluginTr(const char* text) { return wxGetTranslation(text); }
wxString ScriptPluginErrorText(ObdiiResultCode result) {
    return ScriptPluginFromBase(FormatObdiiError(result));
}

const uint32_t kScriptPidsFeature = 11;
const uint32_t kPluginsFeature = 12;
// The least time between two refreshes of the playback panel during an import.
const uint32_t kImportRefreshMs = 1000;

StringArray ToStringArray(const wxString& a, const wxString& b, const wxString& c,
                          const wxString& d) {
    StringArray list;
    for (const wxString* text : {&a, &b, &c, &d}) list.Add(ScriptPluginToBase(*text));
    return list;
}

int32_t CurrentFrameIndex() {
    LogFile* log = GetCurrentLogFile();
    return log != nullptr ? static_cast<int32_t>(log->GetCurrentFrameIndex()) : 0;
}

}  // namespace

// ---- The plugin settings hand-over ----

// Where the parked worker waits; the worker and the request's ticket share it, so that a
// request deleted unanswered (by a main frame that never handles it, or that goes first) still
// lets the worker go on.
struct PluginSettingsRendezvous {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

// Shared by every copy of one request; its end tells the worker that no copy is left to
// answer.
class PluginSettingsTicket {
public:
    explicit PluginSettingsTicket(std::shared_ptr<PluginSettingsRendezvous> rendezvous)
        : rendezvous_(std::move(rendezvous)) {}
    ~PluginSettingsTicket() { Finish(); }
    PluginSettingsTicket(const PluginSettingsTicket&) = delete;
    PluginSettingsTicket& operator=(const PluginSettingsTicket&) = delete;

    // False when the request was answered already.
    bool Claim() {
        std::lock_guard<std::mutex> guard(rendezvous_->mutex);
        if (claimed_) return false;
        claimed_ = true;
        return true;
    }
    void Finish() {
        {
            std::lock_guard<std::mutex> guard(rendezvous_->mutex);
            rendezvous_->done = true;
        }
        rendezvous_->changed.notify_all();
    }

private:
    std::shared_ptr<PluginSettingsRendezvous> rendezvous_;
    bool claimed_ = false;  // under the rendezvous mutex
};

void AnswerPluginSettingsRequest(const PluginSettingsRequestEvent& request) {
    PluginSettingsTicket* ticket = request.GetTicket().get();
    if (ticket == nullptr || !ticket->Claim()) return;
    // The worker is parked until Finish, so nothing else calls the engine meanwhile.
    if (ObdiiWorkerEngine* engine = GetObdiiWorkerEngine()) {
        engine->ShowPluginSettings(request.GetPluginPath().utf8_str());
    }
    ticket->Finish();
}

void Obd2Thread::ShowPluginSettings(const wxString& pluginPath) {
    if (!IsEditionFeatureEnabled(kPluginsFeature)) return;
    auto rendezvous = std::make_shared<PluginSettingsRendezvous>();
    {
        // The worker keeps no copy of the request: once the GUI's copies are gone, so is the
        // ticket.
        PluginSettingsRequestEvent request(std::make_shared<PluginSettingsTicket>(rendezvous),
                                           pluginPath);
        // A plugin's window must not be opened on this thread: without a main frame nothing
        // is shown.
        if (!PostMainFrameEvent(request)) return;
    }
    // Outside ObdiiLock: the GUI's accessors must not block behind the dialog.
    std::unique_lock<std::mutex> guard(rendezvous->mutex);
    rendezvous->changed.wait(guard, [&rendezvous] { return rendezvous->done; });
}

// ---- Script PIDs ----

void Obd2Thread::TestScript(const PidScriptInfo& info, const ObdiiReplyAddress& replyTo) {
    if (!IsEditionFeatureEnabled(kScriptPidsFeature)) return;
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    PrintInfoMessage(ScriptPluginTr("Testing script for PID: %s"),
                     ScriptPluginFromBase(info.UniqueId));
    BaseString text;
    const ObdiiResultCode result =
        engine != nullptr ? engine->ParameterTestPidScript(info, &text) : kObdiiNotInitialized;
    const wxString message = ScriptPluginFromBase(text);
    if (result != kObdiiSuccess) {
        PrintErrorMessage(ScriptPluginTr("Script Error: %s"), message);
        PrintErrorMessage(ScriptPluginTr("Test failed! Error %u: %s"), result,
                          ScriptPluginErrorText(result));
    } else {
        PrintInfoMessage(ScriptPluginTr("Script tested successfully!"));
    }
    PostObdiiReply(replyTo, ScriptTestResultEvent(result == kObdiiSuccess, message));
}

void Obd2Thread::ReloadPidScripts() {
    if (!IsEditionFeatureEnabled(kScriptPidsFeature)) return;
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    PrintInfoMessage(ScriptPluginTr("Loading PID scripts..."));
    engine->RemovePidScripts();
    uint32_t loaded = 0;
    GlobalSettings* settings = GetGlobalSettings();
    const uint32_t count = settings != nullptr ? settings->GetPidScriptCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        PidScriptInfo info;
        if (!settings->GetPidScript(i, info)) continue;
        const ObdiiResultCode result = engine->ParameterAddPidScript(info);
        if (result != kObdiiSuccess) {
            PrintErrorMessage(ScriptPluginTr("Failed to load PID script %s! Error %u: %s"),
                              ScriptPluginFromBase(info.UniqueId), result,
                              ScriptPluginErrorText(result));
        } else {
            ++loaded;
        }
    }
    PrintInfoMessage(ScriptPluginTr("Loaded %u PID scripts."), loaded);
}

// ---- Plugins ----

void Obd2Thread::LoadPlugin(const wxString& pluginPath, const ObdiiReplyAddress& replyTo) {
    if (!IsEditionFeatureEnabled(kPluginsFeature)) return;
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    PrintInfoMessage(ScriptPluginTr("Loading plugin: %s"), pluginPath);
    const ObdiiResultCode result =
        engine != nullptr ? engine->LoadPlugin(pluginPath.utf8_str()) : kObdiiNotInitialized;
    if (result != kObdiiSuccess) {
        PrintErrorMessage(ScriptPluginTr("Failed to load plugin! Error %u: %s"), result,
                          ScriptPluginErrorText(result));
    } else {
        PrintInfoMessage(ScriptPluginTr("Plugin loaded successfully!"));
    }
    // Start-up loads the configured plugins without a reply window.
    if (replyTo.window != nullptr) {
        PostObdiiReply(replyTo, PluginLoadResultEvent(result == kObdiiSuccess, pluginPath));
    }
}

void Obd2Thread::UnloadPlugin(const wxString& pluginPath) {
    if (!IsEditionFeatureEnabled(kPluginsFeature)) return;
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    PrintInfoMessage(ScriptPluginTr("Unloading plugin: %s"), pluginPath);
    const ObdiiResultCode result =
        engine != nullptr ? engine->UnloadPlugin(pluginPath.utf8_str()) : kObdiiNotInitialized;
    if (result != kObdiiSuccess) {
        PrintErrorMessage(ScriptPluginTr("Failed to unload plugin! Error %u: %s"), result,
                          ScriptPluginErrorText(result));
    } else {
        PrintInfoMessage(ScriptPluginTr("Plugin unloaded successfully!"));
    }
}

void Obd2Thread::GetPluginList(const ObdiiReplyAddress& replyTo) {
    if (!IsEditionFeatureEnabled(kPluginsFeature)) return;
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    StringArray paths, names;
    const ObdiiResultCode result =
        engine != nullptr ? engine->GetPluginList(&paths, &names) : kObdiiNotInitialized;
    if (result != kObdiiSuccess) {
        PrintErrorMessage(ScriptPluginTr("Failed to get plugin list! Error %u: %s"), result,
                          ScriptPluginErrorText(result));
        paths.Clear();
        names.Clear();
    }
    PostObdiiReply(replyTo, PluginListEvent(paths, names));
}

void Obd2Thread::ReloadPluginPids() {
    if (!IsEditionFeatureEnabled(kPluginsFeature)) return;
    if (ObdiiWorkerEngine* engine = GetObdiiWorkerEngine()) engine->AddPluginParameters();
}

// ---- Vehicle lists ----

void Obd2Thread::GetVehicleLists(const ObdiiReplyAddress& replyTo, const wxString& year,
                                 const wxString& make, const wxString& model,
                                 const wxString& type) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    const StringArray filters = ToStringArray(year, make, model, type);
    StringArray years, makes, models, types;
    if (engine != nullptr) {
        engine->GetVehicleSelectionLists(filters.Item(0)->c_str(), filters.Item(1)->c_str(),
                                         filters.Item(2)->c_str(), filters.Item(3)->c_str(), &years,
                                         &makes, &models, &types);
    }
    PostObdiiReply(replyTo, VehicleListsEvent(years, makes, models, types));
}

void Obd2Thread::GetVehicleKey(const ObdiiReplyAddress& replyTo, const wxString& year,
                               const wxString& make, const wxString& model, const wxString& type) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    const StringArray filters = ToStringArray(year, make, model, type);
    BaseString key;
    if (engine != nullptr &&
        engine->FindVehicleKey(filters.Item(0)->c_str(), filters.Item(1)->c_str(),
                               filters.Item(2)->c_str(), filters.Item(3)->c_str(),
                               &key) != kObdiiSuccess) {
        key.Clear();
    }
    PostObdiiReply(replyTo, VehicleKeyEvent(ScriptPluginFromBase(key)));
}

// ---- Data import ----

void Obd2Thread::DataImport(const wxString& deviceType, const wxString& dataPort) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    StatusScope status(ScriptPluginTr("Importing Data..."), true);
    Stopwatch stopwatch;
    // The engine reports the download's progress through the download callback, with this
    // scope, which also carries the user's Cancel back.
    const ObdiiResultCode result = engine->StartAuxDataImport(
        ScriptPluginToBase(dataPort).c_str(), ScriptPluginToBase(deviceType).c_str(), &status);
    if (result != kObdiiSuccess) {
        const wxString text = ScriptPluginErrorText(result);
        PrintInfoMessage(ScriptPluginTr("Data import failed!"));
        PrintErrorMessage("%s", text);
        PostErrorMessage(wxString::Format(ScriptPluginTr("Data import failed!\n\n%s"), text),
                         ScriptPluginTr("Error"));
        return;
    }
    {
        ObdiiScopedLock lock;
        GetObdiiSession().SessionType = kLogSessionDataImport;
    }
    stopwatch.Start();
    while (!engine->IsAuxDataImportDone()) {
        engine->AuxDataImportStep(&status);
        // The imported values pass through the logging callback into the current log file,
        // which commits every frame while the session type is data import.
        engine->ObdiiWorker();
        wxThread::Yield();
        if (stopwatch.ElapsedMs() >= kImportRefreshMs) {
            // Only the playback panel refreshes, at most once a second.
            LogFrameCompleteEvent event(CurrentFrameIndex());
            event.SetImport(true);
            PostMainFrameEvent(event);
            stopwatch.Restart();
        }
    }
    engine->EndAuxDataImport();
    PrintInfoMessage(ScriptPluginTr("Data import complete!"));
    {
        ObdiiScopedLock lock;
        GetObdiiSession().SessionType = kLogSessionNone;
    }
    // Every tab refreshes once.
    PostMainFrameEvent(LogFrameCompleteEvent(CurrentFrameIndex()));
}
