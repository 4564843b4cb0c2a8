#include "session/connection_prompt_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"
#include "resources/builtin_images.h"
#include "settings/core/global_settings.h"

namespace {

// The settings' switches; on without settings.
bool ShowsConnectionMessage() {
    GlobalSettings* settings = GetGlobalSettings();
    return settings == nullptr || settings->GetShowConnectionMessageDialog();
}

bool ShowsConnectPrompt() {
    GlobalSettings* settings = GetGlobalSettings();
    return settings == nullptr || settings->GetShowConnectPromptDialog();
}

wxStaticBitmap* ArchiveBitmap(wxWindow* parent, const char* name, int size) {
    wxBitmap bitmap = LoadBitmapFromArchive(name, wxBITMAP_TYPE_PNG);
    if (!bitmap.IsOk()) bitmap = wxBitmap(size, size);
    return new wxStaticBitmap(parent, wxID_STATIC, bitmap, wxDefaultPosition, wxSize(size, size));
}

}  // namespace

ConnectionMessageDialog::ConnectionMessageDialog(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, title, position, size, style, "dialog");
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    Bind(wxEVT_BUTTON, &ConnectionMessageDialog::OnOK, this, wxID_OK);
}

void ConnectionMessageDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(ArchiveBitmap(this, "images/information2_48x48.png", 48), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    row->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(new wxStaticText(this, wxID_STATIC, _("You have just connected to the vehicle!")),
                0, wxLEFT | wxRIGHT, 5);
    column->Add(5, 5);
    for (const wxString& line :
         {_("Now that you're connected, you may read trouble codes, begin a dyno pull or drag "
            "run, or"),
          _("click the record button to start data logging live vehicle sensors which can be "
            "viewed on"),
          _("the graphs, tables, maps, dashboards, and data view.")}) {
        column->Add(new wxStaticText(this, wxID_STATIC, line), 0, wxLEFT | wxRIGHT, 5);
    }
    dontShow_ = new wxCheckBox(this, ID_DONT_SHOW, _("Don't show this message again"));
    top->Add(dontShow_, 0, wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

int ConnectionMessageDialog::ShowModal() {
    if (!ShowsConnectionMessage()) return wxID_OK;
    return wxDialog::ShowModal();
}

void ConnectionMessageDialog::OnOK(wxCommandEvent& event) {
    GlobalSettings* settings = GetGlobalSettings();
    if (settings && dontShow_->GetValue()) settings->SetShowConnectionMessageDialog(false);
    event.Skip();
}

ConnectPromptDialog::ConnectPromptDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, title, position, size, style, "dialog");
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    Bind(wxEVT_BUTTON, &ConnectPromptDialog::OnOK, this, wxID_OK);
}

void ConnectPromptDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(5, 5);
    row->Add(ArchiveBitmap(this, "images/connect_32.png", 32), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(5, 5);
    row->Add(new wxStaticText(this, wxID_STATIC,
                              _("You are not currently connected to the vehicle.\nBefore you can "
                                "perform any diagnostics, you must connect to the vehicle "
                                "first.\n\nWould you like to connect now?")),
             0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* boxRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(boxRow, 0, wxEXPAND);
    boxRow->Add(60, 5);
    neverAsk_ = new wxCheckBox(this, ID_NEVER_ASK, _("Never ask me this question again"));
    boxRow->Add(neverAsk_, 0, wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

int ConnectPromptDialog::ShowModal() {
    if (!ShowsConnectPrompt()) return wxID_CANCEL;
    return wxDialog::ShowModal();
}

void ConnectPromptDialog::OnOK(wxCommandEvent& event) {
    GlobalSettings* settings = GetGlobalSettings();
    if (settings && neverAsk_->GetValue()) settings->SetShowConnectPromptDialog(false);
    event.Skip();
}

ConnectionPrompts::~ConnectionPrompts() = default;

void WindowConnectionPrompts::ShowConnectionMessage(wxWindow* parent) {
    ConnectionMessageDialog dialog(parent, ConnectionMessageDialog::ID_DIALOG, _("Connected"));
    dialog.ShowModal();
}

int WindowConnectionPrompts::ShowConnectPrompt(wxWindow* parent) {
    ConnectPromptDialog dialog(parent, ConnectPromptDialog::ID_DIALOG, _("Vehicle Connection"));
    return dialog.ShowModal();
}
