/*
 * Builds and runs three modal dialogs about the vehicle connection. Each Create makes the window
 * through CreateDialog, fills it in CreateControls and then fits and centres it; the order counts,
 * because CreateControls installs the sizer that FitAndCentre uses. Two of the dialogs override
 * ShowModal to ask a global setting whether to appear, and their OnOK turns that setting off when
 * the check box is ticked. The functions at the end put a dialog on the stack, run it and, for the
 * two questions, return its answer.
 */
#include "session/connection_prompt_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"
#include "app/over_parent.h"
#include "resources/builtin_images.h"
#include "settings/core/global_settings.h"

namespace {

// The control is forced to side by side pixels whatever the size of the loaded bitmap, so the side
// should match the image. The parent window owns and deletes it.
wxStaticBitmap* Picture(wxWindow* parent, const char* name, int side) {
    return new wxStaticBitmap(parent, wxID_STATIC, LoadBitmapFromArchive(name, wxBITMAP_TYPE_PNG),
                              wxDefaultPosition, wxSize(side, side));
}

// The row of a 32-pixel connection picture beside the question.
void AddQuestionRow(wxWindow* parent, wxSizer* top, const wxString& text) {
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    // With its border of 5 on both sides this spacer takes 15 pixels of the row's width.
    row->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(Picture(parent, "images/connect_32.png", 32), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(parent, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// Without a Cancel button wxWidgets treats Escape and the close box as a press of OK, so in such a
// dialog the OK handler also runs for them.
void AddButtons(wxDialog* dialog, wxSizer* top, bool withCancel) {
    top->Add(new wxStaticLine(dialog, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(dialog, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    if (withCancel) buttons->AddButton(new wxButton(dialog, wxID_CANCEL, _("&Cancel")));
    // Realize puts the buttons into the platform's usual order and must follow the last AddButton;
    // a button added later would not be laid out.
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

// Shows the dialog only while its key is on (a missing settings object counts as on).
bool IsSwitchedOn(bool (GlobalSettings::*getter)()) {
    GlobalSettings* settings = GetGlobalSettings();
    return settings == nullptr || (settings->*getter)();
}

// Without a settings object nothing is stored, and IsSwitchedOn goes on answering true.
void SwitchOff(void (GlobalSettings::*setter)(bool)) {
    if (GlobalSettings* settings = GetGlobalSettings()) (settings->*setter)(false);
}

// The shared start of Create: blocked events, the window named "dialog".
bool CreateDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position, const wxSize& size, long style) {
    // Keeps command events of the dialog's controls from climbing on to the parent window's
    // handlers.
    dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // The qualified call goes straight to the wxWidgets version, so it cannot come back into the
    // derived Create that called this helper.
    return dialog->wxDialog::Create(parent, id, title, position, size, style, "dialog");
}

// Needs the sizer already set on the dialog. SetSizeHints shrinks or grows the window to what its
// contents need and makes that the minimum, so the size given to Create, 400 by 300 by default,
// does not last. Centring comes second because it depends on the final size.
void FitAndCentre(wxDialog* dialog) {
    dialog->GetSizer()->SetSizeHints(dialog);
    dialog->Centre(wxBOTH);
}

}  // namespace

// ---- ConnectionMessageDialog ----

wxIMPLEMENT_DYNAMIC_CLASS(ConnectionMessageDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ConnectionMessageDialog, wxDialog)
    EVT_BUTTON(wxID_OK, ConnectionMessageDialog::OnOK)
wxEND_EVENT_TABLE();
// clang-format on

ConnectionMessageDialog::ConnectionMessageDialog(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style) {
    // The result is dropped here; a caller that must know whether the window was made uses the
    // default constructor and then Create.
    Create(parent, id, title, position, size, style);
}

// On failure it returns before any control exists, so dontShow_ is still null then.
bool ConnectionMessageDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style) {
    if (!CreateDialog(this, parent, id, title, position, size, style)) return false;
    CreateControls();
    FitAndCentre(this);
    return true;
}

void ConnectionMessageDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(Picture(this, "images/information2_48x48.png", 48), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             5);
    wxBoxSizer* texts = new wxBoxSizer(wxVERTICAL);
    row->Add(texts, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    texts->Add(new wxStaticText(this, wxID_STATIC, _("You have just connected to the vehicle!")), 0,
               wxALL, 5);
    texts->Add(5, 5);
    // One paragraph in three lines, translated line by line.
    for (const char* line :
         {wxTRANSLATE("Now that you're connected, you may read trouble codes, begin a dyno pull "
                      "or drag run, or"),
          wxTRANSLATE("click the record button to start data logging live vehicle sensors which "
                      "can be viewed on"),
          wxTRANSLATE("the graphs, tables, maps, dashboards, and data view.")}) {
        // wxTRANSLATE above only marks the strings for the message catalogue; the lookup in the
        // current language happens here, once per line. Changing a line's English text also
        // changes its catalogue key.
        texts->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(line)), 0, wxLEFT | wxRIGHT,
                   5);
    }
    // Kept in a member because OnOK reads it when the dialog closes; the dialog owns the control.
    dontShow_ = new wxCheckBox(this, ID_DONT_SHOW, _("Don't show this message again"));
    dontShow_->SetValue(false);
    top->Add(dontShow_, 0, wxALL, 5);
    AddButtons(this, top, false);
}

// While switched off, the base class is not entered, so OnOK does not run and the setting stays as
// it is.
int ConnectionMessageDialog::ShowModal() {
    if (!IsSwitchedOn(&GlobalSettings::GetShowConnectionMessageDialog)) return wxID_OK;
    return wxDialog::ShowModal();
}

void ConnectionMessageDialog::OnOK(wxCommandEvent& event) {
    if (dontShow_->GetValue()) SwitchOff(&GlobalSettings::SetShowConnectionMessageDialog);
    // Passes the click on to wxDialog's own OK handling, which ends the modal loop; without Skip
    // the dialog would stay open.
    event.Skip();
}

// ---- ConnectionRequiredDialog ----

wxIMPLEMENT_DYNAMIC_CLASS(ConnectionRequiredDialog, wxDialog);

ConnectionRequiredDialog::ConnectionRequiredDialog(wxWindow* parent, wxWindowID id,
                                                   const wxString& title, const wxPoint& position,
                                                   const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool ConnectionRequiredDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                      const wxPoint& position, const wxSize& size, long style) {
    if (!CreateDialog(this, parent, id, title, position, size, style)) return false;
    CreateControls();
    FitAndCentre(this);
    return true;
}

// This dialog has no check box, no event table and no ShowModal of its own: it appears every time
// it is asked for, and wxDialog's standard handling of OK and Cancel supplies the answer.
void ConnectionRequiredDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddQuestionRow(this, top,
                   _("You cannot perform this operation until you are connected to the "
                     "vehicle!\n\nWould you like to connect now?"));
    AddButtons(this, top, true);
}

// ---- ConnectPromptDialog ----

wxIMPLEMENT_DYNAMIC_CLASS(ConnectPromptDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ConnectPromptDialog, wxDialog)
    EVT_BUTTON(wxID_OK, ConnectPromptDialog::OnOK)
wxEND_EVENT_TABLE();
// clang-format on

ConnectPromptDialog::ConnectPromptDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

// The fitting has to precede the centring on the parent, since the contents decide the size.
bool ConnectPromptDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style) {
    if (!CreateDialog(this, parent, id, title, position, size, style)) return false;
    CreateControls();
    FitAndCentre(this);
    KeepCentredOnParent(this);
    return true;
}

void ConnectPromptDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddQuestionRow(this, top,
                   _("You are not currently connected to the vehicle.\nBefore you can perform "
                     "any diagnostics, you must connect to the vehicle first.\n\nWould you like "
                     "to connect now?"));
    wxBoxSizer* boxRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(boxRow, 0, wxEXPAND);
    // Indents the check box past the picture above it. The box starts at 60 + 5 = 65 pixels, while
    // the picture ends at 57: row border 5, spacer 15, picture border 5 and width 32.
    boxRow->Add(60, 5);
    neverAsk_ = new wxCheckBox(this, ID_NEVER_ASK, _("Never ask me this question again"));
    neverAsk_->SetValue(false);
    boxRow->Add(neverAsk_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    AddButtons(this, top, true);
}

int ConnectPromptDialog::ShowModal() {
    // A prompt that is switched off counts as declined, so a caller that connects on wxID_OK does
    // not connect unasked.
    if (!IsSwitchedOn(&GlobalSettings::GetShowConnectPromptDialog)) return wxID_CANCEL;
    // Where the parent is now: at the start it may have moved since the prompt was built.
    CentreOnParent();
    return wxDialog::ShowModal();
}

void ConnectPromptDialog::OnOK(wxCommandEvent& event) {
    // The tick counts only together with OK. Cancel, Escape and the close box bypass this handler,
    // so the prompt appears again next time even if the box was ticked.
    if (neverAsk_->GetValue()) SwitchOff(&GlobalSettings::SetShowConnectPromptDialog);
    event.Skip();
}

// ---- The frame's prompts ----

ConnectionPrompts::~ConnectionPrompts() = default;

void WindowConnectionPrompts::ShowConnectionMessage(wxWindow* parent) {
    // The dialog is built in full even when the message is switched off, because the setting is
    // first asked in ShowModal.
    ConnectionMessageDialog dialog(parent, ConnectionMessageDialog::ID_DIALOG, _("Connected"));
    dialog.ShowModal();
}

int WindowConnectionPrompts::ShowConnectPrompt(wxWindow* parent) {
    ConnectPromptDialog dialog(parent, ConnectPromptDialog::ID_DIALOG, _("Vehicle Connection"));
    return dialog.ShowModal();
}

// Closing the window or pressing Escape counts as Cancel, so wxID_OK stands for an explicit yes.
int AskConnectionRequired(wxWindow* parent) {
    ConnectionRequiredDialog dialog(parent, ConnectionRequiredDialog::ID_DIALOG,
                                    _("Connection Required"));
    return dialog.ShowModal();
}
