// What the definition-database scripts reach of a parameter, and of the engine around it.
//
// ObdiiPid implements ObdiiScriptPid; the PID-script context holds one while a script of that
// PID runs, and the functions of script/obdii_pid_scripts.h compile, run and release its
// scripts. The engine defines the interface and the script library, above it, uses it.
#ifndef ORV_ENGINE_OBDII_SCRIPT_PID_H
#define ORV_ENGINE_OBDII_SCRIPT_PID_H

#include <cstdint>

#include "base/base_string.h"
#include "engine/core/obdii_pid_value.h"
#include "engine/core/obdii_raw_value.h"
#include "engine/core/obdii_result_code.h"

class ScriptObject;

class ObdiiScriptPid {
public:
    // The five database scripts, in the order they are compiled.
    enum ScriptKind : uint32_t {
        kPreScanScript = 0,
        kPostScanScript = 1,
        kPrimaryValidateScript = 2,
        kSecondaryValidateScript = 3,
        kConversionScript = 4,
        kScriptKindCount = 5,
    };
    // The script status values a script reports (Obdii.Status).
    enum : int32_t { kScriptSuccess = 0, kScriptError = 10 };

    virtual ~ObdiiScriptPid() {}

    virtual const BaseString& GetUniqueId() const = 0;

    // The script text of a kind (empty when the database gives none) and its compiled form
    // (null until compiled). The PID owns the compiled scripts.
    virtual const BaseString& GetScriptText(uint32_t kind) const = 0;
    virtual ScriptObject* GetCompiledScript(uint32_t kind) const = 0;
    virtual void SetCompiledScript(uint32_t kind, ScriptObject* script) = 0;

    virtual int32_t GetScriptStatus() const = 0;
    virtual void SetScriptStatus(int32_t status) = 0;

    // The PID's current value, which scripts write through Obdii.PidValue.
    virtual ObdiiPidValue* GetPidValue() = 0;
    // The PID's own raw value (copies).
    virtual void GetRawValue(ObdiiRawValue* value) const = 0;
    virtual void SetRawValue(const ObdiiRawValue& value) = 0;

    // The valid ECU list: addresses in list order, each with the raw value of its answer.
    virtual uint32_t GetValidEcuCount() const = 0;
    virtual uint32_t GetValidEcuAddress(uint32_t index) const = 0;
    // True with a copy of the ECU's raw value when the address is listed.
    virtual bool GetValidEcuRawValue(uint32_t address, ObdiiRawValue* value) const = 0;
    virtual void RemoveValidEcu(uint32_t address) = 0;

    // The enumeration text of a value.
    virtual BaseString LookupEnumString(uint32_t value) const = 0;

    // The built-in steps that the scripts replace and may call.
    virtual ObdiiResultCode DefaultPreScan() = 0;
    virtual ObdiiResultCode DefaultPostScan() = 0;
    virtual ObdiiResultCode DefaultPrimaryValidate() = 0;
    virtual ObdiiResultCode DefaultScaleValue() = 0;
};

// What the scripts look up beyond the PID being run: other PIDs of the parameter set and the
// selected vehicle's variables. The engine installs one in the PID-script context.
class ObdiiPidScriptLookup {
public:
    virtual ~ObdiiPidScriptLookup() {}
    // The parameter set's PID of that unique id, or null.
    virtual ObdiiScriptPid* FindPid(const char* uniqueId) = 0;
    // The selected vehicle's variable of that name (names compared without regard to case):
    // true with its text, false when there is no vehicle or no such variable.
    virtual bool GetVehicleVariable(const char* name, BaseString* value) = 0;
};

#endif
