/*
 * Shows the frame's prompts as modal wxWidgets message boxes over the parent window.
 */
#include "mainframe/frame_prompts.h"

#include <wx/msgdlg.h>

FramePrompts::~FramePrompts() = default;

void WindowFramePrompts::ShowError(const wxString& text, const wxString& caption) {
    wxMessageBox(text, caption, wxOK | wxICON_ERROR | wxCENTRE, parent_);
}

bool WindowFramePrompts::AskYesNo(const wxString& text, const wxString& caption) {
    // Any result other than wxYES counts as No.
    return wxMessageBox(text, caption, wxYES_NO | wxCENTRE, parent_) == wxYES;
}
