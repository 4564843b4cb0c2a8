/*
 * Runs scripts on one SpiderMonkey context per thread, shared by that thread's runtimes and
 * counted by them. A script is compiled against a scope, then executed in a child scope, and its
 * functions can then be called by name. During a run the thread's current pointer names the engine
 * context that receives warnings and interrupts, while a watchdog thread requests an interrupt
 * when the time-out has passed. Errors and time-outs end up as text in that engine context.
 * Compiling and running are refused on a thread other than the one that owns the context.
 */
#include "script/script_host.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "base/text_conversion.h"
#include "script/script_host_js.h"

// ---------------------------------------------------------------------------------------------
// The watchdog: a thread that asks the engine to call its interrupt callback once the run under
// way has lasted longer than the time-out. Arming costs two atomic stores while the watchdog is
// already awake, so short runs do not wake it; it sleeps without limit while no run is armed.

class ScriptWatchdog {
public:
    ScriptWatchdog(JSContext* cx, uint64_t timeoutMs) : cx_(cx), timeoutMs_(timeoutMs) {}
    // The quit flag changes under the mutex so that the watch thread cannot miss it between
    // testing its condition and falling asleep. The join has to finish before the members the
    // thread uses are destroyed; a thread that was never started is not joinable.
    ~ScriptWatchdog() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    bool Start() {
        try {
            thread_ = std::thread([this] { Watch(); });
        } catch (...) {
            return false;
        }
        return true;
    }

    // The start time and run number are written before armed_, whose store publishes them, so a
    // watch thread that sees armed_ set also sees values at least as new as these.
    void Arm() {
        runStart_.store(Now(), std::memory_order_relaxed);
        runId_.fetch_add(1, std::memory_order_relaxed);
        armed_.store(true);
        // Arm sets armed_ and then reads idle_, while Watch sets idle_ and then reads armed_, so
        // at least one side notices the other. The empty lock waits out a watch thread that has
        // tested its condition but is not yet asleep; without it the notification could be lost.
        if (idle_.load()) {
            { std::lock_guard<std::mutex> hold(mutex_); }
            wake_.notify_one();
        }
    }
    void Disarm() { armed_.store(false); }

private:
    typedef std::chrono::steady_clock Clock;
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   Clock::now().time_since_epoch())
            .count();
    }

    // Sleeps until the deadline of the run it last saw and then looks again. With a time-out of
    // 1000 ms, if a run armed at 0 ends early and another is armed at 100, the thread wakes at
    // 1002, finds a different run number and sleeps on until 1102. A newer run has a later
    // deadline, so sleeping through the old one does not delay its request.
    void Watch() {
        std::unique_lock<std::mutex> hold(mutex_);
        // Run numbers start at 1 because Arm increments before the first run is watched, so 0
        // matches no run.
        uint64_t requestedFor = 0;
        while (!quit_) {
            if (!armed_.load()) {
                idle_.store(true);
                wake_.wait(hold, [this] { return quit_ || armed_.load(); });
                idle_.store(false);
                continue;
            }
            uint64_t id = runId_.load(std::memory_order_relaxed);
            // The 2 ms leave room for rounding to whole milliseconds and for CheckTimeout, which
            // stops a run only when the elapsed time is greater than the time-out, not equal to
            // it.
            int64_t deadline =
                runStart_.load(std::memory_order_relaxed) + static_cast<int64_t>(timeoutMs_) + 2;
            // After a request for this run, wait a little before asking again: the run may be
            // inside a native call that does not look at interrupts.
            if (requestedFor == id) deadline = Now() + 10;
            wake_.wait_until(hold, Clock::time_point(std::chrono::milliseconds(deadline)),
                             [this] { return quit_; });
            if (quit_) break;
            // The run may have ended or been replaced during the sleep, so the request goes out
            // only if the same run is still armed. A request that arrives late does no harm to the
            // next run, because the interrupt callback measures the time again through
            // CheckTimeout.
            if (armed_.load() && runId_.load(std::memory_order_relaxed) == id &&
                Now() >= deadline) {
                JS_RequestInterruptCallback(cx_);
                requestedFor = id;
            }
        }
    }

    JSContext* cx_;
    uint64_t timeoutMs_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::atomic<bool> armed_{false};
    std::atomic<bool> idle_{false};
    std::atomic<int64_t> runStart_{0};
    std::atomic<uint64_t> runId_{0};
};

// ---------------------------------------------------------------------------------------------
// The process and the threads.

namespace {

std::once_flag gStartupOnce;
bool gStartupDone = false;
std::atomic<uint32_t> gLiveRuntimes{0};
std::atomic<uint32_t> gLiveEngines{0};
// Stays set when the last runtime was released without the shut-down flag, so the next
// AcquireThreadEngine on this thread reuses the context.
thread_local ScriptThreadEngine* tThreadEngine = nullptr;

const char kWrongThreadText[] = "Script engine used from another thread.";

void ShutDownAtExit() {
    // The engine may only be shut down once every engine context is gone; a context still alive
    // at exit (a thread that never destroyed its runtimes) keeps it up until the process ends.
    if (gLiveEngines.load() == 0) JS_ShutDown();
}

// The report filled in here owns no text: it points into message, line and the engine's own
// report, so these three must outlive its use.
void ToScriptReport(JSErrorReport* report, uint32_t flags, ScriptErrorReport* out,
                    BaseString* message, BaseString* line) {
    out->flags = flags;
    out->fileName = report->filename;
    out->line = static_cast<int32_t>(report->lineno);
    out->number = static_cast<int32_t>(report->errorNumber);
    Utf8ToAnsiCore(report->message().c_str(), *message, -1);
    out->message = message->c_str();
    if (report->linebuf() != nullptr) {
        WideToAnsi(report->linebuf(), *line, static_cast<int32_t>(report->linebufLength()));
        out->sourceLine = line->c_str();
        // The engine counts the offset in UTF-16 units; turn it into bytes of the text.
        BaseString before;
        // Converting just the part before the token gives its length in bytes. In a code page with
        // two-byte characters, an offset of 3 after three such characters becomes 6. An offset at
        // or past the end of the line becomes the length of the whole line.
        WideToAnsi(report->linebuf(), before, static_cast<int32_t>(report->tokenOffset()));
        out->tokenOffset =
            report->tokenOffset() < report->linebufLength() ? before.Length() : line->Length();
    }
}

// Warnings raised while no engine context is current have no receiver and are dropped.
void WarningReporter(JSContext* cx, JSErrorReport* report) {
    auto* thread = static_cast<ScriptThreadEngine*>(JS_GetContextPrivate(cx));
    if (thread == nullptr || thread->current == nullptr || report == nullptr) return;
    ScriptErrorReport out;
    BaseString message, line;
    ToScriptReport(report, ScriptErrorReport::kWarning, &out, &message, &line);
    thread->current->ReportError(out);
}

// Returning true lets the script go on; returning false stops it without an exception that the
// script could catch. Outside a run CheckTimeout answers false, so a leftover request has no
// effect.
bool InterruptCallback(JSContext* cx) {
    auto* thread = static_cast<ScriptThreadEngine*>(JS_GetContextPrivate(cx));
    if (thread == nullptr || thread->current == nullptr) return true;
    JS::AutoFilename file;
    const char* name = nullptr;
    if (JS::DescribeScriptedCaller(cx, &file)) name = file.get();
    return !thread->current->CheckTimeout(name);
}

// Each successful call adds one to the thread's count and must be matched by one
// ReleaseThreadEngine. Null means that start-up or one of the set-up steps failed, and then
// nothing is kept.
ScriptThreadEngine* AcquireThreadEngine() {
    if (tThreadEngine != nullptr) {
        ++tThreadEngine->runtimes;
        return tThreadEngine;
    }
    if (!ScriptEngineStartup()) return nullptr;
    JSContext* cx = JS_NewContext(JS::DefaultHeapMaxBytes);
    if (cx == nullptr) return nullptr;
    auto* watchdog = new ScriptWatchdog(cx, ScriptEngineContext::kTimeoutMs);
    if (!JS::InitSelfHostedCode(cx) || !JS_AddInterruptCallback(cx, InterruptCallback) ||
        !watchdog->Start()) {
        delete watchdog;
        JS_DestroyContext(cx);
        return nullptr;
    }
    auto* thread = new ScriptThreadEngine;
    thread->cx = cx;
    thread->owner = std::this_thread::get_id();
    thread->runtimes = 1;
    thread->watchdog = watchdog;
    JS_SetContextPrivate(cx, thread);
    JS::SetWarningReporter(cx, WarningReporter);
    tThreadEngine = thread;
    gLiveEngines.fetch_add(1);
    return thread;
}

void ReleaseThreadEngine(ScriptThreadEngine* thread, bool shutDown) {
    if (thread->runtimes > 0) --thread->runtimes;
    // An engine context can only be destroyed on its own thread: a release from another thread
    // only drops the count and leaves the context alive (and the process-wide shut-down undone).
    if (thread->runtimes > 0 || !shutDown || thread->owner != std::this_thread::get_id()) return;
    // The watchdog goes first: its destructor joins the watch thread, which could otherwise
    // request an interrupt on a context already destroyed.
    delete thread->watchdog;
    JS_DestroyContext(thread->cx);
    if (tThreadEngine == thread) tThreadEngine = nullptr;
    delete thread;
    gLiveEngines.fetch_sub(1);
}

}  // namespace

// JS_Init may run only once per process and must come before the first context. The outcome is
// remembered, so after a failure later calls return false without trying again.
bool ScriptEngineStartup() {
    std::call_once(gStartupOnce, [] {
        gStartupDone = JS_Init();
        if (gStartupDone) std::atexit(ShutDownAtExit);
    });
    return gStartupDone;
}

// ---------------------------------------------------------------------------------------------
// ScriptRuntime

ScriptRuntime::ScriptRuntime() : runtime_(nullptr) {}

ScriptRuntime::~ScriptRuntime() { Destroy(true); }

// The size is ignored; the heap limit is set where the thread's context is made, since several
// runtimes can share that context.
bool ScriptRuntime::Create(uint32_t) {
    // Released without the shut-down flag, the thread's engine context stays for the new runtime.
    Destroy(false);
    runtime_ = AcquireThreadEngine();
    if (runtime_ == nullptr) return false;
    gLiveRuntimes.fetch_add(1);
    return true;
}

void ScriptRuntime::Destroy(bool shutDown) {
    if (runtime_ != nullptr) {
        ReleaseThreadEngine(runtime_, shutDown);
        runtime_ = nullptr;
        gLiveRuntimes.fetch_sub(1);
    }
}

uint32_t ScriptRuntime::GetLiveCount() { return gLiveRuntimes.load(); }

// ---------------------------------------------------------------------------------------------
// ScriptEngineContext

ScriptRunScope::ScriptRunScope(ScriptEngineContext* engine)
    : thread(engine->GetEngine()), previous(thread->current) {
    // The previous engine context is kept and put back by the destructor, so reports from a nested
    // run go to the inner engine and later ones to the outer again. The engine must be attached to
    // a thread engine already, which callers ensure through CheckThread.
    thread->current = engine;
}

ScriptRunScope::~ScriptRunScope() { thread->current = previous; }

ScriptEngineContext::ScriptEngineContext()
    : engine_(nullptr),
      runtime_(nullptr),
      column_(0),
      timeout_(kTimeoutMs),
      running_(false),
      timedOut_(false) {}

ScriptEngineContext::~ScriptEngineContext() { Destroy(); }

// Borrows the thread engine from the runtime without adding to its count, so the runtime has to
// outlive this object.
bool ScriptEngineContext::Create(ScriptRuntime* runtime, uint32_t) {
    Destroy();
    if (runtime == nullptr || runtime->GetRuntime() == nullptr) return false;
    runtime_ = runtime;
    engine_ = runtime->GetRuntime();
    return true;
}

void ScriptEngineContext::Destroy() {
    // The shared engine context collects its garbage when its last runtime goes.
    if (engine_ != nullptr && engine_->current == this) engine_->current = nullptr;
    engine_ = nullptr;
    runtime_ = nullptr;
}

JSContext* ScriptEngineContext::GetContext() const { return engine_ ? engine_->cx : nullptr; }

// A missing engine fails without a text, while a wrong thread leaves one in errorText_. Callers
// that clear the texts must therefore do so before this check.
bool ScriptEngineContext::CheckThread() {
    if (engine_ == nullptr) return false;
    if (engine_->owner == std::this_thread::get_id()) return true;
    errorText_.AssignText(kWrongThreadText);
    return false;
}

void ScriptEngineContext::BeginRun() {
    errorText_.Clear();
    sourceLine_.Clear();
    column_ = 0;
    timedOut_ = false;
}

void ScriptEngineContext::StartRun() {
    running_ = true;
    runTimer_.Start();
    engine_->watchdog->Arm();
}

void ScriptEngineContext::EndRun() {
    engine_->watchdog->Disarm();
    runTimer_.Stop();
    running_ = false;
    timedOut_ = false;
}

void ScriptEngineContext::ReportError(const ScriptErrorReport& report) {
    // The engine's own note on the script it stopped must not replace the time-out text.
    if (timedOut_) return;
    const char* file = report.fileName ? report.fileName : "NULL";
    const char* message = report.message ? report.message : "";
    if (report.flags & ScriptErrorReport::kWarning)
        errorText_.Format("%s(%d) : WARNING %d: %s", file, report.line, report.number, message);
    else if (report.flags & ScriptErrorReport::kException)
        errorText_.Format("%s(%d) : EXCEPTION %d: %s", file, report.line, report.number, message);
    else if (report.flags & ScriptErrorReport::kStrict)
        errorText_.Format("%s(%d) : STRICT %d: %s", file, report.line, report.number, message);
    else
        errorText_.Format("%s(%d) : ERROR %d: %s", file, report.line, report.number, message);
    if (report.sourceLine != nullptr) {
        sourceLine_.AssignText(report.sourceLine);
        // A column must lie inside the stored line: for a line of 12 bytes, offset 11 is kept and
        // offset 12, the end of the line, becomes 0.
        if (report.tokenOffset >= 0)
            column_ = report.tokenOffset < sourceLine_.Length() ? report.tokenOffset : 0;
    }
}

// Reaching the time-out exactly is still allowed: with 1000 ms, a run at 1000 goes on and one at
// 1001 is stopped. Setting timedOut_ protects the text written here from later reports of the same
// run.
bool ScriptEngineContext::CheckTimeout(const char* fileName) {
    if (!running_ || static_cast<uint64_t>(runTimer_.ElapsedMs()) <= timeout_) return false;
    errorText_.Format(
        "%s : Script timed out. Execution did not complete within the timeout period.",
        fileName ? fileName : "NULL");
    timedOut_ = true;
    return true;
}

// Returns false both for refused arguments and for a failed script. The old texts are cleared
// before the checks, so an error text found afterwards belongs to this call.
bool ScriptEngineContext::Execute(ScriptObject* script, ScriptScope* scope) {
    BeginRun();
    // Scripts are compiled for a scope chain of their own, which a global object cannot be.
    if (!CheckThread() || script == nullptr || script->GetScript() == nullptr || scope == nullptr ||
        scope->GetObject() == nullptr || scope->IsGlobal())
        return false;
    JSContext* cx = engine_->cx;
    ScriptRunScope run(this);
    JS::RootedObject object(cx, scope->GetObject()->object);
    JSAutoRealm realm(cx, object);
    JS::RootedScript compiled(cx, script->GetScript()->script);
    StartRun();
    bool ok = JS::ExecuteInJSMEnvironment(cx, compiled, object);
    // Reporting has to precede EndRun, which resets timedOut_; in the other order a report could
    // replace the time-out text.
    if (!ok) ScriptReportPendingException(cx, this, true);
    EndRun();
    return ok;
}

// Unlike Execute this accepts a global scope too. The function is called without arguments and its
// return value is discarded; a name that is not a function fails with an exception, which is
// reported.
bool ScriptEngineContext::CallFunction(ScriptScope* scope, const char* name) {
    BeginRun();
    if (!CheckThread() || scope == nullptr || scope->GetObject() == nullptr || name == nullptr)
        return false;
    JSContext* cx = engine_->cx;
    ScriptRunScope run(this);
    JS::RootedObject object(cx, scope->GetObject()->object);
    JSAutoRealm realm(cx, object);
    JS::RootedValue result(cx);
    StartRun();
    bool ok = JS_CallFunctionName(cx, object, name, JS::HandleValueArray::empty(), &result);
    if (!ok) ScriptReportPendingException(cx, this, true);
    EndRun();
    return ok;
}

// ---------------------------------------------------------------------------------------------
// ScriptScope

namespace {

const JSClassOps kGlobalClassOps = {
    nullptr,  // addProperty
    nullptr,  // delProperty
    nullptr,  // enumerate
    nullptr,  // newEnumerate
    nullptr,  // resolve
    nullptr,  // mayResolve
    nullptr,  // finalize
    nullptr,  // call
    nullptr,  // construct
    JS_GlobalObjectTraceHook,
};

const JSClass kGlobalClass = {
    "PScriptObject", JSCLASS_GLOBAL_FLAGS_WITH_SLOTS(1), &kGlobalClassOps, nullptr, nullptr,
    nullptr,
};

}  // namespace

// The class comparison makes sure that slot 0 really holds a ScriptScope pointer before it is
// read. After Drop the slot is undefined and the answer is null.
ScriptScope* ScriptScopeOfGlobal(JSObject* global) {
    if (global == nullptr || JS::GetClass(global) != &kGlobalClass) return nullptr;
    return JS::GetMaybePtrFromReservedSlot<ScriptScope>(global, 0);
}

ScriptScope::ScriptScope() : object_(nullptr), global_(false) {}

ScriptScope::~ScriptScope() { Drop(); }

bool ScriptScope::DefineClasses(ScriptEngineContext*) { return true; }

void ScriptScope::Drop() {
    if (object_ == nullptr) return;
    // The engine collects the object once nothing reaches it; it must not point back here.
    if (global_) JS::SetReservedSlot(object_->object, 0, JS::UndefinedValue());
    delete object_;
    object_ = nullptr;
    global_ = false;
}

// Replaces any earlier object of this scope. A failure after the global object was made leaves
// object_ set, so the caller should discard the scope or call Init again.
bool ScriptScope::Init(ScriptEngineContext* engine, bool standardClasses, bool defineClasses) {
    Drop();
    if (engine == nullptr || !engine->CheckThread()) return false;
    JSContext* cx = engine->GetContext();
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr,
                                                   JS::FireOnNewGlobalHook, options));
    if (!global) {
        JS_ClearPendingException(cx);
        return false;
    }
    object_ = new ScriptRootedObject(cx, global);
    global_ = true;
    // The back pointer is stored before the classes are defined, so ScriptScopeOfGlobal already
    // works while DefineClasses runs.
    JS::SetReservedSlot(global, 0, JS::PrivateValue(this));
    if (standardClasses && !InitStandardClasses(engine)) return false;
    if (defineClasses) {
        ScriptRunScope run(engine);
        JSAutoRealm realm(cx, global);
        if (!DefineClasses(engine)) {
            JS_ClearPendingException(cx);
            return false;
        }
    }
    return true;
}

// Makes an environment in the realm of base: the script's own variables land in the child, while
// names not found there are looked up in the global object. Because global_ stays false, Execute
// accepts the child and Drop leaves the reserved slot alone.
bool ScriptScope::CreateChild(ScriptEngineContext* engine, ScriptScope* base) {
    Drop();
    if (engine == nullptr || !engine->CheckThread() || base == nullptr ||
        base->GetObject() == nullptr)
        return false;
    JSContext* cx = engine->GetContext();
    JSAutoRealm realm(cx, base->GetObject()->object);
    JSObject* child = JS::NewJSMEnvironment(cx);
    if (child == nullptr) {
        JS_ClearPendingException(cx);
        return false;
    }
    object_ = new ScriptRootedObject(cx, child);
    return true;
}

bool ScriptScope::InitStandardClasses(ScriptEngineContext* engine) {
    if (engine == nullptr || object_ == nullptr || !engine->CheckThread()) return false;
    JSContext* cx = engine->GetContext();
    JSAutoRealm realm(cx, object_->object);
    if (!JS::InitRealmStandardClasses(cx)) {
        JS_ClearPendingException(cx);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// ScriptObject

ScriptObject::ScriptObject() : firstLine_(0), script_(nullptr) {}

// The compiled script is the owner's to release (Release); only the texts go here.
ScriptObject::~ScriptObject() = default;

// Can be called again on the same object; the earlier compiled script is released first. On
// failure script_ stays null when called on the owning thread, and syntax errors reach the
// engine's text marked ERROR rather than EXCEPTION.
bool ScriptObject::Compile(ScriptEngineContext* engine, ScriptScope* scope, const char* text,
                           const char* fileName, int32_t firstLine) {
    AnsiToUtf8Core(text, text_, -1);
    AnsiToUtf8Core(fileName, fileName_, -1);
    firstLine_ = firstLine;
    Release(engine);
    if (engine == nullptr || !engine->CheckThread() || scope == nullptr ||
        scope->GetObject() == nullptr)
        return false;
    JSContext* cx = engine->GetContext();
    ScriptRunScope run(engine);
    JSAutoRealm realm(cx, scope->GetObject()->object);
    JS::CompileOptions options(cx);
    // Line numbers below 1 are taken as 1. The non-syntactic scope option must be set, because
    // Execute runs the script in a child environment instead of directly on the global object.
    options.setFileAndLine(fileName_.c_str(), firstLine > 0 ? static_cast<unsigned>(firstLine) : 1)
        .setNonSyntacticScope(true);
    JS::SourceText<mozilla::Utf8Unit> source;
    // The source is borrowed, so text_ must stay unchanged until JS::Compile returns.
    if (!source.init(cx, text_.c_str(), static_cast<size_t>(text_.Length()),
                     JS::SourceOwnership::Borrowed)) {
        ScriptReportPendingException(cx, engine, false);
        return false;
    }
    JSScript* compiled = JS::Compile(cx, options, source);
    if (compiled == nullptr) {
        ScriptReportPendingException(cx, engine, false);
        return false;
    }
    script_ = new ScriptRootedScript(cx, compiled);
    return true;
}

// The root belongs to the engine's context and may only be removed on its thread. In other cases
// the script is kept, so a later call from the right thread can still release it.
void ScriptObject::Release(ScriptEngineContext* engine) {
    if (script_ == nullptr) return;
    if (engine == nullptr || !engine->CheckThread()) return;
    delete script_;
    script_ = nullptr;
}

bool ScriptObject::Run(ScriptEngineContext* engine, ScriptScope* scope) {
    return engine != nullptr && engine->Execute(this, scope);
}

// The function is looked up in the scope, not in this object, so the script that defines it must
// have run in that scope before.
bool ScriptObject::CallFunction(ScriptEngineContext* engine, ScriptScope* scope, const char* name) {
    return engine != nullptr && engine->CallFunction(scope, name);
}

// ---------------------------------------------------------------------------------------------
// Values and reports

bool ScriptValueToText(JSContext* cx, JS::HandleValue value, BaseString* text) {
    text->Clear();
    // Converting an object can run script code such as its toString method and can throw. On false
    // the exception stays pending for the caller and the text is empty.
    JS::RootedString string(cx, JS::ToString(cx, value));
    if (!string) return false;
    JS::UniqueChars bytes = JS_EncodeStringToUTF8(cx, string);
    if (!bytes) return false;
    Utf8ToAnsiCore(bytes.get(), *text, -1);
    return true;
}

// Returns null on failure. The string is not rooted, so the caller must root it before anything
// that can trigger garbage collection.
JSString* ScriptTextToValue(JSContext* cx, const char* text) {
    BaseString utf8;
    AnsiToUtf8Core(text, utf8, -1);
    return JS_NewStringCopyUTF8N(cx,
                                 JS::UTF8Chars(utf8.c_str(), static_cast<size_t>(utf8.Length())));
}

// A script stopped by the interrupt callback leaves no pending exception, so nothing is reported
// then and the time-out text stands. Otherwise the exception is taken off the context, which ends
// up with none pending on each path.
void ScriptReportPendingException(JSContext* cx, ScriptEngineContext* engine, bool exception) {
    if (!JS_IsExceptionPending(cx)) return;
    JS::ExceptionStack stack(cx);
    if (!JS::StealPendingExceptionStack(cx, &stack)) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::ErrorReportBuilder builder(cx);
    // NoSideEffects keeps the builder from running script code, such as a toString method of the
    // thrown object, while the error is being described.
    if (!builder.init(cx, stack, JS::ErrorReportBuilder::NoSideEffects) ||
        builder.report() == nullptr) {
        JS_ClearPendingException(cx);
        return;
    }
    ScriptErrorReport out;
    BaseString message, line;
    uint32_t flags = exception ? static_cast<uint32_t>(ScriptErrorReport::kException) : 0u;
    ToScriptReport(builder.report(), flags, &out, &message, &line);
    engine->ReportError(out);
    JS_ClearPendingException(cx);
}
