/*
 * Builds the JavaScript object Obdii, with PidValue, RawValue, ThisPid, ValidEcuList and Status
 * beneath it, and holds the native functions behind them. DefineClasses sets up the tree in the
 * scope's global; from then on a script's call or property access enters a native, which finds the
 * context through the running global, takes the attached PID or the current raw value from it, and
 * reads or changes that. SetThisPid has to attach a PID before the script runs, because the
 * natives that need one return false without it. A false return ends the native as failed, while a
 * miss that the script should handle is reported as an ordinary value.
 */
#include "script/obdii_pid_script_context.h"

#include <cmath>
#include <cstdio>

#include "base/text_conversion.h"
#include "engine/core/obdii_log.h"
#include "script/script_host_js.h"
#include "script/script_natives.h"

// Starts with neither a PID nor a lookup. The two absences act differently: natives that need the
// PID fail, whereas without a lookup Obdii.GetValidEcuRawValue answers false and the vehicle
// variables answer with the script's default.
ObdiiPidScriptContext::ObdiiPidScriptContext(ObdiiLibraryContext* library)
    : library_(library), thisPid_(nullptr), lookup_(nullptr) {}

ObdiiPidScriptContext::~ObdiiPidScriptContext() = default;

// Takes the PID's raw value into rawValue_ at the moment of attaching. Passing null only detaches
// and leaves rawValue_ as it was.
void ObdiiPidScriptContext::SetThisPid(ObdiiScriptPid* pid) {
    thisPid_ = pid;
    if (pid != nullptr) pid->GetRawValue(&rawValue_);
}

namespace {

// ---------------------------------------------------------------------------------------------
// Helpers of the natives

// The context of the global whose native is running.
ObdiiPidScriptContext* ContextOf(JSContext* cx) {
    // The cast yields null when the global has no scope or its scope is of another class, so
    // callers test the result before using it.
    return dynamic_cast<ObdiiPidScriptContext*>(ScriptScopeOfGlobal(JS::CurrentGlobalOrNull(cx)));
}

// The context kept as an object's private data.
ObdiiPidScriptContext* ContextOfObject(JSObject* object) {
    // Slot 0 is the single slot that ORV_SCRIPT_CLASS reserves. A slot not yet filled is undefined
    // and reads as null here.
    return JS::GetMaybePtrFromReservedSlot<ObdiiPidScriptContext>(object, 0);
}

// Null stands for two cases, no context and no attached PID, and the natives treat both as a
// failure.
ObdiiScriptPid* PidOf(JSContext* cx) {
    ObdiiPidScriptContext* context = ContextOf(cx);
    return context ? context->GetThisPid() : nullptr;
}

// An unsigned value above 2147483647 reaches the script as a double rather than turning negative:
// 4294967295 stays 4294967295 and does not become -1.
bool ReturnUnsigned(const JS::CallArgs& args, uint32_t value) {
    args.rval().setNumber(value);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Obdii

bool Obdii_ConsolePrint(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The three print functions differ only in the fourth argument they hand to ScriptPrint.
    return ScriptPrint(cx, argc, vp, 1, "");
}

bool Obdii_TracePrint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return ScriptPrint(cx, argc, vp, kScriptPrintToTrace, "");
}

bool Obdii_DebugPrint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return ScriptPrint(cx, argc, vp, 3, "");
}

// Ignores its arguments and returns undefined, so a script that calls it simply runs on.
bool Obdii_BreakPoint(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

bool Obdii_DtcValueToString(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // isInt32 accepts only a value the engine holds as an integer, so 1.5 is refused here rather
    // than truncated.
    if (args.length() != 1 || !args[0].isInt32())
        return ScriptStop(
            "Script Error: Obdii.DtcValueToString() only takes one integer parameter!");
    static const char kLetters[] = {'P', 'C', 'B', 'U'};
    // Keeping the low 16 bits limits code >> 14 to 0 through 3, which is the range of kLetters.
    // Even a negative argument stays inside the table: -1 becomes 0xFFFF and gives "U3FFF".
    uint32_t code = static_cast<uint32_t>(args[0].toInt32()) & 0xFFFF;
    char text[16];
    // The top two bits choose the letter and the other 14 are printed as four hexadecimal digits.
    // 0x0133 gives letter 0 and "P0133"; 0xC100 gives letter 3, the rest 0x0100, and so "U0100".
    std::snprintf(text, sizeof text, "%c%04X", kLetters[code >> 14], code & 0x3FFF);
    return ScriptReturnText(cx, args, text);
}

// Reads a raw value of another PID, found by its unique id, and makes it the context's current
// one, so the script can go on reading it through Obdii.RawValue. The function of the same name on
// ThisPid stores into the attached PID instead.
bool Obdii_GetValidEcuRawValue(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 || !args[0].isString() || !args[1].isInt32())
        return ScriptStop("Script Error: Obdii.GetValidEcuRawValue() takes two parameters, one "
                          "string, and one integer!");
    ObdiiPidScriptContext* context = ContextOf(cx);
    if (context == nullptr) return false;
    BaseString uniqueId;
    if (!ScriptValueToText(cx, args[0], &uniqueId)) return false;
    ObdiiScriptPid* pid =
        context->GetLookup() ? context->GetLookup()->FindPid(uniqueId.c_str()) : nullptr;
    ObdiiRawValue raw;
    // An unknown PID and a PID without a value for this ECU both end as false, which the script
    // can test; neither stops it.
    bool found =
        pid != nullptr && pid->GetValidEcuRawValue(static_cast<uint32_t>(args[1].toInt32()), &raw);
    // Stored only when found, so after a false answer the context's current raw value is still the
    // earlier one.
    if (found) context->SetCurrentRawValue(raw);
    args.rval().setBoolean(found);
    return true;
}

// The vehicle's variable of the name in args[0]; false in *found when there is none.
bool VehicleVariable(JSContext* cx, const JS::CallArgs& args, BaseString* value, bool* found) {
    *found = false;
    ObdiiPidScriptContext* context = ContextOf(cx);
    if (context == nullptr) return false;
    BaseString name;
    if (!ScriptValueToText(cx, args[0], &name)) return false;
    // The return value and *found answer different questions. False from the function means the
    // native must fail; *found left false, as when there is no lookup, means that the script gets
    // its default.
    if (context->GetLookup())
        *found = context->GetLookup()->GetVehicleVariable(name.c_str(), value);
    return true;
}

bool Obdii_GetVehicleVariableString(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 || !args[0].isString() || !args[1].isString())
        return ScriptStop("Script Error: Obdii.Obdii_GetVehicleVariableString() takes two string "
                          "parameters!");
    BaseString value;
    bool found;
    if (!VehicleVariable(cx, args, &value, &found)) return false;
    // The script's second argument is handed back unchanged as the default. It was checked to be a
    // string, so the script receives a string whether or not the variable exists.
    if (!found) {
        args.rval().set(args[1]);
        return true;
    }
    return ScriptReturnText(cx, args, value.c_str());
}

bool Obdii_GetVehicleVariableUint32(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 || !args[0].isString() || !args[1].isInt32())
        return ScriptStop("Script Error: Obdii.Obdii_GetVehicleVariableUint32() takes two "
                          "parameters, the first must be a string, and the second must be an "
                          "integer!");
    BaseString value;
    bool found;
    if (!VehicleVariable(cx, args, &value, &found)) return false;
    if (!found) {
        // The default is returned as the script gave it, sign included: -1 comes back as -1,
        // although a variable that is found is returned as unsigned.
        args.rval().set(args[1]);
        return true;
    }
    // A leading '$' marks hexadecimal. "$1A" loses its first character and "1A" is read in base 16
    // as 26; "26" without the sign is read in base 10 and gives the same number.
    uint32_t number =
        value.StartsWithChar('$')
            ? static_cast<uint32_t>(value.Mid(1, value.Length() - 1).ToUnsignedLong(16))
            : static_cast<uint32_t>(value.ToUnsignedLong(10));
    return ReturnUnsigned(args, number);
}

bool Obdii_GetVehicleVariableFloat64(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // isNumber accepts integers and doubles alike, so a default of 0 is as acceptable as 0.5.
    if (args.length() != 2 || !args[0].isString() || !args[1].isNumber())
        return ScriptStop("Script Error: Obdii.Obdii_GetVehicleVariableFloat64() takes two "
                          "parameters, the first must be a string, and the second must be a "
                          "double!");
    BaseString value;
    bool found;
    if (!VehicleVariable(cx, args, &value, &found)) return false;
    if (!found) {
        args.rval().set(args[1]);
        return true;
    }
    args.rval().setNumber(TextToDouble(value.c_str(), nullptr));
    return true;
}

bool Obdii_GetScriptStatus(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The status is kept by the PID, not by the context, so without an attached PID there is
    // nothing to answer and the native fails.
    ObdiiScriptPid* pid = PidOf(cx);
    if (pid == nullptr) return false;
    args.rval().setInt32(pid->GetScriptStatus());
    return true;
}

bool Obdii_SetScriptStatus(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ObdiiScriptPid* pid = PidOf(cx);
    if (pid == nullptr) return false;
    int32_t status;
    // args.get(0) reads as undefined when the argument is missing, and that converts to 0. The
    // conversion can run a script's own valueOf and fail; returning false then passes the
    // exception on.
    if (!JS::ToInt32(cx, args.get(0), &status)) return false;
    pid->SetScriptStatus(status);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Obdii.PidValue

bool PidValueSide(JSContext* cx, const JS::CallArgs& args, bool english) {
    ObdiiScriptPid* pid = PidOf(cx);
    // The English and Metric getters both end here, with the flag choosing the side. The && keeps
    // a missing PID from being dereferenced.
    return pid != nullptr && ScriptGetPidValueSide(cx, args, *pid->GetPidValue(), english);
}

bool SetPidValueSide(JSContext* cx, const JS::CallArgs& args, bool english) {
    ObdiiScriptPid* pid = PidOf(cx);
    // The value is changed in place through the pointer from GetPidValue, so nothing has to be
    // written back to the PID afterwards.
    return pid != nullptr &&
           ScriptSetPidValueSide(cx, args, pid->GetUniqueId(), pid->GetPidValue(), english);
}

bool PidValue_GetEnglish(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PidValueSide(cx, JS::CallArgsFromVp(argc, vp), true);
}

bool PidValue_SetEnglish(JSContext* cx, unsigned argc, JS::Value* vp) {
    return SetPidValueSide(cx, JS::CallArgsFromVp(argc, vp), true);
}

bool PidValue_GetMetric(JSContext* cx, unsigned argc, JS::Value* vp) {
    return PidValueSide(cx, JS::CallArgsFromVp(argc, vp), false);
}

bool PidValue_SetMetric(JSContext* cx, unsigned argc, JS::Value* vp) {
    return SetPidValueSide(cx, JS::CallArgsFromVp(argc, vp), false);
}

bool PidValue_GetTimeStamp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ObdiiScriptPid* pid = PidOf(cx);
    if (pid == nullptr) return false;
    return ReturnUnsigned(args, pid->GetPidValue()->TimeStamp);
}

bool PidValue_SetTimeStamp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ObdiiScriptPid* pid = PidOf(cx);
    return pid != nullptr &&
           ScriptSetPidTimeStamp(cx, args, pid->GetUniqueId(), pid->GetPidValue());
}

// ---------------------------------------------------------------------------------------------
// Obdii.RawValue

ObdiiRawValue* RawValueOf(JSContext* cx) {
    // Gives a pointer instead of a copy, so a time stamp set through it is seen by later reads of
    // the same raw value.
    ObdiiPidScriptContext* context = ContextOf(cx);
    return context ? context->CurrentRawValue() : nullptr;
}

bool RawValue_GetByteCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // An extra argument is refused, where JavaScript would ignore it for a function of its own:
    // GetByteCount(1) stops the script. The other readers without parameters follow the same rule.
    if (args.length() != 0)
        return ScriptStop("Script Error: Obdii.RawValue.GetByteCount() doesn't take any function "
                          "parameters!");
    ObdiiRawValue* raw = RawValueOf(cx);
    return raw != nullptr && ReturnUnsigned(args, raw->GetByteCount());
}

bool RawValue_GetBitLength(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0)
        return ScriptStop("Script Error: Obdii.RawValue.GetBitLength() doesn't take any function "
                          "parameters!");
    ObdiiRawValue* raw = RawValueOf(cx);
    if (raw == nullptr) return false;
    args.rval().setInt32(raw->GetBitLength());
    return true;
}

bool RawValue_GetByte(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1)
        return ScriptStop(
            "Script Error: Obdii.RawValue.GetByte() only takes 1 function parameter!");
    ObdiiRawValue* raw = RawValueOf(cx);
    if (raw == nullptr) return false;
    int32_t index;
    // The index is converted, not checked for type, so "2" and 2.7 both read byte 2. An object
    // whose conversion throws makes the native fail.
    if (!JS::ToInt32(cx, args[0], &index)) return false;
    // A negative index lies beyond the bytes as well.
    args.rval().setInt32(index < 0 ? 0 : raw->GetByte(static_cast<uint32_t>(index)));
    return true;
}

bool RawValue_GetBytesAsUint32(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0)
        return ScriptStop("Script Error: Obdii.RawValue.GetBytesAsUint32() doesn't take any "
                          "function parameters!");
    ObdiiRawValue* raw = RawValueOf(cx);
    return raw != nullptr && ReturnUnsigned(args, raw->GetBytesAsUint32());
}

bool RawValue_GetBytesAsFloat64(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0)
        return ScriptStop("Script Error: Obdii.RawValue.GetBytesAsFloat64() doesn't take any "
                          "function parameters!");
    ObdiiRawValue* raw = RawValueOf(cx);
    // Reported as failure rather than as 0, since a script could not tell such a 0 from a real
    // reading.
    if (raw == nullptr) return false;
    args.rval().setNumber(raw->GetBytesAsFloat64());
    return true;
}

bool RawValue_GetBytesAsFloat64Signed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0)
        return ScriptStop("Script Error: Obdii.RawValue.GetBytesAsFloat64Signed() doesn't take any "
                          "function parameters!");
    ObdiiRawValue* raw = RawValueOf(cx);
    if (raw == nullptr) return false;
    args.rval().setNumber(raw->GetBytesAsFloat64Signed());
    return true;
}

// Reads the bytes as a binary fixed-point number. The first argument says how many binary places
// to shift the point, the second whether the bytes are taken as signed.
bool RawValue_GetFordBPPAsFloat64(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count comes first, because args[0] and args[1] may be indexed only when they were
    // passed. The type checks follow in argument order, so the message names the first wrong one.
    if (args.length() != 2)
        return ScriptStop(
            "Script Error: Obdii.RawValue.RawValue_GetFordBPPAsFloat64() requires two "
            "function parameters!");
    if (!args[0].isInt32())
        return ScriptStop(
            "Script Error: Obdii.RawValue.RawValue_GetFordBPPAsFloat64() requires the "
            "first function parameter to be an integer!");
    if (!args[1].isBoolean())
        return ScriptStop(
            "Script Error: Obdii.RawValue.RawValue_GetFordBPPAsFloat64() requires the "
            "second function parameter to be a boolean!");
    ObdiiRawValue* raw = RawValueOf(cx);
    if (raw == nullptr) return false;
    double x = args[1].toBoolean() ? raw->GetBytesAsFloat64Signed() : raw->GetBytesAsFloat64();
    // Multiplies by 2 to the power of minus the first argument: with 4 places, a raw 200 becomes
    // 0.0625 * 200 = 12.5. A negative count scales up, -3 giving 8 * 200 = 1600. Converting to
    // double before negating avoids an integer overflow at the lowest int32.
    args.rval().setNumber(std::pow(2.0, -static_cast<double>(args[0].toInt32())) * x);
    return true;
}

bool RawValue_GetTimeStamp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ObdiiRawValue* raw = RawValueOf(cx);
    return raw != nullptr && ReturnUnsigned(args, raw->GetTimeStamp());
}

bool RawValue_SetTimeStamp(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ObdiiRawValue* raw = RawValueOf(cx);
    if (raw == nullptr) return false;
    uint32_t stamp;
    // ToUint32 wraps modulo 2 to the 32nd, so -1 is stored as 4294967295, and a missing argument
    // reads as undefined and stores 0.
    if (!JS::ToUint32(cx, args.get(0), &stamp)) return false;
    raw->SetTimeStamp(stamp);
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Obdii.ThisPid

typedef ObdiiResultCode (ObdiiScriptPid::*DefaultStep)();

// Shared by the four Default functions of ThisPid, which differ only in the member function and
// the message they pass in.
bool RunDefaultStep(JSContext* cx, unsigned argc, JS::Value* vp, DefaultStep step,
                    const char* wrongArguments) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return ScriptStop(wrongArguments);
    ObdiiScriptPid* pid = PidOf(cx);
    if (pid == nullptr) return false;
    // The step's result code becomes the return value of the script's call. A step that fails
    // therefore does not stop the script, which can test the code and carry on.
    return ReturnUnsigned(args, (pid->*step)());
}

bool ThisPid_DefaultPreScan(JSContext* cx, unsigned argc, JS::Value* vp) {
    return RunDefaultStep(cx, argc, vp, &ObdiiScriptPid::DefaultPreScan,
                          "Script Error: Obdii.ThisPid.DefaultPreScan() doesn't take any "
                          "parameters!");
}

bool ThisPid_DefaultPostScan(JSContext* cx, unsigned argc, JS::Value* vp) {
    return RunDefaultStep(cx, argc, vp, &ObdiiScriptPid::DefaultPostScan,
                          "Script Error: Obdii.ThisPid.DefaultPostScan() doesn't take any "
                          "parameters!");
}

bool ThisPid_DefaultPrimaryValidate(JSContext* cx, unsigned argc, JS::Value* vp) {
    return RunDefaultStep(cx, argc, vp, &ObdiiScriptPid::DefaultPrimaryValidate,
                          "Script Error: Obdii.ThisPid.DefaultPrimaryValidate() doesn't take any "
                          "parameters!");
}

bool ThisPid_DefaultScaleValue(JSContext* cx, unsigned argc, JS::Value* vp) {
    return RunDefaultStep(cx, argc, vp, &ObdiiScriptPid::DefaultScaleValue,
                          "Script Error: Obdii.ThisPid.DefaultScaleValue() doesn't take any "
                          "parameters!");
}

bool ThisPid_LookupEnumString(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Takes doubles too, unlike the ECU functions below, so a computed 3.9 is accepted and looked
    // up as 3.
    if (args.length() != 1 || !args[0].isNumber())
        return ScriptStop("Script Error: Obdii.ThisPid.LookupEnumString() only takes one numeric "
                          "parameter!");
    ObdiiScriptPid* pid = PidOf(cx);
    if (pid == nullptr) return false;
    int32_t value;
    if (!JS::ToInt32(cx, args[0], &value)) return false;  // truncates toward zero
    // The truncated number is looked up as unsigned, so -1 asks for the entry 4294967295.
    return ScriptReturnText(cx, args, pid->LookupEnumString(static_cast<uint32_t>(value)).c_str());
}

bool ThisPid_GetValidEcuRawValue(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 || !args[0].isInt32())
        return ScriptStop("Script Error: Obdii.ThisPid.GetValidEcuRawValue() only takes one "
                          "integer parameter!");
    ObdiiScriptPid* pid = PidOf(cx);
    if (pid == nullptr) return false;
    ObdiiRawValue raw;
    bool found = pid->GetValidEcuRawValue(static_cast<uint32_t>(args[0].toInt32()), &raw);
    // Goes into the PID itself, not into the context's current raw value as with
    // Obdii.GetValidEcuRawValue. When nothing is found the PID keeps the value it had.
    if (found) pid->SetRawValue(raw);
    args.rval().setBoolean(found);
    return true;
}

bool ThisPid_RemoveValidEcu(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 || !args[0].isInt32())
        return ScriptStop("Script Error: Obdii.ThisPid.RemoveValidEcu() only takes one integer "
                          "parameter!");
    ObdiiScriptPid* pid = PidOf(cx);
    if (pid == nullptr) return false;
    // ValidEcuList needs no update here: it reads the PID's addresses when an enumeration begins,
    // so the next for...in loop no longer meets the removed ECU.
    pid->RemoveValidEcu(static_cast<uint32_t>(args[0].toInt32()));
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The objects' classes. Declared integer ids are served by the same accessors as the named
// properties; the resolve hooks define them on first use. Any other integer id stops the script.

bool ResolveObjectId(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved);
// These hooks are declared ahead of their bodies because the operation tables need their
// addresses, while the body of ResolveObjectId needs kObjectKinds, which in turn points to the
// classes.
bool ResolveValidEcuId(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved);
bool EnumerateValidEcus(JSContext* cx, JS::HandleObject object, JS::MutableHandleIdVector ids,
                        bool enumerableOnly);

// The position in the initializer decides which hook is set, so the null entries count: resolve is
// fifth and may-resolve sixth. A null leaves that operation to the engine's default.
const JSClassOps kObjectOps = {
    nullptr, nullptr, nullptr, nullptr, ResolveObjectId, ScriptMayResolveId,
    nullptr, nullptr, nullptr, nullptr,
};

// Also fills the fourth place, with a hook that supplies the keys itself. The addresses are not
// properties until a script reads them, so the engine's own enumeration would not find them.
const JSClassOps kValidEcuListOps = {
    nullptr, nullptr, nullptr, EnumerateValidEcus, ResolveValidEcuId, ScriptMayResolveId, nullptr,
    nullptr, nullptr, nullptr,
};

// Reserves the one slot that ContextOfObject reads. The engine keeps a pointer to the JSClass for
// as long as objects of it exist, so the variables are constants at namespace scope.
#define ORV_SCRIPT_CLASS(var, name, ops) \
    const JSClass var = {name, JSCLASS_HAS_RESERVED_SLOTS(1), &ops, nullptr, nullptr, nullptr}

ORV_SCRIPT_CLASS(kObdiiClass, "Obdii", kObjectOps);
ORV_SCRIPT_CLASS(kPidValueClass, "PidValue", kObjectOps);
ORV_SCRIPT_CLASS(kRawValueClass, "RawValue", kObjectOps);
ORV_SCRIPT_CLASS(kThisPidClass, "ThisPid", kObjectOps);
ORV_SCRIPT_CLASS(kValidEcuListClass, "ValidEcuList", kValidEcuListOps);
ORV_SCRIPT_CLASS(kStatusClass, "Status", kObjectOps);

#undef ORV_SCRIPT_CLASS

// Makes Obdii[1] reach the same status as Obdii.ScriptStatus.
const ScriptIdAccessor kObdiiIds[] = {{1, Obdii_GetScriptStatus, Obdii_SetScriptStatus}};
// Element numbers follow the named properties: PidValue[1] is English, PidValue[2] is Metric and
// PidValue[3] is TimeStamp.
const ScriptIdAccessor kPidValueIds[] = {
    {1, PidValue_GetEnglish, PidValue_SetEnglish},
    {2, PidValue_GetMetric, PidValue_SetMetric},
    {3, PidValue_GetTimeStamp, PidValue_SetTimeStamp},
};
const ScriptIdAccessor kRawValueIds[] = {{1, RawValue_GetTimeStamp, RawValue_SetTimeStamp}};

// The last number in a row is the length of its id table and has to change with it; a row with
// null and 0 accepts no integer id, and the message's %d stands for the id refused. ValidEcuList
// has no row, because its own hook accepts integers in general.
const ScriptObjectKind kObjectKinds[] = {
    {&kObdiiClass, "ERROR: (Obdii) Invalid property id: %d", kObdiiIds, 1},
    {&kPidValueClass, "ERROR: (PidValue) Invalid property id: %d", kPidValueIds, 3},
    {&kRawValueClass, "ERROR: (RawValue) Invalid property id: %d", kRawValueIds, 1},
    {&kThisPidClass, "ERROR: (ThisPid) Invalid property id: %d", nullptr, 0},
    {&kStatusClass, "ERROR: (Status) Invalid property id: %d", nullptr, 0},
};

// One hook serves the five classes in the table, whose rows tie the permitted ids and the message
// to a class.
bool ResolveObjectId(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved) {
    return ScriptResolveId(cx, object, id, resolved, kObjectKinds,
                           sizeof kObjectKinds / sizeof kObjectKinds[0]);
}

// Every element n of the list reads n itself.
bool ResolveValidEcuId(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved) {
    *resolved = false;
    // True with *resolved left false tells the engine that the object has no such property of its
    // own, so a name like toString is looked up on the prototype. Returning false would be an
    // error.
    if (!id.isInt()) return true;
    // A for...in loop hands out its keys as strings, which the integer checks of
    // GetValidEcuRawValue and RemoveValidEcu refuse; reading ValidEcuList[key] turns "2024" back
    // into the number 2024. The PID's list is not consulted. Without JSPROP_ENUMERATE, an element
    // made this way does not become an extra key in later loops.
    if (!JS_DefinePropertyById(cx, object, id, id.toInt(), JSPROP_READONLY)) return false;
    *resolved = true;
    return true;
}

// The addresses as they are when the enumeration begins.
bool EnumerateValidEcus(JSContext* cx, JS::HandleObject object, JS::MutableHandleIdVector ids,
                        bool) {
    // The hook is handed the list object, so the context comes from the object's slot rather than
    // from the running global.
    ObdiiPidScriptContext* context = ContextOfObject(object);
    ObdiiScriptPid* pid = context ? context->GetThisPid() : nullptr;
    // Without a PID the list is simply empty and a loop makes no pass, unlike the functions of
    // ThisPid, which fail in that case.
    if (pid == nullptr) return true;
    // Rooted because JS_IndexToId and append can allocate, and a garbage collection during the
    // loop must still find the id.
    JS::RootedId id(cx);
    for (uint32_t i = 0; i < pid->GetValidEcuCount(); ++i) {
        // Addresses are added as property keys, not as values. Either call can fail, for instance
        // for lack of memory, and false passes that on to the engine.
        if (!JS_IndexToId(cx, pid->GetValidEcuAddress(i), &id) || !ids.append(id)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Definitions

const unsigned kFunctionFlags = JSPROP_READONLY | JSPROP_PERMANENT;

// The flags keep a script from overwriting or deleting the functions. The number in a row becomes
// the function's length property as scripts see it; the engine does not enforce it, so a native
// that depends on its argument count checks it itself. The engine reads rows up to JS_FS_END,
// which must stay last.
const JSFunctionSpec kObdiiFunctions[] = {
    JS_FN("ConsolePrint", Obdii_ConsolePrint, 1, kFunctionFlags),
    JS_FN("TracePrint", Obdii_TracePrint, 1, kFunctionFlags),
    JS_FN("DebugPrint", Obdii_DebugPrint, 1, kFunctionFlags),
    JS_FN("BreakPoint", Obdii_BreakPoint, 0, kFunctionFlags),
    JS_FN("DtcValueToString", Obdii_DtcValueToString, 1, kFunctionFlags),
    JS_FN("GetValidEcuRawValue", Obdii_GetValidEcuRawValue, 2, kFunctionFlags),
    JS_FN("GetVehicleVariableString", Obdii_GetVehicleVariableString, 2, kFunctionFlags),
    JS_FN("GetVehicleVariableUint32", Obdii_GetVehicleVariableUint32, 2, kFunctionFlags),
    JS_FN("GetVehicleVariableFloat64", Obdii_GetVehicleVariableFloat64, 2, kFunctionFlags),
    JS_FS_END,
};

const JSFunctionSpec kRawValueFunctions[] = {
    JS_FN("GetByteCount", RawValue_GetByteCount, 0, kFunctionFlags),
    JS_FN("GetBitLength", RawValue_GetBitLength, 0, kFunctionFlags),
    JS_FN("GetByte", RawValue_GetByte, 1, kFunctionFlags),
    JS_FN("GetBytesAsUint32", RawValue_GetBytesAsUint32, 0, kFunctionFlags),
    JS_FN("GetBytesAsFloat64", RawValue_GetBytesAsFloat64, 0, kFunctionFlags),
    JS_FN("GetBytesAsFloat64Signed", RawValue_GetBytesAsFloat64Signed, 0, kFunctionFlags),
    JS_FN("GetFordBPPAsFloat64", RawValue_GetFordBPPAsFloat64, 3, kFunctionFlags),
    JS_FS_END,
};

const JSFunctionSpec kThisPidFunctions[] = {
    JS_FN("DefaultPreScan", ThisPid_DefaultPreScan, 0, kFunctionFlags),
    JS_FN("DefaultPostScan", ThisPid_DefaultPostScan, 0, kFunctionFlags),
    JS_FN("DefaultPrimaryValidate", ThisPid_DefaultPrimaryValidate, 0, kFunctionFlags),
    JS_FN("DefaultScaleValue", ThisPid_DefaultScaleValue, 0, kFunctionFlags),
    JS_FN("LookupEnumString", ThisPid_LookupEnumString, 1, kFunctionFlags),
    JS_FN("GetValidEcuRawValue", ThisPid_GetValidEcuRawValue, 1, kFunctionFlags),
    JS_FN("RemoveValidEcu", ThisPid_RemoveValidEcu, 1, kFunctionFlags),
    JS_FS_END,
};

// An accessor property stores nothing in the object: a read or an assignment enters the native,
// which goes to the attached PID. JSPROP_PERMANENT prevents deletion but does not block the
// setter.
const JSPropertySpec kObdiiProperties[] = {
    JS_PSGS("ScriptStatus", Obdii_GetScriptStatus, Obdii_SetScriptStatus, JSPROP_PERMANENT),
    JS_PS_END,
};

const JSPropertySpec kPidValueProperties[] = {
    JS_PSGS("English", PidValue_GetEnglish, PidValue_SetEnglish, JSPROP_PERMANENT),
    JS_PSGS("Metric", PidValue_GetMetric, PidValue_SetMetric, JSPROP_PERMANENT),
    JS_PSGS("TimeStamp", PidValue_GetTimeStamp, PidValue_SetTimeStamp, JSPROP_PERMANENT),
    JS_PS_END,
};

const JSPropertySpec kRawValueProperties[] = {
    JS_PSGS("TimeStamp", RawValue_GetTimeStamp, RawValue_SetTimeStamp, JSPROP_PERMANENT),
    JS_PS_END,
};

}  // namespace

// Works from the top down, because an object is defined as a property of its parent: the global,
// then Obdii, then its children. The objects receive this as their context, so the context has to
// outlive their use. A failure returns at once and leaves what was already defined in the global.
bool ObdiiPidScriptContext::DefineClasses(ScriptEngineContext* engine) {
    JSContext* cx = engine->GetContext();
    // The scope must already have its global object, since this method only adds to it and does
    // not create one.
    if (cx == nullptr || GetObject() == nullptr) return false;
    JS::RootedObject global(cx, GetObject()->object);
    // Held in a root because it is used again as the parent, and the definitions that follow can
    // trigger a garbage collection. Results that are merely tested for null need no root.
    JS::RootedObject obdii(cx, ScriptDefineObject(cx, global, "Obdii", &kObdiiClass, this,
                                                  kObdiiFunctions, kObdiiProperties));
    if (!obdii) return false;
    if (!ScriptDefineObject(cx, obdii, "PidValue", &kPidValueClass, this, nullptr,
                            kPidValueProperties))
        return false;
    if (!ScriptDefineObject(cx, obdii, "RawValue", &kRawValueClass, this, kRawValueFunctions,
                            kRawValueProperties))
        return false;
    // Kept, unlike PidValue and RawValue, because ValidEcuList is defined beneath it: scripts
    // reach that list as Obdii.ThisPid.ValidEcuList.
    JS::RootedObject thisPid(cx, ScriptDefineObject(cx, obdii, "ThisPid", &kThisPidClass, this,
                                                    kThisPidFunctions, nullptr));
    if (!thisPid) return false;
    if (!ScriptDefineObject(cx, thisPid, "ValidEcuList", &kValidEcuListClass, this, nullptr,
                            nullptr))
        return false;
    JS::RootedObject status(cx, ScriptDefineObject(cx, obdii, "Status", &kStatusClass, this,
                                                   nullptr, nullptr));
    if (!status) return false;
    const unsigned constant = JSPROP_READONLY | JSPROP_PERMANENT;
    // The numbers come from ObdiiScriptPid's own constants, so a script can write
    // Obdii.Status.Error and stay in step with the engine. The && skips the second definition once
    // the first has failed.
    return JS_DefineProperty(cx, status, "Success", ObdiiScriptPid::kScriptSuccess, constant) &&
           JS_DefineProperty(cx, status, "Error", ObdiiScriptPid::kScriptError, constant);
}
