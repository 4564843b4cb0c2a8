// What the vehicle information and owner information tabs keep in the selected vehicle's
// fleet-database row, as plain functions: reading and writing the columns each tab edits, the
// weight conversions of the vehicle tab, the vehicle's one-line description, and the two
// printable pages. Vehicle keys are signed: a negative key names no vehicle.
#ifndef ORV_DIAGNOSTICS_CORE_VEHICLE_OWNER_RECORDS_H
#define ORV_DIAGNOSTICS_CORE_VEHICLE_OWNER_RECORDS_H

#include <cstdint>

#include <wx/string.h>

class FleetDatabase;

// The largest weight the tab's spin controls hold.
constexpr int32_t kMaxWeight = 2147483647;

// Pounds x 0.4535923703803783, truncated.
uint32_t PoundsToKilograms(uint32_t pounds);
// Kilograms x 2.20462262, truncated; kMaxWeight when that is larger, 0 for a negative value.
int32_t KilogramsToPounds(int32_t kilograms);

// The vehicle tab's columns, and the owner name of its description.
struct VehicleInfoValues {
    wxString Vin;
    wxString Year;
    wxString Make;
    wxString Model;
    wxString Type;
    wxString Registration;
    wxString Engine;
    wxString Transmission;
    uint32_t WeightPounds = 0;
    wxString Notes;
    wxString OwnerName;
};

// The owner tab's columns.
struct OwnerInfoValues {
    wxString Name;
    wxString Address;
    wxString Phone;
    wxString Fax;
    wxString Email;
    wxString Notes;
};

// Every column of the row; one that cannot be read (no vehicle, database closed, no row)
// stays empty (weight 0).
VehicleInfoValues ReadVehicleInfo(FleetDatabase& db, int32_t key);
OwnerInfoValues ReadOwnerInfo(FleetDatabase& db, int32_t key);

// Writes the tab's columns in their order (VIN, year, make, model, type, registration,
// engine, transmission, weight and notes; name, address, phone, fax, e-mail and notes) and
// stops at the first failing setter: 0 when all were written, else that setter's code (106 no
// such row, 107 database closed), the columns before it written. The owner name is not
// written by the vehicle tab.
int WriteVehicleInfo(FleetDatabase& db, int32_t key, const VehicleInfoValues& values);
int WriteOwnerInfo(FleetDatabase& db, int32_t key, const OwnerInfoValues& values);

// "%s - %s %s %s %s" with owner name, year, make, model and type when any of them is not
// empty, else empty.
wxString DescribeVehicleForStatus(const wxString& ownerName, const wxString& year,
                                  const wxString& make, const wxString& model,
                                  const wxString& type);

// A value for a cell of a printable page: "&", "<" and ">" (and '"') as entities, then, with
// multiLine, every "\n" as "<br>&nbsp;".
wxString PageCellText(const wxString& value, bool multiLine);

// The printable pages of the stored values, with escaped values.
wxString BuildVehicleInfoPageHtml(const VehicleInfoValues& values);
wxString BuildOwnerInfoPageHtml(const OwnerInfoValues& values);

#endif
