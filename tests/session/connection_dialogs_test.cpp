// The Connect dialog over a real fleet database file and the worker's diagnostic-system lists,
// with the Connect command around it, and the three connection prompts with their settings
// keys; each window saved once as a screenshot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "session/connect_dialog.h"
#include "session/connection_commands.h"
#include "session/connection_prompt_dialogs.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "tests/session/core/fleet_file_fixture.h"
#include "tests/session/session_gui_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::ClickButton;
using sessiontest::FleetFile;
using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;
using sessiontest::ModalScript;
using sessiontest::RunModal;
using sessiontest::SaveScreenshot;
using sessiontest::StoredDefaultSystem;

// The worker's lists of diagnostic systems for the selected vehicle.
void SetWorkerSystems(const std::vector<std::pair<const char*, const char*>>& systems) {
    // Held to the end of the function, so that both lists are replaced under one lock. They run in
    // parallel: the id at an index belongs to the name at the same index, so they must be cleared
    // and filled together. An empty argument leaves both empty.
    ObdiiScopedLock lock;
    ObdiiSession& session = GetObdiiSession();
    session.DiagnosticSystemIds.Clear();
    session.DiagnosticSystemNames.Clear();
    for (const auto& system : systems) {
        session.DiagnosticSystemIds.Add(BaseString(system.first));
        session.DiagnosticSystemNames.Add(BaseString(system.second));
    }
}

std::vector<std::string> Entries(wxChoice* choice) {
    std::vector<std::string> entries;
    for (unsigned int i = 0; i < choice->GetCount(); ++i) {
        entries.push_back(choice->GetString(i).utf8_string());
    }
    return entries;
}

void Choose(wxChoice* choice, int index) {
    // SetSelection sends no event in wxWidgets, so the choice event is built and processed by
    // hand; without it the dialog's handler would not learn of the pick.
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(event);
}

// Gives each window test fresh global settings. The settings pointer and the worker's lists are
// global, so TearDown clears both before the fixture goes.
class GuiTest : public testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        settings_.Reset("test_settings");
        SetGlobalSettings(&settings_);
    }
    void TearDown() override {
        SetGlobalSettings(nullptr);
        SetWorkerSystems({});
        LetToolkitRun();
    }
    GlobalSettings settings_;
};

class ConnectDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(file_.Open(manager_));
        // The context stands in for the main frame: it counts the notices to the tabs and keeps
        // clones of the posted commands, since each command is passed by reference.
        VehicleManagerContext context;
        context.notifyTabsVehicleChanged = [this] { ++notified_; };
        context.postCommand = [this](const wxEvent& command) {
            posted_.emplace_back(command.Clone());
        };
        manager_.SetContext(context);
        // The order matters to the tests: index 0 is the generic system and index 1 the enhanced
        // one.
        SetWorkerSystems(
            {{"OBDII_GENERIC", "Generic OBD-II"}, {"KESTREL_ENHANCED", "Kestrel Enhanced"}});
    }
    int32_t AddSelectedVehicle(const char* defaultSystem) {
        const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX"});
        EXPECT_EQ(kFleetOk,
                  manager_.SetDefaultDiagnosticSystem(static_cast<uint32_t>(key), defaultSystem));
        manager_.SelectVehicle(key);
        // Whatever storing and selecting the vehicle set off is dropped here, so a test counts
        // only what its own dialog causes.
        posted_.clear();
        notified_ = 0;
        return key;
    }
    // The caller owns the dialog and ends it with Destroy() after a modal run, or holds it in a
    // unique_ptr when it is not shown.
    ConnectDialog* NewDialog() {
        return new ConnectDialog(&manager_, nullptr, wxID_ANY, "Connect...");
    }

    FleetFile file_;
    VehicleManager manager_;
    std::vector<std::unique_ptr<wxEvent>> posted_;
    int notified_ = 0;
};

// The pick is written when it is made, not when the dialog is confirmed. The vehicle starts with
// the enhanced system at index 1, the test picks index 0 and cancels, and the database must still
// hold OBDII_GENERIC, with the tabs told once.
TEST_F(ConnectDialogTest, TheVehicleAndItsDefaultSystemShowAndPickingOneWritesItEvenOnCancel) {
    const int32_t key = AddSelectedVehicle("KESTREL_ENHANCED");
    ConnectDialog* dialog = NewDialog();
    EXPECT_EQ("2004 Kestrel Sable LX", dialog->GetVehicleLine()->GetLabel().utf8_string());
    wxChoice* systems = dialog->GetDiagnosticSystemChoice();
    EXPECT_EQ((std::vector<std::string>{"Generic OBD-II", "Kestrel Enhanced"}), Entries(systems));
    EXPECT_EQ(1, systems->GetSelection());
    // The lambda acts on the dialog while it is modal, and must end by clicking a button so that
    // RunModal can return.
    const int result = RunModal(dialog, [&] {
        const std::string png = SaveScreenshot(dialog, "connect_dialog.png");
        EXPECT_FALSE(png.empty());
        Choose(systems, 0);
        ClickButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_EQ("OBDII_GENERIC", StoredDefaultSystem(manager_, key));
    EXPECT_EQ(1, notified_);
    dialog->Destroy();
}

// A stored system that the worker does not list is neither added to the choice nor replaced by the
// first entry; the selection stays at wxNOT_FOUND.
TEST_F(ConnectDialogTest, ADefaultNotListedSelectsNothing) {
    AddSelectedVehicle("OTHER_MAKER");
    std::unique_ptr<ConnectDialog> dialog(NewDialog());
    EXPECT_EQ((std::vector<std::string>{"Generic OBD-II", "Kestrel Enhanced"}),
              Entries(dialog->GetDiagnosticSystemChoice()));
    EXPECT_EQ(wxNOT_FOUND, dialog->GetDiagnosticSystemChoice()->GetSelection());
}

TEST_F(ConnectDialogTest, TheAuxOnlyBoxDisablesTheChoiceAtOnceAndConnectCarriesIt) {
    AddSelectedVehicle("OBDII_GENERIC");
    ConnectDialog* dialog = NewDialog();
    const int result = RunModal(dialog, [&] {
        wxCheckBox* box = dialog->GetAuxOnlyBox();
        wxChoice* systems = dialog->GetDiagnosticSystemChoice();
        box->SetValue(true);
        // SetValue sends no event, and wxWidgets normally sends its update events when idle.
        // Asking for them here makes the check independent of the event loop; the recursion
        // reaches the dialog's children.
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(systems->IsEnabled());
        box->SetValue(false);
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(systems->IsEnabled());
        // Ticked again, because the step before cleared it and the flag is read after OK.
        box->SetValue(true);
        ClickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(wxID_OK, result);
    // The flag must still be readable once the modal loop has ended, since the Connect command
    // asks for it then, so Destroy() comes after.
    EXPECT_TRUE(dialog->IsAuxOnly());
    dialog->Destroy();
}

TEST_F(ConnectDialogTest, ChangeVehicleAndAdjustSettingsEndWithTheirIds) {
    AddSelectedVehicle("OBDII_GENERIC");
    // The casts give both ids the one type that the braced list needs.
    for (const int id : {int(kConnectChangeVehicle), int(kConnectAdjustSettings)}) {
        ConnectDialog* dialog = NewDialog();
        EXPECT_EQ(id, RunModal(dialog, [&] { ClickButton(dialog, id); })) << id;
        dialog->Destroy();
    }
}

// The Connect command with the real dialog; the frame's other roads are recorded.
class DialogFrame : public ConnectCommandHost {
public:
    explicit DialogFrame(VehicleManager& manager) : manager_(manager) {}
    // The button pressed in the next dialog; a test can change it between runs.
    int clickId = wxID_OK;
    std::vector<std::unique_ptr<wxEvent>> posted;

    // The selected label is copied before the modal run and the aux-only flag after it, both while
    // the dialog is alive, as it is a local that ends with this call.
    int RunConnectDialog(bool& auxOnly) override {
        ConnectDialog dialog(&manager_, nullptr, wxID_ANY, "Connect...");
        selectedLabel = dialog.GetDiagnosticSystemChoice()->GetStringSelection().utf8_string();
        const int result = RunModal(&dialog, [&] { ClickButton(&dialog, clickId); });
        auxOnly = dialog.IsAuxOnly();
        return result;
    }
    // Left empty because the test with this frame clicks only OK and Cancel, which take neither
    // road.
    void ShowObdiiSettingsTab() override {}
    void ProcessMenuCommand(int) override {}
    void PostCommand(const wxEvent& command) override { posted.emplace_back(command.Clone()); }
    std::string selectedLabel;

private:
    VehicleManager& manager_;
};

// The text shown for a missing vehicle is for display only: the posted id is empty, not that
// label.
TEST_F(ConnectDialogTest, WithoutAVehicleUnknownIsSelectedAndConnectPostsAnEmptyId) {
    DialogFrame frame(manager_);
    RunConnectCommand(frame, &manager_, manager_.GetSelectedVehicleKey());
    EXPECT_EQ("Unknown Diagnostic System", frame.selectedLabel);
    ASSERT_EQ(1u, frame.posted.size());
    const auto& open = static_cast<const OpenConnectionCommandEvent&>(*frame.posted[0]);
    EXPECT_STREQ("", open.GetDiagnosticSystemId().c_str());
    EXPECT_FALSE(open.IsDummyConnection());

    // Cancel posts nothing.
    frame.clickId = wxID_CANCEL;
    RunConnectCommand(frame, &manager_, manager_.GetSelectedVehicleKey());
    // The list was not cleared, so a count that stays at one means the cancelled run added
    // nothing.
    EXPECT_EQ(1u, frame.posted.size());
}

// ---- The prompts ----

class PromptsTest : public GuiTest {};

// Cancel has to come first. The ticked box must leave the setting on, or the second dialog would
// answer at once without being shown and its OK could not be clicked.
TEST_F(PromptsTest, NeverAskAgainWithOkSwitchesThePromptOffWithCancelStoresNothing) {
    {
        ConnectPromptDialog dialog(nullptr, ConnectPromptDialog::ID_DIALOG, "Vehicle Connection");
        const int result = RunModal(&dialog, [&] {
            EXPECT_FALSE(SaveScreenshot(&dialog, "connect_prompt_dialog.png").empty());
            dialog.GetCheckBox()->SetValue(true);
            ClickButton(&dialog, wxID_CANCEL);
        });
        EXPECT_EQ(wxID_CANCEL, result);
        EXPECT_TRUE(settings_.GetShowConnectPromptDialog());
    }
    {
        ConnectPromptDialog dialog(nullptr, ConnectPromptDialog::ID_DIALOG, "Vehicle Connection");
        EXPECT_EQ("Never ask me this question again",
                  dialog.GetCheckBox()->GetLabel().utf8_string());
        const int result = RunModal(&dialog, [&] {
            dialog.GetCheckBox()->SetValue(true);
            ClickButton(&dialog, wxID_OK);
        });
        EXPECT_EQ(wxID_OK, result);
        EXPECT_FALSE(settings_.GetShowConnectPromptDialog());
    }
}

// A prompt that is switched off still has to give its caller an answer, and the two differ: the
// connect prompt answers Cancel, the connected message OK. The hook counts the dialogs that reach
// the modal loop, so zero shows that neither did.
TEST_F(PromptsTest, SwitchedOffPromptsAnswerAtOnceWithoutShowing) {
    ModalScript script;
    int shown = 0;
    script.onDialog = [&](wxDialog*) {
        ++shown;
        return wxID_OK;
    };
    settings_.SetShowConnectPromptDialog(false);
    settings_.SetShowConnectionMessageDialog(false);
    ConnectPromptDialog prompt(nullptr, ConnectPromptDialog::ID_DIALOG, "Vehicle Connection");
    EXPECT_EQ(wxID_CANCEL, prompt.ShowModal());
    ConnectionMessageDialog message(nullptr, ConnectionMessageDialog::ID_DIALOG, "Connected");
    EXPECT_EQ(wxID_OK, message.ShowModal());
    EXPECT_EQ(0, shown);
    // Switched on, both reach the modal loop.
    settings_.SetShowConnectPromptDialog(true);
    settings_.SetShowConnectionMessageDialog(true);
    // The same two objects are used again, so the setting must be read at each ShowModal and not
    // once in the constructor. The hook answers OK for both, which brings the count to two.
    EXPECT_EQ(wxID_OK, prompt.ShowModal());
    EXPECT_EQ(wxID_OK, message.ShowModal());
    EXPECT_EQ(2, shown);
}

TEST_F(PromptsTest, DontShowAgainSwitchesTheConnectedMessageOff) {
    // The unticked round runs first: it leaves the setting on, so the message is shown again for
    // the ticked round, which switches it off.
    for (const bool tick : {false, true}) {
        ConnectionMessageDialog dialog(nullptr, ConnectionMessageDialog::ID_DIALOG, "Connected");
        const int result = RunModal(&dialog, [&] {
            // Saved in the first round only, as one picture of the window is enough.
            if (!tick) {
                EXPECT_FALSE(SaveScreenshot(&dialog, "connection_message_dialog.png").empty());
            }
            dialog.GetCheckBox()->SetValue(tick);
            ClickButton(&dialog, wxID_OK);
        });
        EXPECT_EQ(wxID_OK, result);
        EXPECT_EQ(!tick, settings_.GetShowConnectionMessageDialog()) << tick;
    }
}

TEST_F(PromptsTest, TheConnectionRequiredQuestionHasNoBoxAndAnswersOkOrCancel) {
    for (const int id : {int(wxID_OK), int(wxID_CANCEL)}) {
        ConnectionRequiredDialog dialog(nullptr, ConnectionRequiredDialog::ID_DIALOG,
                                        "Connection Required");
        EXPECT_EQ(nullptr, dialog.FindWindow(10000));
        const int result = RunModal(&dialog, [&] {
            if (id == wxID_OK) {
                EXPECT_FALSE(SaveScreenshot(&dialog, "connection_required_dialog.png").empty());
            }
            ClickButton(&dialog, id);
        });
        EXPECT_EQ(id, result);
    }
    // Neither answer may touch the settings of the other two prompts, which are still on after
    // both rounds.
    EXPECT_TRUE(settings_.GetShowConnectPromptDialog());
    EXPECT_TRUE(settings_.GetShowConnectionMessageDialog());
}

}  // namespace
