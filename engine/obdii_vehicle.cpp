/*
 * Keeps one vehicle's selection texts, its diagnostic systems and its variables, which live in two
 * parallel lists of names and values. SetVehicle empties everything first, so systems, variables
 * and variants have to be added after it. Each added system is sorted in at once, which puts the
 * smallest priority number at index 0. The variable getters share one name lookup and convert the
 * stored text anew on each call.
 */
#include "engine/obdii_vehicle.h"

#include "base/text_conversion.h"
#include "engine/obdii_diagnostic_system.h"

namespace {

// The sort passes the address of an array slot, and the slot holds a void pointer, so two steps
// lead to the system.
uint32_t PriorityAt(const void* element) {
    return static_cast<const ObdiiDiagnosticSystem*>(*static_cast<void* const*>(element))
        ->GetPriority();
}

int ComparePriorities(const void* a, const void* b) {
    const uint32_t left = PriorityAt(a);
    const uint32_t right = PriorityAt(b);
    // Compared, not subtracted: for 1 and 4294967295 the unsigned difference is 2, which would
    // sort the smaller one last.
    return left < right ? -1 : left > right ? 1 : 0;
}

}  // namespace

ObdiiVehicle::ObdiiVehicle() : selected_(false), flags_(0) {}

ObdiiVehicle::~ObdiiVehicle() { Clear(); }

ObdiiResultCode ObdiiVehicle::SetVehicle(const char* year, const char* make, const char* model,
                                         const char* type, const char* obdiiKey, uint32_t flags) {
    // The texts passed in must not be this vehicle's own, as those are emptied before the copying
    // starts.
    Clear();
    year_.AssignText(year ? year : "");
    make_.AssignText(make ? make : "");
    model_.AssignText(model ? model : "");
    type_.AssignText(type ? type : "");
    obdiiKey_.AssignText(obdiiKey ? obdiiKey : "");
    flags_ = flags;
    selected_ = true;
    return kObdiiSuccess;
}

void ObdiiVehicle::Clear() {
    selected_ = false;
    year_.Clear();
    make_.Clear();
    model_.Clear();
    type_.Clear();
    obdiiKey_.Clear();
    flags_ = 0;
    while (systems_.Count() > 0) {
        ObdiiDiagnosticSystem* system = GetDiagnosticSystem(0);
        // Leaves the list before the delete, so the list never holds a pointer to a deleted
        // system.
        systems_.RemoveAt(0);
        delete system;
    }
    variableNames_.Clear();
    variableValues_.Clear();
    ecuVariants_.Clear();
}

ObdiiDiagnosticSystem* ObdiiVehicle::GetDiagnosticSystem(uint32_t index) const {
    return index < systems_.Count() ? static_cast<ObdiiDiagnosticSystem*>(*systems_.ItemPtr(index))
                                    : nullptr;
}

ObdiiDiagnosticSystem* ObdiiVehicle::FindDiagnosticSystem(const char* systemId) const {
    for (uint32_t i = 0; i < systems_.Count(); ++i) {
        ObdiiDiagnosticSystem* system = GetDiagnosticSystem(i);
        if (system->GetSystemId().EqualsText(systemId ? systemId : "")) return system;
    }
    return nullptr;
}

void ObdiiVehicle::AddDiagnosticSystem(ObdiiDiagnosticSystem* system) {
    if (system == nullptr) return;
    systems_.Add(system);
    // The new system can land ahead of older ones, so indexes taken before this call may now mean
    // another system.
    systems_.Sort(&ComparePriorities);
}

void ObdiiVehicle::AddVehicleVariable(const char* name, const char* value) {
    // Both lists must grow together, because an index found among the names is used on the values.
    variableNames_.Add(BaseString(name ? name : ""));
    variableValues_.Add(BaseString(value ? value : ""));
}

int32_t ObdiiVehicle::FindVariable(const char* name) const {
    for (uint32_t i = 0; i < variableNames_.Count(); ++i) {
        if (variableNames_.Item(i)->CompareNoCase(name ? name : "") == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool ObdiiVehicle::GetVehicleVariableString(const char* name, BaseString* value) const {
    if (value) value->Clear();
    const int32_t index = FindVariable(name);
    if (index < 0) return false;
    if (value) value->AssignString(*variableValues_.Item(static_cast<uint32_t>(index)));
    return true;
}

bool ObdiiVehicle::GetVehicleVariableUint32(const char* name, uint32_t* value) const {
    if (value) *value = 0;
    const int32_t index = FindVariable(name);
    if (index < 0) return false;
    const char* text = variableValues_.Item(static_cast<uint32_t>(index))->c_str();
    // The result tells only that the name exists; text that is no number does not make it false.
    if (value) *value = ObdiiParseAddressText(text);
    return true;
}

bool ObdiiVehicle::GetVehicleVariableFloat64(const char* name, double* value) const {
    if (value) *value = 0.0;
    const int32_t index = FindVariable(name);
    if (index < 0) return false;
    if (value)
        *value = TextToDouble(variableValues_.Item(static_cast<uint32_t>(index))->c_str(), nullptr);
    return true;
}

bool ObdiiVehicle::HasVehicleVariable(const char* name) const { return FindVariable(name) >= 0; }

void ObdiiVehicle::AddEcuVariant(const char* name) {
    ecuVariants_.Add(BaseString(name ? name : ""));
}
