// The plugin manager dialog under a display with the real worker thread on the program's
// facade and the tests' plugin library: the list filled from the worker's reply, a refused
// path, a failing load, Remove, Close after removing every plugin, and a reply that is on its
// way when the dialog ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "session/core/pid_configuration.h"
#include "settings/config/plugin_manager_rules.h"
#include "settings/core/global_settings.h"
#include "settings/plugin_manager_dialog.h"
#include "storage/log_file_api.h"
#include "tests/plugins/test_plugin_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/app/core/command_fixture.h"
#include "tests/resources/builtin_images_fixture.h"
#include "tests/settings/settings_gui_fixture.h"

namespace {

using settingstest::Click;
using settingstest::PumpUntil;
using settingstest::TestMainFrame;
using settingstest::TestPluginManagerDialog;

const char* const kPlugin = ORV_TEST_PLUGIN_FULL;

// Asks the worker for a list for the dialog; since the queue keeps its order, once that reply
// is there every reply to an earlier command is too. True when it came.
bool Settle(TestPluginManagerDialog& dialog) {
    const int before = dialog.listReplies;
    RequestPluginList(&dialog);
    return PumpUntil([&] { return dialog.listReplies > before; });
}

class PluginManagerWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        plugin_ = &TestPlugin(kPlugin);  // reset
        settings_.Reset("test_settings");
        SetGlobalSettings(&settings_);
        SetPidConfiguration(&pids_);
        LogFileApiClear();
        SetCurrentLogFile(&log_);
        frame_ = new TestMainFrame;
        frame_->Show();
        SetMainFrame(frame_);
        SetObdiiWorkerEngineFactory(&cmdtest::MakeScriptedFacade);
        SetObdiiDatabaseFolder("");
        InitObdiiLibrary();
        ASSERT_TRUE(IsObdiiThreadRunning());
    }
    void TearDown() override {
        if (frame_ == nullptr) return;
        if (IsObdiiThreadRunning()) {
            EXPECT_TRUE(apptest::StopWorker());
        }
        EXPECT_TRUE(apptest::WaitForWorkerThreadGone());
        while (wxEvent* command = PopObdiiCommand()) delete command;
        wxYield();
        SetMainFrame(nullptr);
        frame_->Destroy();
        settingstest::Pump();
        SetObdiiWorkerEngineFactory(nullptr);
        SetCurrentLogFile(nullptr);
        LogFileApiClear();
        SetPidConfiguration(nullptr);
        SetGlobalSettings(nullptr);
        apptest::DiscardConsoleMessages();
    }

    GlobalSettings settings_;
    PidConfiguration pids_;
    LogFile log_;
    TestMainFrame* frame_ = nullptr;
    TestPluginLibrary* plugin_ = nullptr;
};

TEST_F(PluginManagerWorkerTest, ListRefusalFailedLoadRemoveAndCloseWithTheWorker) {
    const std::string loaded = std::string(kPlugin) + "|Test Sensor Box";
    // A plugin the worker loaded at start-up.
    PostObdiiCommand(LoadPluginCommandEvent(wxString::FromUTF8(kPlugin), nullptr));

    TestPluginManagerDialog dialog(frame_);
    dialog.Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog.listReplies > 0; }));
    EXPECT_EQ(std::vector<std::string>{loaded}, dialog.Rows()) << "filled from the reply";
    EXPECT_TRUE(settingstest::SaveScreenshot(&dialog, "plugin_manager_with_worker.png"));

    // The listed path again: refused here, the worker is not asked.
    dialog.chosenFile = wxString::FromUTF8(kPlugin);
    ASSERT_TRUE(Click(&dialog, PluginManagerDialog::kAddPluginId));
    EXPECT_EQ(std::vector<std::string>{"That plugin is already loaded!"}, dialog.errors);

    // A file that is no plugin: the worker's failure is shown, and no new list is asked for.
    const int repliesBefore = dialog.listReplies;
    dialog.chosenFile = "/nonexistent/folder/plugin.so";
    ASSERT_TRUE(Click(&dialog, PluginManagerDialog::kAddPluginId));
    ASSERT_TRUE(PumpUntil([&] { return dialog.errors.size() == 2; }));
    EXPECT_EQ("Failed to load plugin: /nonexistent/folder/plugin.so", dialog.errors[1]);
    ASSERT_TRUE(Settle(dialog));
    EXPECT_EQ(repliesBefore + 1, dialog.listReplies) << "only the test's own list request";
    EXPECT_EQ(std::vector<std::string>{loaded}, dialog.Rows());

    // Remove: unloaded, and the list that comes back is empty.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog.FindWindow(PluginManagerDialog::kRemovePluginId)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(PluginManagerDialog::kPluginSettingsId)->IsEnabled());
    auto* list = dynamic_cast<wxListCtrl*>(dialog.FindWindow(PluginManagerDialog::kPluginListId));
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog.FindWindow(PluginManagerDialog::kRemovePluginId)->IsEnabled());
    const int beforeRemove = dialog.listReplies;
    ASSERT_TRUE(Click(&dialog, PluginManagerDialog::kRemovePluginId));
    ASSERT_TRUE(PumpUntil([&] { return dialog.listReplies > beforeRemove; }));
    EXPECT_TRUE(dialog.Rows().empty());
    const std::vector<std::string> calls = plugin_->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("Plugin_Uninitialize", calls.back());

    // Close: nothing stored as the plugin list, and the PID table comes to the main frame.
    settings_.SetPluginPaths(wxArrayString(1, wxString::FromUTF8(kPlugin)));
    const size_t tables = frame_->tables.size();
    ASSERT_TRUE(Click(&dialog, wxID_OK));
    EXPECT_EQ(0u, settings_.GetPluginCount());
    EXPECT_FALSE(dialog.IsShown());
    ASSERT_TRUE(PumpUntil([&] { return frame_->tables.size() > tables; }));
}

TEST_F(PluginManagerWorkerTest, AReplyOnItsWayWhenTheDialogEndsIsDropped) {
    apptest::EventRecorder probe;
    ObdiiReplyTarget probeTarget(&probe);
    wxEvtHandler* gone = nullptr;
    {
        TestPluginManagerDialog dialog(frame_);
        gone = &dialog;
        dialog.chosenFile = wxString::FromUTF8(kPlugin);
        ASSERT_TRUE(Click(&dialog, PluginManagerDialog::kAddPluginId));
        // Ends at once, before the worker answers the list request and the load.
    }
    EXPECT_FALSE(IsObdiiReplyTarget(gone));
    // Once the worker has answered a later command, it has answered (or dropped) the two.
    PostObdiiCommand(GetPluginListCommandEvent(&probe));
    ASSERT_TRUE(PumpUntil([&] {
        probe.Drain();
        return !probe.Events().empty();
    }));
    const auto& list = static_cast<const PluginListEvent&>(*probe.Events().back());
    ASSERT_EQ(1u, list.GetPluginPaths().Count()) << "the load itself went through";
    for (int i = 0; i < 5; ++i) wxYield();  // nothing reaches the dialog that is gone
    PostObdiiCommand(UnloadPluginCommandEvent(wxString::FromUTF8(kPlugin)));
}

}  // namespace
