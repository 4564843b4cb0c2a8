// A user script PID: a parameter whose value a user's JavaScript computes every frame, usually
// from the logged values of other PIDs that its function GetRequiredPids names. It runs in the
// public-script engine against the ObdiiPublicScriptContext, which offers the public script
// API; only the store behind Obdii.PidState carries data from one run to the next.
//
// It sends nothing to the vehicle: pre-scan, post-scan and primary validation succeed at once,
// and scaling runs the script. Only the worker thread uses it.
#ifndef ORV_SCRIPT_OBDII_PID_SCRIPT_H
#define ORV_SCRIPT_OBDII_PID_SCRIPT_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_pid_script_info.h"

class ScriptObject;
class ScriptScope;

class ObdiiPidScript : public ObdiiPid {
public:
    // Script PIDs' parameter ids are the execution order plus this.
    static const int32_t kParameterIdBase = 1 << 28;

    ObdiiPidScript(ObdiiLibraryContext* library, const PidScriptInfo& info);
    // Releases the compiled script in the public-script engine.
    ~ObdiiPidScript() override;

    uint32_t GetParameterType() const override { return kParameterTypeScript; }
    bool IsSupported() const override { return true; }
    ObdiiResultCode DefaultPreScan() override { return kObdiiSuccess; }
    ObdiiResultCode DefaultPostScan() override { return kObdiiSuccess; }
    ObdiiResultCode DefaultPrimaryValidate() override { return kObdiiSuccess; }
    // Runs the script in a fresh scope: its result, the text dropped.
    ObdiiResultCode DefaultScaleValue() override;

    const PidScriptInfo& GetInfo() const { return info_; }
    // Null until CompileScript succeeds.
    ScriptObject* GetScript() const { return script_; }

    // 405 ("Error: script is empty!") for an empty script; 403 with the engine's error text
    // when it does not compile; otherwise 0 with the engine context's current error text. A
    // compiled script is kept: later calls do not compile again.
    ObdiiResultCode CompileScript(BaseString* text);
    // Runs the compiled script in the scope (a fresh one when null) with this PID attached to
    // the public context: 0 with "PidValue.English = ...\nPidValue.Metric = ..."; 405 without
    // a compiled script; 407 when the run failed (the engine's error text); 408 or 409 when
    // the run did not set the English or the metric value. On success the value's time stamp
    // becomes the milliseconds since the logging session started.
    ObdiiResultCode RunPublicScript(ScriptObject* script, BaseString* text, ScriptScope* scope);
    // Empties the required-PID list and fills it by calling the script's GetRequiredPids in
    // the scope; without a scope, in a fresh one in which the whole script has run once. 405
    // without a compiled script; 407 when the script text does not mention GetRequiredPids or
    // the call failed.
    ObdiiResultCode FindRequiredPids(ScriptScope* scope);
    // Compile, one run and the required-PID check in one scope, with the testing flag up:
    // requests that find no data answer 0. The run's result and text; a failed check appends a
    // warning to the text.
    ObdiiResultCode TestScript(BaseString* text);

    const StringArray& GetRequiredPids() const { return requiredPids_; }
    // Appends; the same id may come twice.
    void AddRequiredPid(const char* uniqueId) { requiredPids_.Add(BaseString(uniqueId)); }
    bool IsTesting() const { return testing_; }

    // The store behind Obdii.PidState: each name (compared without regard to case) is held in
    // one of three pairs, text, float64 or 32-bit integer. A set replaces the value in its pair
    // or appends the pair, then drops the name from the other two. A get answers 53 when the
    // name is not in that pair.
    void SetDataValueString(const char* name, const char* value);
    void SetDataValueFloat64(const char* name, double value);
    void SetDataValueInteger(const char* name, int32_t value);
    ObdiiResultCode GetDataValueString(const char* name, BaseString* value) const;
    ObdiiResultCode GetDataValueFloat64(const char* name, double* value) const;
    ObdiiResultCode GetDataValueInteger(const char* name, int32_t* value) const;
    bool IsDataValueSet(const char* name) const;
    void ClearDataValues();

private:
    // Which of the three pairs a name is in.
    enum Store { kTextStore, kFloatStore, kIntegerStore };
    // The name's index in the pair's names; -1 when absent.
    static int32_t FindName(const StringArray& names, const char* name);
    // Drops the name from the pairs other than keep.
    void RemoveFromOthers(const char* name, Store keep);

    PidScriptInfo info_;
    ScriptObject* script_;
    bool testing_;
    StringArray requiredPids_;
    StringArray textNames_;
    StringArray textValues_;
    StringArray floatNames_;
    DoubleArray floatValues_;
    StringArray integerNames_;
    IntArray integerValues_;
};

#endif
