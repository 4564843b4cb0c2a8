// The script list under a display: the stored script PIDs listed, the buttons that need a
// selection, New, Delete and Edit on the entry's own record, Export and Import of PID script
// files with their prompts and error boxes, and what Close and leaving without it store.
#include "settings/script_list_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stc/stc.h>

#include "app/core/obdii_messages.h"
#include "settings/core/global_settings.h"
#include "settings/script_editor_dialog.h"
#include "settings/scripts/pid_script_file.h"
#include "tests/base/xml/xml_test_fixture.h"
#include "tests/resources/gui_test_fixture.h"
#include "tests/settings/script_dialogs_fixture.h"

namespace {

using scripttest::FindModal;
using scripttest::ScriptRecord;

const long kListStyle = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER;

// The helpers read three different places: Entries the ids in the list box, Names the records the
// dialog works on, and StoredIds the settings. A test compares them to tell a change inside the
// dialog from one that was stored.
class ScriptListDialogTest : public scripttest::ScriptDialogTest {
protected:
    void Store(const std::vector<PidScriptInfo>& records) {
        // Replaces what is stored, so a test knows the exact list. It has to run before the dialog
        // is made, because the dialog is expected to show the stored scripts from the start.
        settings_.ClearPidScripts();
        for (const PidScriptInfo& record : records) settings_.AddPidScript(record);
    }
    ScriptListDialog* MakeDialog() {
        auto* dialog = new ScriptListDialog(window_, ScriptListDialog::kDialogId, "Script List",
                                            wxDefaultPosition, wxSize(400, 300), kListStyle);
        dialog->SetPrompts(&prompts_);
        return dialog;
    }
    std::vector<std::string> Entries(ScriptListDialog* dialog) {
        std::vector<std::string> entries;
        for (const wxString& entry : dialog->GetList()->GetStrings()) {
            entries.push_back(entry.ToStdString(wxConvUTF8));
        }
        return entries;
    }
    static std::vector<std::string> Names(const PidScriptInfoArray& records) {
        std::vector<std::string> names;
        // Names tell records apart even when they share an id, which the tests with duplicate ids
        // depend on.
        for (const PidScriptInfo& record : records) names.push_back(record.Name.c_str());
        return names;
    }
    std::vector<std::string> StoredIds() {
        std::vector<std::string> ids;
        // Loads from the settings again on each call and so sees nothing of what an open dialog
        // has changed but not yet stored.
        for (const PidScriptInfo& record : LoadStoredPidScripts(settings_)) {
            ids.push_back(record.UniqueId.c_str());
        }
        return ids;
    }
    static bool Enabled(wxWindow* dialog, int id) {
        // Buttons switched by update events normally follow the selection at idle time. Sending
        // these events here, to the children as well, makes the state current without running the
        // event loop.
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog->FindWindow(id)->IsEnabled();
    }
    static void Select(ScriptListDialog* dialog, int index) {
        // Setting the selection from code sends no selection event, so the dialog has to look at
        // the list itself when it needs to know the entry.
        dialog->GetList()->SetSelection(index);
    }
};

typedef std::vector<std::string> Strings;

TEST_F(ScriptListDialogTest, TheStoredScriptsAreListedAndThePictureSaved) {
    // The ids are not in alphabetical order: a sorted list would put SCRIPT.000 first. The
    // expected entries below keep the stored order.
    Store({ScriptRecord("SCRIPT.BOOST", "Boost", "b"), ScriptRecord("SCRIPT.FUEL", "Fuel", "f"),
           ScriptRecord("SCRIPT.000", "Zero", "z")});
    ScriptListDialog* dialog = MakeDialog();
    EXPECT_EQ(wxString("ScriptListDialog"), dialog->GetClassInfo()->GetClassName());
    EXPECT_EQ(wxString("wxDialog"), dialog->GetClassInfo()->GetBaseClassName1());
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("ScriptListDialog"));
    EXPECT_NE(nullptr, dynamic_cast<ScriptListDialog*>(made.get()));
    EXPECT_EQ(wxString("dialog"), dialog->GetName());
    EXPECT_EQ(ScriptListDialog::kDialogId, dialog->GetId());
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(ScriptListDialog::kListId, dialog->GetList()->GetId());
    EXPECT_EQ((Strings{"SCRIPT.BOOST", "SCRIPT.FUEL", "SCRIPT.000"}), Entries(dialog));
    EXPECT_EQ((Strings{"Boost", "Fuel", "Zero"}), Names(dialog->GetRecords()));
    const struct {
        int id;
        const char* label;
    } buttons[] = {{ScriptListDialog::kNewScriptId, "New Script PID"},
                   {ScriptListDialog::kDeleteScriptId, "Delete Script PID"},
                   {ScriptListDialog::kEditScriptId, "Edit Script PID"},
                   {ScriptListDialog::kExportScriptId, "Export Selected PID"},
                   {ScriptListDialog::kImportScriptId, "Import PID"},
                   {wxID_OK, "&Close"}};
    // Starts below zero so that the first button may sit at the very top. After that each button
    // must lie lower than the one before it, in the order of the table.
    int lastY = -1;
    for (const auto& b : buttons) {
        wxWindow* button = dialog->FindWindow(b.id);
        ASSERT_NE(nullptr, dynamic_cast<wxButton*>(button)) << b.id;
        EXPECT_EQ(b.label, button->GetLabel());
        EXPECT_GT(button->GetPosition().y, lastY) << "one column, top to bottom";
        EXPECT_GT(button->GetPosition().x, dialog->GetList()->GetRect().GetRight());
        lastY = button->GetPosition().y;
    }

    // Delete, Edit and Export need a selection; New, Import and Close do not.
    for (int selected : {-1, 1}) {
        SCOPED_TRACE(selected);
        if (selected >= 0) Select(dialog, selected);
        const bool on = selected >= 0;
        EXPECT_EQ(on, Enabled(dialog, ScriptListDialog::kDeleteScriptId));
        EXPECT_EQ(on, Enabled(dialog, ScriptListDialog::kEditScriptId));
        EXPECT_EQ(on, Enabled(dialog, ScriptListDialog::kExportScriptId));
        EXPECT_TRUE(Enabled(dialog, ScriptListDialog::kNewScriptId));
        EXPECT_TRUE(Enabled(dialog, ScriptListDialog::kImportScriptId));
        EXPECT_TRUE(Enabled(dialog, wxID_OK));
    }

    dialog->Show();
    dialog->Raise();
    // Lets the dialog be painted before its picture is taken from the screen.
    Pump();
    const std::string path = OutputPath("script_list_dialog.png");
    ASSERT_TRUE(guitest::ScreenImageOf(dialog->GetScreenRect()).SaveFile(path, wxBITMAP_TYPE_PNG))
        << path;
    dialog->Destroy();
}

TEST_F(ScriptListDialogTest, NewAppendsTheFirstFreeIdWithTheDefaultRecord) {
    // The second id is in lower case, yet it must count as taken. The first New finds 000 used and
    // takes 001; the second finds 000, 001 and 002 used and takes 003.
    Store({ScriptRecord("SCRIPT.000", "a", ""), ScriptRecord("script.002", "b", "")});
    ScriptListDialog* dialog = MakeDialog();
    Click(dialog, ScriptListDialog::kNewScriptId);
    Click(dialog, ScriptListDialog::kNewScriptId);
    EXPECT_EQ((Strings{"SCRIPT.000", "script.002", "SCRIPT.001", "SCRIPT.003"}), Entries(dialog));
    // The newest entry is selected, index 3 of four, so that Edit or Delete would act on it next.
    EXPECT_EQ(3, dialog->GetList()->GetSelection());
    ASSERT_EQ(4u, dialog->GetRecords().size());
    // The new record is compared with the one the default function makes for the same id, so the
    // test needs no copy of the template.
    const PidScriptInfo made = MakeDefaultScriptPid("SCRIPT.003");
    const PidScriptInfo& last = dialog->GetRecords()[3];
    EXPECT_STREQ(made.UniqueId.c_str(), last.UniqueId.c_str());
    EXPECT_STREQ(made.Name.c_str(), last.Name.c_str());
    EXPECT_STREQ(made.PidScript.c_str(), last.PidScript.c_str());
    EXPECT_EQ(made.Priority, last.Priority);
    dialog->Destroy();
}

TEST_F(ScriptListDialogTest, EntriesOfOneIdEachEditAndDeleteTheirOwnRecord) {
    // Two records share an id, so the id alone cannot say which one is meant. The second is
    // selected below: an edit or a delete that searched by id would hit "first" instead.
    Store({ScriptRecord("SCRIPT.DUP", "first", "1"), ScriptRecord("SCRIPT.DUP", "second", "2"),
           ScriptRecord("SCRIPT.OTHER", "third", "3")});
    ScriptListDialog* dialog = MakeDialog();
    Select(dialog, 1);
    std::string shownName;
    // Has to be queued before the click on Edit, which does not return while the editor is open.
    // The function then runs inside the editor's modal loop and finds the editor there.
    dialog->CallAfter([&shownName] {
        ScriptEditorDialog* editor = FindModal<ScriptEditorDialog>();
        ASSERT_NE(nullptr, editor);
        EXPECT_EQ("Script Editor", editor->GetTitle());
        EXPECT_EQ(ScriptEditorDialog::kDialogId, editor->GetId());
        shownName = editor->GetPropertyGrid()->GetPropertyValueAsString("Name").ToStdString();
        editor->GetPropertyGrid()->SetPropertyValue("Name", "changed");
        Click(editor, wxID_OK);
    });
    Click(dialog, ScriptListDialog::kEditScriptId);
    // The editor has closed by now. The name it showed proves that it was opened on the selected
    // record and not on the first one with that id.
    EXPECT_EQ("second", shownName);
    EXPECT_EQ((Strings{"first", "changed", "third"}), Names(dialog->GetRecords()));
    EXPECT_TRUE(prompts_.texts.empty()) << "the entry's own id needs no prompt";

    // No keeps the entry; Yes deletes the selected entry's record.
    prompts_.messageAnswers = {wxNO, wxYES};
    Click(dialog, ScriptListDialog::kDeleteScriptId);
    EXPECT_EQ((Strings{"first", "changed", "third"}), Names(dialog->GetRecords()));
    // The selection is still on index 1, so "changed" goes and "first" stays, although both have
    // the same id.
    Click(dialog, ScriptListDialog::kDeleteScriptId);
    EXPECT_EQ((Strings{"first", "third"}), Names(dialog->GetRecords()));
    EXPECT_EQ((Strings{"SCRIPT.DUP", "SCRIPT.OTHER"}), Entries(dialog));
    ASSERT_EQ(2u, prompts_.messages.size());
    for (const auto& m : prompts_.messages) {
        EXPECT_EQ("Are you sure you want to delete the selected script PID?", m.text);
        EXPECT_EQ("Confirm", m.caption);
        EXPECT_EQ(wxYES_NO | wxICON_INFORMATION | wxCENTRE, m.style);
        EXPECT_EQ(dialog, m.parent);
    }
    dialog->Destroy();
}

TEST_F(ScriptListDialogTest, AnEditedIdIsKeptApartFromTheOthers) {
    Store({ScriptRecord("SCRIPT.000", "zero", ""), ScriptRecord("SCRIPT.001", "one", "")});
    ScriptListDialog* dialog = MakeDialog();
    // The cases build on each other, as both edit entry 1 of the same dialog. In the first,
    // "script.001" matches only the entry's own id, which does not count as taken. In the second,
    // "Script.000" matches entry 0 despite the letter case, so the dialog asks once and uses the
    // answer.
    const struct Case {
        const char* name;
        const char* typed;
        std::deque<std::string> answers;
        const char* entry;
        size_t prompts;
    } cases[] = {
        {"letter case only", "script.001", {}, "script.001", 0},
        {"a taken id, then a free one", "Script.000", {"SCRIPT.NEW"}, "SCRIPT.NEW", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(dialog, 1);
        // Cleared in each round, so the number of prompts belongs to one case, and the text
        // checked after the loop is the one from the last case.
        prompts_.texts.clear();
        // Where no answer is queued, an unexpected prompt also fails in the recorder, not just in
        // the count.
        prompts_.textAnswers = c.answers;
        dialog->CallAfter([&c] {
            ScriptEditorDialog* editor = FindModal<ScriptEditorDialog>();
            ASSERT_NE(nullptr, editor);
            editor->GetPropertyGrid()->SetPropertyValue("UniqueId", c.typed);
            Click(editor, wxID_OK);
        });
        Click(dialog, ScriptListDialog::kEditScriptId);
        EXPECT_EQ(c.entry, Entries(dialog)[1]);
        EXPECT_STREQ(c.entry, dialog->GetRecords()[1].UniqueId.c_str());
        // The other record must stay in its place, even when its id was the one typed.
        EXPECT_STREQ("zero", dialog->GetRecords()[0].Name.c_str());
        ASSERT_EQ(c.prompts, prompts_.texts.size());
    }
    // The prompt names the id in the spelling the user typed and offers it again as the value to
    // edit.
    EXPECT_EQ("Choose a new PID script id|The PID script id 'Script.000' has already been used.\n"
              "Please choose a new script id:|Script.000",
              prompts_.texts[0]);
    dialog->Destroy();
}

TEST_F(ScriptListDialogTest, CancelAfterEditingAndTestingLeavesTheRecord) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    const PidScriptInfo stored = MakeDefaultScriptPid("SCRIPT.000");
    Store({stored});
    ScriptListDialog* dialog = MakeDialog();
    Select(dialog, 0);
    bool tested = false;
    // The click on Edit below blocks until the editor closes, so the references taken here stay
    // valid while this runs.
    dialog->CallAfter([this, &tested] {
        ScriptEditorDialog* editor = FindModal<ScriptEditorDialog>();
        ASSERT_NE(nullptr, editor);
        editor->GetPropertyGrid()->SetPropertyValue("Name", "edited");
        editor->GetPropertyGrid()->SetPropertyValue("UniqueId", "SCRIPT.EDITED");
        editor->GetEditor()->SetText("Obdii.PidValue.English = 5;\nObdii.PidValue.Metric = 6;");
        Click(editor, ScriptEditorDialog::kTestScriptId);
        // Waits inside the editor's modal loop, because the result needs the editor to be open
        // still; Cancel follows only once the box has been shown or the wait has given up.
        tested = PumpUntil([this] { return !prompts_.messages.empty(); });
        Click(editor, wxID_CANCEL);
    });
    Click(dialog, ScriptListDialog::kEditScriptId);
    EXPECT_TRUE(tested);
    ASSERT_EQ(1u, prompts_.messages.size());
    EXPECT_EQ("Script Test Successful!", prompts_.messages[0].caption);
    // The values 5 and 6 come from the text typed into the editor, so the unsaved script was the
    // one that ran. The checks below then show that running it did not store it.
    EXPECT_EQ(0u, prompts_.messages[0].text.find("PidValue.English = 5\nPidValue.Metric = 6"));
    ASSERT_EQ(1u, dialog->GetRecords().size());
    const PidScriptInfo& record = dialog->GetRecords()[0];
    EXPECT_STREQ("SCRIPT.000", record.UniqueId.c_str());
    EXPECT_STREQ(stored.Name.c_str(), record.Name.c_str());
    EXPECT_STREQ(stored.PidScript.c_str(), record.PidScript.c_str());
    EXPECT_EQ((Strings{"SCRIPT.000"}), Entries(dialog));
    dialog->Destroy();
}

TEST_F(ScriptListDialogTest, ExportAndImportGoThroughPidScriptFiles) {
    // The name holds a character outside ASCII and the signs & and <, and the script a <, so text
    // lost or altered on the way through the file shows when it is read back.
    PidScriptInfo boost = ScriptRecord("SCRIPT.BOOST", "Ladedruck \xC3\xBC & <1>", "x < y;");
    Store({boost, ScriptRecord("SCRIPT.FUEL", "Fuel", "f")});
    ScriptListDialog* dialog = MakeDialog();

    // Export: the file dialog's path gets the extension.
    Select(dialog, 0);
    // The path is given without an extension, and the file is read back below as boost.psf.
    prompts_.fileAnswers = {Path("boost")};
    Click(dialog, ScriptListDialog::kExportScriptId);
    ASSERT_EQ(1u, prompts_.files.size());
    EXPECT_EQ("Save PID Script", prompts_.files[0].title);
    EXPECT_EQ(PidScriptFileWildcard().ToStdString(), prompts_.files[0].wildcard);
    // The toolkit's own question would see only the typed name: the dialog asks after the
    // extension is added.
    EXPECT_EQ(wxFD_SAVE, prompts_.files[0].style);
    PidScriptInfo exported;
    // Reads the file with the program's own reader, so export and import are checked against each
    // other.
    ASSERT_EQ(PidScriptFileResult::kOk, ReadPidScriptFile(Path("boost.psf").c_str(), exported));
    EXPECT_STREQ(boost.Name.c_str(), exported.Name.c_str());
    EXPECT_STREQ(boost.PidScript.c_str(), exported.PidScript.c_str());
    EXPECT_TRUE(prompts_.messages.empty());

    // The same name typed again: asked about boost.psf; No brings the file dialog back and
    // its Cancel keeps the file, Yes replaces it.
    Select(dialog, 1);
    // The first path leads to the question about the existing file, which is answered with No. The
    // file dialog then opens a second time, and the empty path cancels it. With the export before,
    // that makes three file prompts.
    prompts_.fileAnswers = {Path("boost"), ""};
    prompts_.messageAnswers = {wxNO};
    Click(dialog, ScriptListDialog::kExportScriptId);
    ASSERT_EQ(1u, prompts_.messages.size());
    EXPECT_EQ("Confirm", prompts_.messages[0].caption);
    // The closing quote is part of the search, so the question has to name the path with its
    // extension at the end of the quoted name.
    EXPECT_NE(std::string::npos, prompts_.messages[0].text.find(Path("boost.psf") + "\""));
    EXPECT_EQ(3u, prompts_.files.size());
    ASSERT_EQ(PidScriptFileResult::kOk, ReadPidScriptFile(Path("boost.psf").c_str(), exported));
    // Entry 1 was selected for this export, so the name of the first script shows that the file
    // was not written.
    EXPECT_STREQ(boost.Name.c_str(), exported.Name.c_str());
    prompts_.fileAnswers = {Path("boost")};
    prompts_.messageAnswers = {wxYES};
    Click(dialog, ScriptListDialog::kExportScriptId);
    EXPECT_EQ(2u, prompts_.messages.size());
    ASSERT_EQ(PidScriptFileResult::kOk, ReadPidScriptFile(Path("boost.psf").c_str(), exported));
    EXPECT_STREQ("Fuel", exported.Name.c_str());
    // Back to the boost script, for the import below.
    Select(dialog, 0);
    prompts_.fileAnswers = {Path("boost.psf")};
    prompts_.messageAnswers = {wxYES};
    Click(dialog, ScriptListDialog::kExportScriptId);
    // The count runs on from the exports above: one No and two Yes. The list is cleared next, so
    // that later checks start from zero.
    EXPECT_EQ(3u, prompts_.messages.size());
    prompts_.messages.clear();

    // Import of that file: its id is taken; Cancel imports nothing, a new id imports it.
    prompts_.fileAnswers = {Path("boost.psf"), Path("boost.psf")};
    prompts_.textAnswers = {"", "SCRIPT.BOOST2"};
    Click(dialog, ScriptListDialog::kImportScriptId);
    // The list and the records are both checked, since an import given up halfway could leave them
    // with different lengths.
    EXPECT_EQ((Strings{"SCRIPT.BOOST", "SCRIPT.FUEL"}), Entries(dialog));
    EXPECT_EQ(2u, dialog->GetRecords().size());
    Click(dialog, ScriptListDialog::kImportScriptId);
    EXPECT_EQ((Strings{"SCRIPT.BOOST", "SCRIPT.FUEL", "SCRIPT.BOOST2"}), Entries(dialog));
    // The imported entry is added at the end and selected, which is index 2 of three. The export
    // cases below act on this selection.
    EXPECT_EQ(2, dialog->GetList()->GetSelection());
    ASSERT_EQ(3u, dialog->GetRecords().size());
    // The id is the new one, but the name is still the one from the file.
    EXPECT_STREQ(boost.Name.c_str(), dialog->GetRecords()[2].Name.c_str());
    ASSERT_EQ(2u, prompts_.texts.size());
    EXPECT_EQ(0u, prompts_.texts[0].find("Choose a new PID script id|The PID script id "
                                         "'SCRIPT.BOOST' has already been used.\n"));
    EXPECT_EQ("Open PID Script File", prompts_.files.back().title);
    EXPECT_EQ(wxFD_OPEN, prompts_.files.back().style);

    // Files that cannot be used, a cancelled file dialog and a failed save.
    WriteFileBytes(Path("invalid.psf"), "<other_root><name>x</name></other_root>");
    // None of these cases may change the list, so the count of three records holds after each. An
    // empty path is Cancel in the file dialog and must stay silent; the other paths must bring up
    // exactly one error box.
    const struct Case {
        const char* name;
        int button;
        std::string path;
        const char* message;  // "" for none
    } cases[] = {
        {"a root without a script", ScriptListDialog::kImportScriptId, Path("invalid.psf"),
         "Invalid PID script file!"},
        {"no such file", ScriptListDialog::kImportScriptId, Path("missing.psf"),
         "Failed to load PID script file!"},
        {"Cancel in the open dialog", ScriptListDialog::kImportScriptId, "", ""},
        {"a folder that does not exist", ScriptListDialog::kExportScriptId,
         Path("nowhere/boost.psf"), "Failed to save PID script file!"},
        {"Cancel in the save dialog", ScriptListDialog::kExportScriptId, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.messages.clear();
        prompts_.fileAnswers = {c.path};
        Click(dialog, c.button);
        EXPECT_EQ(3u, dialog->GetRecords().size());
        // Cancel is no error, so no box may appear, and the checks of the box are skipped.
        if (*c.message == '\0') {
            EXPECT_TRUE(prompts_.messages.empty());
            continue;
        }
        ASSERT_EQ(1u, prompts_.messages.size());
        EXPECT_EQ(c.message, prompts_.messages[0].text);
        EXPECT_EQ("Error", prompts_.messages[0].caption);
        EXPECT_EQ(wxOK | wxICON_ERROR | wxCENTRE, prompts_.messages[0].style);
    }
    dialog->Destroy();
}

TEST_F(ScriptListDialogTest, LeavingWithoutCloseKeepsTheStoredList) {
    Store({ScriptRecord("SCRIPT.A", "a", ""), ScriptRecord("SCRIPT.B", "b", "")});
    ScriptListDialog dialog(window_, ScriptListDialog::kDialogId, "Script List", wxDefaultPosition,
                            wxSize(400, 300), kListStyle);
    dialog.SetPrompts(&prompts_);
    dialog.CallAfter([&dialog] {
        dialog.GetList()->SetSelection(0);
        // No answer is queued for the question, so the recorder agrees to it and SCRIPT.A is
        // deleted.
        Click(&dialog, ScriptListDialog::kDeleteScriptId);
        Click(&dialog, ScriptListDialog::kNewScriptId);
        // Close goes the way of the window's close box and not through the Close button, which has
        // the id wxID_OK. The dialog is therefore expected to end with wxID_CANCEL.
        dialog.Close();  // the close box
    });
    EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
    // The delete and the new entry did happen in the dialog: SCRIPT.A is gone and SCRIPT.000, the
    // first free id, was added. Without this check an unchanged store would prove little.
    EXPECT_EQ((Strings{"SCRIPT.B", "SCRIPT.000"}), Entries(&dialog)) << "the dialog's own list";
    EXPECT_EQ((Strings{"SCRIPT.A", "SCRIPT.B"}), StoredIds());
    // The settings file must not even be created, so leaving this way saves nothing to disk
    // either.
    EXPECT_FALSE(FileIsThere(SettingsFile()));
}

TEST_F(ScriptListDialogTest, CloseStoresSavesAndTheWorkerReloads) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    Store({MakeDefaultScriptPid("SCRIPT.A"), MakeDefaultScriptPid("SCRIPT.B")});
    // Made before the dialog runs, so the lines of the reload that Close starts are not missed.
    apptest::MessageRecorder lines;
    ScriptListDialog dialog(window_, ScriptListDialog::kDialogId, "Script List", wxDefaultPosition,
                            wxSize(400, 300), kListStyle);
    dialog.SetPrompts(&prompts_);
    dialog.CallAfter([&dialog] {
        dialog.GetList()->SetSelection(0);
        // The recorder agrees to the delete by default, which leaves SCRIPT.B. The two clicks on
        // New then add SCRIPT.000 and SCRIPT.001 behind it, and these three are what Close has to
        // store.
        Click(&dialog, ScriptListDialog::kDeleteScriptId);
        Click(&dialog, ScriptListDialog::kNewScriptId);
        Click(&dialog, ScriptListDialog::kNewScriptId);
        Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ((Strings{"SCRIPT.B", "SCRIPT.000", "SCRIPT.001"}), StoredIds());
    EXPECT_TRUE(FileIsThere(SettingsFile()));
    // The worker reloads on its own time, after ShowModal has returned, so the test waits for its
    // line. The 3 in it matches the three stored ids and shows that the worker read the new list,
    // not the old one with two scripts.
    EXPECT_TRUE(PumpUntil(
        [&lines] { return lines.Count(ObdiiMessageKind::kInfo, "Loaded 3 PID scripts.") == 1; }));
    // One Close must lead to one reload; a second loading line would mean that the worker was told
    // twice.
    EXPECT_EQ(1, lines.Count(ObdiiMessageKind::kInfo, "Loading PID scripts..."));
}

}  // namespace
