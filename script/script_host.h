// The script host: the program's own classes over the JavaScript engine (SpiderMonkey).
//
// It owns the engine's runtimes and contexts, compiles script text once into reusable compiled
// scripts, runs a compiled script or calls a named script function inside a scope object, turns
// every engine error report into one stored error text, and stops any script that runs longer
// than its time-out. It knows nothing of PIDs; the script contexts build on it.
//
// The engine allows one engine context per thread, so all ScriptRuntimes of a thread share one:
// it is made by the thread's first ScriptRuntime::Create and destroyed when the thread's last
// runtime is destroyed with the shut-down flag. A script context is a global object in it.
// Every runtime, engine context, scope and script is used only on the thread that created its
// runtime (the OBD-II worker thread); a call from another thread fails with the error text
// "Script engine used from another thread." and touches nothing. The engine's own process-wide
// start-up happens once, before the first runtime; its process-wide shut-down at exit.
#ifndef ORV_SCRIPT_SCRIPT_HOST_H
#define ORV_SCRIPT_SCRIPT_HOST_H

#include <cstdint>

#include "base/base_string.h"
#include "base/clock.h"

struct ScriptThreadEngine;  // the thread's shared engine context (script_host_js.h)
struct ScriptRootedObject;  // an engine object kept alive while its holder lives
struct ScriptRootedScript;  // a compiled script kept alive until it is released
struct JSContext;

// Starts the JavaScript engine for the process. Optional: the first ScriptRuntime::Create does
// it too. The engine is shut down at process exit once no runtime is left.
bool ScriptEngineStartup();

// One engine runtime.
class ScriptRuntime {
public:
    ScriptRuntime();
    ~ScriptRuntime();  // Destroy(true)

    // Releases any runtime held (without shutting the engine down), then makes one on the
    // calling thread. sizeBytes is accepted for the callers' sake; the engine's default heap is
    // used.
    bool Create(uint32_t sizeBytes);
    // Releases the runtime when one is held; when shutDown is set and no runtime of the thread
    // is left, the thread's engine context is destroyed.
    void Destroy(bool shutDown);
    ScriptThreadEngine* GetRuntime() const { return runtime_; }

    // Live runtimes of the process.
    static uint32_t GetLiveCount();

private:
    ScriptRuntime(const ScriptRuntime&) = delete;
    ScriptRuntime& operator=(const ScriptRuntime&) = delete;

    ScriptThreadEngine* runtime_;
};

// What one engine report carries, as the error reporter formats it.
struct ScriptErrorReport {
    enum : uint32_t { kWarning = 1, kException = 2, kStrict = 4 };
    uint32_t flags = 0;
    const char* fileName = nullptr;  // null: "NULL"
    int32_t line = 0;
    int32_t number = 0;  // the engine's error number
    const char* message = "";
    const char* sourceLine = nullptr;  // the offending line, when the report has one
    int32_t tokenOffset = -1;          // offset of the offending token in it; -1 for none
};

class ScriptObject;
class ScriptScope;

// One engine context with the state of the current run.
class ScriptEngineContext {
public:
    static const uint64_t kTimeoutMs = 1000;

    ScriptEngineContext();
    ~ScriptEngineContext();  // Destroy

    // Destroys any context held, then attaches to the runtime; false when the runtime holds
    // no engine. stackChunkBytes is accepted for the callers' sake.
    bool Create(ScriptRuntime* runtime, uint32_t stackChunkBytes);
    void Destroy();

    // Runs the compiled script in the scope (a child scope: a global object is refused), under
    // the time-out. The completion value is not used. False on a script error, a time-out or a
    // script object that stopped the script.
    bool Execute(ScriptObject* script, ScriptScope* scope);
    // Calls the scope's function of that name with no arguments, under the time-out.
    bool CallFunction(ScriptScope* scope, const char* name);

    // The last error, warning or time-out report; emptied at the start of every run.
    BaseString GetErrorText() const { return errorText_; }
    const BaseString& GetSourceLine() const { return sourceLine_; }
    int32_t GetColumn() const { return column_; }
    uint64_t GetTimeout() const { return timeout_; }

    // Replaces the error text by the report (the form is chosen by its flags) and takes its
    // source line and column when it carries a source line.
    void ReportError(const ScriptErrorReport& report);
    // Whether the current run has gone on longer than the time-out; sets the time-out text
    // (with the running script's name, or null) when it has.
    bool CheckTimeout(const char* fileName);

    JSContext* GetContext() const;
    ScriptThreadEngine* GetEngine() const { return engine_; }
    // True when the engine exists and belongs to the calling thread; otherwise sets the
    // wrong-thread error text (when an engine exists) and answers false.
    bool CheckThread();

private:
    friend struct ScriptRunScope;
    ScriptEngineContext(const ScriptEngineContext&) = delete;
    ScriptEngineContext& operator=(const ScriptEngineContext&) = delete;

    void BeginRun();
    void StartRun();
    void EndRun();

    ScriptThreadEngine* engine_;
    ScriptRuntime* runtime_;
    BaseString errorText_;
    BaseString sourceLine_;
    int32_t column_;
    uint64_t timeout_;
    Stopwatch runTimer_;
    bool running_;
    bool timedOut_;  // the run was stopped by the time-out: later reports are the engine's own
};

// Base class of every holder of one engine object used as a scope. Script contexts derive from
// it and define their script objects in DefineClasses.
class ScriptScope {
public:
    ScriptScope();
    virtual ~ScriptScope();
    // Defines the holder's own script objects on its global object; the base defines none.
    virtual bool DefineClasses(ScriptEngineContext* engine);

    // Makes a global object of the class "PScriptObject" holding this scope as its private
    // data, then with the flags initialises the standard classes and calls DefineClasses.
    // False at the first step that fails.
    bool Init(ScriptEngineContext* engine, bool standardClasses, bool defineClasses);
    // Makes a fresh scope under the base scope's global object: the names a script run in it
    // declares (and assigns without declaring) live in it, and everything defined on the base
    // is reachable through it.
    bool CreateChild(ScriptEngineContext* engine, ScriptScope* base);
    bool InitStandardClasses(ScriptEngineContext* engine);

    ScriptRootedObject* GetObject() const { return object_; }
    bool IsGlobal() const { return global_; }

private:
    ScriptScope(const ScriptScope&) = delete;
    ScriptScope& operator=(const ScriptScope&) = delete;
    void Drop();

    ScriptRootedObject* object_;
    bool global_;
};

// One compiled script. Destroying the holder frees its texts only: the owner releases the
// compiled script first with Release, on the thread of its engine context.
class ScriptObject {
public:
    ScriptObject();
    ~ScriptObject();

    // Compiles text (file name for the engine's reports, first line number) against the
    // scope's global object. False when it did not compile; the engine context's error text
    // holds the report.
    bool Compile(ScriptEngineContext* engine, ScriptScope* scope, const char* text,
                 const char* fileName, int32_t firstLine);
    void Release(ScriptEngineContext* engine);
    bool Run(ScriptEngineContext* engine, ScriptScope* scope);
    bool CallFunction(ScriptEngineContext* engine, ScriptScope* scope, const char* name);

    ScriptRootedScript* GetScript() const { return script_; }
    const BaseString& GetText() const { return text_; }
    const BaseString& GetFileName() const { return fileName_; }
    int32_t GetFirstLine() const { return firstLine_; }

private:
    ScriptObject(const ScriptObject&) = delete;
    ScriptObject& operator=(const ScriptObject&) = delete;

    BaseString text_;      // UTF-8
    BaseString fileName_;  // UTF-8
    int32_t firstLine_;
    ScriptRootedScript* script_;
};

#endif
