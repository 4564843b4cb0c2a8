// The main frame's settings windows: the frame-timing window made hidden with the tabs and
// told of every refresh, its menu command and check mark, the Preferences and Plugin Manager
// commands opening their dialogs, and the PID reload the plugin manager's Close relies on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <time.h>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "base/clock.h"
#include "mainframe/kestrix_frame.h"
#include "settings/plugin_manager_dialog.h"
#include "settings/preferences_dialog.h"
#include "settings/profile_window.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

void SettingsWindowsPump() { PumpWindowEvents(true); }

// The program's monotonic clock a few milliseconds ahead of the system's, as if that time had
// passed since the window started.
int64_t MonotonicAhead() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000 + 5;
}

std::vector<std::unique_ptr<wxEvent>> Queued() { return apptest::TakeQueuedCommands(); }

class MainFrameSettingsWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        Queued();
        frame_ = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
        frame_->SetSize(900, 600);
        frame_->Show();
        SettingsWindowsPump();
    }
    void TearDown() override {
        if (frame_) frame_->Close(true);
        SettingsWindowsPump();
        Queued();
    }
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        ASSERT_TRUE(frame_->GetEventHandler()->ProcessEvent(event)) << id;
    }
    bool Checked(int id) {
        wxMenuBar* bar = frame_->GetMenuBar();
        bar->UpdateMenus();
        return bar->FindItem(id)->IsChecked();
    }
    ProfileWindow* Profile() {
        return wxDynamicCast(wxWindow::FindWindowById(ProfileWindow::kFrameId), ProfileWindow);
    }
    // Runs the command and answers what the modal dialog of the given id was, from inside its
    // modal loop, which it then ends with Cancel.
    std::string ModalDialogOf(int command, int dialogId) {
        std::string seen = "none";
        frame_->CallAfter([&] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = wxDynamicCast(window, wxDialog);
                if (dialog == nullptr || !dialog->IsModal()) continue;
                seen = wxString(dialog->GetClassInfo()->GetClassName()).utf8_string() + "|" +
                       std::to_string(dialog->GetId()) + "|" + dialog->GetTitle().utf8_string() +
                       "|" + (dialog->GetParent() == frame_ ? "frame" : "other");
                dialog->EndModal(wxID_CANCEL);
            }
        });
        Command(command);
        for (wxWindow* window : wxTopLevelWindows) {
            EXPECT_FALSE(window->GetId() == dialogId && wxDynamicCast(window, wxDialog))
                << "destroyed after its showing";
        }
        return seen;
    }

    KestrixFrame* frame_ = nullptr;
};

TEST_F(MainFrameSettingsWindowsTest, TheProfileWindowIsMadeHiddenAndToldOfEveryRefresh) {
    ProfileWindow* profile = Profile();
    ASSERT_NE(nullptr, profile);
    EXPECT_EQ(frame_, profile->GetParent());
    EXPECT_EQ("Profile Window", profile->GetTitle());
    EXPECT_TRUE(profile->HasFlag(wxFRAME_TOOL_WINDOW));
    EXPECT_TRUE(profile->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_FALSE(profile->IsShown());
    EXPECT_FALSE(Checked(kCmdProfileWindow));

    auto* timePerFrame =
        dynamic_cast<wxTextCtrl*>(profile->FindWindow(ProfileWindow::kTimePerFrameId));
    ASSERT_NE(nullptr, timePerFrame);
    const ClockSource ahead{nullptr, &MonotonicAhead};
    SetClockSource(&ahead);
    frame_->RefreshAllTabs(false);
    SetClockSource(nullptr);
    const std::string shown = timePerFrame->GetValue().utf8_string();
    EXPECT_TRUE(std::regex_match(shown, std::regex("[0-9]+\\.[0-9]{3}"))) << shown;
    EXPECT_NE("0.000", shown);
}

TEST_F(MainFrameSettingsWindowsTest, TheProfileWindowCommandShowsAndHidesItWithItsCheckMark) {
    ProfileWindow* profile = Profile();
    ASSERT_NE(nullptr, profile);
    Command(kCmdProfileWindow);
    SettingsWindowsPump();
    EXPECT_TRUE(profile->IsShown());
    EXPECT_TRUE(Checked(kCmdProfileWindow));
    Command(kCmdProfileWindow);
    EXPECT_FALSE(profile->IsShown());
    EXPECT_FALSE(Checked(kCmdProfileWindow));

    // The close box only hides it; the command shows the same window again.
    Command(kCmdProfileWindow);
    SettingsWindowsPump();
    EXPECT_TRUE(profile->Close());
    SettingsWindowsPump();
    EXPECT_FALSE(profile->IsShown());
    EXPECT_FALSE(Checked(kCmdProfileWindow));
    EXPECT_EQ(profile, Profile());
    Command(kCmdProfileWindow);
    EXPECT_TRUE(profile->IsShown());
}

TEST_F(MainFrameSettingsWindowsTest, PreferencesAndPluginManagerOpenTheirDialogsModally) {
    EXPECT_EQ("PreferencesDialog|10000|Preferences|frame",
              ModalDialogOf(kCmdPreferences, PreferencesDialog::kDialogId));
    Queued();
    EXPECT_EQ("PluginManagerDialog|10097|Plugin Manager|frame",
              ModalDialogOf(kCmdPluginManager, PluginManagerDialog::kDialogId));
    // It asked the worker for the list; ended with Cancel it asked for nothing more.
    const auto commands = Queued();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(EVT_CMD_GET_PLUGIN_LIST, commands[0]->GetEventType());
}

TEST_F(MainFrameSettingsWindowsTest, ThePidReloadPostsThePidSettingsWithoutPidInformation) {
    Queued();
    frame_->ReloadVehiclePidInfo(false, true);
    const auto commands = Queued();
    ASSERT_EQ(1u, commands.size());
    ASSERT_EQ(EVT_CMD_PID_INFO_CHANGED, commands[0]->GetEventType());
    const auto& changed = static_cast<const PidInfoChangedCommandEvent&>(*commands[0]);
    EXPECT_STREQ("", changed.GetPidInfo().c_str());
    EXPECT_FALSE(changed.IsLoadPidInfo());
    EXPECT_TRUE(changed.IsReapplyPidSettings());
}

}  // namespace
