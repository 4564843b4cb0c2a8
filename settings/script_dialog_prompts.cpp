/*
 * Answers the script dialogs' questions with the toolkit's own modal dialogs, each call blocking
 * until the user has answered.
 */
#include "settings/script_dialog_prompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace {

class WindowPrompts : public ScriptDialogPrompts {
public:
    int ShowMessage(const wxString& text, const wxString& caption, long style,
                    wxWindow* parent) override {
        return wxMessageBox(text, caption, style, parent);
    }
    wxString AskText(const wxString& message, const wxString& caption, const wxString& value,
                     wxWindow* parent) override {
        return wxGetTextFromUser(message, caption, value, parent, wxDefaultCoord, wxDefaultCoord,
                                 true);
    }
    wxString AskFile(const wxString& title, const wxString& wildcard, long style,
                     wxWindow* parent) override {
        wxFileDialog dialog(parent, title, wxString(), wxString(), wildcard, style,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        // Any ending but OK gives the empty string, which the callers take as no file chosen.
        if (dialog.ShowModal() != wxID_OK) return wxString();
        return dialog.GetPath();
    }
};

}  // namespace

ScriptDialogPrompts& WindowScriptDialogPrompts() {
    // Made on the first call and shared afterwards; callers may keep its address but must not
    // delete it.
    static WindowPrompts prompts;
    return prompts;
}
