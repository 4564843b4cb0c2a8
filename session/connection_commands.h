// The Connect command's road from the Connect dialog's result to the worker, and the port rows
// of the OBD-II settings tab: no window here, so that tests drive them without a display.
//
// Port rows. The interface port offers "AUTO", "COM1" to "COM16", the serial devices found
// that are not listed yet, then the three Wi-Fi adaptors under their display names, stored as
// the driver's special port names. The auxiliary port offers "None", the COM names and the
// devices, no Wi-Fi. A typed device path or socket address is its own key and shows as
// itself; any other unknown text gives "AUTO" (interface) or "None" (auxiliary).
#ifndef ORV_SESSION_CONNECTION_COMMANDS_H
#define ORV_SESSION_CONNECTION_COMMANDS_H

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

class FleetDatabase;
class GlobalSettings;
class OpenConnectionCommandEvent;
class VehicleManager;
class wxEvent;

// The Connect dialog's results besides wxID_OK (connect) and wxID_CANCEL.
enum : int {
    kConnectChangeVehicle = 10002,
    kConnectAdjustSettings = 10030,
};
// The main frame's menu commands the Connect command sends.
enum : int {
    kConnectMenuCommand = 10022,
    kDisconnectMenuCommand = 10023,
    kVehicleManagerMenuCommand = 10371,
};

// What the Connect command needs of the main frame.
class ConnectCommandHost {
public:
    virtual ~ConnectCommandHost();
    // Runs a new Connect dialog modally; its result, and on wxID_OK the aux-only flag.
    virtual int RunConnectDialog(bool& auxOnly) = 0;
    virtual void ShowObdiiSettingsTab() = 0;
    // Sends the frame's menu command (which does nothing while the command is disabled).
    virtual void ProcessMenuCommand(int commandId) = 0;
    virtual void PostCommand(const wxEvent& command) = 0;
};

// The open-connection command for the vehicle's default diagnostic system (empty when it
// cannot be read) with the aux-only flag.
OpenConnectionCommandEvent MakeOpenConnectionCommand(FleetDatabase& db, int32_t key, bool auxOnly);

// The Connect command: the dialog, then by its result the open-connection command, the
// settings tab, or the vehicle manager followed by the Connect command again. Without a
// database the command names no diagnostic system.
void RunConnectCommand(ConnectCommandHost& host, FleetDatabase* db, int32_t key);

// Posts through the manager's command route when it has one, else to the worker's queue.
void PostSessionCommand(VehicleManager* manager, const wxEvent& command);
// The module detection for the selected vehicle: its stored MODULE_INFO (empty when it cannot
// be read) as a module-information command.
void PostModuleInfoToWorker(VehicleManager* manager);

// ---- Port rows ----

wxArrayString InterfacePortChoices();
wxString InterfacePortRowText(const wxString& key);
wxString InterfacePortRowKey(const wxString& shown);
wxArrayString AuxPortChoices();
wxString AuxPortRowText(const wxString& key);
wxString AuxPortRowKey(const wxString& shown);

// The rows of the connection-settings grid as they stand, and their one write: port and type
// into the global settings, the three vehicle values into the vehicle's row, then the vehicle
// manager hands them to the worker. Every change of any row stores them all.
struct ConnectionGridRows {
    wxString interfacePort;  // shown texts
    wxString interfaceType;
    uint32_t isoKwpKeepAliveInterval = 3000;
    uint32_t obdiiResponseTimeout = 200;
    bool disableMode09Support = false;
};
void StoreConnectionGridRows(const ConnectionGridRows& rows, GlobalSettings* settings,
                             VehicleManager* manager);
void StoreAuxInputRows(const wxString& port, const wxString& type, GlobalSettings* settings);

#endif
