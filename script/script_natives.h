// What the natives of the two script contexts share: stopping a script, returning texts,
// the print functions, the singleton objects with their integer property ids, and the
// reads and writes of a PID value. Only files of the script library include this header.
#ifndef ORV_SCRIPT_SCRIPT_NATIVES_H
#define ORV_SCRIPT_SCRIPT_NATIVES_H

#include <cstddef>
#include <cstdint>

#include "base/base_string.h"
#include "engine/core/obdii_pid_value.h"
#include "script/script_host_js.h"

// Logs the text at level 1 as a script error and answers failure without an exception: the
// script ends at once and cannot catch it.
bool ScriptStop(const char* text);

bool ScriptReturnText(JSContext* cx, const JS::CallArgs& args, const char* text);

// The print functions: the joined arguments, after the prefix, to the engine log at the level
// or, for kScriptPrintToTrace, to the engine trace. Without an argument the script stops
// without a text.
const uint32_t kScriptPrintToTrace = 0xFFFFFFFFu;
bool ScriptPrint(JSContext* cx, unsigned argc, JS::Value* vp, uint32_t level, const char* prefix);

// An object class's declared integer property ids, served by the same accessors as the named
// properties, and the level-1 text (with %d for the id) that every other integer id stops with.
struct ScriptIdAccessor {
    int32_t id;
    JSNative getter;
    JSNative setter;
};

struct ScriptObjectKind {
    const JSClass* clasp;
    const char* invalidIdText;
    const ScriptIdAccessor* ids;
    size_t idCount;
};

// The resolve step of a class of the kinds: defines a declared integer id on first use; stops
// the script on any other integer id; leaves names alone.
bool ScriptResolveId(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved,
                     const ScriptObjectKind* kinds, size_t count);
// Resolve hooks are asked for integer ids only.
bool ScriptMayResolveId(const JSAtomState& names, jsid id, JSObject* object);

// One singleton object as a read-only, permanent, not enumerable property of its parent, with
// the private data in its reserved slot 0; null at the first failure.
JSObject* ScriptDefineObject(JSContext* cx, JS::HandleObject parent, const char* name,
                             const JSClass* clasp, void* privateData,
                             const JSFunctionSpec* functions, const JSPropertySpec* properties);

// Reading a side of a PID value: its text when the value is a text, else its number.
bool ScriptGetPidValueSide(JSContext* cx, const JS::CallArgs& args, const ObdiiPidValue& value,
                           bool english);
// Writing a side: the value takes the PID's unique id; a string makes it a text (number 0),
// anything else a number by the engine's conversion (text emptied).
bool ScriptSetPidValueSide(JSContext* cx, const JS::CallArgs& args, const BaseString& uniqueId,
                           ObdiiPidValue* value, bool english);
// Writing the time stamp: the unique id, and the engine's conversion to unsigned 32-bit.
bool ScriptSetPidTimeStamp(JSContext* cx, const JS::CallArgs& args, const BaseString& uniqueId,
                           ObdiiPidValue* value);

#endif
