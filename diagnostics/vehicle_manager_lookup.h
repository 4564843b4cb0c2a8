// How the vehicle and owner tabs find the vehicle manager whose selected vehicle they show:
// the main frame makes its manager after its tabs (and may make it anew), so a tab asks for
// it each time it reads or writes. A lookup that is empty or answers null means no manager:
// the tab shows empty fields and cannot save.
#ifndef ORV_DIAGNOSTICS_VEHICLE_MANAGER_LOOKUP_H
#define ORV_DIAGNOSTICS_VEHICLE_MANAGER_LOOKUP_H

#include <cstdint>
#include <functional>

class FleetDatabase;
class VehicleManager;
class wxString;
class wxWindow;

using VehicleManagerLookup = std::function<VehicleManager*()>;

// The selected vehicle's key and the manager's fleet database; -1 and null without a manager.
struct VehicleRecordAccess {
    int32_t Key = -1;
    FleetDatabase* Database = nullptr;
    VehicleManager* Manager = nullptr;
};
VehicleRecordAccess AccessSelectedVehicle(const VehicleManagerLookup& lookup);

// Writes a tab's edits into the selected vehicle's row (write answers a fleet result code) with
// the busy cursor. Saved: every tab hears of the vehicle change, and so reloads, and the answer
// is true. Failed (107 without a manager): "Failed to save the changes! Error %u." with the
// caption "Error" and the error icon over parent, and false, so the tab keeps its edits.
bool SaveSelectedVehicle(wxWindow* parent, const VehicleManagerLookup& lookup,
                         const std::function<int(FleetDatabase& db, int32_t key)>& write);

#endif
