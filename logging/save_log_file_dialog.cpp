/*
 * Carries a name and notes from the caller to the fields and back: they are set first, Create
 * copies them into the fields, and the button handlers read the fields into name_ and notes_,
 * where they can be fetched after the dialog closes. Changed notes also go straight to the current
 * log. ShowSaveLogFileDialog runs the whole sequence and returns the button chosen.
 */
#include "logging/save_log_file_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"

wxIMPLEMENT_DYNAMIC_CLASS(SaveLogFileDialog, wxDialog);

// The type of the fourth argument, wxString or wxPoint, selects the overload. The name given here
// replaces one set by SetLogName.
bool SaveLogFileDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxString& name, const wxPoint& position, const wxSize& size,
                               long style) {
    name_ = name;
    return Create(parent, id, title, position, size, style);
}

bool SaveLogFileDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    nameField_->ChangeValue(name_);
    notesField_->ChangeValue(notes_);
    nameField_->SetFocus();
    nameField_->SelectAll();
    Bind(wxEVT_BUTTON, &SaveLogFileDialog::OnSave, this, wxID_OK);
    Bind(wxEVT_BUTTON, &SaveLogFileDialog::OnSaveToFile, this, kSaveToFileId);
    Bind(wxEVT_UPDATE_UI, &SaveLogFileDialog::OnUpdateSave, this, wxID_OK);
    return true;
}

void SaveLogFileDialog::CreateControls() {
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Log File Name:")), 0,
                wxLEFT | wxRIGHT | wxTOP, 5);
    nameField_ = new wxTextCtrl(this, kNameFieldId, wxString());
    column->Add(nameField_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Log File Notes/Comments:")), 0,
                wxLEFT | wxRIGHT | wxTOP, 5);
    notesField_ = new wxTextCtrl(this, kNotesFieldId, wxString(), wxDefaultPosition,
                                 wxSize(400, 100), wxTE_MULTILINE | wxTE_RICH2 | wxSUNKEN_BORDER);
    column->Add(notesField_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, _("&Save")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, kSaveToFileId, _("Save To &File")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(column);
}

// If the notes given were "cold start" and the field still holds that, the log is not touched.
// With no current log, the edit is kept only in notes_.
void SaveLogFileDialog::StoreNotes() {
    const wxString notes = notesField_->GetValue();
    if (notes != notes_) {
        if (LogFile* log = GetCurrentLogFile()) log->SetNotes(notes);
    }
    // A later call compares with the text stored here, so the same edit is not written twice.
    notes_ = notes;
}

void SaveLogFileDialog::OnSave(wxCommandEvent& event) {
    StoreNotes();
    name_ = nameField_->GetValue();
    event.Skip();  // the standard OK: validation, transfer, end of the modal loop
}

// Leaves name_ alone: a name typed before this button is pressed is not taken over.
void SaveLogFileDialog::OnSaveToFile(wxCommandEvent&) {
    StoreNotes();
    // EndDialog only hides a dialog that is not modal, so the code is set separately for that
    // case.
    SetReturnCode(kSaveToFileId);
    EndDialog(kSaveToFileId);
}

// wxWidgets sends this event repeatedly while idle, so the button follows the typing without a
// text handler.
void SaveLogFileDialog::OnUpdateSave(wxUpdateUIEvent& event) {
    event.Enable(!nameField_->GetValue().empty());
}

int ShowSaveLogFileDialog(wxWindow* parent, wxString& name, const wxString& notes) {
    SaveLogFileDialog dialog;
    dialog.SetLogName(name);
    dialog.SetNotes(notes);
    dialog.Create(parent, SaveLogFileDialog::kDialogId, _("Save Log File"));
    const int result = dialog.ShowModal();
    // Read before the dialog goes out of scope. For the other results the caller's name stays
    // unchanged.
    if (result == wxID_OK) name = dialog.GetLogName();
    return result;
}
