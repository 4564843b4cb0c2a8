// A plugin's settings window in the running program: the Plugin Manager opened by its command
// over the main frame, its Plugin Settings button, the worker's request to the frame, and the
// plugin's own window, which the frame opens on the GUI thread while the worker waits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/obdii_worker.h"
#include "mainframe/kestrix_frame.h"
#include "session/connection_prompt_dialogs.h"
#include "settings/core/global_settings.h"
#include "settings/plugin_manager_dialog.h"
#include "tests/plugins/test_plugin_fixture.h"
#include "tests/plugins/test_plugin_probe.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"

namespace {

using progtest::Utf8;

const char* const kPlugin = ORV_TEST_PLUGIN_WINDOW;

// Each modal dialog by title: the action for it runs inside its modal loop (and the dialog is
// then cancelled unless the action ended it); a message box or a dialog without an action is
// noted and answered Cancel without being shown.
class ModalSteps : public wxModalDialogHook {
public:
    ModalSteps() { Register(); }
    ~ModalSteps() override { Unregister(); }
    std::vector<std::string> seen;
    std::function<void(wxDialog*)> pluginManager;
    std::function<void(wxDialog*)> pluginWindow;

protected:
    int Enter(wxDialog* dialog) override {
        const std::string title = Utf8(dialog->GetTitle());
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        seen.push_back(box != nullptr ? Utf8(box->GetCaption()) + ": " + Utf8(box->GetMessage())
                                      : title);
        std::function<void(wxDialog*)>* action = nullptr;
        if (box == nullptr && title == "Plugin Manager") action = &pluginManager;
        if (box == nullptr && title == "Sensor Box Settings") action = &pluginWindow;
        if (action == nullptr || !*action) return wxID_CANCEL;
        dialog->CallAfter([action, dialog] {
            (*action)(dialog);
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class NoConnectPrompt : public ConnectionPrompts {
public:
    void ShowConnectionMessage(wxWindow*) override {}
    int ShowConnectPrompt(wxWindow*) override { return wxID_CANCEL; }
};

void PluginSettingsClick(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(nullptr, button) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

class MainFramePluginSettingsTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        plugin_ = &TestPlugin(kPlugin);  // reset before the frame loads it
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_));
        settings_->SetPluginPaths(wxArrayString(1, wxString::FromUTF8(kPlugin)));
        settings_->SetShowConnectPromptDialog(false);
        settings_->SetLastSelectedVehicleKey(AddVehicle("1HGCM82633A004352"));
        // The unit the plugin's window shows, kept by the program for the plugin.
        settings_->SetPluginSettingString(kProbeGroup, kProbeTextName, "degF");
        NewFrame(&notices_);
        ShowFrame(wxSize(900, 600));
        frame_->Initialize();
        ASSERT_TRUE(IsObdiiThreadRunning());
    }
    void TearDown() override { EndProgram(); }

    ModalSteps steps_;
    QuietCommandPrompts prompts_;
    NoConnectPrompt notices_;
    TestPluginLibrary* plugin_ = nullptr;
};

TEST_F(MainFramePluginSettingsTest, PluginSettingsOpenThePluginsWindowAndTheWorkerGoesOn) {
    ModalSteps& steps = steps_;
    EXPECT_EQ(std::vector<std::string>{}, steps.seen) << "nothing asked at start-up";
    std::string shownUnit;
    bool screenshot = false;
    steps.pluginWindow = [&](wxDialog* window) {
        auto* unit = dynamic_cast<wxTextCtrl*>(window->FindWindow("unit"));
        ASSERT_NE(nullptr, unit);
        shownUnit = Utf8(unit->GetValue());
        PumpWindowEvents(true);
        screenshot = SaveWindowScreenshot(window, "plugin_settings_window.png");
        unit->SetValue("degC");
        window->EndModal(wxID_OK);
    };
    int rowsAfterRemove = -1;
    steps.pluginManager = [&](wxDialog* manager) {
        auto* list =
            dynamic_cast<wxListCtrl*>(manager->FindWindow(PluginManagerDialog::kPluginListId));
        ASSERT_NE(nullptr, list);
        // Filled from the worker's reply.
        ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 1; }));
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PluginSettingsClick(manager, PluginManagerDialog::kPluginSettingsId);
        // The worker asks the frame, which runs the plugin's window; then the plugin stores
        // the unit through the program.
        ASSERT_TRUE(PumpUntil([&] {
            wxString unit;
            return settings_->GetPluginSettingString(kProbeGroup, kProbeTextName, unit) &&
                   unit == "degC";
        }));
        // The worker takes commands again: Remove unloads the plugin and the list that comes
        // back is empty.
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PluginSettingsClick(manager, PluginManagerDialog::kRemovePluginId);
        ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 0; }));
        rowsAfterRemove = list->GetItemCount();
    };
    frame_->ProcessMenuCommand(kCmdPluginManager);

    EXPECT_EQ((std::vector<std::string>{"Plugin Manager", "Sensor Box Settings"}), steps.seen);
    EXPECT_EQ("degF", shownUnit) << "read through the host services";
    EXPECT_TRUE(screenshot);
    EXPECT_EQ(0, rowsAfterRemove);
    wxString unit;
    ASSERT_TRUE(settings_->GetPluginSettingString(kProbeGroup, kProbeTextName, unit));
    EXPECT_EQ("degC", Utf8(unit));
    // Read once the worker calls the plugin no more.
    EXPECT_EQ((std::vector<std::string>{"settings window shown"}), plugin_->CallsOf("settings"));
    EXPECT_EQ(1u, plugin_->CallsOf("Plugin_DisplaySettingsDialog").size());
    EXPECT_EQ(1u, plugin_->CallsOf("Plugin_Uninitialize").size());
}

}  // namespace
