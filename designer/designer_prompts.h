// What the designer's windows show the user: the save question, the file dialogs (the image
// row's picture dialog among them), the replace-file question, confirmations and message boxes,
// behind one interface so that tests answer them. The password entry of a load is the vector library's own (vector_document.h).
// GUI thread only.
#ifndef ORV_DESIGNER_DESIGNER_PROMPTS_H
#define ORV_DESIGNER_DESIGNER_PROMPTS_H

#include <wx/string.h>

#include "designer/core/frame_rules.h"

class wxWindow;

class DesignerPrompts {
public:
    virtual ~DesignerPrompts() = default;
    // Yes, No and Cancel with the warning icon, over the parent.
    virtual SaveChangesAnswer AskSaveChanges(wxWindow* parent, const wxString& text,
                                             const wxString& caption) = 0;
    // The file dialog with the definition's title and filter (window name "filedlg"), in its
    // open or save mode without the toolkit's overwrite question; true with the path as typed
    // on OK.
    virtual bool ChooseFile(wxWindow* parent, const FrameFileDialogDef& def, wxString& path) = 0;
    // An open-file dialog for a picture over the parent (no default folder or file, the file
    // must exist, window name "filedlg"); true with the chosen path on OK.
    virtual bool ChooseImageFile(wxWindow* parent, const wxString& message,
                                 const wxString& wildcard, wxString& path) = 0;
    // Whether the existing file may be replaced (Yes/No, warning icon).
    virtual bool AskReplaceFile(wxWindow* parent, const wxString& path) = 0;
    // Yes/No with the warning icon, centred over the parent (the screen without one); true for
    // Yes.
    virtual bool Confirm(wxWindow* parent, const wxString& text, const wxString& caption) = 0;
    // OK with the error icon.
    virtual void ShowError(wxWindow* parent, const wxString& text, const wxString& caption) = 0;
    // OK with the information icon, centred.
    virtual void ShowInfo(wxWindow* parent, const wxString& text, const wxString& caption) = 0;
};

// The real boxes and dialogs.
class WindowDesignerPrompts : public DesignerPrompts {
public:
    SaveChangesAnswer AskSaveChanges(wxWindow* parent, const wxString& text,
                                     const wxString& caption) override;
    bool ChooseFile(wxWindow* parent, const FrameFileDialogDef& def, wxString& path) override;
    bool ChooseImageFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                         wxString& path) override;
    bool AskReplaceFile(wxWindow* parent, const wxString& path) override;
    bool Confirm(wxWindow* parent, const wxString& text, const wxString& caption) override;
    void ShowError(wxWindow* parent, const wxString& text, const wxString& caption) override;
    void ShowInfo(wxWindow* parent, const wxString& text, const wxString& caption) override;
};

// Tests put their own in place; null restores the real ones. Not owned.
void SetDesignerPrompts(DesignerPrompts* prompts);
// The installed prompts, else the real ones.
DesignerPrompts& GetDesignerPrompts();

// The path a save command writes to: the save dialog, ".gxf" added to a name typed without an
// extension, and the replace question about that completed name (a No shows the dialog again).
bool ChooseDesignerSavePath(wxWindow* parent, wxString& path);

#endif
