// The ELM32x driver's stepwise open against the simulated ELM327: the steps it goes through, the
// Ready-or-Not flag, the sub-machine's failure codes, the stack's underflow, and the port search.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/elm32x_async.h"
#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/ports/socket_ports.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

// The callback below is registered as a plain function and gets no pointer to the test, so it
// leaves its reports here. Being global, the list outlives a test, and Start() empties it before
// the next run.
std::vector<std::pair<uint32_t, uint32_t>> g_asyncStates;

// Keeps the two arguments as a pair in order of arrival. A rate that fails gives {1, 0} and the
// rate that finds the adaptor gives {1, 1}, which is what the tests compare.
int32_t AsyncRecordState(uint32_t changed, uint32_t state) {
    g_asyncStates.push_back({changed, state});
    return 1;
}

// What stepping the machine showed: the state before each step and each step's result.
struct StepRecord {
    // The two lists grow together, so results[i] is what the step taken from states[i] returned.
    std::vector<int32_t> states;
    std::vector<ObdiiResultCode> results;
    // Finds only states from which a step was taken. The state the machine comes to rest in is not
    // in the list, so tests read that one from CurrentState().
    bool Visited(int32_t state) const {
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    bool Returned(ObdiiResultCode code) const {
        return std::find(results.begin(), results.end(), code) != results.end();
    }
};

// Steps until the machine rests in DONE or ESTABLISHELMCONNECTION, or until `stop` returns (or
// the tests' deadline passed, which only a machine that never rests reaches).
StepRecord StepUntilRest(ObdiiInterfaceElm32x* driver, ObdiiResultCode stop_on = kObdiiSuccess) {
    // The loop calls the worker again at once, without sleeping, so waits the machine makes show
    // up as many steps from the same state. When the deadline ends the loop, the caller gets the
    // steps recorded so far and notices the failure from the state it then checks.
    StepRecord run;
    auto deadline = std::chrono::steady_clock::now() + testwait::kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        // Read before the step, because the step itself may push, pop or replace the current
        // state.
        const int32_t state = driver->GetAsyncWorkerData()->CurrentState();
        if (state == kElmAsyncDone || state == kElmAsyncEstablishElmConnection) break;
        run.states.push_back(state);
        run.results.push_back(driver->OpenConnectionExWorker());
        // kObdiiSuccess doubles as "no stop code", so a step that returns success can't be used to
        // end the run early.
        if (stop_on != kObdiiSuccess && run.results.back() == stop_on) break;
    }
    return run;
}

// Joins a simulated ELM327 on one end of a pseudo-terminal to the driver on the other. The tests
// then drive the open themselves, one worker call at a time.
class Elm32xAsync : public ::testing::Test {
protected:
    // Called by the test rather than from SetUp(), since the simulator's configuration differs
    // between tests. The simulator is started before the driver exists, so somebody is listening
    // when the first command goes out.
    void Start(const sim::Elm327::Config& config) {
        ASSERT_TRUE(link_.Create());
        elm_.reset(new sim::Elm327(&link_, &vehicle_, config));
        elm_->Start();
        driver_.reset(new ObdiiInterfaceElm32x(
            BaseString("ELM"), CreateSerialDataPort(BaseString(link_.DevicePath().c_str()))));
        driver_->SetContext(&context_);
        g_asyncStates.clear();
        // Registered on the context the driver was just given, and before any step, so the first
        // rate's report is caught too.
        SetObdiiCallback(*context_.GetEventCallbacks(), ObdiiEventCallbacks::kNotifyConnectionState,
                         &AsyncRecordState);
    }
    // The driver goes first, while the simulator still serves the link. The check on elm_ covers a
    // test in which Start() gave up before creating the simulator.
    void TearDown() override {
        driver_.reset();
        if (elm_) elm_->Stop();
    }

    // The order of the members matters: they are destroyed in reverse, so the simulator goes
    // before the link and vehicle it points to, and the driver before its context.
    sim::PtyLink link_;
    sim::Vehicle vehicle_;
    TestLinkHost context_;
    std::unique_ptr<sim::Elm327> elm_;
    std::unique_ptr<ObdiiInterfaceElm32x> driver_;
};

// With a port already installed the machine skips the enumeration of ports and goes from
// INITIALIZE straight to the baud rates. The adaptor is found at 38400, and the machine then rests
// in ESTABLISHELMCONNECTION.
TEST_F(Elm32xAsync, InstalledPortEndsInEstablishWithoutReadyOrNot) {
    Start(sim::Elm327::Config());
    EXPECT_TRUE(driver_->SupportsOpenConnectionEx());
    EXPECT_EQ(kObdiiInterfaceNotConnected, driver_->GetOpenConnectionExResult());
    // This call only prepares the machine. The result stays at "establishing" until worker calls
    // bring it to an end.
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnectionEx(kProtocolAllObdii));
    EXPECT_EQ(kObdiiEstablishingConnection, driver_->GetOpenConnectionExResult());
    EXPECT_EQ(kProtocolAllObdii, driver_->GetAsyncWorkerData()->requested_protocol);
    LogCapture log(7);
    StepRecord run = StepUntilRest(driver_.get());
    // Guards the three indexed reads below, which would run past the end of a shorter list.
    ASSERT_GE(run.states.size(), 3u);
    EXPECT_EQ(kElmAsyncInitialize, run.states[0]);
    EXPECT_EQ(kElmAsyncDetectBaudRate, run.states[1]);
    EXPECT_EQ(kElmAsyncDetectBaudRateTryNextBaudRate, run.states[2]);
    EXPECT_EQ(kElmAsyncEstablishElmConnection, driver_->GetAsyncWorkerData()->CurrentState());
    EXPECT_EQ(kObdiiEstablishingConnection, driver_->GetOpenConnectionExResult());
    EXPECT_EQ(kObdiiMoreProcessing, driver_->OpenConnectionExWorker());  // it stays
    EXPECT_FALSE(driver_->IsReadyOrNot());
    EXPECT_EQ(kElmIc327, driver_->GetIcType());
    EXPECT_FALSE(driver_->GetAsyncWorkerData()->search_all_ports);
    // The time-out chosen for a serial port; the TCP test below expects 500 in the same field.
    EXPECT_EQ(150u, driver_->GetAsyncWorkerData()->command_timeout);
    // The check waits for an answer that this simulator, configured without ready_or_not, doesn't
    // give, so the machine leaves the wait without passing through the sleep state.
    EXPECT_TRUE(run.Visited(kElmAsyncIsReadyOrNotDeviceWaitForResponse));
    EXPECT_FALSE(run.Visited(kElmAsyncIsReadyOrNotDeviceSleep));
    // Nothing at 9600 (the rate is told to be unconnected), found at 38400.
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {1, 1}}), g_asyncStates);
    // Only lines that arrived at the adaptor's own rate are heard, so the attempt at 9600 is
    // absent. The empty line is the carriage return sent before a new rate is tried.
    EXPECT_EQ((std::vector<std::string>{"", "ATE1", "ATL0", "ATI"}), elm_->HeardLines());
    EXPECT_TRUE(log.Has("Data port already provided, using it..."));
    EXPECT_TRUE(log.Has("Found ELM interface on " + link_.DevicePath() + "!"));
    EXPECT_TRUE(log.Has("Setting worker state to: ELM_ASYNC_STATE_DETECTBAUDRATE"));
    EXPECT_TRUE(log.Has("Pushing new worker state: ELM_ASYNC_STATE_DETECTINTERFACE (state to "
                        "return to: ELM_ASYNC_STATE_DETECTBAUDRATE_DETECTIONSTATUS)"));
    // Every step was short: the machine never blocks for a whole command.
    EXPECT_GT(run.states.size(), 30u);
}

// Without an answer the machine works through three rates, reports each as unconnected and runs
// out of rates, then of ports. The step that reaches DONE already returns the final code, and
// later calls repeat it.
TEST_F(Elm32xAsync, SilentAdaptorFailsEveryRateAndEndsInDoneWith109) {
    Start(sim::Elm327::Config());
    elm_->SetSilent(true);
    driver_->OpenConnectionEx(kProtocolAllObdii);
    LogCapture log(7);
    StepRecord run = StepUntilRest(driver_.get());
    EXPECT_EQ(kElmAsyncDone, driver_->GetAsyncWorkerData()->CurrentState());
    EXPECT_EQ(kObdiiInterfaceNotFound, run.results.back());
    EXPECT_EQ(kObdiiInterfaceNotFound, driver_->GetOpenConnectionExResult());
    EXPECT_EQ(kObdiiInterfaceNotFound, driver_->OpenConnectionExWorker());  // DONE keeps it
    // The echo never came: the commands failed with 56.
    EXPECT_TRUE(run.Returned(kObdiiReadError));
    EXPECT_EQ(3u, log.Count("Failed to detect ELM interface on "));
    EXPECT_TRUE(log.Has("No more baud rates left to try!"));
    EXPECT_TRUE(log.Has("No more data ports left to try!"));
    EXPECT_EQ(3u, g_asyncStates.size());
    for (const auto& s : g_asyncStates) EXPECT_EQ(std::make_pair(1u, 0u), s);
}

// Here the adaptor answers the Ready-or-Not check, so the machine passes through the sleep state
// and then applies the settings, which adds ATCAF1 and ATH1 to the lines heard.
TEST_F(Elm32xAsync, ReadyOrNotAnswerLeadsThroughTheSettings) {
    sim::Elm327::Config config;
    config.ready_or_not = true;
    Start(config);
    LogCapture log(7);
    driver_->OpenConnectionEx(kProtocolAllObdii);
    auto start = std::chrono::steady_clock::now();
    StepRecord run = StepUntilRest(driver_.get());
    // A lower bound for the whole run: a sleep state that was stepped through without waiting
    // would finish sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
    EXPECT_EQ(kElmAsyncEstablishElmConnection, driver_->GetAsyncWorkerData()->CurrentState());
    EXPECT_TRUE(driver_->IsReadyOrNot());
    EXPECT_TRUE(run.Visited(kElmAsyncIsReadyOrNotDeviceSleep));
    EXPECT_TRUE(run.Visited(kElmAsyncApplyNeededSettingsAtcaf1));
    // The driver resends a command whose echo came too late (a busy machine can hold the
    // simulator up that long) and logs each resend: a resent line repeats the one before it.
    const std::vector<std::string> heard = elm_->HeardLines();
    std::vector<std::string> once;
    // Only neighbouring repeats are merged: ATE1, ATE1, ATL0 becomes ATE1, ATL0. The second ATE1
    // of the expected sequence survives because other lines stand between it and the first.
    for (const std::string& line : heard) {
        if (once.empty() || once.back() != line) once.push_back(line);
    }
    // Resends at the rate the adaptor listens at: after the last rate tried.
    std::string trace;
    size_t resends = 0;
    for (const LogLine& line : log.Lines()) {
        trace += line.text + "\n";
        // Resends at an earlier rate never reached the adaptor's list of heard lines, so the count
        // starts again with each rate.
        if (line.text.find("Trying ") != std::string::npos) resends = 0;
        // Number 0 marks the first attempt at a command, which is no resend.
        if (line.text.find("WriteString() RetryNumber = ") != std::string::npos &&
            line.text.find("RetryNumber = 0") == std::string::npos) {
            ++resends;
        }
    }
    EXPECT_EQ((std::vector<std::string>{"", "ATE1", "ATL0", "ATI", "A", "ATE1", "ATL0", "ATCAF1",
                                        "ATH1"}),
              once)
        << trace;
    // Surplus lines must be covered by logged resends. If 10 lines were heard where 9 remain after
    // merging, at least one resend has to be in the log.
    EXPECT_LE(heard.size() - once.size(), resends) << trace;
}

// Three wrong echoes fail the write with 57.
TEST(Elm32xAsyncCommands, WrongEchoThreeTimesIsAWriteError) {
    // Declared before the adaptor and the driver, which use it, and so destroyed after both.
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::ScriptedAdaptor adaptor(&link);
    adaptor.SetDefault("XXXX\r\r>");
    adaptor.Start();
    ObdiiInterfaceElm32x driver(BaseString("ELM"),
                                CreateSerialDataPort(BaseString(link.DevicePath().c_str())));
    driver.OpenConnectionEx(kProtocolAllObdii);
    LogCapture log(7);
    // Stops at the first write error. Left to run on, the machine would go to the next rate and
    // send ATE1 again, and the count of three below would no longer belong to a single command.
    StepRecord run = StepUntilRest(&driver, kObdiiWriteError);
    ASSERT_TRUE(run.Returned(kObdiiWriteError));
    EXPECT_TRUE(log.Has("AsyncWorker_WriteString(): retry count exceeded"));
    EXPECT_EQ(3u, log.Count("AsyncWorker_WriteString_ReadBackEcho(): invalid echo: XXXX"));
    std::vector<std::string> lines = adaptor.Lines();
    EXPECT_EQ(3, std::count(lines.begin(), lines.end(), "ATE1"));
    adaptor.Stop();
}

// An echo after an empty line and a prompt is accepted as in the blocking open.
TEST(Elm32xAsyncCommands, EchoAfterAnEmptyLineIsAccepted) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::ScriptedAdaptor adaptor(&link);
    // The leading carriage return and prompt look like the tail of an earlier answer. The driver
    // has to skip them and still recognise the echo behind them.
    adaptor.Answer("ATE1", "\r>ATE1\rOK\r\r>");
    adaptor.Answer("ATL0", "ATL0\rOK\r\r>");
    adaptor.Answer("ATI", "ATI\rELM327 v1.5\r\r>");
    adaptor.Start();
    ObdiiInterfaceElm32x driver(BaseString("ELM"),
                                CreateSerialDataPort(BaseString(link.DevicePath().c_str())));
    driver.OpenConnectionEx(kProtocolAllObdii);
    LogCapture log(7);
    StepUntilRest(&driver);
    EXPECT_EQ(kElmAsyncEstablishElmConnection, driver.GetAsyncWorkerData()->CurrentState());
    // Reaching the resting state is not enough, since a rejected echo followed by a resend could
    // lead there as well.
    EXPECT_FALSE(log.Has("invalid echo"));
    adaptor.Stop();
}

TEST(Elm32xAsyncStack, NoneAndUnderflowGive55) {
    // No port is needed, because the test writes the top of the state stack itself and looks only
    // at how the worker treats it.
    ObdiiInterfaceElm32x driver(BaseString("ELM"));
    // Stepping a machine that was never started is refused.
    EXPECT_EQ(kObdiiInvalidState, driver.OpenConnectionExWorker());
    driver.OpenConnectionEx(kProtocolAllObdii);
    ElmAsyncWorkerData* w = driver.GetAsyncWorkerData();
    *w->state_stack.ItemPtr(0) = kElmAsyncNone;
    EXPECT_EQ(kObdiiInvalidState, driver.OpenConnectionExWorker());
    EXPECT_EQ(kObdiiInvalidState, driver.GetOpenConnectionExResult());

    // A new open clears the failure: the result returns from "invalid state" to "establishing".
    driver.OpenConnectionEx(kProtocolAllObdii);
    w = driver.GetAsyncWorkerData();
    EXPECT_EQ(kObdiiEstablishingConnection, driver.GetOpenConnectionExResult());
    *w->state_stack.ItemPtr(0) = kElmAsyncElmCommandReceived;  // pops its only element
    LogCapture log(7);
    // The pop leaves no state to return to, so the machine falls to NONE instead of reading an
    // empty stack. It is the following call that reports the invalid state.
    driver.OpenConnectionExWorker();
    EXPECT_TRUE(log.Has("Popping back to an invalid state!!!"));
    EXPECT_EQ(kElmAsyncNone, w->CurrentState());
    EXPECT_EQ(kObdiiInvalidState, driver.OpenConnectionExWorker());

    *w->state_stack.ItemPtr(0) = 99;
    EXPECT_EQ(kObdiiInvalidState, driver.OpenConnectionExWorker());
    // An unknown number still yields a printable text, so logging a damaged state can't meet a
    // null pointer.
    EXPECT_STREQ("UNKNOWN ELM CONNECTION STATE!!!", GetElmAsyncStateName(99));
    EXPECT_STREQ("ELM_ASYNC_STATE_NONE", GetElmAsyncStateName(kElmAsyncNone));
    EXPECT_STREQ("ELM_ASYNC_STATE_WAITFORPROMPT", GetElmAsyncStateName(kElmAsyncWaitForPrompt));
}

TEST(Elm32xAsyncTcp, OneCandidateWithoutARate) {
    sim::TcpLink link;
    ASSERT_TRUE(link.Listen());
    sim::Vehicle vehicle;
    sim::Elm327 elm(&link, &vehicle);
    elm.Start();
    ObdiiInterfaceElm32x driver(
        BaseString("ELM"), CreateTcpDataPort(SocketAddress(BaseString("127.0.0.1"), link.Port(), 1),
                                             static_cast<uint32_t>(testwait::kDeadline.count())));
    driver.OpenConnectionEx(kProtocolAllObdii);
    LogCapture log(7);
    StepRecord run = StepUntilRest(&driver);
    EXPECT_EQ(kElmAsyncEstablishElmConnection, driver.GetAsyncWorkerData()->CurrentState());
    EXPECT_EQ(1u, driver.GetAsyncWorkerData()->baud_list.Count());
    // A socket has no baud rate, but the machine still needs one entry to go through its detection
    // once; -1 is that entry.
    EXPECT_EQ(-1, *driver.GetAsyncWorkerData()->baud_list.ItemPtr(0));
    EXPECT_EQ(500u, driver.GetAsyncWorkerData()->command_timeout);
    EXPECT_TRUE(log.Has("Trying TCP data port (doesn't use a specific baud rate)..."));
    // The Ready-or-Not check is skipped for a port that isn't RS232, which is why the flag stays
    // false below.
    EXPECT_TRUE(log.Has("Elm32xAsyncWorker_IsReadyOrNotDevice() Data port type isn't RS232"));
    EXPECT_FALSE(driver.IsReadyOrNot());
    elm.Stop();
}

// ---- Port search ----

std::string g_asyncPty;

// Stands in for the system's list of serial ports. With g_asyncPty empty it reports none, leaving
// only the three wireless candidates.
StringArray Ports() {
    StringArray ports;
    if (!g_asyncPty.empty()) ports.Add(BaseString(g_asyncPty.c_str()));
    return ports;
}

// The enumerator and the adaptor hosts are static settings of their classes, shared by the whole
// test program, so the fixture saves the hosts and puts them back.
class Elm32xAsyncSearch : public ::testing::Test {
protected:
    void SetUp() override {
        ObdiiDataPortRs232::SetPortEnumerator(&Ports);
        for (const char* p : kSpecial) {
            saved_.push_back(ObdiiInterfaceElm32x::GetWifiAdaptorHost(p).c_str());
            ObdiiInterfaceElm32x::SetWifiAdaptorHost(p, "127.0.0.1");  // refused at once
        }
    }
    void TearDown() override {
        ObdiiDataPortRs232::SetPortEnumerator(nullptr);
        // Relies on saved_ having been filled in the order of kSpecial, so that the same index
        // names the same adaptor.
        for (size_t i = 0; i < 3; ++i) {
            ObdiiInterfaceElm32x::SetWifiAdaptorHost(kSpecial[i], saved_[i].c_str());
        }
        g_asyncPty.clear();
    }
    const char* const kSpecial[3] = {ObdiiInterfaceElm32x::kRavkoWifiPort,
                                     ObdiiInterfaceElm32x::kElmCanIIWlanPort,
                                     ObdiiInterfaceElm32x::kElmCanWlanPort};
    std::vector<std::string> saved_;
};

TEST_F(Elm32xAsyncSearch, FindsTheAdaptorOnTheFirstPort) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    sim::Elm327 elm(&link, &vehicle);
    elm.Start();
    // Set before the first step, because the machine asks for the ports when it steps through
    // ENUMDATAPORTS.
    g_asyncPty = link.DevicePath();
    ObdiiInterfaceElm32x driver(BaseString("ELM"));
    driver.OpenConnectionEx(kProtocolAllObdii);
    LogCapture log(7);
    StepRecord run = StepUntilRest(&driver);
    EXPECT_EQ(kElmAsyncEstablishElmConnection, driver.GetAsyncWorkerData()->CurrentState());
    ASSERT_GE(run.states.size(), 4u);
    EXPECT_EQ(kElmAsyncInitialize, run.states[0]);
    EXPECT_EQ(kElmAsyncEnumDataPorts, run.states[1]);
    EXPECT_EQ(kElmAsyncTryNextPort, run.states[2]);
    EXPECT_EQ(kElmAsyncOpenDataPort, run.states[3]);
    EXPECT_TRUE(driver.GetAsyncWorkerData()->search_all_ports);
    // One pseudo-terminal and three wireless adaptors make four candidates; the list keeps its
    // full length although the first one succeeds.
    EXPECT_EQ(4u, driver.GetAsyncWorkerData()->port_list.Count());
    EXPECT_TRUE(log.Has("No data port set, searching all data ports!"));
    EXPECT_TRUE(log.Has("Checking " + g_asyncPty + "..."));
    ASSERT_NE(nullptr, driver.GetDataPort());
    EXPECT_STREQ(g_asyncPty.c_str(), driver.GetDataPort()->GetPortName().c_str());
    elm.Stop();
}

TEST_F(Elm32xAsyncSearch, NothingAnywhereEndsInDoneWith109) {
    ObdiiInterfaceElm32x driver(BaseString("ELM"));
    driver.OpenConnectionEx(kProtocolAllObdii);
    LogCapture log(7);
    StepRecord run = StepUntilRest(&driver);
    EXPECT_EQ(kElmAsyncDone, driver.GetAsyncWorkerData()->CurrentState());
    EXPECT_EQ(kObdiiInterfaceNotFound, driver.GetOpenConnectionExResult());
    for (const char* display : {"WiFi", "W-LAN", "WLAN"}) {
        EXPECT_TRUE(log.Has(std::string("Checking ") + display + "..."));
        EXPECT_TRUE(log.Has(std::string("ELM interface not found on ") + display + "!"));
    }
    // A port opened for a failed candidate must not stay installed, or the driver would seem to
    // have found one.
    EXPECT_EQ(nullptr, driver.GetDataPort());
}

}  // namespace
