/*
 * Drives the callbacks that the OBD-II engine, scripts, plugins and dashboards call, and checks
 * what they store, answer and post. The logging tests feed start, value and end steps into
 * ObdiiCallbackLogging and then read the current log file and the events that reached a recording
 * main frame. The session type decides whether a value is stored, a frame committed or an event
 * posted. The log file, session, settings and main frame are set through global accessors, so a
 * test installs them before the calls and the fixture takes them away afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_callbacks.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "session/core/pid_configuration.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using Callbacks = ObdiiEventCallbacks;

using apptest::Utf8;

// English and metric are separate arguments here, so a test can tell which of them a callback
// picked.
ObdiiPidValue CallbacksNumber(const char* id, double english, double metric, uint32_t timeStamp) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = english;
    value.MetricValue = metric;
    value.TimeStamp = timeStamp;
    return value;
}

ObdiiPidValue Text(const char* id, const char* english, const char* metric, uint32_t timeStamp) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeText;
    value.EnglishValueString = english;
    value.MetricValueString = metric;
    value.TimeStamp = timeStamp;
    return value;
}

// Session times are local while the log takes UTC, so the tests pass this through LocalMsToUtcMs
// before they give it to the log.
constexpr int64_t kLoggerStart = 1700000000000;  // local ms

// The real log-file library behind the current log file, a stand-in main frame and a session
// of a given type.
class CallbacksTest : public ::testing::Test {
protected:
    // The log storage is cleared before the start time is set, so the start belongs to the empty
    // log that the test fills. The log is published only after that.
    void SetUp() override {
        apptest::StartToolkit();
        LogFileApiClear();
        log_.SetStartTime(LocalMsToUtcMs(kLoggerStart));
        SetCurrentLogFile(&log_);
        SetSession(kLogSessionNone);
    }
    void TearDown() override {
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        SetGlobalSettings(nullptr);
        // SetSession writes kLoggerStart again, so the logging start can be set to 0 only after
        // this call. The block below takes the lock for that write alone.
        SetSession(kLogSessionNone);
        {
            ObdiiScopedLock lock;
            GetObdiiSession().LoggingStartTime = 0;
        }
        LogFileApiClear();
        apptest::DiscardConsoleMessages();
    }
    // The session is shared with the engine side, so its fields are written under the lock. A
    // pending new frame is what lets the first value of a test begin a frame; the flag would
    // otherwise keep the state left by the test before.
    static void SetSession(uint32_t type) {
        ObdiiScopedLock lock;
        GetObdiiSession().SessionType = type;
        GetObdiiSession().NewLogFramePending = true;
        GetObdiiSession().LoggingStartTime = kLoggerStart;
    }
    // Drain has to run before the events are read, because posted events wait in a queue until
    // then. Callers that look at Events afterwards rely on this call having been made.
    std::vector<wxEventType> Types(apptest::EventRecorder& frame) {
        frame.Drain();
        std::vector<wxEventType> types;
        for (const auto& event : frame.Events()) types.push_back(event->GetEventType());
        return types;
    }

    LogFile log_;
};

// One engine call of the logging slot.
struct LogStep {
    // The flags also decide what the record pointer means: a PID value for the value flag, a
    // priority number for the start and end flags.
    uint32_t flags;
    ObdiiPidValue value;  // for the value flag
};

LogStep Start() { return {Callbacks::kLoggingFrameStart, {}}; }
LogStep End() { return {Callbacks::kLoggingFrameEnd, {}}; }
// The engine may put both flags into one call, which makes a frame that has no chance to receive a
// value.
LogStep StartEnd() { return {Callbacks::kLoggingFrameStart | Callbacks::kLoggingFrameEnd, {}}; }
LogStep CallbacksValue(const char* id, double number, uint32_t timeStamp) {
    // The metric number is twice the English one, so 800 is stored with 1600 and a mix-up of the
    // two would be seen.
    return {Callbacks::kLoggingPidValue, CallbacksNumber(id, number, number * 2, timeStamp)};
}

// Passes the step on in the shape the engine uses, with an untyped record. The value is copied
// first because the callback takes a pointer to non-const data and the step itself has to stay
// unchanged.
void Engine(const LogStep& step) {
    uint32_t priority = 2;
    ObdiiPidValue value = step.value;
    void* record = step.flags == Callbacks::kLoggingPidValue ? static_cast<void*>(&value)
                                                             : static_cast<void*>(&priority);
    ObdiiCallbackLogging(step.flags, record);
}

struct LoggingCase {
    const char* name;
    uint32_t sessionType;
    std::vector<LogStep> steps;
    // A frame is stamped by its first value and not by the start call: in the two-value row the
    // values at 120 and 180 give one frame at 120. The row without values commits nothing for the
    // first pair, yet a frame-complete event still goes out with index 0, and the next real frame
    // has index 0 as well.
    uint32_t frames;                    // committed
    std::vector<uint64_t> frameTimes;   // ms since the logging start, per frame
    std::vector<wxEventType> events;    // posted to the main frame, in order
    std::vector<int32_t> frameIndexes;  // of the frame-complete events
    // After the end call the last value can still be read as the current one, so recording expects
    // 900 after two frames. Monitoring keeps its value at 950 without committing a frame. A
    // terminal session stores nothing, so no value is found.
    double pendingRpm;                  // English value in the frame being built, NAN: none
};

TEST_F(CallbacksTest, LoggingFramesAndValuesFollowTheSessionType) {
    const wxEventType kValue = EVT_PID_VALUE;
    const wxEventType kFrame = EVT_LOG_FRAME_COMPLETE;
    const double kNone = std::numeric_limits<double>::quiet_NaN();
    const std::vector<LoggingCase> cases = {
        {"start and end in one call while recording",
         kLogSessionRecording,
         {StartEnd()},
         0,
         {},
         {kFrame},
         {0},
         kNone},
        {"two values make one recorded frame",
         kLogSessionRecording,
         {Start(), CallbacksValue("SAE.RPM", 800, 120), CallbacksValue("SAE.VSS", 30, 180), End()},
         1,
         {120},
         {kValue, kValue, kFrame},
         {0},
         800},
        {"each recorded frame is committed",
         kLogSessionRecording,
         {Start(), CallbacksValue("SAE.RPM", 800, 100), End(), Start(),
          CallbacksValue("SAE.RPM", 900, 350), End()},
         2,
         {100, 350},
         {kValue, kFrame, kValue, kFrame},
         {0, 1},
         900},
        {"a recorded frame without values begins nothing",
         kLogSessionRecording,
         {Start(), End(), Start(), CallbacksValue("SAE.RPM", 700, 50), End()},
         1,
         {50},
         {kFrame, kValue, kFrame},
         {0, 0},
         700},
        {"monitoring commits no frame",
         kLogSessionMonitoring,
         {Start(), CallbacksValue("SAE.RPM", 800, 100), End(), Start(),
          CallbacksValue("SAE.RPM", 950, 200), End()},
         0,
         {},
         {kValue, kFrame, kValue, kFrame},
         {0, 0},
         950},
        {"a data import commits and posts nothing",
         kLogSessionDataImport,
         {Start(), CallbacksValue("SAE.RPM", 810, 10), CallbacksValue("SAE.VSS", 20, 15), End()},
         1,
         {10},
         {},
         {},
         810},
        {"a terminal session only posts",
         kLogSessionTerminal,
         {Start(), CallbacksValue("SAE.RPM", 800, 100), End()},
         0,
         {},
         {kValue, kFrame},
         {0},
         kNone},
    };
    for (const LoggingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one log, so storage, start time and session are set anew for each.
        // Without that, the frame indexes would continue from the row before.
        LogFileApiClear();
        log_.SetStartTime(LocalMsToUtcMs(kLoggerStart));
        SetSession(c.sessionType);
        apptest::EventRecorder frame;
        SetMainFrame(&frame);
        for (const LogStep& step : c.steps) Engine(step);
        SetMainFrame(nullptr);
        EXPECT_EQ(c.frames, log_.GetFrameCount());
        for (uint32_t i = 0; i < c.frameTimes.size(); ++i) {
            EXPECT_EQ(static_cast<int64_t>(c.frameTimes[i]), log_.GetFrameTime(i)) << i;
        }
        // This drains the recorder, so the loop below that collects the frame indexes has to come
        // after it.
        EXPECT_EQ(c.events, Types(frame));
        std::vector<int32_t> indexes;
        for (const auto& event : frame.Events()) {
            if (event->GetEventType() == kFrame) {
                indexes.push_back(static_cast<LogFrameCompleteEvent&>(*event).GetFrameIndex());
            }
        }
        EXPECT_EQ(c.frameIndexes, indexes);
        ObdiiPidValue pending;
        const bool found = log_.GetCurrentFramePidValue("SAE.RPM", pending);
        // NaN is unequal even to itself, so a row that expects no value is recognised with isnan
        // instead of a comparison.
        EXPECT_EQ(!std::isnan(c.pendingRpm), found);
        if (found) {
            EXPECT_EQ(c.pendingRpm, pending.EnglishValue);
        }
    }
}

TEST_F(CallbacksTest, TwoValuesOfARecordedFrameStayTogether) {
    SetSession(kLogSessionRecording);
    for (const LogStep& step : {Start(), CallbacksValue("SAE.RPM", 800, 120),
                                CallbacksValue("SAE.VSS", 30, 180), End()}) {
        Engine(step);
    }
    ObdiiPidValue value;
    ASSERT_TRUE(log_.GetFramePidValue(0, "SAE.RPM", value));
    EXPECT_EQ(1600, value.MetricValue);
    ASSERT_TRUE(log_.GetFramePidValue(0, "SAE.VSS", value));
    EXPECT_EQ(180u, value.TimeStamp);
    // The first value used up the pending flag and the end call did not set it again. Only the
    // next start does, so a value that came without a start would join the old frame.
    EXPECT_FALSE(IsNewLogFramePending());
    Engine(Start());
    EXPECT_TRUE(IsNewLogFramePending());
}

TEST_F(CallbacksTest, TraceLinesOfTheLoggingSlotOnlyWhileTracing) {
    SetSession(kLogSessionRecording);
    // Tracing is switched on before the recorder exists and off while it is listening. That is why
    // the list has the line about disabling but none about enabling, and why the last start call
    // adds nothing.
    SetTracing(true);
    apptest::MessageRecorder messages;
    Engine(Start());
    Engine(CallbacksValue("SAE.RPM", 1, 77));
    Engine(End());
    SetTracing(false);
    Engine(Start());
    const std::vector<std::pair<ObdiiMessageKind, std::string>> expected = {
        {ObdiiMessageKind::kTrace, "ObdiiCallbackLogging(): Frame Start (Priority 2)"},
        {ObdiiMessageKind::kTrace,
         "ObdiiCallbackLogging(): PID Value (PID: SAE.RPM TimeStamp: 77)"},
        {ObdiiMessageKind::kTrace, "ObdiiCallbackLogging(): Frame End (Priority 2)"},
        {ObdiiMessageKind::kDebug, "Disabling debug tracing."},
    };
    EXPECT_EQ(expected, messages.Lines());
}

// The frame's stamp is the session's UTC start, taken once when it began, plus the value's
// offset: a zone offset that changes during the session (a daylight-saving change) does not
// move the frames recorded after it.
TEST_F(CallbacksTest, AFrameIsStampedFromTheSessionsUtcStart) {
    SetSession(kLogSessionRecording);
    // The UTC start is placed one hour away from what a fresh conversion of the local start gives.
    // A stamp built from the local start would therefore be 3600000 ms too late, and the test
    // would notice.
    const int64_t utcStart = LocalMsToUtcMs(kLoggerStart) - 3600000;  // the offset of then
    {
        ObdiiScopedLock lock;
        GetObdiiSession().LoggingStartUtcTime = utcStart;
    }
    for (const LogStep& step : {Start(), CallbacksValue("SAE.RPM", 800, 250), End()}) Engine(step);
    {
        // SetSession does not touch this field, so the test puts it back to 0 itself before other
        // tests use the session.
        ObdiiScopedLock lock;
        GetObdiiSession().LoggingStartUtcTime = 0;
    }
    ASSERT_EQ(1u, log_.GetFrameCount());
    EXPECT_EQ(static_cast<uint64_t>(utcStart + 250), log_.GetFrameAbsoluteTime(0));
}

// A recorded log of two frames and a frame being built.
void RecordThreeFrames(LogFile& log) {
    log.BeginFrame(LocalMsToUtcMs(kLoggerStart + 100));
    log.AddPidValue(CallbacksNumber("SAE.VSS", 31.0, 50.0, 100));
    log.EndFrame();
    log.BeginFrame(LocalMsToUtcMs(kLoggerStart + 200));
    log.AddPidValue(CallbacksNumber("SAE.VSS", 62.0, 100.0, 200));
    log.AddPidValue(Text("X.GEAR", "Fourth", "Vierte", 210));
    log.EndFrame();
    // This frame is left open on purpose: the count stays at 2, and the values 41 and 66 are
    // reachable only as those of the frame being built.
    log.BeginFrame(LocalMsToUtcMs(kLoggerStart + 300));
    log.AddPidValue(CallbacksNumber("SAE.VSS", 41.0, 66.0, 300));
}

struct ScriptCase {
    int32_t kind;
    const char* pid;
    int32_t frame;
    int32_t result;
    // The out kind tells which of the three outputs was filled: 1 for the integer, 2 for the
    // double and 3 for the text.
    uint32_t outKind;  // 99: untouched
    double number;     // out double when out kind 2
    int32_t integer;   // out integer when out kind 1
    const char* text;  // out text when out kind 3
};

TEST_F(CallbacksTest, ScriptDataComesFromTheCurrentLogFile) {
    RecordThreeFrames(log_);
    ASSERT_EQ(2u, log_.GetFrameCount());
    // Kinds 2 and 3 read the English and metric value of a frame, 4 to 9 give the lowest, highest
    // and average in pairs of English and metric, and 10 gives the time stamp. The averages
    // include the open frame: (50 + 100 + 66) / 3 = 72. Kinds 0 and 11 lie outside the range and
    // return 0, as does a PID that is not found.
    const std::vector<ScriptCase> cases = {
        {1, "SAE.VSS", 0, 1, 1, 0, 1, ""},
        {2, "SAE.VSS", -1, 1, 2, 41.0, 0, ""},
        {3, "SAE.VSS", -1, 1, 2, 66.0, 0, ""},
        {2, "SAE.VSS", 2, 1, 2, 41.0, 0, ""},    // the frame count: the frame being built
        {2, "SAE.VSS", 500, 1, 2, 41.0, 0, ""},  // past the count: the same
        {2, "SAE.VSS", 0, 1, 2, 31.0, 0, ""},
        {3, "SAE.VSS", 1, 1, 2, 100.0, 0, ""},
        {2, "X.GEAR", 1, 1, 3, 0, 0, "Fourth"},
        {3, "X.GEAR", 1, 1, 3, 0, 0, "Vierte"},
        {2, "X.GEAR", 0, 0, 99, 0, 0, ""},  // not in that frame
        {4, "SAE.VSS", 0, 1, 2, 31.0, 0, ""},
        {5, "SAE.VSS", 0, 1, 2, 50.0, 0, ""},
        {6, "SAE.VSS", 0, 1, 2, 62.0, 0, ""},
        {7, "SAE.VSS", 0, 1, 2, 100.0, 0, ""},
        {8, "SAE.VSS", 0, 1, 2, (31.0 + 62.0 + 41.0) / 3, 0, ""},
        {9, "SAE.VSS", 0, 1, 2, (50.0 + 100.0 + 66.0) / 3, 0, ""},
        {10, "SAE.VSS", 0, 1, 1, 0, 100, ""},
        {10, "SAE.VSS", -1, 1, 1, 0, 300, ""},
        {10, "X.GEAR", 1, 1, 1, 0, 210, ""},
        {4, "SAE.MISSING", 0, 0, 99, 0, 0, ""},
        {5, "SAE.MISSING", 0, 0, 99, 0, 0, ""},
        {2, "SAE.MISSING", -1, 0, 99, 0, 0, ""},
        {10, "SAE.MISSING", 0, 0, 99, 0, 0, ""},
        {11, "SAE.VSS", 0, 0, 99, 0, 0, ""},
        {0, "SAE.VSS", 0, 0, 99, 0, 0, ""},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.pid << " @" << c.frame);
        const BaseString id = c.pid;
        // The outputs start with values that no row expects, so the checks below also prove that
        // outputs not named by the out kind were left alone.
        uint32_t outKind = 99;
        int32_t integer = -77;
        double number = -77.0;
        BaseString text = "untouched";
        EXPECT_EQ(c.result,
                  OnScriptDataRequest(c.kind, &id, c.frame, &outKind, &integer, &number, &text));
        EXPECT_EQ(c.outKind, outKind);
        EXPECT_EQ(c.outKind == 1 ? c.integer : -77, integer);
        if (c.outKind == 2) {
            EXPECT_NEAR(c.number, number, 1e-9);
        } else {
            EXPECT_EQ(-77.0, number);
        }
        EXPECT_STREQ(c.outKind == 3 ? c.text : "untouched", text.c_str());
    }
}

TEST_F(CallbacksTest, DownloadAndDetectionProgressGoThroughTheScope) {
    apptest::StatusRouter frame;
    // Without a scope there is no status to update, and the answer is still 1, which lets the
    // operation go on.
    EXPECT_EQ(1, OnDownloadProgress(50, nullptr));
    EXPECT_EQ(1, OnDetectSupportedPidsProgress(nullptr, 50, nullptr));
    StatusScope scope("Importing", 100, 0, true);
    const struct {
        double percent;
        bool shown;
        int32_t position;
    } cases[] = {{42.9, true, 42}, {150, false, 42}, {100, true, 100},
                 {-1, false, 100}, {0, true, 0},     {std::nan(""), false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(1, OnDownloadProgress(c.percent, &scope)) << c.percent;
        EXPECT_EQ(c.shown, frame.list.GetStatus(scope).ProgressShown) << c.percent;
        EXPECT_EQ(c.position, frame.list.GetStatus(scope).Position) << c.percent;
        EXPECT_EQ(100, frame.list.GetStatus(scope).Range);
    }
    const BaseString pid = "SAE.MAF";
    EXPECT_EQ(1, OnDetectSupportedPidsProgress(&pid, 37.8, &scope));
    const StatusInfo shown = frame.list.GetStatus(scope);
    EXPECT_STREQ("Detecting Supported PIDs...\nSAE.MAF", shown.Text.c_str());
    EXPECT_EQ(37, shown.Position);
    frame.list.CancelDisplayed();
    EXPECT_EQ(0, OnDetectSupportedPidsProgress(&pid, 40, &scope));
    // The answer after a cancel is 0 even for a percentage that cannot be shown, and the bar is
    // still hidden. The cancel therefore does not stop the display from being updated.
    EXPECT_EQ(0, OnDownloadProgress(150, &scope));
    EXPECT_FALSE(frame.list.GetStatus(scope).ProgressShown);
}

TEST_F(CallbacksTest, TheReconnectStatusCountsAttemptsUntilTheLinkIsBack) {
    apptest::StatusRouter frame;
    EXPECT_EQ(1, OnObdiiConnectionStatus(2, 3));  // no reconnect bit in the mask
    EXPECT_EQ(0u, frame.list.Count());
    // The first number is the mask of changed bits and the second the new state; bit 4 stands for
    // reconnecting. State 5 has it set, so each call is one more attempt, and the three calls
    // update a single status instead of stacking three.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(1, OnObdiiConnectionStatus(7, 5));
    ASSERT_EQ(1u, frame.list.Count());
    EXPECT_STREQ("Vehicle connection has been lost. Reconnecting...\nAttempt 3",
                 frame.list.Top().Text.c_str());
    EXPECT_TRUE(frame.list.Top().CancelAllowed);
    // State 3 no longer has bit 4, so the link is back and the status is removed.
    EXPECT_EQ(1, OnObdiiConnectionStatus(7, 3));
    EXPECT_EQ(0u, frame.list.Count());
    EXPECT_FALSE(frame.list.IsBusy());

    // A new loss counts from 1 again; a Cancel ends it with 0.
    EXPECT_EQ(1, OnObdiiConnectionStatus(7, 4));
    EXPECT_STREQ("Vehicle connection has been lost. Reconnecting...\nAttempt 1",
                 frame.list.Top().Text.c_str());
    frame.list.CancelDisplayed();
    EXPECT_EQ(0, OnObdiiConnectionStatus(7, 4));
    EXPECT_EQ(0u, frame.list.Count());
    // The bit is reported as cleared with no status open. There is nothing to remove, and the
    // answer is 1 again because the cancel ended with the status it belonged to.
    EXPECT_EQ(1, OnObdiiConnectionStatus(4, 0));
    EXPECT_EQ(0u, frame.list.Count());

    frame.Drain();
    std::vector<std::pair<uint32_t, uint32_t>> posted;
    for (const auto& event : frame.Events()) {
        // The type is asserted before the cast below, since casting another event type would be
        // undefined.
        ASSERT_EQ(EVT_CONNECTION_STATUS, event->GetEventType());
        const auto& status = static_cast<ConnectionStatusEvent&>(*event);
        posted.emplace_back(status.GetChangedMask(), status.GetStateBits());
    }
    // Each of the eight calls posts its event, including the first, which shows no status, and the
    // one answered with 0 after the cancel.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{2, 3}, {7, 5}, {7, 5}, {7, 5},
                                                                 {7, 3}, {7, 4}, {7, 4}, {4, 0}};
    EXPECT_EQ(expected, posted);
}

TEST_F(CallbacksTest, TerminalBytesArePostedAsTheyCame) {
    apptest::EventRecorder frame;
    const uint8_t bytes[] = {0x48, 0x6B, 0x10, 0x41, 0x0C};
    EXPECT_EQ(0, OnObdiiMessageReceived(5, bytes));  // no frame: nothing posted
    SetMainFrame(&frame);
    OnObdiiMessageReceived(5, bytes);
    SetMainFrame(nullptr);
    frame.Drain();
    ASSERT_EQ(1u, frame.Events().size());
    const auto& message = static_cast<ObdiiMessageEvent&>(*frame.Events()[0]);
    ASSERT_EQ(5u, message.GetLength());
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(bytes[i], message.GetByte(i));
}

// A message holds up to 4 header and 256 data bytes; none is lost on the way to the frame.
TEST_F(CallbacksTest, TerminalMessagesLongerThan255BytesKeepEveryByte) {
    apptest::EventRecorder frame;
    std::vector<uint8_t> bytes(260);
    // Multiplying by 7 and keeping the low byte gives 256 different values before the pattern
    // repeats, so a shifted or missing byte is found.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    SetMainFrame(&frame);
    // Both lengths exceed what one byte can hold: kept in 8 bits, 256 would become 0 and 260 would
    // become 4.
    for (uint32_t length : {256u, 260u}) OnObdiiMessageReceived(length, bytes.data());
    SetMainFrame(nullptr);
    frame.Drain();
    ASSERT_EQ(2u, frame.Events().size());
    for (size_t e = 0; e < 2; ++e) {
        const auto& message = static_cast<ObdiiMessageEvent&>(*frame.Events()[e]);
        ASSERT_EQ(e == 0 ? 256u : 260u, message.GetLength());
        for (uint32_t i = 0; i < message.GetLength(); ++i) EXPECT_EQ(bytes[i], message.GetByte(i));
        // Event queues may work with clones, so the long length has to survive Clone as well.
        std::unique_ptr<wxEvent> copy(message.Clone());
        EXPECT_EQ(message.GetLength(), static_cast<ObdiiMessageEvent&>(*copy).GetLength());
    }
}

TEST_F(CallbacksTest, PluginSettingsLiveInTheGlobalSettings) {
    GlobalSettings settings;
    settings.Reset("test_settings");
    SetGlobalSettings(&settings);
    const BaseString plugin = "Dyno", name = "Mass", label = "Label", text = "Blue car";
    BaseString readText = "unchanged";
    double readNumber = -1;
    // A setting that does not exist answers 0. The last argument picks the type, 0 for a number
    // and 1 for text, and has to match between setting and getting.
    EXPECT_EQ(0, OnGetPluginSetting(&plugin, &name, &readText, &readNumber, 0));
    EXPECT_EQ(1, OnSetPluginSetting(&plugin, &name, nullptr, 1450.5, 0));
    EXPECT_EQ(1, OnSetPluginSetting(&plugin, &label, &text, 0, 1));
    EXPECT_NE(0, OnGetPluginSetting(&plugin, &name, &readText, &readNumber, 0));
    EXPECT_EQ(1450.5, readNumber);
    EXPECT_NE(0, OnGetPluginSetting(&plugin, &label, &readText, &readNumber, 1));
    EXPECT_STREQ("Blue car", readText.c_str());
    double direct = 0;
    // Reading past the callback shows that the number really went into the published settings and
    // not into a store of the callback's own.
    EXPECT_TRUE(settings.GetPluginSettingNumber("Dyno", "Mass", direct));
    EXPECT_EQ(1450.5, direct);
    const BaseString other = "Drag";
    // "Mass" exists, but for another plugin. Names are kept apart by plugin, so this one finds
    // nothing.
    EXPECT_EQ(0, OnGetPluginSetting(&other, &name, &readText, &readNumber, 0));
}

ObdiiPidInfo Info(const char* id, const char* name, const char* english, const char* metric) {
    ObdiiPidInfo info;
    // snprintf stops at the size of the fixed field and ends the text with a null, so a long name
    // is cut instead of running into the next field.
    std::snprintf(info.UniqueId, sizeof info.UniqueId, "%s", id);
    std::snprintf(info.Name, sizeof info.Name, "%s", name);
    std::snprintf(info.EnglishUnits, sizeof info.EnglishUnits, "%s", english);
    std::snprintf(info.MetricUnits, sizeof info.MetricUnits, "%s", metric);
    return info;
}

TEST_F(CallbacksTest, TheVectorDashboardAsksForNamesUnitsAndValues) {
    PidConfiguration configuration;
    auto* table = new ObdiiPidInfo[1];
    table[0] = Info("SAE.VSS", "Vehicle Speed", "mph", "km/h");
    configuration.SetPidInfoTable(1, table);
    SetPidConfiguration(&configuration);
    RecordThreeFrames(log_);
    const auto text = &OnGaugixValueText;
    const auto number = &OnGaugixValueNumber;

    // For the text callback kind 1 is the name, 2 the units and 3 the current value; unit 0 is
    // English and 1 metric. Kind 4 belongs to the number callback and gives empty text here.
    // X.GEAR has no entry in the table, yet its value is found, because values come from the log
    // and only names and units from the configuration.
    const struct {
        const char* pid;
        int32_t kind, unit;
        const char* text;
    } texts[] = {
        {"SAE.VSS", 1, 0, "Vehicle Speed"},
        {"SAE.VSS", 2, 0, "mph"},
        {"SAE.VSS", 2, 1, "km/h"},
        {"SAE.VSS", 3, 0, "41"},
        {"SAE.VSS", 3, 1, "66"},
        {"SAE.VSS", 4, 0, ""},
        {"SAE.NONE", 1, 0, ""},
        {"SAE.NONE", 2, 1, ""},
        {"SAE.NONE", 3, 0, ""},
        {"X.GEAR", 3, 1, "Vierte"},  // carried into the frame being built
    };
    for (const auto& c : texts) {
        EXPECT_EQ(c.text, Utf8(text(c.pid, c.kind, c.unit))) << c.pid << " " << c.kind;
    }
    // Kinds 4 to 7 are the current, lowest, highest and average value. Kind 3 is a text kind and
    // gives 0, the same answer as for an unknown PID, so a caller cannot tell 0 from a missing
    // value.
    const struct {
        const char* pid;
        int32_t kind, unit;
        double value;
    } numbers[] = {
        {"SAE.VSS", 4, 0, 41.0}, {"SAE.VSS", 4, 1, 66.0}, {"SAE.VSS", 5, 0, 31.0},
        {"SAE.VSS", 5, 1, 50.0}, {"SAE.VSS", 6, 0, 62.0}, {"SAE.VSS", 7, 1, 72.0},
        {"SAE.VSS", 3, 0, 0.0},  {"SAE.NONE", 4, 0, 0.0}, {"SAE.NONE", 6, 1, 0.0},
    };
    for (const auto& c : numbers) {
        EXPECT_DOUBLE_EQ(c.value, number(c.pid, c.kind, c.unit)) << c.pid << " " << c.kind;
    }
    EXPECT_EQ("copied", Utf8(OnGaugixText("copied")));
    EXPECT_EQ("", Utf8(text("SAE.NONE", 1, 0)));  // the buffer is emptied first
}

TEST_F(CallbacksTest, FleetDatabaseErrorsBecomeDebugLines) {
    apptest::MessageRecorder messages;
    OnFleetDatabaseError("PSqlException: 1: no such table (File: a.cpp Line: 9)");
    // A null message gives the bare prefix, so the error still leaves a line.
    OnFleetDatabaseError(nullptr);
    const std::vector<std::pair<ObdiiMessageKind, std::string>> expected = {
        {ObdiiMessageKind::kDebug,
         "FLEETDB: PSqlException: 1: no such table (File: a.cpp Line: 9)"},
        {ObdiiMessageKind::kDebug, "FLEETDB: "},
    };
    EXPECT_EQ(expected, messages.Lines());
}

TEST_F(CallbacksTest, WithoutAMainFrameTheDeviceChoiceIsNone) {
    const BaseString message = "Choose", caption = "Devices";
    StringArray choices;
    choices.Add("A");
    choices.Add("B");
    // With nobody to ask, the answer is -1 and not 0, because 0 would be the index of the first
    // choice.
    EXPECT_EQ(-1, OnObdiiChoiceRequest(&message, &caption, &choices));
}

}  // namespace
