// The PID model: scaling by data type, enumeration look-up, the valid ECU list, value reset,
// the script-or-default pipeline (on a scripted stand-in for the script host), synchronous
// scans, the thermocouple conversion and the PID-info text fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/clock.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_pid.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/obdii_script_host.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/script_stand_ins.h"

namespace {

// Fake time in milliseconds. It stands still unless a test sets it or a "wait" script adds to it,
// so time-outs come out exact.
int64_t gNow = 0;
int64_t FakeNow() { return gNow; }
const ClockSource kFakeClock = {nullptr, &FakeNow};

// Compiles every text except "bad ..." and records what it compiled and released.
class ModelRecordingHost : public ObdiiScriptHost {
public:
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
    bool CompileScript(ObdiiLibraryContext*, Engine engine, const char* text, const char* name,
                       uint32_t firstLine, ScriptObject** script, BaseString* error) override {
        // Recorded before the outcome is known, so the list also shows the script at which
        // compilation stopped.
        compiled.push_back(text);
        engines.push_back(engine);
        *script = nullptr;
        // A starts-with test: rfind limited to position 0 can match nowhere else. Both "bad" and
        // "bad validate" count. *script is already null by then, so a failure hands back null.
        if (std::string(text).rfind("bad", 0) == 0) {
            if (error) error->AssignText("SyntaxError");
            return false;
        }
        auto* object = new ScriptObject;
        object->text = text;
        object->name = name;
        object->firstLine = firstLine;
        *script = object;
        return true;
    }
    void ReleaseScript(ObdiiLibraryContext*, Engine, ScriptObject* script) override {
        if (script == nullptr) return;
        // Copied before the delete, since the text goes with the script.
        released.push_back(script->text);
        delete script;
    }

    std::vector<std::string> compiled;
    std::vector<Engine> engines;
    std::vector<std::string> released;
};

// Runs the stand-in scripts as the host's runner would: "status N" leaves status N,
// "value X" writes X as the number in both units, "wait" takes 10 ms and asks to be called
// again.
std::vector<std::string> gRuns;
// The PID's script status is the channel for the result: the text sets it, and the last line
// returns it as the result code. The run is logged first, so gRuns also gives the order of the
// steps.
ObdiiResultCode RunFakeScript(ObdiiLibraryContext*, ObdiiScriptPid* pid, ScriptObject* script) {
    gRuns.push_back(script->text);
    // The starting point is failure, so a text with none of the known forms ends as an error, not
    // with the status of an earlier run.
    pid->SetScriptStatus(ObdiiScriptPid::kScriptError);
    const std::string& text = script->text;
    if (text.rfind("status ", 0) == 0) {
        pid->SetScriptStatus(std::stoi(text.substr(7)));
    } else if (text.rfind("value ", 0) == 0) {
        ObdiiPidValue* value = pid->GetPidValue();
        value->PidValueType = ObdiiPidValue::kTypeNumber;
        value->EnglishValue = value->MetricValue = std::stod(text.substr(6));
        pid->SetScriptStatus(ObdiiScriptPid::kScriptSuccess);
    } else if (text == "wait") {
        // The clock has to move here. With time standing still, a scan that waits for its time-out
        // would never end.
        gNow += 10;
        pid->SetScriptStatus(1);
    }
    return static_cast<ObdiiResultCode>(pid->GetScriptStatus());
}

// A PID whose built-in steps count their calls and succeed.
class CountingPid : public ObdiiPid {
public:
    explicit CountingPid(ObdiiLibraryContext* context) : ObdiiPid(context) {}
    // The base step returns kObdiiNotImplemented, so without this override a scan that has no
    // pre-scan script could not succeed.
    ObdiiResultCode DefaultPreScan() override {
        ++preScans;
        return kObdiiSuccess;
    }
    ObdiiResultCode DefaultPostScan() override {
        ++postScans;
        return postScanResult;
    }
    ObdiiResultCode ScanOnce(bool freezeFrame, uint32_t frameNumber) override {
        // Read while the scan runs, because ScanValue clears both again before it returns.
        sawFreezeFrame = IsFreezeFrameScan();
        sawFrameNumber = GetFreezeFrameNumber();
        return ObdiiPid::ScanOnce(freezeFrame, frameNumber);
    }
    int preScans = 0;
    int postScans = 0;
    ObdiiResultCode postScanResult = kObdiiSuccess;
    bool sawFreezeFrame = false;
    uint32_t sawFrameNumber = 0;
};

class PidModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 5000;
        gRuns.clear();
        SetClockSource(&kFakeClock);
        ObdiiSetScriptHost(&host_);
        ObdiiSetPidScriptRunner(&RunFakeScript);
        // Built last: the context takes the host that is installed when it is made.
        context_ = new ObdiiLibraryContext;
    }
    void TearDown() override {
        // Deleted while the host is still installed. The PIDs of a test are locals of its body and
        // are gone by now, so none outlives its context.
        delete context_;
        ObdiiSetPidScriptRunner(nullptr);
        ObdiiSetScriptHost(nullptr);
        SetClockSource(nullptr);
    }

    ModelRecordingHost host_;
    // A pointer and not a plain member, because members are built before SetUp has installed the
    // host.
    ObdiiLibraryContext* context_ = nullptr;
};

// Bytes are given least significant first: {0xF8, 0x1A} is 0x1AF8, or 6904. bitLength can be less
// than the bytes hold, as in the 12-bit case.
ObdiiRawValue Raw(std::vector<uint8_t> bytes, int32_t bitLength) {
    ObdiiRawValue raw = ObdiiRawValueFromBytes(static_cast<uint32_t>(bytes.size()), bytes.data(),
                                               bitLength, ObdiiRawValue::kLeastSignificantFirst);
    // A known time, so the tests can see that scaling carries it over into the value.
    raw.SetTimeStamp(1234);
    return raw;
}

// ---- Scaling by data type ----

struct ScaleCase {
    const char* what;
    uint32_t dataType;
    std::vector<uint8_t> bytes;  // least significant first
    // Decides where the sign is for SNM: 0x0800 in 12 bits has its top bit set and reads as 2048 -
    // 4096 = -2048.
    int32_t bitLength;
    int enumTable;  // 0 none, 1 "Off"/"On", 2 "Off"/"On" and a default
    // For a result other than 0 the columns after this one are not checked; such a case has to
    // leave the value alone.
    ObdiiResultCode result;
    uint32_t valueType;
    double number;
    const char* text;
};

// The 8-byte case is 2 to the power 56, which a double holds exactly, so equality can be asked
// for. The ASCII case shows bytes becoming characters in list order: 0x41, 0x42 gives "AB".
const ScaleCase kScaleCases[] = {
    {"UNM 0xFF", ObdiiPid::kDataTypeUnm, {0xFF}, 8, 0, 0, 1, 255.0, ""},
    {"SNM 0xFF", ObdiiPid::kDataTypeSnm, {0xFF}, 8, 0, 0, 1, -1.0, ""},
    {"UNM two bytes", ObdiiPid::kDataTypeUnm, {0xF8, 0x1A}, 16, 0, 0, 1, 6904.0, ""},
    {"SNM 12 bits", ObdiiPid::kDataTypeSnm, {0x00, 0x08}, 12, 0, 0, 1, -2048.0, ""},
    {"UNM 8 bytes",
     ObdiiPid::kDataTypeUnm,
     {0, 0, 0, 0, 0, 0, 0, 1},
     64,
     0,
     0,
     1,
     72057594037927936.0,
     ""},
    {"ASCII", ObdiiPid::kDataTypeAscii, {0x41, 0x42}, 16, 0, 0, 2, 0.0, "AB"},
    {"ENM listed", ObdiiPid::kDataTypeEnm, {0x01}, 8, 1, 0, 2, 0.0, "On"},
    {"ENM unknown", ObdiiPid::kDataTypeEnm, {0x02}, 8, 1, 0, 2, 0.0, "Unknown ENM Value"},
    {"ENM default", ObdiiPid::kDataTypeEnm, {0x02}, 8, 2, 0, 2, 0.0, "Other"},
    {"BCD", ObdiiPid::kDataTypeBcd, {0x12}, 8, 0, 13, 0, 0.0, ""},
    {"BLN", ObdiiPid::kDataTypeBln, {0x01}, 1, 0, 13, 0, 0.0, ""},
    {"OTHER", ObdiiPid::kDataTypeOther, {0x01}, 8, 0, 13, 0, 0.0, ""},
    {"unknown", ObdiiPid::kDataTypeUnknown, {0x01}, 8, 0, 13, 0, 0.0, ""},
};

TEST_F(PidModelTest, DefaultScaleValueByDataType) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.what);
        ObdiiPid pid(context_);
        pid.SetUniqueId("SAE.TEST");
        pid.SetDataType(c.dataType);
        // Tables 1 and 2 share these two ranges; 2 adds the default, so value 2 gives "Other"
        // instead of "Unknown ENM Value".
        if (c.enumTable >= 1) {
            pid.AddEnumRange(0, 0, "Off");
            pid.AddEnumRange(1, 1, "On");
        }
        if (c.enumTable == 2) pid.SetEnumDefault("Other");
        pid.SetRawValue(Raw(c.bytes, c.bitLength));
        // Stale fields that scaling must replace (or, on failure, leave).
        ObdiiPidValue stale;
        stale.UniqueId = "stale";
        stale.EnglishValue = stale.MetricValue = 7.0;
        stale.EnglishValueString = stale.MetricValueString = "old";
        // A type that scaling does not produce, so that a 9 afterwards means the field was not
        // touched.
        stale.PidValueType = 9;
        pid.SetPidValue(stale);

        // New for each case, so a message from one data type cannot satisfy the check for another.
        LogCapture log(1);
        EXPECT_EQ(c.result, pid.DefaultScaleValue());
        const ObdiiPidValue& value = pid.PidValue();
        if (c.result != kObdiiSuccess) {
            EXPECT_TRUE(log.Contains(
                BaseString::Formatted(
                    "Error: ObdiiPid::DefaultScaleValue() is unimplemented for data type %d.",
                    static_cast<int>(c.dataType))
                    .c_str()));
            // An unsupported type must leave the old value in place, so the caller has to go by
            // the result code and not by the value.
            EXPECT_STREQ("stale", value.UniqueId.c_str());
            EXPECT_EQ(9u, value.PidValueType);
            continue;
        }
        EXPECT_STREQ("SAE.TEST", value.UniqueId.c_str());
        EXPECT_EQ(1234u, value.TimeStamp);
        EXPECT_EQ(c.valueType, value.PidValueType);
        EXPECT_EQ(c.number, value.EnglishValue);
        EXPECT_EQ(c.number, value.MetricValue);
        EXPECT_STREQ(c.text, value.EnglishValueString.c_str());
        EXPECT_STREQ(c.text, value.MetricValueString.c_str());
    }
}

// Bounds are inclusive and the ranges are tried in the order they were added. 0x18 lies in the
// first two and gives "Low"; 0x20 is past 0x1F and reaches the second; 0x0F is below all three.
TEST_F(PidModelTest, EnumerationRangesCompareAsUnsignedAndFirstMatchWins) {
    ObdiiPid pid(context_);
    pid.AddEnumRange(0x10, 0x1F, "Low");
    pid.AddEnumRange(0x18, 0x20, "Shadowed");
    pid.AddEnumRange(0x80000000u, 0xFFFFFFFFu, "High");
    EXPECT_STREQ("Low", pid.LookupEnumString(0x18).c_str());
    EXPECT_STREQ("Shadowed", pid.LookupEnumString(0x20).c_str());
    EXPECT_STREQ("High", pid.LookupEnumString(0x90000000u).c_str());
    EXPECT_STREQ("Unknown ENM Value", pid.LookupEnumString(0x0F).c_str());
    pid.ClearEnum();
    EXPECT_STREQ("Unknown ENM Value", pid.LookupEnumString(0x18).c_str());
}

// ---- Valid ECU list and reset ----

TEST_F(PidModelTest, ValidEcuListKeepsEachAddressOnceWithItsFirstRawValue) {
    ObdiiPid pid(context_);
    pid.AddValidEcu(0x7E8);
    pid.AddValidEcu(0x7E8);
    EXPECT_EQ(1u, pid.GetValidEcuCount());
    // Holds one byte beforehand, so the count of 0 below shows that the look-up replaced it.
    ObdiiRawValue raw = Raw({0x55}, 8);
    ASSERT_TRUE(pid.GetValidEcuRawValue(0x7E8, &raw));
    EXPECT_EQ(0u, raw.GetByteCount());  // added without a value

    pid.AddValidEcuWithRawValue(0x7E9, Raw({0x11}, 8));
    // The address is already listed, so this value is dropped and 0x11 stays.
    pid.AddValidEcuWithRawValue(0x7E9, Raw({0x22}, 8));
    ASSERT_TRUE(pid.GetValidEcuRawValue(0x7E9, &raw));
    EXPECT_EQ(0x11, raw.GetByte(0));
    EXPECT_EQ(0x7E8u, pid.GetValidEcuAddress(0));
    EXPECT_EQ(0x7E9u, pid.GetValidEcuAddress(1));

    pid.RemoveValidEcu(0x7E8);
    pid.RemoveValidEcu(0x123);  // not listed: nothing
    EXPECT_EQ(1u, pid.GetValidEcuCount());
    EXPECT_FALSE(pid.GetValidEcuRawValue(0x7E8, &raw));
    // The later entry moves up into the freed place, so an index is not a lasting name for an ECU.
    EXPECT_EQ(0x7E9u, pid.GetValidEcuAddress(0));
    EXPECT_FALSE(pid.IsSupported());  // the base never is
    EXPECT_FALSE(pid.HasValidEcuList());
}

TEST_F(PidModelTest, NewPidAndResetValueStartFromTheDefaults) {
    ObdiiPid pid(context_);
    EXPECT_EQ(-1, pid.GetParameterId());
    EXPECT_EQ(6u, pid.GetEnglishPrecision());
    EXPECT_EQ(6u, pid.GetMetricPrecision());
    EXPECT_EQ(1u, pid.GetPriority());
    EXPECT_EQ(10, pid.GetScriptStatus());

    // From here to the reset, fields are moved off their starting values, so that the checks below
    // can tell restored from unchanged.
    pid.SetUniqueId("SAE.RPM");
    pid.SetDataId("RPM");
    pid.SetDefaultEnglishPrecision(0);
    pid.SetDefaultMetricPrecision(1);
    pid.SetDefaultPriority(2);
    pid.SetUnitSystem(1);
    pid.SetValidationMode(ObdiiPid::kValidationAggressive);
    pid.AddValidEcu(0x7E8);
    pid.SetRawValue(Raw({1, 2}, 16));
    ObdiiPidValue value;
    value.UniqueId = "SAE.RPM";
    value.DataId = "RPM";
    value.PidValueType = ObdiiPidValue::kTypeText;
    value.EnglishValueString = "x";
    value.TimeStamp = 99;
    pid.SetPidValue(value);
    pid.SetScriptStatus(0);

    pid.ResetValue();
    // The default setters decide what a reset restores: 0, 1 and 2 here, not the 6, 6 and 1 of a
    // new PID.
    EXPECT_EQ(0u, pid.GetEnglishPrecision());
    EXPECT_EQ(1u, pid.GetMetricPrecision());
    EXPECT_EQ(2u, pid.GetPriority());
    EXPECT_EQ(0u, pid.GetUnitSystem());
    EXPECT_EQ(0u, pid.GetValidationMode());
    EXPECT_EQ(0u, pid.GetValidEcuCount());
    EXPECT_EQ(0u, pid.RawValue().GetByteCount());
    EXPECT_TRUE(pid.PidValue().UniqueId.IsEmpty());
    // The data id survives in the value while the unique id is emptied; PrepareValueForScaling is
    // what fills the unique id in.
    EXPECT_STREQ("RPM", pid.PidValue().DataId.c_str());
    EXPECT_EQ(0u, pid.PidValue().PidValueType);
    EXPECT_TRUE(pid.PidValue().EnglishValueString.IsEmpty());
    EXPECT_EQ(0u, pid.PidValue().TimeStamp);
    // Back to the 10 of a new PID, so the 0 of an earlier success does not linger.
    EXPECT_EQ(10, pid.GetScriptStatus());
    EXPECT_STREQ("RPM", pid.GetDataId().c_str());
}

// ---- Built-in steps of the base ----

TEST_F(PidModelTest, BaseStepsAreNotImplemented) {
    struct Step {
        // A pointer to a member function still dispatches virtually, so the test needs a plain
        // ObdiiPid: on a CountingPid the overrides of the first two would run.
        ObdiiResultCode (ObdiiPid::*call)();
        const char* line;
    };
    const Step steps[] = {
        {&ObdiiPid::DefaultPreScan, "Error: ObdiiPid::DefaultPreScan() called!\n"},
        {&ObdiiPid::DefaultPostScan, "Error: ObdiiPid::DefaultPostScan() called!\n"},
        {&ObdiiPid::DefaultPrimaryValidate, "Error: ObdiiPid::DefaultPrimaryValidate() called!\n"},
    };
    ObdiiPid pid(context_);
    for (const Step& step : steps) {
        LogCapture log(3);
        EXPECT_EQ(kObdiiNotImplemented, (pid.*step.call)());
        ASSERT_EQ(1u, log.Lines().size());
        EXPECT_EQ(3u, log.Lines()[0].level);
        EXPECT_EQ(step.line, log.Lines()[0].text);
    }
}

// ---- Scripts ----

TEST_F(PidModelTest, CompileScriptsGoesInKindOrderAndStopsAtTheFirstFailure) {
    ObdiiPid pid(context_);
    pid.SetUniqueId("SAE.RPM");
    pid.SetScriptText(ObdiiScriptPid::kPreScanScript, "status 0");
    pid.SetScriptText(ObdiiScriptPid::kPrimaryValidateScript, "bad validate");
    // Valid, yet not compiled in the first pass: the failing validation script comes before it in
    // kind order.
    pid.SetScriptText(ObdiiScriptPid::kConversionScript, "value 1");
    EXPECT_EQ(kObdiiScriptCompileError, pid.CompileScripts());
    EXPECT_EQ((std::vector<std::string>{"status 0", "bad validate"}), host_.compiled);
    ASSERT_NE(nullptr, pid.GetCompiledScript(ObdiiScriptPid::kPreScanScript));
    EXPECT_EQ("SAE.RPM", pid.GetCompiledScript(ObdiiScriptPid::kPreScanScript)->name);
    EXPECT_EQ(1u, pid.GetCompiledScript(ObdiiScriptPid::kPreScanScript)->firstLine);
    EXPECT_EQ(nullptr, pid.GetCompiledScript(ObdiiScriptPid::kPrimaryValidateScript));
    EXPECT_EQ(nullptr, pid.GetCompiledScript(ObdiiScriptPid::kConversionScript));
    for (auto engine : host_.engines) EXPECT_EQ(ObdiiScriptHost::kPidScriptEngine, engine);

    // Fixed text: the compiled script is not compiled again, the rest now compiles.
    pid.SetScriptText(ObdiiScriptPid::kPrimaryValidateScript, "status 0");
    host_.compiled.clear();
    EXPECT_EQ(kObdiiSuccess, pid.CompileScripts());
    // The "status 0" here is the replaced validation script. The pre-scan script has the same
    // text, so compiling it again would show as a second entry.
    EXPECT_EQ((std::vector<std::string>{"status 0", "value 1"}), host_.compiled);
}

// Scripts are owned by the PID, so leaving the scope must release both, in kind order.
TEST_F(PidModelTest, DestroyingAPidReleasesEveryCompiledScript) {
    {
        ObdiiPid pid(context_);
        pid.SetScriptText(ObdiiScriptPid::kPreScanScript, "status 0");
        pid.SetScriptText(ObdiiScriptPid::kConversionScript, "value 2");
        ASSERT_EQ(kObdiiSuccess, pid.CompileScripts());
    }
    EXPECT_EQ((std::vector<std::string>{"status 0", "value 2"}), host_.released);
}

TEST_F(PidModelTest, EachStepRunsItsScriptOrElseTheBuiltInStep) {
    CountingPid pid(context_);
    pid.SetDataType(ObdiiPid::kDataTypeUnm);
    pid.SetRawValue(Raw({0x10}, 8));
    // No scripts: the built-in steps.
    EXPECT_EQ(kObdiiSuccess, pid.PreScan());
    EXPECT_EQ(kObdiiSuccess, pid.PostScan());
    EXPECT_EQ(kObdiiSuccess, pid.ScaleValue());
    EXPECT_EQ(16.0, pid.PidValue().EnglishValue);
    EXPECT_EQ(1, pid.preScans);
    EXPECT_EQ(1, pid.postScans);
    EXPECT_TRUE(gRuns.empty());

    // Scripts replace them; their status is the result.
    pid.SetScriptText(ObdiiScriptPid::kPreScanScript, "status 0");
    pid.SetScriptText(ObdiiScriptPid::kPostScanScript, "status 203");
    pid.SetScriptText(ObdiiScriptPid::kSecondaryValidateScript, "status 10");
    pid.SetScriptText(ObdiiScriptPid::kConversionScript, "value 42.5");
    // Setting a text does not compile it; this has to run before the steps when they are called
    // one at a time.
    ASSERT_EQ(kObdiiSuccess, pid.CompileScripts());
    EXPECT_EQ(kObdiiSuccess, pid.PreScan());
    EXPECT_EQ(kObdiiGeneralResponse, pid.PostScan());
    EXPECT_EQ(kObdiiSuccess, pid.ScaleValue());
    pid.SecondaryValidate();
    EXPECT_EQ(42.5, pid.PidValue().EnglishValue);
    // Still 1: a script replaces the built-in step and does not run beside it.
    EXPECT_EQ(1, pid.preScans);
    EXPECT_EQ(1, pid.postScans);
    EXPECT_EQ((std::vector<std::string>{"status 0", "status 203", "value 42.5", "status 10"}),
              gRuns);
}

TEST_F(PidModelTest, AStepWhoseScriptDidNotCompileFailsInsteadOfFallingBack) {
    CountingPid pid(context_);
    pid.SetDataType(ObdiiPid::kDataTypeUnm);
    pid.SetRawValue(Raw({0x10}, 8));
    pid.SetScriptText(ObdiiScriptPid::kPreScanScript, "bad");
    pid.SetScriptText(ObdiiScriptPid::kConversionScript, "bad conversion");
    // Compilation stops at the pre-scan script, so the conversion script is not even tried.
    // ScaleValue fails all the same: text without a compiled script is enough, and the 16 that the
    // raw value would give is not used.
    EXPECT_EQ(kObdiiScriptCompileError, pid.CompileScripts());
    EXPECT_EQ(kObdiiScriptCompileError, pid.PreScan());
    EXPECT_EQ(kObdiiScriptCompileError, pid.ScaleValue());
    EXPECT_EQ(0, pid.preScans);
    EXPECT_EQ(0u, pid.PidValue().PidValueType);  // the raw number was not passed off as a value
}

TEST_F(PidModelTest, RunningAScriptWithoutARunnerFailsWith407) {
    // Compiling needs the host and running needs the runner, so with the runner alone removed the
    // script compiles and then fails to run.
    ObdiiSetPidScriptRunner(nullptr);
    ObdiiPid pid(context_);
    pid.SetScriptText(ObdiiScriptPid::kConversionScript, "value 1");
    ASSERT_EQ(kObdiiSuccess, pid.CompileScripts());
    LogCapture log(1);
    EXPECT_EQ(kObdiiScriptExecuteError, pid.ScaleValue());
    EXPECT_TRUE(log.Contains("Script failed: No script engine is available."));
}

TEST_F(PidModelTest, WithoutAScriptEngineNoScriptCompiles) {
    ObdiiSetScriptHost(nullptr);
    // context_ already holds the recording host, so this test needs another context, made after
    // the host is removed.
    ObdiiLibraryContext plain;
    ObdiiPid pid(&plain);
    EXPECT_EQ(kObdiiSuccess, pid.CompileScripts());  // nothing to compile
    pid.SetScriptText(ObdiiScriptPid::kPostScanScript, "status 0");
    EXPECT_EQ(kObdiiScriptCompileError, pid.CompileScripts());
}

// ---- Synchronous scans ----

TEST_F(PidModelTest, ScanOnceRunsThePipelineAndTimesOutWith1) {
    CountingPid pid(context_);
    pid.SetScriptText(ObdiiScriptPid::kConversionScript, "value 3");
    // No CompileScripts call before this: ScanOnce compiles by itself, then runs pre-scan,
    // post-scan and conversion.
    EXPECT_EQ(kObdiiSuccess, pid.ScanOnce(false, 0));
    EXPECT_EQ(3.0, pid.PidValue().EnglishValue);
    EXPECT_EQ(1, pid.preScans);

    // A post-scan that never gets its response: called again until the response time-out.
    ASSERT_EQ(kObdiiSuccess,
              context_->GetOptions()->SetOptionValue(ObdiiOptions::kResponseTimeout, 100));
    CountingPid waiting(context_);
    waiting.SetScriptText(ObdiiScriptPid::kPostScanScript, "wait");
    gRuns.clear();
    const int64_t start = gNow;
    EXPECT_EQ(kObdiiMoreProcessing, waiting.ScanOnce(false, 0));
    EXPECT_EQ(10u, gRuns.size());  // 10 ms per call, 100 ms time-out
    // Ten calls at 10 ms reach the time-out exactly, with no extra time added between the calls.
    EXPECT_EQ(start + 100, gNow);

    // A post-scan error ends the scan with that error, before scaling.
    CountingPid failing(context_);
    // The conversion script would log a run, so the empty gRuns below shows that scaling was not
    // reached.
    failing.postScanResult = kObdiiGeneralResponse;
    failing.SetScriptText(ObdiiScriptPid::kConversionScript, "value 9");
    gRuns.clear();
    EXPECT_EQ(kObdiiGeneralResponse, failing.ScanOnce(false, 0));
    EXPECT_TRUE(gRuns.empty());

    // A script that does not compile ends the scan before anything is sent.
    CountingPid broken(context_);
    broken.SetScriptText(ObdiiScriptPid::kConversionScript, "bad");
    EXPECT_EQ(kObdiiScriptCompileError, broken.ScanOnce(false, 0));
    EXPECT_EQ(0, broken.preScans);
}

TEST_F(PidModelTest, FreezeFrameScansAreForDatabasePidsOnly) {
    struct Case {
        uint32_t type;
        ObdiiResultCode result;
    };
    // 99 and 201 sit just outside the accepted types, 100 and 200 on the edges, so an off-by-one
    // in either bound fails the test.
    const Case cases[] = {
        {ObdiiPid::kParameterTypeScript, kObdiiNotObdiiParameter},
        {ObdiiPid::kParameterTypePlugin, kObdiiNotObdiiParameter},
        {ObdiiPid::kParameterTypeAuxLm1, kObdiiNotObdiiParameter},
        {99, kObdiiNotObdiiParameter},
        {100, kObdiiSuccess},
        {200, kObdiiSuccess},
        {201, kObdiiNotObdiiParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CountingPid pid(context_);
        pid.SetParameterType(c.type);
        // Needed for the accepted cases: with no conversion script, scaling an unknown data type
        // would turn the result into an error.
        pid.SetDataType(ObdiiPid::kDataTypeUnm);
        EXPECT_EQ(c.result, pid.ScanValue(true, 2));
        if (c.result == kObdiiNotObdiiParameter) {
            EXPECT_EQ(0, pid.preScans);  // nothing was sent
            continue;
        }
        EXPECT_TRUE(pid.sawFreezeFrame);
        EXPECT_EQ(2u, pid.sawFrameNumber);
        EXPECT_FALSE(pid.IsFreezeFrameScan());  // cleared again
        EXPECT_EQ(0u, pid.GetFreezeFrameNumber());
    }
    // Without the flag any PID scans.
    CountingPid plugin(context_);
    plugin.SetParameterType(ObdiiPid::kParameterTypePlugin);
    plugin.SetDataType(ObdiiPid::kDataTypeUnm);
    EXPECT_EQ(kObdiiSuccess, plugin.ScanValue(false, 0));
    EXPECT_FALSE(plugin.sawFreezeFrame);
}

TEST_F(PidModelTest, PrepareValueForScalingStartsFromAnEmptyValue) {
    ObdiiPid pid(context_);
    pid.SetUniqueId("SAE.VSS");
    pid.SetRawValue(Raw({1}, 8));
    ObdiiPidValue stale;
    stale.PidValueType = ObdiiPidValue::kTypeText;
    stale.EnglishValue = 5;
    stale.EnglishValueString = "x";
    stale.MetricValueString = "y";
    pid.SetPidValue(stale);
    pid.PrepareValueForScaling();
    const ObdiiPidValue& value = pid.PidValue();
    EXPECT_STREQ("SAE.VSS", value.UniqueId.c_str());
    EXPECT_EQ(0u, value.PidValueType);
    EXPECT_EQ(0.0, value.EnglishValue);
    EXPECT_TRUE(value.EnglishValueString.IsEmpty());
    EXPECT_TRUE(value.MetricValueString.IsEmpty());
    EXPECT_EQ(1234u, value.TimeStamp);
}

// ---- Thermocouple ----

TEST(ThermocoupleTest, TypeKInversePolynomialAndItsRanges) {
    struct Case {
        double millivolts;
        double celsius;
        // 0.0 demands an exact match, which suits the out-of-range answer -9999.9 because it is a
        // fixed number and not a computed one.
        double tolerance;
    };
    // Reference points of the type K table: -200, 100, 500 and 1000 degrees. The table's mV
    // are rounded to 1 uV, which at -200 degrees (16 uV per degree) is worth 0.07 degrees.
    const Case cases[] = {
        {0.0, 0.0, 0.0},       {4.096, 100.0, 0.06}, {20.644, 500.0, 0.06},  {41.276, 1000.0, 0.06},
        {-5.891, -200.0, 0.1}, {-1.0, -25.8, 0.1},   {54.886, -9999.9, 0.0}, {60.0, -9999.9, 0.0},
        {-5.9, -9999.9, 0.0},  {NAN, -9999.9, 0.0},
    };
    // The lower end is tested from both sides (-5.891 converts, -5.9 does not), while 54.886
    // itself is already out of range. NAN is neither below nor above any limit, so a plain
    // below-or-above check would let it through to the polynomial.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.millivolts);
        EXPECT_NEAR(c.celsius, ThermocoupleMillivoltsToCelsius(c.millivolts), c.tolerance);
    }
}

// ---- PID info ----

TEST(PidInfoTest, TextsAreCutToTheFieldWithoutSplittingACharacter) {
    ObdiiPidInfo info;
    // Longer than the field: 127 characters are kept and the last byte goes to the terminator.
    const std::string longName(200, 'n');
    ObdiiCopyPidInfoText(info.Name, ObdiiPidInfo::kNameSize, longName.c_str());
    EXPECT_EQ(std::string(127, 'n'), info.Name);
    // The literal is split because a hex escape takes all the hex digits that follow: \xB0F would
    // be read as one escape.
    ObdiiCopyPidInfoText(info.EnglishUnits, ObdiiPidInfo::kUnitsSize,
                         "\xC2\xB0"
                         "F");
    EXPECT_STREQ("\xC2\xB0"
                 "F",
                 info.EnglishUnits);
    // 14 ASCII bytes then a two-byte character: the character does not fit in 15 bytes.
    ObdiiCopyPidInfoText(info.MetricUnits, ObdiiPidInfo::kUnitsSize,
                         "abcdefghijklmn\xC2\xB0"
                         "C");
    EXPECT_STREQ("abcdefghijklmn", info.MetricUnits);
    // A null source is allowed and gives an empty field.
    ObdiiCopyPidInfoText(info.Category, ObdiiPidInfo::kCategorySize, nullptr);
    EXPECT_STREQ("", info.Category);
}

}  // namespace
