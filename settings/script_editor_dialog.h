// The script editor: one script PID's properties in a property grid and its script in a
// styled text editor with C-family highlighting. Save keeps the edits in the dialog's record
// and ends the modal loop with wxID_OK; Cancel leaves the record as it came. Test Script sends
// the edited copy to the worker, which answers the dialog with the result; an answer that
// comes after the dialog is gone is dropped by the reply registry.
#ifndef ORV_SETTINGS_SCRIPT_EDITOR_DIALOG_H
#define ORV_SETTINGS_SCRIPT_EDITOR_DIALOG_H

#include <wx/dialog.h>
#include <wx/string.h>

#include "app/core/obdii_reply_targets.h"
#include "engine/obdii_pid_script_info.h"

class ScriptDialogPrompts;
class wxPropertyGrid;
class wxStyledTextCtrl;

class ScriptEditorDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(ScriptEditorDialog);

public:
    enum : int {
        kDialogId = 10346,
        kPropertyGridId = 10348,
        kEditorId = 10372,
        kTestScriptId = 10373,
    };

    ScriptEditorDialog();
    ScriptEditorDialog(const PidScriptInfo& record, wxWindow* parent, wxWindowID id,
                       const wxString& title, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxSize(400, 300),
                       long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    PidScriptInfo GetPidScriptInfo() const { return record_; }
    // The message boxes of the test results; the toolkit's unless set.
    void SetPrompts(ScriptDialogPrompts* prompts) { prompts_ = prompts; }

    wxPropertyGrid* GetPropertyGrid() const { return grid_; }
    wxStyledTextCtrl* GetEditor() const { return editor_; }

private:
    void CreateControls();
    // Styles, lexer and keywords of the named language; a name not in the table only clears
    // the styles.
    void InitializeEditorPrefs(const wxString& language);
    void FillPropertyGrid();
    void ReadPropertyGrid(PidScriptInfo& record) const;

    void OnTestScript(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnScriptTestResult(wxEvent& event);

    PidScriptInfo record_;
    ScriptDialogPrompts* prompts_;
    wxPropertyGrid* grid_ = nullptr;
    wxStyledTextCtrl* editor_ = nullptr;
    // Registered for the dialog's lifetime: test answers reach only a live dialog.
    ObdiiReplyTarget replyTarget_{this};

    wxDECLARE_EVENT_TABLE();
};

#endif
