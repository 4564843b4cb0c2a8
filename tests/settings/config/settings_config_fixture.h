// Shared helpers of the configuration-file tests: a main frame that records what the
// configuration asks of it and keeps placeholder tabs, prompts that answer from a script, and
// XML printing and file helpers.
#ifndef ORV_TESTS_SETTINGS_CONFIG_SETTINGS_CONFIG_FIXTURE_H
#define ORV_TESTS_SETTINGS_CONFIG_SETTINGS_CONFIG_FIXTURE_H

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/xml/xml_handles.h"
#include "settings/config/configuration_frame.h"
#include "settings/config/configuration_stand_ins.h"

namespace configtest {

class FakeFrame : public ConfigurationFrame {
public:
    std::vector<ConfigurationTab*> GetDynamicTabs() override;
    ConfigurationTab* CreateDynamicTab(uint32_t tabType, int windowId,
                                       const wxString& title) override;
    void AddDynamicTab(ConfigurationTab* tab) override;
    void CloseDynamicTabs() override;
    void NotifyTabsConfigurationChanged() override { calls.push_back("notify"); }
    void RefreshAllTabs(bool force) override {
        calls.push_back(force ? "refresh true" : "refresh false");
    }
    void UpdateTitle() override { calls.push_back("title"); }
    void ProcessMenuCommand(int commandId) override;
    void ReadAlerts(XmlElementHandle alertsData) override { alerts.ReadXml(alertsData); }
    XmlElementHandle WriteAlerts() override { return alerts.WriteXml(); }
    void DeleteAllAlerts() override {
        calls.push_back("delete alerts");
        alerts.DeleteAllAlerts();
    }
    void ReloadVehiclePidInfo(bool loadPidInfo, bool reapplyPidSettings) override;

    // Adds a placeholder tab with the state parsed from the XML text (null text: none).
    void AddTab(uint32_t type, const std::string& title, const char* stateXml);
    // "title|type|state children as XML" for every dynamic tab in order.
    std::vector<std::string> TabSummary() const;
    // Calls whose text starts with the prefix.
    int CountCalls(const std::string& prefix) const;

    std::vector<std::string> calls;
    std::vector<std::unique_ptr<PlaceholderTab>> tabs;
    AlertsDataStandIn alerts;
    std::function<void(int)> onCommand;  // what a menu command does; nothing by default
};

class ScriptedPrompts : public ConfigurationPrompts {
public:
    SaveAnswer AskSaveCurrent() override;
    void ShowError(const wxString& text, const wxString& caption) override;
    void ShowWarning(const wxString& text, const wxString& caption) override;
    bool AskPassword(wxString& entered) override;

    std::deque<SaveAnswer> saveAnswers;  // kNo when empty
    int saveAsked = 0;
    std::vector<std::pair<std::string, std::string>> errors;    // text, caption
    std::vector<std::pair<std::string, std::string>> warnings;  // text, caption
    bool passwordOk = true;
    std::string passwordText;
    int passwordAsked = 0;
};

// The element and its subtree printed as XML text; "" for null.
std::string ElementText(XmlElementHandle element);
// The children of the element printed one after the other.
std::string ChildrenText(XmlElementHandle element);
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace configtest

#endif
