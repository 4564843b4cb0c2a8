/*
 * Carries a PID's database scripts from text to result. Compiling fills one slot per script kind
 * on the PID, a step runs the filled slot or falls back to the PID's own default, and releasing
 * empties the slots again. A run borrows the library's PID-script context, so the PID is attached
 * just for that run, and the script reports back through the PID's script status, not through a
 * return value.
 */
#include "script/obdii_pid_scripts.h"

#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_script_host.h"
#include "script/obdii_pid_script_context.h"
#include "script/script_host.h"

ObdiiResultCode ObdiiCompilePidScripts(ObdiiLibraryContext* library, ObdiiScriptPid* pid,
                                       BaseString* message) {
    for (uint32_t kind = 0; kind < ObdiiScriptPid::kScriptKindCount; ++kind) {
        const BaseString& text = pid->GetScriptText(kind);
        // Skipping filled slots lets a call after a failed one resume at the script that did not
        // compile, and keeps the pointer to an earlier script from being overwritten.
        if (text.IsEmpty() || pid->GetCompiledScript(kind) != nullptr) continue;
        ScriptObject* script = nullptr;
        ObdiiResultCode rc =
            ObdiiCompileScript(library, ObdiiScriptHost::kPidScriptEngine, text.c_str(),
                               pid->GetUniqueId().c_str(), 1, &script, message);
        if (rc != kObdiiSuccess) return kObdiiScriptCompileError;
        pid->SetCompiledScript(kind, script);
    }
    if (message) message->Clear();
    return kObdiiSuccess;
}

void ObdiiReleasePidScripts(ObdiiLibraryContext* library, ObdiiScriptPid* pid) {
    for (uint32_t kind = 0; kind < ObdiiScriptPid::kScriptKindCount; ++kind) {
        ScriptObject* script = pid->GetCompiledScript(kind);
        if (script == nullptr) continue;
        // The slot is cleared first, so the PID does not point at a script that is being released,
        // and a second release finds nothing to do.
        pid->SetCompiledScript(kind, nullptr);
        library->GetScriptHost()->ReleaseScript(library, ObdiiScriptHost::kPidScriptEngine, script);
    }
}

ObdiiResultCode ObdiiRunPidScript(ObdiiLibraryContext* library, ObdiiScriptPid* pid,
                                  ScriptObject* script) {
    ObdiiPidScriptContext* context = library->GetPidScriptContext();
    ScriptEngineContext* engine = library->GetPidScriptEngine();
    if (context == nullptr || engine == nullptr || script == nullptr) {
        ObdiiLog(1, "Script failed: %s", "");
        return kObdiiScriptExecuteError;
    }
    context->SetThisPid(pid);
    // With the error preset, a script that ends without setting a status counts as failed.
    pid->SetScriptStatus(ObdiiScriptPid::kScriptError);
    ObdiiResultCode result;
    ScriptScope scope;
    if (scope.CreateChild(engine, context) && script->Run(engine, &scope)) {
        int32_t status = pid->GetScriptStatus();
        if (status != ObdiiScriptPid::kScriptSuccess)
            ObdiiLog(1, "Script did not succeed, status: %d", status);
        result = static_cast<ObdiiResultCode>(status);
    } else {
        ObdiiLog(1, "Script failed: %s", engine->GetErrorText().c_str());
        result = kObdiiScriptExecuteError;
    }
    // Both outcomes pass here, so the context keeps no pointer to the PID after the run.
    context->SetThisPid(nullptr);
    return result;
}

ObdiiResultCode ObdiiRunPidStep(ObdiiLibraryContext* library, ObdiiScriptPid* pid, uint32_t kind) {
    if (kind >= ObdiiScriptPid::kScriptKindCount) return kObdiiNotImplemented;
    if (ScriptObject* script = pid->GetCompiledScript(kind))
        return ObdiiRunPidScript(library, pid, script);
    if (!pid->GetScriptText(kind).IsEmpty()) return kObdiiScriptCompileError;
    switch (kind) {
        case ObdiiScriptPid::kPreScanScript: return pid->DefaultPreScan();
        case ObdiiScriptPid::kPostScanScript: return pid->DefaultPostScan();
        case ObdiiScriptPid::kPrimaryValidateScript: return pid->DefaultPrimaryValidate();
        case ObdiiScriptPid::kConversionScript: return pid->DefaultScaleValue();
        default: return kObdiiSuccess;  // no built-in secondary validation
    }
}
