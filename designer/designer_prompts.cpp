/*
 * Shows the designer's questions and messages as real boxes and file dialogs, and holds the switch
 * that lets another object answer in their place. GetDesignerPrompts looks at that switch on each
 * call, so a replacement takes effect from the next call on. ChooseDesignerSavePath joins the file
 * dialog and the replace question into one step.
 */
#include "designer/designer_prompts.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/frame_file_dialog.h"

namespace {

DesignerPrompts* gDesignerPrompts = nullptr;

}  // namespace

SaveChangesAnswer WindowDesignerPrompts::AskSaveChanges(wxWindow* parent, const wxString& text,
                                                        const wxString& caption) {
    switch (wxMessageBox(text, caption, wxYES_NO | wxCANCEL | wxICON_WARNING, parent)) {
        case wxYES: return SaveChangesAnswer::kYes;
        case wxNO: return SaveChangesAnswer::kNo;
        // Anything but Yes or No, such as closing the box, counts as Cancel.
        default: return SaveChangesAnswer::kCancel;
    }
}

bool WindowDesignerPrompts::ChooseFile(wxWindow* parent, const FrameFileDialogDef& def,
                                       wxString& path) {
    return ShowFrameFileDialog(parent, def, path);
}

bool WindowDesignerPrompts::ChooseImageFile(wxWindow* parent, const wxString& message,
                                            const wxString& wildcard, wxString& path) {
    wxFileDialog dialog(parent, message, wxString(), wxString(), wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    // path keeps its former value when the dialog is cancelled.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

bool WindowDesignerPrompts::AskReplaceFile(wxWindow* parent, const wxString& path) {
    return AskReplaceFileBox(parent, path);
}

bool WindowDesignerPrompts::Confirm(wxWindow* parent, const wxString& text,
                                    const wxString& caption) {
    return wxMessageBox(text, caption, wxYES_NO | wxICON_WARNING | wxCENTRE, parent) == wxYES;
}

void WindowDesignerPrompts::ShowError(wxWindow* parent, const wxString& text,
                                      const wxString& caption) {
    wxMessageBox(text, caption, wxOK | wxICON_ERROR, parent);
}

void WindowDesignerPrompts::ShowInfo(wxWindow* parent, const wxString& text,
                                     const wxString& caption) {
    wxMessageBox(text, caption, wxOK | wxICON_INFORMATION | wxCENTRE, parent);
}

// Only the pointer is kept, so the object must stay alive until another one or null is set.
void SetDesignerPrompts(DesignerPrompts* prompts) { gDesignerPrompts = prompts; }

DesignerPrompts& GetDesignerPrompts() {
    static WindowDesignerPrompts windows;
    return gDesignerPrompts != nullptr ? *gDesignerPrompts : windows;
}

bool ChooseDesignerSavePath(wxWindow* parent, wxString& path) {
    DesignerPrompts& prompts = GetDesignerPrompts();
    const FrameFileDialogDef& def = DesignerSaveDialog();
    // ChooseSavePath gets both questions as callbacks and decides when to ask them. They use the
    // prompts fetched above, so one and the same object answers the whole sequence.
    return ChooseSavePath(
        def, [&](wxString& typed) { return prompts.ChooseFile(parent, def, typed); },
        [&](const wxString& file) { return prompts.AskReplaceFile(parent, file); }, path);
}
