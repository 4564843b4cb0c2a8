// GlobalSettings: the per-user, application-wide settings store ("orvanetessold.cfg" in the
// per-user folder): window placement, language, the configuration file opened at start-up,
// connection defaults, playback and logging options, the user's script PIDs, plugins and their
// settings, recent vector dashboards and the vehicle manager's database. Nothing else knows its
// section and key names.
//
// Every single read or write takes the store's lock, so the GUI and the worker thread may both
// use it; operations over several keys (version, window placement, plugin paths, recent
// dashboards, example scripts) lock once per key and are not atomic as a whole. The script PID
// list operations hold the lock for their whole work. Changes stay in memory until Save.
#ifndef ORV_SETTINGS_CORE_GLOBAL_SETTINGS_H
#define ORV_SETTINGS_CORE_GLOBAL_SETTINGS_H

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "base/ini_settings_file.h"
#include "engine/obdii_pid_script_info.h"

class GlobalSettings : public IniSettingsFile {
public:
    GlobalSettings() = default;
    ~GlobalSettings() override;

    // Loads the edition's file under rootName. False (the store empty, every getter at its
    // default) when the file could not be read or has another root. A store without version
    // keys or older than 2.0 starts again empty; then version 2.0 and any example script PIDs
    // not given yet are written.
    bool Load(const wxString& rootName);
    bool Save();
    void Reset(const wxString& rootName);

    bool GetVersion(uint32_t& major, uint32_t& minor);
    void SetVersion(uint32_t major, uint32_t minor);

    wxString GetDefaultConfigFile();
    void SetDefaultConfigFile(const wxString& path);
    // The stored language code, else the system language's code (not stored).
    wxString GetLocale();
    void SetLocale(const wxString& code);
    // "EN", "DE", "RU", "PT", "NL", "PL", "IT", "ES", "EL" or "SV" for a wxLanguage value;
    // every other language, regional variants included, gives "EN".
    static wxString LanguageCode(int wxLanguageValue);

    // Window placement. Load starts from the values passed in (the frame's current ones), with
    // maximized true and full screen false, and replaces each one whose key exists.
    void LoadMainFrameWindow(int32_t& x, int32_t& y, int32_t& width, int32_t& height,
                             bool& maximized, bool& fullScreen);
    void SaveMainFrameWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool maximized,
                             bool fullScreen);

    // Connection defaults.
    void SetShowConnectDialog(bool show);
    bool GetShowConnectPromptDialog();
    void SetShowConnectPromptDialog(bool show);
    bool GetShowDataViewPromptDialog();
    void SetShowDataViewPromptDialog(bool show);
    bool GetShowConnectionMessageDialog();
    void SetShowConnectionMessageDialog(bool show);
    wxString GetObdiiInterfacePort();
    void SetObdiiInterfacePort(const wxString& port);
    wxString GetObdiiInterfaceType();
    void SetObdiiInterfaceType(const wxString& type);
    uint32_t GetT16DestinationAddress();
    void SetT16DestinationAddress(uint32_t address);
    wxString GetAuxInput1Port();
    void SetAuxInput1Port(const wxString& port);
    wxString GetAuxInput1Type();
    void SetAuxInput1Type(const wxString& type);

    // Playback: the speed step n gives the factor 1.5^n above 0 and (2/3)^-n below.
    int8_t GetPlaybackSpeed();
    void SetPlaybackSpeed(int8_t step);
    double GetPlaybackSpeedFactor();
    bool GetLoopPlayback();
    void SetLoopPlayback(bool loop);
    uint32_t GetPauseDelayTime();
    void SetPauseDelayTime(uint32_t milliseconds);

    // Logging.
    bool GetPrivatizeVin();
    void SetPrivatizeVin(bool privatize);
    bool GetSaveVehicleInfo();
    void SetSaveVehicleInfo(bool save);
    bool GetSaveOwnerInfo();
    void SetSaveOwnerInfo(bool save);
    bool GetAutoSaveNewLogFiles();
    void SetAutoSaveNewLogFiles(bool autoSave);
    uint32_t GetNextAutoSaveLogFileNumber();
    void SetNextAutoSaveLogFileNumber(uint32_t number);

    // Scanning.
    uint32_t GetPriority2PidFrameWaitCount();
    void SetPriority2PidFrameWaitCount(uint32_t count);
    uint32_t GetPriority3PidFrameWaitCount();
    void SetPriority3PidFrameWaitCount(uint32_t count);

    // Recent vector dashboards, newest first, at most ten. Paths compare exactly.
    wxArrayString GetRecentDashboards();
    void AddRecentDashboard(const wxString& path);

    // The user's script PIDs, in list order.
    uint32_t GetPidScriptCount();
    // False, the record untouched, when there is no such item; missing children read "" or 0.
    bool GetPidScript(uint32_t index, PidScriptInfo& info);
    void AddPidScript(const PidScriptInfo& info);
    void ClearPidScripts();

    // Plugins: the count bounds what is read; paths beyond it stay in the file unread.
    uint32_t GetPluginCount();
    wxString GetPluginPath(uint32_t index);
    void SetPluginPaths(const wxArrayString& paths);
    // A plugin's own settings, under "<plugin>_<setting>"; the getters answer whether the key
    // exists.
    bool SetPluginSettingString(const wxString& plugin, const wxString& name, const wxString& text);
    bool SetPluginSettingNumber(const wxString& plugin, const wxString& name, double value);
    bool GetPluginSettingString(const wxString& plugin, const wxString& name, wxString& text);
    bool GetPluginSettingNumber(const wxString& plugin, const wxString& name, double& value);

    // Vehicle manager. An empty or missing path gives the default path, which is then stored.
    wxString GetVehicleDatabasePath();
    void SetVehicleDatabasePath(const wxString& path);
    int32_t GetLastSelectedVehicleKey();
    void SetLastSelectedVehicleKey(int32_t key);
    wxString GetLastUsedOwnerName();
    void SetLastUsedOwnerName(const wxString& name);

private:
    wxString ReadText(const char* section, const char* key, const wxString& fallback);
    void WriteText(const char* section, const char* key, const wxString& text);
    bool ReadFlag(const char* section, const char* key, bool fallback);
    uint32_t ReadNumber(const char* section, const char* key, uint32_t fallback);
    void AddExamplePidScripts();
};

#endif
