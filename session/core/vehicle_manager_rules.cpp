/*
 * Moves vehicle data between the fleet database and the GUI, and checks the selected vehicle
 * against the VIN that a connection reported. Keys arrive signed, so a key from the caller is
 * tested for being negative before it becomes the database's unsigned key. Text crosses the
 * boundary as UTF-8 through one pair of converters. The display texts and connection settings
 * replace a failed read with a fallback, while the form's read and write hand back the database's
 * code. The VIN check loops over the user's answers and reads the selection and its row afresh on
 * every pass.
 */
#include "session/core/vehicle_manager_rules.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/longlong.h>

#include "base/base_string.h"
#include "lib/fleetdb/fleetdb.h"

namespace {

BaseString ToBase(const wxString& text) { return BaseString(text.utf8_str()); }
wxString ManagerRulesFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// The database's unsigned key; only called for keys that are not negative.
uint32_t ManagerRowKey(int32_t key) { return static_cast<uint32_t>(key); }

}  // namespace

bool VehicleRowExists(FleetDatabase& db, int32_t key) {
    // The sign test must come first: converted to unsigned, -1 would become 4294967295 and be
    // looked up as an ordinary key.
    return key >= 0 && db.VehicleExists(ManagerRowKey(key)) == kFleetOk;
}

wxString FormatLastDiagnosticTime(FleetDatabase& db, int32_t key) {
    uint64_t ms = 0;
    // A failed read resets ms, whatever the call left in it, so a missing vehicle, an unreadable
    // column and a stored 0 share one text.
    if (key < 0 || db.GetLastDiagnosticTime(ManagerRowKey(key), ms) != kFleetOk) ms = 0;
    if (ms == 0) return wxGetTranslation("Never");
    // wxDateTime takes milliseconds since 1970 in UTC and Format converts to local time: 86400000
    // reads "Jan 02 1970 12:00 AM" where local time is UTC.
    const wxDateTime time(wxLongLong(static_cast<wxLongLong_t>(ms)));
    return time.Format("%b %d %Y %I:%M %p");
}

wxString DescribeVehicle(FleetDatabase& db, int32_t key) {
    BaseString year, make, model, type, owner;
    // The chain stops at the first failing read. An empty column that reads well is no failure:
    // its place stays, so an empty make leaves two spaces in a row.
    if (key < 0 || db.GetYear(ManagerRowKey(key), year) != kFleetOk ||
        db.GetMake(ManagerRowKey(key), make) != kFleetOk ||
        db.GetModel(ManagerRowKey(key), model) != kFleetOk ||
        db.GetType(ManagerRowKey(key), type) != kFleetOk ||
        db.GetOwnerName(ManagerRowKey(key), owner) != kFleetOk) {
        return wxGetTranslation("Invalid Vehicle");
    }
    return wxString::Format("%s %s %s %s (%s)", ManagerRulesFromBase(year),
                            ManagerRulesFromBase(make), ManagerRulesFromBase(model),
                            ManagerRulesFromBase(type), ManagerRulesFromBase(owner));
}

wxString FormatSelectedVehicleLine(const wxString& year, const wxString& make,
                                   const wxString& model, const wxString& type,
                                   const wxString& owner, const wxString& vin) {
    // The translated format has to keep four %s, filled in the order year, make, model, type. With
    // no owner and the VIN "123", the line ends in " [123]" directly after the type.
    wxString line = wxString::Format(wxGetTranslation("Selected vehicle: %s %s %s %s"), year, make,
                                     model, type);
    if (!owner.empty()) line += wxString::Format(" (%s)", owner);
    if (!vin.empty()) line += wxString::Format(" [%s]", vin);
    return line;
}

VehicleConnectionSettings ReadVehicleConnectionSettings(FleetDatabase& db, int32_t key) {
    VehicleConnectionSettings settings;
    // Without a row the struct's 3000 and 200 stay; the zeros below arise only when the row exists
    // but a column fails.
    if (!VehicleRowExists(db, key)) return settings;
    const uint32_t row = ManagerRowKey(key);
    if (db.GetIsoKwpKeepaliveInterval(row, settings.isoKwpKeepAliveInterval) != kFleetOk) {
        settings.isoKwpKeepAliveInterval = 0;
    }
    if (db.GetObdiiResponseTimeout(row, settings.obdiiResponseTimeout) != kFleetOk) {
        settings.obdiiResponseTimeout = 0;
    }
    if (db.GetPrimaryEcuAddress(row, settings.primaryEcuAddress) != kFleetOk) {
        settings.primaryEcuAddress = 0;
    }
    // Read into a local, so that a failing call cannot alter the setting.
    bool disable = false;
    if (db.GetDisableMode09Support(row, disable) == kFleetOk) {
        settings.disableMode09Support = disable;
    }
    return settings;
}

int ReadVehicleSettings(FleetDatabase& db, int32_t key, VehicleSettingsValues& values) {
    if (key < 0) return kFleetQueryFailed;
    const uint32_t row = ManagerRowKey(key);
    BaseString text;
    int rc = db.GetObdiiKey(row, text);
    if (rc != kFleetOk) return rc;
    values.obdiiKey = ManagerRulesFromBase(text);
    rc = db.GetDiagnosticType(row, values.diagnosticType);
    if (rc != kFleetOk) return rc;
    // Pairs a text getter with its destination, so that six columns share one loop and one error
    // exit. The shared text buffer is converted before the next read overwrites it.
    struct Column {
        int (FleetDatabase::*get)(uint32_t, BaseString&);
        wxString* value;
    };
    const Column columns[] = {
        {&FleetDatabase::GetYear, &values.year},           {&FleetDatabase::GetMake, &values.make},
        {&FleetDatabase::GetModel, &values.model},         {&FleetDatabase::GetType, &values.type},
        {&FleetDatabase::GetOwnerName, &values.ownerName}, {&FleetDatabase::GetVin, &values.vin},
    };
    for (const Column& column : columns) {
        rc = (db.*column.get)(row, text);
        if (rc != kFleetOk) return rc;
        *column.value = ManagerRulesFromBase(text);
    }
    return kFleetOk;
}

int WriteVehicleSettings(FleetDatabase& db, int32_t& key, bool add,
                         const VehicleSettingsValues& values) {
    int rc = kFleetOk;
    if (add) {
        uint32_t newKey = 0;
        rc = db.AddVehicle(newKey, ToBase(values.obdiiKey), values.diagnosticType,
                           ToBase(values.year), ToBase(values.make), ToBase(values.model),
                           ToBase(values.type));
        if (rc != kFleetOk) return rc;
        // The caller gets the key as soon as the row exists, so it can still name the new row when
        // a later write fails.
        key = static_cast<int32_t>(newKey);
        // Set only while adding; editing leaves the default diagnostic system as it is, even if
        // the diagnostic type changes.
        if (values.diagnosticType == kObdiiCompliantVehicle) {
            rc = db.SetDefaultDiagnosticSystem(newKey, "OBDII_GENERIC");
            if (rc != kFleetOk) return rc;
        }
    } else {
        if (key < 0) return kFleetUpdateFailed;
        const uint32_t row = ManagerRowKey(key);
        // Each write runs only if the one before succeeded, and the columns written before a
        // failure keep their new values.
        rc = db.SetObdiiKey(row, ToBase(values.obdiiKey));
        if (rc == kFleetOk) rc = db.SetDiagnosticType(row, values.diagnosticType);
        if (rc == kFleetOk) rc = db.SetYear(row, ToBase(values.year));
        if (rc == kFleetOk) rc = db.SetMake(row, ToBase(values.make));
        if (rc == kFleetOk) rc = db.SetModel(row, ToBase(values.model));
        if (rc == kFleetOk) rc = db.SetType(row, ToBase(values.type));
        if (rc != kFleetOk) return rc;
    }
    // Both paths meet here because AddVehicle takes neither owner name nor VIN.
    const uint32_t row = ManagerRowKey(key);
    rc = db.SetOwnerName(row, ToBase(values.ownerName));
    if (rc == kFleetOk) rc = db.SetVin(row, ToBase(values.vin));
    return rc;
}

VinCheckInteractions::~VinCheckInteractions() = default;

void CheckConnectedVehicle(FleetDatabase& db, VinCheckInteractions& ui, const wxString& vin) {
    // Closed, the database has no row for any key: the prompt below would come back for ever.
    if (!db.IsOpen()) return;
    while (!VehicleRowExists(db, ui.GetSelectedVehicleKey())) {
        // The database may have closed while the dialogs of the previous pass were open, so it is
        // tested again before prompting.
        if (!db.IsOpen()) return;
        ui.ShowSelectVehiclePrompt();
        ui.ShowVehicleManager();
    }

    BaseString detected = ToBase(vin);
    detected.Trim();
    if (detected.IsEmpty()) return;

    while (db.IsOpen()) {
        // Read anew on each pass, since the manager may have changed the selection or the rows.
        const int32_t key = ui.GetSelectedVehicleKey();
        const bool exists = VehicleRowExists(db, key);
        BaseString stored;
        if (exists && db.GetVin(ManagerRowKey(key), stored) != kFleetOk) stored.Clear();
        // An empty stored VIN never counts as the same; otherwise case is ignored, so "1abc"
        // equals "1ABC".
        const bool same = !stored.IsEmpty() && stored.CompareNoCase(detected.c_str()) == 0;
        uint32_t matchKey = 0;
        const bool match = !same && db.FindVehicleByVin(detected, matchKey) == kFleetOk;

        if (exists) {
            // A vehicle without a VIN adopts the detected one unasked, but only if the search
            // finds no row that already has it.
            if (stored.IsEmpty() && !match) {
                db.SetVin(ManagerRowKey(key), detected);
                return;
            }
            if (same) return;
        }

        switch (ui.AskWrongVin(match)) {
            // Leaves only the switch: the next pass compares whatever vehicle is selected by then.
            case VinCheckInteractions::kSelectDifferentVehicle: ui.ShowVehicleManager(); break;
            case VinCheckInteractions::kSelectMatchingVehicle:
                if (match) {
                    ui.SelectVehicle(static_cast<int32_t>(matchKey));
                    return;
                }
                if (exists) return;  // not offered without a match: taken as ignoring
                break;
            case VinCheckInteractions::kUpdateVin:
                if (exists) {
                    db.SetVin(ManagerRowKey(key), detected);
                    return;
                }
                break;
            // Ignoring is accepted only while the selected vehicle has a row; otherwise the
            // question comes again.
            default:
                if (exists) return;
                break;
        }
    }
}
