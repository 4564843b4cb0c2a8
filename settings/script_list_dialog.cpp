/*
 * Manages the list of script PIDs: create, delete, edit, export and import. Create loads the
 * stored records into a working copy, the button handlers change that copy and the list box
 * together, and only the Close button writes it back to the global settings. An index in the list
 * box is also the index in the records, and each handler relies on that. Questions, notices and
 * file choices go through the prompts object, which is handed on to the script editor too.
 */
#include "settings/script_list_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/core/frame_file_dialogs.h"
#include "app/core/global_accessors.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "settings/script_dialog_prompts.h"
#include "settings/script_editor_dialog.h"
#include "settings/scripts/pid_script_file.h"

namespace {

// Ids are UTF-8 in the records and wxString in the list box; these two convert at the border.
wxString ListFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
BaseString ListToBase(const wxString& text) { return BaseString(text.utf8_str()); }

const uint32_t kScriptPidsFeature = 11;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ScriptListDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ScriptListDialog, wxDialog)
    EVT_BUTTON(ScriptListDialog::kNewScriptId, ScriptListDialog::OnNewScript)
    EVT_BUTTON(ScriptListDialog::kDeleteScriptId, ScriptListDialog::OnDeleteScript)
    EVT_UPDATE_UI(ScriptListDialog::kDeleteScriptId, ScriptListDialog::OnUpdateNeedsSelection)
    EVT_BUTTON(ScriptListDialog::kEditScriptId, ScriptListDialog::OnEditScript)
    EVT_UPDATE_UI(ScriptListDialog::kEditScriptId, ScriptListDialog::OnUpdateNeedsSelection)
    EVT_BUTTON(ScriptListDialog::kExportScriptId, ScriptListDialog::OnExportScript)
    EVT_UPDATE_UI(ScriptListDialog::kExportScriptId, ScriptListDialog::OnUpdateNeedsSelection)
    EVT_BUTTON(ScriptListDialog::kImportScriptId, ScriptListDialog::OnImportScript)
    EVT_BUTTON(wxID_OK, ScriptListDialog::OnClose)
wxEND_EVENT_TABLE();
// clang-format on

ScriptListDialog::ScriptListDialog() : prompts_(&WindowScriptDialogPrompts()) {}

ScriptListDialog::ScriptListDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& position, const wxSize& size, long style)
    : prompts_(&WindowScriptDialogPrompts()) {
    Create(parent, id, title, position, size, style);
}

bool ScriptListDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& position, const wxSize& size, long style) {
    // Without the feature no window is made at all, so that nothing is left to destroy.
    if (!IsEditionFeatureEnabled(kScriptPidsFeature)) return false;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    // With no Cancel button the toolkit would take the close box for a click on Close, which
    // stores; leaving that way must discard the changes instead.
    SetEscapeId(wxID_CANCEL);
    GetSizer()->SetSizeHints(this);
    Centre();
    // Without global settings the dialog still opens, with an empty list.
    if (GlobalSettings* settings = GetGlobalSettings()) {
        records_ = LoadStoredPidScripts(*settings);
    }
    // Appended in record order, which sets up the shared index.
    for (const PidScriptInfo& record : records_) list_->Append(ListFromBase(record.UniqueId));
    return true;
}

void ScriptListDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);
    // The list box must stay unsorted: with wxLB_SORT its positions would no longer match those in
    // records_, and a handler would act on the wrong record.
    list_ =
        new wxListBox(this, kListId, wxDefaultPosition, wxSize(200, 300), 0, nullptr, wxLB_SINGLE);
    top->Add(list_, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    auto add = [this, buttons](int id, const wxString& label) {
        buttons->Add(new wxButton(this, id, label), 0, wxEXPAND | wxALL, 5);
    };
    add(kNewScriptId, _("New Script PID"));
    add(kDeleteScriptId, _("Delete Script PID"));
    add(kEditScriptId, _("Edit Script PID"));
    buttons->Add(5, 5, 1, wxALL, 5);
    add(kExportScriptId, _("Export Selected PID"));
    add(kImportScriptId, _("Import PID"));
    buttons->Add(5, 5, 1, wxALL, 5);
    add(wxID_OK, _("&Close"));
}

// Adds to both sides at the end and selects the new entry. With three records present the new one
// gets index 3, which is the new size 4 less one.
void ScriptListDialog::AppendRecord(const PidScriptInfo& record) {
    records_.push_back(record);
    list_->Append(ListFromBase(record.UniqueId));
    list_->SetSelection(static_cast<int>(records_.size() - 1));
}

void ScriptListDialog::OnNewScript(wxCommandEvent&) {
    AppendRecord(MakeDefaultScriptPid(NewScriptId(records_)));
}

void ScriptListDialog::OnDeleteScript(wxCommandEvent&) {
    // The update handler greys this button without a selection, but the index is tested again
    // because wxNOT_FOUND is negative and must not reach records_.
    const int selection = list_->GetSelection();
    if (selection == wxNOT_FOUND) return;
    if (prompts_->ShowMessage(_("Are you sure you want to delete the selected script PID?"),
                              _("Confirm"), wxYES_NO | wxICON_INFORMATION | wxCENTRE,
                              this) != wxYES) {
        return;
    }
    // Both sides drop the same index, so later entries move up together: deleting 1 of 0, 1, 2
    // makes the old 2 the new 1 in each.
    records_.erase(records_.begin() + selection);
    list_->Delete(static_cast<unsigned>(selection));
}

void ScriptListDialog::OnEditScript(wxCommandEvent&) {
    const int selection = list_->GetSelection();
    if (selection == wxNOT_FOUND) return;
    // Declared outside the block so that the result outlives the editor, which is gone before any
    // question about the id comes up.
    PidScriptInfo edited;
    {
        ScriptEditorDialog editor(records_[selection], this, ScriptEditorDialog::kDialogId,
                                  _("Script Editor"), wxDefaultPosition, wxSize(400, 300),
                                  wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
        editor.SetPrompts(prompts_);
        if (editor.ShowModal() != wxID_OK) return;
        edited = editor.GetPidScriptInfo();
    }
    // The list still shows the id from before the edit, so its text serves as the old id. This
    // must run before the record and the list entry are replaced, and it may change the id in the
    // edited record.
    SettleEditedScriptId(records_, list_->GetString(static_cast<unsigned>(selection)), edited,
                         *this);
    records_[selection] = edited;
    list_->SetString(static_cast<unsigned>(selection), ListFromBase(edited.UniqueId));
}

void ScriptListDialog::OnExportScript(wxCommandEvent&) {
    const int selection = list_->GetSelection();
    if (selection == wxNOT_FOUND) return;
    SavePidScriptFile(records_[selection]);
}

// Nothing is added until the file has been read and its id settled; if either step fails or is
// given up, the list stays as it was.
void ScriptListDialog::OnImportScript(wxCommandEvent&) {
    PidScriptInfo imported;
    if (!LoadPidScriptFile(imported)) return;
    if (!SettleImportedScriptId(records_, imported, *this)) return;
    AppendRecord(imported);
}

void ScriptListDialog::OnClose(wxCommandEvent& event) {
    // The one place that stores. Deletions, edits and imports made since opening are lost if the
    // dialog is left another way.
    if (GlobalSettings* settings = GetGlobalSettings()) StorePidScripts(*settings, records_);
    // Passes the click on to the toolkit, which closes the dialog, also when there were no
    // settings to store to.
    event.Skip();
}

void ScriptListDialog::OnUpdateNeedsSelection(wxUpdateUIEvent& event) {
    // Serves the Delete, Edit and Export buttons. The null test covers an update that comes before
    // the list box is made.
    event.Enable(list_ != nullptr && list_->GetSelection() != wxNOT_FOUND);
}

// Offers the present id for editing and takes the answer as typed, without comparing it with the
// other records here. An empty answer, as from Cancel, returns false and leaves the record
// unchanged.
bool ScriptListDialog::ChooseUniqueScriptId(PidScriptInfo& record) {
    const wxString id = ListFromBase(record.UniqueId);
    const wxString answer =
        prompts_->AskText(ScriptIdPromptMessage(id), ScriptIdPromptCaption(), id, this);
    if (answer.empty()) return false;
    record.UniqueId = ListToBase(answer);
    return true;
}

// Returns true only when the file was written; a cancelled choice returns false without a message,
// a failed write returns false after one.
bool ScriptListDialog::SavePidScriptFile(const PidScriptInfo& record) {
    // The typed name gets its extension before anyone is asked about replacing a file.
    static const FrameFileDialogDef kSaveScript = {wxTRANSLATE("Save PID Script"), nullptr, true,
                                                   "psf"};
    wxString path;
    const bool chosen = ChooseSavePath(
        kSaveScript,
        [&](wxString& typed) {
            // No overwrite flag is passed: the file dialog would ask about the name as typed,
            // while the second callback asks about the final one.
            typed =
                prompts_->AskFile(_("Save PID Script"), PidScriptFileWildcard(), wxFD_SAVE, this);
            return !typed.empty();
        },
        [&](const wxString& file) {
            return prompts_->ShowMessage(ReplaceFileQuestion(file), _("Confirm"),
                                         wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE,
                                         this) == wxYES;
        },
        path);
    if (!chosen) return false;
    bool saved;
    {
        // The block ends the busy cursor before an error box can open.
        wxBusyCursor busy;
        saved = WritePidScriptFile(path.utf8_str(), record);
    }
    if (!saved) {
        prompts_->ShowMessage(PidScriptSaveErrorText(), _("Error"), wxOK | wxICON_ERROR | wxCENTRE,
                              this);
    }
    return saved;
}

// The record is meant for use only after true. An empty path means Cancel and gives no message; a
// failed read shows the text for its result code.
bool ScriptListDialog::LoadPidScriptFile(PidScriptInfo& record) {
    const wxString path =
        prompts_->AskFile(_("Open PID Script File"), PidScriptFileWildcard(), wxFD_OPEN, this);
    if (path.empty()) return false;
    PidScriptFileResult result;
    {
        wxBusyCursor busy;
        result = ReadPidScriptFile(path.utf8_str(), record);
    }
    if (result != PidScriptFileResult::kOk) {
        prompts_->ShowMessage(PidScriptLoadErrorText(result), _("Error"),
                              wxOK | wxICON_ERROR | wxCENTRE, this);
        return false;
    }
    return true;
}
