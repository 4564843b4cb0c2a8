// What the configuration file needs of the main frame and of the user, as interfaces: the main
// frame implements ConfigurationFrame, the settings windows implement ConfigurationPrompts, and
// tests put recording fakes in their place.
#ifndef ORV_SETTINGS_CONFIG_CONFIGURATION_FRAME_H
#define ORV_SETTINGS_CONFIG_CONFIGURATION_FRAME_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "base/xml/xml_handles.h"

// The tab types of a configuration file's tab list.
enum : uint32_t {
    kClassicDashboardTabType = 1,
    kVectorDashboardTabType = 2,
};

// The menu commands the save prompt issues on the main frame.
enum : int {
    kSaveConfigurationCommand = 10276,
    kSaveConfigurationAsCommand = 10277,
};

// One dynamic tab of the main frame, as the configuration file stores and recreates it.
class ConfigurationTab {
public:
    virtual ~ConfigurationTab() = default;
    virtual wxString GetTitle() const = 0;
    virtual void SetTitle(const wxString& title) = 0;
    // 1 classic dashboard, 2 vector dashboard, 0 any other tab.
    virtual uint32_t GetTabType() const = 0;
    // The tab's own state in its dynamic_tab_item_data element.
    virtual void SaveTabState(XmlElementHandle element) = 0;
    virtual void LoadTabState(XmlElementHandle element) = 0;
    // A classic dashboard's layout as the old file form holds it (dashboard_a ... dashboard_d).
    virtual void ReadLayout(XmlElementHandle element) = 0;
    // A preset dashboard file, by its full path, into the new tab. A tab that cannot show one
    // yet leaves it.
    virtual void LoadLayoutFile(const wxString& /*path*/) {}
};

class ConfigurationFrame {
public:
    virtual ~ConfigurationFrame() = default;
    // The dynamic tabs in the frame's order.
    virtual std::vector<ConfigurationTab*> GetDynamicTabs() = 0;
    // A new tab of type 1 or 2 with the window id and title the type asks for, not yet added;
    // the frame owns it. Null for any other type.
    virtual ConfigurationTab* CreateDynamicTab(uint32_t tabType, int windowId,
                                               const wxString& title) = 0;
    virtual void AddDynamicTab(ConfigurationTab* tab) = 0;
    virtual void CloseDynamicTabs() = 0;
    // OnConfigurationChanged of every tab, fixed tabs first, then the dynamic tabs.
    virtual void NotifyTabsConfigurationChanged() = 0;
    virtual void RefreshAllTabs(bool force) = 0;
    virtual void UpdateTitle() = 0;
    // Runs a menu command as if the user had chosen it.
    virtual void ProcessMenuCommand(int commandId) = 0;
    // The alerts tab: reads alerts_data (null: none), writes a new unattached alerts_list.
    virtual void ReadAlerts(XmlElementHandle alertsData) = 0;
    virtual XmlElementHandle WriteAlerts() = 0;
    virtual void DeleteAllAlerts() = 0;
    // The PID configuration tab's reload of the PID settings to the worker.
    virtual void ReloadVehiclePidInfo(bool loadPidInfo, bool reapplyPidSettings) = 0;
};

class ConfigurationPrompts {
public:
    enum class SaveAnswer { kYes, kNo, kCancel };

    virtual ~ConfigurationPrompts() = default;
    // "Do you want to save the current configuration file?"
    virtual SaveAnswer AskSaveCurrent() = 0;
    // A message box with an OK button and the error icon.
    virtual void ShowError(const wxString& text, const wxString& caption) = 0;
    // The same with the warning icon.
    virtual void ShowWarning(const wxString& text, const wxString& caption) = 0;
    // The password dialog; true when closed with OK, the entered text in entered.
    virtual bool AskPassword(wxString& entered) = 0;
};

#endif
