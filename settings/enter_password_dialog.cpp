/*
 * Builds a small password prompt and hands the typed text over through the public password member.
 * Create makes the window first, then its controls, then fits and centres it. The text field is
 * the link between the two halves: CreateControls makes it and OnOk reads it. The button handlers
 * fill or empty password and leave the closing to wxDialog.
 */
#include "settings/enter_password_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_CLASS(EnterPasswordDialog, wxDialog);

wxBEGIN_EVENT_TABLE(EnterPasswordDialog, wxDialog) EVT_BUTTON(wxID_OK, EnterPasswordDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, EnterPasswordDialog::OnCancel) wxEND_EVENT_TABLE()

        EnterPasswordDialog::EnterPasswordDialog(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool EnterPasswordDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style) {
    // Command events from the controls stop at the dialog instead of climbing on to the parent
    // window's handlers.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    // Fitting measures the sizer's children, so it has to follow CreateControls.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void EnterPasswordDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* entryRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(entryRow, 0, wxEXPAND | wxALL, 5);
    entryRow->Add(new wxStaticText(this, wxID_STATIC, _("Enter Password:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    field_ = new wxTextCtrl(this, kPasswordFieldId, wxEmptyString, wxDefaultPosition,
                            wxSize(200, -1), wxTE_PASSWORD);
    entryRow->Add(field_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* lineRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(lineRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    lineRow->Add(new wxStaticLine(this, kSeparatorId, wxDefaultPosition, wxSize(20, -1),
                                  wxLI_HORIZONTAL),
                 1, wxALIGN_CENTER_VERTICAL);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    // Makes Enter in the password field act as a click on OK.
    ok->SetDefault();
    buttonRow->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonRow->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                   5);
}

void EnterPasswordDialog::OnOk(wxCommandEvent& event) {
    password = field_->GetValue();
    // Skip passes the click on to wxDialog, whose own handler ends the modal loop with wxID_OK;
    // without it the dialog would stay open.
    event.Skip();
}

void EnterPasswordDialog::OnCancel(wxCommandEvent& event) {
    // Drops text that an earlier OK on the same object may have left, so a cancelled prompt yields
    // an empty string.
    password.clear();
    event.Skip();
}
