/*
 * Loads a plugin library, resolves its exports and wraps each in a call that logs failures and
 * turns the plugin's number into an engine result. Load resolves first and initializes second;
 * Unload runs the other way round. LoadPids then asks the plugin for its PIDs and gives them to
 * the context's parameter set, while the plugin keeps a parallel list of pointers and ids to know
 * its own. A plugin list owns the plugin objects. The entry points are null whenever no library is
 * loaded, and the wrappers rely on that.
 */
#include "plugins/obdii_plugin.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "plugins/obdii_pid_plugin.h"
#include "base/dynamic_library.h"
#include "base/os_file.h"
#include "base/text_conversion.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_translate.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"

#define TR(text) ObdiiTranslateText(text)

namespace {

// The live plugin objects, which the handles given to plugins name. Only the worker thread
// creates, deletes and looks up plugins.
std::vector<const ObdiiPlugin*>& LivePlugins() {
    // Created on first use, so it exists before the first plugin registers, whatever the order of
    // static initialization.
    static std::vector<const ObdiiPlugin*> live;
    return live;
}

// The longest prefix of at most max bytes that does not split a UTF-8 sequence.
size_t Utf8Prefix(const std::string& text, size_t max) {
    if (text.size() <= max) return text.size();
    // text[cut] is the first byte left out; while it is a continuation byte, the cut moves back.
    // With max 63 and a two-byte character at 62 and 63, the cut becomes 62 and the character is
    // dropped whole.
    size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// Counts the terminator, so an id keeps at most 63 bytes of text.
const size_t kLoggingIdBytes = 64;

// A loader failure: the message, then the loader's own text on a line of its own.
void LogLoaderError(const BaseString& message, const DynamicLibraryError& error) {
    if (error.text.IsEmpty())
        ObdiiLog(1, "%s", message.c_str());
    else
        ObdiiLog(1, "%s\n%s", message.c_str(), error.text.c_str());
}

}  // namespace

// Gives the form in which plugin files are compared. The absolute path stands in when the
// canonical one cannot be had, so the result still does not depend on how a relative path was
// written against the current directory.
BaseString PluginCanonicalPath(const char* path) {
    std::string resolved = OsCanonicalPath(path);
    if (resolved.empty()) resolved = OsAbsolutePath(path);
    return BaseString(resolved.c_str());
}

// ---- ObdiiPlugin ----

ObdiiPlugin::ObdiiPlugin(ObdiiLibraryContext* context) : context_(context) {
    // Registered before any library is loaded, so that the handle passed to Plugin_Initialize can
    // already be resolved.
    LivePlugins().push_back(this);
}

ObdiiPlugin::~ObdiiPlugin() {
    // The PIDs go first, while the plugin can still answer them. The live entry goes last, so
    // FromHandle still finds this object if the plugin calls the host from Plugin_Uninitialize.
    RemoveAllPids();
    Unload();
    std::vector<const ObdiiPlugin*>& live = LivePlugins();
    for (size_t i = 0; i < live.size(); ++i) {
        if (live[i] == this) {
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// Compares the handle with those of the live objects and never dereferences it; one that matches
// none gives null.
ObdiiPlugin* ObdiiPlugin::FromHandle(PluginHandle handle) {
    for (const ObdiiPlugin* plugin : LivePlugins()) {
        if (plugin->GetHandle() == handle) return const_cast<ObdiiPlugin*>(plugin);
    }
    return nullptr;
}

// Every entry point must be listed here. One left out would keep pointing into a freed library and
// pass the null test of its wrapper.
void ObdiiPlugin::ClearEntryPoints() {
    getPluginApiVersion_ = nullptr;
    initialize_ = nullptr;
    uninitialize_ = nullptr;
    getPluginName_ = nullptr;
    getLastErrorDescription_ = nullptr;
    displaySettingsDialog_ = nullptr;
    getPidCount_ = nullptr;
    getPidInfo_ = nullptr;
    isPidSupported_ = nullptr;
    openConnection_ = nullptr;
    closeConnection_ = nullptr;
    worker_ = nullptr;
    loggingStart_ = nullptr;
    loggingStop_ = nullptr;
    loggingPause_ = nullptr;
    loggingResume_ = nullptr;
    loggingGetPidValue_ = nullptr;
}

// Loads the library and resolves its exports without calling Plugin_Initialize. Each failure after
// the library is open unloads it again, so the object ends up either complete or empty.
ObdiiResultCode ObdiiPlugin::LoadPluginDllWin32(const char* path) {
    ObdiiLog(7, "LoadPluginDllWin32()");
    const char* name = path ? path : "";
    ObdiiLog(7, "Loading plugin file: %s", name);
    if (library_ != nullptr) UnloadPluginDllWin32();

    // An absolute path, so that a bare name is never looked up in the library path.
    const std::string absolute = OsAbsolutePath(name);
    DynamicLibraryError error;
    library_ = LoadDynamicLibrary(absolute.c_str(), &error);
    if (library_ == nullptr) {
        LogLoaderError(
            BaseString::Formatted(TR("ERROR: Cannot load plugin file: %s. Error code %u."), name,
                                  error.code),
            error);
        return kObdiiPluginLoadFailed;
    }

    // Resolves one export; a missing one is logged with the loader's text and frees the
    // library again.
    bool missing = false;
    // The cast type comes from the member passed in, so each symbol takes that member's function
    // type. After the first miss the later calls do nothing: one missing name is logged, and the
    // caller unloads.
    auto resolve = [&](const char* exportName, auto* entry) {
        if (missing) return;
        DynamicLibraryError lookup;
        void* symbol = library_->FindSymbol(exportName, &lookup);
        if (symbol == nullptr) {
            LogLoaderError(
                BaseString::Formatted(
                    TR("ERROR: Cannot find %s function in plugin file: %s. Error code %u."),
                    exportName, name, lookup.code),
                lookup);
            missing = true;
            return;
        }
        *entry = reinterpret_cast<std::remove_pointer_t<decltype(entry)>>(symbol);
    };

    // Resolved and called before the rest, so a plugin with another API version is refused for its
    // version and not for an export it may lack.
    resolve("Plugin_GetPluginApiVersion", &getPluginApiVersion_);
    if (missing) {
        UnloadPluginDllWin32();
        return kObdiiPluginApiVersionFailed;
    }
    apiVersion_ = getPluginApiVersion_();
    if (apiVersion_ != PLUGIN_API_VERSION) {
        ObdiiLog(1, TR("ERROR: Invalid plugin API version %u. We support version %u and below."),
                 apiVersion_, PLUGIN_API_VERSION);
        UnloadPluginDllWin32();
        return kObdiiPluginApiVersionUnsupported;
    }
    resolve("Plugin_Initialize", &initialize_);
    resolve("Plugin_Uninitialize", &uninitialize_);
    resolve("Plugin_GetPluginName", &getPluginName_);
    resolve("Plugin_GetLastErrorDescription", &getLastErrorDescription_);
    resolve("Plugin_DisplaySettingsDialog", &displaySettingsDialog_);
    resolve("Plugin_GetPidCount", &getPidCount_);
    resolve("Plugin_GetPidInfo", &getPidInfo_);
    resolve("Plugin_IsPidSupported", &isPidSupported_);
    resolve("Plugin_OpenConnection", &openConnection_);
    resolve("Plugin_CloseConnection", &closeConnection_);
    resolve("Plugin_Worker", &worker_);
    resolve("Plugin_LoggingStart", &loggingStart_);
    resolve("Plugin_LoggingStop", &loggingStop_);
    resolve("Plugin_LoggingPause", &loggingPause_);
    resolve("Plugin_LoggingResume", &loggingResume_);
    resolve("Plugin_LoggingGetPidValue", &loggingGetPidValue_);
    if (missing) {
        UnloadPluginDllWin32();
        return kObdiiPluginFunctionsFailed;
    }
    ObdiiLog(7, "Plugin file %s loaded successfully!", name);
    // Names are stored only after full success; IndexOfFileName compares the canonical one.
    fileName_.AssignText(name);
    canonicalFileName_ = PluginCanonicalPath(name);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPlugin::UnloadPluginDllWin32() {
    ObdiiLog(7, "UnloadPluginDllWin32()");
    // Pointers are cleared before the library is deleted, so none outlives the code it points to.
    // With nothing loaded, the function changes nothing that matters, as deleting null is allowed.
    ClearEntryPoints();
    delete library_;
    library_ = nullptr;
    apiVersion_ = 0;
    fileName_.Clear();
    canonicalFileName_.Clear();
    return kObdiiMoreProcessing;
}

ObdiiResultCode ObdiiPlugin::Load(const char* path) {
    ObdiiResultCode result = LoadPluginDllWin32(path);
    if (result != kObdiiSuccess) return result;
    result = Initialize();
    // Unload also calls Plugin_Uninitialize, so a plugin gets that call even after its
    // Plugin_Initialize failed. The caller receives the initialization error, not the result of
    // Unload.
    if (result != kObdiiSuccess) Unload();
    return result;
}

// Plugin_Uninitialize lives in the library, so it must run before the library is freed. Its
// failure is logged but does not stop the unloading. A second call is harmless because the entry
// point is null by then.
ObdiiResultCode ObdiiPlugin::Unload() {
    Uninitialize();
    UnloadPluginDllWin32();
    return kObdiiSuccess;
}

BaseString ObdiiPlugin::GetLastErrorDescription() {
    BaseString out;
    if (getLastErrorDescription_ != nullptr) Utf8ToAnsiCore(getLastErrorDescription_(), out, -1);
    return out;
}

BaseString ObdiiPlugin::GetPluginName() {
    BaseString out;
    if (getPluginName_ != nullptr) Utf8ToAnsiCore(getPluginName_(), out, -1);
    return out;
}

void ObdiiPlugin::LogFailure(const char* exportName, uint32_t code) {
    // The description is fetched straight after the failing call, before another call can replace
    // the plugin's last error.
    ObdiiLog(7, "%s() failed. Error %u: %s.", exportName, code, GetLastErrorDescription().c_str());
}

// Zero from a plugin means success. Any other number goes only to the log: a 5 from
// Plugin_GetPidInfo reaches the caller as kObdiiPluginPidInfoError.
ObdiiResultCode ObdiiPlugin::Checked(const char* exportName, uint32_t code,
                                     ObdiiResultCode failure) {
    if (code == 0) return kObdiiSuccess;
    LogFailure(exportName, code);
    return failure;
}

// Shared path of the exports that take no arguments. A null entry point gives the same result as a
// failed call, but without a failure line in the log.
ObdiiResultCode ObdiiPlugin::CallExport(const char* entryLine, const char* exportName,
                                        uint32_t (*entry)(void)) {
    if (entryLine != nullptr) ObdiiLog(7, "%s", entryLine);
    if (entry == nullptr) return kObdiiPluginCallFailed;
    return Checked(exportName, entry(), kObdiiPluginCallFailed);
}

ObdiiResultCode ObdiiPlugin::Initialize() {
    ObdiiLog(7, "ObdiiPlugin::Initialize()");
    if (initialize_ == nullptr) return kObdiiPluginInitError;
    // The plugin receives its handle, the host's API version and the function through which it
    // obtains host functions.
    return Checked("Plugin_Initialize",
                   initialize_(GetHandle(), PLUGIN_API_VERSION, &GetPluginHostFunction),
                   kObdiiPluginInitError);
}

ObdiiResultCode ObdiiPlugin::Uninitialize() {
    ObdiiLog(7, "ObdiiPlugin::Uninitialize()");
    // Nothing to undo counts as success, which lets Unload run on an object that was never loaded.
    if (uninitialize_ == nullptr) return kObdiiSuccess;
    return Checked("Plugin_Uninitialize", uninitialize_(), kObdiiPluginCallFailed);
}

ObdiiResultCode ObdiiPlugin::DisplaySettingsDialog() {
    return CallExport("ObdiiPlugin::DisplaySettingsDialog()", "Plugin_DisplaySettingsDialog",
                      displaySettingsDialog_);
}

// Zero without a library, so LoadPids then adds nothing.
uint32_t ObdiiPlugin::GetPidCount() { return getPidCount_ ? getPidCount_() : 0; }

ObdiiResultCode ObdiiPlugin::GetPidInfo(uint32_t index, PluginPidInfo* info) {
    ObdiiLog(7, "ObdiiPlugin::GetPidInfo(%u)", index);
    if (getPidInfo_ == nullptr) return kObdiiPluginPidInfoError;
    return Checked("Plugin_GetPidInfo", getPidInfo_(index, info), kObdiiPluginPidInfoError);
}

ObdiiResultCode ObdiiPlugin::IsPidSupported(const char* uniqueId) {
    ObdiiLog(7, "ObdiiPlugin::IsPidSupported() PID = %s", uniqueId ? uniqueId : "");
    if (isPidSupported_ == nullptr) return kObdiiPluginCallFailed;
    BaseString utf8;
    AnsiToUtf8Core(uniqueId, utf8, -1);
    const uint32_t code = isPidSupported_(utf8.c_str());
    // This code is an answer and not an error, so it is tested before Checked and stays out of the
    // failure log. Callers can tell "not supported" from a call that failed.
    if (code == PLUGIN_IS_PID_NOT_SUPPORTED) return kObdiiParameterNotSupported;
    return Checked("Plugin_IsPidSupported", code, kObdiiPluginCallFailed);
}

ObdiiResultCode ObdiiPlugin::OpenConnection() {
    return CallExport("ObdiiPlugin::OpenConnection()", "Plugin_OpenConnection", openConnection_);
}

ObdiiResultCode ObdiiPlugin::CloseConnection() {
    return CallExport("ObdiiPlugin::CloseConnection()", "Plugin_CloseConnection", closeConnection_);
}

ObdiiResultCode ObdiiPlugin::Worker() {
    // No entry line: it runs in every engine step.
    return CallExport(nullptr, "Plugin_Worker", worker_);
}

// Passes on only the ids that belong to this plugin, as UTF-8 and in the caller's order. Of five
// ids with two of its own, the plugin gets a count of 2.
ObdiiResultCode ObdiiPlugin::LoggingStart(const StringArray& uniqueIds) {
    ObdiiLog(7, "ObdiiPlugin::LoggingStart()");
    if (loggingStart_ == nullptr) return kObdiiPluginCallFailed;
    std::vector<std::string> buffers;
    for (uint32_t i = 0; i < uniqueIds.Count(); ++i) {
        const BaseString& id = *uniqueIds.Item(i);
        uint32_t own = 0;
        // The list may hold ids of other sources; the index found is not needed.
        if (!pidIds_.Find(id, &own, false)) continue;
        BaseString utf8;
        AnsiToUtf8(id, utf8);
        const std::string text(utf8.c_str());
        buffers.push_back(text.substr(0, Utf8Prefix(text, kLoggingIdBytes - 1)));
    }
    // Pointers are taken only once the buffers are complete, since a growing vector moves its
    // strings and would invalidate earlier c_str() results. They are valid until this function
    // returns.
    std::vector<const char*> pointers;
    for (const std::string& buffer : buffers) pointers.push_back(buffer.c_str());
    // Called even when no id matched, then with count 0 and a null list.
    const uint32_t code = loggingStart_(static_cast<uint32_t>(pointers.size()),
                                        pointers.empty() ? nullptr : pointers.data());
    return Checked("Plugin_LoggingStart", code, kObdiiPluginCallFailed);
}

ObdiiResultCode ObdiiPlugin::LoggingStop() {
    return CallExport("ObdiiPlugin::LoggingStop()", "Plugin_LoggingStop", loggingStop_);
}

ObdiiResultCode ObdiiPlugin::LoggingPause() {
    return CallExport("ObdiiPlugin::LoggingPause()", "Plugin_LoggingPause", loggingPause_);
}

ObdiiResultCode ObdiiPlugin::LoggingResume() {
    return CallExport("ObdiiPlugin::LoggingResume()", "Plugin_LoggingResume", loggingResume_);
}

ObdiiResultCode ObdiiPlugin::LoggingGetPidValue(const char* uniqueId, PluginPidValue* value) {
    ObdiiLog(7, "ObdiiPlugin::LoggingGetPidValue()");
    if (loggingGetPidValue_ == nullptr) return kObdiiPluginCallFailed;
    BaseString utf8;
    AnsiToUtf8Core(uniqueId, utf8, -1);
    return Checked("Plugin_LoggingGetPidValue", loggingGetPidValue_(utf8.c_str(), value),
                   kObdiiPluginCallFailed);
}

// ---- The plugin's PIDs ----

void ObdiiPlugin::LoadPids() {
    // Drops the PIDs of an earlier call first, so loading again does not add them twice.
    RemoveAllPids();
    ObdiiParameterSet* set = context_ ? context_->GetParameterSet() : nullptr;
    if (set == nullptr) return;
    for (uint32_t i = 0; i < GetPidCount(); ++i) {
        PluginPidInfo info;
        // Cleared for each PID, so text fields the plugin does not fill are read as empty.
        std::memset(&info, 0, sizeof info);
        // One bad record is skipped and the remaining PIDs still load.
        if (GetPidInfo(i, &info) != kObdiiSuccess) continue;
        ObdiiPidPlugin* pid = new ObdiiPidPlugin(context_, this, info);
        // Recorded here before the set takes it over. The set deletes the PID later, and its
        // destructor then removes this record through ForgetPid.
        AddPid(pid);
        set->AddParameter(pid);
    }
}

// Both lists share one index: entry i of pidIds_ is the id of entry i of pids_. Adding and
// removing must always change both.
void ObdiiPlugin::AddPid(ObdiiPidPlugin* pid) {
    pids_.Add(pid);
    pidIds_.Add(pid->GetUniqueId());
}

// Drops the record of every PID with this id, ignoring case, but deletes no PID.
void ObdiiPlugin::RemovePid(const char* uniqueId) {
    const BaseString id(uniqueId ? uniqueId : "");
    // Runs from the end, so a removal shifts only entries already visited. With three entries i
    // takes 2, 1, 0; with none the loop is not entered.
    for (uint32_t i = pids_.Count(); i-- > 0;) {
        ObdiiPidPlugin* pid = static_cast<ObdiiPidPlugin*>(*pids_.ItemPtr(i));
        if (pid->GetUniqueId().CompareNoCase(id.c_str()) == 0) {
            // No longer recorded, so no longer deleted with the plugin: it must not call it.
            pid->DetachPlugin();
            pids_.RemoveAt(i);
            pidIds_.RemoveAt(i);
        }
    }
}

// Called from the PID's destructor. It matches by address, so another PID with the same id stays,
// and a PID not recorded changes nothing.
void ObdiiPlugin::ForgetPid(const ObdiiPidPlugin* pid) {
    for (uint32_t i = 0; i < pids_.Count(); ++i) {
        if (*pids_.ItemPtr(i) == pid) {
            pids_.RemoveAt(i);
            pidIds_.RemoveAt(i);
            return;
        }
    }
}

void ObdiiPlugin::RemoveAllPids() {
    // The PIDs are removed by their own objects, not by id: another PID of the set (a
    // database PID, or another plugin's) may carry the same id.
    ObdiiParameterSet* set = context_ ? context_->GetParameterSet() : nullptr;
    // Takes the first entry until none is left, so each pass must shorten the list: through the
    // PID's destructor when the set holds it, otherwise through ForgetPid.
    while (pids_.Count() > 0) {
        ObdiiPidPlugin* pid = static_cast<ObdiiPidPlugin*>(*pids_.ItemPtr(0));
        int32_t index = -1;
        for (uint32_t i = 0; set != nullptr && i < set->GetCount(); ++i) {
            if (set->GetAt(i) == pid) {
                index = static_cast<int32_t>(i);
                break;
            }
        }
        if (index >= 0) {
            set->RemoveAt(static_cast<uint32_t>(index));  // its destructor forgets it here
        } else {
            // The PID is not in the set, so it is not deleted here. Detached, it no longer calls
            // this plugin, even from its destructor.
            pid->DetachPlugin();
            ForgetPid(pid);
        }
    }
}

// ---- ObdiiPluginList ----

ObdiiPluginList::~ObdiiPluginList() { Clear(); }

// The list takes ownership: RemoveAt and Clear delete the plugin.
void ObdiiPluginList::Add(ObdiiPlugin* plugin) { plugins_.Add(plugin); }

ObdiiPlugin* ObdiiPluginList::GetAt(uint32_t index) const {
    return index < plugins_.Count() ? static_cast<ObdiiPlugin*>(*plugins_.ItemPtr(index)) : nullptr;
}

// An index past the end does nothing. The entry leaves the list before the delete, because the
// destructor calls into the plugin and the list must not show a half-destroyed object meanwhile.
void ObdiiPluginList::RemoveAt(uint32_t index) {
    ObdiiPlugin* plugin = GetAt(index);
    if (plugin == nullptr) return;
    plugins_.RemoveAt(index);
    delete plugin;
}

void ObdiiPluginList::Clear() {
    while (plugins_.Count() > 0) RemoveAt(0);
}

// Compares canonical paths, so two spellings of one file match, such as a relative and an absolute
// one. The comparison is case-sensitive, and the first match wins; a null or empty path gives -1.
int32_t ObdiiPluginList::IndexOfFileName(const char* path) const {
    if (path == nullptr || path[0] == '\0') return -1;
    const BaseString wanted = PluginCanonicalPath(path);
    for (uint32_t i = 0; i < plugins_.Count(); ++i) {
        if (std::strcmp(GetAt(i)->GetCanonicalFileName().c_str(), wanted.c_str()) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The plugin returned still belongs to the list; null means no match.
ObdiiPlugin* ObdiiPluginList::FindByFileName(const char* path) const {
    const int32_t index = IndexOfFileName(path);
    return index < 0 ? nullptr : GetAt(static_cast<uint32_t>(index));
}
