// User script PIDs and the public script API: the facade's test and add requests, the PID's
// compile, run, required-PID and test steps with their result codes and texts, the API's
// argument rules, what its functions ask of callback slot 4 and what they make of the answers,
// the Obdii.PidState store, and the trace of a script PID record.
#include "script/obdii_pid_script.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "script/obdii_public_script_context.h"
#include "script/script_engine_host.h"
#include "tests/script/script_fixture.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Callback slot 4: every request is recorded; answers come from a table by kind and unique id.

struct DataRequest {
    // The code of what is asked; the tests name it through the kRequest constants of
    // ObdiiPublicScriptContext.
    int32_t kind;
    std::string uniqueId;
    int32_t frame;
    // Lets gtest compare whole request lists, so a repeated, missing or reordered request fails a
    // test as much as a wrong one.
    bool operator==(const DataRequest& o) const {
        return kind == o.kind && uniqueId == o.uniqueId && frame == o.frame;
    }
};

// The kind says which of the other fields the API is to read: 1 the integer, 2 the number, 3 the
// text. The callback hands over all of them, so a test can see that the unselected ones are
// ignored.
struct DataAnswer {
    uint32_t kind;
    int32_t integer;
    double number;
    std::string text;
};

// Both tables are shared by all tests of the file and emptied in SetUp. Tests that loop over cases
// also clear the requests between cases.
std::vector<DataRequest> gRequests;
std::map<std::pair<int32_t, std::string>, DataAnswer> gAnswers;

// The request is recorded before the lookup, so unanswered ones are seen too. Returning 0 means no
// answer and leaves the outputs untouched.
int32_t OnScriptData(int32_t kind, const BaseString* uniqueId, int32_t frame, uint32_t* answerKind,
                     int32_t* integer, double* number, BaseString* text) {
    gRequests.push_back({kind, uniqueId->c_str(), frame});
    // The key compares the id exactly, letter case included, so an answer is found when the API
    // passes the id on as the script wrote it.
    auto found = gAnswers.find({kind, uniqueId->c_str()});
    if (found == gAnswers.end()) return 0;
    *answerKind = found->second.kind;
    *integer = found->second.integer;
    *number = found->second.number;
    text->AssignText(found->second.text.c_str());
    return 1;
}

// Follows either the printed values or an engine report, hence the blank line at its front. It is
// an array, so sizeof less one gives its length without the terminator.
const char kWarning[] =
    "\n\nWARNING: Failed to find required PIDs for this script! Are you implementing the "
    "GetRequiredPids() function?";
const char kEnglishNotSet[] = "User script error: Script did not set PID English value!";
const char kMetricNotSet[] = "User script error: Script did not set PID Metric value!";
// Makes a script that the required-PID check accepts.
const char kWithRequiredPids[] = "function GetRequiredPids() {}\n";

struct Outcome {
    ObdiiResultCode result;
    std::string text;
};

// One facade, and so one pair of script engines, for every test of the file.
class ScriptPidTest : public ::testing::Test {
protected:
    // The host is installed before the facade is created. Initialize's result is kept and asserted
    // in SetUp, so a failure there keeps every test from running its body.
    static void SetUpTestSuite() {
        InstallScriptEngineHost();
        api_ = new ObdiiInternalAPI;
        initialized_ = api_->Initialize("EN");
        api_->SetCallback(ObdiiEventCallbacks::kRequestScriptData, &OnScriptData);
    }
    // The facade is deleted while the host is still installed; the host is taken out afterwards.
    static void TearDownTestSuite() {
        delete api_;
        api_ = nullptr;
        ObdiiSetScriptHost(nullptr);
    }

    // Clears the callback tables but not the parameter set of the shared facade. A test that adds
    // script PIDs has to remove them itself, since TestRequestTable expects an empty set.
    void SetUp() override {
        ASSERT_EQ(kObdiiSuccess, initialized_);
        gRequests.clear();
        gAnswers.clear();
    }

    ObdiiLibraryContext* Library() { return api_->GetContext(); }

    // Through the facade's test request: the testing flag is up.
    Outcome Test(const std::string& script) {
        // The id SCRIPT.T appears in the engine's reports and log lines, so the tests below expect
        // it there. The text holds the printed values on success and the error otherwise.
        BaseString text;
        const ObdiiResultCode result =
            api_->ParameterTestPidScript(ScriptPidInfo("SCRIPT.T", script.c_str()), &text);
        return {result, text.c_str()};
    }

    // One run as a frame's scaling makes it, on a compiled PID of the test's own.
    Outcome Run(ObdiiPidScript* pid) {
        // CompileScript keeps an existing script, so a PID can be run repeatedly. Unlike Test,
        // this leaves the testing flag down: unanswered requests then give null instead of 0, and
        // no required-PID check follows the run.
        BaseString text;
        EXPECT_EQ(kObdiiSuccess, pid->CompileScript(&text)) << text.c_str();
        const ObdiiResultCode result = pid->RunPublicScript(pid->GetScript(), &text, nullptr);
        return {result, text.c_str()};
    }

    // The English text a run makes of "Obdii.PidValue.English = String(<expression>)".
    std::string Evaluate(const std::string& expression) {
        // A new PID for each expression, so nothing stored by an earlier one is visible.
        ObdiiPidScript pid(Library(), ScriptPidInfo("SCRIPT.E", ""));
        return EvaluateOn(&pid, expression);
    }
    // The expression is evaluated into v before the value is written, so it may itself write to
    // Obdii.PidValue without spoiling the result. It stands as one argument of String(), which is
    // why comma expressions need their own parentheses: String(a, b) would convert a alone. Metric
    // is set to 0 because a run that leaves it out fails.
    std::string EvaluateOn(ObdiiPidScript* pid, const std::string& expression) {
        const std::string script = "var v = String(" + expression +
                                   "); Obdii.PidValue.English = v; Obdii.PidValue.Metric = 0;";
        // This second PID just compiles the script. It takes the same id, so error reports name
        // the PID under test, and it stays alive while its script runs on the other one.
        ObdiiPidScript run(Library(), ScriptPidInfo(pid->GetUniqueId().c_str(), script.c_str()));
        // The store belongs to the PID given: run the script as that PID's.
        BaseString text;
        EXPECT_EQ(kObdiiSuccess, run.CompileScript(&text)) << text.c_str();
        const ObdiiResultCode result = pid->RunPublicScript(run.GetScript(), &text, nullptr);
        EXPECT_EQ(kObdiiSuccess, result) << expression << ": " << text.c_str();
        return pid->GetPidValue()->EnglishValueString.c_str();
    }

    // Returns the lines in order, so comparing the whole vector also shows that nothing else was
    // logged at that level.
    std::vector<std::string> LinesOfLevel(uint32_t level) const {
        std::vector<std::string> out;
        for (const LogLine& line : log_.Lines())
            if (line.level == level) out.push_back(line.text);
        return out;
    }

    // Static, because it outlives the fixture object that gtest creates for each test. The log
    // capture is an ordinary member and so starts afresh each time.
    static ObdiiInternalAPI* api_;
    static ObdiiResultCode initialized_;
    ScriptLogCapture log_;
};

ObdiiInternalAPI* ScriptPidTest::api_ = nullptr;
ObdiiResultCode ScriptPidTest::initialized_ = 99;

// ---------------------------------------------------------------------------------------------
// The test request: result codes and the texts the script editor shows.

struct TestCase {
    // One row of the table: the script, and the exact code and text the test request must give
    // back.
    const char* name;
    std::string script;
    ObdiiResultCode result;
    std::string text;
    // Left out in most rows, which then require that the script asked slot 4 for nothing.
    std::vector<DataRequest> requests = {};  // what slot 4 was asked
};

// Runs each script through the facade as the editor does. A missing value is an error with its own
// code, while a missing or failing GetRequiredPids leaves the code at success and adds the warning
// to the text.
TEST_F(ScriptPidTest, TestRequestTable) {
    // Sets both values but has no GetRequiredPids, so each row using it as it stands ends with the
    // warning.
    const std::string both = "Obdii.PidValue.English = 1; Obdii.PidValue.Metric = 2;";
    // With neither value set the English one is reported, so it is checked first. Numbers are
    // printed as JavaScript writes them: 1e21 becomes 1e+21. The empty script stops before it
    // runs, so its text has neither values nor a warning.
    const TestCase cases[] = {
        {"English only", kWithRequiredPids + std::string("Obdii.PidValue.English = 1;"),
         kObdiiMetricValueNotSet, kMetricNotSet},
        {"Metric only", kWithRequiredPids + std::string("Obdii.PidValue.Metric = 1;"),
         kObdiiEnglishValueNotSet, kEnglishNotSet},
        {"neither", kWithRequiredPids + std::string("var x = 1;"), kObdiiEnglishValueNotSet,
         kEnglishNotSet},
        // No log answers in a test: the speed reads 0. The script runs once: the required-PID
        // check calls GetRequiredPids in the run's scope without running it again.
        {"default script",
         kDefaultPidScriptText,
         kObdiiSuccess,
         "PidValue.English = 0\nPidValue.Metric = 0",
         {{ObdiiPublicScriptContext::kRequestValueEnglish, "SAE.RPM",
           ObdiiPublicScriptContext::kCurrentFrameIndex}}},
        {"numbers",
         kWithRequiredPids + std::string("Obdii.PidValue.English = 2.5;"
                                         "Obdii.PidValue.Metric = 1e21;"),
         kObdiiSuccess, "PidValue.English = 2.5\nPidValue.Metric = 1e+21"},
        {"texts",
         kWithRequiredPids + std::string("Obdii.PidValue.English = 'open';"
                                         "Obdii.PidValue.Metric = 'shut';"),
         kObdiiSuccess, "PidValue.English = open\nPidValue.Metric = shut"},
        // The last write decides the type: the English number was emptied by the text.
        {"number then text",
         kWithRequiredPids + std::string("Obdii.PidValue.English = 4;"
                                         "Obdii.PidValue.Metric = 'x';"),
         kObdiiSuccess, "PidValue.English = \nPidValue.Metric = x"},
        {"no GetRequiredPids", both, kObdiiSuccess,
         "PidValue.English = 1\nPidValue.Metric = 2" + std::string(kWarning)},
        // The check is for the exact word; the call then finds no such function.
        {"word in a comment", "// GetRequiredPids\n" + both, kObdiiSuccess,
         "PidValue.English = 1\nPidValue.Metric = 2" + std::string(kWarning)},
        {"other letter case", "function getrequiredpids() {}\n" + both, kObdiiSuccess,
         "PidValue.English = 1\nPidValue.Metric = 2" + std::string(kWarning)},
        {"GetRequiredPids throws", "function GetRequiredPids() { throw 'no'; }\n" + both,
         kObdiiSuccess, "PidValue.English = 1\nPidValue.Metric = 2" + std::string(kWarning)},
        {"empty", "", kObdiiScriptEmpty, "Error: script is empty!"},
    };
    for (const TestCase& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        // SetUp clears this once per test, not per row; without it the default script's request
        // would show up in the following rows.
        gRequests.clear();
        const Outcome got = Test(c.script);
        EXPECT_EQ(c.result, got.result);
        EXPECT_EQ(c.text, got.text);
        // Compares the whole list, so a second run of the default script would appear as a second
        // request for SAE.RPM.
        EXPECT_EQ(c.requests, gRequests);
        // These two failures are logged at level 1 with the same text that the caller gets.
        if (c.result == kObdiiEnglishValueNotSet || c.result == kObdiiMetricValueNotSet) {
            EXPECT_TRUE(log_.Contains(1, c.text));
        }
    }
    // A test PID is never added to the parameter set.
    EXPECT_EQ(0u, api_->GetParameterCount());
}

// The warning in the text is the same in both cases, but the log tells them apart: a script
// without the word gets the "does not implement" line, and a function that throws gets the
// engine's report.
TEST_F(ScriptPidTest, LoggedLinesOfTheRequiredPidCheck) {
    Test("function getrequiredpids() {}\nObdii.PidValue.English = 1; Obdii.PidValue.Metric = 1;");
    EXPECT_TRUE(log_.Contains(
        1, "User script SCRIPT.T does not implement the GetRequiredPids() function!"));
    // Removes the first script's line, so the count of level 1 lines below belongs to the second
    // script.
    log_.Clear();
    Test("function GetRequiredPids() { throw 'no'; }\n"
         "Obdii.PidValue.English = 1; Obdii.PidValue.Metric = 1;");
    const std::vector<std::string> level1 = LinesOfLevel(1);
    // Exactly one line: the failure of the call is reported once, without the "does not implement"
    // message beside it.
    ASSERT_EQ(1u, level1.size());
    // The report opens with the PID's id and the line of the throw. The thrown text 'no' is looked
    // for separately, so the engine's wording between them stays open.
    EXPECT_EQ(0u, level1[0].find("User script failed: SCRIPT.T(1) : EXCEPTION ")) << level1[0];
    EXPECT_NE(std::string::npos, level1[0].find("no")) << level1[0];
}

// A run that fails still leaves its functions in the scope; the check calls GetRequiredPids
// there, without running the script again.
TEST_F(ScriptPidTest, FailingRunStillAsksGetRequiredPidsInTheSameScope) {
    // The script counts its runs in the store and prints the count from GetRequiredPids. A second
    // run made for the check would find 1 in the store and print runs=2.
    const Outcome failed = Test(
        "var runs = (Obdii.PidState.IsDataValueSet('r') ? Obdii.PidState.GetDataValue('r') : 0)"
        " + 1;\n"
        "Obdii.PidState.SetDataValue('r', runs);\n"
        "function GetRequiredPids() { Obdii.ConsolePrint('runs=', runs); }\n"
        "null.x;\n");
    EXPECT_EQ(kObdiiScriptExecuteError, failed.result);
    // The fourth source line is null.x; each of the three statements before it ends with a
    // newline.
    EXPECT_EQ(0u, failed.text.find("SCRIPT.T(4) : EXCEPTION ")) << failed.text;
    // The function was found and returned normally, so no warning is added although the run itself
    // failed.
    EXPECT_EQ(std::string::npos, failed.text.find("WARNING")) << failed.text;
    EXPECT_TRUE(log_.Contains(1, "Script Output: runs=1"));
    EXPECT_TRUE(log_.Contains(1, "User script failed: " + failed.text));

    // A function assigned after the failure does not exist yet: the warning follows the
    // engine's report.
    log_.Clear();
    const Outcome late = Test("throw 'early';\nvar GetRequiredPids = function() {};\n");
    EXPECT_EQ(kObdiiScriptExecuteError, late.result);
    // Makes sure the text is longer than the warning, so the subtraction in the substr below
    // cannot wrap and an engine report is left in front.
    ASSERT_GT(late.text.size(), sizeof kWarning - 1);
    EXPECT_EQ(0u, late.text.find("SCRIPT.T(1) : EXCEPTION ")) << late.text;
    EXPECT_EQ(kWarning, late.text.substr(late.text.size() - (sizeof kWarning - 1)));
}

// Compares the test request's text with the engine's own, so the engine's exact wording need not
// be written down here.
TEST_F(ScriptPidTest, CompileErrorsCarryTheEnginesText) {
    const char* source = "var a = 1;\nvar b = +;\n";
    // The engine's own report of the same source, compiled directly.
    ScriptObject* script = nullptr;
    // Filled by the direct compile and used as the expected text. The name and the first line
    // number passed with it must match those the PID uses, or the two reports would differ.
    BaseString engineText;
    ASSERT_EQ(kObdiiScriptCompileError,
              ObdiiCompileScript(Library(), ObdiiScriptHost::kPublicScriptEngine, source,
                                 "SCRIPT.T", 1, &script, &engineText));
    // The error sits on the second source line. Checking this first shows that the text used for
    // the comparison below is a real report and not an empty one.
    ASSERT_EQ(0u, std::string(engineText.c_str()).find("SCRIPT.T(2) : ERROR "))
        << engineText.c_str();

    log_.Clear();
    const Outcome got = Test(source);
    EXPECT_EQ(kObdiiScriptCompileError, got.result);
    EXPECT_EQ(std::string(engineText.c_str()), got.text);
    EXPECT_TRUE(log_.Contains(3, "ObdiiPidScript::CompileScript() Script Error = " + got.text));

    log_.Clear();
    // An empty script has its own result code and log line and does not reach the engine as a
    // syntax error.
    EXPECT_EQ(kObdiiScriptEmpty, Test("").result);
    EXPECT_TRUE(log_.Contains(3, "ObdiiPidScript::CompileScript() Script is empty!"));
}

// Drives the PID's steps directly, without the facade, to fix what each one does before, during
// and after the first compile.
TEST_F(ScriptPidTest, CompiledOnceAndStepsWithoutAScript) {
    ObdiiPidScript pid(Library(), ScriptPidInfo("SCRIPT.ONCE"));
    // The old content makes it visible that the failing run replaces the text.
    BaseString text("stale");
    // Nothing to run or ask before the compile.
    EXPECT_EQ(nullptr, pid.GetScript());
    EXPECT_EQ(kObdiiScriptEmpty, pid.RunPublicScript(nullptr, &text, nullptr));
    EXPECT_STREQ("Script is NULL", text.c_str());
    EXPECT_TRUE(log_.Contains(3, "ObdiiPidScript::RunPublicScript() pScript is NULL!"));
    // The same result code as for an empty script, but the log line names the step that was
    // refused.
    EXPECT_EQ(kObdiiScriptEmpty, pid.FindRequiredPids(nullptr));
    EXPECT_TRUE(log_.Contains(3, "ObdiiPidScript::FindRequiredPids() pScript is NULL!"));

    ASSERT_EQ(kObdiiSuccess, pid.CompileScript(&text));
    // Kept to compare the pointer: a second compile succeeds and leaves the same object in place,
    // so a pointer taken earlier still refers to the PID's script.
    ScriptObject* first = pid.GetScript();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(kObdiiSuccess, pid.CompileScript(&text));
    EXPECT_EQ(first, pid.GetScript());

    // Without a scope, the check runs the script in a fresh one, then asks.
    EXPECT_EQ(kObdiiSuccess, pid.FindRequiredPids(nullptr));
    // The default script asks for the engine speed, so one id is expected.
    ASSERT_EQ(1u, pid.GetRequiredPids().Count());
    EXPECT_STREQ("SAE.RPM", pid.GetRequiredPids().Item(0)->c_str());
    // The list is filled afresh each time.
    EXPECT_EQ(kObdiiSuccess, pid.FindRequiredPids(nullptr));
    // Still one id after the second search; appending to the old list would make it two.
    EXPECT_EQ(1u, pid.GetRequiredPids().Count());
    // The flag belongs to the facade's test request and stays down on a PID that is used directly.
    EXPECT_FALSE(pid.IsTesting());
}

// ---------------------------------------------------------------------------------------------
// The API's argument rules: each wrong call stops the script at once with its level-1 text (or
// without one), the run fails with 407 and an empty error text.

struct PidScriptStopCase {
    // A statement to run first, and the level 1 line it must leave.
    const char* script;
    const char* text;  // empty: the script stops without a line
};

// The number of arguments is checked before their types, and nothing is converted: '1', 1.5, true
// and null are all refused as a frame number. TracePrint and DebugPrint stop the script without a
// line of their own. A write by name reports the property's id, so CurrentFrame gives 2.
const PidScriptStopCase kPidScriptStopCases[] = {
    {"Obdii.ConsolePrint()", "Script Error: Obdii.ConsolePrint() needs at least one parameter!"},
    {"Obdii.TracePrint()", ""},
    {"Obdii.DebugPrint()", ""},
    {"Obdii.GetCurrentTime(1)",
     "Script Error: Obdii.GetCurrentTime() does not take any parameters!"},
    {"Obdii.GetPidValueEnglish()",
     "Script Error: Obdii.GetPidValueEnglish() needs at least one parameter!"},
    {"Obdii.GetPidValueEnglish('a', 1, 2)",
     "Script Error: Obdii.GetPidValueEnglish() only takes max two parameters!"},
    {"Obdii.GetPidValueEnglish(1)",
     "Script Error: Obdii.GetPidValueEnglish() must take a string for the first parameter!"},
    {"Obdii.GetPidValueEnglish('a', '1')",
     "Script Error: Obdii.GetPidValueEnglish() must take an integer for the second parameter!"},
    {"Obdii.GetPidValueEnglish('a', 1.5)",
     "Script Error: Obdii.GetPidValueEnglish() must take an integer for the second parameter!"},
    {"Obdii.GetPidValueMetric()",
     "Script Error: Obdii.GetPidValueMetric() needs at least one parameter!"},
    {"Obdii.GetPidValueMetric('a', 1, 2)",
     "Script Error: Obdii.GetPidValueMetric() only takes max two parameters!"},
    {"Obdii.GetPidValueMetric(null)",
     "Script Error: Obdii.GetPidValueMetric() must take a string for the first parameter!"},
    {"Obdii.GetPidValueMetric('a', true)",
     "Script Error: Obdii.GetPidValueMetric() must take an integer for the second parameter!"},
    {"Obdii.GetPidTimeStamp()",
     "Script Error: Obdii.GetPidTimeStamp() needs at least one parameter!"},
    {"Obdii.GetPidTimeStamp('a', 1, 2)",
     "Script Error: Obdii.GetPidTimeStamp() only takes max two parameters!"},
    {"Obdii.GetPidTimeStamp({})",
     "Script Error: Obdii.GetPidTimeStamp() must take a string for the first parameter!"},
    {"Obdii.GetPidTimeStamp('a', null)",
     "Script Error: Obdii.GetPidTimeStamp() must take an integer for the second parameter!"},
    {"Obdii.GetPidMinValueEnglish()",
     "Script Error: Obdii.GetPidMinValueEnglish() needs one string parameter!"},
    {"Obdii.GetPidMinValueEnglish('a', 1)",
     "Script Error: Obdii.GetPidMinValueEnglish() needs one string parameter!"},
    {"Obdii.GetPidMinValueMetric(1)",
     "Script Error: Obdii.GetPidMinValueMetric() needs one string parameter!"},
    {"Obdii.GetPidMaxValueEnglish(2)",
     "Script Error: Obdii.GetPidMaxValueEnglish() needs one string parameter!"},
    {"Obdii.GetPidMaxValueMetric()",
     "Script Error: Obdii.GetPidMaxValueMetric() needs one string parameter!"},
    {"Obdii.GetPidAverageValueEnglish('a', 'b')",
     "Script Error: Obdii.GetPidAverageValueEnglish() needs one string parameter!"},
    {"Obdii.GetPidAverageValueMetric(false)",
     "Script Error: Obdii.GetPidAverageValueMetric() needs one string parameter!"},
    {"Obdii.AddRequiredPid()", "Script Error: Obdii.AddRequiredPid() needs one string parameter!"},
    {"Obdii.AddRequiredPid(7)", "Script Error: Obdii.AddRequiredPid() needs one string parameter!"},
    {"Obdii.AddRequiredPid('a', 'b')",
     "Script Error: Obdii.AddRequiredPid() needs one string parameter!"},
    {"Obdii.PidState.SetDataValue('a')",
     "Script Error: Obdii.PidState.SetDataValue() requires exactly two parameters!"},
    {"Obdii.PidState.SetDataValue('a', 1, 2)",
     "Script Error: Obdii.PidState.SetDataValue() requires exactly two parameters!"},
    {"Obdii.PidState.SetDataValue(1, 2)",
     "Script Error: Obdii.PidState.SetDataValue() must take a string for the first parameter!"},
    {"Obdii.PidState.SetDataValue('a', true)",
     "Script Error: Obdii.PidState.SetDataValue() must take a string or a number for the second "
     "parameter!"},
    {"Obdii.PidState.SetDataValue('a', null)",
     "Script Error: Obdii.PidState.SetDataValue() must take a string or a number for the second "
     "parameter!"},
    {"Obdii.PidState.GetDataValue()",
     "Script Error: Obdii.PidState.GetDataValue() requires exactly one string parameter!"},
    {"Obdii.PidState.GetDataValue(1)",
     "Script Error: Obdii.PidState.GetDataValue() requires exactly one string parameter!"},
    {"Obdii.PidState.IsDataValueSet()",
     "Script Error: Obdii.PidState.IsDataValueSet() requires exactly one string parameter!"},
    {"Obdii.PidState.IsDataValueSet('a', 'b')",
     "Script Error: Obdii.PidState.IsDataValueSet() requires exactly one string parameter!"},
    // Integer property ids: the declared ones read, every other one stops the script, and so
    // does any write of the current frame.
    {"var x = Obdii[3]", "ERROR: (Obdii) Invalid property id: 3"},
    {"var x = Obdii[0]", "ERROR: (Obdii) Invalid property id: 0"},
    {"Obdii.CurrentFrame = 1", "ERROR: (Obdii) Invalid property id: 2"},
    {"Obdii[2] = 1", "ERROR: (Obdii) Invalid property id: 2"},
    {"Obdii[9] = 1", "ERROR: (Obdii) Invalid property id: 9"},
    {"var x = Obdii.PidValue[4]", "ERROR: (PidValue) Invalid property id: 4"},
    {"Obdii.PidValue[0] = 1", "ERROR: (PidValue) Invalid property id: 0"},
    {"var x = Obdii.PidState[0]", "ERROR: (PidState) Invalid property id: 0"},
    {"Obdii.PidState[1] = 5", "ERROR: (PidState) Invalid property id: 1"},
    // The stop cannot be caught.
    {"try { Obdii.ConsolePrint(); } catch (e) { Obdii.ConsolePrint('caught'); }",
     "Script Error: Obdii.ConsolePrint() needs at least one parameter!"},
};

// Each row puts the wrong call in front of a script that would otherwise succeed, so the failure
// can come from that call alone.
TEST_F(ScriptPidTest, ApiRuleTable) {
    for (const PidScriptStopCase& c : kPidScriptStopCases) {
        SCOPED_TRACE(c.script);
        // If the script went on, 'after' would be printed at level 1 and both values would be set.
        // Its absence from the expected lines shows that the stop takes effect at once.
        const std::string script = std::string(c.script) +
                                   ";\nObdii.ConsolePrint('after');"
                                   "Obdii.PidValue.English = 1; Obdii.PidValue.Metric = 1;";
        // A new PID for each row, because a compiled script is kept and a reused PID would run the
        // first row's script again.
        ObdiiPidScript pid(Library(), ScriptPidInfo("SCRIPT.R", script.c_str()));
        log_.Clear();
        const Outcome got = Run(&pid);
        EXPECT_EQ(kObdiiScriptExecuteError, got.result);
        EXPECT_EQ("", got.text);
        std::vector<std::string> expected;
        // Tests the first character: a row with an empty text expects the failure line alone.
        if (*c.text) expected.push_back(c.text);
        // Nothing follows the colon, since a stop by the API leaves no engine text. Comparing the
        // full list also proves that the catch block in the last row did not run.
        expected.push_back("User script failed: ");
        EXPECT_EQ(expected, LinesOfLevel(1));
    }
}

// ---------------------------------------------------------------------------------------------
// What the functions and properties answer.

struct PidScriptExpressionCase {
    // The expected text is what String() makes of the result, so null reads "null", while a null
    // inside an array becomes an empty element.
    const char* expression;
    const char* expected;
};

// Each expression is turned into text by Evaluate, which lets one table cover objects, numbers,
// texts and null.
TEST_F(ScriptPidTest, ExpressionTable) {
    // English and metric answers differ, so a mixed-up kind shows in the result. SAE.ODD has all
    // fields filled under an unknown kind and must still give null. The time stamp 3000000000 is
    // stored as the int32 -1294967296 and has to come back unsigned. The request for the current
    // frame comes with an id pointer the callback can read, here an empty text.
    gAnswers = {
        {{ObdiiPublicScriptContext::kRequestValueEnglish, "SAE.RPM"}, {2, 0, 1234.5, ""}},
        {{ObdiiPublicScriptContext::kRequestValueMetric, "SAE.RPM"}, {2, 0, 1234.25, ""}},
        {{ObdiiPublicScriptContext::kRequestValueEnglish, "SAE.MIL"}, {3, 0, 0.0, "ON"}},
        {{ObdiiPublicScriptContext::kRequestValueEnglish, "SAE.ODD"}, {9, 5, 5.0, "x"}},
        {{ObdiiPublicScriptContext::kRequestTimeStamp, "SAE.RPM"},
         {1, static_cast<int32_t>(3000000000u), 0.0, ""}},
        {{ObdiiPublicScriptContext::kRequestMinimumEnglish, "SAE.VSS"}, {2, 0, 4.0, ""}},
        {{ObdiiPublicScriptContext::kRequestMinimumMetric, "SAE.VSS"}, {2, 0, 5.0, ""}},
        {{ObdiiPublicScriptContext::kRequestMaximumEnglish, "SAE.VSS"}, {2, 0, 6.0, ""}},
        {{ObdiiPublicScriptContext::kRequestMaximumMetric, "SAE.VSS"}, {2, 0, 7.0, ""}},
        {{ObdiiPublicScriptContext::kRequestAverageEnglish, "SAE.VSS"}, {2, 0, 8.0, ""}},
        {{ObdiiPublicScriptContext::kRequestAverageMetric, "SAE.VSS"}, {3, 0, 0.0, "nine"}},
        {{ObdiiPublicScriptContext::kRequestCurrentFrame, ""}, {1, 41, 0.0, ""}},
    };
    // Assigning to PidValue and deleting PidState are ignored without an error, as in non-strict
    // code. The seventh element of the minimum and maximum row is null, hence the trailing comma.
    // Writing a metric number after an English text switches the type, so the English value reads
    // 0. Time stamps drop their fraction, 12.9 to 12, and may exceed the int32 range.
    const PidScriptExpressionCase cases[] = {
        // The objects, where they hang and how they are defined.
        {"[typeof Obdii, typeof Obdii.PidValue, typeof Obdii.PidState, typeof Obdii.RawValue]",
         "object,object,object,undefined"},
        {"['Obdii'].map(function(n){var d=Object.getOwnPropertyDescriptor(globalThis,n);"
         "return [d.writable,d.enumerable,d.configurable]})",
         "false,false,false"},
        {"['PidValue','PidState','ConsolePrint','GetPidTimeStamp'].map(function(n){var d="
         "Object.getOwnPropertyDescriptor(Obdii,n);return [d.writable,d.enumerable,"
         "d.configurable]})",
         "false,false,false,false,false,false,false,false,false,false,false,false"},
        {"['SetDataValue'].map(function(n){var d=Object.getOwnPropertyDescriptor("
         "Obdii.PidState,n);return [d.writable,d.enumerable,d.configurable]})",
         "false,false,false"},
        {"(function(d){return [typeof d.get,typeof d.set,d.enumerable,d.configurable]})("
         "Object.getOwnPropertyDescriptor(Obdii,'ScriptApiVersion'))",
         "function,undefined,false,false"},
        {"Object.keys(Obdii).length + Object.keys(Obdii.PidValue).length + "
         "Object.keys(Obdii.PidState).length",
         "0"},
        {"(Obdii.PidValue = 1, delete Obdii.PidState, typeof Obdii.PidValue + typeof "
         "Obdii.PidState)",
         "objectobject"},
        // Declared arities.
        {"[Obdii.ConsolePrint, Obdii.TracePrint, Obdii.DebugPrint, Obdii.BreakPoint, "
         "Obdii.GetCurrentTime, Obdii.GetPidValueEnglish, Obdii.GetPidValueMetric, "
         "Obdii.GetPidMinValueEnglish, Obdii.GetPidMinValueMetric, Obdii.GetPidMaxValueEnglish, "
         "Obdii.GetPidMaxValueMetric, Obdii.GetPidAverageValueEnglish, "
         "Obdii.GetPidAverageValueMetric, Obdii.GetPidTimeStamp, Obdii.AddRequiredPid, "
         "Obdii.PidState.GetDataValue, Obdii.PidState.SetDataValue, "
         "Obdii.PidState.IsDataValueSet].map(function(f){return f.length})",
         "1,1,1,0,1,1,1,1,1,1,1,1,1,1,1,1,2,1"},
        // The version, read-only, also under its id.
        {"Obdii.ScriptApiVersion", "3"},
        {"(Obdii.ScriptApiVersion = 9, Obdii.ScriptApiVersion + ',' + Obdii[1])", "3,3"},
        {"Obdii.BreakPoint() === undefined && Obdii.BreakPoint(1, 2) === undefined", "true"},
        // No logging session.
        {"Obdii.GetCurrentTime()", "0"},
        // The answers of slot 4 by kind.
        {"Obdii.GetPidValueEnglish('SAE.RPM') + ',' + Obdii.GetPidValueMetric('SAE.RPM')",
         "1234.5,1234.25"},
        {"Obdii.GetPidValueEnglish('SAE.MIL')", "ON"},
        {"Obdii.GetPidValueEnglish('SAE.NONE') + ',' + Obdii.GetPidValueMetric('SAE.NONE')",
         "null,null"},
        {"Obdii.GetPidValueEnglish('SAE.ODD')", "null"},
        {"Obdii.GetPidTimeStamp('SAE.RPM') === 3000000000", "true"},
        {"Obdii.GetPidTimeStamp('SAE.NONE')", "null"},
        {"[Obdii.GetPidMinValueEnglish('SAE.VSS'), Obdii.GetPidMinValueMetric('SAE.VSS'), "
         "Obdii.GetPidMaxValueEnglish('SAE.VSS'), Obdii.GetPidMaxValueMetric('SAE.VSS'), "
         "Obdii.GetPidAverageValueEnglish('SAE.VSS'), Obdii.GetPidAverageValueMetric('SAE.VSS'),"
         " Obdii.GetPidMinValueEnglish('SAE.NONE')]",
         "4,5,6,7,8,nine,"},
        {"Obdii.CurrentFrame + ',' + Obdii[2]", "41,41"},
        // Obdii.PidValue: reads follow the type; other values convert as numbers.
        {"(Obdii.PidValue.English = 'a', Obdii.PidValue.Metric = 2, [Obdii.PidValue.English, "
         "Obdii.PidValue.Metric, Obdii[1]])",
         "0,2,3"},
        {"(Obdii.PidValue.Metric = 'm', Obdii.PidValue[2])", "m"},
        {"(Obdii.PidValue.Metric = true, Obdii.PidValue.Metric)", "1"},
        {"(Obdii.PidValue.Metric = undefined, Obdii.PidValue.Metric)", "NaN"},
        {"(Obdii.PidValue.TimeStamp = 12.9, Obdii.PidValue.TimeStamp)", "12"},
        {"(Obdii.PidValue[3] = '4000000000', Obdii.PidValue.TimeStamp)", "4000000000"},
        // Obdii.PidState.
        {"Obdii.PidState.GetDataValue('never') + ',' + Obdii.PidState.IsDataValueSet('never')",
         "null,false"},
        {"(Obdii.PidState.SetDataValue('Mode', 'text'), Obdii.PidState.SetDataValue('MODE', 7),"
         " typeof Obdii.PidState.GetDataValue('mode') + Obdii.PidState.GetDataValue('mode'))",
         "number7"},
        {"(Obdii.PidState.SetDataValue('f', 7), Obdii.PidState.SetDataValue('F', 2.5),"
         " Obdii.PidState.GetDataValue('f'))",
         "2.5"},
        {"(Obdii.PidState.SetDataValue('s', 2.5), Obdii.PidState.SetDataValue('S', 'x'),"
         " Obdii.PidState.GetDataValue('s') + Obdii.PidState.IsDataValueSet('s'))",
         "xtrue"},
    };
    for (const PidScriptExpressionCase& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.expected, Evaluate(c.expression));
    }
}

// Looks at what leaves the API, not at the answers: a frame below 0 is sent as 0, a given frame
// goes through unchanged, and a missing one becomes kCurrentFrameIndex. The minimum, maximum and
// average functions take no frame and send that same index.
TEST_F(ScriptPidTest, RequestsCarryKindIdAndFrame) {
    typedef ObdiiPublicScriptContext K;
    const int32_t current = K::kCurrentFrameIndex;
    // Pairs each call with the one request it must make.
    const std::pair<const char*, DataRequest> cases[] = {
        {"Obdii.GetPidValueEnglish('SAE.RPM')", {K::kRequestValueEnglish, "SAE.RPM", current}},
        {"Obdii.GetPidValueEnglish('SAE.RPM', -5)", {K::kRequestValueEnglish, "SAE.RPM", 0}},
        {"Obdii.GetPidValueEnglish('SAE.RPM', 12)", {K::kRequestValueEnglish, "SAE.RPM", 12}},
        {"Obdii.GetPidValueMetric('SAE.VSS', -1)", {K::kRequestValueMetric, "SAE.VSS", 0}},
        {"Obdii.GetPidValueMetric('SAE.VSS')", {K::kRequestValueMetric, "SAE.VSS", current}},
        {"Obdii.GetPidTimeStamp('SAE.ECT', 3)", {K::kRequestTimeStamp, "SAE.ECT", 3}},
        {"Obdii.GetPidMinValueEnglish('A')", {K::kRequestMinimumEnglish, "A", current}},
        {"Obdii.GetPidMinValueMetric('A')", {K::kRequestMinimumMetric, "A", current}},
        {"Obdii.GetPidMaxValueEnglish('A')", {K::kRequestMaximumEnglish, "A", current}},
        {"Obdii.GetPidMaxValueMetric('A')", {K::kRequestMaximumMetric, "A", current}},
        {"Obdii.GetPidAverageValueEnglish('A')", {K::kRequestAverageEnglish, "A", current}},
        {"Obdii.GetPidAverageValueMetric('A')", {K::kRequestAverageMetric, "A", current}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Removes the previous call's request, so the list below must hold exactly one entry.
        gRequests.clear();
        // The result does not matter here: no answers are set, so the functions return null and
        // the run still succeeds.
        Evaluate(c.first);
        EXPECT_EQ(std::vector<DataRequest>{c.second}, gRequests);
    }
    // The numbers themselves are fixed here because a callback may compare against plain numbers,
    // as AnswerFromTheLog in pid_script_logging_test.cpp does with 1 and 10.
    EXPECT_EQ(1, K::kRequestCurrentFrame);
    EXPECT_EQ(10, K::kRequestTimeStamp);
}

// Without an answer a run in a frame gets null and stops at the current frame; a test goes on
// with 0 for both.
TEST_F(ScriptPidTest, UnansweredRequestsWhileLoggingAndInATest) {
    // Asks first for a value and then for the current frame. The GetRequiredPids function keeps
    // the warning out of the test request's text, so that text can be compared in full.
    const char* script = "function GetRequiredPids() {}\n"
                         "var rpm = Obdii.GetPidValueEnglish('SAE.NONE');\n"
                         "Obdii.PidValue.English = (rpm === null) ? 'null' : String(rpm);\n"
                         "Obdii.PidValue.Metric = String(Obdii.CurrentFrame);\n";
    ObdiiPidScript pid(Library(), ScriptPidInfo("SCRIPT.U", script));
    const Outcome logging = Run(&pid);
    EXPECT_EQ(kObdiiScriptExecuteError, logging.result);
    EXPECT_EQ("", logging.text);
    // The English text was written before the script stopped at Obdii.CurrentFrame. It shows that
    // the unanswered value arrived as null, and that what a failing run has already written stays
    // in the PID.
    EXPECT_STREQ("null", pid.GetPidValue()->EnglishValueString.c_str());
    EXPECT_EQ(std::vector<std::string>{"User script failed: "}, LinesOfLevel(1));

    // The same script with the testing flag up: both requests now give 0 and the run reaches its
    // end.
    const Outcome test = Test(script);
    EXPECT_EQ(kObdiiSuccess, test.result);
    EXPECT_EQ("PidValue.English = 0\nPidValue.Metric = 0", test.text);
}

// The three functions share the prefix and the joining but differ in where they write:
// ConsolePrint at level 1, DebugPrint at level 3, TracePrint to the trace.
TEST_F(ScriptPidTest, PrintsJoinTheirArguments) {
    ObdiiPidScript pid(Library(), ScriptPidInfo("SCRIPT.P", "Obdii.ConsolePrint('x', 2);"
                                                            "Obdii.DebugPrint('d', 1.5);"
                                                            "Obdii.TracePrint('t', null);"
                                                            "Obdii.PidValue.English = 0;"
                                                            "Obdii.PidValue.Metric = 0;"));
    ASSERT_EQ(kObdiiSuccess, Run(&pid).result);
    // The arguments follow each other without a separator, so 'x' and 2 become x2. The single line
    // also shows that a successful run logs no failure.
    EXPECT_EQ(std::vector<std::string>{"Script Output: x2"}, LinesOfLevel(1));
    EXPECT_TRUE(log_.Contains(3, "Script Output: d1.5"));
    EXPECT_EQ(std::vector<std::string>{"Script Output: tnull"}, log_.TraceLines());
}

// ---------------------------------------------------------------------------------------------
// The store and the PID's description.

TEST_F(ScriptPidTest, StoreHoldsEachNameInOnePair) {
    // A name holds one value of one type and ignores letter case, so each write removes what the
    // name held before, whatever its type.
    ObdiiPidScript pid(Library(), ScriptPidInfo("SCRIPT.S"));
    BaseString text;
    double number = 0.0;
    int32_t integer = 0;
    pid.SetDataValueString("Mode", "a");
    pid.SetDataValueInteger("MODE", 7);
    EXPECT_EQ(kObdiiNotFound, pid.GetDataValueString("mode", &text));
    // The integer 7 is not offered as a floating-point number; a reader has to ask for the type
    // that was stored.
    EXPECT_EQ(kObdiiNotFound, pid.GetDataValueFloat64("mode", &number));
    ASSERT_EQ(kObdiiSuccess, pid.GetDataValueInteger("mode", &integer));
    EXPECT_EQ(7, integer);
    pid.SetDataValueInteger("mode", -3);
    ASSERT_EQ(kObdiiSuccess, pid.GetDataValueInteger("Mode", &integer));
    EXPECT_EQ(-3, integer);
    // Replaces the integer -3, so the integer lookup that follows finds nothing.
    pid.SetDataValueFloat64("mode", 0.5);
    EXPECT_EQ(kObdiiNotFound, pid.GetDataValueInteger("mode", &integer));
    ASSERT_EQ(kObdiiSuccess, pid.GetDataValueFloat64("MoDe", &number));
    EXPECT_EQ(0.5, number);
    pid.SetDataValueString("other", "b");
    // Same type and another letter case: the value is replaced, not added beside the first.
    pid.SetDataValueString("OTHER", "c");
    ASSERT_EQ(kObdiiSuccess, pid.GetDataValueString("other", &text));
    EXPECT_STREQ("c", text.c_str());
    EXPECT_TRUE(pid.IsDataValueSet("MODE"));
    EXPECT_TRUE(pid.IsDataValueSet("Other"));
    EXPECT_FALSE(pid.IsDataValueSet("none"));
    // Empties the store for all names and types at once; it is checked with one number and one
    // text.
    pid.ClearDataValues();
    EXPECT_FALSE(pid.IsDataValueSet("mode"));
    EXPECT_FALSE(pid.IsDataValueSet("other"));
    EXPECT_EQ(kObdiiNotFound, pid.GetDataValueFloat64("mode", &number));
}

// The store lives with the PID from run to run; the script's own variables do not.
TEST_F(ScriptPidTest, OnlyTheStoreCarriesDataBetweenRuns) {
    // Both expressions run on this one PID, so its store is common to them while each run gets its
    // own global scope.
    ObdiiPidScript pid(Library(), ScriptPidInfo("SCRIPT.K", ""));
    // Stores 1 under 'n' and also creates the global variable seen by assigning to an undeclared
    // name. The comma expression yields its last part, the text with the stored value. The name
    // kept is not set in either run, and typeof reads it without throwing.
    EXPECT_EQ("1,undefined", EvaluateOn(&pid, "(Obdii.PidState.SetDataValue('n', 1), seen = 1,"
                                              " Obdii.PidState.GetDataValue('n') + ',' + "
                                              "typeof kept)"));
    // In the second run 'n' still reads 1, but seen is undefined again, so a script cannot pass
    // data on through its globals.
    EXPECT_EQ("1,undefined,undefined",
              EvaluateOn(&pid, "Obdii.PidState.GetDataValue('n') + ',' + typeof seen + ',' + "
                               "typeof kept"));
}

// The fields get values that differ from one another, so two of them exchanged on the way into the
// PID's description would be noticed.
TEST_F(ScriptPidTest, AddedScriptPidDescribesItself) {
    PidScriptInfo info = ScriptPidInfo("SCRIPT.007");
    info.Name = "Boost";
    info.Category = "Mine";
    info.Manufacturer = "Maker";
    info.EnglishUnits = "psi";
    info.MetricUnits = "kPa";
    info.Priority = 2;
    info.EnglishPrecision = 1;
    info.MetricPrecision = 4;
    info.ExecutionOrder = 5;
    ASSERT_EQ(kObdiiSuccess, api_->ParameterAddPidScript(info));
    ObdiiPidInfo pidInfo;
    ASSERT_EQ(kObdiiSuccess, api_->GetParameterInfo("SCRIPT.007", &pidInfo));
    // Reported as supported without any validation; this fixture does not open a connection.
    EXPECT_EQ(1u, pidInfo.Supported);
    EXPECT_EQ(2u, pidInfo.ParameterType);
    EXPECT_STREQ("Boost", pidInfo.Name);
    EXPECT_STREQ("Mine", pidInfo.Category);
    EXPECT_STREQ("Maker", pidInfo.Manufacturer);
    EXPECT_STREQ("psi", pidInfo.EnglishUnits);
    EXPECT_STREQ("kPa", pidInfo.MetricUnits);
    EXPECT_EQ(2u, pidInfo.Priority);
    EXPECT_EQ(1u, pidInfo.EnglishPrecision);
    EXPECT_EQ(4u, pidInfo.MetricPrecision);
    ObdiiPid* pid = Library()->GetParameterSet()->Find("SCRIPT.007");
    ASSERT_NE(nullptr, pid);
    // The execution order is kept in the low part of the id and bit 28 is added: 5 + 268435456 =
    // 268435461.
    EXPECT_EQ(5 + (1 << 28), pid->GetParameterId());
    // The scan and validation steps have nothing to ask a vehicle for and simply succeed.
    EXPECT_EQ(kObdiiSuccess, pid->DefaultPreScan());
    EXPECT_EQ(kObdiiSuccess, pid->DefaultPostScan());
    EXPECT_EQ(kObdiiSuccess, pid->DefaultPrimaryValidate());
    // Scaling runs the script: no log answers, so the speed is missing and the value 0.
    pid->GetPidValue()->EnglishValue = 5.0;
    // The 5.0 written just before makes the check meaningful: the 0 found afterwards must have
    // been stored by this run.
    EXPECT_EQ(kObdiiSuccess, pid->ScaleValue());
    EXPECT_EQ(0.0, pid->GetPidValue()->EnglishValue);

    // A script that does not compile, or none, is not added.
    const uint32_t count = api_->GetParameterCount();
    // Adding compiles the script first, so a refused one leaves the set as it was; the count is
    // compared after both attempts.
    EXPECT_EQ(kObdiiScriptCompileError,
              api_->ParameterAddPidScript(ScriptPidInfo("SCRIPT.BAD", "var = ;")));
    EXPECT_EQ(kObdiiScriptEmpty, api_->ParameterAddPidScript(ScriptPidInfo("SCRIPT.NONE", "")));
    EXPECT_EQ(count, api_->GetParameterCount());
    // Also needed by the other tests: the facade is shared, and a PID left behind would be counted
    // in TestRequestTable.
    EXPECT_EQ(kObdiiSuccess, api_->RemovePidScripts());
    EXPECT_EQ(0u, api_->GetParameterCount());
}

TEST_F(ScriptPidTest, TraceOfARecordIndentsTheScript) {
    // Has Windows line ends, a tab and a line end at the close, which are the cases the indenting
    // must handle.
    PidScriptInfo info = ScriptPidInfo("SCRIPT.001", "a();\r\n\tb();\r\n");
    info.EnglishUnits = "rpm";
    info.MetricUnits = "1/min";
    info.Priority = 3;
    api_->TracePidScriptInfo(info);
    // The script is a single trace entry with newlines inside it. Each of its lines is indented by
    // 16 spaces, the carriage returns are gone, and the tab before b() becomes 8 more spaces, 24
    // in all. The empty piece after the last line end is indented as well.
    const std::vector<std::string> expected = {
        "    UniqueId = SCRIPT.001",
        "    Name = My custom PID script",
        "    Category = SCRIPT",
        "    Manufacturer = Test",
        "    EnglishUnits = rpm",
        "    MetricUnits = 1/min",
        "    Priority = 3",
        "    EnglishPrecision = 3",
        "    MetricPrecision = 3",
        "    PidScript:\n"
        "                a();\n"
        "                        b();\n"
        "                ",
    };
    // The full list is compared, so tracing a record writes these entries and no others.
    EXPECT_EQ(expected, log_.TraceLines());
    // The facade's requests trace the record first.
    log_.Clear();
    BaseString text;
    // The result is not checked: a() is not defined, so the script cannot succeed. Just the trace
    // made on the way matters.
    api_->ParameterTestPidScript(info, &text);
    const std::vector<std::string> traced = log_.TraceLines();
    // Guards the range below, which would reach past the end if fewer lines had been traced.
    ASSERT_GE(traced.size(), expected.size());
    // Compares the first entries alone, as the test request may trace more after the record.
    EXPECT_EQ(expected, std::vector<std::string>(traced.begin(), traced.begin() + expected.size()));
}

}  // namespace
