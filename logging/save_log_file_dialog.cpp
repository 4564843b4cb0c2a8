#include "logging/save_log_file_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

bool SaveLogFileDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxString& name, const wxPoint& position, const wxSize& size,
                               long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    name_ = name;
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Log File Name:")), 0,
                wxLEFT | wxRIGHT | wxTOP, 5);
    nameField_ = new wxTextCtrl(this, kNameFieldId, wxString());
    column->Add(nameField_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, _("&Save")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, kSaveToFileId, _("Save To &File")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(column);
    column->Fit(this);
    column->SetSizeHints(this);
    Centre(wxBOTH);
    nameField_->ChangeValue(name);
    nameField_->SetFocus();
    nameField_->SelectAll();
    Bind(wxEVT_BUTTON, &SaveLogFileDialog::OnSave, this, wxID_OK);
    Bind(wxEVT_BUTTON, &SaveLogFileDialog::OnSaveToFile, this, kSaveToFileId);
    Bind(wxEVT_UPDATE_UI, &SaveLogFileDialog::OnUpdateSave, this, wxID_OK);
    return true;
}

void SaveLogFileDialog::OnSave(wxCommandEvent& event) {
    name_ = nameField_->GetValue();
    event.Skip();  // the standard OK: validation, transfer, end of the modal loop
}

void SaveLogFileDialog::OnSaveToFile(wxCommandEvent&) {
    SetReturnCode(kSaveToFileId);
    EndDialog(kSaveToFileId);
}

void SaveLogFileDialog::OnUpdateSave(wxUpdateUIEvent& event) {
    event.Enable(!nameField_->GetValue().empty());
}

int ShowSaveLogFileDialog(wxWindow* parent, wxString& name) {
    SaveLogFileDialog dialog;
    dialog.Create(parent, SaveLogFileDialog::kDialogId, _("Save Log File"), name);
    const int result = dialog.ShowModal();
    if (result == wxID_OK) name = dialog.GetLogName();
    return result;
}
