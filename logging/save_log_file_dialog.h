// The save-log dialog: the log's name and its notes before the log is stored in the fleet
// database, or the choice to save it to a file instead. Save (the OK id) is enabled only while
// the name is not empty. Save and Save To File write changed notes to the current log, which
// marks it modified; Cancel leaves the log as it was.
#ifndef ORV_LOGGING_SAVE_LOG_FILE_DIALOG_H
#define ORV_LOGGING_SAVE_LOG_FILE_DIALOG_H

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class SaveLogFileDialog : public wxDialog {
public:
    enum : int {
        kDialogId = 10411,
        kNameFieldId = 10412,
        kNotesFieldId = 10413,
        kSaveToFileId = 5104,
    };

    SaveLogFileDialog() = default;
    // The texts the fields show; set before Create.
    void SetLogName(const wxString& name) { name_ = name; }
    void SetNotes(const wxString& notes) { notes_ = notes; }
    // The fields show the texts set, the name field has the focus with all of it selected.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                             wxTAB_TRAVERSAL);
    // The same with the name given here.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& name,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                             wxTAB_TRAVERSAL);

    // The name entered, as it stood when Save was pressed.
    wxString GetLogName() const { return name_; }
    // The notes as they stood when Save or Save To File was pressed.
    wxString GetNotes() const { return notes_; }

private:
    void CreateControls();
    // Writes the notes field to the current log when it differs from the notes given.
    void StoreNotes();
    void OnSave(wxCommandEvent& event);
    void OnSaveToFile(wxCommandEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);

    wxTextCtrl* nameField_ = nullptr;
    wxTextCtrl* notesField_ = nullptr;
    wxString name_;
    wxString notes_;

    wxDECLARE_DYNAMIC_CLASS(SaveLogFileDialog);
};

// Shows the dialog modally over parent with the name and the log's notes; wxID_OK (Save, with
// name replaced by the entered one), SaveLogFileDialog::kSaveToFileId or wxID_CANCEL.
int ShowSaveLogFileDialog(wxWindow* parent, wxString& name, const wxString& notes = wxString());

#endif
