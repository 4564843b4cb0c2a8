// The script context of the definition-database PID scripts: a global object with the objects
// Obdii, Obdii.PidValue, Obdii.RawValue, Obdii.ThisPid, Obdii.ThisPid.ValidEcuList and
// Obdii.Status, which act on the PID being run.
//
// A native that is called with wrong arguments writes its error text to the engine log at
// level 1 and stops the script without an exception, so the script cannot catch it; the
// objects' undeclared integer property ids do the same. Natives that act on the PID being run
// stop the script without a text when no PID is attached.
#ifndef ORV_SCRIPT_OBDII_PID_SCRIPT_CONTEXT_H
#define ORV_SCRIPT_OBDII_PID_SCRIPT_CONTEXT_H

#include "engine/core/obdii_raw_value.h"
#include "engine/obdii_script_pid.h"
#include "script/script_host.h"

class ObdiiLibraryContext;

class ObdiiPidScriptContext : public ScriptScope {
public:
    explicit ObdiiPidScriptContext(ObdiiLibraryContext* library);
    ~ObdiiPidScriptContext() override;

    // Defines Obdii, Obdii.PidValue, Obdii.RawValue, Obdii.ThisPid, Obdii.ThisPid.ValidEcuList
    // and Obdii.Status in this order; false at the first failure.
    bool DefineClasses(ScriptEngineContext* engine) override;

    // The PID the objects act on (null detaches). Attaching copies the PID's raw value into the
    // context as the current raw value; detaching leaves the raw value as it is.
    void SetThisPid(ObdiiScriptPid* pid);
    ObdiiScriptPid* GetThisPid() const { return thisPid_; }
    ObdiiLibraryContext* GetLibraryContext() const { return library_; }

    // The current raw value that Obdii.RawValue reads and writes.
    void SetCurrentRawValue(const ObdiiRawValue& value) { rawValue_ = value; }
    const ObdiiRawValue& GetCurrentRawValue() const { return rawValue_; }
    ObdiiRawValue* CurrentRawValue() { return &rawValue_; }

    // Other PIDs and the vehicle's variables; without a lookup no PID is found and every
    // variable reads its default.
    void SetLookup(ObdiiPidScriptLookup* lookup) { lookup_ = lookup; }
    ObdiiPidScriptLookup* GetLookup() const { return lookup_; }

private:
    ObdiiLibraryContext* library_;
    ObdiiScriptPid* thisPid_;
    ObdiiRawValue rawValue_;
    ObdiiPidScriptLookup* lookup_;
};

#endif
