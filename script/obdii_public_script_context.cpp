/*
 * Backs the script objects Obdii, Obdii.PidValue and Obdii.PidState with native functions. A
 * native finds its context through the global it runs in, and from there either works on the
 * attached PID or sends a request to the library's event callbacks, whose typed answer becomes a
 * script value. The PID has to be attached before a script runs, because natives that need it stop
 * the script without one. The tables at the end bind the natives to names and integer ids, and
 * DefineClasses puts the objects on the global.
 */
#include "script/obdii_public_script_context.h"

#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_scan_mode.h"
#include "script/obdii_pid_script.h"
#include "script/script_host_js.h"
#include "script/script_natives.h"

// Neither pointer is owned. The library may be null: requests then count as unanswered and the
// elapsed time reads 0.
ObdiiPublicScriptContext::ObdiiPublicScriptContext(ObdiiLibraryContext* library)
    : library_(library), scriptPid_(nullptr), englishSet_(false), metricSet_(false) {}

ObdiiPublicScriptContext::~ObdiiPublicScriptContext() = default;

// Attaching clears both side flags, so they tell only of writes made since this call. Read them
// before attaching the next PID or detaching with null, or the answer is lost.
void ObdiiPublicScriptContext::SetScriptPid(ObdiiPidScript* pid) {
    scriptPid_ = pid;
    englishSet_ = false;
    metricSet_ = false;
}

// Turns one request into a script value. On false, value has not been written, so the caller
// decides what a missing answer means: the value functions give null, while CurrentFrame stops the
// script.
bool ObdiiPublicScriptContext::RequestPidData(ScriptEngineContext* engine, int32_t kind,
                                              const char* uniqueId, int32_t frameIndex,
                                              JS::Value* value) {
    if (engine == nullptr || engine->GetContext() == nullptr || value == nullptr) return false;
    ObdiiEventCallbacks* callbacks = library_ ? library_->GetEventCallbacks() : nullptr;
    // A null id is sent as empty text, so the callback receives a valid string object in either
    // case.
    const BaseString id(uniqueId ? uniqueId : "");
    uint32_t answerKind = 0;
    int32_t integer = 0;
    double number = 0.0;
    BaseString text;
    const int32_t answered = callbacks
                                 ? callbacks->RequestScriptData(kind, &id, frameIndex, &answerKind,
                                                                &integer, &number, &text)
                                 : 0;
    // No callbacks and a callback that returns 0 are treated alike. For a PID under test both give
    // 0, so a script that calculates with the value can run on; otherwise the request fails.
    if (answered == 0) {
        // A test has no log to ask: it goes on with 0.
        if (scriptPid_ == nullptr || !scriptPid_->IsTesting()) return false;
        value->setInt32(0);
        return true;
    }
    // The answer's own kind picks the conversion, not the kind that was requested, so a callback
    // may answer the same request with a number or with text.
    switch (answerKind) {
        case ObdiiEventCallbacks::kScriptDataInteger:
            // A frame index or a time stamp, never negative: exact beyond 2^31.
            *value = JS::NumberValue(static_cast<uint32_t>(integer));
            return true;
        // A NaN from outside can carry any bit pattern, and some patterns would read as a tagged
        // non-number inside a JS value. Canonicalizing maps every NaN to the one form the engine
        // expects.
        case ObdiiEventCallbacks::kScriptDataNumber:
            *value = JS::CanonicalizedDoubleValue(number);
            return true;
        case ObdiiEventCallbacks::kScriptDataText: {
            JSString* string = ScriptTextToValue(engine->GetContext(), text.c_str());
            if (string == nullptr) return false;
            value->setString(string);
            return true;
        }
        // An answer of an unknown kind fails even in a test; the 0 above stands in only for a
        // missing answer.
        default: return false;
    }
}

namespace {

// ---------------------------------------------------------------------------------------------
// Helpers of the natives

// The context of the global whose native is running.
ObdiiPublicScriptContext* PublicContextOf(JSContext* cx) {
    // The cast gives null when the running global belongs to another kind of scope or to none, so
    // callers must check the result.
    return dynamic_cast<ObdiiPublicScriptContext*>(
        ScriptScopeOfGlobal(JS::CurrentGlobalOrNull(cx)));
}

// Null means no context or no attached PID. Natives answer that by returning false without a
// pending exception, which ends the script in a way its try and catch cannot intercept.
ObdiiPidScript* PublicPidOf(JSContext* cx) {
    ObdiiPublicScriptContext* context = PublicContextOf(cx);
    return context ? context->GetScriptPid() : nullptr;
}

ScriptEngineContext* PublicEngineOf(ObdiiPublicScriptContext* context) {
    ObdiiLibraryContext* library = context ? context->GetLibraryContext() : nullptr;
    return library ? library->GetPublicScriptEngine() : nullptr;
}

// Stops the script with the text made from a format and a function name.
bool StopScriptFor(const char* format, const char* function) {
    // The format must hold exactly one %s, which takes the function name.
    BaseString text;
    text.Format(format, function);
    return ScriptStop(text.c_str());
}

// ---------------------------------------------------------------------------------------------
// Obdii

const char kOutputPrefix[] = "Script Output: ";

// The three print natives share the prefix and differ in the target passed to ScriptPrint. Of the
// three, this is the one that rejects an empty argument list itself.
bool PublicObdii_ConsolePrint(JSContext* cx, unsigned argc, JS::Value* vp) {
    if (argc == 0)
        return ScriptStop("Script Error: Obdii.ConsolePrint() needs at least one parameter!");
    return ScriptPrint(cx, argc, vp, 1, kOutputPrefix);
}

bool PublicObdii_TracePrint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return ScriptPrint(cx, argc, vp, kScriptPrintToTrace, kOutputPrefix);
}

bool PublicObdii_DebugPrint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return ScriptPrint(cx, argc, vp, 3, kOutputPrefix);
}

bool PublicObdii_BreakPoint(JSContext*, unsigned argc, JS::Value* vp) {
    // On entry the return slot still holds the called function, so without this line the call
    // would evaluate to the function itself.
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

bool PublicObdii_GetCurrentTime(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0)
        return ScriptStop("Script Error: Obdii.GetCurrentTime() does not take any parameters!");
    ObdiiPublicScriptContext* context = PublicContextOf(cx);
    ObdiiLibraryContext* library = context ? context->GetLibraryContext() : nullptr;
    const ObdiiScanMode* mode = library ? library->GetScanMode() : nullptr;
    // The 64-bit difference on the clock the values' time stamps count from.
    const int64_t elapsed =
        mode ? MonotonicTimeMs() - static_cast<int64_t>(mode->GetMonotonicStartTime()) : 0;
    // With a start time of 1000 and a clock at 4500 the script reads 3500. The value passes as a
    // double because a 32-bit integer of milliseconds would overflow after about 24 days. Without
    // a scan mode it is 0.
    args.rval().setNumber(static_cast<double>(elapsed));
    return true;
}

// One of the value requests: the unique id, then for the frame functions an optional integer
// frame index (none: the current frame; a negative one: frame 0). A request that comes back
// empty gives null.
bool RequestValue(JSContext* cx, unsigned argc, JS::Value* vp, int32_t kind, const char* function,
                  bool withFrame) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is checked before the types, since args[0] may be read only when an argument is
    // there. A text such as "3" or a fraction such as 2.5 is refused as a frame index.
    if (withFrame) {
        if (args.length() == 0)
            return StopScriptFor("Script Error: Obdii.%s() needs at least one parameter!",
                                 function);
        if (args.length() > 2)
            return StopScriptFor("Script Error: Obdii.%s() only takes max two parameters!",
                                 function);
        if (!args[0].isString())
            return StopScriptFor(
                "Script Error: Obdii.%s() must take a string for the first parameter!", function);
        if (args.length() == 2 && !args[1].isInt32())
            return StopScriptFor(
                "Script Error: Obdii.%s() must take an integer for the second parameter!",
                function);
    } else if (args.length() != 1 || !args[0].isString()) {
        // The length test comes first in the condition above, so an empty call ends here without
        // touching args[0].
        return StopScriptFor("Script Error: Obdii.%s() needs one string parameter!", function);
    }
    int32_t frame = ObdiiPublicScriptContext::kCurrentFrameIndex;
    // A script that counts back from frame 3 by 5 asks for -2 and gets frame 0. The clamp also
    // keeps a script's negative number from being taken for the current-frame marker, which is
    // used only when the argument is left out.
    if (withFrame && args.length() == 2) frame = args[1].toInt32() < 0 ? 0 : args[1].toInt32();
    BaseString uniqueId;
    if (!ScriptValueToText(cx, args[0], &uniqueId)) return false;
    ObdiiPublicScriptContext* context = PublicContextOf(cx);
    // The answer is written straight into the return slot, so only a failed request needs a value
    // here. An unanswered request in a test has already put 0 there and does not become null.
    if (context == nullptr ||
        !context->RequestPidData(PublicEngineOf(context), kind, uniqueId.c_str(), frame,
                                 args.rval().address()))
        args.rval().setNull();
    return true;
}

// The name serves twice, as the suffix of the native and as the function name in error texts, so
// it must match the name under which the function table publishes it.
#define ORV_VALUE_NATIVE(name, kind, withFrame)                                              \
    bool PublicObdii_##name(JSContext* cx, unsigned argc, JS::Value* vp) {                   \
        return RequestValue(cx, argc, vp, ObdiiPublicScriptContext::kind, #name, withFrame); \
    }

// The three entries with true accept a frame index; for the other six a second argument is an
// error.
ORV_VALUE_NATIVE(GetPidValueEnglish, kRequestValueEnglish, true)
ORV_VALUE_NATIVE(GetPidValueMetric, kRequestValueMetric, true)
ORV_VALUE_NATIVE(GetPidTimeStamp, kRequestTimeStamp, true)
ORV_VALUE_NATIVE(GetPidMinValueEnglish, kRequestMinimumEnglish, false)
ORV_VALUE_NATIVE(GetPidMinValueMetric, kRequestMinimumMetric, false)
ORV_VALUE_NATIVE(GetPidMaxValueEnglish, kRequestMaximumEnglish, false)
ORV_VALUE_NATIVE(GetPidMaxValueMetric, kRequestMaximumMetric, false)
ORV_VALUE_NATIVE(GetPidAverageValueEnglish, kRequestAverageEnglish, false)
ORV_VALUE_NATIVE(GetPidAverageValueMetric, kRequestAverageMetric, false)

#undef ORV_VALUE_NATIVE

bool PublicObdii_AddRequiredPid(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Works on the attached PID alone and does not ask the callbacks whether the id exists, so a
    // script gets no sign of an unknown id here.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 || !args[0].isString())
        return ScriptStop("Script Error: Obdii.AddRequiredPid() needs one string parameter!");
    ObdiiPidScript* pid = PublicPidOf(cx);
    if (pid == nullptr) return false;
    BaseString uniqueId;
    if (!ScriptValueToText(cx, args[0], &uniqueId)) return false;
    pid->AddRequiredPid(uniqueId.c_str());
    args.rval().setUndefined();
    return true;
}

bool PublicObdii_GetScriptApiVersion(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(ObdiiPublicScriptContext::kScriptApiVersion);
    return true;
}

// Unanswered, reading the current frame stops the script (a test reads 0).
bool PublicObdii_GetCurrentFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ObdiiPublicScriptContext* context = PublicContextOf(cx);
    // The empty id and the current-frame marker merely fill the parameters, as this request
    // concerns no particular PID. Its false is returned as it is, which is what stops the script.
    return context != nullptr &&
           context->RequestPidData(PublicEngineOf(context),
                                   ObdiiPublicScriptContext::kRequestCurrentFrame, "",
                                   ObdiiPublicScriptContext::kCurrentFrameIndex,
                                   args.rval().address());
}

const int32_t kCurrentFrameId = 2;

// The setter exists to make an assignment fail loudly: with a getter alone, non-strict JavaScript
// would ignore the assignment and the script would carry on.
bool PublicObdii_SetCurrentFrame(JSContext*, unsigned, JS::Value*) {
    ObdiiLog(1, "ERROR: (Obdii) Invalid property id: %d", kCurrentFrameId);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Obdii.PidValue

bool PublicPidValueSide(JSContext* cx, const JS::CallArgs& args, bool english) {
    // The null test must stay in front, because the PID is dereferenced in the same expression.
    ObdiiPidScript* pid = PublicPidOf(cx);
    return pid != nullptr && ScriptGetPidValueSide(cx, args, *pid->GetPidValue(), english);
}

// Every write of a side raises its flag.
bool PublicSetPidValueSide(JSContext* cx, const JS::CallArgs& args, bool english) {
    ObdiiPidScript* pid = PublicPidOf(cx);
    ObdiiPublicScriptContext* context = PublicContextOf(cx);
    // The flag is raised only after the write has succeeded, so a refused value leaves it as it
    // was. A script that writes just English ends with the English flag set and the Metric flag
    // clear.
    if (pid == nullptr || context == nullptr ||
        !ScriptSetPidValueSide(cx, args, pid->GetUniqueId(), pid->GetPidValue(), english))
        return false;
    if (english)
        context->SetEnglishSet(true);
    else
        context->SetMetricSet(true);
    return true;
}

bool PublicPidValue_GetEnglish(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PublicPidValueSide(cx, JS::CallArgsFromVp(argc, vp), true);
}

bool PublicPidValue_SetEnglish(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PublicSetPidValueSide(cx, JS::CallArgsFromVp(argc, vp), true);
}

bool PublicPidValue_GetMetric(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PublicPidValueSide(cx, JS::CallArgsFromVp(argc, vp), false);
}

bool PublicPidValue_SetMetric(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PublicSetPidValueSide(cx, JS::CallArgsFromVp(argc, vp), false);
}

bool PublicPidValue_GetTimeStamp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ObdiiPidScript* pid = PublicPidOf(cx);
    if (pid == nullptr) return false;
    args.rval().setNumber(pid->GetPidValue()->TimeStamp);
    return true;
}

bool PublicPidValue_SetTimeStamp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ObdiiPidScript* pid = PublicPidOf(cx);
    // Writing the time stamp raises neither side flag; those follow English and Metric alone.
    return pid != nullptr &&
           ScriptSetPidTimeStamp(cx, args, pid->GetUniqueId(), pid->GetPidValue());
}

// ---------------------------------------------------------------------------------------------
// Obdii.PidState

bool PidState_SetDataValue(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Arguments are checked completely before the PID is looked up, so a wrong call gets its error
    // text even when no PID is attached.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2)
        return ScriptStop(
            "Script Error: Obdii.PidState.SetDataValue() requires exactly two parameters!");
    if (!args[0].isString())
        return ScriptStop("Script Error: Obdii.PidState.SetDataValue() must take a string for the "
                          "first parameter!");
    // Booleans, null, undefined and objects are refused rather than converted, since the PID's
    // setters used below take only text, an integer or a double.
    if (!args[1].isString() && !args[1].isNumber())
        return ScriptStop("Script Error: Obdii.PidState.SetDataValue() must take a string or a "
                          "number for the second parameter!");
    ObdiiPidScript* pid = PublicPidOf(cx);
    if (pid == nullptr) return false;
    BaseString name;
    if (!ScriptValueToText(cx, args[0], &name)) return false;
    // The value's form picks the setter: "12" is stored as text, 12 as an integer, and 2.5 as a
    // double. 2147483648 also goes in as a double, being one above the largest 32-bit integer.
    if (args[1].isString()) {
        BaseString text;
        if (!ScriptValueToText(cx, args[1], &text)) return false;
        pid->SetDataValueString(name.c_str(), text.c_str());
    } else if (args[1].isInt32()) {
        pid->SetDataValueInteger(name.c_str(), args[1].toInt32());
    } else {
        pid->SetDataValueFloat64(name.c_str(), args[1].toDouble());
    }
    args.rval().setUndefined();
    return true;
}

bool PidState_GetDataValue(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 || !args[0].isString())
        return ScriptStop("Script Error: Obdii.PidState.GetDataValue() requires exactly one string "
                          "parameter!");
    ObdiiPidScript* pid = PublicPidOf(cx);
    if (pid == nullptr) return false;
    BaseString name;
    if (!ScriptValueToText(cx, args[0], &name)) return false;
    double number;
    int32_t integer;
    BaseString text;
    // The getters are tried in a fixed order, float, integer, then text, and the first success
    // wins. The locals above are uninitialized, so each may be read only after its own getter has
    // succeeded. A name that none of them knows gives null, not an error.
    if (pid->GetDataValueFloat64(name.c_str(), &number) == kObdiiSuccess)
        args.rval().setNumber(number);
    else if (pid->GetDataValueInteger(name.c_str(), &integer) == kObdiiSuccess)
        args.rval().setInt32(integer);
    else if (pid->GetDataValueString(name.c_str(), &text) == kObdiiSuccess)
        return ScriptReturnText(cx, args, text.c_str());
    else
        args.rval().setNull();
    return true;
}

bool PidState_IsDataValueSet(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 || !args[0].isString())
        return ScriptStop("Script Error: Obdii.PidState.IsDataValueSet() requires exactly one "
                          "string parameter!");
    ObdiiPidScript* pid = PublicPidOf(cx);
    if (pid == nullptr) return false;
    BaseString name;
    if (!ScriptValueToText(cx, args[0], &name)) return false;
    // Gives a plain true or false, so a script can test a name without fetching its value and
    // comparing it with null.
    args.rval().setBoolean(pid->IsDataValueSet(name.c_str()));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The objects' classes. Declared integer ids are served by the same accessors as the named
// properties; the resolve hook defines them on first use. Any other integer id stops the
// script.

bool PublicResolveObjectId(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved);

// The hook is declared ahead because the definitions form a circle: these operations name the
// hook, the hook uses the table of kinds, and that table names classes that point back here.
// ScriptMayResolveId goes with the hook, telling the engine which ids it might define. There is no
// finalizer, so collecting an object releases nothing native.
const JSClassOps kPublicObjectOps = {
    nullptr, nullptr, nullptr, nullptr, PublicResolveObjectId, ScriptMayResolveId,
    nullptr, nullptr, nullptr, nullptr,
};

// The classes differ only in name, so all three resolve ids through the same hook. The natives
// here reach their context through the global and not through the object they are called on.
#define ORV_SCRIPT_CLASS(var, name) \
    const JSClass var = {           \
        name, JSCLASS_HAS_RESERVED_SLOTS(1), &kPublicObjectOps, nullptr, nullptr, nullptr}

ORV_SCRIPT_CLASS(kPublicObdiiClass, "Obdii");
ORV_SCRIPT_CLASS(kPublicPidValueClass, "PidValue");
ORV_SCRIPT_CLASS(kPidStateClass, "PidState");

#undef ORV_SCRIPT_CLASS

// Obdii[1] reads the same value as Obdii.ScriptApiVersion, and Obdii[2] the same as
// Obdii.CurrentFrame. An id here must stay paired with the accessor of its named property, or the
// two spellings would disagree.
const ScriptIdAccessor kPublicObdiiIds[] = {
    {1, PublicObdii_GetScriptApiVersion, nullptr},
    {kCurrentFrameId, PublicObdii_GetCurrentFrame, PublicObdii_SetCurrentFrame},
};
const ScriptIdAccessor kPublicPidValueIds[] = {
    {1, PublicPidValue_GetEnglish, PublicPidValue_SetEnglish},
    {2, PublicPidValue_GetMetric, PublicPidValue_SetMetric},
    {3, PublicPidValue_GetTimeStamp, PublicPidValue_SetTimeStamp},
};

// The last number of each row is the length of its id table and is kept by hand, so it must change
// together with the table. PidState declares no ids, hence null and 0.
const ScriptObjectKind kPublicObjectKinds[] = {
    {&kPublicObdiiClass, "ERROR: (Obdii) Invalid property id: %d", kPublicObdiiIds, 2},
    {&kPublicPidValueClass, "ERROR: (PidValue) Invalid property id: %d", kPublicPidValueIds, 3},
    {&kPidStateClass, "ERROR: (PidState) Invalid property id: %d", nullptr, 0},
};

bool PublicResolveObjectId(JSContext* cx, JS::HandleObject object, JS::HandleId id,
                           bool* resolved) {
    // The number of kinds is computed from the table, so a new object class needs only a new row
    // there.
    return ScriptResolveId(cx, object, id, resolved, kPublicObjectKinds,
                           sizeof kPublicObjectKinds / sizeof kPublicObjectKinds[0]);
}

// ---------------------------------------------------------------------------------------------
// Definitions

const unsigned kPublicFunctionFlags = JSPROP_READONLY | JSPROP_PERMANENT;

// The flags keep scripts from replacing or deleting a function, and for-in loops skip them because
// no enumerate flag is set. The number is just the function's length property; the engine does not
// enforce it, so the natives check their own arguments. The end marker must stay last, as it is
// what ends the table.
const JSFunctionSpec kPublicObdiiFunctions[] = {
    JS_FN("ConsolePrint", PublicObdii_ConsolePrint, 1, kPublicFunctionFlags),
    JS_FN("TracePrint", PublicObdii_TracePrint, 1, kPublicFunctionFlags),
    JS_FN("DebugPrint", PublicObdii_DebugPrint, 1, kPublicFunctionFlags),
    JS_FN("BreakPoint", PublicObdii_BreakPoint, 0, kPublicFunctionFlags),
    JS_FN("GetCurrentTime", PublicObdii_GetCurrentTime, 1, kPublicFunctionFlags),
    JS_FN("GetPidValueEnglish", PublicObdii_GetPidValueEnglish, 1, kPublicFunctionFlags),
    JS_FN("GetPidValueMetric", PublicObdii_GetPidValueMetric, 1, kPublicFunctionFlags),
    JS_FN("GetPidMinValueEnglish", PublicObdii_GetPidMinValueEnglish, 1, kPublicFunctionFlags),
    JS_FN("GetPidMinValueMetric", PublicObdii_GetPidMinValueMetric, 1, kPublicFunctionFlags),
    JS_FN("GetPidMaxValueEnglish", PublicObdii_GetPidMaxValueEnglish, 1, kPublicFunctionFlags),
    JS_FN("GetPidMaxValueMetric", PublicObdii_GetPidMaxValueMetric, 1, kPublicFunctionFlags),
    JS_FN("GetPidAverageValueEnglish", PublicObdii_GetPidAverageValueEnglish, 1,
          kPublicFunctionFlags),
    JS_FN("GetPidAverageValueMetric", PublicObdii_GetPidAverageValueMetric, 1,
          kPublicFunctionFlags),
    JS_FN("GetPidTimeStamp", PublicObdii_GetPidTimeStamp, 1, kPublicFunctionFlags),
    JS_FN("AddRequiredPid", PublicObdii_AddRequiredPid, 1, kPublicFunctionFlags),
    JS_FS_END,
};

const JSFunctionSpec kPidStateFunctions[] = {
    JS_FN("GetDataValue", PidState_GetDataValue, 1, kPublicFunctionFlags),
    JS_FN("SetDataValue", PidState_SetDataValue, 2, kPublicFunctionFlags),
    JS_FN("IsDataValueSet", PidState_IsDataValueSet, 1, kPublicFunctionFlags),
    JS_FS_END,
};

// ScriptApiVersion has no setter, so assigning to it is ignored in non-strict code and throws a
// TypeError in strict code, unlike CurrentFrame, whose setter stops the script.
const JSPropertySpec kPublicObdiiProperties[] = {
    JS_PSG("ScriptApiVersion", PublicObdii_GetScriptApiVersion, JSPROP_PERMANENT),
    JS_PSGS("CurrentFrame", PublicObdii_GetCurrentFrame, PublicObdii_SetCurrentFrame,
            JSPROP_PERMANENT),
    JS_PS_END,
};

// All three properties can be written, and each pair of accessors is the one listed under ids 1 to
// 3 above; a new property should be added in both places.
const JSPropertySpec kPublicPidValueProperties[] = {
    JS_PSGS("English", PublicPidValue_GetEnglish, PublicPidValue_SetEnglish, JSPROP_PERMANENT),
    JS_PSGS("Metric", PublicPidValue_GetMetric, PublicPidValue_SetMetric, JSPROP_PERMANENT),
    JS_PSGS("TimeStamp", PublicPidValue_GetTimeStamp, PublicPidValue_SetTimeStamp,
            JSPROP_PERMANENT),
    JS_PS_END,
};

}  // namespace

// The engine must not be null, and this scope's global must already exist, because the objects are
// attached to it. Each object is given this context, so the context has to outlive them.
bool ObdiiPublicScriptContext::DefineClasses(ScriptEngineContext* engine) {
    JSContext* cx = engine->GetContext();
    if (cx == nullptr || GetObject() == nullptr) return false;
    // Defining objects allocates, which can start a collection that moves or frees them; the
    // rooted handles keep the global and Obdii valid across the calls.
    JS::RootedObject global(cx, GetObject()->object);
    JS::RootedObject obdii(cx, ScriptDefineObject(cx, global, "Obdii", &kPublicObdiiClass, this,
                                                  kPublicObdiiFunctions, kPublicObdiiProperties));
    if (!obdii) return false;
    // PidValue and PidState are properties of Obdii, so Obdii has to be defined first. A failure
    // here returns false but leaves the objects defined so far in place.
    if (!ScriptDefineObject(cx, obdii, "PidValue", &kPublicPidValueClass, this, nullptr,
                            kPublicPidValueProperties))
        return false;
    return ScriptDefineObject(cx, obdii, "PidState", &kPidStateClass, this, kPidStateFunctions,
                              nullptr) != nullptr;
}
