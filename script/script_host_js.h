// The script host's side of the JavaScript engine: what the host and the script contexts share
// of SpiderMonkey. Only files of the script library include this header.
#ifndef ORV_SCRIPT_SCRIPT_HOST_JS_H
#define ORV_SCRIPT_SCRIPT_HOST_JS_H

#include <jsapi.h>
#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Id.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <js/SourceText.h>
#include <js/friend/JSMEnvironment.h>
#include <js/String.h>
#include <js/Warnings.h>

#include <thread>

#include "base/base_string.h"
#include "script/script_host.h"

class ScriptWatchdog;

// The engine context of one thread, shared by all ScriptRuntimes of that thread.
struct ScriptThreadEngine {
    JSContext* cx = nullptr;
    std::thread::id owner;
    uint32_t runtimes = 0;                   // ScriptRuntimes of the thread holding it
    ScriptEngineContext* current = nullptr;  // the one compiling or running now
    ScriptWatchdog* watchdog = nullptr;
};

struct ScriptRootedObject {
    ScriptRootedObject(JSContext* cx, JSObject* object) : object(cx, object) {}
    JS::PersistentRootedObject object;
};

struct ScriptRootedScript {
    ScriptRootedScript(JSContext* cx, JSScript* script) : script(cx, script) {}
    JS::PersistentRootedScript script;
};

// Makes an engine context the one whose reports and time-outs its thread's engine handles, for
// the life of the holder; the previous one is restored afterwards.
struct ScriptRunScope {
    explicit ScriptRunScope(ScriptEngineContext* engine);
    ~ScriptRunScope();
    ScriptThreadEngine* thread;
    ScriptEngineContext* previous;
};

// The engine's string conversion of the value, converted from UTF-8 to the narrow set. False
// (with the engine's exception pending and an empty text) when the conversion threw.
bool ScriptValueToText(JSContext* cx, JS::HandleValue value, BaseString* text);
// A new engine string holding the text (narrow set to UTF-8); null when out of memory.
JSString* ScriptTextToValue(JSContext* cx, const char* text);

// Turns the pending exception into a report to the engine context (with the exception flag
// when asked) and clears it. Nothing when no exception is pending.
void ScriptReportPendingException(JSContext* cx, ScriptEngineContext* engine, bool exception);

// The ScriptScope held by a global object made by ScriptScope::Init; null for other objects.
ScriptScope* ScriptScopeOfGlobal(JSObject* global);

#endif
