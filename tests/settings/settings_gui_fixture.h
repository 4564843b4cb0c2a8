// Helpers of the settings window tests: letting the toolkit run, pressing a button as a click
// does, screenshots of a screen area or a window as the screen shows it, and a parent frame for
// dialog tests. The toolkit itself is started by the shared window test start.
#ifndef ORV_TESTS_SETTINGS_SETTINGS_GUI_FIXTURE_H
#define ORV_TESTS_SETTINGS_SETTINGS_GUI_FIXTURE_H

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>

#include "settings/config/configuration_frame.h"
#include "settings/plugin_manager_dialog.h"

class wxWindow;

namespace settingstest {

// The main frame as the settings windows see it: a frame that is also the configuration
// file's frame, whose PID reload is the program's until the PID configuration tab exists
// (counted). As the worker's main frame it keeps the unique ids of every PID table and frees
// the table.
class TestMainFrame : public wxFrame, public ConfigurationFrame {
public:
    TestMainFrame();
    std::vector<ConfigurationTab*> GetDynamicTabs() override { return {}; }
    ConfigurationTab* CreateDynamicTab(uint32_t, int, const wxString&) override { return nullptr; }
    void AddDynamicTab(ConfigurationTab*) override {}
    void CloseDynamicTabs() override {}
    void NotifyTabsConfigurationChanged() override {}
    void RefreshAllTabs(bool) override {}
    void UpdateTitle() override {}
    void ProcessMenuCommand(int) override {}
    void ReadAlerts(XmlElementHandle) override {}
    XmlElementHandle WriteAlerts() override { return nullptr; }
    void DeleteAllAlerts() override {}
    void ReloadVehiclePidInfo(bool loadPidInfo, bool reapplyPidSettings) override;

    int reloads = 0;
    std::vector<std::vector<std::string>> tables;

private:
    void OnPidTable(wxEvent& event);
};

// Handles what the toolkit has pending, idle work included (windows given to Destroy go),
// until nothing is left, and waits until the windows on the screen are drawn at their place.
void Pump();
// Sends the button's click event, as a click does; false when the window has no such button.
bool Click(wxWindow* window, int id);

// Saves the screen area, once the windows over it are drawn, as a PNG in the test build folder;
// returns its path, empty on failure.
std::string SaveScreenshot(const wxRect& area, const std::string& fileName);
// Saves the screen area of the window, once drawn, as <test binary dir>/<name>; false when
// that failed.
bool SaveScreenshot(wxWindow* window, const std::string& name);

// Dialog tests: a 800x600 frame on the screen at its origin as the dialogs' parent. The test
// needs the display.
class DialogParentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame* frame_ = nullptr;
};

// The plugin manager as the main frame makes it, with its file dialog and error box replaced:
// Add Plugin takes chosenFile (or is cancelled while chooseOk is false), every error text is
// kept, and the list replies are counted.
class TestPluginManagerDialog : public PluginManagerDialog {
public:
    explicit TestPluginManagerDialog(wxWindow* parent);
    // "path|name" for every row of the list.
    std::vector<std::string> Rows();

    wxString chosenFile;
    bool chooseOk = true;
    std::vector<std::string> errors;
    int listReplies = 0;

protected:
    bool ChoosePluginFile(wxString& path) override;
    void ShowError(const wxString& text) override;
    bool TryBefore(wxEvent& event) override;
};

// Lets the toolkit run until the condition holds; a failure and false when it still does not
// after the tests' generous deadline.
bool PumpUntil(const std::function<bool()>& condition);

}  // namespace settingstest

#endif
