// The host side of plugin libraries: one loaded library (ObdiiPlugin), the context's list of
// them (ObdiiPluginList) and the host services a plugin reaches through GetPluginHostFunction.
//
// Every call into a plugin comes from the OBD-II worker thread (the settings dialog from the
// GUI thread while the worker waits); nothing here locks.
#ifndef ORV_PLUGINS_OBDII_PLUGIN_H
#define ORV_PLUGINS_OBDII_PLUGIN_H

#include <cstdint>

#include "plugins/plugin_api.h"
#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_result_code.h"

class DynamicLibrary;
class ObdiiLibraryContext;
class ObdiiPidPlugin;

class ObdiiPlugin {
public:
    explicit ObdiiPlugin(ObdiiLibraryContext* context);
    // Deletes the plugin's PIDs, then uninitialises and unloads the library.
    virtual ~ObdiiPlugin();

    // The plugin of a handle given to a plugin, or null when it names no live plugin (the
    // handle is only compared, never followed).
    static ObdiiPlugin* FromHandle(PluginHandle handle);
    PluginHandle GetHandle() const { return reinterpret_cast<PluginHandle>(this); }

    // Loads the library and resolves the 17 exports: 0; 1000 not loadable, 1001 no version
    // export, 1002 version not 1, 1003 another export missing. After a failure nothing of the
    // library is held.
    ObdiiResultCode LoadPluginDllWin32(const char* path);
    // Frees the library and clears everything it gave. Always 1.
    ObdiiResultCode UnloadPluginDllWin32();
    // LoadPluginDllWin32, then Initialize; a failing Initialize unloads again (1004).
    ObdiiResultCode Load(const char* path);
    ObdiiResultCode Unload();
    ObdiiResultCode Initialize();
    ObdiiResultCode Uninitialize();

    // The calls of the exports: 0, or 1006 (1005 for the PID information) with a log line
    // carrying the plugin's code and its last-error text.
    BaseString GetPluginName();
    BaseString GetLastErrorDescription();
    ObdiiResultCode DisplaySettingsDialog();
    uint32_t GetPidCount();
    ObdiiResultCode GetPidInfo(uint32_t index, PluginPidInfo* info);
    // 0 supported, 402 not supported, 1006 failure.
    ObdiiResultCode IsPidSupported(const char* uniqueId);
    ObdiiResultCode OpenConnection();
    ObdiiResultCode CloseConnection();
    ObdiiResultCode Worker();
    // Hands the plugin those ids of the list that are its own, in list order, each cut to 63
    // bytes at a character boundary.
    ObdiiResultCode LoggingStart(const StringArray& uniqueIds);
    ObdiiResultCode LoggingStop();
    ObdiiResultCode LoggingPause();
    ObdiiResultCode LoggingResume();
    ObdiiResultCode LoggingGetPidValue(const char* uniqueId, PluginPidValue* value);

    // Replaces the plugin's PIDs in the context's parameter set by the ones it describes now.
    void LoadPids();
    // Records a PID of this plugin (the parameter set owns it).
    void AddPid(ObdiiPidPlugin* pid);
    // Takes every recorded PID with that id (case ignored) off the plugin's records and cuts it
    // off from the plugin (it stays in the parameter set).
    void RemovePid(const char* uniqueId);
    // Deletes every PID of this plugin from the parameter set.
    void RemoveAllPids();
    // Called by a PID as it is deleted: forgets exactly that PID.
    void ForgetPid(const ObdiiPidPlugin* pid);
    uint32_t GetPidRecordCount() const { return pids_.Count(); }
    const StringArray& GetPidIds() const { return pidIds_; }

    ObdiiLibraryContext* GetContext() const { return context_; }
    const BaseString& GetFileName() const { return fileName_; }
    // The file as the file system resolves it, which is how plugins are told apart.
    const BaseString& GetCanonicalFileName() const { return canonicalFileName_; }
    uint32_t GetApiVersion() const { return apiVersion_; }
    bool IsLoaded() const { return library_ != nullptr; }

private:
    ObdiiPlugin(const ObdiiPlugin&) = delete;
    ObdiiPlugin& operator=(const ObdiiPlugin&) = delete;

    void ClearEntryPoints();
    // Logs "<export>() failed. Error %u: %s." with the plugin's last-error text.
    void LogFailure(const char* exportName, uint32_t code);
    ObdiiResultCode Checked(const char* exportName, uint32_t code, ObdiiResultCode failure);
    // An export without arguments: the entry line (none for null), the call, 1006 on failure.
    ObdiiResultCode CallExport(const char* entryLine, const char* exportName,
                               uint32_t (*entry)(void));

    ObdiiLibraryContext* context_;
    Plugin_GetPluginApiVersion_Fn getPluginApiVersion_ = nullptr;
    Plugin_Initialize_Fn initialize_ = nullptr;
    Plugin_Uninitialize_Fn uninitialize_ = nullptr;
    Plugin_GetPluginName_Fn getPluginName_ = nullptr;
    Plugin_GetLastErrorDescription_Fn getLastErrorDescription_ = nullptr;
    Plugin_DisplaySettingsDialog_Fn displaySettingsDialog_ = nullptr;
    Plugin_GetPidCount_Fn getPidCount_ = nullptr;
    Plugin_GetPidInfo_Fn getPidInfo_ = nullptr;
    Plugin_IsPidSupported_Fn isPidSupported_ = nullptr;
    Plugin_OpenConnection_Fn openConnection_ = nullptr;
    Plugin_CloseConnection_Fn closeConnection_ = nullptr;
    Plugin_Worker_Fn worker_ = nullptr;
    Plugin_LoggingStart_Fn loggingStart_ = nullptr;
    Plugin_LoggingStop_Fn loggingStop_ = nullptr;
    Plugin_LoggingPause_Fn loggingPause_ = nullptr;
    Plugin_LoggingResume_Fn loggingResume_ = nullptr;
    Plugin_LoggingGetPidValue_Fn loggingGetPidValue_ = nullptr;
    DynamicLibrary* library_ = nullptr;
    uint32_t apiVersion_ = 0;
    BaseString fileName_;
    BaseString canonicalFileName_;
    PtrArray pids_;       // ObdiiPidPlugin, owned by the parameter set
    StringArray pidIds_;  // their unique ids, in the same order
};

// The loaded plugins in load order; the list owns them.
class ObdiiPluginList {
public:
    ObdiiPluginList() = default;
    ~ObdiiPluginList();  // Clear

    void Add(ObdiiPlugin* plugin);
    uint32_t GetCount() const { return plugins_.Count(); }
    ObdiiPlugin* GetAt(uint32_t index) const;
    // Deletes the plugin; nothing past the end.
    void RemoveAt(uint32_t index);
    void Clear();
    // Names compare as the files they resolve to, exactly: the same file by another spelling
    // is found, names differing in case are different files. -1 when absent.
    int32_t IndexOfFileName(const char* path) const;
    ObdiiPlugin* FindByFileName(const char* path) const;

private:
    ObdiiPluginList(const ObdiiPluginList&) = delete;
    ObdiiPluginList& operator=(const ObdiiPluginList&) = delete;

    PtrArray plugins_;
};

// The path made absolute and resolved through the file system (symbolic links, "." and ".."),
// or only made absolute when the file does not exist.
BaseString PluginCanonicalPath(const char* path);

extern "C" {
// The host services' entry: see plugin_api.h.
PluginHostFunction GetPluginHostFunction(PluginHandle handle, uint32_t service);
uint32_t PluginHostSetSettingString(PluginHandle handle, const char* group, const char* name,
                                    const char* value);
uint32_t PluginHostSetSettingNumber(PluginHandle handle, const char* group, const char* name,
                                    double value);
uint32_t PluginHostGetSettingString(PluginHandle handle, const char* group, const char* name,
                                    char* buffer, uint32_t size);
uint32_t PluginHostGetSettingNumber(PluginHandle handle, const char* group, const char* name,
                                    double* value);
uint32_t PluginHostLogError(const char* text);
}

#endif
