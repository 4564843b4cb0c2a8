// The Log File Manager dialog: the logs kept in the fleet database, listed by vehicle, with
// their notes; loads, renames, deletes, imports and exports them, and loads a log from a file.
// The record work is in logging/core/stored_log_records.h; the frame comes in through
// LogManagerDialogHost. GUI thread.
#ifndef ORV_LOGGING_LOG_FILE_MANAGER_DIALOG_H
#define ORV_LOGGING_LOG_FILE_MANAGER_DIALOG_H

#include <cstdint>
#include <vector>

#include <wx/dialog.h>

#include "logging/core/stored_log_records.h"

class wxButton;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

enum : int {
    kLogManagerDialogId = 10345,
    kLogManagerListId = 10347,
    kLogManagerLoadId = 10350,
    kLogManagerLoadFromFileId = 10001,
    kLogManagerRenameId = 10000,
    kLogManagerDeleteId = 10360,
    kLogManagerImportId = 10370,
    kLogManagerExportId = 10410,
    kLogManagerNotesId = 10408,
    kLogManagerCurrentVehicleId = 10414,
    kLogManagerAllVehiclesId = 10415,
    kLogManagerSpecificVehicleId = 10416,
    kLogManagerVehicleChoiceId = 10417,
    kLogManagerVehicleLabelId = 10418,
};

// What the dialog needs of the main frame.
class LogManagerDialogHost : public StoredLogHost {
public:
    virtual int32_t GetSelectedVehicleKey() = 0;
    // The frame's open operations (they refresh the tabs); true on success.
    virtual bool OpenLogFileFromDatabase(int32_t logFileKey) = 0;
    virtual bool OpenLogFileFromFile(wxWindow* parent) = 0;
};

// The dialog's two questions. Tests install their own; null restores the real boxes.
class LogManagerQuestions {
public:
    virtual ~LogManagerQuestions();
    // "Please enter the new name for this log file:"; empty when cancelled.
    virtual wxString AskNewName(wxWindow* parent, const wxString& current) = 0;
    // "Are you sure you want to delete the selected log files? ..."; true for Yes.
    virtual bool ConfirmDelete(wxWindow* parent) = 0;
};
void SetLogManagerQuestions(LogManagerQuestions* questions);

class LogFileManagerDialog : public wxDialog {
public:
    LogFileManagerDialog() = default;
    // Not owned; set before Create.
    void SetHost(LogManagerDialogHost* host) { host_ = host; }
    bool Create(wxWindow* parent, wxWindowID id = kLogManagerDialogId,
                const wxString& title = wxString(), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    void FillVehicleChoice();
    void RefreshList();
    void UpdateNotes();
    // -1 unless exactly one item is selected.
    int32_t GetSelectedLogFileKey() const;

    wxListCtrl* GetList() const { return list_; }
    wxTextCtrl* GetNotes() const { return notes_; }
    wxStaticText* GetCountLabel() const { return countLabel_; }
    wxStaticText* GetSizeLabel() const { return sizeLabel_; }
    wxComboBox* GetVehicleChoice() const { return vehicleChoice_; }

private:
    void CreateControls();
    StoredLogFilter Filter() const;
    std::vector<int32_t> SelectedKeys() const;
    void OpenAndEnd(int32_t key);
    // Ends the modal loop with code, or only hides a dialog shown without one.
    void Finish(int code);

    void OnListSelectionChanged(wxListEvent& event);
    void OnListItemActivated(wxListEvent& event);
    void OnLoad(wxCommandEvent& event);
    void OnLoadFromFile(wxCommandEvent& event);
    void OnRename(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnFilterChanged(wxCommandEvent& event);
    void OnUpdateSingleSelection(wxUpdateUIEvent& event);
    void OnUpdateDelete(wxUpdateUIEvent& event);
    void OnUpdateVehicleFilter(wxUpdateUIEvent& event);

    LogManagerDialogHost* host_ = nullptr;
    wxListCtrl* list_ = nullptr;
    int columnsWidth_ = 0;
    wxTextCtrl* notes_ = nullptr;
    wxRadioButton* currentVehicle_ = nullptr;
    wxRadioButton* allVehicles_ = nullptr;
    wxRadioButton* specificVehicle_ = nullptr;
    wxComboBox* vehicleChoice_ = nullptr;
    wxStaticText* countLabel_ = nullptr;
    wxStaticText* sizeLabel_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(LogFileManagerDialog);
};

#endif
