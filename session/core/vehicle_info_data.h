// VehicleInfoData: the vehicle and owner record that a configuration file carries in its
// element vehicle_info_data. It is independent of the fleet database: the selected vehicle is
// a row there, while this record travels with the configuration file.
//
// Texts are free-form GUI strings, stored as given; the two weights are independent values.
// The children of vehicle_info_data, in order: vin, registration, vehicle_year,
// vehicle_make, vehicle_model, engine, transmission, weight_pounds, weight_kilograms,
// vehicle_notes, owner_name, owner_address, owner_phone, owner_fax, owner_email, owner_notes.
// The type has no child: it lives only in memory and is empty after every load.
//
// Every operation holds the record's own recursive lock. A setter whose value differs from the
// stored one (texts compared case-sensitively) stores it and sets the configuration's modified
// flag while holding the lock; Clear and LoadXml never set it.
#ifndef ORV_SESSION_CORE_VEHICLE_INFO_DATA_H
#define ORV_SESSION_CORE_VEHICLE_INFO_DATA_H

#include <wx/string.h>

#include <array>
#include <cstdint>

#include "base/recursive_lock.h"
#include "base/xml/xml_handles.h"

class VehicleInfoData {
public:
    VehicleInfoData();
    VehicleInfoData(const VehicleInfoData&) = delete;
    VehicleInfoData& operator=(const VehicleInfoData&) = delete;
    virtual ~VehicleInfoData();

    // Every text empty, both weights 0.
    void Clear();

    wxString GetVin() const { return GetText(vin_); }
    void SetVin(const wxString& value) { SetText(vin_, value); }
    wxString GetRegistration() const { return GetText(registration_); }
    void SetRegistration(const wxString& value) { SetText(registration_, value); }
    wxString GetYear() const { return GetText(year_); }
    void SetYear(const wxString& value) { SetText(year_, value); }
    wxString GetMake() const { return GetText(make_); }
    void SetMake(const wxString& value) { SetText(make_, value); }
    wxString GetModel() const { return GetText(model_); }
    void SetModel(const wxString& value) { SetText(model_, value); }
    wxString GetType() const { return GetText(type_); }
    void SetType(const wxString& value) { SetText(type_, value); }
    wxString GetEngine() const { return GetText(engine_); }
    void SetEngine(const wxString& value) { SetText(engine_, value); }
    wxString GetTransmission() const { return GetText(transmission_); }
    void SetTransmission(const wxString& value) { SetText(transmission_, value); }
    int32_t GetWeightPounds() const { return GetNumber(weightPounds_); }
    void SetWeightPounds(int32_t value) { SetNumber(weightPounds_, value); }
    int32_t GetWeightKilograms() const { return GetNumber(weightKilograms_); }
    void SetWeightKilograms(int32_t value) { SetNumber(weightKilograms_, value); }
    wxString GetVehicleNotes() const { return GetText(vehicleNotes_); }
    void SetVehicleNotes(const wxString& value) { SetText(vehicleNotes_, value); }
    wxString GetOwnerName() const { return GetText(ownerName_); }
    void SetOwnerName(const wxString& value) { SetText(ownerName_, value); }
    wxString GetOwnerAddress() const { return GetText(ownerAddress_); }
    void SetOwnerAddress(const wxString& value) { SetText(ownerAddress_, value); }
    wxString GetOwnerPhone() const { return GetText(ownerPhone_); }
    void SetOwnerPhone(const wxString& value) { SetText(ownerPhone_, value); }
    wxString GetOwnerFax() const { return GetText(ownerFax_); }
    void SetOwnerFax(const wxString& value) { SetText(ownerFax_, value); }
    wxString GetOwnerEmail() const { return GetText(ownerEmail_); }
    void SetOwnerEmail(const wxString& value) { SetText(ownerEmail_, value); }
    wxString GetOwnerNotes() const { return GetText(ownerNotes_); }
    void SetOwnerNotes(const wxString& value) { SetText(ownerNotes_, value); }

    // Clears the record, then, when the element is named exactly vehicle_info_data, reads
    // every child (a missing text child is empty, a missing weight 0). A null or otherwise
    // named element leaves the record cleared.
    void LoadXml(XmlElementHandle element);
    // A new, unattached vehicle_info_data element with the sixteen children in order; the
    // caller attaches it to the configuration document and owns it. Null only when the lock
    // cannot be taken.
    XmlElementHandle SaveXml() const;

private:
    // One child of the XML form: a text or a number field.
    struct Child {
        const char* name;
        wxString VehicleInfoData::*text;
        int32_t VehicleInfoData::*number;
    };
    static const std::array<Child, 16> kChildren;

    wxString GetText(const wxString& field) const;
    void SetText(wxString& field, const wxString& value);
    int32_t GetNumber(const int32_t& field) const;
    void SetNumber(int32_t& field, int32_t value);

    RecursiveLock* lock_;
    wxString vin_;
    wxString registration_;
    wxString year_;
    wxString make_;
    wxString model_;
    wxString type_;
    wxString engine_;
    wxString transmission_;
    int32_t weightPounds_ = 0;
    int32_t weightKilograms_ = 0;
    wxString vehicleNotes_;
    wxString ownerName_;
    wxString ownerAddress_;
    wxString ownerPhone_;
    wxString ownerFax_;
    wxString ownerEmail_;
    wxString ownerNotes_;
};

#endif
