// Requests and answers through a connected ELM32x driver and the simulated ELM327: the request
// text with its response-count digit, the header only when it changes, the answer lines of every
// protocol (check bytes are no data), multi-frame CAN answers, several ECUs, error answers and the
// prompt a request still owes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/ports/socket_ports.h"
#include "engine/core/obdii_options.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

// For answers that come: only a broken driver waits it out.
const int32_t kWaitMs = static_cast<int32_t>(testwait::kDeadline.count());
// For requests that get no answer: the base waits out the whole time-out.
const int32_t kShortWaitMs = 300;

class RequestsElmRig {
public:
    explicit RequestsElmRig(const sim::Elm327::Config& config) {
        EXPECT_TRUE(link.Create());
        elm.reset(new sim::Elm327(&link, &vehicle, config));
        elm->Start();
        driver.reset(new ObdiiInterfaceElm32x(
            BaseString("ELM"), CreateSerialDataPort(BaseString(link.DevicePath().c_str()))));
        driver->SetContext(&context);
    }
    ~RequestsElmRig() {
        driver.reset();
        elm->Stop();
    }

    sim::PtyLink link;
    sim::Vehicle vehicle;
    TestLinkHost context;
    std::unique_ptr<sim::Elm327> elm;
    std::unique_ptr<ObdiiInterfaceElm32x> driver;
};

sim::Elm327::Config RequestsChip(const char* identity, int protocol) {
    sim::Elm327::Config c;
    c.identity = identity;
    c.protocol = protocol;
    return c;
}

ObdiiJ1979Message Request(uint8_t mode, uint8_t pid) {
    ObdiiJ1979Message m(mode, pid);
    m.SetValidProtocolsFromCode(kProtocolAllObdii);
    return m;
}

std::vector<uint8_t> Data(const ObdiiMessage& m) {
    return std::vector<uint8_t>(m.GetDataBytes(), m.GetDataBytes() + m.GetDataLength());
}

std::vector<uint8_t> Header(const ObdiiMessage& m) {
    return std::vector<uint8_t>(m.GetHeaderBytes(), m.GetHeaderBytes() + m.GetHeaderLength());
}

// The request with the header the link layer would give it.
ObdiiMessage Addressed(ObdiiInterfaceElm32x* driver, ObdiiMessage request) {
    request.GenerateRequestMessageHeaderBytes(driver->GetCurrentProtocol());
    return request;
}

// Sends with the expected response count and waits for the answer.
bool Exchange(ObdiiInterfaceElm32x* driver, ObdiiMessage request, int32_t count,
              ObdiiMessage* answer, int32_t wait_ms = kWaitMs) {
    driver->SetExpectedResponseCount(count);
    if (!driver->SendObdiiMessage(request, true)) return false;
    return driver->ReceiveResponse(request, answer, wait_ms) == 1;
}

TEST(Elm32xRequests, CountDigitOnVersion13AndHeaderOnlyWhenItChanges) {
    RequestsElmRig rig(RequestsChip("ELM327 v1.3", 6));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    rig.elm->ClearCommands();
    rig.vehicle.SetSpeed(88);
    ObdiiMessage answer;
    ASSERT_TRUE(Exchange(rig.driver.get(), Request(0x01, 0x00), 1, &answer));
    ASSERT_TRUE(Exchange(rig.driver.get(), Request(0x01, 0x0D), 1, &answer));
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0D, 88}), Data(answer));
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0x07, 0xE8}), Header(answer));
    EXPECT_EQ(0x7E8u, answer.GetEcuAddress());
    // No hint, no digit; a physical request to the engine ECU sets its header.
    ObdiiPhysicalMessage physical(0x7E0);
    physical.AppendDataByte(0x01);
    physical.AppendDataByte(0x0D);
    physical.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(Exchange(rig.driver.get(), physical, -1, &answer));
    EXPECT_EQ((std::vector<std::string>{"ATSH0007DF", "01001", "010D1", "ATSH0007E0", "010D"}),
              rig.elm->HeardLines());
    EXPECT_EQ(0x07, rig.driver->GetLastHeader()[1]);
    EXPECT_EQ(0xE0, rig.driver->GetLastHeader()[2]);
}

TEST(Elm32xRequests, NoCountDigitBeforeVersion13) {
    RequestsElmRig rig(RequestsChip("ELM327 v1.2", 6));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    rig.elm->ClearCommands();
    ObdiiMessage answer;
    ASSERT_TRUE(Exchange(rig.driver.get(), Request(0x01, 0x00), 1, &answer));
    EXPECT_EQ((std::vector<std::string>{"ATSH0007DF", "0100"}), rig.elm->HeardLines());
}

// A multi-frame VIN is one message and the receive ends at the prompt after it. A prompt that
// comes only after the receive ended is owed, and the next request first drains it.
TEST(Elm32xRequests, MultiFrameVinAndTheOwedPrompt) {
    RequestsElmRig rig(RequestsChip("ELM327 v1.5", 6));
    rig.vehicle.SetVin("WVWZZZ1KZ8W123456");
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    ObdiiMessage answer;
    ASSERT_TRUE(Exchange(rig.driver.get(), Request(0x09, 0x02), 1, &answer));
    ASSERT_EQ(20u, answer.GetDataLength());
    EXPECT_EQ(std::string("WVWZZZ1KZ8W123456"),
              std::string(reinterpret_cast<const char*>(answer.GetDataBytes()) + 3, 17));
    EXPECT_EQ(0x49, answer.GetDataByte(0));
    EXPECT_EQ(0u, rig.driver->GetStoredFrameCount());
    EXPECT_FALSE(rig.driver->IsPromptPending());
    EXPECT_TRUE(rig.driver->IsAnswerComplete());
    EXPECT_EQ(0u, rig.driver->GetReceiveQueueCount());

    rig.elm->SetSplitPrompt(150);
    rig.driver->SetExpectedResponseCount(1);
    ASSERT_TRUE(rig.driver->Elm32xSendMessage(Addressed(rig.driver.get(), Request(0x01, 0x0D))));
    EXPECT_TRUE(rig.driver->Elm32xReceiveMessage(50));
    EXPECT_TRUE(rig.driver->IsPromptPending());
    EXPECT_FALSE(rig.driver->IsAnswerComplete());
    rig.elm->SetSplitPrompt(0);

    LogCapture log(7);
    rig.vehicle.SetRpm(2000);
    ASSERT_TRUE(Exchange(rig.driver.get(), Request(0x01, 0x0C), 1, &answer));
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0C, 0x1F, 0x40}), Data(answer));
    // The drain came before the request was written.
    std::vector<CapturedLine> lines = log.Lines();
    size_t drain = lines.size();
    size_t write = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (drain == lines.size() && lines[i].text.find("DoWaitForPrompt()") != std::string::npos) {
            drain = i;
        }
        if (write == lines.size() && lines[i].text.find("WriteString(0)") != std::string::npos) {
            write = i;
        }
    }
    EXPECT_LT(drain, write);
}

TEST(Elm32xRequests, SeveralEcusAnswer) {
    RequestsElmRig rig(RequestsChip("ELM327 v1.5", 6));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    ObdiiMessage request = Request(0x01, 0x00);
    ASSERT_TRUE(rig.driver->SendObdiiMessage(request, true));
    EXPECT_EQ(1, rig.driver->ReceiveAllMessages(400));
    ObdiiMessageList* list = rig.driver->GetReceivedMessageList();
    ASSERT_EQ(2u, list->GetCount());
    ObdiiMessage m;
    list->CopyOut(m, 0);
    EXPECT_EQ(0x7E8u, m.GetEcuAddress());
    list->CopyOut(m, 1);
    EXPECT_EQ(0x7E9u, m.GetEcuAddress());
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x00, 0x80, 0x00, 0x00, 0x00}), Data(m));
}

// With headers on, the trailing check byte of a J1850 or ISO line is no data.
TEST(Elm32xRequests, HeadersOfEveryProtocolAndNoCheckByteInTheData) {
    struct Case {
        int elm_protocol;
        ObdiiProtocolCode code;
        std::vector<uint8_t> header;
        uint32_t ecu;
    } const kCases[] = {
        {1, kProtocolObdiiJ1850Pwm, {0x41, 0x6B, 0x10}, 0x10},
        {2, kProtocolObdiiJ1850Vpw, {0x48, 0x6B, 0x10}, 0x10},
        {3, kProtocolIso9141NoInit, {0x48, 0x6B, 0x10}, 0x10},
        {5, kProtocolIso14230NoInit, {0x84, 0xF1, 0x10}, 0x10},
        {6, kProtocolObdiiIso15765_11Bit500, {0x00, 0x00, 0x07, 0xE8}, 0x7E8},
        {7, kProtocolObdiiIso15765_29Bit500, {0x18, 0xDA, 0xF1, 0x10}, 0x10},
        {8, kProtocolObdiiIso15765_11Bit250, {0x00, 0x00, 0x07, 0xE8}, 0x7E8},
        {9, kProtocolObdiiIso15765_29Bit250, {0x18, 0xDA, 0xF1, 0x10}, 0x10},
    };
    for (const Case& c : kCases) {
        RequestsElmRig rig(RequestsChip("ELM327 v1.5", c.elm_protocol));
        rig.vehicle.SetRpm(1726.5);
        ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(c.code)) << c.elm_protocol;
        ObdiiMessage answer;
        ASSERT_TRUE(Exchange(rig.driver.get(), Request(0x01, 0x0C), 1, &answer)) << c.elm_protocol;
        EXPECT_EQ(c.header, Header(answer)) << c.elm_protocol;
        EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0C, 0x1A, 0xFA}), Data(answer)) << c.elm_protocol;
        EXPECT_EQ(c.ecu, answer.GetEcuAddress()) << c.elm_protocol;
        EXPECT_EQ(c.code, answer.GetProtocol()) << c.elm_protocol;
    }
}

// Error answers deliver nothing and leave the link ready for the next request.
TEST(Elm32xRequests, ErrorAnswersDeliverNothing) {
    const char* const kAnswers[] = {"NO DATA",
                                    "BUS INIT: ...ERROR",
                                    "UNABLE TO CONNECT",
                                    "CAN ERROR",
                                    "BUFFER FULL",
                                    "STOPPED",
                                    "?",
                                    "41 0D"};
    RequestsElmRig rig(RequestsChip("ELM327 v1.5", 6));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    rig.vehicle.SetSpeed(42);
    for (const char* text : kAnswers) {
        rig.elm->ForceAnswer(text);
        ObdiiMessage answer;
        EXPECT_FALSE(Exchange(rig.driver.get(), Request(0x01, 0x0D), 1, &answer, kShortWaitMs))
            << text;
        ASSERT_TRUE(Exchange(rig.driver.get(), Request(0x01, 0x0D), 1, &answer)) << text;
        EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0D, 42}), Data(answer)) << text;
    }
}

// Every answer, an error text or data, ends at its prompt: the wait for more answers reads
// nothing more from the port, so no line read runs into its time-out.
TEST(Elm32xRequests, AnswersEndAtTheirPrompt) {
    struct Case {
        const char* forced;  // null: the vehicle answers
        uint8_t pid;
        bool answered;
    } const kCases[] = {
        {"NO DATA", 0x0D, false}, {"CAN ERROR", 0x0D, false},   {"BUS ERROR", 0x0D, false},
        {"STOPPED", 0x0D, false}, {"BUFFER FULL", 0x0D, false}, {nullptr, 0x0D, true},
        {nullptr, 0x0B, false},  // unsupported: the chip's own NO DATA after its wait
    };
    RequestsElmRig rig(RequestsChip("ELM327 v1.5", 6));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    for (const Case& c : kCases) {
        const std::string name = c.forced != nullptr ? c.forced : "vehicle";
        if (c.forced != nullptr) rig.elm->ForceAnswer(c.forced);
        LogCapture log(7);
        ObdiiMessage answer;
        EXPECT_EQ(c.answered, Exchange(rig.driver.get(), Request(0x01, c.pid), 1, &answer)) << name;
        EXPECT_TRUE(rig.driver->IsAnswerComplete()) << name;
        EXPECT_FALSE(rig.driver->IsPromptPending()) << name;
        EXPECT_FALSE(log.Has("Elm32xReceiveBytesWithTimeout(): timeout")) << name;
        // A look for answers still to come (as before each logged PID) asks nothing of the port.
        EXPECT_EQ(0, rig.driver->ReceiveAllMessages(0)) << name;
        EXPECT_FALSE(log.Has("Elm32xReceiveMessage() Timeout = 0")) << name;
    }
}

// Two ECUs answer without a response count: the answers are complete only at the prompt, also
// when the second ECU answers 40 ms after the first; none is lost and the primary ECU's answer
// is found when it is the later one.
TEST(Elm32xRequests, SecondEcuAnswerIsNotLost) {
    for (int later_ms : {0, 40}) {
        sim::Elm327::Config config = RequestsChip("ELM327 v1.5", 6);
        config.later_ecu_ms = later_ms;
        RequestsElmRig rig(config);
        ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
        LogCapture log(7);
        ObdiiMessage request = Request(0x01, 0x00);
        rig.driver->SetExpectedResponseCount(-1);
        ASSERT_TRUE(rig.driver->SendObdiiMessage(request, true));
        EXPECT_EQ(1, rig.driver->ReceiveAllMessages(kWaitMs)) << later_ms;
        ObdiiMessageList* list = rig.driver->GetReceivedMessageList();
        ASSERT_EQ(2u, list->GetCount()) << later_ms;
        ObdiiMessage m;
        list->CopyOut(m, 1);
        EXPECT_EQ(0x7E9u, m.GetEcuAddress()) << later_ms;
        EXPECT_FALSE(log.Has("Elm32xReceiveBytesWithTimeout(): timeout")) << later_ms;

        ASSERT_EQ(kObdiiSuccess, rig.context.GetOptions()->SetOptionValue(
                                     ObdiiOptions::kPrimaryEcuAddress, 0x7E9));
        rig.driver->SetExpectedResponseCount(-1);
        ASSERT_TRUE(rig.driver->SendObdiiMessage(request, true));
        ObdiiMessage answer;
        ASSERT_EQ(1, rig.driver->ReceiveResponseFromPrimaryEcu(request, &answer, kWaitMs));
        EXPECT_EQ(0x7E9u, answer.GetEcuAddress()) << later_ms;
    }
}

TEST(Elm32xRequests, ShortDataLineIsDropped) {
    RequestsElmRig rig(RequestsChip("ELM327 v1.5", 2));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiJ1850Vpw));
    rig.elm->ForceAnswer("48 6B 10");
    LogCapture log(7);
    ObdiiMessage answer;
    EXPECT_FALSE(Exchange(rig.driver.get(), Request(0x01, 0x0D), 1, &answer, kShortWaitMs));
    EXPECT_TRUE(log.Has("Elm32xReceiveMessage(): not enough data bytes (3)"));
}

TEST(Elm32xRequests, NoAnswerFromTheVehicle) {
    RequestsElmRig rig(RequestsChip("ELM327 v1.5", 6));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    ObdiiMessage answer;
    // PID $0B is not supported: the chip waits out its time-out and answers NO DATA.
    EXPECT_FALSE(Exchange(rig.driver.get(), Request(0x01, 0x0B), 1, &answer, kShortWaitMs));
    EXPECT_TRUE(Exchange(rig.driver.get(), Request(0x01, 0x00), 1, &answer));
}

TEST(Elm32xRequests, LostLinkFailsTheSendAndThePing) {
    RequestsElmRig rig(RequestsChip("ELM327 v1.5", 6));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    rig.elm->LoseLink();
    ASSERT_TRUE(testwait::WaitUntil([&] { return rig.elm->LinkLost(); }));
    ObdiiMessage request = Request(0x01, 0x0D);
    EXPECT_EQ(0, rig.driver->SendObdiiMessage(request, true));
    EXPECT_EQ(kObdiiInterfaceCommFailure, rig.driver->PingInterface());
}

// On TCP a receive time-out of 200-499 ms grows by 300 ms; the owed prompt is waited for with
// nudges of a space.
TEST(Elm32xRequestsTcp, TimeOutGrowthAndNudges) {
    sim::TcpLink link;
    ASSERT_TRUE(link.Listen());
    sim::Vehicle vehicle;
    sim::Elm327 elm(&link, &vehicle);
    elm.Start();
    ObdiiInterfaceElm32x driver(
        BaseString("ELM"),
        CreateTcpDataPort(SocketAddress(BaseString("127.0.0.1"), link.Port(), 1), kWaitMs));
    ASSERT_EQ(kObdiiSuccess, driver.OpenConnection(kProtocolObdiiIso15765_11Bit500));

    // The growth shows in the log and in the least time the wait took.
    struct Case {
        uint32_t timeout;
        long long low;
        bool grows;
    } const kCases[] = {{250, 545, true}, {500, 495, false}};
    for (const Case& c : kCases) {
        LogCapture log(7);
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(driver.Elm32xReceiveMessage(c.timeout));
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
        EXPECT_GE(ms, c.low) << c.timeout;
        EXPECT_EQ(c.grows, log.Has("Increasing Timeout value to compensate for delayed ACK"))
            << c.timeout;
        EXPECT_EQ(1u, log.Count("Elm32xReceiveBytesWithTimeout(): timeout")) << c.timeout;
    }

    // A receive that ends before the prompt came leaves it owed; the next request nudges for it.
    // (The commands have no spaces, so a space the simulator heard is a nudge.)
    elm.SetSplitPrompt(250);
    elm.ClearReceived();
    elm.ForceAnswer("BUFFER FULL");
    driver.SetExpectedResponseCount(1);
    ASSERT_TRUE(driver.Elm32xSendMessage(Addressed(&driver, Request(0x01, 0x0D))));
    EXPECT_FALSE(driver.Elm32xReceiveMessage(100));
    EXPECT_TRUE(driver.IsPromptPending());
    ObdiiMessage answer;
    {
        LogCapture log(7);
        EXPECT_TRUE(Exchange(&driver, Request(0x01, 0x0D), 1, &answer));
        EXPECT_TRUE(log.Has("Elm32xSendMessage() Nudging TCP port..."));
        EXPECT_NE(std::string::npos, elm.Received().find(' '));
    }
    elm.SetSplitPrompt(0);
    // A prompt that is owed but comes within the drain's first wait gets no nudge, and the
    // answer the drain reads is not taken for the next request's.
    vehicle.SetSpeed(10);
    driver.SetExpectedResponseCount(1);
    ASSERT_TRUE(driver.Elm32xSendMessage(Addressed(&driver, Request(0x01, 0x0D))));
    EXPECT_TRUE(driver.IsPromptPending());
    ASSERT_TRUE(elm.WaitReceived("010D1\r", kWaitMs));
    elm.ClearReceived();
    vehicle.SetSpeed(20);
    {
        LogCapture log(7);
        EXPECT_TRUE(Exchange(&driver, Request(0x01, 0x0D), 1, &answer));
        EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0D, 20}), Data(answer));
        EXPECT_FALSE(driver.IsPromptPending());
        EXPECT_FALSE(log.Has("Elm32xSendMessage() Nudging TCP port..."));
        EXPECT_EQ(std::string::npos, elm.Received().find(' '));
    }
    elm.Stop();
}

}  // namespace
