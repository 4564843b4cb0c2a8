/*
 * Puts the password questions and messages of a dashboard load into modal windows and switches the
 * busy cursor, all through one shared object.
 */
#include "vector/vector_document_prompts.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

BaseString WindowZandelDocumentPrompts::AskPassword(ZandelPasswordKind kind) {
    wxPasswordEntryDialog dialog(nullptr, PasswordPrompt(kind), PasswordTitle(), wxEmptyString);
    dialog.CentreOnScreen();
    if (dialog.ShowModal() != wxID_OK) return BaseString();
    // Confirming an empty entry gives the same empty string as cancelling, so the caller cannot
    // tell them apart.
    return BaseString(dialog.GetValue().utf8_str().data());
}

void WindowZandelDocumentPrompts::ShowInvalidPassword() {
    wxMessageBox(_("Invalid Password!"), _("Error"), wxOK | wxICON_ERROR);
}

// wxWidgets counts nested calls, so each begin needs its own EndBusy before the normal cursor
// returns.
void WindowZandelDocumentPrompts::BeginBusy() { wxBeginBusyCursor(); }

void WindowZandelDocumentPrompts::EndBusy() { wxEndBusyCursor(); }

wxString WindowZandelDocumentPrompts::PasswordTitle() {
    return _("This Dashboard Requires a Password");
}

wxString WindowZandelDocumentPrompts::PasswordPrompt(ZandelPasswordKind kind) {
    return kind == ZandelPasswordKind::kOpen
               ? _("Please enter the password to open this dashboard:")
               : _("Please enter the password to edit this dashboard:");
}

WindowZandelDocumentPrompts* GetWindowZandelDocumentPrompts() {
    // Created on the first call; callers must not delete it.
    static WindowZandelDocumentPrompts prompts;
    return &prompts;
}
