// The log manager dialog and the data-import wizard in the running program: opened by their
// commands over the main frame, driven from inside their modal loops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/modalhook.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_worker.h"
#include "mainframe/kestrix_frame.h"
#include "lib/fleetdb/fleetdb.h"
#include "logging/data_import_wizard.h"
#include "logging/log_file_manager_dialog.h"
#include "session/connection_prompt_dialogs.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"

namespace {

using logfiletest::Utf8;

constexpr uint64_t kLogManagerStart = 1700000000000ull;

// Cancels each connection question at once, so that no prompt of this kind holds up a test waiting
// for a user.
class QuietConnectionPrompts : public ConnectionPrompts {
public:
    void ShowConnectionMessage(wxWindow*) override {}
    int ShowConnectPrompt(wxWindow*) override { return wxID_CANCEL; }
};

// The rename answer is read from newName when the dialog asks, so a test sets it before it clicks
// Rename. Deletion is declined, which keeps the stored records in place.
class RenameQuestions : public LogManagerQuestions {
public:
    wxString AskNewName(wxWindow*, const wxString&) override {
        return wxString::FromUTF8(newName.c_str());
    }
    bool ConfirmDelete(wxWindow*) override { return false; }
    std::string newName;
};

// Runs the action inside the next modal loop of a dialog of the given class; the action ends
// the loop when it has not ended it itself.
class InsideModal : public wxModalDialogHook {
public:
    // Registration lasts as long as the object, so it must be created before the command that
    // opens the dialog and outlive that command: the queued action uses this object.
    InsideModal(std::function<void(wxDialog*)> action) : action_(std::move(action)) { Register(); }
    ~InsideModal() override { Unregister(); }
    int entered = 0;

protected:
    // wxWidgets calls this before the dialog's modal loop starts. Returning wxID_NONE lets the
    // dialog open as usual, and CallAfter defers the action until the loop handles events.
    int Enter(wxDialog* dialog) override {
        // Later dialogs are counted but left alone, so entered == 1 also proves that no second
        // modal dialog opened.
        if (entered++ > 0) return wxID_NONE;
        dialog->CallAfter([this, dialog] {
            PumpWindowEvents();
            action_(dialog);
            // Also reached when a failed ASSERT returns early from the action. Without it the loop
            // would go on and the command that opened the dialog would not return.
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog*)> action_;
};

// ProcessEvent runs the handlers before it returns, so the caller can check the effect of the
// click on its next line. The dialog must hold a child with this id.
void LogManagerClick(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

// Clears the other rows as well as setting the wanted one: with three rows and item 1, rows 0 and
// 2 are deselected and row 1 is selected.
void SelectOnly(wxListCtrl* list, long item) {
    for (long i = 0; i < list->GetItemCount(); ++i) {
        list->SetItemState(i, i == item ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
}

// Runs the frame on a fleet database that already holds one vehicle. The vehicle's key goes into
// the settings before the frame is initialized, and SetUp ends by checking that the frame selected
// it.
class MainFrameLogManagerTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/tmp/frame_log_manager.XXXXXX"));
        settings_->SetAutoSaveNewLogFiles(false);
        {
            // The inner scope destroys this database object before the frame is created and works
            // with the same fleet data.
            FleetDatabase db;
            ASSERT_EQ(0, db.Open(BaseString(FleetPath().c_str()),
                                 kFleetOpenCreate | kFleetOpenUpgrade));
            vehicleKey_ = logfiletest::AddFleetVehicle(db, "");
        }
        settings_->SetLastSelectedVehicleKey(vehicleKey_);
        // The dialog's questions go to a member of this fixture, so TearDown resets the pointer
        // before the member is destroyed.
        SetLogManagerQuestions(&questions_);
        NewFrame(&notices_);
        ShowFrame();
        frame_->Initialize();
        PumpWindowEvents(true);
        ASSERT_NE(nullptr, frame_->GetVehicleManager());
        ASSERT_EQ(vehicleKey_, frame_->GetVehicleManager()->GetSelectedVehicleKey());
    }
    void TearDown() override {
        EndProgram([] { SetLogManagerQuestions(nullptr); });
    }
    LogFileManager& Manager() { return frame_->GetLogFileManager(); }
    // Reads the name from the database record, not from the log manager's current name, so it
    // shows what a save really stored.
    std::string StoredName(int32_t key) {
        uint32_t vehicle = 0;
        BaseString name, comment;
        uint64_t time = 0, size = 0;
        EXPECT_EQ(0, frame_->GetVehicleManager()->GetLogFileInfo(
                         static_cast<uint32_t>(key), vehicle, name, time, comment, size));
        return name.c_str();
    }

    QuietCommandPrompts prompts_;
    RenameQuestions questions_;
    QuietConnectionPrompts notices_;
    int32_t vehicleKey_ = -1;
};

TEST_F(MainFrameLogManagerTest, RenamingTheCurrentLogsRecordChangesTheTitleAndSurvivesASave) {
    logfiletest::RecordSampleLog(Manager().GetLogFile(), 20, kLogManagerStart);
    ASSERT_TRUE(Manager().SaveLogFileToDatabase(-1, "Morning", vehicleKey_));
    // The record's key is read back after the save, to find the same record again once its name
    // has changed.
    const int32_t key = Manager().GetLogFileKey();
    EXPECT_NE(wxNOT_FOUND, frame_->GetTitle().Find("Morning"));

    questions_.newName = "Coast road";
    std::string title, rows, shownTitle;
    int id = 0;
    InsideModal user([&](wxDialog* dialog) {
        id = dialog->GetId();
        shownTitle = Utf8(dialog->GetTitle());
        auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(kLogManagerListId));
        // Inside the lambda a failed ASSERT leaves only the lambda. The test itself goes on, and
        // its checks then fail on the values left unset.
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(1, list->GetItemCount());
        SelectOnly(list, 0);
        LogManagerClick(dialog, kLogManagerRenameId);
        rows = Utf8(list->GetItemText(0, 0));
        // Taken while the dialog is still open: the title must follow the rename itself, not the
        // closing of the dialog.
        title = Utf8(frame_->GetTitle());
        LogManagerClick(dialog, wxID_CANCEL);
    });
    // Returns only after the modal loop has ended, so the values captured by the action are ready
    // for the checks below.
    frame_->ProcessMenuCommand(kCmdOpenLogFile);
    EXPECT_EQ(1, user.entered);
    EXPECT_EQ(kLogManagerDialogId, id);
    EXPECT_EQ("Log File Manager", shownTitle);
    EXPECT_EQ("Coast road", rows);
    EXPECT_NE(std::string::npos, title.find("Coast road")) << title;
    EXPECT_EQ("Coast road", Utf8(Manager().GetFileName()));

    // Gives the Save a change to write. Were the old name written back with it, the record would
    // read "Morning" again.
    Manager().GetLogFile().SetNotes("changed");
    frame_->ProcessMenuCommand(kCmdSaveLogFile);
    PumpWindowEvents();
    EXPECT_FALSE(Manager().IsModified());
    EXPECT_EQ("Coast road", StoredName(key)) << "the Save kept the new name";
}

TEST_F(MainFrameLogManagerTest, LoadFromTheLogFileManagerOpensTheRecordAsTheCurrentLog) {
    logfiletest::RecordSampleLog(Manager().GetLogFile(), 20, kLogManagerStart);
    ASSERT_TRUE(Manager().SaveLogFileToDatabase(-1, "Morning", vehicleKey_));
    const int32_t key = Manager().GetLogFileKey();
    // Empties the current log first, so that the 20 frames found at the end can only have come
    // from the stored record.
    frame_->ProcessMenuCommand(kCmdNewLogFile);
    PumpWindowEvents();
    ASSERT_EQ(0u, Manager().GetLogFile().GetFrameCount());

    bool endedByLoad = false;
    InsideModal user([&](wxDialog* dialog) {
        auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(kLogManagerListId));
        ASSERT_NE(nullptr, list);
        SelectOnly(list, 0);
        LogManagerClick(dialog, kLogManagerLoadId);
        // Must be checked inside the action: afterwards InsideModal would end a dialog that is
        // still open, and Load's own ending with wxID_OK could not be told apart.
        endedByLoad = !dialog->IsModal() && dialog->GetReturnCode() == wxID_OK;
    });
    frame_->ProcessMenuCommand(kCmdLogFileManager);
    EXPECT_TRUE(endedByLoad);
    EXPECT_EQ(20u, Manager().GetLogFile().GetFrameCount());
    EXPECT_TRUE(Manager().IsInDatabase());
    EXPECT_EQ(key, Manager().GetLogFileKey());
    EXPECT_EQ("Morning", Utf8(Manager().GetFileName()));
}

TEST_F(MainFrameLogManagerTest, DataImportOpensTheWizardOverTheFrameAndCancelPostsNothing) {
    // No worker takes the queue, so that what the wizard posts stays in it.
    ASSERT_TRUE(apptest::StopWorker());
    ASSERT_TRUE(apptest::WaitForWorkerThreadGone());
    // Drops what was queued before the wizard opens, once the worker is gone, so the last check
    // sees only commands posted from here on.
    apptest::TakeQueuedCommands();
    wxWindow* parent = nullptr;
    std::string className;
    InsideModal user([&](wxDialog* dialog) {
        parent = dialog->GetParent();
        className = Utf8(dialog->GetClassInfo()->GetClassName());
        LogManagerClick(dialog, wxID_CANCEL);
    });
    frame_->ProcessMenuCommand(kCmdDataImport);
    EXPECT_EQ(1, user.entered);
    EXPECT_EQ(frame_, parent);
    EXPECT_EQ("DataImportWizard", className);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
}

}  // namespace
