/*
 * Edits the global preferences on notebook pages for logging, playback and the vehicle database.
 * Data moves in both directions through one PreferencesValues: LoadSettings takes it from the
 * settings to the controls, and SaveSettings gathers it with ControlValues and hands it to
 * StorePreferences. Create builds the full set of controls, loads them, and then takes away what
 * an edition without the vehicle manager must not show. From then on databasePath_ may be null, so
 * code that uses it must check. The settings are written on OK, not while the user edits.
 */
#include "settings/preferences_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "settings/control_sizes.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "settings/core/preferences_mapping.h"

// Gives the class run-time type information without creation by name.
wxIMPLEMENT_CLASS(PreferencesDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(PreferencesDialog, wxDialog)
    EVT_BUTTON(PreferencesDialog::kBrowseId, PreferencesDialog::OnBrowseDatabasePath)
    EVT_BUTTON(wxID_OK, PreferencesDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, PreferencesDialog::OnCancel)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace {
    // The lower bound doubles as the starting value, so a new control is in range before
    // LoadSettings fills it. For example, the pause delay starts at 0 and a priority wait at 1.
    wxSpinCtrl* MakeSpin(wxWindow * parent, int id, const wxSize& size, int low, int high) {
        auto* spin = new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, size,
                                    wxSP_ARROW_KEYS, low, high, low);
        GrowToBestSize(spin);
        return spin;
    }

}  // namespace

PreferencesDialog::PreferencesDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool PreferencesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    // Stops command events at the dialog, so that the parent window's handlers do not see them. It
    // is set before the window is created.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    // Runs while the control set is still complete; the removal below comes afterwards.
    LoadSettings();
    // Without the vehicle manager the database page goes and the auto-save box is hidden. The page
    // is found by its id, so the order of the pages may change without touching this loop.
    if (!IsEditionFeatureEnabled(kVehicleManagerFeature)) {
        for (size_t page = 0; page < notebook_->GetPageCount(); ++page) {
            if (notebook_->GetPage(page)->GetId() == kSettingsPageId) {
                // DeletePage destroys the panel together with the path field and the Browse button
                // on it. The pointer is cleared at once because LoadSettings and ControlValues
                // test it, and the loop ends because the page count has changed.
                notebook_->DeletePage(page);
                databasePath_ = nullptr;
                break;
            }
        }
        // Hidden, not destroyed: ControlValues still reads this check box, so its loaded value
        // survives into what OK stores.
        autoSave_->Hide();
    }
    // Fits the window again, since a page and a check box may have gone since the first sizing.
    GetSizer()->Fit(this);
    Layout();
    return true;
}

// Builds all three pages whatever the edition. Create removes the unwanted parts later, which lets
// the code here take every control for granted.
void PreferencesDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* notebookRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(notebookRow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    notebook_ = new wxNotebook(this, kNotebookId, wxDefaultPosition, wxDefaultSize, wxBK_TOP);
    notebookRow->Add(notebook_, 1, wxEXPAND | wxALL, 5);

    // Logging.
    auto* logging =
        new wxPanel(notebook_, kLoggingPageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* loggingSizer = new wxBoxSizer(wxVERTICAL);
    logging->SetSizer(loggingSizer);
    auto* fileOptions = new wxStaticBoxSizer(wxVERTICAL, logging, _("Log File Options"));
    loggingSizer->Add(fileOptions, 0, wxEXPAND | wxALL, 5);
    // Controls inside a group are made children of its static box, not of the page panel; the
    // other groups below do the same.
    wxWindow* fileBox = fileOptions->GetStaticBox();
    privatizeVin_ =
        new wxCheckBox(fileBox, kPrivatizeVinId, _("Privatize VIN and Registration in log files"));
    fileOptions->Add(privatizeVin_, 0, wxALL, 5);
    saveVehicleInfo_ =
        new wxCheckBox(fileBox, kSaveVehicleInfoId, _("Save vehicle info when saving log files"));
    fileOptions->Add(saveVehicleInfo_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    saveOwnerInfo_ =
        new wxCheckBox(fileBox, kSaveOwnerInfoId, _("Save owner info when saving log files"));
    fileOptions->Add(saveOwnerInfo_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    autoSave_ = new wxCheckBox(fileBox, kAutoSaveId,
                               _("Automatically save all new log files without prompting"));
    fileOptions->Add(autoSave_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    auto* priorities = new wxStaticBoxSizer(wxVERTICAL, logging, _("PID Priority Options"));
    loggingSizer->Add(priorities, 0, wxEXPAND | wxALL, 5);
    wxWindow* priorityBox = priorities->GetStaticBox();
    // Builds one line of label, number and label. The spin control comes in as a reference to the
    // pointer, so the lambda sets the member itself, and the caller's member is ready for
    // LoadSettings.
    auto priorityRow = [&](const wxString& before, wxSpinCtrl*& spin, int id,
                           const wxString& after) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        priorities->Add(row, 0, wxEXPAND, 0);
        row->Add(new wxStaticText(priorityBox, wxID_STATIC, before), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // The range starts at 1, so a wait of zero frames cannot be entered.
        spin = MakeSpin(priorityBox, id, wxSize(70, -1), 1, 100);
        row->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row->Add(new wxStaticText(priorityBox, wxID_STATIC, after), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    priorityRow(_("Scan a priority 2 frame every"), priority2Wait_, kPriority2WaitId,
                _("priority 1 frames."));
    // This wait counts priority 2 frames, not priority 1 frames, so the two multiply. As the
    // labels read, 5 above and 4 here mean one priority 3 frame for 20 priority 1 frames.
    priorityRow(_("Scan a priority 3 frame every"), priority3Wait_, kPriority3WaitId,
                _("priority 2 frames."));

    // Playback.
    auto* playback =
        new wxPanel(notebook_, kPlaybackPageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* playbackSizer = new wxBoxSizer(wxVERTICAL);
    playback->SetSizer(playbackSizer);
    auto* speed = new wxStaticBoxSizer(wxVERTICAL, playback, _("Playback Speed"));
    playbackSizer->Add(speed, 0, wxEXPAND | wxALL, 5);
    wxWindow* speedBox = speed->GetStaticBox();
    // Symmetric around 0, the real-time position: negative values are slower and positive ones
    // faster, matching the labels below.
    playbackSpeed_ = new wxSlider(speedBox, kPlaybackSpeedId, 0, -10, 10, wxDefaultPosition,
                                  wxDefaultSize, wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    speed->Add(playbackSpeed_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* marks = new wxBoxSizer(wxHORIZONTAL);
    speed->Add(marks, 0, wxEXPAND, 0);
    marks->Add(new wxStaticText(speedBox, wxID_STATIC, _("Slower")), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // This spacer and the one after the middle label share the spare width equally, which pushes
    // the outer labels to the ends and keeps Real-Time near the slider's centre.
    marks->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    marks->Add(new wxStaticText(speedBox, wxID_STATIC, _("Real-Time")), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    marks->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    marks->Add(new wxStaticText(speedBox, wxID_STATIC, _("Faster")), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* options = new wxStaticBoxSizer(wxVERTICAL, playback, _("Playback Options"));
    playbackSizer->Add(options, 0, wxEXPAND | wxALL, 5);
    wxWindow* optionsBox = options->GetStaticBox();
    loopPlayback_ = new wxCheckBox(optionsBox, kLoopPlaybackId, _("Loop Playback"));
    options->Add(loopPlayback_, 0, wxALL, 5);
    auto* pauseRow = new wxBoxSizer(wxHORIZONTAL);
    options->Add(pauseRow, 0, 0, 0);
    pauseRow->Add(new wxStaticText(optionsBox, wxID_STATIC,
                                   _("Pause delay time (in milliseconds):")),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Up to 60000 milliseconds, which is one minute.
    pauseDelay_ = MakeSpin(optionsBox, kPauseDelayId, wxSize(80, 20), 0, 60000);
    pauseRow->Add(pauseDelay_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Settings.
    auto* settings =
        new wxPanel(notebook_, kSettingsPageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* settingsSizer = new wxBoxSizer(wxVERTICAL);
    settings->SetSizer(settingsSizer);
    auto* manager = new wxStaticBoxSizer(wxVERTICAL, settings, _("Vehicle Manager Settings"));
    settingsSizer->Add(manager, 0, wxEXPAND | wxALL, 5);
    wxWindow* managerBox = manager->GetStaticBox();
    manager->Add(new wxStaticText(managerBox, wxID_STATIC, _("Vehicle Manager Database Path:")), 0,
                 wxLEFT | wxRIGHT | wxTOP, 5);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    manager->Add(pathRow, 0, wxEXPAND, 0);
    // The one control that may vanish during the dialog's life, along with its page.
    databasePath_ = new wxTextCtrl(managerBox, kDatabasePathId);
    pathRow->Add(databasePath_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    pathRow->Add(new wxButton(managerBox, kBrowseId, _("Browse")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The panels are already children of the notebook; AddPage makes them tabs, in this order from
    // left to right.
    notebook_->AddPage(logging, _("Logging"));
    notebook_->AddPage(playback, _("Playback"));
    notebook_->AddPage(settings, _("Settings"));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("OK")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
}

void PreferencesDialog::LoadSettings() {
    // With no settings object the controls keep the starting values from CreateControls.
    if (GetGlobalSettings() == nullptr) return;
    const bool vehicleManager = IsEditionFeatureEnabled(kVehicleManagerFeature);
    // Starts from what the controls show, so a field that LoadPreferences leaves alone goes back
    // into its control unchanged.
    PreferencesValues values = ControlValues();
    LoadPreferences(*GetGlobalSettings(), vehicleManager, values);
    playbackSpeed_->SetValue(values.playbackSpeed);
    loopPlayback_->SetValue(values.loopPlayback);
    pauseDelay_->SetValue(static_cast<int>(values.pauseDelayTime));
    privatizeVin_->SetValue(values.privatizeVin);
    saveVehicleInfo_->SetValue(values.saveVehicleInfo);
    saveOwnerInfo_->SetValue(values.saveOwnerInfo);
    autoSave_->SetValue(values.autoSaveNewLogFiles);
    priority2Wait_->SetValue(static_cast<int>(values.priority2Wait));
    priority3Wait_->SetValue(static_cast<int>(values.priority3Wait));
    // ChangeValue, unlike SetValue, sends no text event, so filling the field does not look like
    // typing.
    if (databasePath_ != nullptr) databasePath_->ChangeValue(values.databasePath);
}

// A snapshot of the controls, used both as the starting point for loading and as the input for
// saving. A new preference must be added here and in LoadSettings, or it will be lost in one
// direction.
PreferencesValues PreferencesDialog::ControlValues() const {
    PreferencesValues values;
    values.playbackSpeed = playbackSpeed_->GetValue();
    values.loopPlayback = loopPlayback_->GetValue();
    // The casts to unsigned lose nothing, because the spin ranges begin at 0 here and at 1 for the
    // priority waits.
    values.pauseDelayTime = static_cast<uint32_t>(pauseDelay_->GetValue());
    values.privatizeVin = privatizeVin_->GetValue();
    values.saveVehicleInfo = saveVehicleInfo_->GetValue();
    values.saveOwnerInfo = saveOwnerInfo_->GetValue();
    values.autoSaveNewLogFiles = autoSave_->GetValue();
    values.priority2Wait = static_cast<uint32_t>(priority2Wait_->GetValue());
    values.priority3Wait = static_cast<uint32_t>(priority3Wait_->GetValue());
    // Without the page, databasePath keeps the value a new PreferencesValues has.
    if (databasePath_ != nullptr) values.databasePath = databasePath_->GetValue();
    return values;
}

void PreferencesDialog::SaveSettings() {
    // Without a settings object nothing is stored, and OK still closes the dialog.
    if (GetGlobalSettings() == nullptr) return;
    // The notice is passed as a callback, so StorePreferences decides whether it appears and stays
    // free of windows itself. The edition flag goes along because the path field may be missing.
    StorePreferences(*GetGlobalSettings(), IsEditionFeatureEnabled(kVehicleManagerFeature),
                     ControlValues(), [this] { ShowPathNotice(); });
}

void PreferencesDialog::ShowPathNotice() {
    wxMessageDialog notice(this, DatabasePathChangedNotice(), _("Notice"),
                           wxOK | wxICON_INFORMATION | wxCENTRE);
    // Modal, so the code that asked for the notice goes on after the user has dismissed it.
    notice.ShowModal();
}

bool PreferencesDialog::ChooseDatabaseFile(wxString& path) {
    // GTK patterns: "*" is every file, "*.*" only names with a dot.
    wxFileDialog dialog(this, _("Select Database Path"), wxEmptyString, wxEmptyString,
                        _("Vehicle Database Files (*.vdb)|*.vdb|All Files (*.*)|*"), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // On Cancel the caller's path is left untouched, and the false result tells it to change
    // nothing.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

void PreferencesDialog::OnBrowseDatabasePath(wxCommandEvent&) {
    wxString path;
    if (!ChooseDatabaseFile(path)) return;
    // The chosen path goes into the text field only. The settings receive it on OK, so cancelling
    // the preferences drops the choice.
    if (databasePath_ != nullptr) databasePath_->ChangeValue(path);
}

void PreferencesDialog::OnOk(wxCommandEvent& event) {
    SaveSettings();
    // The skipped event reaches wxDialog after this handler returns and closes the dialog, so the
    // controls are still there while SaveSettings reads them.
    event.Skip();
}

// There is nothing to undo, because edits live in the controls until OK; Skip leaves the closing
// to wxDialog.
void PreferencesDialog::OnCancel(wxCommandEvent& event) { event.Skip(); }
