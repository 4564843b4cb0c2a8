/*
 * Keeps the process-wide script host and compiles script text through the host of a library
 * context. Until a host is installed, a built-in one is in place: its creation steps succeed with
 * null objects, so start-up can go on, while compiling fails with a fixed text. The base class
 * gives matching answers for script PIDs, so a host that overrides only the pure functions still
 * answers those calls.
 */
#include "engine/obdii_script_host.h"

#include <atomic>

#include "base/base_string.h"
#include "engine/obdii_library_context.h"

ObdiiScriptHost::~ObdiiScriptHost() = default;

namespace {
const char kNoScriptEngineText[] = "No script engine is available.";
}  // namespace

ObdiiPid* ObdiiScriptHost::CreatePidScript(ObdiiLibraryContext*, const PidScriptInfo&) {
    return nullptr;
}

ObdiiResultCode ObdiiScriptHost::CompilePidScript(ObdiiPid*, BaseString* text) {
    if (text) text->AssignText(kNoScriptEngineText);
    return kObdiiScriptCompileError;
}

// Goes through the virtual CompilePidScript, so a host that overrides only that method gets its
// own compile result here; nothing is run.
ObdiiResultCode ObdiiScriptHost::TestPidScript(ObdiiPid* pid, BaseString* text) {
    return CompilePidScript(pid, text);
}

ObdiiResultCode ObdiiScriptHost::FindRequiredPids(ObdiiPid*, StringArray*) {
    return kObdiiScriptEmpty;
}

void ObdiiScriptHost::ClearPidScriptData(ObdiiPid*) {}

namespace {

// The host of a program that has no script engine: there is nothing to create, so the engine
// runs without scripts, and nothing compiles.
class NoScriptHost : public ObdiiScriptHost {
public:
    // True with a null object means "done, nothing created"; false would report a failed step.
    bool CreateRuntime(uint32_t, ScriptRuntime** runtime) override {
        *runtime = nullptr;
        return true;
    }
    bool CreateEngineContext(ScriptRuntime*, uint32_t, ScriptEngineContext** engine) override {
        *engine = nullptr;
        return true;
    }
    bool CreatePidScriptContext(ObdiiLibraryContext*, ScriptEngineContext*,
                                ObdiiPidScriptContext** context) override {
        *context = nullptr;
        return true;
    }
    bool CreatePublicScriptContext(ObdiiLibraryContext*, ScriptEngineContext*,
                                   ObdiiPublicScriptContext** context) override {
        *context = nullptr;
        return true;
    }
    void DestroyPidScriptContext(ObdiiPidScriptContext*) override {}
    void DestroyPublicScriptContext(ObdiiPublicScriptContext*) override {}
    void DestroyEngineContext(ScriptEngineContext*) override {}
    void DestroyRuntime(ScriptRuntime*) override {}

    bool CompileScript(ObdiiLibraryContext*, Engine, const char*, const char*, uint32_t,
                       ScriptObject** script, BaseString* errorText) override {
        *script = nullptr;
        if (errorText) errorText->AssignText(kNoScriptEngineText);
        return false;
    }
    void ReleaseScript(ObdiiLibraryContext*, Engine, ScriptObject*) override {}
};

// Has static storage, so the pointer below can refer to it from the start and return to it later.
NoScriptHost gNoScriptHost;
// The atomic protects the pointer, not the host behind it. The host is not owned here, so whoever
// installs one must keep it alive while it is in use.
std::atomic<ObdiiScriptHost*> gScriptHost{&gNoScriptHost};

}  // namespace

// Null is replaced by the built-in host, so ObdiiGetScriptHost never returns null.
void ObdiiSetScriptHost(ObdiiScriptHost* host) { gScriptHost.store(host ? host : &gNoScriptHost); }

ObdiiScriptHost* ObdiiGetScriptHost() { return gScriptHost.load(); }

ObdiiResultCode ObdiiCompileScript(ObdiiLibraryContext* library, ObdiiScriptHost::Engine engine,
                                   const char* text, const char* name, uint32_t firstLine,
                                   ScriptObject** script, BaseString* message) {
    *script = nullptr;
    // Only null or zero-length text is caught here; a script of one space goes on to the host.
    if (text == nullptr || *text == '\0') {
        if (message) message->AssignText("Error: script is empty!");
        return kObdiiScriptEmpty;
    }
    BaseString errorText;
    // Compiling into a local keeps *script null on failure, whatever the host writes.
    ScriptObject* compiled = nullptr;
    // Uses the library context's host, not the installed one, because the script must belong to
    // the engine that context runs on.
    if (!library->GetScriptHost()->CompileScript(library, engine, text, name ? name : "", firstLine,
                                                 &compiled, &errorText)) {
        if (message) message->AssignString(errorText);
        return kObdiiScriptCompileError;
    }
    *script = compiled;
    if (message) message->Clear();
    return kObdiiSuccess;
}
