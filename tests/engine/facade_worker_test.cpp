// The facade's engine step: nothing to do without a connection, the lost-link path with each
// answer of the GUI and of the adaptor, and the bound that option 7 puts on the scan mode's
// share of a step. The interface is a fake placed in the context, so every answer of the link
// is chosen by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "adaptors/interface_base.h"
#include "base/clock.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_scan_mode.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/pid_fake_vehicle_link.h"

namespace {

// A link whose vehicle ping, adaptor ping and re-establishment answer from a script.
class FakeLink : public ObdiiInterface {
public:
    struct Counters {
        int vehiclePings = 0;
        int adaptorPings = 0;
        int reestablished = 0;
        bool deleted = false;
    };

    explicit FakeLink(Counters* counters) : ObdiiInterface(BaseString("FAKE")), c_(counters) {}
    ~FakeLink() override { c_->deleted = true; }

    std::deque<ObdiiResultCode> vehiclePingResults;  // then 0
    ObdiiResultCode adaptorPingResult = kObdiiSuccess;
    ObdiiResultCode reestablishResult = kObdiiSuccess;

    ObdiiResultCode OpenConnection(ObdiiProtocolCode) override { return kObdiiSuccess; }
    ObdiiResultCode CloseConnection() override { return kObdiiSuccess; }
    ObdiiProtocolCode GetCurrentProtocol() override { return kProtocolObdiiIso15765_11Bit500; }
    ObdiiResultCode PingInterface() override {
        ++c_->adaptorPings;
        return adaptorPingResult;
    }
    ObdiiResultCode PingVehicle() override {
        ++c_->vehiclePings;
        if (vehiclePingResults.empty()) return kObdiiSuccess;
        const ObdiiResultCode result = vehiclePingResults.front();
        vehiclePingResults.pop_front();
        return result;
    }
    ObdiiResultCode ReEstablishVehicleCommunications() override {
        ++c_->reestablished;
        return reestablishResult;
    }
    int RealSendObdiiMessage(const ObdiiMessage&) override { return 1; }
    int RealReceivePendingObdiiMessages(uint32_t) override { return 0; }

private:
    Counters* c_;
};

std::vector<std::pair<uint32_t, uint32_t>> gWorkerStates;
int32_t gAnswer = 1;

int32_t WorkerOnConnectionState(uint32_t changed, uint32_t state) {
    gWorkerStates.emplace_back(changed, state);
    return gAnswer;
}

class FacadeWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gWorkerStates.clear();
        gAnswer = 1;
        ASSERT_EQ(kObdiiSuccess, api_.Initialize("EN"));
        ASSERT_EQ(kObdiiSuccess, api_.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState,
                                                  &WorkerOnConnectionState));
    }

    // Places a fake link in the context, as a successful connection would.
    FakeLink* Connect() {
        FakeLink* link = new FakeLink(&counters_);
        link->SetContext(api_.GetContext());
        api_.GetContext()->SetInterface(link);
        return link;
    }

    void TearDown() override {
        api_.GetContext()->SetScanMode(nullptr);
        api_.CloseConnection();
    }

    ObdiiInternalAPI api_;
    FakeLink::Counters counters_;
};

TEST_F(FacadeWorkerTest, StepWithoutConnectionDoesNothing) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kObdiiSuccess, api_.ObdiiWorker());
    EXPECT_TRUE(gWorkerStates.empty());
    EXPECT_FALSE(api_.IsConnected());
}

TEST_F(FacadeWorkerTest, StepWithHealthyLinkReportsNothing) {
    Connect();
    EXPECT_EQ(kObdiiSuccess, api_.ObdiiWorker());
    EXPECT_EQ(1, counters_.vehiclePings);
    EXPECT_EQ(0, counters_.adaptorPings);
    EXPECT_TRUE(gWorkerStates.empty());
}

using StateList = std::vector<std::pair<uint32_t, uint32_t>>;

struct LostLinkCase {
    const char* name;
    int32_t answer;  // of the GUI to the reconnect question
    ObdiiResultCode adaptorPing;
    ObdiiResultCode reestablish;
    ObdiiResultCode secondVehiclePing;
    StateList states;
    bool connectedAfter;
    int reestablished;
};

const LostLinkCase kLostLinkCases[] = {
    {"Cancelled",
     0,
     kObdiiSuccess,
     kObdiiSuccess,
     kObdiiSuccess,
     {{7, 5}, {4, 0}, {7, 0}},
     false,
     0},
    {"CancelledWithoutAdaptor",
     0,
     kObdiiInterfaceCommFailure,
     kObdiiSuccess,
     kObdiiSuccess,
     {{7, 4}, {4, 0}, {7, 0}},
     false,
     0},
    {"Reconnected", 1, kObdiiSuccess, kObdiiSuccess, kObdiiSuccess, {{7, 5}, {7, 3}}, true, 1},
    {"ReconnectFails",
     1,
     kObdiiSuccess,
     kObdiiInterfaceCommFailure,
     kObdiiSuccess,
     {{7, 5}},
     true,
     1},
    {"VehicleStillSilent", 1, kObdiiSuccess, kObdiiSuccess, kObdiiNoResponse, {{7, 5}}, true, 1},
};

class FacadeLostLinkTest : public FacadeWorkerTest,
                           public ::testing::WithParamInterface<LostLinkCase> {};

TEST_P(FacadeLostLinkTest, ReportsAndAsks) {
    const LostLinkCase& c = GetParam();
    LogCapture log(3);
    FakeLink* link = Connect();
    link->vehiclePingResults = {kObdiiNoResponse, c.secondVehiclePing};
    link->adaptorPingResult = c.adaptorPing;
    link->reestablishResult = c.reestablish;
    gAnswer = c.answer;

    Stopwatch watch;
    watch.Start();
    EXPECT_EQ(kObdiiError, api_.ObdiiWorker());
    EXPECT_GE(watch.ElapsedMs(), ObdiiInternalAPI::kLostLinkPauseMs);

    EXPECT_EQ(c.states, gWorkerStates);
    EXPECT_EQ(c.connectedAfter, api_.IsConnected());
    EXPECT_EQ(!c.connectedAfter, counters_.deleted);
    EXPECT_EQ(1, counters_.adaptorPings);
    EXPECT_EQ(c.reestablished, counters_.reestablished);
    EXPECT_TRUE(log.Contains(
        "ObdiiInternalAPI::ObdiiWorker() VEHICLE CONNECTION HAS BEEN LOST! RECONNECTING..."));
    EXPECT_EQ(c.answer == 0,
              log.Contains("ObdiiInternalAPI::ObdiiWorker() User has cancelled reconnect. "
                           "Closing connection."));
}

INSTANTIATE_TEST_SUITE_P(Answers, FacadeLostLinkTest, ::testing::ValuesIn(kLostLinkCases),
                         [](const ::testing::TestParamInfo<LostLinkCase>& info) {
                             return std::string(info.param.name);
                         });

// After a failed try the link stays lost; the next try waits 1 s, then 2, 4 ... up to 30 s,
// and each try is asked for through slot 7, so the user's answer can end them. Steps in
// between neither ping nor ask. On a fake clock: the steps take no real time.
TEST_F(FacadeWorkerTest, FailedReconnectTriesBackOffAndEachOneIsAsked) {
    pidtest::FakeClock clock;
    FakeLink* link = Connect();
    link->vehiclePingResults.assign(40, kObdiiNoResponse);
    link->reestablishResult = kObdiiInterfaceCommFailure;
    std::vector<int64_t> asked;  // fake times of the questions, from the first step
    const int64_t start = pidtest::Now();
    for (int64_t t = 0; t <= 100000 && api_.IsConnected(); t += 250) {
        pidtest::Now() = start + t;
        const size_t before = gWorkerStates.size();
        if (asked.size() == 7) gAnswer = 0;  // the user stops at the eighth question
        api_.ObdiiWorker();
        if (gWorkerStates.size() > before) asked.push_back(t);
    }
    EXPECT_EQ((std::vector<int64_t>{0, 1000, 3000, 7000, 15000, 31000, 61000, 91000}), asked);
    StateList expected(8, {7, 5});
    expected.push_back({4, 0});
    expected.push_back({7, 0});
    EXPECT_EQ(expected, gWorkerStates);
    EXPECT_EQ(8, counters_.vehiclePings);
    EXPECT_EQ(7, counters_.reestablished);
    EXPECT_FALSE(api_.IsConnected());  // the user's answer closed the connection
}

// The user's cancel ends the wait for the next try: the next step asks at once, and the
// answer 0 closes the link; without a lost link there is nothing to end.
TEST_F(FacadeWorkerTest, AnEndedReconnectWaitAsksAtTheNextStep) {
    pidtest::FakeClock clock;
    api_.EndReconnectWait();
    FakeLink* link = Connect();
    link->vehiclePingResults.assign(4, kObdiiNoResponse);
    link->reestablishResult = kObdiiInterfaceCommFailure;
    api_.ObdiiWorker();  // the first try fails: the next one in a second
    api_.ObdiiWorker();
    EXPECT_EQ(StateList({{7, 5}}), gWorkerStates);
    api_.EndReconnectWait();
    gAnswer = 0;
    api_.ObdiiWorker();
    EXPECT_EQ(StateList({{7, 5}, {7, 5}, {4, 0}, {7, 0}}), gWorkerStates);
    EXPECT_FALSE(api_.IsConnected());
}

// A vehicle that answers again by itself while the next try is awaited ends the lost state:
// the GUI hears (7, 3) and the scan mode may scan again.
TEST_F(FacadeWorkerTest, AVehicleAnsweringAgainEndsTheLostState) {
    pidtest::FakeClock clock;
    FakeLink* link = Connect();
    link->vehiclePingResults = {kObdiiNoResponse, kObdiiNoResponse};
    link->reestablishResult = kObdiiInterfaceCommFailure;
    api_.ObdiiWorker();
    EXPECT_TRUE(api_.GetContext()->IsLinkLost());
    pidtest::Now() += ObdiiInternalAPI::kFirstReconnectDelayMs;
    api_.ObdiiWorker();  // fails again: the wait doubles
    pidtest::Now() += 2 * ObdiiInternalAPI::kFirstReconnectDelayMs;
    api_.ObdiiWorker();  // the ping answers
    EXPECT_EQ(StateList({{7, 5}, {7, 5}, {7, 3}}), gWorkerStates);
    EXPECT_FALSE(api_.GetContext()->IsLinkLost());
    EXPECT_TRUE(api_.IsConnected());
}

TEST_F(FacadeWorkerTest, UnsetCallbackCountsAsGoingOn) {
    ASSERT_EQ(kObdiiSuccess,
              api_.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState, nullptr));
    FakeLink* link = Connect();
    link->vehiclePingResults = {kObdiiNoResponse};
    api_.ObdiiWorker();
    EXPECT_EQ(1, counters_.reestablished);
    EXPECT_TRUE(api_.IsConnected());
}

// A PID whose pre-scan takes 1 ms of the fake clock, so a scan mode always has work.
class BusyPid : public ObdiiPid {
public:
    BusyPid(ObdiiLibraryContext* context, const char* id, uint32_t* scans)
        : ObdiiPid(context), scans_(scans) {
        SetUniqueId(id);
        SetParameterType(kParameterTypeDatabaseFirst);
        ResetValue();
    }
    bool IsSupported() const override { return true; }
    ObdiiResultCode DefaultPreScan() override {
        ++pidtest::Now();
        ++*scans_;
        return kObdiiSuccess;
    }
    ObdiiResultCode DefaultPostScan() override { return kObdiiSuccess; }
    ObdiiResultCode DefaultScaleValue() override {
        GetPidValue()->PidValueType = ObdiiPidValue::kTypeNumber;
        return kObdiiSuccess;
    }

private:
    uint32_t* scans_;
};

TEST_F(FacadeWorkerTest, ScanModeShareOfAStepIsBoundedByTheWorkerTimeout) {
    pidtest::FakeClock clock;
    Connect();
    ObdiiLibraryContext* context = api_.GetContext();
    uint32_t scans = 0;
    StringArray ids;
    for (const char* id : {"T.A", "T.B", "T.C", "T.D"}) {
        context->GetParameterSet()->AddParameter(new BusyPid(context, id, &scans));
        ids.Add(BaseString(id));
    }
    ObdiiScanMode* scanMode = CreateObdiiScanMode(context, ObdiiScanMode::kLoggingModeSinglePid);
    context->SetScanMode(scanMode);

    // Option 7 at 0 lets one state handler run per step; at 10 the handlers go on (until one
    // ends the step, as a frame's end does) for at most 10 ms of the program's clock, the last
    // handler included. Only the pre-scans move the clock, so the bounds are exact.
    struct Bound {
        double option;
        uint32_t maxMs;
        uint32_t maxScans;
    };
    for (const Bound& bound : {Bound{0, 1, 1}, Bound{10, 10, 10}}) {
        SCOPED_TRACE(bound.option);
        ASSERT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kWorkerTimeout, bound.option));
        if (scanMode->GetState() == ObdiiScanMode::kStateStopped) {
            ASSERT_EQ(kObdiiSuccess, scanMode->Start(ids));
        }
        uint32_t mostScans = 0;
        for (int step = 0; step < 40; ++step) {
            const uint32_t before = scans;
            Stopwatch watch;
            watch.Start();
            api_.ObdiiWorker();
            EXPECT_LE(watch.ElapsedMs(), bound.maxMs);
            mostScans = std::max(mostScans, scans - before);
        }
        EXPECT_LE(mostScans, bound.maxScans);
        if (bound.option > 0) {
            EXPECT_GE(mostScans, 3u);
        }
    }
}

std::vector<uint32_t> gLogging;  // what slot 1 heard: frame start 1, frame end 2, value 4

int32_t WorkerOnLogging(uint32_t flags, void*) {
    gLogging.push_back(flags);
    return 0;
}

// While the link is lost the scan mode opens no frame and logs nothing; once the vehicle
// answers again the frame under way is finished with the PIDs it still lacked.
TEST_F(FacadeWorkerTest, NoFrameIsLoggedWhileTheLinkIsLost) {
    pidtest::FakeClock clock;
    FakeLink* link = Connect();
    ObdiiLibraryContext* context = api_.GetContext();
    ASSERT_EQ(kObdiiSuccess,
              api_.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &WorkerOnLogging));
    ASSERT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kWorkerTimeout, 0));  // a handler a step
    uint32_t scans = 0;
    StringArray ids;
    for (const char* id : {"T.A", "T.B", "T.C"}) {
        context->GetParameterSet()->AddParameter(new BusyPid(context, id, &scans));
        ids.Add(BaseString(id));
    }
    ObdiiScanMode* scanMode = CreateObdiiScanMode(context, ObdiiScanMode::kLoggingModeSinglePid);
    context->SetScanMode(scanMode);
    gLogging.clear();
    ASSERT_EQ(kObdiiSuccess, scanMode->Start(ids));
    // Into the first frame: its start and the first PID's value.
    while (std::count(gLogging.begin(), gLogging.end(), 4u) < 1) api_.ObdiiWorker();
    const std::vector<uint32_t> before = gLogging;
    ASSERT_EQ((std::vector<uint32_t>{1, 4}), before);

    link->vehiclePingResults = {kObdiiNoResponse};  // then the vehicle answers again
    link->reestablishResult = kObdiiInterfaceCommFailure;
    const uint32_t scansBefore = scans;
    for (int step = 0; step < 50; ++step) api_.ObdiiWorker();  // lost, the next try not due
    EXPECT_EQ(before, gLogging);
    EXPECT_EQ(scansBefore, scans);

    pidtest::Now() += ObdiiInternalAPI::kFirstReconnectDelayMs;  // the ping answers now
    for (int step = 0; step < 50 && gLogging.size() < 5; ++step) api_.ObdiiWorker();
    ASSERT_GE(gLogging.size(), 5u);
    gLogging.resize(5);  // the frame's end may come with the next frame's start
    EXPECT_EQ((std::vector<uint32_t>{1, 4, 4, 4, 2}), gLogging);  // one whole frame
    EXPECT_EQ(StateList({{7, 5}, {7, 3}}), gWorkerStates);
}

TEST(FacadeLifetime, DestroyingTheFacadeClosesALinkLeftOpen) {
    FakeLink::Counters counters;
    {
        ObdiiInternalAPI api;
        FakeLink* link = new FakeLink(&counters);
        api.GetContext()->SetInterface(link);
    }
    EXPECT_TRUE(counters.deleted);
}

TEST_F(FacadeWorkerTest, ScanModeWithoutInterfaceMakesTheStepReportWork) {
    api_.GetContext()->SetScanMode(
        CreateObdiiScanMode(api_.GetContext(), ObdiiScanMode::kLoggingModeSinglePid));
    EXPECT_EQ(kObdiiError, api_.ObdiiWorker());
}

}  // namespace
