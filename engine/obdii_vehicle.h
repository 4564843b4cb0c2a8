#ifndef ORV_ENGINE_OBDII_VEHICLE_H
#define ORV_ENGINE_OBDII_VEHICLE_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_result_code.h"

class ObdiiDiagnosticSystem;

// The vehicle the user selected: its selection values, OBD-II key and flags, the diagnostic
// systems the definition databases list for it (owned, ordered by priority), its vehicle
// variables and its ECU variants. The definition-database reader fills it; selecting another
// vehicle refills it. Worker thread only.
class ObdiiVehicle {
public:
    // Bit 0 of the flags: the databases add their "OBDII_GENERIC" rows.
    static constexpr uint32_t kFlagGenericObdii = 0x1;

    ObdiiVehicle();
    virtual ~ObdiiVehicle();  // clears first, so the systems are deleted

    // Clears, then stores the six values and marks the vehicle selected. Always 0.
    ObdiiResultCode SetVehicle(const char* year, const char* make, const char* model,
                               const char* type, const char* obdiiKey, uint32_t flags);
    bool IsSelected() const { return selected_; }
    // Not selected, empty texts, flags 0, every system deleted, no variables or variants.
    void Clear();

    const BaseString& GetYear() const { return year_; }
    const BaseString& GetMake() const { return make_; }
    const BaseString& GetModel() const { return model_; }
    const BaseString& GetType() const { return type_; }
    const BaseString& GetObdiiKey() const { return obdiiKey_; }
    uint32_t GetVehicleFlags() const { return flags_; }

    // Systems in priority order, smallest first.
    uint32_t GetDiagnosticSystemCount() const { return systems_.Count(); }
    // Null past the end.
    ObdiiDiagnosticSystem* GetDiagnosticSystem(uint32_t index) const;
    // The first system whose id equals the text exactly; null when none.
    ObdiiDiagnosticSystem* FindDiagnosticSystem(const char* systemId) const;
    // Takes ownership, appends and sorts the list again by priority (unsigned, smaller first).
    void AddDiagnosticSystem(ObdiiDiagnosticSystem* system);

    // Appends the pair; names may repeat.
    void AddVehicleVariable(const char* name, const char* value);
    uint32_t GetVehicleVariableCount() const { return variableNames_.Count(); }
    // Lookups take the first name equal without regard to case. The string lookup empties
    // the output first, the number lookups zero it; all answer whether the name exists.
    bool GetVehicleVariableString(const char* name, BaseString* value) const;
    // "$" followed by hexadecimal digits, or decimal digits; reading stops at the first
    // character that is no digit of the base.
    bool GetVehicleVariableUint32(const char* name, uint32_t* value) const;
    bool GetVehicleVariableFloat64(const char* name, double* value) const;
    bool HasVehicleVariable(const char* name) const;

    void AddEcuVariant(const char* name);
    const StringArray& GetEcuVariants() const { return ecuVariants_; }

private:
    ObdiiVehicle(const ObdiiVehicle&) = delete;
    ObdiiVehicle& operator=(const ObdiiVehicle&) = delete;

    // Index of the first variable of that name (case ignored), or -1.
    int32_t FindVariable(const char* name) const;

    bool selected_;
    BaseString year_;
    BaseString make_;
    BaseString model_;
    BaseString type_;
    BaseString obdiiKey_;
    uint32_t flags_;
    PtrArray systems_;  // owned ObdiiDiagnosticSystem
    StringArray variableNames_;
    StringArray variableValues_;
    StringArray ecuVariants_;
};

#endif
