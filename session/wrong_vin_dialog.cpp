/*
 * Asks what to do when the connected vehicle's VIN differs from that of the selected vehicle.
 * Whether another stored vehicle has this VIN is given at construction and decides the layout: all
 * controls are built first, then those about the matching vehicle are hidden if there is none. OK
 * turns the radio button that is on into an index in choice_ and ends the dialog.
 */
#include "session/wrong_vin_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "resources/builtin_images.h"

wxIMPLEMENT_DYNAMIC_CLASS(WrongVinDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(WrongVinDialog, wxDialog)
    EVT_BUTTON(wxID_OK, WrongVinDialog::OnOk)
wxEND_EVENT_TABLE();
// clang-format on

WrongVinDialog::WrongVinDialog(bool otherVehicleMatches, wxWindow* parent, wxWindowID id,
                               const wxString& title, const wxPoint& pos, const wxSize& size,
                               long style)
    : match_(otherVehicleMatches) {
    // match_ must be set before this call, because Create picks the preselected answer and the
    // visible controls from it.
    Create(parent, id, title, pos, size, style);
}

bool WrongVinDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& pos, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    // With a match, the answer that selects the matching vehicle is preselected; otherwise the
    // first answer is, since the second one is about to be hidden.
    if (match_) {
        choices_[1]->SetValue(true);
    } else {
        choices_[0]->SetValue(true);
        // The last argument makes the search for the sizer recursive. It is needed because
        // matchSizer_ lies inside the text column, not directly in the top sizer.
        GetSizer()->Show(matchSizer_, false, true);
        // A hidden control takes no room in its sizer, so the remaining answers close up after the
        // new layout.
        choices_[1]->Hide();
        Layout();
        // The size hints of the full layout would keep the dialog at its larger size.
        GetSizer()->SetSizeHints(this);
        Centre();
    }
    return true;
}

void WrongVinDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* messageRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(messageRow, 0, wxALIGN_CENTER_HORIZONTAL);
    messageRow->Add(
        new wxStaticBitmap(this, wxID_STATIC,
                           LoadBitmapFromArchive("images/warning_48x48.png", wxBITMAP_TYPE_PNG),
                           wxDefaultPosition, wxSize(48, 48)),
        0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* texts = new wxBoxSizer(wxVERTICAL);
    messageRow->Add(texts, 0, wxALIGN_CENTER_VERTICAL);
    texts->Add(new wxStaticText(this, wxID_STATIC,
                                _("The VIN from the vehicle just connected does not match the VIN "
                                  "for the vehicle selected in the Vehicle Manager.")),
               0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    texts->Add(5, 5);
    // The message and its spacer have a sizer of their own so that Create can hide both with one
    // call.
    matchSizer_ = new wxBoxSizer(wxHORIZONTAL);
    texts->Add(matchSizer_, 0, wxALIGN_CENTER_HORIZONTAL);
    matchMessage_ = new wxStaticText(this, wxID_STATIC,
                                     _("The VIN does match a different vehicle in the Vehicle "
                                       "Manager!"));
    matchMessage_->SetForegroundColour(wxColour(255, 0, 0));
    matchSizer_->Add(matchMessage_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    matchSizer_->Add(5, 5);

    top->Add(new wxStaticText(this, wxID_STATIC, _("What would you like to do:")), 0, wxALL, 5);
    wxBoxSizer* radios = new wxBoxSizer(wxVERTICAL);
    top->Add(radios, 0, wxLEFT, 30);
    // The order here fixes the meaning of choice_: 0 is a different vehicle, 1 the matching one, 2
    // updating the VIN, 3 ignoring. Create also addresses entries 0 and 1 by number, so a new
    // answer belongs at the end, with the loop limits raised to match.
    const struct {
        int id;
        const char* text;
    } kChoices[] = {
        {ID_SELECT_DIFFERENT, wxTRANSLATE("Select a different vehicle in the Vehicle Manager")},
        {ID_SELECT_MATCHING,
         wxTRANSLATE("Select the vehicle in the Vehicle Manager that already matches this VIN")},
        {ID_UPDATE_VIN,
         wxTRANSLATE("Update the VIN in the Vehicle Manager to match the connected vehicle")},
        {ID_IGNORE, wxTRANSLATE("Just ignore this warning")},
    };
    // Only the first button gets wxRB_GROUP. It starts the group and the following three join it,
    // so turning one on turns the others off.
    for (int i = 0; i < 4; ++i) {
        choices_[i] = new wxRadioButton(this, kChoices[i].id, wxGetTranslation(kChoices[i].text),
                                        wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radios->Add(choices_[i], 0, wxALL, 5);
    }

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxALL, 5);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->Realize();
}

void WrongVinDialog::OnOk(wxCommandEvent& event) {
    (void)event;
    // Starts from the first answer and takes the index of the button that is on: with the VIN
    // update picked, the loop stops at i = 2. The hidden button keeps its index, so the numbers
    // mean the same in both layouts.
    choice_ = 0;
    for (int i = 0; i < 4; ++i) {
        if (choices_[i]->GetValue()) {
            choice_ = i;
            break;
        }
    }
    EndModal(wxID_OK);
}
