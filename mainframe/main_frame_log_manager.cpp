// The frame's commands that open the log manager dialog (Open Log File and Log File Manager)
// and the data-import wizard.
#include <wx/intl.h>

#include "app/core/frame_menu_tables.h"
#include "mainframe/command_prompts.h"
#include "mainframe/kestrix_frame.h"
#include "logging/data_import_wizard.h"
#include "logging/log_file_manager_dialog.h"
#include "session/vehicle_manager.h"
#include "settings/core/edition_profile.h"

namespace {

// Decides in ShowLogFileManager whether the edition gets the log manager dialog or only the plain
// file dialog.
constexpr uint32_t kLogManagerFeatureVehicleManager = 14;

// What the dialog needs of the frame: its fleet database, its log-file manager and the frame's
// prompts (the installed ones, else the real dialogs).
class FrameLogManagerHost : public LogManagerDialogHost {
public:
    explicit FrameLogManagerHost(KestrixFrame& frame) : frame_(frame), windows_(&frame) {}
    FleetDatabase* GetFleetDatabase() override { return frame_.GetVehicleManager(); }
    LogFileManager& GetLogFileManager() override { return frame_.GetLogFileManager(); }
    LogFilePrompts& Prompts() override {
        CommandPrompts* installed = GetInstalledCommandPrompts();
        return installed != nullptr ? *installed : windows_;
    }
    int32_t GetSelectedVehicleKey() override {
        VehicleManager* vehicles = frame_.GetVehicleManager();
        return vehicles != nullptr ? vehicles->GetSelectedVehicleKey() : kNoVehicleKey;
    }
    // Both open calls go through the frame, not straight to the log-file manager, so that a
    // successful open also notifies listeners and refreshes the tabs.
    bool OpenLogFileFromDatabase(int32_t logFileKey) override {
        return frame_.OpenLogFileFromDatabase(logFileKey);
    }
    bool OpenLogFileFromFile(wxWindow* parent) override {
        return frame_.OpenLogFileFromFile(parent);
    }

private:
    KestrixFrame& frame_;
    WindowCommandPrompts windows_;
};

void ShowLogFileManager(KestrixFrame& frame) {
    if (!IsEditionFeatureEnabled(kLogManagerFeatureVehicleManager)) {
        // Without the feature both commands open a log from a file, with the frame itself as the
        // dialog's parent.
        frame.OpenLogFileFromFile(&frame);
        return;
    }
    // Made before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    FrameLogManagerHost host(frame);
    LogFileManagerDialog dialog;
    dialog.SetHost(&host);
    if (!dialog.Create(&frame, kLogManagerDialogId, _("Log File Manager"), wxDefaultPosition,
                       wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)) {
        return;
    }
    dialog.ShowModal();
}

void RunDataImportWizard(KestrixFrame& frame) {
    // On the heap because wxWidgets windows are disposed of with Destroy, not delete. That call is
    // made whether or not Create succeeded; otherwise a failed start would leave the object
    // behind.
    auto* wizard = new DataImportWizard;
    if (wizard->Create(&frame, _("Data Import"))) wizard->Run();
    wizard->Destroy();
}

}  // namespace

void KestrixFrame::BindLogManagerCommands() {
    // Open Log File and Log File Manager do the same thing; the edition's feature, not the id,
    // decides what opens.
    for (int id : {kCmdOpenLogFile, kCmdLogFileManager}) {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ShowLogFileManager(*this); }, id);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunDataImportWizard(*this); }, kCmdDataImport);
}
