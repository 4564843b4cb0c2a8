#include "diagnostics/vehicle_manager_lookup.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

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

void ShowSaveFailure(wxWindow* parent, int code) {
    wxMessageBox(wxString::Format(_("Failed to save the changes! Error %u."),
                                  static_cast<unsigned>(code)),
                 _("Error"), wxOK | wxICON_ERROR | wxCENTRE, parent);
}
