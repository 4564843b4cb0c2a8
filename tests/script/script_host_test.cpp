/*
 * Checks the script host in layers: first the error reporter alone, then scripts compiled and run
 * on the test thread, then the lifetime of runtimes, and last the host as a library context uses
 * it on a worker thread. A runtime carries an engine context, the engine context carries a global,
 * and a script is compiled against that global and run in a child scope of it. Failures come back
 * as false or as a result code, with the text kept in the engine context or handed out through a
 * message argument. Objects must go in the reverse order of their making, and runtimes must leave
 * the live count at zero for the tests that read it.
 */
#include "script/script_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "base/clock.h"
#include "script/obdii_pid_script_context.h"
#include "script/obdii_pid_scripts.h"
#include "script/obdii_public_script_context.h"
#include "script/script_engine_host.h"
#include "tests/base/wait_until.h"
#include "tests/script/script_fixture.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The error reporter's forms and its source line and column.

struct FormCase {
    // Bits of ScriptErrorReport joined with or; 0 gives the plain ERROR form.
    uint32_t flags;
    // May be null, which is printed as NULL.
    const char* fileName;
    const char* expected;
};

// Only one word is printed however many flags are set. Warning wins over exception, exception wins
// over strict, and ERROR is left for no flag at all, so W | E reads WARNING and E | S reads
// EXCEPTION.
TEST(ScriptErrorReport, FormFollowsTheFlagsInOrder) {
    const uint32_t W = ScriptErrorReport::kWarning, E = ScriptErrorReport::kException,
                   S = ScriptErrorReport::kStrict;
    const FormCase cases[] = {
        {0, "SAE.RPM", "SAE.RPM(3) : ERROR 298: bad"},
        {W, "SAE.RPM", "SAE.RPM(3) : WARNING 298: bad"},
        {E, "SAE.RPM", "SAE.RPM(3) : EXCEPTION 298: bad"},
        {S, "SAE.RPM", "SAE.RPM(3) : STRICT 298: bad"},
        {W | S, "SAE.RPM", "SAE.RPM(3) : WARNING 298: bad"},  // a strict warning
        {W | E, "SAE.RPM", "SAE.RPM(3) : WARNING 298: bad"},
        {E | S, nullptr, "NULL(3) : EXCEPTION 298: bad"},
    };
    // No Create call is needed here: formatting a report works without a runtime.
    ScriptEngineContext engine;
    // All cases share one engine, so each report must also replace the text of the one before it.
    for (const FormCase& c : cases) {
        ScriptErrorReport report;
        report.flags = c.flags;
        report.fileName = c.fileName;
        report.line = 3;
        report.number = 298;
        report.message = "bad";
        engine.ReportError(report);
        EXPECT_STREQ(engine.GetErrorText().c_str(), c.expected);
    }
}

// The column counts from zero and is taken only when the offset falls inside the line. "var x = ;"
// has 9 characters, so offset 8 is the semicolon and is kept, while 9 equals the length and gives
// 0.
TEST(ScriptErrorReport, ColumnIsTheTokenOffsetWithinTheLine) {
    struct ColumnCase {
        const char* line;
        int32_t offset;
        const char* expectedLine;
        int32_t expectedColumn;
    };
    // The order of the rows matters, since the engine is shared. The null row expects the line and
    // the column 0 left by the row with offset 40, and the -1 row expects that same 0; placed
    // straight after the first row, either would find column 8.
    const ColumnCase cases[] = {
        {"var x = ;", 8, "var x = ;", 8},
        {"var x = ;", 9, "var x = ;", 0},   // at the end of the line
        {"var x = ;", 40, "var x = ;", 0},  // past it
        {nullptr, 3, "var x = ;", 0},       // no source line: both kept
        {"abc", -1, "abc", 0},              // a line without a token: the column kept
    };
    ScriptEngineContext engine;
    for (const ColumnCase& c : cases) {
        ScriptErrorReport report;
        report.sourceLine = c.line;
        report.tokenOffset = c.offset;
        engine.ReportError(report);
        EXPECT_STREQ(engine.GetSourceLine().c_str(), c.expectedLine);
        EXPECT_EQ(engine.GetColumn(), c.expectedColumn);
    }
}

// ---------------------------------------------------------------------------------------------
// The host over the engine: one runtime, engine context and global on the test thread.

class ScriptHostTest : public ::testing::Test {
protected:
    // Each step needs the one before it, and an ASSERT that fails here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(runtime_.Create(65536));
        ASSERT_TRUE(engine_.Create(&runtime_, 4096));
        ASSERT_TRUE(global_.Init(&engine_, true, true));
    }
    // Scripts are released while engine_ is still alive, as the members are destroyed only after
    // this. A test may release a script itself, because a second Release does nothing.
    void TearDown() override {
        for (ScriptObject* script : scripts_) {
            script->Release(&engine_);
            delete script;
        }
    }

    // The script is listed before it is compiled, so TearDown deletes it even when compiling
    // fails. The outcome goes to compiled_ and not to the caller, who gets a non-null pointer
    // either way.
    ScriptObject* Compile(const char* text, const char* name = "TEST.ID") {
        auto* script = new ScriptObject;
        scripts_.push_back(script);
        compiled_ = script->Compile(&engine_, &global_, text, name, 1);
        return script;
    }
    // The child scope lives only for this call, so nothing the script declares reaches the next
    // run. False can mean that the scope could not be made or that the run failed.
    bool RunFresh(ScriptObject* script) {
        ScriptScope scope;
        return scope.CreateChild(&engine_, &global_) && script->Run(&engine_, &scope);
    }

    // The order of these members is the order of dependence: destruction goes backwards, taking
    // the global first, then the engine context, then the runtime.
    ScriptRuntime runtime_;
    ScriptEngineContext engine_;
    ScriptScope global_;
    std::vector<ScriptObject*> scripts_;
    // Outcome of the latest Compile only; check it before compiling another script.
    bool compiled_ = false;
};

// The script throws if it can see count or g from an earlier run. It declares names in every way
// that could leak: var, function, let, const, and an assignment to the undeclared g, which must
// not end up on the shared global.
TEST_F(ScriptHostTest, CompiledScriptRunsManyTimesEachInAFreshScope) {
    ScriptObject* script = Compile("if (typeof count != 'undefined' || typeof g != 'undefined')"
                                   "  throw 'leak';"
                                   "var count = 1; function f() {} g = f; let h = 1; const k = 2;");
    ASSERT_TRUE(compiled_);
    EXPECT_STREQ(script->GetFileName().c_str(), "TEST.ID");
    EXPECT_EQ(script->GetFirstLine(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RunFresh(script)) << engine_.GetErrorText().c_str();
    // The same scope keeps what its run declared.
    script = Compile("if (typeof count != 'undefined') throw 'leak'; var count = 1;");
    ScriptScope scope;
    ASSERT_TRUE(scope.CreateChild(&engine_, &global_));
    EXPECT_TRUE(script->Run(&engine_, &scope));
    // The second run finds count from the first and throws, which also proves that the leak check
    // inside the script works.
    EXPECT_FALSE(script->Run(&engine_, &scope));
    EXPECT_EQ(std::string(engine_.GetErrorText().c_str()),
              "TEST.ID(1) : EXCEPTION 135: uncaught exception: leak");
}

// Running the script is what defines its functions in the scope, so CallFunction needs an earlier
// Run with the same scope.
TEST_F(ScriptHostTest, CallFunctionCallsWhatAnEarlierRunDefinedInTheScope) {
    ScriptObject* script = Compile("function GetRequiredPids() { return 1; }"
                                   "function Fails() { null.x; }");
    ASSERT_TRUE(compiled_);
    ScriptScope scope;
    ASSERT_TRUE(scope.CreateChild(&engine_, &global_));
    ASSERT_TRUE(script->Run(&engine_, &scope));
    EXPECT_TRUE(script->CallFunction(&engine_, &scope, "GetRequiredPids"));
    EXPECT_FALSE(script->CallFunction(&engine_, &scope, "Fails"));
    EXPECT_NE(std::string(engine_.GetErrorText().c_str()).find("TEST.ID(1) : EXCEPTION "),
              std::string::npos);
    // A fresh scope has none of it.
    ScriptScope fresh;
    ASSERT_TRUE(fresh.CreateChild(&engine_, &global_));
    EXPECT_FALSE(script->CallFunction(&engine_, &fresh, "GetRequiredPids"));
    EXPECT_FALSE(engine_.GetErrorText().IsEmpty());
}

struct ErrorCase {
    const char* script;
    // False when Compile itself must fail; such a script is not run.
    bool compiles;
    const char* pattern;  // the whole error text
};

TEST_F(ScriptHostTest, ErrorsLeaveTheirReport) {
    const ErrorCase cases[] = {
        {"var a = 1;\nvar b = 2;\nvar c = = 3;\n", false, R"(TEST\.ID\(3\) : ERROR \d+: .+)"},
        {"throw 'boom';", true, R"(TEST\.ID\(1\) : EXCEPTION \d+: uncaught exception: boom)"},
        {"\n\nthrow new Error('bad');", true,
         R"(TEST\.ID\(3\) : EXCEPTION \d+: Error: bad|TEST\.ID\(3\) : EXCEPTION \d+: bad)"},
        {"undefinedFunction();", true,
         R"(TEST\.ID\(1\) : EXCEPTION \d+: undefinedFunction is not defined)"},
        {"function r() { r(); } r();", true,
         R"(TEST\.ID\(1\) : EXCEPTION \d+: too much recursion)"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptObject* script = Compile(c.script);
        EXPECT_EQ(compiled_, c.compiles);
        // For a script that did not compile, the text is matched just as Compile left it.
        if (c.compiles) {
            EXPECT_FALSE(RunFresh(script));
        }
        EXPECT_TRUE(std::regex_match(engine_.GetErrorText().c_str(), std::regex(c.pattern)))
            << engine_.GetErrorText().c_str();
    }
}

// Warnings come through the warning reporter; the script still compiles and runs.
TEST_F(ScriptHostTest, WarningTakesTheWarningForm) {
    ScriptObject* script = Compile("function g() {\n  return\n  1;\n}");
    ASSERT_TRUE(compiled_);
    EXPECT_TRUE(std::regex_match(engine_.GetErrorText().c_str(),
                                 std::regex(R"(TEST\.ID\(3\) : WARNING \d+: unreachable code.*)")))
        << engine_.GetErrorText().c_str();
    EXPECT_TRUE(RunFresh(script));
    // The run emptied the warning left by Compile and added nothing of its own.
    EXPECT_TRUE(engine_.GetErrorText().IsEmpty());
}

// The stray parenthesis is the ninth character of its line, which is column 8 counted from zero.
// The source line comes back without its line break.
TEST_F(ScriptHostTest, SyntaxErrorCarriesItsSourceLineAndColumn) {
    Compile("var a = 1;\nvar b = 2;\nvar c = ) 3;\n");
    ASSERT_FALSE(compiled_);
    EXPECT_STREQ(engine_.GetSourceLine().c_str(), "var c = ) 3;");
    EXPECT_EQ(engine_.GetColumn(), 8);
}

TEST_F(ScriptHostTest, ErrorTextIsEmptiedAtTheStartOfEveryRun) {
    // Both scripts are compiled before the first run, so only the second run can have emptied the
    // text between the checks.
    ScriptObject* bad = Compile("throw 1;");
    ScriptObject* good = Compile("var ok = 1;");
    EXPECT_FALSE(RunFresh(bad));
    EXPECT_FALSE(engine_.GetErrorText().IsEmpty());
    EXPECT_TRUE(RunFresh(good));
    EXPECT_TRUE(engine_.GetErrorText().IsEmpty());
}

TEST_F(ScriptHostTest, ReleasedScriptNoLongerRuns) {
    ScriptObject* script = Compile("var x = 1;");
    ASSERT_NE(script->GetScript(), nullptr);
    script->Release(&engine_);
    EXPECT_EQ(script->GetScript(), nullptr);
    // Running a released script must fail cleanly, since a caller may still hold the ScriptObject.
    EXPECT_FALSE(RunFresh(script));
    script->Release(&engine_);  // nothing the second time
}

TEST_F(ScriptHostTest, GlobalWithoutStandardClassesOrObjects) {
    // A second global on the same engine, beside global_. The Compile helper always uses global_,
    // so this script is compiled by hand against bare and run in a child of bare.
    ScriptScope bare;
    ASSERT_TRUE(bare.Init(&engine_, false, false));
    auto* script = new ScriptObject;
    // TearDown releases this script after bare has gone, which works because Release needs only
    // the engine.
    scripts_.push_back(script);
    ASSERT_TRUE(
        script->Compile(&engine_, &bare, "if (typeof Math != 'undefined') throw 1;", "BARE", 1));
    ScriptScope scope;
    ASSERT_TRUE(scope.CreateChild(&engine_, &bare));
    EXPECT_TRUE(script->Run(&engine_, &scope)) << engine_.GetErrorText().c_str();
    // The context's standard classes are there.
    EXPECT_TRUE(RunFresh(Compile("if (typeof Math.floor != 'function') throw 1;")));
}

// Scripts run in child scopes; a global object is refused as a run scope, functions on it can
// still be called.
TEST_F(ScriptHostTest, GlobalIsNotARunScope) {
    ScriptObject* script = Compile("var kept = 1;");
    // The refusal leaves no error text, so callers must go by the returned false and not by the
    // text.
    EXPECT_FALSE(script->Run(&engine_, &global_));
    EXPECT_TRUE(engine_.GetErrorText().IsEmpty());
    // parseInt is there because SetUp asked for the standard classes; called without arguments it
    // gives NaN, which still counts as a successful call.
    EXPECT_TRUE(engine_.CallFunction(&global_, "parseInt"));
    EXPECT_FALSE(engine_.CallFunction(&global_, "noSuchFunction"));
}

// A script that loops for ever is stopped by the time-out, also inside a function call.
TEST_F(ScriptHostTest, EndlessLoopStopsAfterTheTimeout) {
    struct LoopCase {
        const char* script;
        // True when the script only defines spin and the loop starts with the call, so the run
        // itself must succeed.
        bool call;
    };
    const LoopCase cases[] = {{"for (;;) {}", false},
                              {"function spin() { while (true) {} }", true}};
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptObject* script = Compile(c.script, "TEST.LOOP");
        ScriptScope scope;
        ASSERT_TRUE(scope.CreateChild(&engine_, &global_));
        auto start = std::chrono::steady_clock::now();
        // True only if the stop came at the expected place: in the call after a good run, or in
        // the run itself.
        bool ok = c.call ? script->Run(&engine_, &scope) &&
                               !script->CallFunction(&engine_, &scope, "spin")
                         : !script->Run(&engine_, &scope);
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
        EXPECT_TRUE(ok);
        // Only a lower bound is checked, as a busy machine may stop the script later.
        EXPECT_GE(ms, 1000);
        // The time-out text has the file name but no line number and no kind, unlike the reports
        // of errors and exceptions.
        EXPECT_STREQ(engine_.GetErrorText().c_str(),
                     "TEST.LOOP : Script timed out. Execution did not complete within the timeout "
                     "period.");
    }
    // The engine goes on running scripts afterwards.
    EXPECT_TRUE(RunFresh(Compile("var after = 1;")));
}

// The program's monotonic clock, moved by the test; each reading is counted.
std::atomic<int64_t> gScriptClockMs{0};
// Atomic like the time, because the script's thread reads the clock while a helper thread moves it
// and watches this count.
std::atomic<int> gScriptClockReads{0};
// Counts before it loads the time. A reading counted after the helper moved the clock therefore
// sees the new time; the other way round, an old time could be counted late and spoil the test's
// reckoning.
int64_t ReadScriptClock() {
    gScriptClockReads.fetch_add(1);
    return gScriptClockMs.load();
}
const ClockSource kScriptClock = {nullptr, &ReadScriptClock};

// The time-out is measured on the program's clock: a run that has lasted exactly the time-out
// goes on, one a millisecond longer is stopped at the next look.
TEST_F(ScriptHostTest, TimeoutFiresWhenTheRunOutlastsItOnTheProgramsClock) {
    ScriptObject* script = Compile("for (;;) {}", "TEST.LOOP");
    ScriptScope scope;
    ASSERT_TRUE(scope.CreateChild(&engine_, &global_));
    // With a time-out of 1000, for example, the limit is 51000: a look at 51000 must let the run
    // go on and a look at 51001 must stop it.
    const int64_t start = 50000, limit = start + static_cast<int64_t>(engine_.GetTimeout());
    gScriptClockMs = start;
    // Cleared before the clock is installed, so that the first reading the helper waits for is not
    // one from earlier use.
    gScriptClockReads = 0;
    std::atomic<bool> finished{false};
    bool lookedAtTheLimit = false, stillRunningAtTheLimit = false;
    SetClockSource(&kScriptClock);
    std::thread clock([&] {
        // The run read its start; then its length reaches the time-out exactly.
        testwait::WaitUntil([] { return gScriptClockReads.load() >= 1; });
        gScriptClockMs = limit;
        // Taken after the clock was moved, so later readings all see the limit. If 10 were counted
        // here, a run stopped at the limit would add one look and its closing reading and end at
        // 12; reaching 14 shows that looks at the limit let it go on.
        const int seen = gScriptClockReads.load();
        // Looks that read the new time keep coming while the script runs; a run stopped by one
        // of them reads the clock once more when it ends, and no more.
        lookedAtTheLimit = testwait::WaitUntil(
            [&] { return gScriptClockReads.load() >= seen + 4 || finished.load(); });
        // Read before the clock passes the limit, since after that the run is meant to end.
        stillRunningAtTheLimit = !finished.load();
        // Done whatever the waits returned, so the endless script is still stopped when one of
        // them gave up.
        gScriptClockMs = limit + 1;
    });
    // Blocks this thread until the script is stopped, which is why another thread has to move the
    // clock.
    const bool ran = script->Run(&engine_, &scope);
    // Lets the helper leave its wait early if the run was stopped too soon.
    finished = true;
    clock.join();
    // The test's clock is taken away only after the run and the helper have both finished with it.
    SetClockSource(nullptr);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(lookedAtTheLimit);
    EXPECT_TRUE(stillRunningAtTheLimit) << "stopped at, not after, the time-out";
    EXPECT_STREQ(engine_.GetErrorText().c_str(),
                 "TEST.LOOP : Script timed out. Execution did not complete within the timeout "
                 "period.");
}

// Only the thread that made the runtime may use it.
TEST_F(ScriptHostTest, OtherThreadIsRefused) {
    ScriptObject* script = Compile("var x = 1;");
    bool ran = true, compiled = true;
    BaseString text;
    std::thread other([&] {
        ScriptScope scope;
        // Stays false only when making the scope and running the script are both refused.
        ran = scope.CreateChild(&engine_, &global_) || script->Run(&engine_, &global_);
        // Copied before the next Compile on the same engine can change the text.
        text = engine_.GetErrorText();
        ScriptObject another;
        compiled = another.Compile(&engine_, &global_, "var y;", "OTHER", 1);
    });
    other.join();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(compiled);
    EXPECT_STREQ(text.c_str(), "Script engine used from another thread.");
    // The refused calls did no harm: the script still runs on the thread that made the runtime.
    EXPECT_TRUE(RunFresh(script));
}

// ---------------------------------------------------------------------------------------------
// Runtimes

TEST(ScriptRuntimeTest, EngineLivesUntilTheLastRuntimeOfTheThread) {
    // The counts below are absolute, so a runtime left over from another test would upset them.
    ASSERT_EQ(ScriptRuntime::GetLiveCount(), 0u);
    // On the heap so that it can go before second does.
    auto* first = new ScriptRuntime;
    ScriptRuntime second;
    ASSERT_TRUE(first->Create(65536));
    ASSERT_TRUE(second.Create(65536));
    EXPECT_EQ(ScriptRuntime::GetLiveCount(), 2u);
    EXPECT_EQ(first->GetRuntime(), second.GetRuntime());  // one engine context per thread
    // Creating again replaces the runtime held.
    ASSERT_TRUE(second.Create(65536));
    // Still two: the runtime that was replaced left the count when the new one joined it.
    EXPECT_EQ(ScriptRuntime::GetLiveCount(), 2u);

    // Removes the runtime that was created first. The block below then proves that the engine
    // still works for the one that remains.
    delete first;
    EXPECT_EQ(ScriptRuntime::GetLiveCount(), 1u);
    {
        // In a block of its own so that the engine context, global and scope are gone before the
        // runtime is destroyed.
        ScriptEngineContext engine;
        ASSERT_TRUE(engine.Create(&second, 4096));
        ScriptScope global;
        ASSERT_TRUE(global.Init(&engine, true, false));
        ScriptObject script;
        ASSERT_TRUE(script.Compile(&engine, &global, "var x = Math.max(1, 2);", "AFTER", 1));
        ScriptScope scope;
        ASSERT_TRUE(scope.CreateChild(&engine, &global));
        EXPECT_TRUE(script.Run(&engine, &scope));
        // No fixture releases this script, so it must be done here while the engine still exists.
        script.Release(&engine);
    }
    second.Destroy(true);
    EXPECT_EQ(second.GetRuntime(), nullptr);
    EXPECT_EQ(ScriptRuntime::GetLiveCount(), 0u);
    second.Destroy(true);  // nothing held: nothing happens
    EXPECT_EQ(ScriptRuntime::GetLiveCount(), 0u);

    // A new engine context comes up for the next runtime.
    ScriptRuntime third;
    ASSERT_TRUE(third.Create(65536));
    ScriptEngineContext engine;
    EXPECT_TRUE(engine.Create(&third, 4096));
    // Without a runtime, Create fails and returns false.
    EXPECT_FALSE(ScriptEngineContext().Create(nullptr, 4096));
}

// ---------------------------------------------------------------------------------------------
// The engine's seam: a library context made on a worker thread gets the real host.

TEST(ScriptEngineHostTest, LibraryContextOnAWorkerThreadRunsPidScripts) {
    // Made before the worker starts, so it also records what is logged on that thread.
    ScriptLogCapture log;
    // The worker only fills this in and the checks follow the join, because a failed ASSERT inside
    // the lambda would leave just the lambda and not the test.
    struct Outcome {
        ObdiiResultCode create = 99;
        bool engines = false;
        ObdiiResultCode loop = 0, syntax = 0, thrown = 0, first = 0, second = 0;
        BaseString syntaxMessage;
        long long loopMs = 0;
        std::string firstText, secondText;
        ObdiiResultCode empty = 0, good = 0, publicBad = 0;
        BaseString emptyMessage, publicMessage;
        bool publicHasItsOwnObdii = false;
    } out;
    // The library context is made, used and destroyed on this one thread, since a runtime serves
    // only the thread that made it.
    std::thread worker([&out] {
        // The PIDs outlive the engine, which releases their compiled scripts.
        FakePid loop{"TEST.LOOP"}, syntax{"TEST.SYNTAX"}, thrown{"TEST.THROW"}, vars{"TEST.VAR"};
        ScriptTestEngine engine;
        ObdiiLibraryContext* library = engine.Library();
        out.create = engine.CreateResult();
        out.engines = library->GetPidScriptEngine() && library->GetPidScriptContext() &&
                      library->GetPublicScriptEngine() && library->GetPublicScriptContext();
        // The remaining results keep their presets; the ASSERTs after the join stop the test
        // before they are looked at.
        if (out.create != kObdiiSuccess || !out.engines) return;

        auto start = std::chrono::steady_clock::now();
        out.loop = engine.RunScript(&loop, ObdiiScriptPid::kConversionScript, "while (1) {}");
        out.loopMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count();

        syntax.texts[ObdiiScriptPid::kConversionScript] = "var a = 1;\nvar b = 2;\nvar c = +;";
        // Called directly and not through RunScript, to get at the compile message.
        out.syntax = ObdiiCompilePidScripts(library, &syntax, &out.syntaxMessage);

        // The script sets its status to 0 before it throws, so this also shows that an exception
        // outweighs a status already set.
        out.thrown = engine.RunScript(&thrown, ObdiiScriptPid::kConversionScript,
                                      "Obdii.ScriptStatus = 0; throw 'boom';");

        // The var is hoisted, so typeof v is "undefined" in a fresh scope. In a scope kept from
        // the first run, v would hold 1 and the second text would be "number".
        const char* text = "Obdii.PidValue.English = typeof v; var v = 1; Obdii.ScriptStatus = 0;";
        out.first = engine.RunScript(&vars, ObdiiScriptPid::kConversionScript, text);
        out.firstText = vars.value.EnglishValueString.c_str();
        // RunStep keeps the compiled form that RunScript would drop, so this is a second run of
        // the same compiled script.
        out.second = engine.RunStep(&vars, ObdiiScriptPid::kConversionScript);
        out.secondText = vars.value.EnglishValueString.c_str();

        // Through the seam, in either engine.
        ScriptObject* script = nullptr;
        // An empty text has its own result code, apart from that of a compile error.
        out.empty = ObdiiCompileScript(library, ObdiiScriptHost::kPidScriptEngine, "", "E", 1,
                                       &script, &out.emptyMessage);
        // The script throws unless its Obdii has a PidState object and lacks RawValue, so it can
        // only succeed against the public context's own Obdii. The message argument may be null.
        out.good = ObdiiCompileScript(library, ObdiiScriptHost::kPublicScriptEngine,
                                      "if (typeof Obdii.PidState != 'object' || "
                                      "typeof Obdii.RawValue != 'undefined') throw 1;",
                                      "PUB", 1, &script, nullptr);
        if (script) {
            ScriptScope scope;
            out.publicHasItsOwnObdii = scope.CreateChild(library->GetPublicScriptEngine(),
                                                         library->GetPublicScriptContext()) &&
                                       script->Run(library->GetPublicScriptEngine(), &scope);
            // Released with the same engine it was compiled for, and while the library context is
            // still alive.
            library->GetScriptHost()->ReleaseScript(library, ObdiiScriptHost::kPublicScriptEngine,
                                                    script);
        }
        out.publicBad = ObdiiCompileScript(library, ObdiiScriptHost::kPublicScriptEngine, "((",
                                           "PUB", 1, &script, &out.publicMessage);
    });
    worker.join();

    ASSERT_EQ(out.create, kObdiiSuccess);
    ASSERT_TRUE(out.engines);
    EXPECT_EQ(out.loop, kObdiiScriptExecuteError);
    EXPECT_GE(out.loopMs, 900);
    EXPECT_TRUE(log.Contains(1, "Script failed: TEST.LOOP : Script timed out. Execution did not "
                                "complete within the timeout period."));
    EXPECT_EQ(out.syntax, kObdiiScriptCompileError);
    EXPECT_TRUE(std::regex_match(out.syntaxMessage.c_str(),
                                 std::regex(R"(TEST\.SYNTAX\(3\) : ERROR \d+: .+)")))
        << out.syntaxMessage.c_str();
    EXPECT_EQ(out.thrown, kObdiiScriptExecuteError);
    bool exceptionLogged = false;
    // The error number is left open, so the lines are searched with a pattern; Contains wants the
    // exact text.
    for (const CapturedLine& line : log.Lines())
        exceptionLogged |= std::regex_match(
            line.text,
            std::regex(
                R"(Script failed: TEST\.THROW\(1\) : EXCEPTION \d+: uncaught exception: boom)"));
    EXPECT_TRUE(exceptionLogged);
    EXPECT_EQ(out.first, kObdiiSuccess);
    EXPECT_EQ(out.second, kObdiiSuccess);
    EXPECT_EQ(out.firstText, "undefined");
    EXPECT_EQ(out.secondText, "undefined");
    EXPECT_EQ(out.empty, kObdiiScriptEmpty);
    EXPECT_STREQ(out.emptyMessage.c_str(), "Error: script is empty!");
    EXPECT_EQ(out.good, kObdiiSuccess);
    // The two contexts are separate globals, each with its own Obdii.
    EXPECT_TRUE(out.publicHasItsOwnObdii);
    EXPECT_EQ(out.publicBad, kObdiiScriptCompileError);
    // Position 0 means that the message starts with this form; the rest of it is not checked.
    EXPECT_EQ(std::string(out.publicMessage.c_str()).find("PUB(1) : ERROR "), 0u);
    // The library context was destroyed when the worker's lambda ended, so its runtimes have left
    // the count by now.
    EXPECT_EQ(ScriptRuntime::GetLiveCount(), 0u);
}

TEST(ScriptEngineHostTest, FailedStepsReportNothingMade) {
    ScriptEngineHost* host = GetScriptEngineHost();
    // A made-up pointer that is not null and is never followed: finding null afterwards proves
    // that the failed call cleared it. The two contexts below are checked in the same way.
    ScriptEngineContext* engine = reinterpret_cast<ScriptEngineContext*>(1);
    EXPECT_FALSE(host->CreateEngineContext(nullptr, 4096, &engine));
    EXPECT_EQ(engine, nullptr);
    ObdiiPidScriptContext* pidContext = reinterpret_cast<ObdiiPidScriptContext*>(1);
    EXPECT_FALSE(host->CreatePidScriptContext(nullptr, nullptr, &pidContext));
    EXPECT_EQ(pidContext, nullptr);
    ObdiiPublicScriptContext* publicContext = reinterpret_cast<ObdiiPublicScriptContext*>(1);
    EXPECT_FALSE(host->CreatePublicScriptContext(nullptr, nullptr, &publicContext));
    EXPECT_EQ(publicContext, nullptr);
}

}  // namespace
