// The engine's main road, end to end, as the program drives it: the facade is initialised with
// the script engine, loads the program's definition databases, selects the generic OBD-II
// vehicle, connects through the ELM32x driver to the simulated ELM327 (on a pseudo-terminal
// and on 127.0.0.1 TCP), validates the parameters, and logs engine speed, vehicle speed,
// coolant temperature and mass air flow through the logging callback into the log-file
// library for 200 frames, the vehicle changing before every frame; the log is saved as a file
// and read back. A second test lets the simulator fall silent in the middle of logging.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "adaptors/interface_base.h"
#include "adaptors/ports/serial_port.h"
#include "base/block_stream.h"
#include "base/clock.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_scan_mode.h"
#include "script/script_engine_host.h"
#include "storage/log_file_api.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/script/facade_sim_support.h"

namespace {

using facade_sim::SimulatedAdaptor;
using facade_sim::StateList;
using facade_sim::Transport;

const char* const kLoggedIds[] = {"SAE.RPM", "SAE.VSS", "SAE.ECT", "SAE.MAF"};
// What the simulated vehicle answers of them (it has no mass air flow sensor).
const char* const kAnsweredIds[] = {"SAE.RPM", "SAE.VSS", "SAE.ECT"};
const size_t kE2eFrames = 200;
// How long a run of worker steps may take to reach what it waits for; recording kE2eFrames
// frames through the simulator gets twice as long.
const uint32_t kDeadlineMs = static_cast<uint32_t>(testwait::kDeadline.count());
const uint32_t kRecordingDeadlineMs = 2 * kDeadlineMs;

// The vehicle of frame k: every frame differs from every other in each value.
struct FrameValues {
    double rpm;
    int speed;
    int coolant;
};
FrameValues ValuesOf(size_t k) {
    return {700.0 + 12.25 * static_cast<double>(k), static_cast<int>(k % 250),
            static_cast<int>(k % 250) - 35};
}

// The metric and English values the definition database's scripts make of a frame.
struct E2eExpected {
    double metric;
    double english;
};
E2eExpected E2eExpectedValue(const std::string& id, const FrameValues& v) {
    if (id == "SAE.RPM") return {v.rpm, v.rpm};
    if (id == "SAE.VSS") return {double(v.speed), v.speed * 0.621371};
    return {double(v.coolant), v.coolant * 9.0 / 5.0 + 32.0};
}

// What the logging callback saw, frame by frame, as the shell's handler records it into the
// log-file library.
struct E2eSeenFrame {
    FrameValues set;
    std::vector<ObdiiPidValue> values;
    bool ended = false;
};
sim::Vehicle* gE2eVehicle = nullptr;
std::vector<E2eSeenFrame> gE2eFrames;
// Called at the start of each frame, before the vehicle is set for it.
void (*gFrameHook)(size_t frame) = nullptr;

int32_t OnLogging(uint32_t flags, void* record) {
    if (flags == ObdiiEventCallbacks::kLoggingFrameStart) {
        if (gFrameHook) gFrameHook(gE2eFrames.size());
        const FrameValues v = ValuesOf(gE2eFrames.size());
        gE2eVehicle->SetRpm(v.rpm);
        gE2eVehicle->SetSpeed(v.speed);
        gE2eVehicle->SetCoolant(v.coolant);
        gE2eFrames.push_back({v, {}, false});
        LogFileApiBeginFrame(static_cast<uint64_t>(CurrentTimeMs()));
    } else if (flags == ObdiiEventCallbacks::kLoggingFrameEnd) {
        if (!gE2eFrames.empty()) gE2eFrames.back().ended = true;
        LogFileApiEndFrame();
    } else if (flags == ObdiiEventCallbacks::kLoggingPidValue && !gE2eFrames.empty()) {
        const ObdiiPidValue* value = static_cast<const ObdiiPidValue*>(record);
        gE2eFrames.back().values.push_back(*value);
        LogFileApiSetFrameValue(*value);
    }
    return 0;
}

// The values of a frame by unique id; a value seen twice in one frame fails the test.
std::map<std::string, ObdiiPidValue> ById(const std::vector<ObdiiPidValue>& values) {
    std::map<std::string, ObdiiPidValue> out;
    for (const ObdiiPidValue& value : values) {
        EXPECT_TRUE(out.emplace(value.UniqueId.c_str(), value).second)
            << value.UniqueId.c_str() << " twice in one frame";
    }
    return out;
}

void ExpectFrameValues(const FrameValues& set, const std::map<std::string, ObdiiPidValue>& got) {
    EXPECT_EQ(3u, got.size());
    for (const char* id : kAnsweredIds) {
        SCOPED_TRACE(id);
        auto found = got.find(id);
        ASSERT_NE(got.end(), found);
        const E2eExpected want = E2eExpectedValue(id, set);
        EXPECT_EQ(ObdiiPidValue::kTypeNumber, found->second.PidValueType);
        EXPECT_NEAR(want.metric, found->second.MetricValue, 1e-9);
        EXPECT_NEAR(want.english, found->second.EnglishValue, 1e-6);
    }
}

// The first bytes of the log inside the saved block-stream file.
std::string LogHeaderOf(const std::string& path) {
    int code = 0;
    ByteStream* stream = OpenInputFile(BaseString(path.c_str()), code);
    if (!stream) return std::string();
    char bytes[8] = {};
    uint32_t count = 0;
    stream->Read(bytes, sizeof bytes, count);
    stream->Close();
    delete stream;
    return std::string(bytes, count);
}

class EngineEndToEnd : public ::testing::TestWithParam<Transport> {
protected:
    static void SetUpTestSuite() { InstallScriptEngineHost(); }

    void SetUp() override {
        facade_sim::ResetRecorders();
        gE2eFrames.clear();
        gFrameHook = nullptr;
        ASSERT_TRUE(sim_.Start(GetParam()));
        gE2eVehicle = &sim_.vehicle;
        LogFileApiClear();
        api_.reset(new ObdiiInternalAPI);
    }

    void TearDown() override {
        if (api_) {
            api_->StopLogging();
            api_->CloseConnection();
            api_.reset();
        }
        gE2eVehicle = nullptr;
        gFrameHook = nullptr;
        facade_sim::gStateHook = nullptr;
        LogFileApiClear();
    }

    // Initialise, load, select, connect and validate, checking each step's answers.
    void ConnectAndValidate() {
        ObdiiInternalAPI& api = *api_;
        ASSERT_EQ(kObdiiSuccess, api.Initialize("EN"));
        ASSERT_EQ(kObdiiSuccess, api.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &OnLogging));
        ASSERT_EQ(kObdiiSuccess, api.SetCallback(ObdiiEventCallbacks::kReportValidationProgress,
                                                 &facade_sim::OnValidationProgress));
        ASSERT_EQ(kObdiiSuccess, api.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState,
                                                 &facade_sim::OnConnectionState));
        ASSERT_EQ(kObdiiSuccess, facade_sim::LoadDefinitionDatabases(&api));
        ASSERT_EQ(kObdiiSuccess, facade_sim::SelectGenericVehicle(&api));
        StringArray ids;
        StringArray names;
        ASSERT_EQ(kObdiiSuccess, api.GetDiagnosticSystemList(&ids, &names));
        ASSERT_EQ(1u, ids.Count());
        EXPECT_STREQ("OBDII_GENERIC", ids.Item(0)->c_str());
        ASSERT_EQ(kObdiiSuccess, api.LoadParameterSet());
        ASSERT_GT(api.GetParameterCount(), 100u);
        ASSERT_EQ(kObdiiSuccess, facade_sim::SetConnectionOptions(&api));

        ASSERT_EQ(kObdiiSuccess, api.OpenConnection(facade_sim::ElmConnection(sim_.port)));
        // The driver reports the adaptor found, then the facade adaptor and vehicle.
        EXPECT_EQ(StateList({{1, 1}, {3, 3}}), facade_sim::gStates);
        EXPECT_TRUE(api.IsConnected());
        EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, api.GetActiveProtocol());

        int token = 0;
        ASSERT_EQ(kObdiiSuccess, api.ValidateParameters(ObdiiPid::kValidationNormal, &token));
        const auto& progress = facade_sim::gProgress;
        ASSERT_GE(progress.size(), api.GetParameterCount() + 1);
        double last = -1.0;
        for (const auto& report : progress) {
            EXPECT_EQ(&token, report.user);
            EXPECT_GE(report.percent, last);
            last = report.percent;
        }
        EXPECT_EQ("", progress.back().uniqueId);
        EXPECT_EQ(100.0, progress.back().percent);
        for (const char* id : kLoggedIds) {
            ObdiiPidInfo info;
            ASSERT_EQ(kObdiiSuccess, api.GetParameterInfo(id, &info)) << id;
            const bool answered = std::string(id) != "SAE.MAF";
            EXPECT_EQ(answered ? 1u : 0u, info.Supported) << id;
        }
    }

    // Worker steps until the frame count is reached or the time is up.
    void RunUntilFrames(size_t frames, uint32_t limitMs) {
        Stopwatch total;
        total.Start();
        while (total.ElapsedMs() < limitMs) {
            if (gE2eFrames.size() > frames ||
                (gE2eFrames.size() == frames && gE2eFrames.back().ended))
                break;
            api_->ObdiiWorker();
        }
    }

    StringArray LoggedIds() const {
        StringArray ids;
        for (const char* id : kLoggedIds) ids.Add(BaseString(id));
        return ids;
    }

    SimulatedAdaptor sim_;
    std::unique_ptr<ObdiiInternalAPI> api_;
};

TEST_P(EngineEndToEnd, Records200FramesIntoALogFileAndReadsThemBack) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    ObdiiInternalAPI& api = *api_;

    ASSERT_EQ(kObdiiSuccess, api.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, LoggedIds()));
    EXPECT_TRUE(api.IsLogging());
    LogFileApiSetStartTime(static_cast<uint64_t>(api.GetLoggingStartTime()));
    RunUntilFrames(kE2eFrames, kRecordingDeadlineMs);
    ASSERT_EQ(kObdiiSuccess, api.StopLogging());
    EXPECT_FALSE(api.IsLogging());
    ASSERT_GE(gE2eFrames.size(), kE2eFrames);

    // Start, values and end of every frame, carrying the simulator's values.
    for (size_t k = 0; k < kE2eFrames; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(gE2eFrames[k].ended);
        ExpectFrameValues(gE2eFrames[k].set, ById(gE2eFrames[k].values));
    }

    // The log as a file, and back.
    char name[] = "/tmp/orv_engine_e2e_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string path = std::string(name) + ".lgf";
    std::rename(name, path.c_str());
    ASSERT_EQ(kLogOk, LogFileApiSaveFile(path.c_str(), "", nullptr, nullptr));
    const std::string header = LogHeaderOf(path);
    ASSERT_EQ(8u, header.size());
    EXPECT_EQ(std::string("KSTL\x04\x00\x00\x00", 8), header) << "not a 4.0 log";

    ASSERT_EQ(0, LogFileApiClear());
    ASSERT_EQ(0u, LogFileApiGetFrameCount());
    ASSERT_EQ(kLogOk, LogFileApiOpenFile(path.c_str(), "", nullptr, nullptr));
    std::remove(path.c_str());
    ASSERT_EQ(gE2eFrames.size(), LogFileApiGetFrameCount());
    for (size_t k = 0; k < kE2eFrames; ++k) {
        SCOPED_TRACE(k);
        std::vector<ObdiiPidValue> read;
        for (uint32_t i = 0; i < LogFileApiGetFrameValueCount(static_cast<uint32_t>(k)); ++i) {
            ObdiiPidValue value;
            ASSERT_TRUE(LogFileApiGetFrameValue(static_cast<uint32_t>(k), i, value));
            read.push_back(value);
        }
        const auto got = ById(read);
        ExpectFrameValues(gE2eFrames[k].set, got);
        for (const ObdiiPidValue& seen : gE2eFrames[k].values) {
            auto found = got.find(seen.UniqueId.c_str());
            ASSERT_NE(got.end(), found);
            EXPECT_EQ(seen.TimeStamp, found->second.TimeStamp);
        }
    }
    for (const char* id : kAnsweredIds) EXPECT_TRUE(LogFileApiHasPidInfo(id)) << id;

    EXPECT_EQ(kObdiiSuccess, api.CloseConnection());
    EXPECT_EQ(StateList({{1, 1}, {3, 3}, {7, 0}}), facade_sim::gStates);
    EXPECT_FALSE(api.IsConnected());
}

// The lost link: the simulator stops answering at the start of frame kSilentFrame. The vehicle
// ping notices after the link has been quiet for the ping interval; the GUI's answer decides.
const size_t kSilentFrame = 20;
SimulatedAdaptor* gSim = nullptr;
int64_t gSilentAt = 0;
int64_t gLostAt = 0;
int32_t gReconnectAnswer = 1;

void SilenceAtFrame(size_t frame) {
    if (frame != kSilentFrame) return;
    gSim->elm->SetSilent(true);
    gSilentAt = MonotonicTimeMs();
}

int32_t AnswerReconnect(uint32_t, uint32_t state) {
    if (!(state & ObdiiEventCallbacks::kReconnecting)) return 1;
    gLostAt = MonotonicTimeMs();
    if (gReconnectAnswer != 0) gSim->elm->SetSilent(false);
    return gReconnectAnswer;
}

class EngineLostLink : public EngineEndToEnd {
protected:
    void SetUp() override {
        EngineEndToEnd::SetUp();
        gSim = &sim_;
        gSilentAt = gLostAt = 0;
        gFrameHook = &SilenceAtFrame;
        facade_sim::gStateHook = &AnswerReconnect;
    }
    void TearDown() override {
        EngineEndToEnd::TearDown();
        gSim = nullptr;
    }

    void LogUntilTheLinkIsLost(const LogCapture& log) {
        ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
        facade_sim::gStates.clear();
        ASSERT_EQ(kObdiiSuccess,
                  api_->StartLogging(ObdiiScanMode::kLoggingModeSinglePid, LoggedIds()));
        Stopwatch watch;
        watch.Start();
        while (gLostAt == 0 && watch.ElapsedMs() < kDeadlineMs) api_->ObdiiWorker();
        ASSERT_NE(0, gSilentAt);
        ASSERT_NE(0, gLostAt);
        // The link counts as lost once nothing has come for the ping interval; a reply under
        // way when the simulator fell silent may still have arrived just after.
        EXPECT_GE(gLostAt - gSilentAt, int64_t{ObdiiInterface::kPingQuietMs} - 100);
        // Then one vehicle ping, whose failure is the loss: no ping goes before the quiet
        // interval, and none is tried again before the user is asked.
        size_t pingsBeforeLoss = 0;
        for (const auto& line : log.Lines()) {
            if (line.text.find("RECONNECTING") != std::string::npos) break;
            if (line.text.find("Pinging vehicle...") != std::string::npos) ++pingsBeforeLoss;
        }
        EXPECT_EQ(1u, pingsBeforeLoss);
        // Every frame before the loss is complete.
        for (size_t k = 0; k < kSilentFrame; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(gE2eFrames[k].ended);
            ExpectFrameValues(gE2eFrames[k].set, ById(gE2eFrames[k].values));
        }
    }
};

TEST_P(EngineLostLink, DeclinedReconnectClosesTheConnection) {
    gReconnectAnswer = 0;
    LogCapture log(9);
    ASSERT_NO_FATAL_FAILURE(LogUntilTheLinkIsLost(log));
    // The adaptor is silent too: reconnecting without it, then the cancel.
    EXPECT_EQ(StateList({{7, 4}, {4, 0}, {7, 0}}), facade_sim::gStates);
    EXPECT_TRUE(log.Has("ObdiiInternalAPI::ObdiiWorker() VEHICLE CONNECTION HAS BEEN LOST! "
                        "RECONNECTING..."));
    EXPECT_TRUE(log.Has("ObdiiInternalAPI::ObdiiWorker() User has cancelled reconnect. "
                        "Closing connection."));
    EXPECT_FALSE(api_->IsConnected());
    // The shell notices and stops logging; the engine's steps go on harmlessly meanwhile.
    api_->ObdiiWorker();
    EXPECT_TRUE(api_->IsLogging());
    api_->StopLogging();
    EXPECT_FALSE(api_->IsLogging());
    EXPECT_EQ(kObdiiSuccess, api_->ObdiiWorker());
}

TEST_P(EngineLostLink, AcceptedReconnectGoesOnLogging) {
    gReconnectAnswer = 1;
    LogCapture log(9);
    ASSERT_NO_FATAL_FAILURE(LogUntilTheLinkIsLost(log));
    // The driver reports the adaptor found again while it re-establishes the link.
    ASSERT_EQ(StateList({{7, 4}, {1, 1}, {7, 3}}), facade_sim::gStates);
    EXPECT_TRUE(api_->IsConnected());
    const size_t framesAtReconnect = gE2eFrames.size();
    RunUntilFrames(framesAtReconnect + 30, kDeadlineMs);
    ASSERT_EQ(kObdiiSuccess, api_->StopLogging());
    ASSERT_GE(gE2eFrames.size(), framesAtReconnect + 30);

    // Every value of every frame is the one the vehicle had in that frame: nothing from an
    // earlier frame comes back and no value shows twice in a frame. The frames after the
    // reconnection are complete again.
    for (size_t k = 0; k < gE2eFrames.size(); ++k) {
        SCOPED_TRACE(k);
        const auto got = ById(gE2eFrames[k].values);
        for (const auto& item : got) {
            const E2eExpected want = E2eExpectedValue(item.first, gE2eFrames[k].set);
            EXPECT_NEAR(want.metric, item.second.MetricValue, 1e-9) << item.first;
        }
        if (k >= framesAtReconnect + 1 && k + 1 < gE2eFrames.size()) {
            ExpectFrameValues(gE2eFrames[k].set, got);
        }
    }
}

// The device gone: at the start of frame kGoneFrame the simulator's end of the link goes away
// (the pseudo-terminal's far end closed, as when a USB adaptor is pulled; the TCP connection
// closed, as when a Wi-Fi adaptor is switched off). The port says so at the first transfer
// that meets it, and the engine takes the link as lost at once, without the quiet interval.
// The user accepts the first reconnect and stops at the second question.
const size_t kGoneFrame = 10;
int64_t gGoneAt = 0;
std::vector<int64_t> gAskedAt;  // times of the reconnect questions
size_t gLoggingCallsAtLoss = 0;
size_t gLoggingCalls = 0;

void GoAtFrame(size_t frame) {
    if (frame != kGoneFrame) return;
    gSim->elm->LoseLink();
    gGoneAt = MonotonicTimeMs();
}

int32_t CountLogging(uint32_t flags, void* record) {
    ++gLoggingCalls;
    return OnLogging(flags, record);
}

int32_t AskedTwice(uint32_t, uint32_t state) {
    if (!(state & ObdiiEventCallbacks::kReconnecting)) return 1;
    if (gAskedAt.empty()) gLoggingCallsAtLoss = gLoggingCalls;
    gAskedAt.push_back(MonotonicTimeMs());
    return gAskedAt.size() < 2 ? 1 : 0;
}

StringArray NoSerialPorts() { return StringArray(); }

class EngineDeviceGone : public EngineLostLink {
protected:
    void SetUp() override {
        EngineLostLink::SetUp();
        gGoneAt = 0;
        gAskedAt.clear();
        gLoggingCalls = gLoggingCallsAtLoss = 0;
        gFrameHook = &GoAtFrame;
        facade_sim::gStateHook = &AskedTwice;
        // A search for the adaptor tries no serial port of this machine.
        ObdiiDataPortRs232::SetPortEnumerator(&NoSerialPorts);
    }
    void TearDown() override {
        EngineLostLink::TearDown();
        ObdiiDataPortRs232::SetPortEnumerator(nullptr);
    }
};

TEST_P(EngineDeviceGone, IsTakenAsTheLostLinkAtOnceAndNothingEmptyIsLogged) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    ASSERT_EQ(kObdiiSuccess, api_->SetCallback(ObdiiEventCallbacks::kNotifyLogging, &CountLogging));
    LogFileApiSetStartTime(static_cast<uint64_t>(api_->GetLoggingStartTime()));
    facade_sim::gStates.clear();
    LogCapture log(9);
    ASSERT_EQ(kObdiiSuccess, api_->StartLogging(ObdiiScanMode::kLoggingModeSinglePid, LoggedIds()));
    Stopwatch watch;
    watch.Start();
    while (api_->IsConnected() && watch.ElapsedMs() < kDeadlineMs) api_->ObdiiWorker();
    ASSERT_NE(0, gGoneAt);
    ASSERT_EQ(2u, gAskedAt.size());
    RecordProperty("lost_link_reported_after_ms", static_cast<int>(gAskedAt[0] - gGoneAt));
    RecordProperty("second_try_after_ms", static_cast<int>(gAskedAt[1] - gAskedAt[0]));
    std::printf("lost link reported %lld ms after the device went, second try %lld ms later\n",
                static_cast<long long>(gAskedAt[0] - gGoneAt),
                static_cast<long long>(gAskedAt[1] - gAskedAt[0]));

    // Noticed from the port, not from the quiet interval of the vehicle ping. (A TCP port
    // opened again for the try reaches the listener that is still there, whose adaptor does not
    // answer: the vehicle ping then asks before the second question.)
    EXPECT_EQ(1u, log.Count("The data port is gone ("));
    size_t pingsBeforeLoss = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.find("RECONNECTING") != std::string::npos) break;
        if (line.text.find("Pinging vehicle...") != std::string::npos) ++pingsBeforeLoss;
    }
    EXPECT_EQ(0u, pingsBeforeLoss);
    EXPECT_EQ(2u, log.Count("VEHICLE CONNECTION HAS BEEN LOST! RECONNECTING..."));
    EXPECT_EQ(1u, log.Count("Reconnecting failed. Next try in 1000 ms."));
    // Each try was asked (the adaptor is gone too), the answer to the second closed the link.
    ASSERT_GE(facade_sim::gStates.size(), 4u);
    EXPECT_EQ(std::make_pair(7u, 4u), facade_sim::gStates.front());
    const StateList tail(facade_sim::gStates.end() - 3, facade_sim::gStates.end());
    EXPECT_EQ(StateList({{7, 4}, {4, 0}, {7, 0}}), tail);
    EXPECT_FALSE(api_->IsConnected());

    // Failure lines are logged once each, not once per call.
    size_t failures = 0;
    for (const char* line : {"read() failed", "write() failed", "send() failed", "recv() failed"})
        failures += log.Count(line);
    EXPECT_LT(failures, 20u);
    EXPECT_LT(log.Count("failed"), 40u);
    std::printf("port failure lines %zu, lines with \"failed\" %zu, \"gone\" %zu\n", failures,
                log.Count("failed"), log.Count("gone"));

    // From the loss on, the scan mode opened no frame and logged nothing.
    EXPECT_EQ(gLoggingCallsAtLoss, gLoggingCalls);
    api_->StopLogging();
    ASSERT_GE(gE2eFrames.size(), kGoneFrame);
    ASSERT_LE(gE2eFrames.size(), kGoneFrame + 1);  // at most the frame under way at the loss
    for (size_t k = 0; k < kGoneFrame; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(gE2eFrames[k].ended);
        ExpectFrameValues(gE2eFrames[k].set, ById(gE2eFrames[k].values));
    }

    // The saved log holds the frames before the loss, intact.
    const std::string path =
        ::testing::TempDir() + "device_gone_" + facade_sim::TransportName(GetParam()) + ".log";
    ASSERT_EQ(kLogOk, LogFileApiSaveFile(path.c_str(), "", nullptr, nullptr));
    ASSERT_EQ(0, LogFileApiClear());
    ASSERT_EQ(kLogOk, LogFileApiOpenFile(path.c_str(), "", nullptr, nullptr));
    ASSERT_GE(LogFileApiGetFrameCount(), kGoneFrame);
    for (uint32_t k = 0; k < kGoneFrame; ++k) {
        SCOPED_TRACE(k);
        std::vector<ObdiiPidValue> values;
        for (uint32_t i = 0; i < LogFileApiGetFrameValueCount(k); ++i) {
            ObdiiPidValue value;
            ASSERT_TRUE(LogFileApiGetFrameValue(k, i, value));
            values.push_back(value);
        }
        ExpectFrameValues(gE2eFrames[k].set, ById(values));
    }
    std::remove(path.c_str());
}

std::string TransportName(const ::testing::TestParamInfo<Transport>& info) {
    return facade_sim::TransportName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Transports, EngineEndToEnd,
                         ::testing::Values(Transport::kPty, Transport::kTcp), TransportName);
INSTANTIATE_TEST_SUITE_P(Transports, EngineLostLink,
                         ::testing::Values(Transport::kPty, Transport::kTcp), TransportName);
INSTANTIATE_TEST_SUITE_P(Transports, EngineDeviceGone,
                         ::testing::Values(Transport::kPty, Transport::kTcp), TransportName);

}  // namespace
