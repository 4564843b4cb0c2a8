/*
 * Supplies the common steps behind functions and objects that scripts can call: turning script
 * values into narrow texts and back, printing, and reading or writing the program's data.
 * ScriptDefineObject makes a singleton and stores its data pointer in it, and ScriptResolveId adds
 * the integer ids later, when a script first touches one. A native answers false to end the
 * script, either with an engine exception pending after a failed conversion or with none, which a
 * script cannot catch.
 */
#include "script/script_natives.h"

#include "engine/core/obdii_log.h"

bool ScriptStop(const char* text) {
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    ObdiiLog(1, "%s", text);
    return false;
}

bool ScriptReturnText(JSContext* cx, const JS::CallArgs& args, const char* text) {
    JSString* string = ScriptTextToValue(cx, text);
    if (string == nullptr) return false;
    args.rval().setString(string);
    return true;
}

namespace {

// The texts of all arguments joined without a separator; false when a conversion threw.
bool JoinArguments(JSContext* cx, const JS::CallArgs& args, BaseString* line) {
    BaseString text;
    // Arguments "rpm " and 800 give the line "rpm 800"; a throwing conversion ends the loop and
    // nothing is printed.
    for (unsigned i = 0; i < args.length(); ++i) {
        if (!ScriptValueToText(cx, args[i], &text)) return false;
        line->AppendString(text);
    }
    return true;
}

}  // namespace

bool ScriptPrint(JSContext* cx, unsigned argc, JS::Value* vp, uint32_t level, const char* prefix) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    BaseString line;
    if (args.length() == 0 || !JoinArguments(cx, args, &line)) return false;
    if (level == kScriptPrintToTrace)
        ObdiiTrace("%s%s", prefix, line.c_str());
    else
        ObdiiLog(level, "%s%s", prefix, line.c_str());
    // The return slot starts out holding the called function itself, so it must be set or the
    // script would get that back.
    args.rval().setUndefined();
    return true;
}

bool ScriptResolveId(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved,
                     const ScriptObjectKind* kinds, size_t count) {
    *resolved = false;
    // Success with resolved still false tells the engine to go on with its normal lookup.
    if (!id.isInt()) return true;
    const JSClass* clasp = JS::GetClass(object);
    for (size_t k = 0; k < count; ++k) {
        const ScriptObjectKind& kind = kinds[k];
        if (kind.clasp != clasp) continue;
        for (size_t i = 0; i < kind.idCount; ++i) {
            if (kind.ids[i].id != id.toInt()) continue;
            // Once defined, the id is an own property of the object, so the engine does not ask
            // again for it.
            if (!JS_DefinePropertyById(cx, object, id, kind.ids[i].getter, kind.ids[i].setter,
                                       JSPROP_PERMANENT))
                return false;
            *resolved = true;
            return true;
        }
        // The kind's text is itself the format, so it must take exactly one int.
        ObdiiLog(1, kind.invalidIdText, id.toInt());
        return false;
    }
    return true;
}

bool ScriptMayResolveId(const JSAtomState&, jsid id, JSObject*) { return id.isInt(); }

JSObject* ScriptDefineObject(JSContext* cx, JS::HandleObject parent, const char* name,
                             const JSClass* clasp, void* privateData,
                             const JSFunctionSpec* functions, const JSPropertySpec* properties) {
    // Rooted because the definitions below can allocate, and a collection may then move the
    // object.
    JS::RootedObject object(cx, JS_DefineObject(cx, parent, name, clasp,
                                                JSPROP_READONLY | JSPROP_PERMANENT));
    if (!object) return nullptr;
    // The slot holds a bare pointer that the engine neither traces nor frees: the data must
    // outlive the object, and the class must reserve at least one slot.
    JS::SetReservedSlot(object, 0, JS::PrivateValue(privateData));
    if (functions && !JS_DefineFunctions(cx, object, functions)) return nullptr;
    if (properties && !JS_DefineProperties(cx, object, properties)) return nullptr;
    return object;
}

bool ScriptGetPidValueSide(JSContext* cx, const JS::CallArgs& args, const ObdiiPidValue& value,
                           bool english) {
    if (value.PidValueType == ObdiiPidValue::kTypeText)
        return ScriptReturnText(
            cx, args, english ? value.EnglishValueString.c_str() : value.MetricValueString.c_str());
    args.rval().setNumber(english ? value.EnglishValue : value.MetricValue);
    return true;
}

bool ScriptSetPidValueSide(JSContext* cx, const JS::CallArgs& args, const BaseString& uniqueId,
                           ObdiiPidValue* value, bool english) {
    value->UniqueId.AssignString(uniqueId);
    double& number = english ? value->EnglishValue : value->MetricValue;
    BaseString& text = english ? value->EnglishValueString : value->MetricValueString;
    if (args.get(0).isString()) {
        // Converted into a local first, so type, number and text change only once the conversion
        // has succeeded.
        BaseString written;
        if (!ScriptValueToText(cx, args[0], &written)) return false;
        value->PidValueType = ObdiiPidValue::kTypeText;
        number = 0.0;
        text.AssignString(written);
    } else {
        double written;
        // A missing argument reads as undefined and becomes NaN; true becomes 1.
        if (!JS::ToNumber(cx, args.get(0), &written)) return false;
        value->PidValueType = ObdiiPidValue::kTypeNumber;
        number = written;
        text.Clear();
    }
    args.rval().setUndefined();
    return true;
}

bool ScriptSetPidTimeStamp(JSContext* cx, const JS::CallArgs& args, const BaseString& uniqueId,
                           ObdiiPidValue* value) {
    uint32_t stamp;
    // Converts before touching the value, so a throw leaves it unchanged. The conversion wraps
    // modulo 2^32: -1 is stored as 4294967295.
    if (!JS::ToUint32(cx, args.get(0), &stamp)) return false;
    value->UniqueId.AssignString(uniqueId);
    value->TimeStamp = stamp;
    args.rval().setUndefined();
    return true;
}
