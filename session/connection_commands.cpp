/*
 * Carries the user's connection choices to where they take effect. The Connect dialog's result
 * becomes a posted command or a call back to the host, and edited rows are turned from shown texts
 * into stored keys before they reach the settings. The interface port functions translate in both
 * directions over one Wi-Fi table and leave what it does not hold to the general port rules. No
 * function here keeps anything between calls.
 */
#include "session/connection_commands.h"

#include <wx/dialog.h>

#include "adaptors/elm32x_driver.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/connection_settings_rules.h"
#include "session/vehicle_manager.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"

namespace {

BaseString ToBase(const wxString& text) { return BaseString(text.utf8_str()); }
wxString CommandsFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// InterfacePortChoices offers the ports in this order, and both interface row functions search the
// same table, so an entry added here is offered, shown and stored alike.
const char* const kWifiPorts[] = {
    ObdiiInterfaceElm32x::kRavkoWifiPort,
    ObdiiInterfaceElm32x::kElmCanIIWlanPort,
    ObdiiInterfaceElm32x::kElmCanWlanPort,
};

wxString WifiDisplayName(const char* port) {
    return CommandsFromBase(ObdiiInterfaceElm32x::GetPortDisplayName(BaseString(port)));
}

}  // namespace

ConnectCommandHost::~ConnectCommandHost() = default;

OpenConnectionCommandEvent MakeOpenConnectionCommand(FleetDatabase& db, int32_t key, bool auxOnly) {
    return OpenConnectionCommandEvent(ToBase(ReadDefaultDiagnosticSystem(db, key)), auxOnly);
}

void RunConnectCommand(ConnectCommandHost& host, FleetDatabase* db, int32_t key) {
    // Read only in the wxID_OK case; the other results leave it unused.
    bool auxOnly = false;
    switch (host.RunConnectDialog(auxOnly)) {
        case wxID_OK:
            if (db != nullptr) {
                host.PostCommand(MakeOpenConnectionCommand(*db, key, auxOnly));
            } else {
                host.PostCommand(OpenConnectionCommandEvent(BaseString(), auxOnly));
            }
            break;
        case kConnectAdjustSettings: host.ShowObdiiSettingsTab(); break;
        case kConnectChangeVehicle:
            host.ProcessMenuCommand(kVehicleManagerMenuCommand);
            // Connect starts over through the menu instead of looping here, because the key passed
            // in was read before the vehicle manager ran and may no longer be the selected
            // vehicle's.
            host.ProcessMenuCommand(kConnectMenuCommand);
            break;
        default: break;
    }
}

void PostSessionCommand(VehicleManager* manager, const wxEvent& command) {
    if (manager != nullptr && manager->GetContext().postCommand) {
        manager->GetContext().postCommand(command);
    } else {
        PostObdiiCommand(command);
    }
}

void PostModuleInfoToWorker(VehicleManager* manager) {
    BaseString moduleInfo;
    if (manager != nullptr) {
        const int32_t key = manager->GetSelectedVehicleKey();
        // The sign test must come first: the cast would turn a key of -1 into 4294967295 and ask
        // for that vehicle.
        if (key < 0 || manager->GetModuleInfo(static_cast<uint32_t>(key), moduleInfo) != kFleetOk) {
            // Whatever a failed read left in the buffer is dropped, so the command still goes out,
            // with empty text.
            moduleInfo.Clear();
        }
    }
    PostSessionCommand(manager, ModuleInfoEvent(moduleInfo));
}

wxArrayString InterfacePortChoices() {
    wxArrayString choices = ListInterfacePorts(false, true, EditionListsComPorts());
    for (const char* port : kWifiPorts) choices.Add(WifiDisplayName(port));
    return choices;
}

wxString InterfacePortRowText(const wxString& key) {
    for (const char* port : kWifiPorts) {
        if (key == port) return WifiDisplayName(port);
    }
    return InterfacePortDisplayName(key, false, true, EditionListsComPorts());
}

wxString InterfacePortRowKey(const wxString& shown) {
    for (const char* port : kWifiPorts) {
        // Tried before the general rules, so that a shown Wi-Fi name goes back to the driver's
        // port name.
        if (shown == WifiDisplayName(port)) return port;
    }
    return InterfacePortKey(shown, false, true, EditionListsComPorts());
}

wxArrayString AuxPortChoices() { return ListInterfacePorts(true, false, true); }

wxString AuxPortRowText(const wxString& key) {
    return InterfacePortDisplayName(key, true, false, true);
}

wxString AuxPortRowKey(const wxString& shown) { return InterfacePortKey(shown, true, false, true); }

void StoreConnectionGridRows(const ConnectionGridRows& rows, GlobalSettings* settings,
                             VehicleManager* manager) {
    if (settings != nullptr) {
        settings->SetObdiiInterfacePort(InterfacePortRowKey(rows.interfacePort));
        settings->SetObdiiInterfaceType(GetEditionInterfaceKey(rows.interfaceType));
    }
    // Port and type are global and are stored even without a manager; only the vehicle's values
    // are skipped.
    if (manager == nullptr) return;
    VehicleGridValues values;
    values.isoKwpKeepAliveInterval = rows.isoKwpKeepAliveInterval;
    values.obdiiResponseTimeout = rows.obdiiResponseTimeout;
    values.disableMode09Support = rows.disableMode09Support;
    WriteVehicleGridValues(*manager, manager->GetSelectedVehicleKey(), values);
    // Must follow the write, so that the manager hands on the values just stored.
    manager->ApplyVehicleConnectionSettings();
}

void StoreAuxInputRows(const wxString& port, const wxString& type, GlobalSettings* settings) {
    if (settings == nullptr) return;
    settings->SetAuxInput1Port(AuxPortRowKey(port));
    settings->SetAuxInput1Type(AuxInputTypeKey(type));
}
