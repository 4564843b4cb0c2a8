/*
 * Answers the configuration code's questions with modal windows over the main frame: each call
 * blocks until the user responds, then translates the toolkit's result into the interface's own
 * terms.
 */
#include "settings/configuration_prompts.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "settings/config/configuration_file.h"
#include "settings/enter_password_dialog.h"

ConfigurationPrompts::SaveAnswer WindowConfigurationPrompts::AskSaveCurrent() {
    switch (wxMessageBox(_("Do you want to save the current configuration file?"), _("Confirm"),
                         wxYES_NO | wxCANCEL | wxICON_WARNING | wxCENTRE, frame_)) {
        case wxYES: return SaveAnswer::kYes;
        case wxNO: return SaveAnswer::kNo;
        // Whatever is neither yes nor no, such as closing the box with Escape, counts as cancel,
        // so an unclear answer is not taken as leave to drop the changes.
        default: return SaveAnswer::kCancel;
    }
}

void WindowConfigurationPrompts::ShowError(const wxString& text, const wxString& caption) {
    wxMessageBox(text, caption, wxOK | wxICON_ERROR, frame_);
}

void WindowConfigurationPrompts::ShowWarning(const wxString& text, const wxString& caption) {
    wxMessageBox(text, caption, wxOK | wxICON_WARNING, frame_);
}

bool WindowConfigurationPrompts::AskPassword(wxString& entered) {
    EnterPasswordDialog dialog(frame_, kEnterPasswordDialogId, _("Enter Password"),
                               wxDefaultPosition, wxSize(400, 300),
                               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    const bool ok = dialog.ShowModal() == wxID_OK;
    // A cancelled dialog clears the caller's string, so text typed before cancelling does not get
    // out.
    entered = ok ? dialog.password : wxString();
    return ok;
}
