// The Wrong VIN dialog with and without a matching vehicle (what it shows, what is preselected,
// the choice OK gives, the smaller fit without the match), and the VIN check over the windows.
#include "session/wrong_vin_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"
#include "session/vehicle_manager.h"
#include "session/vehicle_manager_dialog.h"
#include "settings/core/global_settings.h"
#include "tests/session/core/fleet_file_fixture.h"
#include "tests/session/session_gui_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::FleetFile;
using sessiontest::ClickButton;
using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;
using sessiontest::ModalScript;
using sessiontest::RunModal;
using sessiontest::SaveScreenshot;
using sessiontest::StoredVin;

// Owns each dialog a test opens through Open() until TearDown, so a test may hold plain pointers
// and keep several dialogs open side by side, as the height comparison does.
class WrongVinDialogTest : public testing::Test {
protected:
    void SetUp() override { ORV_NEED_DISPLAY(); }
    void TearDown() override {
        // Clearing runs the deleter given in Open(). Destroy() on a top-level window only queues
        // the deletion, so the toolkit gets a turn afterwards to carry it out. Without a display
        // there is nothing to run.
        dialogs_.clear();
        if (HaveDisplay()) LetToolkitRun();
    }
    WrongVinDialog* Open(bool match) {
        // The style leaves out wxCLOSE_BOX, which the first test checks.
        auto* dialog =
            new WrongVinDialog(match, nullptr, WrongVinDialog::ID_DIALOG, "Wrong VIN",
                               wxDefaultPosition, wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU);
        // A wxWidgets window must go through Destroy() and not delete, because events for it may
        // still be pending. Hiding it first takes it off the screen before the deferred deletion.
        dialogs_.emplace_back(dialog, [](WrongVinDialog* d) {
            d->Hide();
            d->Destroy();
        });
        return dialog;
    }

    std::vector<std::unique_ptr<WrongVinDialog, void (*)(WrongVinDialog*)>> dialogs_;
};

TEST_F(WrongVinDialogTest, WithAMatchAllFourChoicesShowAndTheMatchIsPreselected) {
    WrongVinDialog* dialog = Open(true);
    dialog->Show();
    LetToolkitRun();
    EXPECT_TRUE(dialog->GetMatchMessage()->IsShown());
    EXPECT_EQ("The VIN does match a different vehicle in the Vehicle Manager!",
              dialog->GetMatchMessage()->GetLabel().utf8_string());
    EXPECT_EQ(wxColour(255, 0, 0), dialog->GetMatchMessage()->GetForegroundColour());
    // The position in this array is the choice number: index 1 is the matching vehicle, and
    // GetChoiceButton() and GetChoice() count the same way.
    const int ids[] = {WrongVinDialog::ID_SELECT_DIFFERENT, WrongVinDialog::ID_SELECT_MATCHING,
                       WrongVinDialog::ID_UPDATE_VIN, WrongVinDialog::ID_IGNORE};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(dialog->GetChoiceButton(i)->IsShown()) << i;
        EXPECT_EQ(ids[i], dialog->GetChoiceButton(i)->GetId());
        EXPECT_EQ(i == 1, dialog->GetChoiceButton(i)->GetValue()) << i;
    }
    EXPECT_FALSE(dialog->HasFlag(wxCLOSE_BOX));
    const std::string png = SaveScreenshot(dialog, "wrong_vin_match.png");
    EXPECT_FALSE(png.empty());
}

TEST_F(WrongVinDialogTest, WithoutAMatchThreeChoicesRemainInASmallerDialog) {
    WrongVinDialog* dialog = Open(false);
    dialog->Show();
    LetToolkitRun();
    EXPECT_FALSE(dialog->GetMatchMessage()->IsShown());
    // The second button is hidden but still exists at index 1, so the other choices keep the
    // numbers 0, 2 and 3.
    EXPECT_FALSE(dialog->GetChoiceButton(1)->IsShown());
    // With the matching choice gone, the preselection moves from index 1 to index 0.
    EXPECT_TRUE(dialog->GetChoiceButton(0)->GetValue());
    EXPECT_EQ("Select a different vehicle in the Vehicle Manager",
              dialog->GetChoiceButton(0)->GetLabel().utf8_string());
    for (int i : {0, 2, 3}) EXPECT_TRUE(dialog->GetChoiceButton(i)->IsShown()) << i;
    const std::string png = SaveScreenshot(dialog, "wrong_vin_no_match.png");
    EXPECT_FALSE(png.empty());
    // The same dialog with the match is taller.
    const WrongVinDialog* withMatch = Open(true);
    // The second dialog is never shown, so its height is the one it got when it was built.
    EXPECT_LT(dialog->GetSize().GetHeight(), withMatch->GetSize().GetHeight());
}

TEST_F(WrongVinDialogTest, OkGivesTheNumberOfTheSelectedChoice) {
    struct Case {
        bool match;
        int selected;
    };
    // The pair {false, 1} is left out because that button is hidden when there is no match.
    const Case cases[] = {{true, 0},  {true, 1},  {true, 2}, {true, 3},
                          {false, 0}, {false, 2}, {false, 3}};
    for (const Case& c : cases) {
        WrongVinDialog* dialog = Open(c.match);
        // The callback works on the dialog while it is modal: it selects the radio button and then
        // presses OK, which ends the modal run with wxID_OK.
        const int result = RunModal(dialog, [&] {
            dialog->GetChoiceButton(c.selected)->SetValue(true);
            ClickButton(dialog, wxID_OK);
        });
        EXPECT_EQ(wxID_OK, result);
        EXPECT_EQ(c.selected, dialog->GetChoice()) << c.match << " " << c.selected;
    }
    // Untouched, OK gives the preselected choice.
    for (bool match : {true, false}) {
        WrongVinDialog* dialog = Open(match);
        EXPECT_EQ(wxID_OK, RunModal(dialog, [&] { ClickButton(dialog, wxID_OK); }));
        EXPECT_EQ(match ? 1 : 0, dialog->GetChoice());
    }
}

// The whole check over the windows: no vehicle selected, so the prompt and the manager dialog
// come first; then the Wrong VIN dialog, whose choice the check acts on.
class VinCheckWindowTest : public WrongVinDialogTest {
protected:
    void SetUp() override {
        WrongVinDialogTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so this one
        // has to look at the outcome before it opens a database or touches global state.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(file_.Open(manager_));
        settings_.Reset("test_settings");
        // The global pointer refers to a member of this fixture, so TearDown sets it back to null
        // before the member is destroyed.
        SetGlobalSettings(&settings_);
        VehicleManagerContext context;
        // An empty callable: commands the manager posts are dropped.
        context.postCommand = [](const wxEvent&) {};
        manager_.SetContext(context);
    }
    void TearDown() override {
        SetGlobalSettings(nullptr);
        WrongVinDialogTest::TearDown();
    }
    // Answers the manager dialog by choosing the row of the key, the Wrong VIN dialog with the
    // choice given; notes which dialogs came and what the Wrong VIN dialog offered.
    void Answer(int32_t managerPick, int wrongVinChoice) {
        // The handler outlives this call, so both answers are captured by value.
        script_.onDialog = [this, managerPick, wrongVinChoice](wxDialog* dialog) {
            if (auto* list = dynamic_cast<VehicleManagerDialog*>(dialog)) {
                seen_.push_back("manager");
                // Queued, not done at once, so that the row is selected and OK pressed once the
                // dialog's own event loop is running.
                list->CallAfter([list, managerPick] {
                    wxListCtrl* rows = list->GetVehicleList();
                    for (long row = 0; row < rows->GetItemCount(); ++row) {
                        // The item data of a row holds the vehicle key, so the row is found
                        // whatever the sort order. A key that is not in the list selects nothing.
                        if (static_cast<int32_t>(rows->GetItemData(row)) == managerPick) {
                            rows->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                        }
                    }
                    ClickButton(list, wxID_OK);
                    // If OK did not end the dialog, for example because no row was selected, this
                    // cancels it so that the test cannot hang.
                    if (list->IsModal()) list->EndModal(wxID_CANCEL);
                });
            } else if (auto* wrong = dynamic_cast<WrongVinDialog*>(dialog)) {
                // The visibility of the choice at index 1 tells whether the check found a match.
                seen_.push_back(wrong->GetChoiceButton(1)->IsShown() ? "wrong vin, match"
                                                                     : "wrong vin");
                wrong->CallAfter([wrong, wrongVinChoice] {
                    wrong->GetChoiceButton(wrongVinChoice)->SetValue(true);
                    ClickButton(wrong, wxID_OK);
                });
            }
            // In wxWidgets' modal hooks wxID_NONE means no substitute result, so the dialog opens
            // for real and its loop runs the queued answers.
            return static_cast<int>(wxID_NONE);
        };
    }

    // Declared before the manager, so it is destroyed after it.
    FleetFile file_;
    VehicleManager manager_;
    GlobalSettings settings_;
    ModalScript script_;
    std::vector<std::string> seen_;
};

TEST_F(VinCheckWindowTest, PromptManagerThenTheMatchingVehicleIsSelected) {
    // This vehicle gets no VIN, so picking it in the manager dialog leads on to the Wrong VIN
    // dialog.
    const int32_t chosen = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX"});
    const int32_t matching =
        AddFleetVehicle(manager_, {"1999", "Marlin", "Tern", "GT", "", "1HGCM82633A004352"});
    // The answers must be in place before the check starts, since the check blocks in its dialogs.
    Answer(chosen, 1);
    // Spaces and lower case must not prevent the match: the text is found as 1HGCM82633A004352.
    CheckConnectedVehicle(manager_, " 1hgcm82633a004352 ");
    ASSERT_EQ(1u, script_.messages.size());
    EXPECT_EQ("Please select a vehicle.", script_.messages[0].caption);
    EXPECT_EQ(
        "You have not yet selected a vehicle in the Vehicle Manager.\nPlease select one now (or "
        "create a new one).",
        script_.messages[0].text);
    EXPECT_TRUE(script_.messages[0].style & wxICON_EXCLAMATION);
    EXPECT_EQ((std::vector<std::string>{"manager", "wrong vin, match"}), seen_);
    EXPECT_EQ(matching, manager_.GetSelectedVehicleKey());
    // Switching to the matching vehicle writes nothing to the one picked first.
    EXPECT_EQ("", StoredVin(manager_, chosen));
}

TEST_F(VinCheckWindowTest, UpdatingTheVinStoresItUpperCased) {
    const int32_t key =
        AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX", "", "WDB1240221A123456"});
    // With a vehicle already selected the prompt and the manager dialog are skipped, so the first
    // argument of Answer() goes unused here.
    manager_.SelectVehicle(key);
    Answer(key, 2);
    CheckConnectedVehicle(manager_, "1hgcm82633a004352");
    EXPECT_TRUE(script_.messages.empty());
    // No vehicle has the connected VIN, so the dialog comes without the matching choice, and
    // choice 2 overwrites the stored WDB1240221A123456.
    EXPECT_EQ((std::vector<std::string>{"wrong vin"}), seen_);
    EXPECT_EQ("1HGCM82633A004352", StoredVin(manager_, key));
}

TEST_F(VinCheckWindowTest, AClosedDatabaseEndsTheCheckWithoutAWindow) {
    manager_.Close();
    // Installed although no window is expected: one that did appear would be noted in seen_ and
    // answered instead of blocking the test.
    Answer(0, 3);
    CheckConnectedVehicle(manager_, "1HGCM82633A004352");
    EXPECT_TRUE(script_.messages.empty());
    EXPECT_TRUE(seen_.empty());
}

}  // namespace
