/*
 * Runs small JavaScript texts through the real script engine against fake PIDs and checks what
 * comes back: the result code, the PID's value and raw bytes, and the captured log lines. Most
 * tests hand a text to the shared engine, which compiles it into a slot of the PID, attaches the
 * PID to the script context for the run and detaches it afterwards. Two tables pin the
 * script-visible surface, one of expressions that must evaluate and one of calls that must stop
 * the script. Later tests cover value writes, scaling of response fields, and compiling and
 * running the steps of a PID. The engine outlives the single tests while the PIDs and the lookup
 * do not, so each test releases its scripts and clears the lookup before it ends.
 */
#include "script/obdii_pid_script_context.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/obdii_message.h"
#include "script/obdii_pid_scripts.h"
#include "tests/script/script_fixture.h"

namespace {

// Index of the slot most scripts here run in. The same number selects the script text, the
// compiled script, the built-in step's result and its call counter in a FakePid.
const uint32_t kConversion = ObdiiScriptPid::kConversionScript;

// One engine for the whole suite: making the engine context and its globals takes a while.
class PidScriptTest : public ::testing::Test {
protected:
    // The test framework calls this once before the first test of the suite, so it can touch
    // static members only. A failed engine creation is not reported here but by the CreateResult()
    // check in SetUp.
    static void SetUpTestSuite() { engine_ = new ScriptTestEngine; }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }

    // Runs on a new fixture object for every test, so the PIDs, the lookup and the log start fresh
    // and only the engine carries over. The fatal checks keep a test body from running on a
    // missing context.
    void SetUp() override {
        ASSERT_EQ(engine_->CreateResult(), kObdiiSuccess);
        context_ = engine_->Library()->GetPidScriptContext();
        ASSERT_NE(context_, nullptr);
        context_->SetLookup(&lookup_);
        // Bytes 01 02, most significant first, read as 0x0102 = 258. The ECU values 0x11 and 0x22
        // and the other PID's 0xABCD all differ from it, so a wrong number in a test shows which
        // source it was taken from.
        pid_.raw = RawBytes({0x01, 0x02}, 16, ObdiiRawValue::kMostSignificantFirst);
        pid_.raw.SetTimeStamp(4000);
        // The addresses appear in script results in decimal: 0x7E8 is 2024 and 0x7E9 is 2025.
        pid_.AddEcu(0x7E8, RawBytes({0x11}, 8, 1));
        pid_.AddEcu(0x7E9, RawBytes({0x22}, 8, 1));
        pid_.enumTexts = {{0, "Off"}, {1, "On"}};
        // Has 0x7E8 but not 0x7E9, so a query for 0x7E9 on this PID must fail even though the PID
        // under test does have that ECU. Its value 0xABCD is 43981 in decimal.
        other_.AddEcu(0x7E8, RawBytes({0xAB, 0xCD}, 16, ObdiiRawValue::kMostSignificantFirst));
        // The lookup keeps a plain pointer, which is fine as long as both are members of the same
        // fixture.
        lookup_.pids["SAE.OTHER"] = &other_;
        // The values are text, so the number getters have to parse them: "$10" is expected to read
        // as hexadecimal 16 and "42" as decimal. The keys are lower case while the table asks for
        // 'MAKE' and 'Axles', which pins that names match without regard to case.
        lookup_.variables = {
            {"make", "Kestrel"}, {"axles", "$10"}, {"gears", "42"}, {"ratio", "3.25"}};
    }
    void TearDown() override {
        // The compiled scripts belong to the shared engine, so they are given back here, before
        // pid_ is destroyed with the fixture.
        engine_->Release(&pid_);
        // The context lives on in the shared engine while lookup_ dies with this fixture. Without
        // this reset the context would hold a dangling pointer until the next SetUp.
        context_->SetLookup(nullptr);
    }

    // Runs the text as the PID's CONVERSION script.
    ObdiiResultCode Run(const std::string& text) {
        return engine_->RunScript(&pid_, kConversion, text);
    }
    // The English side of the PID value as text (numbers in the engine's own form).
    std::string English() {
        // The type belongs to the last write of either side, so this is meaningful when English
        // was written last. Numbers go through std::to_string, which prints six decimals: 12.5
        // would come out as "12.500000".
        return pid_.value.PidValueType == ObdiiPidValue::kTypeText
                   ? pid_.value.EnglishValueString.c_str()
                   : std::to_string(pid_.value.EnglishValue);
    }

    static ScriptTestEngine* engine_;
    // Borrowed from the engine's library and fetched again for each test; the fixture never
    // deletes it.
    ObdiiPidScriptContext* context_ = nullptr;
    FakeLookup lookup_;
    FakePid pid_{"SAE.TEST"};
    FakePid other_{"SAE.OTHER"};
    // Collects the log lines of the whole test. Call Clear() before a run when earlier lines would
    // disturb the check.
    ScriptLogCapture log_;
};

ScriptTestEngine* PidScriptTest::engine_ = nullptr;

// ---------------------------------------------------------------------------------------------
// The table: every object, function, arity and argument rule a script can reach. An expression
// case runs "Obdii.PidValue.English = String(<expr>); Obdii.ScriptStatus = 0;" and compares the
// English text; a stop case names the level-1 text the script stops with (result 407).

struct ContextExpressionCase {
    // Has to be an expression, not a statement, because it is placed inside String(...). Rows that
    // need several steps use the comma operator or a function called on the spot.
    const char* expression;
    // Arrays are joined with commas and nested arrays are flattened by String(), so [[false,
    // false], [true]] would be expected as "false,false,true".
    const char* expected;
};

// DTC rows: the top two of 16 bits pick the letter and the other 14 are printed in hex, so 0x4123
// has top bits 01 and gives "C0123", and -1 becomes 0xFFFF and gives "U3FFF". GetFordBPPAsFloat64
// divides by a power of two: 258 / 2^8 = 1.0078125, and -1 doubles to 516. Fractions are cut
// toward zero, so byte index 1.7 reads byte 1 and enum value -0.5 finds entry 0. In ValidEcuList,
// for-in yields addresses, while an index reads back as itself even with no such ECU: [99] + [0]
// is 99.
const ContextExpressionCase kExpressionCases[] = {
    // The objects and where they hang.
    {"[typeof Obdii, typeof Obdii.PidValue, typeof Obdii.RawValue, typeof Obdii.ThisPid, "
     "typeof Obdii.ThisPid.ValidEcuList, typeof Obdii.Status]",
     "object,object,object,object,object,object"},
    {"[typeof Obdii.ThisPid.ScriptStatus, typeof Obdii.RawValue.English, typeof Obdii.Status.Error]",
     "undefined,undefined,number"},
    // Objects, functions and properties: read-only, permanent, not enumerable.
    {"(function(d){return [d.writable,d.enumerable,d.configurable]})("
     "Object.getOwnPropertyDescriptor(globalThis,'Obdii'))",
     "false,false,false"},
    {"['PidValue','RawValue','ThisPid','Status'].map(function(n){var d="
     "Object.getOwnPropertyDescriptor(Obdii,n);return [d.writable,d.enumerable,d.configurable]})",
     "false,false,false,false,false,false,false,false,false,false,false,false"},
    {"(function(d){return [d.writable,d.enumerable,d.configurable]})("
     "Object.getOwnPropertyDescriptor(Obdii.ThisPid,'ValidEcuList'))",
     "false,false,false"},
    {"(function(d){return [d.writable,d.enumerable,d.configurable]})("
     "Object.getOwnPropertyDescriptor(Obdii.RawValue,'GetByte'))",
     "false,false,false"},
    {"(function(d){return [typeof d.get,typeof d.set,d.enumerable,d.configurable]})("
     "Object.getOwnPropertyDescriptor(Obdii,'ScriptStatus'))",
     "function,function,false,false"},
    {"Object.keys(Obdii).length + Object.keys(Obdii.PidValue).length", "0"},
    {"(Obdii.Status = 3, Obdii.ThisPid = 4, typeof Obdii.Status + typeof Obdii.ThisPid)",
     "objectobject"},
    {"(delete Obdii.RawValue) + ',' + typeof Obdii.RawValue", "false,object"},
    // Declared arities.
    {"[Obdii.ConsolePrint, Obdii.TracePrint, Obdii.DebugPrint, Obdii.BreakPoint, "
     "Obdii.DtcValueToString, Obdii.GetValidEcuRawValue, Obdii.GetVehicleVariableString, "
     "Obdii.GetVehicleVariableUint32, Obdii.GetVehicleVariableFloat64]"
     ".map(function(f){return f.length})",
     "1,1,1,0,1,2,2,2,2"},
    {"[Obdii.RawValue.GetByteCount, Obdii.RawValue.GetBitLength, Obdii.RawValue.GetByte, "
     "Obdii.RawValue.GetBytesAsUint32, Obdii.RawValue.GetBytesAsFloat64, "
     "Obdii.RawValue.GetBytesAsFloat64Signed, Obdii.RawValue.GetFordBPPAsFloat64]"
     ".map(function(f){return f.length})",
     "0,0,1,0,0,0,3"},
    {"[Obdii.ThisPid.DefaultPreScan, Obdii.ThisPid.DefaultPostScan, "
     "Obdii.ThisPid.DefaultPrimaryValidate, Obdii.ThisPid.DefaultScaleValue, "
     "Obdii.ThisPid.LookupEnumString, Obdii.ThisPid.GetValidEcuRawValue, "
     "Obdii.ThisPid.RemoveValidEcu].map(function(f){return f.length})",
     "0,0,0,0,1,1,1"},
    // Obdii.Status constants.
    {"Obdii.Status.Success + ',' + Obdii.Status.Error", "0,10"},
    {"(Obdii.Status.Success = 5, delete Obdii.Status.Error, "
     "Obdii.Status.Success + ',' + Obdii.Status.Error)",
     "0,10"},
    // Obdii.ScriptStatus: preset to 10 before the run.
    {"Obdii.ScriptStatus", "10"},
    {"(Obdii.ScriptStatus = 7, Obdii.ScriptStatus)", "7"},
    {"(Obdii.ScriptStatus = 3.9, Obdii.ScriptStatus)", "3"},
    // BreakPoint does nothing, whatever it is given.
    {"Obdii.BreakPoint() === undefined && Obdii.BreakPoint(1, 2) === undefined", "true"},
    // DtcValueToString: "%c%04X" over the low 16 bits.
    {"Obdii.DtcValueToString(0x0301)", "P0301"},
    {"Obdii.DtcValueToString(0x4123)", "C0123"},
    {"Obdii.DtcValueToString(0x8ABC)", "B0ABC"},
    {"Obdii.DtcValueToString(0xC001)", "U0001"},
    {"Obdii.DtcValueToString(0xFFFF)", "U3FFF"},
    {"Obdii.DtcValueToString(0x10301)", "P0301"},
    {"Obdii.DtcValueToString(-1)", "U3FFF"},
    // Obdii.GetValidEcuRawValue: another PID's raw value for one of its ECUs.
    {"Obdii.GetValidEcuRawValue('SAE.OTHER', 0x7E8) + ',' + Obdii.RawValue.GetBytesAsUint32()",
     "true,43981"},
    {"Obdii.GetValidEcuRawValue('SAE.OTHER', 0x7E9) + ',' + Obdii.RawValue.GetBytesAsUint32()",
     "false,258"},
    {"Obdii.GetValidEcuRawValue('SAE.NONE', 0x7E8) + ',' + Obdii.RawValue.GetBytesAsUint32()",
     "false,258"},
    // Vehicle variables.
    {"Obdii.GetVehicleVariableString('MAKE', 'none')", "Kestrel"},
    {"Obdii.GetVehicleVariableString('model', 'none')", "none"},
    {"Obdii.GetVehicleVariableUint32('x', 5)", "5"},
    {"Obdii.GetVehicleVariableUint32('Axles', 5)", "16"},
    {"Obdii.GetVehicleVariableUint32('gears', 5)", "42"},
    {"Obdii.GetVehicleVariableFloat64('ratio', 1.5)", "3.25"},
    {"Obdii.GetVehicleVariableFloat64('x', 1.5)", "1.5"},
    {"Obdii.GetVehicleVariableFloat64('x', 2)", "2"},
    // Obdii.RawValue over 01 02, 16 bits, most significant first.
    {"Obdii.RawValue.GetByteCount() + ',' + Obdii.RawValue.GetBitLength()", "2,16"},
    {"[0, 1, 2, -1, 1.7].map(function(i){return Obdii.RawValue.GetByte(i)})", "1,2,0,0,2"},
    {"Obdii.RawValue.GetBytesAsUint32()", "258"},
    {"Obdii.RawValue.GetBytesAsFloat64()", "258"},
    {"Obdii.RawValue.GetFordBPPAsFloat64(8, false)", "1.0078125"},
    {"Obdii.RawValue.GetFordBPPAsFloat64(-1, false)", "516"},
    {"Obdii.RawValue.TimeStamp", "4000"},
    {"(Obdii.RawValue.TimeStamp = 12.9, Obdii.RawValue.TimeStamp)", "12"},
    // Obdii.ThisPid.
    {"Obdii.ThisPid.DefaultPreScan() + ',' + Obdii.ThisPid.DefaultPostScan() + ',' + "
     "Obdii.ThisPid.DefaultPrimaryValidate() + ',' + Obdii.ThisPid.DefaultScaleValue()",
     "13,13,13,0"},
    {"[0, 1, 1.9, -0.5, 2].map(function(v){return Obdii.ThisPid.LookupEnumString(v)})",
     "Off,On,On,Off,Unknown ENM Value"},
    {"Obdii.ThisPid.GetValidEcuRawValue(0x7E9) + ',' + Obdii.RawValue.GetBytesAsUint32()",
     "true,258"},
    {"Obdii.ThisPid.GetValidEcuRawValue(0x7EA)", "false"},
    {"(Obdii.ThisPid.RemoveValidEcu(0x7E8), Obdii.ThisPid.GetValidEcuRawValue(0x7E8))", "false"},
    // Obdii.ThisPid.ValidEcuList: the addresses, each element reading its own index.
    {"(function(){var a=[];for (var e in Obdii.ThisPid.ValidEcuList) "
     "a.push(Obdii.ThisPid.ValidEcuList[e]);return a})()",
     "2024,2025"},
    {"(function(){var a=[];for (var e in Obdii.ThisPid.ValidEcuList) "
     "{Obdii.ThisPid.RemoveValidEcu(0x7E9);a.push(e)}return a})()",
     "2024,2025"},
    {"Obdii.ThisPid.ValidEcuList[99] + Obdii.ThisPid.ValidEcuList[0]", "99"},
    {"(Obdii.ThisPid.ValidEcuList[5] = 7, Obdii.ThisPid.ValidEcuList[5])", "5"},
    {"typeof Obdii.ThisPid.ValidEcuList.x", "undefined"},
    // Declared integer ids read the same as the named properties; named ones are ordinary.
    {"(Obdii.ScriptStatus = 4, Obdii[1])", "4"},
    {"(Obdii[1] = 6, Obdii.ScriptStatus)", "6"},
    {"(Obdii.RawValue[1] = 77, Obdii.RawValue.TimeStamp)", "77"},
    {"(Obdii.PidValue[3] = 5, Obdii.PidValue.TimeStamp)", "5"},
    {"(Obdii.PidValue[1] = 'ab', Obdii.PidValue.English)", "ab"},
    {"(Obdii.Extra = 3, Obdii.RawValue.Note = 'n', Obdii.Extra + Obdii.RawValue.Note)", "3n"},
};

struct ContextStopCase {
    // Put in front of a statement that sets the status to success, so a call that fails to stop
    // the script turns into a successful run and is noticed.
    const char* script;
    const char* text;  // the level-1 line; empty: the script stops without one
};

// The rows give too few arguments, too many, or the wrong type. Types are checked without
// conversion: the string '0301' is no integer, 0 is no boolean and 1.5 is refused where an integer
// is due, while GetVehicleVariableFloat64 takes the whole number 2 in the expression table. The
// texts are compared letter for letter, including doubled prefixes such as "Obdii.Obdii_" and the
// wording "two function parameters", so a change in the messages has to be made here as well. In
// the last row the catch block would set a good status, yet the run must still fail.
const ContextStopCase kContextStopCases[] = {
    {"Obdii.ConsolePrint()", ""},
    {"Obdii.TracePrint()", ""},
    {"Obdii.DebugPrint()", ""},
    {"Obdii.DtcValueToString()",
     "Script Error: Obdii.DtcValueToString() only takes one integer parameter!"},
    {"Obdii.DtcValueToString(1.5)",
     "Script Error: Obdii.DtcValueToString() only takes one integer parameter!"},
    {"Obdii.DtcValueToString('0301')",
     "Script Error: Obdii.DtcValueToString() only takes one integer parameter!"},
    {"Obdii.DtcValueToString(1, 2)",
     "Script Error: Obdii.DtcValueToString() only takes one integer parameter!"},
    {"Obdii.GetValidEcuRawValue('SAE.OTHER')",
     "Script Error: Obdii.GetValidEcuRawValue() takes two parameters, one string, and one integer!"},
    {"Obdii.GetValidEcuRawValue(1, 2)",
     "Script Error: Obdii.GetValidEcuRawValue() takes two parameters, one string, and one integer!"},
    {"Obdii.GetValidEcuRawValue('SAE.OTHER', 1.5)",
     "Script Error: Obdii.GetValidEcuRawValue() takes two parameters, one string, and one integer!"},
    {"Obdii.GetVehicleVariableString('make')",
     "Script Error: Obdii.Obdii_GetVehicleVariableString() takes two string parameters!"},
    {"Obdii.GetVehicleVariableString('make', 1)",
     "Script Error: Obdii.Obdii_GetVehicleVariableString() takes two string parameters!"},
    {"Obdii.GetVehicleVariableUint32('x', '5')",
     "Script Error: Obdii.Obdii_GetVehicleVariableUint32() takes two parameters, the first must be a string, and the second must be an integer!"},
    {"Obdii.GetVehicleVariableUint32('x', 1.5)",
     "Script Error: Obdii.Obdii_GetVehicleVariableUint32() takes two parameters, the first must be a string, and the second must be an integer!"},
    {"Obdii.GetVehicleVariableFloat64('x', 'y')",
     "Script Error: Obdii.Obdii_GetVehicleVariableFloat64() takes two parameters, the first must be a string, and the second must be a double!"},
    {"Obdii.GetVehicleVariableFloat64(1, 2)",
     "Script Error: Obdii.Obdii_GetVehicleVariableFloat64() takes two parameters, the first must be a string, and the second must be a double!"},
    {"Obdii.RawValue.GetByteCount(1)",
     "Script Error: Obdii.RawValue.GetByteCount() doesn't take any function parameters!"},
    {"Obdii.RawValue.GetBitLength(1)",
     "Script Error: Obdii.RawValue.GetBitLength() doesn't take any function parameters!"},
    {"Obdii.RawValue.GetByte()",
     "Script Error: Obdii.RawValue.GetByte() only takes 1 function parameter!"},
    {"Obdii.RawValue.GetByte(0, 1)",
     "Script Error: Obdii.RawValue.GetByte() only takes 1 function parameter!"},
    {"Obdii.RawValue.GetBytesAsUint32(0)",
     "Script Error: Obdii.RawValue.GetBytesAsUint32() doesn't take any function parameters!"},
    {"Obdii.RawValue.GetBytesAsFloat64(0)",
     "Script Error: Obdii.RawValue.GetBytesAsFloat64() doesn't take any function parameters!"},
    {"Obdii.RawValue.GetBytesAsFloat64Signed(0)",
     "Script Error: Obdii.RawValue.GetBytesAsFloat64Signed() doesn't take any function parameters!"},
    {"Obdii.RawValue.GetFordBPPAsFloat64(8)",
     "Script Error: Obdii.RawValue.RawValue_GetFordBPPAsFloat64() requires two function parameters!"},
    {"Obdii.RawValue.GetFordBPPAsFloat64(8, false, 1)",
     "Script Error: Obdii.RawValue.RawValue_GetFordBPPAsFloat64() requires two function parameters!"},
    {"Obdii.RawValue.GetFordBPPAsFloat64(8.5, false)",
     "Script Error: Obdii.RawValue.RawValue_GetFordBPPAsFloat64() requires the first function parameter to be an integer!"},
    {"Obdii.RawValue.GetFordBPPAsFloat64(8, 0)",
     "Script Error: Obdii.RawValue.RawValue_GetFordBPPAsFloat64() requires the second function parameter to be a boolean!"},
    {"Obdii.ThisPid.DefaultPreScan(1)",
     "Script Error: Obdii.ThisPid.DefaultPreScan() doesn't take any parameters!"},
    {"Obdii.ThisPid.DefaultPostScan(1)",
     "Script Error: Obdii.ThisPid.DefaultPostScan() doesn't take any parameters!"},
    {"Obdii.ThisPid.DefaultPrimaryValidate(1)",
     "Script Error: Obdii.ThisPid.DefaultPrimaryValidate() doesn't take any parameters!"},
    {"Obdii.ThisPid.DefaultScaleValue(1)",
     "Script Error: Obdii.ThisPid.DefaultScaleValue() doesn't take any parameters!"},
    {"Obdii.ThisPid.LookupEnumString('1')",
     "Script Error: Obdii.ThisPid.LookupEnumString() only takes one numeric parameter!"},
    {"Obdii.ThisPid.LookupEnumString()",
     "Script Error: Obdii.ThisPid.LookupEnumString() only takes one numeric parameter!"},
    {"Obdii.ThisPid.GetValidEcuRawValue(1.5)",
     "Script Error: Obdii.ThisPid.GetValidEcuRawValue() only takes one integer parameter!"},
    {"Obdii.ThisPid.GetValidEcuRawValue()",
     "Script Error: Obdii.ThisPid.GetValidEcuRawValue() only takes one integer parameter!"},
    {"Obdii.ThisPid.RemoveValidEcu('x')",
     "Script Error: Obdii.ThisPid.RemoveValidEcu() only takes one integer parameter!"},
    {"Obdii.ThisPid.RemoveValidEcu(1, 2)",
     "Script Error: Obdii.ThisPid.RemoveValidEcu() only takes one integer parameter!"},
    // Undeclared integer ids, read or written.
    {"var x = Obdii[2]", "ERROR: (Obdii) Invalid property id: 2"},
    {"Obdii[0] = 1", "ERROR: (Obdii) Invalid property id: 0"},
    {"var x = Obdii.PidValue[4]", "ERROR: (PidValue) Invalid property id: 4"},
    {"var x = Obdii.RawValue[2]", "ERROR: (RawValue) Invalid property id: 2"},
    {"var x = Obdii.ThisPid[1]", "ERROR: (ThisPid) Invalid property id: 1"},
    {"Obdii.Status[0] = 1", "ERROR: (Status) Invalid property id: 0"},
    // The stop cannot be caught.
    {"try { Obdii.DtcValueToString() } catch (e) { Obdii.ScriptStatus = 0 }",
     "Script Error: Obdii.DtcValueToString() only takes one integer parameter!"},
};

// Evaluates each row as a complete CONVERSION script and reads the answer from the English text of
// the PID.
TEST_F(PidScriptTest, ExpressionTable) {
    for (const ContextExpressionCase& c : kExpressionCases) {
        // Adds the expression to any failure message; otherwise every row would fail at the same
        // source line.
        SCOPED_TRACE(c.expression);
        // Some rows change the PID, for example by removing an ECU or by loading another raw value
        // into it. A new PID with copies of the fixture's data keeps such changes from reaching
        // later rows.
        FakePid fresh{"SAE.TEST"};
        fresh.raw = pid_.raw;
        fresh.ecus = pid_.ecus;
        fresh.enumTexts = pid_.enumTexts;
        // Makes the built-in scaling succeed. This is the 0 at the end of the "13,13,13,0" row;
        // the 13s come from the three other steps, which are left at the fake's own result.
        fresh.stepResults[kConversion] = 0;
        // String() turns each result into text, so one string comparison serves all rows. The
        // status is set after the expression was evaluated, so rows that assign ScriptStatus
        // themselves still end in success, and the row that only reads it still sees the preset
        // 10.
        std::string text = std::string("Obdii.PidValue.English = String(") + c.expression +
                           "); Obdii.ScriptStatus = Obdii.Status.Success;";
        EXPECT_EQ(engine_->RunScript(&fresh, kConversion, text), kObdiiSuccess);
        EXPECT_EQ(fresh.value.PidValueType, ObdiiPidValue::kTypeText);
        EXPECT_STREQ(fresh.value.EnglishValueString.c_str(), c.expected);
        // Has to happen inside the loop, because the PID goes out of scope at the end of each pass
        // and its compiled script would stay behind in the engine.
        engine_->Release(&fresh);
    }
}

// Checks for each row that the run fails, that exactly the expected level-1 lines were written in
// order, and that the PID is marked with a script error.
TEST_F(PidScriptTest, StopTable) {
    for (const ContextStopCase& c : kContextStopCases) {
        SCOPED_TRACE(c.script);
        // The exact comparison below would otherwise also see the lines of earlier rows.
        log_.Clear();
        EXPECT_EQ(Run(std::string(c.script) + "; Obdii.ScriptStatus = 0;"),
                  kObdiiScriptExecuteError);
        std::vector<CapturedLine> lines = log_.Lines();
        std::vector<std::string> level1;
        for (const CapturedLine& line : lines)
            if (line.level == 1) level1.push_back(line.text);
        std::vector<std::string> expected;
        // An empty text means the function stops the script silently, so only the general failure
        // line is expected.
        if (*c.text) expected.push_back(c.text);
        expected.push_back("Script failed: ");  // stopped without a report: empty error text
        // Comparing whole lists also catches a message logged twice or an additional report at
        // level 1.
        EXPECT_EQ(level1, expected);
        EXPECT_EQ(pid_.status, ObdiiScriptPid::kScriptError);
    }
}

TEST_F(PidScriptTest, PrintsJoinTheirArgumentsByLevel) {
    // Arguments are joined with nothing between them and converted as JavaScript does: 'a', 1,
    // true becomes "a1true" and null becomes "null". Each function has its own destination: level
    // 1 for the console, level 3 for debug and the separate trace lines for trace.
    EXPECT_EQ(Run("Obdii.ConsolePrint('a', 1, true); Obdii.DebugPrint('d', 2); "
                  "Obdii.TracePrint('t', null); Obdii.ScriptStatus = 0;"),
              kObdiiSuccess);
    EXPECT_TRUE(log_.Contains(1, "a1true"));
    EXPECT_TRUE(log_.Contains(3, "d2"));
    EXPECT_EQ(log_.TraceLines(), std::vector<std::string>{"tnull"});
}

// ---------------------------------------------------------------------------------------------
// Obdii.PidValue writes go straight into the PID's value.

TEST_F(PidScriptTest, PidValueWritesSetTypeNumberAndText) {
    // Plants leftovers in fields the script does not name, to show that a write to English also
    // renews the id and empties the text of that side.
    pid_.value.UniqueId = "stale";
    pid_.value.EnglishValueString = "old";
    ASSERT_EQ(Run("Obdii.PidValue.English = 12.5; Obdii.ScriptStatus = 0;"), kObdiiSuccess);
    EXPECT_STREQ(pid_.value.UniqueId.c_str(), "SAE.TEST");
    EXPECT_EQ(pid_.value.PidValueType, ObdiiPidValue::kTypeNumber);
    EXPECT_EQ(pid_.value.EnglishValue, 12.5);
    EXPECT_STREQ(pid_.value.EnglishValueString.c_str(), "");

    // The same check for the other side and the other type: a text written to Metric sets its
    // number to 0 and must leave the English side alone.
    pid_.value.UniqueId = "stale";
    ASSERT_EQ(Run("Obdii.PidValue.Metric = 'OPEN'; Obdii.ScriptStatus = 0;"), kObdiiSuccess);
    EXPECT_STREQ(pid_.value.UniqueId.c_str(), "SAE.TEST");
    EXPECT_EQ(pid_.value.PidValueType, ObdiiPidValue::kTypeText);
    EXPECT_EQ(pid_.value.MetricValue, 0.0);
    EXPECT_STREQ(pid_.value.MetricValueString.c_str(), "OPEN");
    // The English side kept its number; the type is the last write's.
    EXPECT_EQ(pid_.value.EnglishValue, 12.5);

    // Reading answers the text for type 2 and the number otherwise; other values convert as
    // numbers.
    ASSERT_EQ(Run("Obdii.PidValue.English = true; Obdii.PidValue.TimeStamp = 99.9;"
                  "Obdii.ScriptStatus = (Obdii.PidValue.English === 1 && "
                  "Obdii.PidValue.TimeStamp === 99) ? 0 : 1;"),
              kObdiiSuccess);
    EXPECT_EQ(pid_.value.TimeStamp, 99u);
    ASSERT_EQ(Run("Obdii.PidValue.English = 'x'; Obdii.ScriptStatus = "
                  "(Obdii.PidValue.English === 'x') ? 0 : 1;"),
              kObdiiSuccess);
}

// Obdii.RawValue works on the context's copy; the PID's own raw value stays.
TEST_F(PidScriptTest, RawValueChangesStayInTheContext) {
    // Changes the context's copy in two ways, first its time stamp and then the whole contents,
    // which the call replaces with the other PID's 0xABCD.
    ASSERT_EQ(Run("Obdii.RawValue.TimeStamp = 1; Obdii.GetValidEcuRawValue('SAE.OTHER', 0x7E8);"
                  "Obdii.ScriptStatus = 0;"),
              kObdiiSuccess);
    EXPECT_EQ(pid_.raw.GetTimeStamp(), 4000u);
    EXPECT_EQ(pid_.raw.GetBytesAsUint32(), 258u);
    // The context keeps the last contents between runs; attaching a PID copies its raw value.
    EXPECT_EQ(context_->GetCurrentRawValue().GetBytesAsUint32(), 0xABCDu);
    // Shows that attaching is what refreshes the copy: the contents left from the run give way to
    // the PID's 258.
    context_->SetThisPid(&pid_);
    EXPECT_EQ(context_->GetCurrentRawValue().GetBytesAsUint32(), 258u);
    // Detaching clears the PID pointer but leaves the copied raw value, so the time stamp 4000 can
    // still be read.
    context_->SetThisPid(nullptr);
    EXPECT_EQ(context_->GetThisPid(), nullptr);
    EXPECT_EQ(context_->GetCurrentRawValue().GetTimeStamp(), 4000u);
}

// Unlike Obdii.GetValidEcuRawValue, this call loads the ECU's value into the PID and not into the
// context's copy. That is why the expression table expects "true,258" for 0x7E9: the copy read
// right afterwards still holds the old bytes.
TEST_F(PidScriptTest, ThisPidGetValidEcuRawValueSetsThePidsOwnRawValue) {
    ASSERT_EQ(Run("Obdii.ScriptStatus = Obdii.ThisPid.GetValidEcuRawValue(0x7E9) ? 0 : 1;"),
              kObdiiSuccess);
    // The PID had two bytes before, so both the length and the content show that the value of ECU
    // 0x7E9 replaced them.
    EXPECT_EQ(pid_.raw.GetByteCount(), 1u);
    EXPECT_EQ(pid_.raw.GetByte(0), 0x22);
    ASSERT_EQ(Run("Obdii.ThisPid.RemoveValidEcu(0x7E8); Obdii.ScriptStatus = 0;"), kObdiiSuccess);
    // Fatal on purpose, since the next line indexes the list.
    ASSERT_EQ(pid_.ecus.size(), 1u);
    EXPECT_EQ(pid_.ecus[0].first, 0x7E9u);
}

// The script passes the built-in step's result on as its own status, so the result of the run
// shows what the step returned, and the call counters show which step was reached.
TEST_F(PidScriptTest, DefaultStepsRunThePidsBuiltInSteps) {
    pid_.stepResults[ObdiiScriptPid::kPostScanScript] = 1;
    ASSERT_EQ(Run("Obdii.ScriptStatus = Obdii.ThisPid.DefaultPostScan();"), kObdiiMoreProcessing);
    EXPECT_EQ(pid_.stepCalls[ObdiiScriptPid::kPostScanScript], 1);
    // Running a script in the CONVERSION slot must not call the built-in conversion by itself; it
    // is counted only once the script below asks for it through DefaultScaleValue.
    EXPECT_EQ(pid_.stepCalls[kConversion], 0);
    ASSERT_EQ(Run("Obdii.ScriptStatus = Obdii.ThisPid.DefaultScaleValue();"), kObdiiSuccess);
    EXPECT_EQ(pid_.stepCalls[kConversion], 1);
}

// With no PID attached, the objects that act on one stop the script instead of touching it.
TEST_F(PidScriptTest, ScriptRunWithoutAPidStops) {
    // Compiles and runs by hand, because the engine's RunScript would attach a PID first.
    ScriptEngineContext* engine = engine_->Library()->GetPidScriptEngine();
    ScriptObject script;
    ASSERT_TRUE(script.Compile(engine, context_, "Obdii.PidValue.English = 1;", "NOPID", 1));
    ScriptScope scope;
    // The script runs in a child scope of its own, created from the engine and the same context.
    ASSERT_TRUE(scope.CreateChild(engine, context_));
    EXPECT_FALSE(script.Run(engine, &scope));
    // The same sign of a deliberate stop as in the stop table: the run fails, but there is no
    // error text as there would be after an exception.
    EXPECT_STREQ(engine->GetErrorText().c_str(), "");
    // The script was compiled outside any PID, so the release in TearDown does not cover it.
    script.Release(engine);
}

// ---------------------------------------------------------------------------------------------
// Conversion scripts as the definition database uses them: the field is cut from the response
// as the PID's raw value, and the script scales it.

ObdiiRawValue FieldOf(std::vector<uint8_t> response, uint32_t bitLength) {
    // Wraps the response bytes in a message and cuts the field out as a raw value, so the
    // conversion tests start from bytes in the form a vehicle sends them.
    ObdiiMessage message;
    message.SetDataBytes(static_cast<uint32_t>(response.size()), response.data());
    ObdiiRawValue raw;
    // The 2 skips the two leading bytes of the response, so 41 0C 1A F8 with 16 bits yields 1A F8.
    // A fatal check is not possible in a function that returns a value; if the extraction fails,
    // the test is marked as failed but goes on with whatever raw holds.
    EXPECT_EQ(message.ExtractRawValue(2, 7, bitLength, 0, &raw), kObdiiSuccess);
    return raw;
}

struct ConversionCase {
    const char* name;
    // The full response with its two leading bytes, not just the data.
    std::vector<uint8_t> response;
    // May cover less than the data present: the fuel system row has two data bytes but takes only
    // the first 8 bits.
    uint32_t bitLength;
    const char* script;
    // The type set by the script's last write. For text rows both numbers are expected to be 0,
    // and for number rows both texts to be empty.
    uint32_t type;
    double english;
    double metric;
    const char* englishText;
    const char* metricText;
};

// Engine speed: 0x1AF8 is 6904, and 6904 / 4 = 1726. Coolant: 0x7B is 123, less 40 gives 83
// degrees Celsius, and 83 * 9 / 5 + 32 = 181.4 Fahrenheit. Fuel system: byte 2 picks the third
// entry of the array. Timing: 0xF0 as a signed byte is -16, and both ways of halving it, the
// division by 2 and the signed GetFordBPPAsFloat64 with 1 bit, must give -8.
const ConversionCase kConversionCases[] = {
    {"engine speed",
     {0x41, 0x0C, 0x1A, 0xF8},
     16,
     "var rpm = Obdii.RawValue.GetBytesAsUint32() / 4;"
     "Obdii.PidValue.English = rpm; Obdii.PidValue.Metric = rpm;"
     "Obdii.ScriptStatus = Obdii.Status.Success;",
     ObdiiPidValue::kTypeNumber,
     1726,
     1726,
     "",
     ""},
    {"coolant temperature",
     {0x41, 0x05, 0x7B},
     8,
     "var c = Obdii.RawValue.GetByte(0) - 40;"
     "Obdii.PidValue.Metric = c; Obdii.PidValue.English = c * 9 / 5 + 32;"
     "Obdii.ScriptStatus = Obdii.Status.Success;",
     ObdiiPidValue::kTypeNumber,
     181.4,
     83,
     "",
     ""},
    {"fuel system status",
     {0x41, 0x03, 0x02, 0x00},
     8,
     "var s = ['', 'Open loop', 'Closed loop'][Obdii.RawValue.GetByte(0)];"
     "Obdii.PidValue.English = s; Obdii.PidValue.Metric = s;"
     "Obdii.ScriptStatus = Obdii.Status.Success;",
     ObdiiPidValue::kTypeText,
     0,
     0,
     "Closed loop",
     "Closed loop"},
    {"signed timing advance",
     {0x41, 0x0E, 0xF0},
     8,
     "Obdii.PidValue.English = Obdii.RawValue.GetBytesAsFloat64Signed() / 2;"
     "Obdii.PidValue.Metric = Obdii.RawValue.GetFordBPPAsFloat64(1, true);"
     "Obdii.ScriptStatus = Obdii.Status.Success;",
     ObdiiPidValue::kTypeNumber,
     -8,
     -8,
     "",
     ""},
};

TEST_F(PidScriptTest, ConversionScriptsScaleResponseFields) {
    for (const ConversionCase& c : kConversionCases) {
        SCOPED_TRACE(c.name);
        // A new PID per row, so the zeros and empty texts expected for the unused fields cannot be
        // spoiled by the row before.
        FakePid pid{"SAE.CONV"};
        // Has to be set before the run, since the script reads the copy taken when the PID is
        // attached.
        pid.raw = FieldOf(c.response, c.bitLength);
        EXPECT_EQ(engine_->RunScript(&pid, kConversion, c.script), kObdiiSuccess);
        EXPECT_STREQ(pid.value.UniqueId.c_str(), "SAE.CONV");
        EXPECT_EQ(pid.value.PidValueType, c.type);
        // Allows for rounding in the last binary digits, which 181.4 needs because it has no exact
        // binary form.
        EXPECT_DOUBLE_EQ(pid.value.EnglishValue, c.english);
        EXPECT_DOUBLE_EQ(pid.value.MetricValue, c.metric);
        EXPECT_STREQ(pid.value.EnglishValueString.c_str(), c.englishText);
        EXPECT_STREQ(pid.value.MetricValueString.c_str(), c.metricText);
        // A PID with a conversion script must not be scaled by the built-in step as well.
        EXPECT_EQ(pid.stepCalls[kConversion], 0);
        engine_->Release(&pid);
    }
}

TEST_F(PidScriptTest, ScriptStatusDecidesTheResult) {
    // Never setting the status fails with Obdii.Status.Error.
    log_.Clear();
    // The script writes a value and runs to its end, yet the preset status 10 remains and becomes
    // the result: a written value alone does not count as success.
    EXPECT_EQ(Run("Obdii.PidValue.English = Obdii.RawValue.GetByte(0);"), 10u);
    EXPECT_TRUE(log_.Contains(1, "Script did not succeed, status: 10"));
    // Any other status is the result, e.g. "more processing" from a post-scan script.
    EXPECT_EQ(engine_->RunScript(&pid_, ObdiiScriptPid::kPostScanScript, "Obdii.ScriptStatus = 1;"),
              kObdiiMoreProcessing);
    EXPECT_TRUE(log_.Contains(1, "Script did not succeed, status: 1"));
    // An exception is a run failure with the host's report.
    log_.Clear();
    // The status is already 0 when the exception is thrown, which shows that a good status does
    // not hide a failed run.
    EXPECT_EQ(Run("Obdii.ScriptStatus = 0; throw 'bad';"), kObdiiScriptExecuteError);
    // Accepts either the exact line or, as the last line logged, one that merely starts with the
    // PID's name and EXCEPTION, so another exception number or wording passes too.
    EXPECT_TRUE(
        log_.Contains(1, "Script failed: SAE.TEST(1) : EXCEPTION 135: uncaught exception: bad") ||
        log_.Lines().back().text.find("Script failed: SAE.TEST(1) : EXCEPTION ") == 0)
        << log_.Lines().back().text;
    // The PID is attached only while its script runs.
    EXPECT_EQ(context_->GetThisPid(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Compiling and the steps.

TEST_F(PidScriptTest, CompilingStopsAtTheFirstFailureAndKeepsEarlierScripts) {
    FakePid pid{"SAE.COMP"};
    pid.texts[ObdiiScriptPid::kPreScanScript] = "Obdii.ScriptStatus = 0;";
    // The syntax error sits in the middle slot, with valid scripts before and after it, so both
    // halves of the rule can be checked.
    pid.texts[ObdiiScriptPid::kPostScanScript] = "Obdii.ScriptStatus = ;";
    pid.texts[kConversion] = "Obdii.ScriptStatus = 0;";
    BaseString message;
    EXPECT_EQ(ObdiiCompilePidScripts(engine_->Library(), &pid, &message), kObdiiScriptCompileError);
    // Position 0 means the message has to begin with the PID's name, not just contain it.
    EXPECT_EQ(std::string(message.c_str()).find("SAE.COMP(1) : ERROR "), 0u) << message.c_str();
    EXPECT_NE(pid.compiled[ObdiiScriptPid::kPreScanScript], nullptr);
    EXPECT_EQ(pid.compiled[ObdiiScriptPid::kPostScanScript], nullptr);
    // This text is valid; its slot is empty because compiling ended at the step before.
    EXPECT_EQ(pid.compiled[kConversion], nullptr);
    // The compiled one still runs.
    EXPECT_EQ(ObdiiRunPidStep(engine_->Library(), &pid, ObdiiScriptPid::kPreScanScript),
              kObdiiSuccess);
    // Releasing also resets the slot to null, so no stale script pointer remains in the PID.
    ObdiiReleasePidScripts(engine_->Library(), &pid);
    EXPECT_EQ(pid.compiled[ObdiiScriptPid::kPreScanScript], nullptr);
}

// A step whose database script did not compile must not fall back to the built-in step: the
// data-type scaling of a PID meant to be scaled by script is a wrong value delivered as good.
TEST_F(PidScriptTest, StepWithAScriptThatDidNotCompileFails) {
    FakePid pid{"SAE.BAD"};
    // Both built-in steps are set to succeed, so a wrong fallback would show up as a success here
    // and not as some other error.
    pid.stepResults[kConversion] = 0;
    pid.stepResults[ObdiiScriptPid::kPreScanScript] = 0;
    // A broken PRESCAN stops the compile before the good CONVERSION.
    pid.texts[ObdiiScriptPid::kPreScanScript] = "if (";
    pid.texts[kConversion] = "Obdii.PidValue.English = 1; Obdii.ScriptStatus = 0;";
    EXPECT_EQ(ObdiiCompilePidScripts(engine_->Library(), &pid), kObdiiScriptCompileError);
    // The first of these failed to compile and the second was never tried. Both have a text and no
    // compiled script, and that combination alone must give the compile error.
    for (uint32_t kind : {ObdiiScriptPid::kPreScanScript, ObdiiScriptPid::kConversionScript}) {
        EXPECT_EQ(ObdiiRunPidStep(engine_->Library(), &pid, kind), kObdiiScriptCompileError);
        EXPECT_EQ(pid.stepCalls[kind], 0);
    }
    // Neither the valid CONVERSION text nor a built-in step has written a value.
    EXPECT_EQ(pid.value.PidValueType, ObdiiPidValue::kTypeNotSet);
    // Steps without a script text run the built-in step; the secondary validation has none.
    EXPECT_EQ(ObdiiRunPidStep(engine_->Library(), &pid, ObdiiScriptPid::kPostScanScript), 13u);
    EXPECT_EQ(pid.stepCalls[ObdiiScriptPid::kPostScanScript], 1);
    // Nothing to run at all counts as success, so a PID without this script is not held back.
    EXPECT_EQ(ObdiiRunPidStep(engine_->Library(), &pid, ObdiiScriptPid::kSecondaryValidateScript),
              kObdiiSuccess);
    ObdiiReleasePidScripts(engine_->Library(), &pid);
}

// Variables of one run are gone in the next; what the global offers stays.
TEST_F(PidScriptTest, RunsDoNotShareTheirVariables) {
    // Declarations are hoisted, so within one run counter exists but is still undefined when seen
    // is set, and helper is already a function. A counter left over from an earlier run would make
    // seen "number".
    EXPECT_EQ(Run("var seen = typeof counter; var counter = 1; function helper() {}"
                  "Obdii.PidValue.English = seen + typeof helper; Obdii.ScriptStatus = 0;"),
              kObdiiSuccess);
    EXPECT_EQ(English(), "undefinedfunction");
    // Runs the script already compiled for this slot a second time. With shared variables the
    // result would be "numberfunction", because the first run left counter at 1.
    EXPECT_EQ(engine_->RunStep(&pid_, kConversion), kObdiiSuccess);
    EXPECT_EQ(English(), "undefinedfunction");
}

}  // namespace
