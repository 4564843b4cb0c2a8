// The ELM32x driver's protocol detection and selection against the simulated ELM327: the
// ELM327's protocol trials in their written order, the plain bus initialisation of the other
// chips with its retries, the ELM323's ISO/KWP decision, the protocol reports of each brand and
// the selection of a given protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/serial_port.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

// Runs the ELM32x driver over a pseudo-terminal link and checks two things: the protocol it
// settles on and the exact commands the other end heard. Most tests build this rig, in which a
// simulated chip with a chosen identity and bus protocol answers the driver; the report tests use
// a fixture whose scripted adaptor returns canned replies instead. Typically a test opens a
// connection, compares the current protocol, then cuts the heard lines down to the stretch of
// interest and compares that in order. The link has to exist before the simulator and the driver,
// because both are built on it.
class ProtocolsElmRig {
public:
    // The order matters: the device path is read from the created link, and the simulator is
    // already running when the driver gets its port. EXPECT is used because the fatal ASSERT
    // macros cannot be used in a constructor.
    explicit ProtocolsElmRig(const sim::Elm327::Config& config) {
        EXPECT_TRUE(link.Create());
        elm.reset(new sim::Elm327(&link, &vehicle, config));
        elm->Start();
        driver.reset(new ObdiiInterfaceElm32x(
            BaseString("ELM"), CreateSerialDataPort(BaseString(link.DevicePath().c_str()))));
        driver->SetContext(&context);
    }
    // The driver goes first, while the simulator still runs and the link is still there for
    // anything it does on destruction.
    ~ProtocolsElmRig() {
        driver.reset();
        elm->Stop();
    }

    // The simulator holds pointers to the link and the vehicle, so both are declared before it and
    // are destroyed after it.
    sim::PtyLink link;
    sim::Vehicle vehicle;
    TestLinkHost context;
    std::unique_ptr<sim::Elm327> elm;
    std::unique_ptr<ObdiiInterfaceElm32x> driver;
};

// The protocol uses the ELM numbering, the same digit that follows ATTP: a chip built with 3 is
// found by ATTP3.
sim::Elm327::Config ProtocolsChip(const char* identity, int protocol) {
    sim::Elm327::Config c;
    c.identity = identity;
    c.protocol = protocol;
    return c;
}

// The heard lines from the first one that begins with `from` on.
std::vector<std::string> LinesFrom(const std::vector<std::string>& lines, const char* from) {
    // A line shorter than the prefix does not match. With no match at all the result is empty,
    // which is why callers check the size before they compare.
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.compare(0, strlen(from), from) == 0;
    });
    return std::vector<std::string>(it, lines.end());
}

// Keeps the order of the trials and drops the probes between them. ATPA0 and ATSPA0 do not count,
// as they do not begin with ATTP.
std::vector<std::string> Trials(const std::vector<std::string>& lines) {
    std::vector<std::string> trials;
    for (const std::string& l : lines) {
        if (l.compare(0, 4, "ATTP") == 0) trials.push_back(l);
    }
    return trials;
}

// ---- The ELM327's protocol trials ----

TEST(Elm32xProtocolTrials, Version15TriesCanFirstAndEndsOnIso9141) {
    // Protocol 3 comes last in the expected order, so the four trials before it must fail and the
    // whole walk becomes visible.
    ProtocolsElmRig rig(ProtocolsChip("ELM327 v1.5", 3));
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(kProtocolObdiiIso9141SlowInit, rig.driver->GetCurrentProtocol());
    const std::vector<std::string> lines = rig.elm->HeardLines();
    EXPECT_EQ((std::vector<std::string>{"ATTP6", "ATTP7", "ATTP2", "ATTP1", "ATTP3"}),
              Trials(lines));
    // Memory is off for the trials and back on after them; each trial starts with Mode $01 PID $00.
    const std::vector<std::string> walk = LinesFrom(lines, "ATM0");
    // The closing ATDPN shows that the driver asks the chip for its protocol number after a trial
    // has worked.
    const std::vector<std::string> want = {"ATM0",  "ATTP6", "0100",  "ATTP7", "0100",
                                           "ATTP2", "0100",  "ATTP1", "0100",  "ATTP3",
                                           "0100",  "ATM1",  "ATDPN"};
    // Fatal on purpose: a shorter walk would make begin() + want.size() run past the end in the
    // next statement.
    ASSERT_GE(walk.size(), want.size());
    EXPECT_EQ(want, std::vector<std::string>(walk.begin(), walk.begin() + want.size()));
    EXPECT_TRUE(log.Has("Elm32xManualBusInitTryAllProtocols() Trying CAN (11-bit 500Kbps)..."));
    EXPECT_TRUE(log.Has("Manual bus initialization worked."));
    EXPECT_TRUE(log.Has("ELM327 protocol type ISO9141"));
    EXPECT_FALSE(log.Has("Delaying"));
}

TEST(Elm32xProtocolTrials, Version12StartsWithJ1850Vpw) {
    // The bus is the same as in the v1.5 test, so the missing ATTP6 and ATTP7 come from the
    // version in the identity alone.
    ProtocolsElmRig rig(ProtocolsChip("ELM327 v1.2", 3));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(kProtocolObdiiIso9141SlowInit, rig.driver->GetCurrentProtocol());
    EXPECT_EQ((std::vector<std::string>{"ATTP2", "ATTP1", "ATTP3"}), Trials(rig.elm->HeardLines()));
}

TEST(Elm32xProtocolTrials, Err94ReappliesTheSettingsAndGoesOn) {
    // Protocol 7 is the second trial, so the driver has to carry on after the error on the first
    // one to find it.
    ProtocolsElmRig rig(ProtocolsChip("ELM327 v1.5", 7));
    // The forced answer has to be used up by the first 0100, since the 0100 under ATTP7 must
    // succeed.
    rig.elm->ForceAnswer("ERR94");
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(kProtocolObdiiIso15765_29Bit500, rig.driver->GetCurrentProtocol());
    EXPECT_TRUE(log.Has("ERR94 DETECTED!!!"));
    EXPECT_TRUE(log.Has("ERR94 HANDLED - RESUMING DETECTION PROCESS..."));
    const std::vector<std::string> walk = LinesFrom(rig.elm->HeardLines(), "ATTP6");
    // After the error, echo, linefeed, CAN formatting and header settings are sent again before
    // the next trial. The walk goes on with ATTP7; ATTP6 is not repeated and ATM0 is not sent
    // again in between.
    const std::vector<std::string> want = {"ATTP6",  "0100", "ATE1",  "ATL0", "ATI",
                                           "ATCAF1", "ATH1", "ATTP7", "0100", "ATM1"};
    ASSERT_GE(walk.size(), want.size());
    EXPECT_EQ(want, std::vector<std::string>(walk.begin(), walk.begin() + want.size()));
}

// ---- The plain bus initialisation of the other chips ----

TEST(Elm32xBusInit, NoDataIsRetriedAfterRearmingTheSearchAndAReset) {
    struct Case {
        const char* identity;
        // Sent between the failed 0100 and the ATZ.
        const char* rearm;
        const char* settings;  // the CAN auto-formatting command of the brand
        // The command that reads the protocol back once the second 0100 has worked.
        const char* report;
    } const kCases[] = {
        {"AGV4000B v1.0", "ATPA0", "ATCA1", "ATN"},
        {"OBDKey v1.40", "ATPA0", "ATCA1", "ATDP"},
        {"OBDPro v1.1", "ATSPA0", "ATCAF1", "ATDPN"},
    };
    for (const Case& c : kCases) {
        ProtocolsElmRig rig(ProtocolsChip(c.identity, 6));
        // Spoils only the first 0100; the second one, after the reset, gets a real answer.
        rig.elm->ForceAnswer("NO DATA");
        LogCapture log(7);
        ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii)) << c.identity;
        EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, rig.driver->GetCurrentProtocol()) << c.identity;
        const std::vector<std::string> init = LinesFrom(rig.elm->HeardLines(), "0100");
        // ATZ puts the chip back to its defaults, so echo, linefeeds, CAN formatting and headers
        // must all be set again before 0100 is repeated.
        const std::vector<std::string> want = {"0100", c.rearm,    "ATZ",  "ATE1", "ATL0",
                                               "ATI",  c.settings, "ATH1", "0100", c.report};
        ASSERT_GE(init.size(), want.size()) << c.identity;
        EXPECT_EQ(want, std::vector<std::string>(init.begin(), init.begin() + want.size()))
            << c.identity;
        EXPECT_TRUE(log.Has("Bus init failed. Resetting ELM chip.")) << c.identity;
        EXPECT_TRUE(log.Has("Bus initialization worked.")) << c.identity;
        // The retry after the reset already works, so the path with the six-second wait must not
        // be reached.
        EXPECT_FALSE(log.Has("Trying again in 6 seconds")) << c.identity;
    }
}

TEST(Elm32xBusInit, SingleProtocolChipsAndTheElm323Decision) {
    struct Case {
        const char* identity;
        // What the simulated bus runs. For the ELM323, 4 and 5 give the same code, because the
        // decision has only two outcomes.
        int protocol;
        ObdiiProtocolCode code;
    } const kCases[] = {
        {"ELM320 v2.0", 1, kProtocolObdiiJ1850Pwm},
        {"ELM322 v2.0", 2, kProtocolObdiiJ1850Vpw},
        // The ELM323 looks at the first header byte: 0x48 is ISO 9141, anything else KWP.
        {"ELM323 v2.0", 3, kProtocolObdiiIso9141SlowInit},
        {"ELM323 v2.0", 4, kProtocolObdiiIso14230FastInit},
        {"ELM323 v2.0", 5, kProtocolObdiiIso14230FastInit},
        {"AGV2055 v1.0", 3, kProtocolObdiiIso9141SlowInit},
    };
    for (const Case& c : kCases) {
        ProtocolsElmRig rig(ProtocolsChip(c.identity, c.protocol));
        ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii)) << c.identity;
        EXPECT_EQ(c.code, rig.driver->GetCurrentProtocol()) << c.identity << " " << c.protocol;
        std::vector<std::string> lines = rig.elm->HeardLines();
        // Index 5 is the last digit of an ELM name: '3' picks ELM323 and leaves out ELM320 and
        // ELM322. The leading 'A' picks AGV2055.
        const bool iso_chip = c.identity[5] == '3' || c.identity[0] == 'A';
        if (iso_chip) {
            // The wake-up interval from the keep-alive option, 2500 ms in 20 ms units.
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "ATSW7D")) << c.identity;
        }
        // No ELM327 commands for these chips.
        for (const std::string& l : lines) {
            // compare() returns 0 when the line begins with the prefix, so a nonzero result means
            // the command was not sent.
            EXPECT_NE(0, l.compare(0, 4, "ATTP")) << c.identity;
            EXPECT_NE(0, l.compare(0, 5, "ATCAF")) << c.identity;
        }
    }
}

// ---- Protocol reports ----

class Elm32xProtocolReport : public ::testing::Test {
protected:
    // No connection is opened here; the tests call the driver's report methods directly and script
    // each reply.
    void SetUp() override {
        ASSERT_TRUE(link_.Create());
        adaptor_.reset(new sim::ScriptedAdaptor(&link_));
        adaptor_->Start();
        driver_.reset(new ObdiiInterfaceElm32x(
            BaseString("ELM"), CreateSerialDataPort(BaseString(link_.DevicePath().c_str()))));
    }
    void TearDown() override {
        driver_.reset();
        adaptor_->Stop();
    }
    // Declared first so that it outlives the adaptor, which keeps a pointer to it.
    sim::PtyLink link_;
    std::unique_ptr<sim::ScriptedAdaptor> adaptor_;
    std::unique_ptr<ObdiiInterfaceElm32x> driver_;
};

TEST_F(Elm32xProtocolReport, DescribeProtocolTexts) {
    struct Case {
        const char* text;
        // The ELM protocol number, or 0 when the text is not recognised, as with the shortened
        // "CAN 11/500" form and a bare "AUTO".
        uint32_t protocol;
    } const kCases[] = {
        {"SAE J1850 PWM (41.6 Kbaud)", 1},
        {"SAE J1850 VPW (10.4 Kbaud)", 2},
        {"ISO 9141-2 (5 baud init)", 3},
        {"ISO 14230-4 KWP (slow init)", 4},
        {"ISO 14230-4 KWP (fast init)", 5},
        {"ISO 15765-4 CAN (11 bit ID, 500K baud)", 6},
        {"ISO 15765-4 CAN (29 bit ID, 500K baud)", 7},
        {"ISO 15765-4 CAN (11 bit ID, 250K baud)", 8},
        {"ISO 15765-4 CAN (29 bit ID, 250K baud)", 9},
        {"ISO 15765-4 (CAN 11/500)", 0},
        {"AUTO", 0},
    };
    for (const Case& c : kCases) {
        // The reply has the shape of a chip with echo on: the command itself, a carriage return,
        // the text, then the prompt.
        adaptor_->Answer("ATDP", std::string("ATDP\r") + c.text + "\r\r>");
        EXPECT_EQ(c.protocol, driver_->Elm32xElm327DescribeProtocol()) << c.text;
    }
}

TEST_F(Elm32xProtocolReport, DescribeProtocolByNumber) {
    struct Case {
        const char* identity;
        const char* command;
        const char* answer;
        uint32_t protocol;
    } const kCases[] = {
        {"ELM327 v1.5", "ATDPN", "A6", 6}, {"ELM327 v1.5", "ATDPN", "3", 3},
        {"ELM327 v1.5", "ATDPN", "A", 0},  {"ELM327 v1.5", "ATDPN", "?", 0},
        {"OBDPro v1.1", "ATDPN", "A9", 9}, {"AGV4000B v1.0", "ATN", "F7", 7},
        {"AGV4000B v1.0", "ATN", "A7", 0},
    };
    for (const Case& c : kCases) {
        // The identity must be classified before each query, since it decides whether ATDPN or ATN
        // is sent and which letter may precede the digit. "A7" would be 7 by ATDPN, but by ATN it
        // gives 0, where "F7" gives 7.
        driver_->Elm32xClassifyElmType(c.identity);
        adaptor_->Answer(c.command, std::string(c.command) + "\r" + c.answer + "\r\r>");
        EXPECT_EQ(c.protocol, driver_->Elm32xElm327DescribeProtocolByNumber())
            << c.identity << " " << c.answer;
    }
    // With no reply at all the result is 0 too, the same as for an unreadable one. The driver is
    // still classified as the AGV4000B from the last row.
    adaptor_->SetSilent(true);
    EXPECT_EQ(0u, driver_->Elm32xElm327DescribeProtocolByNumber());
}

TEST(Elm32xProtocolReportEndToEnd, EachBrandReportsItsOwnWay) {
    struct Case {
        const char* identity;
        int protocol;
        const char* report;
        ObdiiProtocolCode code;
    } const kCases[] = {
        {"OBDKey v1.40", 9, "ATDP", kProtocolObdiiIso15765_29Bit250},
        {"AGV4000B v1.0", 8, "ATN", kProtocolObdiiIso15765_11Bit250},
        {"OBDPro v1.1", 1, "ATDPN", kProtocolObdiiJ1850Pwm},
    };
    for (const Case& c : kCases) {
        // No failure is forced here, so the report command follows a first-time success, unlike in
        // the retry test.
        ProtocolsElmRig rig(ProtocolsChip(c.identity, c.protocol));
        ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii)) << c.identity;
        EXPECT_EQ(c.code, rig.driver->GetCurrentProtocol()) << c.identity;
        std::vector<std::string> lines = rig.elm->HeardLines();
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), c.report)) << c.identity;
    }
}

// ---- A given protocol ----

TEST(Elm32xSpecificProtocol, SelectionTable) {
    struct Case {
        ObdiiProtocolCode code;
        ObdiiResultCode result;
        // Everything the chip may hear during the selection; empty when the code is refused before
        // any command goes out.
        std::vector<std::string> lines;
    };
    const std::vector<std::string> none;
    // ATBI bypasses the bus initialisation. It is expected both before memory is switched off and
    // after it is switched on again.
    auto with_bypass = [](const char* tp) {
        return std::vector<std::string>{"ATBI", "ATM0", tp, "ATM1", "ATBI"};
    };
    // Without ATBI the chip performs the initialisation, as the slow and fast init codes of ISO
    // 9141 and ISO 14230 need.
    auto with_init = [](const char* tp) { return std::vector<std::string>{"ATM0", tp, "ATM1"}; };
    const Case kCases[] = {
        {kProtocolObdiiJ1850Vpw, kObdiiSuccess, with_bypass("ATTP2")},
        {kProtocolObdiiJ1850Pwm, kObdiiSuccess, with_bypass("ATTP1")},
        {kProtocolObdiiIso9141SlowInit, kObdiiSuccess, with_init("ATTP3")},
        {kProtocolIso9141NoInit, kObdiiSuccess, with_bypass("ATTP3")},
        {kProtocolFordIso9141, kObdiiSuccess, with_bypass("ATTP3")},
        {0x22050012, kObdiiInvalidProtocol, none},  // ISO 9141 with fast init
        // Every ISO 14230 code is ELM protocol 5.
        {kProtocolObdiiIso14230SlowInit, kObdiiSuccess, with_init("ATTP5")},
        {kProtocolObdiiIso14230FastInit, kObdiiSuccess, with_init("ATTP5")},
        {kProtocolIso14230NoInit, kObdiiSuccess, with_bypass("ATTP5")},
        {kProtocolObdiiIso15765_11Bit500, kObdiiSuccess, with_bypass("ATTP6")},
        {kProtocolObdiiIso15765_29Bit500, kObdiiSuccess, with_bypass("ATTP7")},
        {kProtocolObdiiIso15765_11Bit250, kObdiiSuccess, with_bypass("ATTP8")},
        {kProtocolObdiiIso15765_29Bit250, kObdiiSuccess, with_bypass("ATTP9")},
        {kProtocolObdiiIso15765_11Bit125, kObdiiInvalidProtocol, none},
        {kProtocolObdiiIso15765_29Bit125, kObdiiInvalidProtocol, none},
        {kProtocolFordMsCan, kObdiiProtocolNotSupported, none},  // a pin-assignment byte
        {kProtocolFordUbp, kObdiiProtocolNotSupported, none},
        {0x41010016, kObdiiProtocolNotSupported, none},  // no such type
    };
    ProtocolsElmRig rig(ProtocolsChip("ELM327 v1.5", 6));
    // Opening first gets the chip identified; all rows then share this one connection, so a
    // refused code must leave the driver able to take the next.
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    for (const Case& c : kCases) {
        // Drops the commands of the connection and of the previous row, so that the exact
        // comparison below sees this selection alone.
        rig.elm->ClearCommands();
        EXPECT_EQ(c.result, rig.driver->ConnectOnSpecificProtocol(c.code)) << std::hex << c.code;
        EXPECT_EQ(c.lines, rig.elm->HeardLines()) << std::hex << c.code;
    }
}

TEST(Elm32xSpecificProtocol, OnlyForElm327TypeChips) {
    // The bus matches the requested protocol, so the refusal comes from the chip type. With
    // kProtocolAllObdii the same chip connects.
    ProtocolsElmRig rig(ProtocolsChip("ELM323 v2.0", 3));
    EXPECT_EQ(kObdiiInterfaceNotSupported,
              rig.driver->OpenConnection(kProtocolObdiiIso9141SlowInit));
}

}  // namespace
