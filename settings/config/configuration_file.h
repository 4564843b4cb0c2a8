// The open configuration: ConfigurationData, the content (connection record, vehicle and owner
// record, PID configuration, the tab list and alerts it hands to the main frame), and
// ConfigurationFile, the document with its file name and its modified and untitled flags.
//
// File form: a block stream of encoding 6 (a plain XML file also opens) whose root, named by
// the edition's configuration root, carries an always-empty password attribute and one
// kestrix_configuration_data element holding version, connection_info_data,
// vehicle_info_data, dynamic_tab_list, pid_config_data and alerts_data in that order. A file
// of version 1 holds the classic dashboards dashboard_a ... dashboard_d instead of the tab
// list. A file with a non-empty password opens only after the user typed exactly that text;
// the entered and the stored texts are never printed or logged.
//
// New, Open and Save run on the GUI thread. SetModified may be called on any thread: it only
// queues a ConfigurationModifiedEvent to the main frame.
#ifndef ORV_SETTINGS_CONFIG_CONFIGURATION_FILE_H
#define ORV_SETTINGS_CONFIG_CONFIGURATION_FILE_H

#include <cstdint>

#include <wx/filename.h>
#include <wx/string.h>

#include "base/recursive_lock.h"
#include "base/xml/xml_handles.h"
#include "session/core/connection_info.h"
#include "session/core/pid_configuration.h"
#include "session/core/vehicle_info_data.h"
#include "settings/config/configuration_frame.h"

class StatusScope;

// Window ids of the tabs the configuration creates and of the password dialog.
enum : int {
    kClassicDashboardTabId = 19500,
    kVectorDashboardTabId = 20089,
    kEnterPasswordDialogId = 10068,
};

class ConfigurationData {
public:
    // The global accessors of the three records point at this object's records for its life.
    ConfigurationData(ConfigurationFrame* frame, ConfigurationPrompts* prompts);
    ~ConfigurationData();
    ConfigurationData(const ConfigurationData&) = delete;
    ConfigurationData& operator=(const ConfigurationData&) = delete;

    ConnectionInfo& GetConnectionInfo() { return connectionInfo_; }
    VehicleInfoData& GetVehicleInfo() { return vehicleInfo_; }
    PidConfiguration& GetPidConfiguration() { return pidConfiguration_; }

    void Reset(bool selectDefaultPids);
    // Reads the configuration under the document root; no change without
    // kestrix_configuration_data.
    void LoadXml(XmlElementHandle root, StatusScope& status);
    void LoadTabList(StatusScope& status, XmlElementHandle configuration, uint32_t first,
                     uint32_t last);
    // The version again and the PID configuration; false without kestrix_configuration_data.
    bool LoadPidConfig(XmlElementHandle root);
    // A new, unattached kestrix_configuration_data element.
    XmlElementHandle SaveXml(StatusScope& status);
    void SaveTabList(StatusScope& status, XmlElementHandle configuration, uint32_t first,
                     uint32_t last);

    int32_t GetVersionMajor() const;
    int32_t GetVersionMinor() const;

private:
    void ReadVersion(XmlElementHandle configuration);
    void SetVersion(int32_t major, int32_t minor);

    ConfigurationFrame* const frame_;
    ConfigurationPrompts* const prompts_;
    ConnectionInfo connectionInfo_;
    VehicleInfoData vehicleInfo_;
    PidConfiguration pidConfiguration_;
    RecursiveLock* lock_;
    int32_t versionMajor_ = 2;
    int32_t versionMinor_ = 0;
};

class ConfigurationFile {
public:
    // The records' modified hook reaches this object for its life; one at a time.
    ConfigurationFile(ConfigurationFrame* frame, ConfigurationPrompts* prompts);
    ~ConfigurationFile();
    ConfigurationFile(const ConfigurationFile&) = delete;
    ConfigurationFile& operator=(const ConfigurationFile&) = delete;

    ConfigurationData& GetConfigurationData() { return data_; }

    // False when the user cancelled at the save prompt (nothing changed).
    bool New();
    // False on cancel or failure; a failure other than a wrong root ends in a new configuration.
    bool Open(const wxString& path);
    // True when the file was written; a failed write changes none of the three states.
    bool Save(const wxString& path);

    void SetModified(bool modified);
    bool IsModified() const;
    void SetUntitled(bool untitled);
    bool IsUntitled() const;
    void SetFileName(const wxString& path);
    wxString GetFileName() const;

    void NotifyTabsConfigurationChanged();
    // True when a file with this stored password may be opened.
    bool PromptPassword(const wxString& storedPassword);

private:
    // False when the user cancelled.
    bool SavePrompt();
    void SendPidSettingsToWorker();

    ConfigurationFrame* const frame_;
    ConfigurationPrompts* const prompts_;
    ConfigurationData data_;
    RecursiveLock* lock_;
    wxFileName fileName_;
    bool modified_ = false;
    bool untitled_ = true;
};

#endif
