// The vehicle manager dialog over a real fleet database file: the list's order and columns,
// the highlighted selection, the buttons that need a row, removing (with and without the
// stored logs), the refused Cancel, choosing by double click, and ShowVehicleManager's VIN
// re-read while connected.
#include "session/vehicle_manager_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "tests/app/list_text_checks.h"
#include "tests/session/core/fleet_file_fixture.h"
#include "tests/session/session_gui_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::FleetFile;
using sessiontest::ClickButton;
using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;
using sessiontest::ModalScript;
using sessiontest::SaveScreenshot;

using Rows = std::vector<std::vector<std::string>>;

// Runs the dialog over three vehicles in a database file. The live ModalScript answers message
// boxes, while the manager dialog itself gets wxID_NONE unless a test sets onDialog, and so really
// runs.
class VehicleManagerDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_TRUE(file_.Open(manager_));
        settings_.Reset("test_settings");
        // The global points at a member of this fixture, so TearDown must clear it before the
        // member is destroyed.
        SetGlobalSettings(&settings_);
        VehicleManagerContext context;
        // Keeps only the type of each command the manager posts, in order, which is enough to tell
        // a vehicle selection from a VIN read.
        context.postCommand = [this](const wxEvent& command) {
            commands_.push_back(command.GetEventType());
        };
        manager_.SetContext(context);
        // Added out of order: the list sorts by year, make, model and type.
        tern_ = AddFleetVehicle(manager_, {"2010", "Marlin", "Tern", "GT", "Ann Lee"});
        sable_ = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX", "O'Brien",
                                            "1HGCM82633A004352"});
        egret_ = AddFleetVehicle(manager_, {"2010", "Kestrel", "Egret", "Wagon"});
        // Only this vehicle gets a diagnostic time, so the other two show "Never".
        ASSERT_EQ(kFleetOk, manager_.GetFleetDatabase().SetLastDiagnosticTime(sable_, 1));
    }
    void TearDown() override {
        if (dialog_ != nullptr) {
            dialog_->Hide();
            dialog_->Destroy();
        }
        // Without a display there is no toolkit to run, so the rest of the clean-up is left out.
        if (!HaveDisplay()) return;
        LetToolkitRun();
        SetGlobalSettings(nullptr);
        // The session is shared by the whole process and guarded by this lock. Clearing the flag
        // keeps a test that set it from leaving later ones connected.
        ObdiiScopedLock lock;
        GetObdiiSession().Connected = false;
    }
    VehicleManagerDialog* Open() {
        dialog_ =
            new VehicleManagerDialog(manager_, nullptr, VehicleManagerDialog::ID_DIALOG,
                                     "Vehicle Manager", wxDefaultPosition, wxSize(400, 300),
                                     wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);
        return dialog_;
    }
    // Runs the dialog modally with the steps done inside its loop; -7 when they did not end it.
    int RunModal(std::function<void()> steps) {
        // stillOpen_ tells a dialog that was ended from outside apart from one that its steps
        // ended.
        return sessiontest::RunModal(dialog_, std::move(steps), &stillOpen_);
    }
    // All seven cells of every row in display order, so one comparison checks sorting, columns and
    // contents together.
    Rows ListRows() const {
        Rows rows;
        wxListCtrl* list = dialog_->GetVehicleList();
        for (long row = 0; row < list->GetItemCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < 7; ++column) {
                cells.push_back(list->GetItemText(row, column).utf8_string());
            }
            rows.push_back(cells);
        }
        return rows;
    }
    void SelectRow(long row) {
        dialog_->GetVehicleList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    bool Enabled(int id) {
        // Button states are refreshed by update events that normally wait for idle time. Asking
        // for them here makes the answer reflect the row selected a moment ago.
        dialog_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog_->FindWindow(id)->IsEnabled();
    }
    // Counts the logs of the whole database, not those of one vehicle.
    int64_t LogCount() {
        IntArray keys;
        EXPECT_EQ(kFleetOk, manager_.GetFleetDatabase().GetLogFileKeyList(keys));
        return keys.Count();
    }

    // Members are destroyed in reverse order, so the manager goes before the file its database was
    // opened on.
    FleetFile file_;
    VehicleManager manager_;
    GlobalSettings settings_;
    ModalScript script_;
    std::vector<wxEventType> commands_;
    VehicleManagerDialog* dialog_ = nullptr;
    bool stillOpen_ = false;
    // -1 is also the key the dialog reports when no row is highlighted, so it cannot be mistaken
    // for a vehicle that was added.
    int32_t tern_ = -1, sable_ = -1, egret_ = -1;
};

TEST_F(VehicleManagerDialogTest, ListsEveryVehicleInOrderWithTheSelectedOneHighlighted) {
    // Selected before the dialog is opened, since the opening highlight comes from the manager's
    // selection.
    manager_.SelectVehicle(egret_);
    Open();
    wxListCtrl* list = dialog_->GetVehicleList();
    const char* const titles[] = {
        "Year", "Make", "Model", "Type", "VIN", "Owner Name", "Last Diagnostic Time"};
    const int widths[] = {40, 85, 100, 150, 120, 150, 150};
    ASSERT_EQ(7, list->GetColumnCount());
    for (int column = 0; column < 7; ++column) {
        wxListItem item;
        // The mask asks GetColumn for the heading text; without it the text would not be filled
        // in.
        item.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(column, item));
        EXPECT_EQ(titles[column], item.GetText().utf8_string());
        // The written width, or wider where the heading or a row needs more.
        EXPECT_LE(widths[column], list->GetColumnWidth(column));
    }
    // Every column side by side: the last one is not behind a scroll bar.
    listtest::ExpectColumnsShowTheirTexts(list, true);
    // Formatted by the manager rather than written out here. The next check is needed because the
    // row comparison would also pass if both sides said "Never".
    const std::string sableTime = manager_.FormatLastDiagnosticTime(sable_).utf8_string();
    EXPECT_NE("Never", sableTime);
    // The year decides first, then the make: of the two from 2010, Kestrel comes before Marlin.
    // The VIN column stands before the owner, the reverse of the order in which AddFleetVehicle
    // takes them.
    EXPECT_EQ((Rows{{"2004", "Kestrel", "Sable", "LX", "1HGCM82633A004352", "O'Brien", sableTime},
                    {"2010", "Kestrel", "Egret", "Wagon", "", "", "Never"},
                    {"2010", "Marlin", "Tern", "GT", "", "Ann Lee", "Never"}}),
              ListRows());
    EXPECT_EQ(egret_, dialog_->GetHighlightedVehicleKey());
    EXPECT_EQ(1, list->GetSelectedItemCount());
    // The highlighted row also has the focus, so the arrow keys start from it.
    EXPECT_TRUE(list->GetItemState(1, wxLIST_STATE_FOCUSED) & wxLIST_STATE_FOCUSED);
    const int ids[] = {VehicleManagerDialog::ID_NEW_VEHICLE,
                       VehicleManagerDialog::ID_REMOVE_VEHICLE,
                       VehicleManagerDialog::ID_VEHICLE_SETTINGS, wxID_OK, wxID_CANCEL};
    // With a row highlighted every button is usable; the next test covers the state without one.
    for (int id : ids) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    const std::string png = SaveScreenshot(dialog_, "vehicle_manager_dialog.png");
    EXPECT_FALSE(png.empty());
}

TEST_F(VehicleManagerDialogTest, WithoutARowTheButtonsThatNeedOneAreDisabled) {
    Open();  // nothing selected in the manager: nothing highlighted
    EXPECT_EQ(-1, dialog_->GetHighlightedVehicleKey());
    EXPECT_EQ(3, dialog_->GetVehicleList()->GetItemCount());
    EXPECT_TRUE(Enabled(VehicleManagerDialog::ID_NEW_VEHICLE));
    EXPECT_TRUE(Enabled(wxID_CANCEL));
    EXPECT_FALSE(Enabled(VehicleManagerDialog::ID_REMOVE_VEHICLE));
    EXPECT_FALSE(Enabled(VehicleManagerDialog::ID_VEHICLE_SETTINGS));
    EXPECT_FALSE(Enabled(wxID_OK));
    // Selecting a row is enough to enable OK, without opening the dialog again.
    SelectRow(2);
    EXPECT_TRUE(Enabled(wxID_OK));
    EXPECT_EQ(tern_, dialog_->GetHighlightedVehicleKey());
}

TEST_F(VehicleManagerDialogTest, RemovingTheSelectedVehicleRefusesCancelUntilAnotherIsChosen) {
    // The log belongs to the vehicle about to be removed. The lambda is called on the spot and
    // only keeps the variable that AddLogFile needs out of the rest of the test.
    ASSERT_EQ(kFleetOk, [&] {
        uint32_t log = 0;
        return manager_.GetFleetDatabase().AddLogFile(log, sable_, "run", 1, "", 3, "abc");
    }());
    manager_.SelectVehicle(sable_);
    Open();
    // No to the first question: nothing is deleted.
    script_.messageAnswers = {wxID_NO};
    const int result = RunModal([&] {
        ClickButton(dialog_, VehicleManagerDialog::ID_REMOVE_VEHICLE);
        // A No ends the removal after one question; the second question is not reached.
        EXPECT_EQ(3, dialog_->GetVehicleList()->GetItemCount());
        // Yes, then No to deleting the stored data: the vehicle goes, its log stays.
        script_.messageAnswers = {wxID_YES, wxID_NO};
        ClickButton(dialog_, VehicleManagerDialog::ID_REMOVE_VEHICLE);
        // The manager's selected vehicle is no longer in the database, so Cancel is refused with
        // an error box. The answers have run out by then, so that box gets wxID_OK.
        ClickButton(dialog_, wxID_CANCEL);
        EXPECT_TRUE(dialog_->IsModal());
        SaveScreenshot(dialog_, "vehicle_manager_removed.png");
    });
    // The value RunModal ends a dialog with, which confirms that Cancel did not close it.
    EXPECT_EQ(-7, result);
    EXPECT_TRUE(stillOpen_);
    // One question from the refused removal, two from the accepted one, and the error from Cancel.
    // Index 1 repeats the first question, so the texts are checked at 0, 2 and 3.
    ASSERT_EQ(4u, script_.messages.size());
    EXPECT_EQ("Confirm", script_.messages[0].caption);
    EXPECT_EQ(
        "Are you sure you want to permanently remove this vehicle from the database?\n\nDoing this "
        "will delete all vehicle specific information.\n",
        script_.messages[0].text);
    EXPECT_TRUE(script_.messages[0].style & wxYES_NO);
    EXPECT_EQ(
        "Would you also like to delete all data associated with this vehicle such as stored log "
        "files, vehicle reports, etc.?\n",
        script_.messages[2].text);
    EXPECT_EQ("Error", script_.messages[3].caption);
    EXPECT_EQ("You must select a vehicle!", script_.messages[3].text);
    EXPECT_TRUE(script_.messages[3].style & wxICON_ERROR);
    EXPECT_EQ((Rows{{"2010", "Kestrel", "Egret", "Wagon", "", "", "Never"},
                    {"2010", "Marlin", "Tern", "GT", "", "Ann Lee", "Never"}}),
              ListRows());
    // Removing the highlighted row does not move the highlight to a neighbour.
    EXPECT_EQ(-1, dialog_->GetHighlightedVehicleKey());
    EXPECT_EQ(sable_, manager_.GetSelectedVehicleKey());  // deleting leaves the selection
    // The log outlives its vehicle because the second question was answered No.
    EXPECT_EQ(1, LogCount());
}

TEST_F(VehicleManagerDialogTest, RemovingWithItsDataDeletesTheStoredLogsAndCancelThenEnds) {
    uint32_t log = 0;
    // This log belongs to the vehicle in row 2, while a different one is selected in the manager.
    ASSERT_EQ(kFleetOk, manager_.GetFleetDatabase().AddLogFile(log, tern_, "run", 1, "", 3, "abc"));
    manager_.SelectVehicle(sable_);
    Open();
    script_.messageAnswers = {wxID_YES, wxID_YES};
    const int result = RunModal([&] {
        // Moves the highlight from sable_ to tern_, so the removal has to follow the list and not
        // the manager's selection.
        SelectRow(2);
        ClickButton(dialog_, VehicleManagerDialog::ID_REMOVE_VEHICLE);
        ClickButton(dialog_, wxID_CANCEL);
    });
    // Unlike in the test before, the selected vehicle still exists, so Cancel is accepted and ends
    // the dialog.
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_EQ(0, LogCount());
    EXPECT_EQ(2, dialog_->GetVehicleList()->GetItemCount());
    // Just the two removal questions; an error box from Cancel would make it three.
    EXPECT_EQ(2u, script_.messages.size());
}

TEST_F(VehicleManagerDialogTest, ADoubleClickChoosesTheRowsVehicle) {
    Open();
    const int result = RunModal([&] {
        SelectRow(2);
        // The list reports a double click as an activated item. The event is sent by hand, so the
        // row index has to be filled in to match the selected row.
        wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, VehicleManagerDialog::ID_VEHICLE_LIST);
        activated.SetEventObject(dialog_->GetVehicleList());
        activated.m_itemIndex = 2;
        dialog_->GetVehicleList()->GetEventHandler()->ProcessEvent(activated);
    });
    EXPECT_EQ(wxID_OK, result);
    EXPECT_EQ(tern_, dialog_->GetChosenVehicleKey());
}

TEST_F(VehicleManagerDialogTest, ChoosingWhileConnectedRereadsTheVinOnlyWhenAsked) {
    {
        ObdiiScopedLock lock;
        GetObdiiSession().Connected = true;
    }
    // ShowVehicleManager creates its dialog itself, so the test can only reach it through the
    // hook. The clicks are queued and wxID_NONE lets the dialog open, so they run inside its modal
    // loop and choose row 0, sable_.
    script_.onDialog = [](wxDialog* dialog) {
        auto* list = dynamic_cast<VehicleManagerDialog*>(dialog);
        if (list == nullptr) return static_cast<int>(wxID_NONE);
        list->CallAfter([list] {
            list->GetVehicleList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            ClickButton(list, wxID_OK);
        });
        return static_cast<int>(wxID_NONE);
    };
    for (bool reread : {false, true}) {
        // Each round looks at its own commands. In the second round sable_ is already selected,
        // and choosing it again must still post the selection.
        commands_.clear();
        manager_.ShowVehicleManager(reread);
        EXPECT_EQ(sable_, manager_.GetSelectedVehicleKey());
        ASSERT_FALSE(commands_.empty());
        EXPECT_EQ(EVT_CMD_SELECT_VEHICLE, commands_.front());
        // True in both rounds only if the VIN read comes last when asked for and is not last
        // otherwise. It follows the selection, which is checked as the first command.
        EXPECT_EQ(reread, commands_.back() == EVT_CMD_READ_VIN) << reread;
    }
    // Not connected: no re-read even when asked.
    {
        ObdiiScopedLock lock;
        GetObdiiSession().Connected = false;
    }
    commands_.clear();
    manager_.ShowVehicleManager(true);
    EXPECT_NE(EVT_CMD_READ_VIN, commands_.back());
}

TEST_F(VehicleManagerDialogTest, CancelWithAValidSelectionSelectsNothingNew) {
    manager_.SelectVehicle(tern_);
    // Drops whatever the selection above posted, so that what remains afterwards comes from the
    // dialog alone.
    commands_.clear();
    script_.onDialog = [](wxDialog* dialog) {
        auto* list = dynamic_cast<VehicleManagerDialog*>(dialog);
        if (list == nullptr) return static_cast<int>(wxID_NONE);
        // Queued for the dialog's own loop, as in the test before, but pressing Cancel without
        // touching the list.
        list->CallAfter([list] { ClickButton(list, wxID_CANCEL); });
        return static_cast<int>(wxID_NONE);
    };
    manager_.ShowVehicleManager(true);
    // Cancel does not even post the existing selection again.
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(tern_, manager_.GetSelectedVehicleKey());
    // tern_ is still in the database, so Cancel goes through without the error that asks for a
    // vehicle.
    EXPECT_TRUE(script_.messages.empty());
}

}  // namespace
