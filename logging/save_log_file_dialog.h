// The save-log dialog in its least form: the log's name and the choice of Save (into the
// fleet database), Save To File or Cancel. Save is enabled only while the name is not empty.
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
        kSaveToFileId = 5104,
    };

    SaveLogFileDialog() = default;
    // The name field shows name, all of it selected.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& name,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                             wxTAB_TRAVERSAL);

    // The name entered, as it stood when Save was pressed.
    wxString GetLogName() const { return name_; }

private:
    void OnSave(wxCommandEvent& event);
    void OnSaveToFile(wxCommandEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);

    wxTextCtrl* nameField_ = nullptr;
    wxString name_;
};

// Shows the dialog modally over parent; wxID_OK (Save, with name replaced by the entered one),
// SaveLogFileDialog::kSaveToFileId or wxID_CANCEL.
int ShowSaveLogFileDialog(wxWindow* parent, wxString& name);

#endif
