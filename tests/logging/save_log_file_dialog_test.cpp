/*
 * Tests the Save Log File dialog on its own and then as part of the manager's Save As. Since the
 * dialog runs modally, a hook object plays the user: it queues its actions when the dialog opens,
 * records what was shown, types, and presses the chosen button. The name comes back through the
 * caller's string, while changed notes go straight into the current log, which is found through a
 * global pointer. The tests therefore have to set that pointer before notes can be stored and
 * clear it before the manager is gone.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "lib/fleetdb/fleetdb.h"
#include "logging/core/log_file_manager.h"
#include "logging/save_log_file_dialog.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"

namespace {

using apptest::Utf8;

// Gives null if the dialog has no such child or it is not a text control; callers use the result
// unchecked.
wxTextCtrl* NameField(wxWindow* dialog) {
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(SaveLogFileDialog::kNameFieldId));
}

wxTextCtrl* NotesField(wxWindow* dialog) {
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(SaveLogFileDialog::kNotesFieldId));
}

// Runs the update-UI handlers at once instead of waiting for idle time, so a name changed just
// before is taken into account.
bool SaveEnabled(wxWindow* dialog) {
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dialog->FindWindow(wxID_OK)->IsEnabled();
}

// The event goes directly to the dialog's handler, with the button as its source, and is processed
// before this returns.
void SaveClick(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

// Stands in for the user: the dialog is shown for a moment (and once photographed), its name
// replaced, and the button pressed; its result is what ShowModal answers.
class SaveDialogUser : public wxModalDialogHook {
public:
    // The hook is active from here until the object is destroyed, so each test case creates its
    // own user just before showing a dialog.
    SaveDialogUser() { Register(); }
    ~SaveDialogUser() override { Unregister(); }
    // Always replaces the name, even when left empty, whereas the notes are touched only if
    // typeNotes is set.
    std::string typed;
    bool typeNotes = false;
    std::string notesTyped;
    std::string shownNotes;
    // An instance that is not told otherwise cancels, so the modal loop still ends.
    int button = wxID_CANCEL;
    std::string screenshot;
    std::string shownName, title;
    bool selectedAll = false;

protected:
    // The user acts from inside the modal loop, as the toolkit's own handlers expect.
    int Enter(wxDialog* dialog) override {
        // Queued, because the loop has not started yet at this point. Capturing this is possible
        // since the user object outlives the ShowModal call.
        dialog->CallAfter([this, dialog] { Act(dialog); });
        return wxID_NONE;
    }
    // Reads the initial name, selection and notes before replacing them, since the tests compare
    // what the dialog first offered. The click comes last because it ends the dialog.
    void Act(wxDialog* dialog) {
        PumpWindowEvents();
        title = Utf8(dialog->GetTitle());
        wxTextCtrl* field = NameField(dialog);
        shownName = Utf8(field->GetValue());
        long from = 0, to = 0;
        field->GetSelection(&from, &to);
        // True when the selection runs from the start to the last position; an empty field also
        // satisfies this, with 0 at both ends.
        selectedAll = from == 0 && to == field->GetLastPosition();
        if (!screenshot.empty()) {
            EXPECT_TRUE(SaveWindowScreenshot(dialog, screenshot));
        }
        // ChangeValue sends no text event, unlike SetValue.
        field->ChangeValue(wxString::FromUTF8(typed.c_str()));
        wxTextCtrl* notes = NotesField(dialog);
        shownNotes = Utf8(notes->GetValue());
        if (typeNotes) notes->ChangeValue(wxString::FromUTF8(notesTyped.c_str()));
        SaveClick(dialog, button);
    }
    void Exit(wxDialog*) override {}
};

class SaveLogFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ORV_NEED_DISPLAY(); }
};

// The first half uses a modeless dialog to look at the button states: one character is enough to
// enable Save. The second half runs the modal function once for each button and compares its
// result and the name it leaves behind.
TEST_F(SaveLogFileDialogTest, SaveNeedsANameAndEachButtonGivesItsResult) {
    SaveLogFileDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, SaveLogFileDialog::kDialogId, "Save Log File", ""));
    dialog.Show();
    PumpWindowEvents();
    EXPECT_EQ("dialog", Utf8(dialog.GetName()));
    EXPECT_FALSE(SaveEnabled(&dialog)) << "an untitled log's empty name";
    NameField(&dialog)->ChangeValue("R");
    EXPECT_TRUE(SaveEnabled(&dialog));
    EXPECT_TRUE(dialog.FindWindow(SaveLogFileDialog::kSaveToFileId)->IsEnabled());
    EXPECT_EQ("Save To &File",
              Utf8(dynamic_cast<wxButton*>(dialog.FindWindow(SaveLogFileDialog::kSaveToFileId))
                       ->GetLabel()));
    dialog.Hide();

    // The last column is the caller's string afterwards. Only Save passes the typed name back;
    // Save To File and Cancel leave "Morning run" in place.
    const struct {
        const char* name;
        int button;
        int result;
        const char* after;
    } cases[] = {
        {"Save", wxID_OK, wxID_OK, "Evening run"},
        {"Save To File", SaveLogFileDialog::kSaveToFileId, SaveLogFileDialog::kSaveToFileId,
         "Morning run"},
        {"Cancel", wxID_CANCEL, wxID_CANCEL, "Morning run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDialogUser user;
        user.typed = "Evening run";
        user.button = c.button;
        if (c.button == wxID_OK) user.screenshot = "save_log_file_dialog.png";
        wxString name = "Morning run";
        EXPECT_EQ(c.result, ShowSaveLogFileDialog(nullptr, name));
        EXPECT_EQ("Save Log File", user.title);
        EXPECT_EQ("Morning run", user.shownName);
        EXPECT_TRUE(user.selectedAll);
        EXPECT_EQ(c.after, Utf8(name));
    }
}

// The notes: Save and Save To File store changed notes in the current log (marking it
// modified), Save without a change and Cancel leave notes and flag alone.
TEST_F(SaveLogFileDialogTest, ChangedNotesAreStoredBySaveAndSaveToFileOnly) {
    LogFileManager manager;
    // The dialog function is given no manager, so it reaches the log to store notes in through
    // this global.
    SetCurrentLogFile(&manager.GetLogFile());
    const struct {
        const char* name;
        int button;
        bool typeNotes;
        const char* notesAfter;
        bool modified;
    } cases[] = {
        {"Save To File, changed", SaveLogFileDialog::kSaveToFileId, true, "New notes", true},
        {"Save, changed", wxID_OK, true, "New notes", true},
        {"Save, unchanged", wxID_OK, false, "Old notes", false},
        {"Cancel, changed", wxID_CANCEL, true, "Old notes", false},
        {"Save To File, unchanged", SaveLogFileDialog::kSaveToFileId, false, "Old notes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the same notes and a clear flag, so their order does not
        // matter. The flag is cleared after the notes are set so that setting them cannot leave it
        // on.
        manager.GetLogFile().SetNotes("Old notes");
        manager.SetModified(false);
        SaveDialogUser user;
        user.typed = "Trip";
        user.button = c.button;
        user.typeNotes = c.typeNotes;
        user.notesTyped = "New notes";
        // The same text as the typed name, which leaves the notes as the only difference between
        // cases.
        wxString name = "Trip";
        ShowSaveLogFileDialog(nullptr, name, manager.GetLogFile().GetNotes());
        EXPECT_EQ("Old notes", user.shownNotes);
        EXPECT_EQ(c.notesAfter, Utf8(manager.GetLogFile().GetNotes()));
        EXPECT_EQ(c.modified, manager.IsModified());
    }
    // The manager is local, so the pointer to its log is withdrawn before it is destroyed.
    SetCurrentLogFile(nullptr);
}

// The real dialog behind the log-file manager's Save As.
class DialogLogPrompts : public logfiletest::ScriptedLogPrompts {
public:
    explicit DialogLogPrompts(LogFileManager& manager) : manager_(manager) {}
    // Translates the dialog's result into the codes the manager expects; a result other than the
    // two save buttons counts as a cancel.
    int ShowSaveLogDialog(wxString& name, const wxString& notes) override {
        switch (ShowSaveLogFileDialog(nullptr, name, notes)) {
            case wxID_OK: return kLogDialogOk;
            case SaveLogFileDialog::kSaveToFileId: return kLogDialogSaveToFile;
            default: return kLogDialogCancel;
        }
    }
    // Notes what the log held when the file chooser came.
    bool ChooseLogFile(const FrameFileDialogDef& def, const wxString& defaultName, wxWindow* parent,
                       wxString& path) override {
        // Recorded before the scripted chooser answers, so the entry shows the log as it was on
        // arrival, for example "notes at the chooser: Filed notes (modified)".
        asked.push_back("notes at the chooser: " + Utf8(manager_.GetLogFile().GetNotes()) +
                        (manager_.IsModified() ? " (modified)" : ""));
        return ScriptedLogPrompts::ChooseLogFile(def, defaultName, parent, path);
    }

private:
    LogFileManager& manager_;
};

class DialogLogHost : public logfiletest::RecordingLogHost {
public:
    explicit DialogLogHost(LogFileManager& manager) : dialogPrompts(manager) {}
    // Replaces the scripted save prompt with the real dialog, while the file chooser is still
    // answered from the script.
    LogFilePrompts& Prompts() override { return dialogPrompts; }
    DialogLogPrompts dialogPrompts;
};

// Runs Save As twice on the same untitled log: first towards a file, where the chooser is
// cancelled, then into the database. The first round's notes stay in the log, and so the second
// dialog has to offer them.
TEST_F(SaveLogFileDialogTest, SaveAsThroughTheDialogStoresANewRecordOrGoesToTheFileChooser) {
    char pattern[] = "/tmp/save_log_dialog.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    GlobalSettings settings;
    settings.Reset("test_settings");
    SetGlobalSettings(&settings);
    FleetDatabase fleet;
    ASSERT_EQ(0, fleet.Open(BaseString((folder + "/fleet.db").c_str()),
                            kFleetOpenCreate | kFleetOpenUpgrade));
    const int32_t vehicle = logfiletest::AddFleetVehicle(fleet, "");
    ASSERT_NE(kNoVehicleKey, vehicle);
    {
        // The inner scope destroys the host and the manager before the database they use is
        // closed.
        LogFileManager manager;
        DialogLogHost host(manager);
        host.fleet = &fleet;
        host.selectedVehicle = vehicle;
        manager.SetHost(&host);
        SetCurrentLogFile(&manager.GetLogFile());
        logfiletest::RecordSampleLog(manager.GetLogFile(), 6, 1700000000000ull);
        manager.GetLogFile().SetNotes("Old notes");

        // Save To File: the notes are in the log, and it is modified, before the chooser.
        manager.SetModified(false);
        {
            SaveDialogUser user;
            user.typed = "Evening";
            user.button = SaveLogFileDialog::kSaveToFileId;
            user.typeNotes = true;
            user.notesTyped = "Filed notes";
            EXPECT_FALSE(manager.SaveLogFileAs()) << "the chooser is cancelled";
            EXPECT_EQ("notes at the chooser: Filed notes (modified)",
                      host.dialogPrompts.asked.at(0));
        }

        // Save: a new record with the dialog's name under the selected vehicle (untitled log).
        {
            SaveDialogUser user;
            user.typed = "Evening run";
            user.button = wxID_OK;
            user.typeNotes = true;
            user.notesTyped = "Stored notes";
            user.screenshot = "save_log_file_dialog_notes.png";
            ASSERT_TRUE(manager.SaveLogFileAs());
            EXPECT_EQ("Filed notes", user.shownNotes);
        }
        // The record is read back from the database by the manager's new key, which checks what
        // was really stored and not just what the manager remembers.
        const int32_t key = manager.GetLogFileKey();
        uint32_t storedVehicle = 0;
        BaseString name, comment;
        uint64_t time = 0, size = 0;
        ASSERT_EQ(0, fleet.GetLogFileInfo(key, storedVehicle, name, time, comment, size));
        EXPECT_STREQ("Evening run", name.c_str());
        EXPECT_STREQ("Stored notes", comment.c_str());
        EXPECT_EQ(static_cast<uint32_t>(vehicle), storedVehicle);
        EXPECT_EQ("Evening run", Utf8(manager.GetFileName()));
        // Storing the record clears the flag that the edited notes had set.
        EXPECT_FALSE(manager.IsModified());
        // Both links are cut while the objects at each end still exist.
        SetCurrentLogFile(nullptr);
        manager.SetHost(nullptr);
    }
    fleet.Close();
    SetGlobalSettings(nullptr);
    apptest::DiscardConsoleMessages();
    EXPECT_EQ(0, system(("rm -rf '" + folder + "'").c_str()));
}

}  // namespace
