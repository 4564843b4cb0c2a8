// Script PIDs in logging sessions: the walk of required PIDs when logging starts (on the null
// interface), the stores emptied for every session, and, end to end on the simulated ELM327,
// the default script computing ten times the engine speed of every frame from the log it is
// recorded into.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_scan_mode.h"
#include "script/script_engine_host.h"
#include "storage/log_file_api.h"
#include "tests/script/facade_sim_support.h"
#include "tests/script/script_fixture.h"

namespace {

// Slot 1: every value delivered, in order.
std::vector<ObdiiPidValue> gValues;

// The flags are compared as a whole, so a value delivered together with other flag bits would be
// passed over here; the recorder of the end-to-end test tests single bits instead. The cast of the
// record depends on this check.
int32_t RecordValues(uint32_t flags, void* record) {
    if (flags == ObdiiEventCallbacks::kLoggingPidValue)
        gValues.push_back(*static_cast<const ObdiiPidValue*>(record));
    return 0;
}

// Goes through all of gValues on each call and keeps the order of delivery, so a test can read a
// counter's successive values by position.
std::vector<double> EnglishValuesOf(const char* uniqueId) {
    std::vector<double> out;
    for (const ObdiiPidValue& value : gValues)
        if (value.UniqueId.EqualsText(uniqueId)) out.push_back(value.EnglishValue);
    return out;
}

StringArray Ids(std::initializer_list<const char*> ids) {
    StringArray out;
    for (const char* id : ids) out.Add(BaseString(id));
    return out;
}

// The program's databases, the generic vehicle and the null interface.
class ScriptPidLoggingTest : public ::testing::Test {
protected:
    // The host goes in once, before the first fixture object and the facade inside it exist.
    static void SetUpTestSuite() { InstallScriptEngineHost(); }

    // Each step builds on the one before it: databases, vehicle, parameter set, connection. A
    // failed assertion here makes gtest skip the test body, so the tests may rely on an open null
    // interface and a loaded set.
    void SetUp() override {
        gValues.clear();
        ASSERT_EQ(kObdiiSuccess, api_.Initialize("EN"));
        api_.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &RecordValues);
        ASSERT_EQ(kObdiiSuccess, facade_sim::LoadDefinitionDatabases(&api_));
        ASSERT_EQ(kObdiiSuccess, facade_sim::SelectGenericVehicle(&api_));
        ASSERT_EQ(kObdiiSuccess, api_.LoadParameterSet());
        ObdiiConnectionInfo dummy;
        dummy.InterfaceType = "DUMMY";
        ASSERT_EQ(kObdiiSuccess, api_.OpenConnection(dummy));
    }
    // Runs even when SetUp or the body stopped at a fatal assertion, so a session may still be
    // open, or may already have been stopped by the test. The results are left unchecked for both
    // cases.
    void TearDown() override {
        api_.StopLogging();
        api_.CloseConnection();
    }

    // Worker steps until the PID has delivered count values (or many steps have passed).
    void LogValues(const char* uniqueId, size_t count) {
        // The step limit turns a PID that delivers nothing into a failed assertion instead of an
        // endless loop. That assertion returns from this helper alone, so a caller that must stop
        // too wraps the call in ASSERT_NO_FATAL_FAILURE.
        for (int step = 0; step < 10000 && EnglishValuesOf(uniqueId).size() < count; ++step)
            api_.ObdiiWorker();
        ASSERT_GE(EnglishValuesOf(uniqueId).size(), count);
    }

    // The lines the scan mode dumps of the list it was started with.
    std::vector<std::string> LoggedList() const {
        // Reads the log as a small state machine: the heading starts a list and drops an earlier
        // one, level 3 lines without a space are taken as ids, and any other line ends the list.
        // After two dumps the later one is returned. An id containing a space would cut the list
        // short.
        std::vector<std::string> out;
        bool dumping = false;
        for (const LogLine& line : log_.Lines()) {
            if (line.text == "Dumping PID list:") {
                dumping = true;
                out.clear();
            } else if (dumping && line.level == 3 && line.text.find(' ') == std::string::npos) {
                out.push_back(line.text);
            } else {
                dumping = false;
            }
        }
        return out;
    }

    std::vector<std::string> AutomaticLines() const {
        std::vector<std::string> out;
        for (const LogLine& line : log_.Lines())
            if (line.text.find("Automatically data logging PID") == 0) {
                // A non-fatal check, so a line at the wrong level is reported and still lands in
                // the returned list.
                EXPECT_EQ(3u, line.level) << line.text;
                out.push_back(line.text);
            }
        return out;
    }

    // A member, so each test gets its own facade. The log capture below it is constructed later
    // and destroyed earlier.
    ObdiiInternalAPI api_;
    ScriptLogCapture log_;
};

// Both values have to be written, or a run ends with a value-not-set result.
const char kSetsValues[] = "Obdii.PidValue.English = 1; Obdii.PidValue.Metric = 1;\n";

TEST_F(ScriptPidLoggingTest, RequiredPidsAreAppendedOnceAndTheWalkEnds) {
    const std::string a = std::string("function GetRequiredPids() {\n"
                                      "  Obdii.AddRequiredPid('SCRIPT.B');\n"
                                      "  Obdii.AddRequiredPid('sae.rpm');\n"
                                      "  Obdii.AddRequiredPid('SCRIPT.B');\n"
                                      "}\n") +
                          kSetsValues;
    const std::string b = std::string("function GetRequiredPids() {\n"
                                      "  Obdii.AddRequiredPid('script.a');\n"
                                      "  Obdii.AddRequiredPid('SAE.VSS');\n"
                                      "}\n") +
                          kSetsValues;
    // Without the word, the script is not asked: its own call at the top never runs.
    const std::string c = std::string("Obdii.AddRequiredPid('SAE.MAF');\n") + kSetsValues;
    ASSERT_EQ(kObdiiSuccess, api_.ParameterAddPidScript(ScriptPidInfo("SCRIPT.A", a.c_str())));
    ASSERT_EQ(kObdiiSuccess, api_.ParameterAddPidScript(ScriptPidInfo("SCRIPT.B", b.c_str())));
    ASSERT_EQ(kObdiiSuccess, api_.ParameterAddPidScript(ScriptPidInfo("SCRIPT.C", c.c_str())));

    // Drops what adding the three scripts logged, so the checks below see the lines of
    // StartLogging.
    log_.Clear();
    ASSERT_EQ(kObdiiSuccess, api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid,
                                               Ids({"SAE.RPM", "SCRIPT.A", "SCRIPT.C"})));
    // Two lines for five requests: the second 'SCRIPT.B', 'sae.rpm' and 'script.a' add nothing and
    // log nothing. SAE.VSS is credited to SCRIPT.B, which shows that appended scripts are asked in
    // their turn.
    EXPECT_EQ((std::vector<std::string>{
                  "Automatically data logging PID SCRIPT.B which is required by script SCRIPT.A.",
                  "Automatically data logging PID SAE.VSS which is required by script SCRIPT.B.",
              }),
              AutomaticLines());
    EXPECT_TRUE(log_.Contains(
        1, "User script SCRIPT.C does not implement the GetRequiredPids() function!"));
    // The caller's order comes first and the appended PIDs follow in the order they were asked
    // for; the vector comparison fixes that order.
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM", "SCRIPT.A", "SCRIPT.C", "SCRIPT.B", "SAE.VSS"}),
              LoggedList());
    // The generic PIDs are not validated: the three script PIDs are what is scanned.
    ObdiiScanMode* mode = api_.GetContext()->GetScanMode();
    ASSERT_NE(nullptr, mode);
    std::vector<std::string> scanned;
    for (uint32_t i = 0; i < mode->GetScannedPidCount(); ++i)
        scanned.push_back(mode->GetScannedPid(i)->GetUniqueId().c_str());
    // Shorter than the dumped list: SAE.RPM and SAE.VSS were accepted into the session but are not
    // among the scanned PIDs.
    EXPECT_EQ((std::vector<std::string>{"SCRIPT.A", "SCRIPT.C", "SCRIPT.B"}), scanned);
}

// The script counts its own runs in Obdii.PidState. A store surviving from the first session would
// make the second one start at 4 or more instead of 1.
TEST_F(ScriptPidLoggingTest, EverySessionStartsWithEmptyStores) {
    // The first run finds no 'n' and writes 1, the next reads 1 and writes 2, and so on. The
    // metric value carries the session time the script read, for comparison with the value's own
    // time stamp.
    const char* counter =
        "function GetRequiredPids() {}\n"
        "var n = Obdii.PidState.IsDataValueSet('n') ? Obdii.PidState.GetDataValue('n') + 1 : 1;\n"
        "Obdii.PidState.SetDataValue('n', n);\n"
        "Obdii.PidValue.English = n;\n"
        "Obdii.PidValue.Metric = Obdii.GetCurrentTime();\n";
    ASSERT_EQ(kObdiiSuccess, api_.ParameterAddPidScript(ScriptPidInfo("SCRIPT.N", counter)));
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        // Without this the three values of the first session would satisfy LogValues at once in
        // the second.
        gValues.clear();
        ASSERT_EQ(kObdiiSuccess,
                  api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, Ids({"SCRIPT.N"})));
        ASSERT_NO_FATAL_FAILURE(LogValues("SCRIPT.N", 3));
        const std::vector<double> counts = EnglishValuesOf("SCRIPT.N");
        // A worker step may deliver past the third value, so the first three are compared. Taking
        // begin() + 3 is valid because LogValues has asserted that many.
        EXPECT_EQ((std::vector<double>{1, 2, 3}),
                  std::vector<double>(counts.begin(), counts.begin() + 3));
        // Each value's time stamp counts from the session's start, taken after the script
        // read the session's time.
        const ObdiiScanMode* mode = api_.GetContext()->GetScanMode();
        ASSERT_NE(nullptr, mode);
        const uint64_t sinceStart =
            static_cast<uint64_t>(MonotonicTimeMs()) - mode->GetMonotonicStartTime();
        // For each value the order is script time, then time stamp, then the time read just above,
        // for example 12, 12 and 15. Equal readings are allowed, since the clock need not advance
        // between two of them.
        for (const ObdiiPidValue& value : gValues) {
            EXPECT_STREQ("SCRIPT.N", value.UniqueId.c_str());
            EXPECT_EQ(ObdiiPidValue::kTypeNumber, value.PidValueType);
            EXPECT_LE(value.MetricValue, static_cast<double>(value.TimeStamp));
            EXPECT_LE(value.TimeStamp, sinceStart);
        }
        // Ending the session inside the loop makes the next StartLogging a new session, and leaves
        // none running when the scripts are removed.
        ASSERT_EQ(kObdiiSuccess, api_.StopLogging());
    }
    // While logging the script PIDs stay; afterwards they can go.
    EXPECT_EQ(kObdiiSuccess, api_.RemovePidScripts());
    EXPECT_EQ(nullptr, api_.GetContext()->GetParameterSet()->Find("SCRIPT.N"));
}

// ---------------------------------------------------------------------------------------------
// End to end on the simulated ELM327. Slot 1 records into the log-file library as the shell
// does: a frame begins with its first value and is committed at its end. Slot 4 answers from
// the log: an index below 0 or above the frame count means the frame being recorded.

sim::Vehicle* gLoggingVehicle = nullptr;
// True from a frame's start until its first value arrives. In that time the log has no open frame,
// which is what the end of a frame has to know.
bool gNewFramePending = false;
// What the callback saw of one frame: the speed given to the vehicle at its start, the last value
// delivered for each id, and whether its end was reported.
struct LoggingSeenFrame {
    double rpm;
    std::map<std::string, ObdiiPidValue> values;
    bool ended = false;
};
// Entry k is later compared with log frame k. The two numberings agree as long as each earlier
// frame received a value, because a frame without one is not begun in the log.
std::vector<LoggingSeenFrame> gLoggingFrames;

// One call can carry several flags, so each is tested as a bit. The frame start comes first
// because the other two branches need an entry in gLoggingFrames.
int32_t RecordIntoTheLog(uint32_t flags, void* record) {
    if (flags & ObdiiEventCallbacks::kLoggingFrameStart) {
        // The size is read before the new entry is pushed, so it is the new frame's index: 800 for
        // frame 0, 837.25 for frame 1, 1060.75 for frame 7. Every speed is a multiple of 0.25, the
        // resolution of the OBD-II engine speed, so none is lost to rounding on the way.
        const double rpm = 800.0 + 37.25 * static_cast<double>(gLoggingFrames.size());
        gLoggingVehicle->SetRpm(rpm);
        gLoggingFrames.push_back({rpm, {}, false});
        gNewFramePending = true;
    }
    if ((flags & ObdiiEventCallbacks::kLoggingFrameEnd) && !gLoggingFrames.empty()) {
        // A frame that got no value was not begun in the log, so there is nothing to commit.
        if (!gNewFramePending) LogFileApiEndFrame();
        gLoggingFrames.back().ended = true;
    }
    if ((flags & ObdiiEventCallbacks::kLoggingPidValue) && !gLoggingFrames.empty()) {
        const ObdiiPidValue* value = static_cast<const ObdiiPidValue*>(record);
        if (gNewFramePending) {
            // Time stamps count from the session's start, so the log's start time is added. It
            // must have been set before the first value arrives.
            LogFileApiBeginFrame(LogFileApiGetStartTime() + value->TimeStamp);
            gNewFramePending = false;
        }
        // Stored as soon as it is delivered, so a script that runs later in the same frame finds
        // the engine speed through AnswerFromTheLog.
        LogFileApiSetFrameValue(*value);
        gLoggingFrames.back().values[value->UniqueId.c_str()] = *value;
    }
    return 0;
}

// Returns 1 with *answerKind and the matching output filled, or 0 for no answer. Kind 1 asks for
// the current frame, 2 and 3 for the English and metric value, 10 for the time stamp. Other kinds
// go unanswered; the default script does not need them.
int32_t AnswerFromTheLog(int32_t kind, const BaseString* uniqueId, int32_t frame,
                         uint32_t* answerKind, int32_t* integer, double* number, BaseString* text) {
    if (kind == 1) {
        *answerKind = ObdiiEventCallbacks::kScriptDataInteger;
        *integer = static_cast<int32_t>(LogFileApiGetCurrentFrame());
        return 1;
    }
    if (kind != 2 && kind != 3 && kind != 10) return 0;
    const uint32_t count = LogFileApiGetFrameCount();
    // Committed frames are 0 to count - 1, and count itself stands for the frame being recorded.
    // With five frames, 3 reads log frame 3, while -1, 5 and 9 all become 5 and read the current
    // frame.
    const uint32_t index =
        (frame < 0 || static_cast<uint32_t>(frame) > count) ? count : static_cast<uint32_t>(frame);
    ObdiiPidValue value;
    const bool found = index == count
                           ? LogFileApiGetCurrentFrameValueByPid(uniqueId->c_str(), value)
                           : LogFileApiGetFrameValueByPid(index, uniqueId->c_str(), value);
    if (!found) return 0;
    if (kind == 10) {
        *answerKind = ObdiiEventCallbacks::kScriptDataInteger;
        *integer = static_cast<int32_t>(value.TimeStamp);
    } else if (value.PidValueType == ObdiiPidValue::kTypeNumber) {
        *answerKind = ObdiiEventCallbacks::kScriptDataNumber;
        *number = kind == 2 ? value.EnglishValue : value.MetricValue;
    } else {
        *answerKind = ObdiiEventCallbacks::kScriptDataText;
        *text = kind == 2 ? value.EnglishValueString : value.MetricValueString;
    }
    return 1;
}

// The speed travels from the simulated vehicle through the adaptor into SAE.RPM, from there into
// the log, and back out through slot 4 to the script. SAE.RPM stands before the script in the list
// and has to be in the log first for the script to see this frame's speed.
TEST(ScriptPidEndToEnd, DefaultScriptLogsTenTimesTheEngineSpeedOfEveryFrame) {
    InstallScriptEngineHost();
    facade_sim::ResetRecorders();
    facade_sim::SimulatedAdaptor sim;
    ASSERT_TRUE(sim.Start(facade_sim::Transport::kPty));
    // The callback uses this pointer without a check, so it is set before logging starts and must
    // not outlive sim. The facade is declared after sim and is therefore destroyed first.
    gLoggingVehicle = &sim.vehicle;
    gLoggingFrames.clear();
    gNewFramePending = false;
    LogFileApiClear();

    ObdiiInternalAPI api;
    ASSERT_EQ(kObdiiSuccess, api.Initialize("EN"));
    api.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &RecordIntoTheLog);
    api.SetCallback(ObdiiEventCallbacks::kRequestScriptData, &AnswerFromTheLog);
    ASSERT_EQ(kObdiiSuccess, facade_sim::LoadDefinitionDatabases(&api));
    ASSERT_EQ(kObdiiSuccess, facade_sim::SelectGenericVehicle(&api));
    ASSERT_EQ(kObdiiSuccess, api.LoadParameterSet());
    ASSERT_EQ(kObdiiSuccess, api.ParameterAddPidScript(ScriptPidInfo("SCRIPT.000")));
    ObdiiPidInfo info;
    ASSERT_EQ(kObdiiSuccess, api.GetParameterInfo("SCRIPT.000", &info));
    EXPECT_EQ(2u, info.ParameterType);
    const ObdiiPid* script = api.GetContext()->GetParameterSet()->Find("SCRIPT.000");
    ASSERT_NE(nullptr, script);
    // The same form as in pid_script_test.cpp, where an execution order of 5 gives 5 + (1 << 28).
    EXPECT_EQ(1 + (1 << 28), script->GetParameterId());

    ASSERT_EQ(kObdiiSuccess, facade_sim::SetConnectionOptions(&api));
    // Logging without validation, which the whole parameter set's validation would take long
    // to make: each request then waits for the adaptor's own time-out, so a few frames do.
    ASSERT_EQ(kObdiiSuccess, api.SetOption(ObdiiOptions::kLogWithoutValidation, 1));
    ASSERT_EQ(kObdiiSuccess, api.OpenConnection(facade_sim::ElmConnection(sim.port)));

    ASSERT_EQ(kObdiiSuccess, api.StartLogging(ObdiiScanMode::kLoggingModeSinglePid,
                                              Ids({"SAE.RPM", "SCRIPT.000"})));
    // The start time exists once logging has started, and the recorder needs it for its first
    // frame, so it is handed over between StartLogging and the first worker step.
    LogFileApiSetStartTime(static_cast<uint64_t>(api.GetLoggingStartTime()));
    const size_t kFrames = 8;
    Stopwatch watch;
    watch.Start();
    // Waits until the eighth frame has ended and a ninth has begun. The size is tested first,
    // which keeps the index in range, and the 30 seconds bound the wait if the simulator stops
    // answering.
    while (watch.ElapsedMs() < 30000 &&
           !(gLoggingFrames.size() > kFrames && gLoggingFrames[kFrames - 1].ended))
        api.ObdiiWorker();
    ASSERT_EQ(kObdiiSuccess, api.StopLogging());
    ASSERT_GT(gLoggingFrames.size(), kFrames);

    for (size_t k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        const LoggingSeenFrame& frame = gLoggingFrames[k];
        EXPECT_TRUE(frame.ended);
        auto rpm = frame.values.find("SAE.RPM");
        auto value = frame.values.find("SCRIPT.000");
        // Fatal, because the iterators are dereferenced below.
        ASSERT_NE(frame.values.end(), rpm);
        ASSERT_NE(frame.values.end(), value);
        EXPECT_DOUBLE_EQ(frame.rpm, rpm->second.EnglishValue);
        EXPECT_EQ(ObdiiPidValue::kTypeNumber, value->second.PidValueType);
        // Exact comparison works here: ten times 837.25 is 8372.5, which a double holds without
        // rounding. The script writes the same number to both units.
        EXPECT_EQ(10.0 * frame.rpm, value->second.EnglishValue);
        EXPECT_EQ(10.0 * frame.rpm, value->second.MetricValue);
        // The log holds the same pair in the frame.
        ObdiiPidValue logged;
        ASSERT_TRUE(LogFileApiGetFrameValueByPid(static_cast<uint32_t>(k), "SCRIPT.000", logged));
        EXPECT_EQ(10.0 * frame.rpm, logged.EnglishValue);
    }

    // Removes the script PIDs alone: SCRIPT.000 is no longer found afterwards, while SAE.RPM still
    // is.
    EXPECT_EQ(kObdiiSuccess, api.RemovePidScripts());
    EXPECT_EQ(kObdiiParameterNotFound, api.GetParameterInfo("SCRIPT.000", &info));
    EXPECT_EQ(kObdiiSuccess, api.GetParameterInfo("SAE.RPM", &info));
    api.CloseConnection();
    // The vehicle goes away with sim at the end of this test, and the log library keeps its frames
    // between tests, so both are reset.
    gLoggingVehicle = nullptr;
    LogFileApiClear();
}

}  // namespace
