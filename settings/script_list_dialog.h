// The script list: the unique ids of the user's script PIDs, with New, Delete, Edit (in the
// script editor), Export and Import of PID script files. Edits stay in the dialog's own
// records; only Close stores them in the global settings, saves the settings file and has the
// worker reload the script PIDs. Entry i of the list shows record i.
#ifndef ORV_SETTINGS_SCRIPT_LIST_DIALOG_H
#define ORV_SETTINGS_SCRIPT_LIST_DIALOG_H

#include <wx/dialog.h>
#include <wx/string.h>

#include "settings/scripts/pid_script_list.h"

class ScriptDialogPrompts;
class wxListBox;
class wxUpdateUIEvent;

class ScriptListDialog : public wxDialog, private ScriptIdPrompt {
    wxDECLARE_DYNAMIC_CLASS(ScriptListDialog);

public:
    enum : int {
        kDialogId = 10346,
        kListId = 10000,
        kNewScriptId = 10379,
        kDeleteScriptId = 10349,
        kEditScriptId = 10031,
        kExportScriptId = 10059,
        kImportScriptId = 10095,
    };

    ScriptListDialog();
    ScriptListDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxSize(400, 300),
                     long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
    // False, and no window made, when the edition has no script PIDs; else the dialog with
    // the stored script PIDs.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    // The message boxes, prompts and file dialogs of this dialog and of its script editor;
    // the toolkit's unless set.
    void SetPrompts(ScriptDialogPrompts* prompts) { prompts_ = prompts; }

    const PidScriptInfoArray& GetRecords() const { return records_; }
    wxListBox* GetList() const { return list_; }

private:
    void CreateControls();
    // Appends the record and its list entry and selects it.
    void AppendRecord(const PidScriptInfo& record);

    bool ChooseUniqueScriptId(PidScriptInfo& record) override;
    bool SavePidScriptFile(const PidScriptInfo& record);
    bool LoadPidScriptFile(PidScriptInfo& record);

    void OnNewScript(wxCommandEvent& event);
    void OnDeleteScript(wxCommandEvent& event);
    void OnEditScript(wxCommandEvent& event);
    void OnExportScript(wxCommandEvent& event);
    void OnImportScript(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);

    PidScriptInfoArray records_;
    ScriptDialogPrompts* prompts_;
    wxListBox* list_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
