// VehicleManager: the main frame's fleet database with the selected vehicle. Selecting a
// vehicle is the one road by which the worker learns its vehicle: the key is remembered in the
// global settings, the vehicle's connection settings go to the worker's setters, its identity
// as a select-vehicle command, its stored module and PID information into the main frame's
// documents and to the worker, a fresh parameter table is asked for and every tab is told.
// The manager also runs the vehicle manager dialog and the vehicle settings dialog, deletes
// vehicles, stamps and formats the last diagnosis and describes vehicles.
//
// The main frame hands it its documents, its tabs' fan-out and the command queue through
// VehicleManagerContext (session/core/vehicle_manager_rules.h). GUI thread only.
#ifndef ORV_SESSION_VEHICLE_MANAGER_H
#define ORV_SESSION_VEHICLE_MANAGER_H

#include <cstdint>

#include <wx/string.h>

#include "lib/fleetdb/fleetdb.h"
#include "session/core/vehicle_manager_rules.h"

class wxEvent;
class wxWindow;

class VehicleManager : public FleetDatabase {
public:
    // Database closed, no vehicle selected; commands go to the worker's queue, no documents,
    // no tabs and no parent window until SetContext.
    VehicleManager();
    ~VehicleManager();

    void SetContext(const VehicleManagerContext& context) { context_ = context; }
    const VehicleManagerContext& GetContext() const { return context_; }

    FleetDatabase& GetFleetDatabase() { return *this; }
    int32_t GetSelectedVehicleKey() const { return selectedKey_; }

    // Selects the vehicle (a key without a row selects none) and tells the worker, the
    // documents and the tabs.
    void SelectVehicle(int32_t key);
    // The select-vehicle command of the selected vehicle, or the no-vehicle selection.
    void PostSelectedVehicleToWorker();
    // The selected vehicle's keep-alive, response timeout, primary ECU and Mode $09 switch to
    // the worker's setters (the defaults without a vehicle).
    void ApplyVehicleConnectionSettings();
    // The vehicle's PID support information (applyInfo) and the re-application of the
    // configuration's per-PID options (applyOptions) to the worker.
    void ReloadVehiclePidInfo(bool applyInfo, bool applyOptions);
    // OnVehicleChanged on every tab.
    void NotifyTabsVehicleChanged();

    // Deletes the row (with deleteData its stored log files too); a failure is shown over the
    // parent and answers false. The selected key stays as it was.
    bool DeleteVehicle(wxWindow* parent, int32_t key, bool deleteData);
    // Stores the current UTC time as the last diagnosis; the database's result code.
    int SetLastDiagnosticTime(int32_t key);
    wxString FormatLastDiagnosticTime(int32_t key);
    wxString DescribeVehicle(int32_t key);
    // A single-choice list of every vehicle; the chosen key, -1 when cancelled or unreadable.
    int32_t ChooseVehicle(const wxString& message);

    // The vehicle manager dialog over the main frame; refused with a message while the database
    // is closed. On OK the chosen vehicle is selected and, with rereadVin while connected, the
    // worker reads the VIN again.
    void ShowVehicleManager(bool rereadVin);
    // The vehicle settings dialog for a new vehicle (add, its key into key) or the vehicle of
    // key; true when the vehicle was written. A failed write is shown over the parent.
    bool EditVehicle(wxWindow* parent, int32_t& key, bool add);

private:
    void PostCommand(const wxEvent& command);

    VehicleManagerContext context_;
    int32_t selectedKey_ = kNoVehicleKey;
};

// The VIN check after a connection over the manager's windows: the select-a-vehicle prompt and
// the Wrong VIN dialog over the context's frame, the manager dialog without re-reading the VIN.
void CheckConnectedVehicle(VehicleManager& manager, const wxString& vin);

#endif
