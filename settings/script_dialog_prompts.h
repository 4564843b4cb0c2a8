// What the script list and script editor dialogs ask and tell the user: message boxes, the
// text prompt for another id and the file dialogs. The dialogs use the real ones unless a
// test hands them its own. GUI thread only.
#ifndef ORV_SETTINGS_SCRIPT_DIALOG_PROMPTS_H
#define ORV_SETTINGS_SCRIPT_DIALOG_PROMPTS_H

#include <wx/string.h>

class wxWindow;

class ScriptDialogPrompts {
public:
    virtual ~ScriptDialogPrompts() = default;
    // A message box over parent with the wxMessageBox style bits; the answer as wxMessageBox
    // gives it (wxYES, wxNO, wxOK, wxCANCEL).
    virtual int ShowMessage(const wxString& text, const wxString& caption, long style,
                            wxWindow* parent) = 0;
    // A text prompt centred on parent; "" for Cancel.
    virtual wxString AskText(const wxString& message, const wxString& caption,
                             const wxString& value, wxWindow* parent) = 0;
    // A file dialog (window name "filedlg") with empty default folder and name; the chosen
    // path, "" for Cancel.
    virtual wxString AskFile(const wxString& title, const wxString& wildcard, long style,
                             wxWindow* parent) = 0;
};

// The toolkit's message boxes, text prompt and file dialog.
ScriptDialogPrompts& WindowScriptDialogPrompts();

#endif
