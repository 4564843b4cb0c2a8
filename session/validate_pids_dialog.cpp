/*
 * Shows a confirmation with a choice of two scan types and keeps the answer for the opener. Create
 * builds the controls and preselects the first type; OnOk turns the selected row into a scan type
 * and lets the standard dialog handling close the window. No scan is started here.
 */
#include "session/validate_pids_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// Run-time creation goes through the default constructor, so Create has to follow before the radio
// box exists.
wxIMPLEMENT_DYNAMIC_CLASS(ValidatePidsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ValidatePidsDialog, wxDialog)
    EVT_BUTTON(wxID_OK, ValidatePidsDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, ValidatePidsDialog::OnCancel)
wxEND_EVENT_TABLE()
    // clang-format on

    ValidatePidsDialog::ValidatePidsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, const wxSize& size,
                                           long style) {
    Create(parent, id, title, position, size, style);
}

bool ValidatePidsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                const wxPoint& position, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    // Shrinks or grows the window to what the sizer needs, replacing the size passed in; it has to
    // come before Centre, which works from the final size.
    if (GetSizer() != nullptr) GetSizer()->Fit(this);
    Centre();
    // Normal is the preselected type, but scanType_ stays kScanNone until OnOk runs.
    scanTypeBox_->SetSelection(0);
    return true;
}

void ValidatePidsDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // The adjacent literals join into one message, which is the lookup key for its translation;
    // changing any piece, even a line break, changes the key.
    const wxString intro =
        _("You are about to scan this vehicle for the parameters it supports.\nThis could take "
          "a couple of minutes to complete.\n\nYou might need to do this if:\n  1. You are "
          "connecting to a vehicle for the first time.\n  2. You have previously cancelled it "
          "or did not let it finish.\n  3. You have manually entered a new VIN.\n  4. You have "
          "downloaded a newer software version that supports more parameters.\n  5. You are "
          "connecting on a different diagnostic system that requires re-validation.");
    top->Add(new wxStaticText(this, wxID_STATIC, intro), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // The order is tied to OnOk, which takes row 1 as the aggressive scan.
    const wxString choices[] = {_("&Normal (Faster)"), _("&Aggressive (Slower)")};
    scanTypeBox_ = new wxRadioBox(this, ID_SCAN_TYPE, _("Scan Type"), wxDefaultPosition,
                                  wxDefaultSize, 2, choices, 1, wxRA_SPECIFY_COLS);
    top->Add(scanTypeBox_, 0, wxEXPAND | wxALL, 5);

    top->Add(new wxStaticText(this, wxID_STATIC,
                              _("Are you sure you want to validate the parameters available for "
                                "this vehicle?")),
             0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("&Validate")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALL, 5);
}

void ValidatePidsDialog::OnOk(wxCommandEvent& event) {
    // Row 1 gives kScanAggressive (2), anything else kScanNormal (1). The value is copied out of
    // the control before the dialog closes.
    scanType_ = scanTypeBox_->GetSelection() == 1 ? kScanAggressive : kScanNormal;
    // Skip passes the event on to wxDialog, whose own handler ends the modal loop with wxID_OK;
    // without it the button would not close the dialog.
    event.Skip();
}

// Leaves scanType_ alone and lets wxDialog do the closing.
void ValidatePidsDialog::OnCancel(wxCommandEvent& event) { event.Skip(); }
