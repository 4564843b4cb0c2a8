/*
 * Compiles a user's script once, runs it against the library's public context to obtain a PID's
 * English and metric values, and keeps named values for the script from one run to the next.
 * CompileScript has to succeed first, because scaling and the search for required PIDs both work
 * from the kept script_. A run attaches this PID to the context, executes the script in a scope,
 * asks the context whether both sides were set and detaches the PID again. TestScript chains
 * compile, run and search in a single scope. The named values sit in three pairs of parallel
 * arrays, and a set moves a name wholly into one pair.
 */
#include "script/obdii_pid_script.h"

#include "base/clock.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_scan_mode.h"
#include "engine/obdii_script_host.h"
#include "script/obdii_public_script_context.h"
#include "script/script_host.h"

namespace {

// Messages about an empty, missing or uncompilable script go out at this level; a script that
// fails while running, or lacks GetRequiredPids, is logged at kScriptLevel.
const uint32_t kProgressLevel = 3;
const uint32_t kScriptLevel = 1;

// Used both as the text looked for in the source and as the name of the function called in the
// scope, so one constant keeps the two in step.
const char kRequiredPidsFunction[] = "GetRequiredPids";
const char kRequiredPidsWarning[] =
    "\n\nWARNING: Failed to find required PIDs for this script! Are you implementing the "
    "GetRequiredPids() function?";

}  // namespace

// Keeps its own copy of the record in info_, which later supplies the source to compile. Nothing
// is compiled here, so script_ stays null until CompileScript is called.
ObdiiPidScript::ObdiiPidScript(ObdiiLibraryContext* library, const PidScriptInfo& info)
    : ObdiiPid(library), info_(info), script_(nullptr), testing_(false) {
    SetUniqueId(info.UniqueId.c_str());
    SetName(info.Name.c_str());
    SetCategory(info.Category.c_str());
    SetManufacturer(info.Manufacturer.c_str());
    SetEnglishUnits(info.EnglishUnits.c_str());
    SetMetricUnits(info.MetricUnits.c_str());
    // The record's settings are the PID's defaults too, so that resetting the PID keeps them.
    SetDefaultPriority(static_cast<uint32_t>(info.Priority));
    SetPriority(static_cast<uint32_t>(info.Priority));
    SetDefaultEnglishPrecision(static_cast<uint32_t>(info.EnglishPrecision));
    SetEnglishPrecision(static_cast<uint32_t>(info.EnglishPrecision));
    SetDefaultMetricPrecision(static_cast<uint32_t>(info.MetricPrecision));
    SetMetricPrecision(static_cast<uint32_t>(info.MetricPrecision));
    SetParameterType(kParameterTypeScript);
    // Added as unsigned numbers, so an extreme execution order wraps instead of overflowing a
    // signed integer. An order of 5 gives 268435456 + 5 = 268435461.
    SetParameterId(static_cast<int32_t>(static_cast<uint32_t>(info.ExecutionOrder) +
                                        static_cast<uint32_t>(kParameterIdBase)));
}

ObdiiPidScript::~ObdiiPidScript() {
    // The release goes through the library's script host, so the library context must still be
    // alive when the PID is destroyed. A PID that never compiled has nothing to give back.
    if (script_ != nullptr && GetContext() != nullptr)
        GetContext()->GetScriptHost()->ReleaseScript(GetContext(),
                                                     ObdiiScriptHost::kPublicScriptEngine, script_);
    script_ = nullptr;
    requiredPids_.Clear();
    ClearDataValues();
}

// The null scope makes RunPublicScript create one for this run alone. No compile is attempted:
// while script_ is null, the run answers kObdiiScriptEmpty.
ObdiiResultCode ObdiiPidScript::DefaultScaleValue() {
    BaseString discarded;
    return RunPublicScript(script_, &discarded, nullptr);
}

ObdiiResultCode ObdiiPidScript::CompileScript(BaseString* text) {
    BaseString discarded;
    // A null text is pointed at a local string, so the code below can write its messages without
    // testing the pointer each time.
    if (text == nullptr) text = &discarded;
    if (info_.PidScript.IsEmpty()) {
        text->AssignText("Error: script is empty!");
        ObdiiLog(kProgressLevel, "ObdiiPidScript::CompileScript() Script is empty!");
        return kObdiiScriptEmpty;
    }
    ObdiiLibraryContext* library = GetContext();
    if (script_ == nullptr) {
        // The compiler writes to a local pointer that reaches script_ only on success. A failed
        // compile therefore leaves script_ null, and the next call tries again.
        ScriptObject* compiled = nullptr;
        BaseString error;
        // A missing library counts as a compile failure: the || stops before the host is asked,
        // and the caller gets the error code without an engine message.
        if (library == nullptr ||
            !library->GetScriptHost()->CompileScript(library, ObdiiScriptHost::kPublicScriptEngine,
                                                     info_.PidScript.c_str(), GetUniqueId().c_str(),
                                                     1, &compiled, &error)) {
            text->AssignString(error);
            ObdiiLog(kProgressLevel, "ObdiiPidScript::CompileScript() Script Error = %s",
                     error.c_str());
            return kObdiiScriptCompileError;
        }
        script_ = compiled;
    }
    // script_ is set only by a compile that went through a library, which is why library is used
    // here without another test.
    ScriptEngineContext* engine = library->GetPublicScriptEngine();
    if (engine != nullptr)
        text->AssignString(engine->GetErrorText());
    else
        text->Clear();
    return kObdiiSuccess;
}

// The script is an argument, so a caller may run one other than script_. Where neither side was
// set, the English code is returned, because that side is tested first.
ObdiiResultCode ObdiiPidScript::RunPublicScript(ScriptObject* script, BaseString* text,
                                                ScriptScope* scope) {
    BaseString discarded;
    if (text == nullptr) text = &discarded;
    if (script == nullptr) {
        ObdiiLog(kProgressLevel, "ObdiiPidScript::RunPublicScript() pScript is NULL!");
        text->AssignText("Script is NULL");
        return kObdiiScriptEmpty;
    }
    ObdiiLibraryContext* library = GetContext();
    ObdiiPublicScriptContext* context = library ? library->GetPublicScriptContext() : nullptr;
    ScriptEngineContext* engine = library ? library->GetPublicScriptEngine() : nullptr;
    // Tested before the PID is attached, so this early return leaves nothing to detach.
    if (context == nullptr || engine == nullptr) {
        text->Clear();
        ObdiiLog(kScriptLevel, "User script failed: %s", "");
        return kObdiiScriptExecuteError;
    }

    context->SetScriptPid(this);
    // Declared outside the if, because scope keeps only its address and the run below still needs
    // the object.
    ScriptScope fresh;
    if (scope == nullptr) {
        // A scope that could not be made fails the run below.
        fresh.CreateChild(engine, context);
        scope = &fresh;
    }
    ObdiiResultCode result;
    // The order of the tests matters: a script that stopped halfway may already have set one side,
    // so its failure has to win over the two flags.
    if (!script->Run(engine, scope)) {
        text->AssignString(engine->GetErrorText());
        ObdiiLog(kScriptLevel, "User script failed: %s", text->c_str());
        result = kObdiiScriptExecuteError;
    } else if (!context->IsEnglishSet()) {
        text->AssignText("User script error: Script did not set PID English value!");
        ObdiiLog(kScriptLevel, "%s", text->c_str());
        result = kObdiiEnglishValueNotSet;
    } else if (!context->IsMetricSet()) {
        text->AssignText("User script error: Script did not set PID Metric value!");
        ObdiiLog(kScriptLevel, "%s", text->c_str());
        result = kObdiiMetricValueNotSet;
    } else {
        ObdiiPidValue* value = GetPidValue();
        // One type covers both sides. As numbers, 212 and 100 print as "PidValue.English = 212"
        // and, on the next line, "PidValue.Metric = 100"; %g keeps six significant digits.
        if (value->PidValueType == ObdiiPidValue::kTypeNumber)
            text->Format("PidValue.English = %g\nPidValue.Metric = %g", value->EnglishValue,
                         value->MetricValue);
        else
            text->Format("PidValue.English = %s\nPidValue.Metric = %s",
                         value->EnglishValueString.c_str(), value->MetricValueString.c_str());
        // Milliseconds since the session started, on the clock the raw values count from.
        const uint64_t now = static_cast<uint64_t>(MonotonicTimeMs());
        const ObdiiScanMode* mode = library->GetScanMode();
        // The difference is taken in 64 bits and cut to 32 afterwards: a clock at 5000000 and a
        // start at 4990000 give 10000. Without a scan mode the clock reading itself is used.
        // Either way the stamp the value held before is replaced.
        value->TimeStamp = static_cast<uint32_t>(mode ? now - mode->GetMonotonicStartTime() : now);
        result = kObdiiSuccess;
    }
    // Success and the three failures above all arrive here, so the context does not keep a pointer
    // to this PID after the call.
    context->SetScriptPid(nullptr);
    return result;
}

// Only clears the list and makes the call; the ids arrive through AddRequiredPid while the
// script's function runs. The early failures return before the clear, so they leave the previous
// list as it was.
ObdiiResultCode ObdiiPidScript::FindRequiredPids(ScriptScope* scope) {
    if (script_ == nullptr) {
        ObdiiLog(kProgressLevel, "ObdiiPidScript::FindRequiredPids() pScript is NULL!");
        return kObdiiScriptEmpty;
    }
    // A plain text search made before anything runs. The name inside a script comment passes it
    // too, and then the call below decides.
    if (info_.PidScript.FindText(kRequiredPidsFunction) < 0) {
        ObdiiLog(kScriptLevel, "User script %s does not implement the GetRequiredPids() function!",
                 GetUniqueId().c_str());
        return kObdiiScriptExecuteError;
    }
    ObdiiLibraryContext* library = GetContext();
    ObdiiPublicScriptContext* context = library ? library->GetPublicScriptContext() : nullptr;
    ScriptEngineContext* engine = library ? library->GetPublicScriptEngine() : nullptr;
    if (context == nullptr || engine == nullptr) {
        ObdiiLog(kScriptLevel, "User script failed: %s", "");
        return kObdiiScriptExecuteError;
    }
    ScriptScope fresh;
    if (scope == nullptr) {
        // The whole script runs once so that its functions exist in the scope.
        fresh.CreateChild(engine, context);
        scope = &fresh;
        BaseString ignored;
        // The result is ignored on purpose: a run can end without setting the PID's values and
        // still have defined the function that is called next.
        RunPublicScript(script_, &ignored, scope);
    }
    // Cleared after the run, so ids added while the whole script ran are dropped and the list
    // holds what this one call adds.
    requiredPids_.Clear();
    // Attached anew, because RunPublicScript detaches the PID when it ends.
    context->SetScriptPid(this);
    ObdiiResultCode result = kObdiiSuccess;
    if (!script_->CallFunction(engine, scope, kRequiredPidsFunction)) {
        ObdiiLog(kScriptLevel, "User script failed: %s", engine->GetErrorText().c_str());
        result = kObdiiScriptExecuteError;
    }
    context->SetScriptPid(nullptr);
    return result;
}

ObdiiResultCode ObdiiPidScript::TestScript(BaseString* text) {
    BaseString discarded;
    if (text == nullptr) text = &discarded;
    ObdiiResultCode result = CompileScript(text);
    if (result != kObdiiSuccess) return result;
    ObdiiLibraryContext* library = GetContext();
    // Raised only once the compile has succeeded, so the return above cannot leave it up, and no
    // return lies between here and the line that lowers it.
    testing_ = true;
    // The run and the call of GetRequiredPids share one scope.
    ScriptScope scope;
    // Given this scope, FindRequiredPids skips its own run of the script and calls the function
    // that the run below has defined.
    scope.CreateChild(library->GetPublicScriptEngine(), library->GetPublicScriptContext());
    result = RunPublicScript(script_, text, &scope);
    // The check is made even after a failed run, and its outcome affects only the text: result
    // stays that of the run.
    if (FindRequiredPids(&scope) != kObdiiSuccess) text->AppendText(kRequiredPidsWarning);
    testing_ = false;
    return result;
}

// ---- The store behind Obdii.PidState ----

int32_t ObdiiPidScript::FindName(const StringArray& names, const char* name) {
    uint32_t index = 0;
    // A null name counts as absent, which lets the getters and IsDataValueSet accept null without
    // a test of their own.
    if (name == nullptr || !names.Find(BaseString(name), &index, false)) return -1;
    return static_cast<int32_t>(index);
}

// A name and its value share one index, so both arrays are cut at the same place; cutting one
// alone would pair later names with the wrong values.
void ObdiiPidScript::RemoveFromOthers(const char* name, Store keep) {
    int32_t index;
    if (keep != kTextStore && (index = FindName(textNames_, name)) >= 0) {
        textNames_.RemoveAt(static_cast<uint32_t>(index));
        textValues_.RemoveAt(static_cast<uint32_t>(index));
    }
    if (keep != kFloatStore && (index = FindName(floatNames_, name)) >= 0) {
        floatNames_.RemoveAt(static_cast<uint32_t>(index));
        floatValues_.RemoveAt(static_cast<uint32_t>(index));
    }
    if (keep != kIntegerStore && (index = FindName(integerNames_, name)) >= 0) {
        integerNames_.RemoveAt(static_cast<uint32_t>(index));
        integerValues_.RemoveAt(static_cast<uint32_t>(index));
    }
}

// A null value is stored as empty text. If "Count" holds the integer 3, setting "count" to "x"
// appends a text pair and removes the integer one, so GetDataValueInteger then answers
// kObdiiNotFound.
void ObdiiPidScript::SetDataValueString(const char* name, const char* value) {
    if (name == nullptr) return;
    const int32_t index = FindName(textNames_, name);
    if (index >= 0) {
        textValues_.Item(static_cast<uint32_t>(index))->AssignText(value ? value : "");
    } else {
        textNames_.Add(BaseString(name));
        textValues_.Add(BaseString(value ? value : ""));
    }
    RemoveFromOthers(name, kTextStore);
}

void ObdiiPidScript::SetDataValueFloat64(const char* name, double value) {
    if (name == nullptr) return;
    const int32_t index = FindName(floatNames_, name);
    // A known name keeps the spelling it was first stored with; only its value changes.
    if (index >= 0) {
        *floatValues_.ItemPtr(static_cast<uint32_t>(index)) = value;
    } else {
        floatNames_.Add(BaseString(name));
        floatValues_.Add(value);
    }
    RemoveFromOthers(name, kFloatStore);
}

// A name that held text or a float64 moves here without conversion: the old value is dropped.
void ObdiiPidScript::SetDataValueInteger(const char* name, int32_t value) {
    if (name == nullptr) return;
    const int32_t index = FindName(integerNames_, name);
    if (index >= 0) {
        *integerValues_.ItemPtr(static_cast<uint32_t>(index)) = value;
    } else {
        integerNames_.Add(BaseString(name));
        integerValues_.Add(value);
    }
    RemoveFromOthers(name, kIntegerStore);
}

// Looks in the text pair alone and converts nothing, so a name stored as a number is not found
// here. The value pointer may be null to ask only for presence, and on a miss its target is left
// untouched; the two numeric getters work alike.
ObdiiResultCode ObdiiPidScript::GetDataValueString(const char* name, BaseString* value) const {
    const int32_t index = FindName(textNames_, name);
    if (index < 0) return kObdiiNotFound;
    if (value) value->AssignString(*textValues_.Item(static_cast<uint32_t>(index)));
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPidScript::GetDataValueFloat64(const char* name, double* value) const {
    const int32_t index = FindName(floatNames_, name);
    if (index < 0) return kObdiiNotFound;
    if (value) *value = *floatValues_.ItemPtr(static_cast<uint32_t>(index));
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPidScript::GetDataValueInteger(const char* name, int32_t* value) const {
    const int32_t index = FindName(integerNames_, name);
    if (index < 0) return kObdiiNotFound;
    if (value) *value = *integerValues_.ItemPtr(static_cast<uint32_t>(index));
    return kObdiiSuccess;
}

bool ObdiiPidScript::IsDataValueSet(const char* name) const {
    return FindName(floatNames_, name) >= 0 || FindName(integerNames_, name) >= 0 ||
           FindName(textNames_, name) >= 0;
}

// Names and values are emptied together, so the indexes still match when the script stores new
// values.
void ObdiiPidScript::ClearDataValues() {
    textNames_.Clear();
    textValues_.Clear();
    floatNames_.Clear();
    floatValues_.FreeStorage();
    integerNames_.Clear();
    integerValues_.FreeStorage();
}
