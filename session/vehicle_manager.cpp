/*
 * Keeps the selected vehicle and spreads a change of it to the settings, the worker, the documents
 * and the tabs. SelectVehicle does this in a fixed order and ends with the tabs, when the rest has
 * been handed over. Commands leave through PostCommand and the context's callback, while the
 * connection settings go to the worker by direct setter calls. The dialogs for managing, editing
 * and choosing vehicles work on the same database object, and a VIN check reaches them through a
 * small adapter.
 */
#include "session/vehicle_manager.h"

#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "app/core/global_accessors.h"
#include "base/clock.h"
#include "session/vehicle_manager_dialog.h"
#include "session/vehicle_settings_dialog.h"
#include "session/wrong_vin_dialog.h"
#include "settings/core/global_settings.h"
#include "storage/vehicle_info_xml.h"

namespace {

// Database text is read as UTF-8; bytes that are not valid UTF-8 give an empty string.
wxString VehicleManagerFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// The row of a key known to be valid.
uint32_t Row(int32_t key) { return static_cast<uint32_t>(key); }

// Adapter that lets the VIN check rules ask the user and change the selection through the manager.
// It only borrows the manager, which must outlive it.
class WindowVinCheck : public VinCheckInteractions {
public:
    explicit WindowVinCheck(VehicleManager& manager) : manager_(manager) {}

    int32_t GetSelectedVehicleKey() override { return manager_.GetSelectedVehicleKey(); }
    void ShowSelectVehiclePrompt() override {
        wxMessageBox(_("You have not yet selected a vehicle in the Vehicle Manager.\nPlease select "
                       "one now (or create a new one)."),
                     _("Please select a vehicle."), wxOK | wxICON_EXCLAMATION | wxCENTRE,
                     manager_.GetContext().frame);
    }
    void ShowVehicleManager() override { manager_.ShowVehicleManager(false); }
    int AskWrongVin(bool otherVehicleMatches) override {
        WrongVinDialog dialog(otherVehicleMatches, manager_.GetContext().frame,
                              WrongVinDialog::ID_DIALOG, _("Wrong VIN"), wxDefaultPosition,
                              wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU);
        // Closing the dialog by anything but OK counts as kIgnore.
        return dialog.ShowModal() == wxID_OK ? dialog.GetChoice() : kIgnore;
    }
    void SelectVehicle(int32_t key) override { manager_.SelectVehicle(key); }

private:
    VehicleManager& manager_;
};

}  // namespace

VehicleManager::VehicleManager() {
    // Works until SetContext, which replaces the whole context, this callback included.
    context_.postCommand = [](const wxEvent& command) { PostObdiiCommand(command); };
}

VehicleManager::~VehicleManager() = default;

void VehicleManager::PostCommand(const wxEvent& command) {
    // A context without a callback drops the command silently.
    if (context_.postCommand) context_.postCommand(command);
}

void VehicleManager::SelectVehicle(int32_t key) {
    // A key whose row is gone becomes kNoVehicleKey here, so the steps below see either an
    // existing row or no vehicle.
    selectedKey_ = VehicleRowExists(*this, key) ? key : kNoVehicleKey;
    if (selectedKey_ != kNoVehicleKey) {
        BaseString year, make, model, type, vin, owner;
        GetYear(Row(selectedKey_), year);
        GetMake(Row(selectedKey_), make);
        GetModel(Row(selectedKey_), model);
        GetType(Row(selectedKey_), type);
        GetVin(Row(selectedKey_), vin);
        GetOwnerName(Row(selectedKey_), owner);
        // The line goes in as an argument to "%s", so a percent sign in the vehicle's data is not
        // taken as a format.
        PrintInfoMessage("%s", FormatSelectedVehicleLine(
                                   VehicleManagerFromBase(year), VehicleManagerFromBase(make),
                                   VehicleManagerFromBase(model), VehicleManagerFromBase(type),
                                   VehicleManagerFromBase(owner), VehicleManagerFromBase(vin)));
        PrintDebugMessage("Selected vehicle key is %u.", Row(selectedKey_));
    }
    // The checked key is stored, so choosing no vehicle is remembered too.
    if (GlobalSettings* settings = GetGlobalSettings()) {
        settings->SetLastSelectedVehicleKey(selectedKey_);
    }
    ApplyVehicleConnectionSettings();
    PostSelectedVehicleToWorker();

    BaseString moduleInfo, pidInfo;
    // Row would turn a negative key into a huge row number, hence the test. Without a vehicle both
    // strings stay empty and the documents still receive them.
    if (selectedKey_ != kNoVehicleKey) {
        GetModuleInfo(Row(selectedKey_), moduleInfo);
        GetPidInfo(Row(selectedKey_), pidInfo);
    }
    if (context_.moduleInfo != nullptr) context_.moduleInfo->FromString(moduleInfo);
    if (context_.pidInfo != nullptr) context_.pidInfo->FromString(pidInfo);

    // Sends the support information only; the per-PID options are not applied again on a change of
    // vehicle. The table request is posted after it.
    ReloadVehiclePidInfo(true, false);
    PostCommand(RequestPidInfoTableCommandEvent());
    NotifyTabsVehicleChanged();
}

void VehicleManager::PostSelectedVehicleToWorker() {
    // Checked again, since this can be called on its own and DeleteVehicle leaves the selected key
    // pointing at a removed row.
    if (!VehicleRowExists(*this, selectedKey_)) {
        // The worker's no-vehicle selection.
        PostCommand(SelectVehicleCommandEvent("NO_YEAR", "NO_MAKE", "NO_MODEL", "NO_TYPE",
                                              "NO_OBDII_KEY", kObdiiCompliantVehicle));
        return;
    }
    const uint32_t row = Row(selectedKey_);
    BaseString year, make, model, type, obdiiKey;
    uint32_t diagnosticType = 0;
    GetYear(row, year);
    GetMake(row, make);
    GetModel(row, model);
    GetType(row, type);
    GetObdiiKey(row, obdiiKey);
    GetDiagnosticType(row, diagnosticType);
    PostCommand(SelectVehicleCommandEvent(year, make, model, type, obdiiKey, diagnosticType));
}

void VehicleManager::ApplyVehicleConnectionSettings() {
    const VehicleConnectionSettings settings = ReadVehicleConnectionSettings(*this, selectedKey_);
    SetWorkerIsoKwpKeepAliveInterval(settings.isoKwpKeepAliveInterval);
    SetWorkerObdiiResponseTimeout(settings.obdiiResponseTimeout);
    SetWorkerPrimaryEcuAddress(settings.primaryEcuAddress);
    SetWorkerDisableMode09Support(settings.disableMode09Support);
}

void VehicleManager::ReloadVehiclePidInfo(bool applyInfo, bool applyOptions) {
    BaseString pidInfo;
    // The negative key is ruled out before Row is applied. A failed read clears the text, so
    // nothing partly read is sent. With applyInfo false the text is empty as well, and the flag in
    // the command tells that case apart.
    if (applyInfo && (selectedKey_ < 0 || GetPidInfo(Row(selectedKey_), pidInfo) != kFleetOk)) {
        pidInfo.Clear();
    }
    PostCommand(PidInfoChangedCommandEvent(pidInfo, applyInfo, applyOptions));
}

void VehicleManager::NotifyTabsVehicleChanged() {
    if (context_.notifyTabsVehicleChanged) context_.notifyTabsVehicleChanged();
}

bool VehicleManager::DeleteVehicle(wxWindow* parent, int32_t key, bool deleteData) {
    // A negative key skips the database and takes the same error path as a failed delete. The
    // FleetDatabase:: prefix is needed because this method hides the base one of the same name.
    const int rc =
        key < 0 ? kFleetUpdateFailed : FleetDatabase::DeleteVehicle(Row(key), deleteData);
    if (rc == kFleetOk) return true;
    wxMessageBox(wxString::Format(_("Failed to delete vehicle! Error: %u"), rc), _("Error"),
                 wxOK | wxICON_ERROR | wxCENTRE, parent);
    return false;
}

int VehicleManager::SetLastDiagnosticTime(int32_t key) {
    if (key < 0) return kFleetUpdateFailed;
    return FleetDatabase::SetLastDiagnosticTime(Row(key),
                                                static_cast<uint64_t>(CurrentUtcTimeMs()));
}

wxString VehicleManager::FormatLastDiagnosticTime(int32_t key) {
    // The leading :: picks the free function; without it the lookup would stop at this member,
    // which takes no database.
    return ::FormatLastDiagnosticTime(*this, key);
}

wxString VehicleManager::DescribeVehicle(int32_t key) { return ::DescribeVehicle(*this, key); }

int32_t VehicleManager::ChooseVehicle(const wxString& message) {
    IntArray keys;
    if (GetVehicleKeyList(keys) != kFleetOk) return kNoVehicleKey;
    wxArrayString lines;
    // One line is added per key in the same order, so the chosen index can be used on keys
    // directly.
    for (uint32_t i = 0; i < keys.Count(); ++i) lines.Add(DescribeVehicle(*keys.ItemPtr(i)));
    const int index = wxGetSingleChoiceIndex(message, _("Select a Vehicle"), lines, context_.frame,
                                             -1, -1, true, 200, 150);
    // Cancel gives -1. With keys 4, 9 and 12, index 1 returns 9.
    if (index < 0 || static_cast<uint32_t>(index) >= keys.Count()) return kNoVehicleKey;
    return *keys.ItemPtr(static_cast<uint32_t>(index));
}

void VehicleManager::ShowVehicleManager(bool rereadVin) {
    if (!IsOpen()) {
        wxMessageBox(_("The vehicle manager database has not been opened!\nPlease restart the "
                       "software and try again."),
                     _("Error"), wxOK | wxICON_ERROR | wxCENTRE, context_.frame);
        return;
    }
    VehicleManagerDialog dialog(*this, context_.frame, VehicleManagerDialog::ID_DIALOG,
                                _("Vehicle Manager"), wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);
    // Any other way of closing keeps the present selection and sends nothing.
    if (dialog.ShowModal() != wxID_OK) return;
    SelectVehicle(dialog.GetChosenVehicleKey());
    // Posted after the selection's own commands, so the VIN request follows the new vehicle into
    // the queue.
    if (IsObdiiConnected() && rereadVin) PostCommand(ReadVinCommandEvent());
}

// For an edit, key names the row to read and write; for a new vehicle its incoming value is not
// read here. This method does not select the vehicle, so a caller that wants the worker to learn
// of the change must call SelectVehicle.
bool VehicleManager::EditVehicle(wxWindow* parent, int32_t& key, bool add) {
    VehicleSettingsDialog dialog(parent, VehicleSettingsDialog::ID_DIALOG, _("Vehicle Settings"));
    dialog.SetCommandSink(context_.postCommand);
    if (!add) {
        // Starts from the dialog's own values, which remain for any field the read does not fill.
        VehicleSettingsValues values = dialog.GetValues();
        ReadVehicleSettings(*this, key, values);
        dialog.SetValues(values);
    }
    if (dialog.ShowModal() != wxID_OK) return false;
    const int rc = WriteVehicleSettings(*this, key, add, dialog.GetValues());
    if (rc == kFleetOk) return true;
    wxMessageBox(wxString::Format(_("Failed to add or update vehicle! Error: %u"), rc), _("Error"),
                 wxOK | wxICON_ERROR | wxCENTRE, parent);
    return false;
}

void CheckConnectedVehicle(VehicleManager& manager, const wxString& vin) {
    // Supplies the windows for the overload that works on the database and an interactions object;
    // the adapter lives only for this call.
    WindowVinCheck ui(manager);
    CheckConnectedVehicle(manager.GetFleetDatabase(), ui, vin);
}
