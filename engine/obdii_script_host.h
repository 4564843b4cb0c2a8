#ifndef ORV_ENGINE_OBDII_SCRIPT_HOST_H
#define ORV_ENGINE_OBDII_SCRIPT_HOST_H

#include <cstdint>

#include "engine/core/obdii_result_code.h"

class BaseString;
class StringArray;
class ObdiiLibraryContext;
class ObdiiPid;
struct PidScriptInfo;
// Objects of the script host, which the engine only holds and hands back.
class ScriptRuntime;
class ScriptEngineContext;
class ObdiiPidScriptContext;
class ObdiiPublicScriptContext;
class ScriptObject;

// What the engine asks of the script host. The host installs its implementation with
// ObdiiSetScriptHost at start-up; without one the engine has no script engine: creating the
// runtimes succeeds and creates nothing, and no script that is not empty compiles.
class ObdiiScriptHost {
public:
    // The PID-script engine runs the definition databases' parameter scripts, the public-script
    // engine the user's script PIDs.
    enum Engine { kPidScriptEngine = 0, kPublicScriptEngine = 1 };

    virtual ~ObdiiScriptHost();

    // The steps of ObdiiLibraryContext::CreateScriptRuntimes. Each returns false when the step
    // failed; a host without a script engine answers true and leaves the object null.
    virtual bool CreateRuntime(uint32_t sizeBytes, ScriptRuntime** runtime) = 0;
    virtual bool CreateEngineContext(ScriptRuntime* runtime, uint32_t stackChunkBytes,
                                     ScriptEngineContext** engine) = 0;
    // Creates the context object and initialises it on the engine context with the standard
    // classes and its own script objects.
    virtual bool CreatePidScriptContext(ObdiiLibraryContext* library, ScriptEngineContext* engine,
                                        ObdiiPidScriptContext** context) = 0;
    virtual bool CreatePublicScriptContext(ObdiiLibraryContext* library,
                                           ScriptEngineContext* engine,
                                           ObdiiPublicScriptContext** context) = 0;
    virtual void DestroyPidScriptContext(ObdiiPidScriptContext* context) = 0;
    virtual void DestroyPublicScriptContext(ObdiiPublicScriptContext* context) = 0;
    virtual void DestroyEngineContext(ScriptEngineContext* engine) = 0;
    // Destroying the last runtime of the process shuts the script engine down.
    virtual void DestroyRuntime(ScriptRuntime* runtime) = 0;

    // Compiles text in one engine of the library context, against its script context's global
    // object; on failure false with the engine's error text.
    virtual bool CompileScript(ObdiiLibraryContext* library, Engine engine, const char* text,
                               const char* name, uint32_t firstLine, ScriptObject** script,
                               BaseString* errorText) = 0;
    // Frees a compiled script in the engine and deletes its holder; nothing for null.
    virtual void ReleaseScript(ObdiiLibraryContext* library, Engine engine,
                               ScriptObject* script) = 0;

    // User script PIDs (parameter type 2), which run in the public-script engine. The engine
    // owns and deletes the PIDs the host makes, and hands only those back to the calls below.
    // The base answers as a host without a script engine: it makes no script PID.
    //
    // A new script PID of the record, not yet compiled; null without a script engine.
    virtual ObdiiPid* CreatePidScript(ObdiiLibraryContext* library, const PidScriptInfo& info);
    // Compiles the PID's script unless it is compiled: 0; 405 for an empty script; 403 with
    // the engine's error text.
    virtual ObdiiResultCode CompilePidScript(ObdiiPid* pid, BaseString* text);
    // Compiles, runs and asks for the required PIDs as a test: the run's result and text.
    virtual ObdiiResultCode TestPidScript(ObdiiPid* pid, BaseString* text);
    // Runs the script and then its GetRequiredPids in a fresh scope: 0 with the unique ids it
    // asked for (duplicates kept), or the failure's code.
    virtual ObdiiResultCode FindRequiredPids(ObdiiPid* pid, StringArray* required);
    // Empties the PID's store of values kept from run to run.
    virtual void ClearPidScriptData(ObdiiPid* pid);
};

// Installs the script host (null goes back to the host without a script engine). Library
// contexts keep the host that created their runtimes.
void ObdiiSetScriptHost(ObdiiScriptHost* host);
ObdiiScriptHost* ObdiiGetScriptHost();

// Compiles a script through the library context's host: 0 with the compiled script; 405 with
// the message "Error: script is empty!" for an empty text; 403 with the engine's error text
// when the text does not compile.
ObdiiResultCode ObdiiCompileScript(ObdiiLibraryContext* library, ObdiiScriptHost::Engine engine,
                                   const char* text, const char* name, uint32_t firstLine,
                                   ScriptObject** script, BaseString* message);

#endif
