// The engine's script host over SpiderMonkey: the implementation of ObdiiScriptHost that makes
// the runtimes, engine contexts and script contexts of a library context and compiles and
// releases its scripts.
//
// The program installs it once at start-up, before it makes the engine facade:
//     InstallScriptEngineHost();
// Library contexts made afterwards keep it. The runtimes must be created, used and destroyed
// on the thread that runs the scripts (the OBD-II worker thread).
#ifndef ORV_SCRIPT_SCRIPT_ENGINE_HOST_H
#define ORV_SCRIPT_SCRIPT_ENGINE_HOST_H

#include "engine/obdii_script_host.h"

class ScriptEngineHost : public ObdiiScriptHost {
public:
    bool CreateRuntime(uint32_t sizeBytes, ScriptRuntime** runtime) override;
    bool CreateEngineContext(ScriptRuntime* runtime, uint32_t stackChunkBytes,
                             ScriptEngineContext** engine) override;
    bool CreatePidScriptContext(ObdiiLibraryContext* library, ScriptEngineContext* engine,
                                ObdiiPidScriptContext** context) override;
    bool CreatePublicScriptContext(ObdiiLibraryContext* library, ScriptEngineContext* engine,
                                   ObdiiPublicScriptContext** context) override;
    void DestroyPidScriptContext(ObdiiPidScriptContext* context) override;
    void DestroyPublicScriptContext(ObdiiPublicScriptContext* context) override;
    void DestroyEngineContext(ScriptEngineContext* engine) override;
    void DestroyRuntime(ScriptRuntime* runtime) override;

    bool CompileScript(ObdiiLibraryContext* library, Engine engine, const char* text,
                       const char* name, uint32_t firstLine, ScriptObject** script,
                       BaseString* errorText) override;
    void ReleaseScript(ObdiiLibraryContext* library, Engine engine, ScriptObject* script) override;

    // Script PIDs are ObdiiPidScripts; a PID of another class gets 405 and is left alone.
    ObdiiPid* CreatePidScript(ObdiiLibraryContext* library, const PidScriptInfo& info) override;
    ObdiiResultCode CompilePidScript(ObdiiPid* pid, BaseString* text) override;
    ObdiiResultCode TestPidScript(ObdiiPid* pid, BaseString* text) override;
    ObdiiResultCode FindRequiredPids(ObdiiPid* pid, StringArray* required) override;
    void ClearPidScriptData(ObdiiPid* pid) override;
};

// The one host of the process.
ScriptEngineHost* GetScriptEngineHost();
// Makes it the engine's script host (ObdiiSetScriptHost) and ObdiiRunPidScript the runner of
// the PIDs' database scripts (ObdiiSetPidScriptRunner).
void InstallScriptEngineHost();

#endif
