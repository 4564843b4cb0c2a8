// The editor of the application-wide options of the global settings: logging, PID priorities,
// playback and the vehicle manager's database path. It reads every option when it opens and
// stores every option on OK; Cancel and the close box store nothing. A changed database path
// takes effect at the next start, which a notice says.
#ifndef ORV_SETTINGS_PREFERENCES_DIALOG_H
#define ORV_SETTINGS_PREFERENCES_DIALOG_H

#include <wx/dialog.h>

class wxCheckBox;
class wxNotebook;
class wxSlider;
class wxSpinCtrl;
class wxTextCtrl;
struct PreferencesValues;

class PreferencesDialog : public wxDialog {
    wxDECLARE_CLASS(PreferencesDialog);

public:
    enum : int {
        kDialogId = 10000,
        kNotebookId = 10001,
        kPauseDelayId = 10002,
        kLoopPlaybackId = 10003,
        kPriority3WaitId = 10004,
        kAutoSaveId = 10005,
        kPlaybackPageId = 10044,
        kPriority2WaitId = 10084,
        kLoggingPageId = 10089,
        kPrivatizeVinId = 10090,
        kSaveVehicleInfoId = 10091,
        kSaveOwnerInfoId = 10092,
        kPlaybackSpeedId = 10339,
        kSettingsPageId = 10374,
        kDatabasePathId = 10375,
        kBrowseId = 10376,
    };

    PreferencesDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

protected:
    // The open-file dialog of Browse; true with the chosen path when it ended with OK.
    virtual bool ChooseDatabaseFile(wxString& path);
    // The notice that the changed database path needs a restart.
    virtual void ShowPathNotice();

private:
    void CreateControls();
    void LoadSettings();
    void SaveSettings();
    PreferencesValues ControlValues() const;
    void OnBrowseDatabasePath(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxNotebook* notebook_ = nullptr;
    wxCheckBox* privatizeVin_ = nullptr;
    wxCheckBox* saveVehicleInfo_ = nullptr;
    wxCheckBox* saveOwnerInfo_ = nullptr;
    wxCheckBox* autoSave_ = nullptr;
    wxSpinCtrl* priority2Wait_ = nullptr;
    wxSpinCtrl* priority3Wait_ = nullptr;
    wxSlider* playbackSpeed_ = nullptr;
    wxCheckBox* loopPlayback_ = nullptr;
    wxSpinCtrl* pauseDelay_ = nullptr;
    wxTextCtrl* databasePath_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
