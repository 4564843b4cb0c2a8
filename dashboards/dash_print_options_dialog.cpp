/*
 * Asks for the dashboard print options in a modal dialog. RunDashPrintOptionsDialog passes the
 * caller's values to the constructor, which stores them in options_ before Create builds the
 * controls and shows them. OnOK is where the controls are read back, so after a cancel both
 * options_ and the caller's structure are as they were. The choices travel as the selection index
 * of each radio box, 0 or 1.
 */
#include "dashboards/dash_print_options_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

wxIMPLEMENT_DYNAMIC_CLASS(DashPrintOptionsDialog, wxDialog);

namespace {

// A one-column radio box of two choices.
wxRadioBox* PrintOptionsRadioBox(wxWindow* parent, wxWindowID id, const wxString& label,
                                 const wxString& first, const wxString& second) {
    // The order fixes the stored value, first as 0 and second as 1; swapping two labels would
    // reverse what a saved option means.
    const wxString choices[] = {first, second};
    return new wxRadioBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                          wxRA_SPECIFY_COLS);
}

// Only 0 and not 0 mean something; any other value shows as the second choice.
int PrintOptionsSelection(int32_t value) { return value == 0 ? 0 : 1; }

}  // namespace

DashPrintOptionsDialog::DashPrintOptionsDialog(int32_t text, int32_t background, int32_t printType,
                                               bool border, wxWindow* parent, wxWindowID id,
                                               const wxString& title, const wxPoint& position,
                                               const wxSize& size, long style) {
    options_.Text = text;
    options_.Background = background;
    options_.PrintType = printType;
    options_.Border = border;
    Create(parent, id, title, position, size, style);
}

bool DashPrintOptionsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                    const wxPoint& position, const wxSize& size, long style) {
    // Keeps command events of the dialog's controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    // Needs the sizer that CreateControls sets. Fit replaces the size passed in, and SetSizeHints
    // makes the fitted size the smallest allowed; centring waits until the size is final.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    text_->SetSelection(PrintOptionsSelection(options_.Text));
    background_->SetSelection(PrintOptionsSelection(options_.Background));
    printType_->SetSelection(PrintOptionsSelection(options_.PrintType));
    border_->SetValue(options_.Border);
    // A handler bound this way runs before wxDialog's own button handling, so the values are
    // stored before the dialog closes.
    Bind(wxEVT_BUTTON, &DashPrintOptionsDialog::OnOK, this, wxID_OK);
    return true;
}

void DashPrintOptionsDialog::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    text_ = PrintOptionsRadioBox(this, kTextOptionsId, _("Text Options"), _("Print Black Text"),
                                 _("Print Color Text"));
    column->Add(text_, 0, wxEXPAND | wxALL, 5);
    background_ =
        PrintOptionsRadioBox(this, kBackgroundOptionsId, _("Background Options"),
                             _("Print Transparent Background"), _("Print Color Background"));
    column->Add(background_, 0, wxEXPAND | wxALL, 5);
    printType_ =
        PrintOptionsRadioBox(this, kPrintTypeId, _("Print Type"), _("Whole Dashboard on One Page"),
                             _("One Dashboard Item Per Page"));
    column->Add(printType_, 0, wxEXPAND | wxALL, 5);

    auto* other = new wxStaticBoxSizer(wxVERTICAL, this, _("Other Options"));
    // The static box is the parent, as wxWidgets expects of controls laid out in a
    // wxStaticBoxSizer; the check box still goes with the dialog.
    border_ = new wxCheckBox(other->GetStaticBox(), kBorderId,
                             _("Print a Border Around Dashboard Items"));
    other->Add(border_, 0, wxALL, 5);
    column->Add(other, 0, wxEXPAND | wxALL, 5);

    // The 300 pixels keep the dialog at least that wide plus the borders, however short the
    // translated labels are; -1 leaves the height to the toolkit.
    column->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxSize(300, -1),
                                 wxLI_HORIZONTAL),
                0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    // The dialog owns the sizer from here on, along with the sizers nested in it.
    SetSizer(column);
}

void DashPrintOptionsDialog::OnOK(wxCommandEvent& event) {
    // Create always selects a choice, so this yields 0 or 1. A value of 5 passed in shows as the
    // second choice and comes back as 1 after OK, but remains 5 after a cancel.
    options_.Text = text_->GetSelection();
    options_.Background = background_->GetSelection();
    options_.PrintType = printType_->GetSelection();
    options_.Border = border_->GetValue();
    // Lets wxDialog's own OK handling run, which ends the modal loop with wxID_OK; without it the
    // dialog would stay open.
    event.Skip();
}

bool RunDashPrintOptionsDialog(wxWindow* parent, DashPrintOptions& options) {
    // Can live on the stack because ShowModal returns only once the dialog is dismissed; its
    // options_ are still readable then.
    DashPrintOptionsDialog dialog(options.Text, options.Background, options.PrintType,
                                  options.Border, parent, DashPrintOptionsDialog::kDialogId,
                                  _("Dashboard Print Options"));
    // Closing the window without OK also ends here, with options untouched.
    if (dialog.ShowModal() != wxID_OK) return false;
    options = dialog.GetOptions();
    return true;
}
