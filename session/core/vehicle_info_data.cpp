/*
 * Holds the vehicle and owner fields behind one recursive lock and moves them to and from XML. A
 * single table pairs each element name with a pointer to its member, and Clear, LoadXml and
 * SaveXml all walk it, so they cover the same fields. The get and set helpers work on a field
 * passed by reference, and the setters raise the modified flag only when the value really changes.
 */
#include "session/core/vehicle_info_data.h"

#include <cstring>

#include "base/xml/xml_helper_api.h"
#include "session/core/configuration_modified.h"

namespace {

const char kVehicleInfoElement[] = "vehicle_info_data";

}  // namespace

VehicleInfoData::VehicleInfoData() : lock_(CreateRecursiveLock(1)) { Clear(); }

// Clear takes the lock, so it has to run before the lock is freed.
VehicleInfoData::~VehicleInfoData() {
    Clear();
    FreeLockMember(&lock_);
}

// Each entry sets exactly one of the two member pointers, and the loops choose text or number by
// which is not null. The size must equal the number of entries: a spare one would have a null name
// and no member, and LoadXml would treat it as a number.
const std::array<VehicleInfoData::Child, 16> VehicleInfoData::kChildren = {{
    {"vin", &VehicleInfoData::vin_, nullptr},
    {"registration", &VehicleInfoData::registration_, nullptr},
    {"vehicle_year", &VehicleInfoData::year_, nullptr},
    {"vehicle_make", &VehicleInfoData::make_, nullptr},
    {"vehicle_model", &VehicleInfoData::model_, nullptr},
    {"engine", &VehicleInfoData::engine_, nullptr},
    {"transmission", &VehicleInfoData::transmission_, nullptr},
    {"weight_pounds", nullptr, &VehicleInfoData::weightPounds_},
    {"weight_kilograms", nullptr, &VehicleInfoData::weightKilograms_},
    {"vehicle_notes", &VehicleInfoData::vehicleNotes_, nullptr},
    {"owner_name", &VehicleInfoData::ownerName_, nullptr},
    {"owner_address", &VehicleInfoData::ownerAddress_, nullptr},
    {"owner_phone", &VehicleInfoData::ownerPhone_, nullptr},
    {"owner_fax", &VehicleInfoData::ownerFax_, nullptr},
    {"owner_email", &VehicleInfoData::ownerEmail_, nullptr},
    {"owner_notes", &VehicleInfoData::ownerNotes_, nullptr},
}};

void VehicleInfoData::Clear() {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    for (const Child& child : kChildren) {
        if (child.text != nullptr) (this->*child.text).clear();
        if (child.number != nullptr) this->*child.number = 0;
    }
    // Has no entry in the table, so it is cleared here by hand and is neither loaded nor saved.
    type_.clear();
}

void VehicleInfoData::LoadXml(XmlElementHandle element) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    Clear();
    // The name is compared with regard to case. The fields are already cleared by now, so an
    // element of another name leaves the object empty rather than with its old values.
    if (std::strcmp(XmlGetElementName(element), kVehicleInfoElement) != 0) return;
    for (const Child& child : kChildren) {
        if (child.text != nullptr) {
            this->*child.text = wxString::FromUTF8(XmlGetChildText(element, child.name));
        } else {
            this->*child.number = static_cast<int32_t>(XmlGetChildUInt32(element, child.name));
        }
    }
}

XmlElementHandle VehicleInfoData::SaveXml() const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return nullptr;
    XmlElementHandle element = XmlCreateElement(kVehicleInfoElement);
    for (const Child& child : kChildren) {
        if (child.text != nullptr) {
            XmlSetChildText(element, child.name, (this->*child.text).utf8_str());
        } else {
            // Numbers travel as unsigned: -1 is passed on as 4294967295, and the cast in LoadXml
            // turns that value back into -1.
            XmlSetChildUInt32(element, child.name, static_cast<uint32_t>(this->*child.number));
        }
    }
    return element;
}

wxString VehicleInfoData::GetText(const wxString& field) const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return wxString();
    return field;
}

void VehicleInfoData::SetText(wxString& field, const wxString& value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0 || field == value) return;
    field = value;
    SetConfigurationModified(true);
}

// Takes the field by reference so that it is read only once the lock is held; a by-value parameter
// would be read in the caller, before locking.
int32_t VehicleInfoData::GetNumber(const int32_t& field) const {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return 0;
    return field;
}

void VehicleInfoData::SetNumber(int32_t& field, int32_t value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    // Returning early on an equal value keeps a control that writes back unchanged content from
    // marking the configuration modified.
    if (rc != 0 || field == value) return;
    field = value;
    SetConfigurationModified(true);
}
