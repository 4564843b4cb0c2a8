// The T16 driver against the simulated T16 on a pseudo-terminal: request frames byte for byte,
// the battery voltage, the bus initialisations and their order, send commands by bus and by the
// expected response count, the error responses (sum-check resends, no response from the
// vehicle), the adaptor's faults (bad sum, partial frame, garbage, silence), baud detection,
// the port search and destination addresses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adaptors/interface_base.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/t16_driver.h"
#include "base/clock.h"
#include "engine/core/obdii_options.h"
#include "engine/core/obdii_protocol.h"
#include "tests/adaptors/fake_hid_devices.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/adaptors/port_traffic.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_t16.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Bus = sim::T16::Bus;

// Fixture that joins the real driver to a simulated adaptor over a pseudo-terminal. A test calls
// Start, opens a connection with a protocol hint or calls the driver directly, then compares what
// the driver returned with what sim_ recorded. Faults are injected through sim_, vehicle values
// through vehicle_.
class T16Test : public ::testing::Test {
protected:
    // The simulator must be running on the link before the driver is used, as the driver's
    // requests are answered from there. The driver is given its port at construction and its host
    // context afterwards, and the line speed is left for OpenConnection to find.
    void Start(const sim::T16::Config& config) {
        ASSERT_TRUE(link_.Create());
        sim_.reset(new sim::T16(&link_, &vehicle_, config));
        sim_->Start();
        driver_.reset(new ObdiiInterfaceT16(
            BaseString("T16"), CreateSerialDataPort(BaseString(link_.DevicePath().c_str()))));
        ASSERT_NE(nullptr, driver_->GetDataPort());
        driver_->SetContext(&host_);
    }
    void Start(Bus bus = Bus::kJ1850Vpw) {
        sim::T16::Config config;
        config.bus = bus;
        Start(config);
    }
    // The driver goes first, so that it lets go of the port while the simulator is still there.
    // The battery test also calls this between its cases, so it has to bear a second call: driver_
    // may be null by then and sim_ already stopped.
    void TearDown() override {
        driver_.reset();
        if (sim_) sim_->Stop();
    }

    // Sends Mode $01 with the PID and waits for the answer through the link layer.
    int Ask(uint8_t pid, ObdiiMessage* answer, int32_t expected = -1, int32_t timeout = 300) {
        // The result has three outcomes: -1 when the send was refused, 0 when no answer came
        // within the timeout, 1 when an answer was delivered. Comparing with 1 therefore covers
        // both the send and the receive.
        ObdiiJ1979Message request(0x01, pid);
        request.SetValidProtocolsFromCode(kProtocolAllObdii);
        // Set before each send, because the driver goes back to -1 (no known count) once a request
        // has gone out. The default argument of -1 thus leaves the driver in its ordinary state.
        driver_->SetExpectedResponseCount(expected);
        if (!driver_->SendObdiiMessage(request, true)) return -1;
        return driver_->ReceiveResponse(request, answer, timeout);
    }

    // The simulator has heard n requests (each send flushes the port first, so a test that sends
    // without reading the answer lets the frame go out before the next).
    bool WaitRequests(size_t n) {
        return testwait::WaitUntil([&] { return sim_->Requests().size() >= n; });
    }

    // Members are destroyed in reverse order, so the driver and the simulator go before the
    // vehicle, the link and the host they hold pointers to. Keep the two owning pointers last.
    TestLinkHost host_;
    sim::PtyLink link_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::T16> sim_;
    std::unique_ptr<ObdiiInterfaceT16> driver_;
};

TEST_F(T16Test, VpwRequestFrameByteForByte) {
    Start(Bus::kJ1850Vpw);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    // Opening sends battery and initialisation requests of its own; they are cleared so that the
    // next recorded frame is the one under test.
    sim_->ClearRequests();
    ObdiiMessage answer;
    ASSERT_EQ(1, Ask(0x00, &answer));
    // A request is 15 bytes: destination 0x22, command 0x49, byte count 5, three header bytes,
    // mode and PID, zero padding, sum. The sum leaves out the destination: 0x49 + 0x05 + 0x68 +
    // 0x6A + 0xF1 + 0x01 + 0x00 = 0x212, of which the low byte 0x12 is sent.
    const Bytes want = {0x22, 0x49, 0x05, 0x68, 0x6A, 0xF1, 0x01, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12};
    ASSERT_EQ(1u, sim_->Requests().size());
    EXPECT_EQ(want, sim_->Requests()[0]);
    // The answer: header 48 6B 10, then the eight data bytes of the frame.
    EXPECT_EQ(3u, answer.GetHeaderLength());
    EXPECT_EQ(0x10u, answer.GetEcuAddress());
    // A positive answer carries the mode plus 0x40, so mode 0x01 comes back as 0x41, followed by
    // the PID.
    EXPECT_EQ(0x41, answer.GetDataByte(0));
    EXPECT_EQ(0x00, answer.GetDataByte(1));
}

TEST_F(T16Test, BatteryVoltageIsTheReadingTimes023) {
    struct Case {
        uint8_t reading;
        double volts;
    };
    // The readings are a usual one and both ends of a byte: 60 * 0.23 = 13.8, 0 gives 0.0 and 255
    // * 0.23 = 58.65.
    for (const Case& c : {Case{60, 13.8}, Case{0, 0.0}, Case{255, 58.65}}) {
        sim::T16::Config config;
        config.battery = c.reading;
        config.baud = 0;  // the line is not set up here
        Start(config);
        double volts = -1.0;
        EXPECT_EQ(kObdiiSuccess, driver_->T16GetBatteryVoltage(&volts));
        // The product is a floating-point value, so it is compared within a tolerance. The reading
        // is cast to int because a uint8_t would be printed as a character.
        EXPECT_NEAR(c.volts, volts, 1e-9) << int(c.reading);
        EXPECT_EQ(Bytes({0x83}), sim_->Commands());
        // Each reading needs its own simulator configuration, so the driver and simulator are
        // taken down here and built again by the next Start.
        TearDown();
    }
}

// One way of opening: the bus the simulator is on, the protocol hint given, the initialisation
// commands expected and the protocol the driver should end on.
struct InitCase {
    const char* name;
    Bus bus;
    ObdiiProtocolCode hint;
    Bytes commands;  // after the two battery requests of the open
    ObdiiProtocolCode found;
};

class T16InitTest : public T16Test, public ::testing::WithParamInterface<InitCase> {};

TEST_P(T16InitTest, TriesTheBusesInOrderAndEndsOnTheFirstThatAnswers) {
    const InitCase& c = GetParam();
    Start(c.bus);
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(c.hint));
    EXPECT_EQ(c.found, driver_->GetCurrentProtocol());
    // Commands are compared as a whole list, so an additional, missing or reordered initialisation
    // fails the test. For AllToVpw the full list is 0x83, 0x83, 0x80, 0x49.
    Bytes want = {0x83, 0x83};
    want.insert(want.end(), c.commands.begin(), c.commands.end());
    EXPECT_EQ(want, sim_->Commands());
    EXPECT_TRUE(log.Has("OBD-II connection opened successfully!"));
    // The hint message belongs to an open that succeeded with the hinted protocol itself. With
    // kProtocolAllObdii, or after a wrong hint, found differs from the hint and the message must
    // be absent.
    EXPECT_EQ(c.hint == c.found, log.Has("Initialization from OBD-II protocol hint"));
}

// The search order is PWM 0x80, VPW 0x49, ISO 9141 0x01, KWP slow 0x85, KWP fast 0x87, and each
// case stops at the command its bus answers. A right hint sends its own command alone. A wrong
// hint costs one try and then the full search starts from the top, which is why 0x49 appears twice
// in WrongHintFallsBack.
const InitCase kInitCases[] = {
    {"AllToKwpFast",
     Bus::kKwpFast,
     kProtocolAllObdii,
     {0x80, 0x49, 0x01, 0x85, 0x87},
     kProtocolObdiiIso14230FastInit},
    {"AllToVpw", Bus::kJ1850Vpw, kProtocolAllObdii, {0x80, 0x49}, kProtocolObdiiJ1850Vpw},
    {"AllToPwm", Bus::kJ1850Pwm, kProtocolAllObdii, {0x80}, kProtocolObdiiJ1850Pwm},
    {"AllToIso",
     Bus::kIso9141,
     kProtocolAllObdii,
     {0x80, 0x49, 0x01},
     kProtocolObdiiIso9141SlowInit},
    {"AllToKwpSlow",
     Bus::kKwpSlow,
     kProtocolAllObdii,
     {0x80, 0x49, 0x01, 0x85},
     kProtocolObdiiIso14230SlowInit},
    {"HintKwpFast",
     Bus::kKwpFast,
     kProtocolObdiiIso14230FastInit,
     {0x87},
     kProtocolObdiiIso14230FastInit},
    {"WrongHintFallsBack",
     Bus::kIso9141,
     kProtocolObdiiJ1850Vpw,
     {0x49, 0x80, 0x49, 0x01},
     kProtocolObdiiIso9141SlowInit},
};

// The generator turns the name field into the test name. Googletest accepts letters, digits and
// underscores there and needs the names to be unique, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Buses, T16InitTest, ::testing::ValuesIn(kInitCases),
                         [](const ::testing::TestParamInfo<InitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(T16Test, NoBusAnsweringGives104) {
    Start(Bus::kCan);  // the driver never initialises CAN
    EXPECT_EQ(kObdiiProtocolDetectError, driver_->OpenConnection(kProtocolAllObdii));
    // A failed search must leave no protocol behind, not even the last one tried.
    EXPECT_EQ(0u, driver_->GetCurrentProtocol());
}

// The command byte of a request depends both on the bus and on whether exactly one answer is
// expected; each row holds the two commands for one bus.
struct SendCase {
    const char* name;
    Bus bus;
    ObdiiProtocolCode protocol;
    uint8_t several;  // command with no or several answers expected
    uint8_t one;      // command with exactly one answer expected
};

class T16SendTest : public T16Test, public ::testing::WithParamInterface<SendCase> {};

TEST_P(T16SendTest, CommandFollowsTheBusAndTheExpectedCount) {
    const SendCase& c = GetParam();
    Start(c.bus);
    vehicle_.SetSpeed(88);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(c.protocol));
    // No known count (-1) and a count of 2 must both pick the command for several answers; a count
    // of 1 picks the other. The count 1 comes last, after two sends of the first kind on the same
    // connection.
    for (int32_t expected : {-1, 2, 1}) {
        sim_->ClearRequests();
        ObdiiMessage answer;
        ASSERT_EQ(1, Ask(0x0D, &answer, expected)) << expected;
        // Data bytes 0 and 1 are the mode echo 0x41 and the PID, so the speed is byte 2.
        EXPECT_EQ(88, answer.GetDataByte(2));
        // On ISO 9141 and KWP the link layer's keep-alive may go first.
        ASSERT_FALSE(sim_->Requests().empty());
        const Bytes sent = sim_->Requests().back();
        EXPECT_EQ(expected == 1 ? c.one : c.several, sent[1]) << expected;
        EXPECT_EQ(0x0D, sent[7]);  // count, three header bytes, mode, PID
        // The count holds for one request: if it stayed at 1, a later request meant for several
        // ECUs would go out with the single-answer command.
        EXPECT_EQ(-1, driver_->GetExpectedResponseCount());
    }
}

// On VPW and PWM the several-answers command is the same byte as the bus initialisation, 0x49 and
// 0x80. The ISO and KWP buses have separate send commands, and all three share 0x81 for a single
// answer.
const SendCase kSendCases[] = {
    {"Vpw", Bus::kJ1850Vpw, kProtocolObdiiJ1850Vpw, 0x49, 0x82},
    {"Pwm", Bus::kJ1850Pwm, kProtocolObdiiJ1850Pwm, 0x80, 0x84},
    {"Iso", Bus::kIso9141, kProtocolObdiiIso9141SlowInit, 0x10, 0x81},
    {"KwpSlow", Bus::kKwpSlow, kProtocolObdiiIso14230SlowInit, 0x88, 0x81},
    {"KwpFast", Bus::kKwpFast, kProtocolObdiiIso14230FastInit, 0x88, 0x81},
};

INSTANTIATE_TEST_SUITE_P(Buses, T16SendTest, ::testing::ValuesIn(kSendCases),
                         [](const ::testing::TestParamInfo<SendCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(T16Test, SeveralEcusAreDeliveredFromOneReceive) {
    Start(Bus::kJ1850Vpw);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    ObdiiJ1979Message request(0x01, 0x00);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
    // The return value 1 reports success and is not a message count: the list below holds two
    // messages, one from ECU 0x10 and one from ECU 0x18.
    ASSERT_EQ(1, driver_->ReceiveAllMessages(200));
    ObdiiMessageList* list = driver_->GetReceivedMessageList();
    ASSERT_EQ(2u, list->GetCount());
    ObdiiMessage a, b;
    ASSERT_TRUE(list->CopyOut(a, 0));
    ASSERT_TRUE(list->CopyOut(b, 1));
    EXPECT_EQ(0x10u, a.GetEcuAddress());
    EXPECT_EQ(0x18u, b.GetEcuAddress());
}

TEST_F(T16Test, SumCheckErrorIsAnsweredByOneResend) {
    Start(Bus::kJ1850Vpw);
    vehicle_.SetSpeed(42);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    sim_->ClearRequests();
    // Error 2 is the adaptor's report that the request's sum was wrong. It is forced for one
    // request, so the resend gets the real answer.
    sim_->ForceError(2);
    LogCapture log(7);
    ObdiiMessage answer;
    ASSERT_EQ(1, Ask(0x0D, &answer));
    EXPECT_EQ(42, answer.GetDataByte(2));
    const auto requests = sim_->Requests();
    ASSERT_EQ(2u, requests.size());
    // The resend must be the same frame byte for byte, not a newly built request.
    EXPECT_EQ(requests[0], requests[1]);
    EXPECT_EQ(1u, log.Count("Sum check error!"));
    EXPECT_EQ(1u, log.Count("Retrying..."));
    // The error code stays readable after the resend has succeeded.
    EXPECT_EQ(2, driver_->GetLastErrorCode());
}

TEST_F(T16Test, EndlessSumCheckErrorsFailAfterThreeResends) {
    Start(Bus::kJ1850Vpw);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    sim_->ClearRequests();
    // More errors are queued than the driver can use up, so the receive ends by its own limit and
    // not because the simulator began to answer properly.
    for (int i = 0; i < 10; ++i) sim_->ForceError(2);
    LogCapture log(7);
    // Sending and receiving are called directly here, without the link layer, so the four requests
    // counted below are the first one and its resends and nothing else.
    ASSERT_EQ(1, driver_->T16SendRequestMessage(0x83, 0, nullptr, false));
    uint8_t command = 0;
    uint8_t data[14];
    EXPECT_EQ(0, driver_->T16ReceiveResponseMessage(&command, data, 200));
    EXPECT_EQ(4u, sim_->Requests().size());  // the request and three resends
    EXPECT_EQ(3u, log.Count("Retrying..."));
    EXPECT_TRUE(log.Has("Giving up after 3 resends."));
}

TEST_F(T16Test, NoResponseCodeEndsTheReceiveOnlyAsTheFirstFrame) {
    Start(Bus::kJ1850Vpw);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    ObdiiJ1979Message request(0x01, 0x0D);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    {
        // Here error 7 takes the place of the answer. As the first frame it ends the receive with
        // 0 messages and an empty queue.
        sim_->ForceError(7);
        LogCapture log(7);
        ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
        EXPECT_EQ(0, driver_->RealReceivePendingObdiiMessages(300));
        EXPECT_TRUE(log.Has("T16 says there was no response from the vehicle."));
        EXPECT_EQ(0u, driver_->GetReceiveQueueCount());
    }
    {
        // Here error 7 follows a good answer. The message already received must be kept, and the
        // late code is logged as a wrong response command instead of as silence from the vehicle.
        // The queue was empty after the first block, so its count of 1 is this answer.
        sim_->AppendError(7);
        LogCapture log(7);
        ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
        EXPECT_EQ(1, driver_->RealReceivePendingObdiiMessages(300));
        EXPECT_FALSE(log.Has("no response from the vehicle"));
        EXPECT_TRUE(log.Has("T16 gave the wrong response command."));
        EXPECT_EQ(1u, driver_->GetReceiveQueueCount());
    }
}

TEST_F(T16Test, FaultyFramesAreDroppedAndTheNextRequestIsAnswered) {
    // One fault: how to inject it, the log line it must cause, how long to wait and how many
    // answers the disturbed request gets. The injectors capture nothing, so they convert to plain
    // function pointers.
    struct Fault {
        const char* name;
        void (*inject)(sim::T16*);
        const char* line;
        int32_t timeout;
        int answered;  // what the request meeting the fault gets
    };
    // A response is 14 bytes. The noise has just that length, so the real answer behind it starts
    // on a frame boundary and is still read. The two cases that run into the timeout use 50 to
    // keep the test short.
    const Fault faults[] = {
        {"bad sum", [](sim::T16* t) { t->CorruptNextSum(); },
         "T16IsValidSumCheckResponse(): invalid sum check", 300, 0},
        // A frame's worth of noise before the answer: dropped, and the answer behind it taken.
        {"garbage", [](sim::T16* t) { t->InjectGarbage(std::string(14, '\x55')); },
         "T16IsValidSumCheckResponse(): invalid sum check", 300, 1},
        {"partial", [](sim::T16* t) { t->TruncateNext(6); },
         "T16ReceiveResponseMessage(): timeout (partial response)", 50, 0},
        {"silence", [](sim::T16* t) { t->SetSilent(true); },
         "T16ReceiveResponseMessage(): timeout (no data)", 50, 0},
    };
    Start(Bus::kJ1850Vpw);
    vehicle_.SetSpeed(17);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        f.inject(sim_.get());
        {
            LogCapture log(7);
            ObdiiMessage answer;
            EXPECT_EQ(f.answered, Ask(0x0D, &answer, -1, f.timeout));
            EXPECT_TRUE(log.Has(f.line));
        }
        // Silence lasts until it is switched off, so it is ended here before the recovery request.
        // That request must get the right speed, which shows that nothing left from the fault is
        // taken as part of the next frame.
        sim_->SetSilent(false);
        ObdiiMessage answer;
        ASSERT_EQ(1, Ask(0x0D, &answer));
        EXPECT_EQ(17, answer.GetDataByte(2));
    }
    sim_->SetSilent(true);
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->PingInterface());
}

TEST_F(T16Test, LateAnswerToAnEarlierRequestIsNotTakenForTheNextOne) {
    Start(Bus::kJ1850Vpw);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    vehicle_.SetSpeed(10);
    // The delay of 60 is longer than the receive timeout of 20 below, so the first request gives
    // up before its answer is written.
    sim_->SetAnswerDelay(60);
    ObdiiMessage answer;
    EXPECT_EQ(0, Ask(0x0D, &answer, -1, 20));
    // The answer with speed 10 arrives while nobody waits for it: the simulator has finished
    // with the request once its late answer is written.
    EXPECT_TRUE(sim_->WaitReceived(std::string(1, '\x0D')));
    sim_->SettledHandledBytes();
    // The old answer must be waiting at the driver's end before the next send. Otherwise the flush
    // before that send would have nothing to discard and the test would prove nothing.
    ASSERT_TRUE(testwait::WaitUntil([&] { return link_.BytesToDriver() > 0; }));
    sim_->SetAnswerDelay(0);
    vehicle_.SetSpeed(20);
    ASSERT_EQ(1, Ask(0x0D, &answer));
    // A stale answer would have the same mode and PID, so the speed is what tells them apart: 10
    // would mean the old frame was taken, 20 is the new one.
    EXPECT_EQ(20, answer.GetDataByte(2));
}

TEST_F(T16Test, OversizedRequestIsRefusedAndNothingIsWritten) {
    Start(Bus::kJ1850Vpw);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    sim_->ClearRequests();
    // The port's trace counts what goes out; the requests are looked at once all of it was
    // taken in.
    const size_t handled = sim_->SettledHandledBytes();
    LogCapture log(9);
    // Header 3 + data 8 fits; header 3 + data 9 does not.
    for (uint32_t length : {8u, 9u}) {
        ObdiiMessage message;
        message.SetHeaderBytes(3, std::vector<uint8_t>({0x68, 0x6A, 0xF1}).data());
        std::vector<uint8_t> data(length, 0x22);
        message.SetDataBytes(length, data.data());
        EXPECT_EQ(length == 8u ? 1 : 0, driver_->RealSendObdiiMessage(message)) << length;
    }
    ASSERT_TRUE(WaitRequests(1));
    const uint8_t twelve[12] = {};
    // The last argument says whether a byte count is sent. The count takes one of the 12 bytes
    // between command and sum, so 12 data bytes are refused with it and accepted without it, and
    // 13 are too many either way.
    EXPECT_EQ(0, driver_->T16SendRequestMessage(0x49, 12, twelve, true));
    EXPECT_EQ(1, driver_->T16SendRequestMessage(0x83, 12, twelve, false));
    ASSERT_TRUE(WaitRequests(2));
    EXPECT_EQ(0, driver_->T16SendRequestMessage(0x83, 13, twelve, false));
    // Waiting for the bytes handled before plus those traced since makes the count below final: a
    // refused request that had still been written would show up as a third one.
    ASSERT_TRUE(sim_->WaitHandled(handled + port_traffic::SentBytes(log)));
    ASSERT_EQ(2u, sim_->Requests().size());
    EXPECT_EQ(11, sim_->Requests()[0][2]);  // the byte count of the frame that fit
    // The three refusals are the message with 9 data bytes, the 12 bytes with a count and the 13
    // without.
    EXPECT_EQ(3u, log.Count("do not fit the request frame!"));
}

TEST_F(T16Test, AdaptorAt9600IsFoundAfterThe19200Try) {
    sim::T16::Config config;
    config.baud = 9600;
    Start(config);
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    EXPECT_TRUE(log.Has("Trying 19200 baud..."));
    EXPECT_TRUE(log.Has("Trying 9600 baud..."));
    EXPECT_TRUE(log.Has("Baud rate detected!"));
    // The log shows which speeds were tried; the terminal's own settings show that the port was
    // left at the one that worked.
    sim::LineSettings line;
    ASSERT_TRUE(sim_->GetLineSettings(&line));
    EXPECT_EQ(9600u, line.baud);
    EXPECT_EQ('N', line.parity);
}

TEST(T16Ports, SocketPortIsRefusedWith103) {
    sim::TcpLink tcp;
    ASSERT_TRUE(tcp.Listen());
    TestLinkHost host;
    ObdiiInterface* created = nullptr;
    const std::string name = "tcp://127.0.0.1:" + std::to_string(tcp.Port());
    // Creating the interface on a socket succeeds; the port type is refused later, when the
    // connection is opened. The unique_ptr below takes over the raw pointer that is returned.
    ASSERT_EQ(kObdiiSuccess, CreateObdiiInterface(BaseString("T16"), BaseString("T16"),
                                                  BaseString(name.c_str()), &host, &created));
    std::unique_ptr<ObdiiInterface> driver(created);
    LogCapture log(7);
    EXPECT_EQ(kObdiiInvalidDataPortType, driver->OpenConnection(kProtocolAllObdii));
    EXPECT_TRUE(log.Contains("The T16 interface doesn't support this data port type!\n"));
    // DetectT16 can be called without an open, so it has to refuse the port type by itself.
    EXPECT_EQ(kObdiiInvalidDataPortType,
              static_cast<ObdiiInterfaceT16*>(driver.get())->DetectT16(0x22));
}

TEST_F(T16Test, SilentAdaptorFailsTheOpenWith101AndReportsIt) {
    Start(Bus::kJ1850Vpw);
    sim_->SetSilent(true);
    LogCapture log(7);
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    EXPECT_TRUE(log.Has("Baud rate not detected!"));
}

TEST_F(T16Test, OtherDestinationIsIgnoredAndDetectT16KeepsTheOption) {
    sim::T16::Config config;
    // The adaptor listens on 0x30 while the option says 0x22, so the ping gets no answer and the
    // simulator records no request.
    config.address = 0x30;
    Start(config);
    ObdiiOptions* options = host_.GetOptions();
    ASSERT_EQ(kObdiiSuccess, options->SetOptionValue(ObdiiOptions::kT16DestinationAddress, 0x22));
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->PingInterface());
    EXPECT_TRUE(sim_->Requests().empty());
    // DetectT16 tries the address it is given in place of the option. The first address fails and
    // the second succeeds, and the option must read 0x22 after both, so neither way out may leave
    // the tried address behind.
    for (uint32_t address : {0x22u, 0x30u}) {
        LogCapture log(7);
        EXPECT_EQ(address == 0x30 ? kObdiiSuccess : kObdiiInterfaceCommFailure,
                  driver_->DetectT16(address));
        EXPECT_TRUE(log.Has(address == 0x30 ? "T16 was detected!" : "T16 not detected!"));
        uint32_t value = 0;
        ASSERT_EQ(kObdiiSuccess,
                  options->GetOptionUint32(ObdiiOptions::kT16DestinationAddress, &value));
        EXPECT_EQ(0x22u, value);
    }
    ASSERT_FALSE(sim_->Requests().empty());
    // Byte 0 of a request is the destination, which shows that the successful detection really
    // used the address passed in.
    EXPECT_EQ(0x30, sim_->Requests().back()[0]);
}

TEST_F(T16Test, CloseClearsTheProtocolAndReEstablishInitialisesAgain) {
    Start(Bus::kJ1850Pwm);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Pwm));
    sim_->ClearRequests();
    EXPECT_EQ(kObdiiSuccess, driver_->ReEstablishVehicleCommunications());
    // Re-establishing sends one battery request and then the initialisation of the current bus,
    // without a new search: 0x83, then 0x80 for PWM.
    EXPECT_EQ(Bytes({0x83, 0x80}), sim_->Commands());
    EXPECT_EQ(kObdiiSuccess, driver_->CloseConnection());
    EXPECT_EQ(0u, driver_->GetCurrentProtocol());
    EXPECT_EQ(ObdiiInterface::kTypeT16, driver_->GetInterfaceType());
}

// The automatic port search: USB first (no T21 present here), then the serial ports.
std::string g_t16Pty;
// The port enumerator is a plain function pointer and cannot capture the pseudo-terminal's path,
// so the path comes from a global that must be set before the search. The missing port is listed
// first to make the search go past a port that fails.
StringArray T16SearchPorts() {
    StringArray ports;
    ports.Add(BaseString("/dev/orvanetessold-no-such-port"));
    ports.Add(BaseString(g_t16Pty.c_str()));
    return ports;
}

TEST(T16Search, FindsTheAdaptorOnASerialPortAfterUsb) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    sim::T16 t16(&link, &vehicle, sim::T16::Config());
    t16.Start();
    g_t16Pty = link.DevicePath();
    ObdiiDataPortRs232::SetPortEnumerator(&T16SearchPorts);
    // The one HID device present is not a suitable adaptor. The search has to look at it, pass it
    // over and close it again, which is checked at the end.
    FakeHidList none({{"/dev/hidraw0", 0x046D, 0xC077, VendorDescriptor(8, 8)}});
    TestLinkHost host;
    std::unique_ptr<ObdiiInterface> driver(
        CreateObdiiInterfaceAutoPort(BaseString("T16"), BaseString("T16"), &host));
    ASSERT_NE(nullptr, driver);
    LogCapture log(9);
    EXPECT_EQ(kObdiiSuccess, driver->OpenConnection(kProtocolObdiiJ1850Vpw));
    // The enumerator is static and shared by the whole test program, so it is put back before the
    // checks; an assertion that leaves the test early then cannot affect later tests.
    ObdiiDataPortRs232::SetPortEnumerator(nullptr);
    EXPECT_TRUE(log.Contains("Searching for T16 interface..."));
    EXPECT_TRUE(log.Contains("Checking USB..."));
    EXPECT_TRUE(log.Contains("T16 interface not found on USB!"));
    EXPECT_TRUE(log.Contains("T16 interface not found on /dev/orvanetessold-no-such-port!"));
    EXPECT_TRUE(log.Contains("Found T16 interface on " + g_t16Pty + "!"));
    EXPECT_TRUE(none.At(0).closed);
    ASSERT_NE(nullptr, driver->GetDataPort());
    // The driver was created without a known port, so the search must also leave it holding the
    // port on which it found the adaptor.
    EXPECT_EQ(g_t16Pty, driver->GetDataPort()->GetPortName().c_str());
    t16.Stop();
}

TEST(T16Search, NothingFoundGives109) {
    ObdiiDataPortRs232::SetPortEnumerator([] { return StringArray(); });
    FakeHidList none({});
    TestLinkHost host;
    // Built without a data port, which makes OpenConnection search. With no HID devices and no
    // serial ports it finds nothing, and the driver must still have no port afterwards.
    ObdiiInterfaceT16 driver(BaseString("T16"));
    driver.SetContext(&host);
    EXPECT_EQ(kObdiiInterfaceNotFound, driver.OpenConnection(kProtocolAllObdii));
    ObdiiDataPortRs232::SetPortEnumerator(nullptr);
    EXPECT_EQ(nullptr, driver.GetDataPort());
}

// The error codes are checked at the edges of the table: 31 is an unused entry, 32 starts the CAN
// board's entries, 42 is the last one and 43 must give the fallback text instead of reading past
// the end.
TEST(T16Names, DumpTablesCoverTheirRangesAndFallBack) {
    EXPECT_STREQ("KWP send with fast initialization", ObdiiInterfaceT16::RequestCommandName(0x87));
    EXPECT_STREQ("Unknown request command.", ObdiiInterfaceT16::RequestCommandName(0xA0));
    EXPECT_STREQ("Message from J1850-VPW", ObdiiInterfaceT16::ResponseCommandName(0x82));
    EXPECT_STREQ("Unknown response command.", ObdiiInterfaceT16::ResponseCommandName(0x01));
    EXPECT_STREQ("Request Message sum check error.", ObdiiInterfaceT16::ErrorCodeName(2));
    EXPECT_STREQ("unused", ObdiiInterfaceT16::ErrorCodeName(31));
    EXPECT_STREQ("CAN board destination address byte error", ObdiiInterfaceT16::ErrorCodeName(32));
    EXPECT_STREQ("CAN board receive message - 100ms timeout error",
                 ObdiiInterfaceT16::ErrorCodeName(42));
    EXPECT_STREQ("Unknown error code.", ObdiiInterfaceT16::ErrorCodeName(43));
}

// The simulator's own answers to frames built here, as the driver never sends a bad one.
TEST(T16Simulator, AnswersByAddressSumAndBus) {
    // An error answer is command 0x80, then 0x01, then the error code, so {0x80, 0x01, 7} means
    // that the vehicle did not respond.
    struct Case {
        const char* name;
        Bus bus;
        Bytes request;  // destination, command, byte count, data; the sum is added
        bool bad_sum;
        Bytes answer;  // command and the first data bytes; empty: silent
    };
    const Bytes vpw_request = {0x05, 0x68, 0x6A, 0xF1, 0x01, 0x0D};
    const Case cases[] = {
        {"battery", Bus::kJ1850Vpw, {0x22, 0x83}, false, {0x83, 60}},
        {"other destination", Bus::kJ1850Vpw, {0x21, 0x83}, false, {}},
        {"bad sum", Bus::kJ1850Vpw, {0x22, 0x83}, true, {0x80, 0x01, 2}},
        {"vpw request",
         Bus::kJ1850Vpw,
         {0x22, 0x82, 0x05, 0x68, 0x6A, 0xF1, 0x01, 0x0D},
         false,
         {0x82, 0x48, 0x6B, 0x10, 0x41, 0x0D, 33}},
        {"vpw request on pwm",
         Bus::kJ1850Pwm,
         {0x22, 0x82, 0x05, 0x68, 0x6A, 0xF1, 0x01, 0x0D},
         false,
         {0x80, 0x01, 7}},
        {"kwp without init",
         Bus::kKwpSlow,
         {0x22, 0x88, 0x05, 0xC2, 0x33, 0xF1, 0x01, 0x0D},
         false,
         {0x80, 0x01, 12}},
        {"iso without init",
         Bus::kIso9141,
         {0x22, 0x10, 0x05, 0x68, 0x6A, 0xF1, 0x01, 0x0D},
         false,
         {0x80, 0x01, 5}},
        {"kwp fast init on a slow bus",
         Bus::kKwpSlow,
         {0x22, 0x87, 0x04, 0xC1, 0x33, 0xF1, 0x81},
         false,
         {0x80, 0x01, 12}},
        {"unknown command", Bus::kJ1850Vpw, {0x22, 0x45}, false, {0x80, 0x01, 0}},
    };
    for (const Case& c : cases) {
        sim::Vehicle vehicle;
        vehicle.SetSpeed(33);
        sim::T16::Config config;
        config.bus = c.bus;
        // No link is given and Start is not called: Answer is used directly as a function from a
        // request frame to a reply, so no terminal or timing is involved.
        sim::T16 t16(nullptr, &vehicle, config);
        Bytes frame(15, 0);
        std::copy(c.request.begin(), c.request.end(), frame.begin());
        // The sum is worked out after the request has been copied in, since it depends on those
        // bytes, and goes in the last of the 15. Adding 1 makes it wrong for certain.
        frame[14] = static_cast<uint8_t>(sim::T16::RequestSum(frame.data()) + (c.bad_sum ? 1 : 0));
        const std::string reply = t16.Answer(frame.data(), frame.size());
        // A frame for another destination must give no bytes at all, not even an error answer, so
        // there is nothing further to compare.
        if (c.answer.empty()) {
            EXPECT_TRUE(reply.empty()) << c.name;
            continue;
        }
        ASSERT_GE(reply.size(), 14u) << c.name;
        // The reply's first byte is skipped, as the expected bytes start with the command behind
        // it. They are compared as a prefix; the sum check below covers the whole frame with the
        // driver's own routine, so simulator and driver must agree on it.
        const Bytes got(reply.begin() + 1, reply.begin() + 1 + c.answer.size());
        EXPECT_EQ(c.answer, got) << c.name;
        EXPECT_TRUE(ObdiiInterfaceT16::T16IsValidSumCheckResponse(
            reinterpret_cast<const uint8_t*>(reply.data())))
            << c.name;
    }
}

}  // namespace
