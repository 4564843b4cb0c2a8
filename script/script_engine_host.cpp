/*
 * Creates the SpiderMonkey objects of a library context and routes script work to them. The pieces
 * build on each other: a runtime first, then an engine context on it, then a script context whose
 * global object serves as the compile scope. Compiling and releasing take the engine and the scope
 * from the library context, so both must be stored there beforehand. Work on script PIDs is handed
 * to ObdiiPidScript after a check of the object's class. The host keeps no state of its own.
 */
#include "script/script_engine_host.h"

#include "base/base_string.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_pid.h"
#include "script/obdii_pid_script.h"
#include "script/obdii_pid_scripts.h"
#include "script/obdii_pid_script_context.h"
#include "script/obdii_public_script_context.h"
#include "script/script_host.h"

namespace {

ScriptEngineHost gScriptEngineHost;

// The engine context and the script context whose global object is the compile scope.
void EngineOf(ObdiiLibraryContext* library, ObdiiScriptHost::Engine which,
              ScriptEngineContext** engine, ScriptScope** scope) {
    // Any value other than kPidScriptEngine selects the public engine. Either result can be null,
    // which CompileScript checks for.
    if (which == ObdiiScriptHost::kPidScriptEngine) {
        *engine = library->GetPidScriptEngine();
        *scope = library->GetPidScriptContext();
    } else {
        *engine = library->GetPublicScriptEngine();
        *scope = library->GetPublicScriptContext();
    }
}

}  // namespace

ScriptEngineHost* GetScriptEngineHost() { return &gScriptEngineHost; }

void InstallScriptEngineHost() {
    ObdiiSetScriptHost(&gScriptEngineHost);
    ObdiiSetPidScriptRunner(&ObdiiRunPidScript);
}

// The caller's pointer is nulled first and set only after Create succeeds, so a false return
// leaves no half-made object behind. The other three factories below follow the same pattern.
bool ScriptEngineHost::CreateRuntime(uint32_t sizeBytes, ScriptRuntime** runtime) {
    *runtime = nullptr;
    auto* created = new ScriptRuntime;
    if (!created->Create(sizeBytes)) {
        delete created;
        return false;
    }
    *runtime = created;
    return true;
}

bool ScriptEngineHost::CreateEngineContext(ScriptRuntime* runtime, uint32_t stackChunkBytes,
                                           ScriptEngineContext** engine) {
    *engine = nullptr;
    auto* created = new ScriptEngineContext;
    if (!created->Create(runtime, stackChunkBytes)) {
        delete created;
        return false;
    }
    *engine = created;
    return true;
}

bool ScriptEngineHost::CreatePidScriptContext(ObdiiLibraryContext* library,
                                              ScriptEngineContext* engine,
                                              ObdiiPidScriptContext** context) {
    *context = nullptr;
    auto* created = new ObdiiPidScriptContext(library);
    // Init stays a separate call after construction because it calls the virtual DefineClasses;
    // from a base class constructor the derived override would not be reached.
    if (!created->Init(engine, true, true)) {
        delete created;
        return false;
    }
    // Scripts find other PIDs and the vehicle's variables through the library context.
    if (library != nullptr) created->SetLookup(library->GetPidScriptLookup());
    *context = created;
    return true;
}

bool ScriptEngineHost::CreatePublicScriptContext(ObdiiLibraryContext* library,
                                                 ScriptEngineContext* engine,
                                                 ObdiiPublicScriptContext** context) {
    *context = nullptr;
    auto* created = new ObdiiPublicScriptContext(library);
    if (!created->Init(engine, true, true)) {
        delete created;
        return false;
    }
    *context = created;
    return true;
}

void ScriptEngineHost::DestroyPidScriptContext(ObdiiPidScriptContext* context) { delete context; }

void ScriptEngineHost::DestroyPublicScriptContext(ObdiiPublicScriptContext* context) {
    delete context;
}

void ScriptEngineHost::DestroyEngineContext(ScriptEngineContext* engine) { delete engine; }

void ScriptEngineHost::DestroyRuntime(ScriptRuntime* runtime) { delete runtime; }

// Returns a script object the caller must give back through ReleaseScript with the same engine
// choice. On failure *script stays null, and errorText, which may be null, receives the reason.
bool ScriptEngineHost::CompileScript(ObdiiLibraryContext* library, Engine which, const char* text,
                                     const char* name, uint32_t firstLine, ScriptObject** script,
                                     BaseString* errorText) {
    *script = nullptr;
    ScriptEngineContext* engine;
    ScriptScope* scope;
    EngineOf(library, which, &engine, &scope);
    if (engine == nullptr || scope == nullptr) {
        if (errorText) errorText->AssignText("No script engine is available.");
        return false;
    }
    auto* compiled = new ScriptObject;
    if (!compiled->Compile(engine, scope, text, name, static_cast<int32_t>(firstLine))) {
        if (errorText) errorText->AssignString(engine->GetErrorText());
        delete compiled;
        return false;
    }
    *script = compiled;
    return true;
}

// The ScriptObject destructor does not free the compiled script, so Release has to come before
// delete. It also needs the engine the script was compiled on.
void ScriptEngineHost::ReleaseScript(ObdiiLibraryContext* library, Engine which,
                                     ScriptObject* script) {
    if (script == nullptr) return;
    ScriptEngineContext* engine;
    ScriptScope* scope;
    EngineOf(library, which, &engine, &scope);
    script->Release(engine);
    delete script;
}

ObdiiPid* ScriptEngineHost::CreatePidScript(ObdiiLibraryContext* library,
                                            const PidScriptInfo& info) {
    return new ObdiiPidScript(library, info);
}

// The dynamic_cast yields null both for a null pid and for a PID of another class, so both cases
// return kObdiiScriptEmpty.
ObdiiResultCode ScriptEngineHost::CompilePidScript(ObdiiPid* pid, BaseString* text) {
    ObdiiPidScript* script = dynamic_cast<ObdiiPidScript*>(pid);
    return script ? script->CompileScript(text) : kObdiiScriptEmpty;
}

ObdiiResultCode ScriptEngineHost::TestPidScript(ObdiiPid* pid, BaseString* text) {
    ObdiiPidScript* script = dynamic_cast<ObdiiPidScript*>(pid);
    return script ? script->TestScript(text) : kObdiiScriptEmpty;
}

ObdiiResultCode ScriptEngineHost::FindRequiredPids(ObdiiPid* pid, StringArray* required) {
    ObdiiPidScript* script = dynamic_cast<ObdiiPidScript*>(pid);
    if (script == nullptr) return kObdiiScriptEmpty;
    const ObdiiResultCode result = script->FindRequiredPids(nullptr);
    // The list is copied whatever the result code says, so after a failure the caller still gets
    // the list the script holds at that point.
    if (required) *required = script->GetRequiredPids();
    return result;
}

void ScriptEngineHost::ClearPidScriptData(ObdiiPid* pid) {
    if (ObdiiPidScript* script = dynamic_cast<ObdiiPidScript*>(pid)) script->ClearDataValues();
}
