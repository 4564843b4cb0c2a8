/*
 * Finds the selected vehicle through the lookup and runs a tab's write against its row.
 * SaveSelectedVehicle takes the record from AccessSelectedVehicle, and a missing manager becomes
 * kFleetNotOpen, so it goes down the same error path as a failed write.
 */
#include "diagnostics/vehicle_manager_lookup.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "session/vehicle_manager.h"

VehicleRecordAccess AccessSelectedVehicle(const VehicleManagerLookup& lookup) {
    VehicleRecordAccess access;
    access.Manager = lookup ? lookup() : nullptr;
    if (access.Manager != nullptr) {
        access.Key = access.Manager->GetSelectedVehicleKey();
        access.Database = &access.Manager->GetFleetDatabase();
    }
    return access;
}

bool SaveSelectedVehicle(wxWindow* parent, const VehicleManagerLookup& lookup,
                         const std::function<int(FleetDatabase& db, int32_t key)>& write) {
    wxBusyCursor busy;
    const VehicleRecordAccess access = AccessSelectedVehicle(lookup);
    const int rc = access.Database != nullptr ? write(*access.Database, access.Key) : kFleetNotOpen;
    if (rc != kFleetOk) {
        wxMessageBox(wxString::Format(_("Failed to save the changes! Error %u."),
                                      static_cast<unsigned>(rc)),
                     _("Error"), wxOK | wxICON_ERROR | wxCENTRE, parent);
        return false;
    }
    // Manager is not null here: without one Database stays null, rc becomes kFleetNotOpen and the
    // function has already returned.
    access.Manager->NotifyTabsVehicleChanged();
    return true;
}
