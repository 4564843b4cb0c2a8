// The simulated ELM327 on the wire, seen from a plain serial port: what later adaptor and scan
// tests rely on it to do as the real chip does.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "adaptors/ports/serial_port.h"
#include "tests/base/wait_until.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_vehicle.h"

namespace {

class Elm327Wire : public ::testing::Test {
protected:
    void Start(const sim::Elm327::Config& config, unsigned baud = 38400) {
        ASSERT_TRUE(link_.Create());
        elm_.reset(new sim::Elm327(&link_, &vehicle_, config));
        elm_->Start();
        port_.reset(CreateSerialDataPort(BaseString(link_.DevicePath().c_str())));
        ASSERT_NE(nullptr, port_);
        ASSERT_TRUE(port_->SetLineSettings(baud, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    }
    void TearDown() override {
        port_.reset();
        if (elm_) elm_->Stop();
    }
    // Writes the command and a carriage return; everything up to the prompt (included).
    std::string Ask(const std::string& command) {
        std::string line = command + "\r";
        port_->WriteBuffer(reinterpret_cast<const uint8_t*>(line.data()),
                           static_cast<uint32_t>(line.size()));
        std::string answer;
        testwait::WaitUntil([&] {
            uint8_t b;
            while (port_->ReadByte(&b)) {
                answer += static_cast<char>(b);
                if (b == '>') return true;
            }
            return false;
        });
        return answer;
    }

    sim::PtyLink link_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::Elm327> elm_;
    std::unique_ptr<ObdiiDataPortRs232> port_;
};

sim::Elm327::Config SimChip(const char* identity, int protocol) {
    sim::Elm327::Config c;
    c.identity = identity;
    c.protocol = protocol;
    return c;
}

TEST_F(Elm327Wire, EchoPromptSearchAndHeaders) {
    Start(SimChip("ELM327 v1.5", 6));
    vehicle_.SetSpeed(50);
    EXPECT_EQ("ATI\rELM327 v1.5\r\r>", Ask("ATI"));
    EXPECT_EQ("ATE0\rOK\r\r>", Ask("ATE0"));
    // Line feeds hold from the answer of ATL1 on.
    EXPECT_EQ("OK\r\n\r\n>", Ask("ATL1"));
    EXPECT_EQ("OK\r\r>", Ask("ATL0"));
    EXPECT_EQ("SEARCHING...\r41 0D 32 \r\r>", Ask("010D"));
    EXPECT_EQ("A6\r\r>", Ask("ATDPN"));
    EXPECT_EQ("AUTO, ISO 15765-4 (CAN 11/500)\r\r>", Ask("ATDP"));
    EXPECT_EQ("OK\r\r>", Ask("ATH1"));
    EXPECT_EQ("7E8 03 41 0D 32 \r\r>", Ask("010D"));
    // Both ECUs answer Mode $01 PID $00; with a count of 1 only the first.
    EXPECT_EQ("7E8 06 41 00 88 18 00 10 \r7E9 06 41 00 80 00 00 00 \r\r>", Ask("0100"));
    EXPECT_EQ("7E8 06 41 00 88 18 00 10 \r\r>", Ask("01001"));
    EXPECT_EQ("OK\r\r>", Ask("ATSH7E1"));
    EXPECT_EQ("7E9 06 41 00 80 00 00 00 \r\r>", Ask("0100"));
    EXPECT_EQ("NO DATA\r\r>", Ask("010D"));  // the transmission ECU has no speed
    EXPECT_EQ("?\r\r>", Ask("ATXYZ"));
    EXPECT_EQ("?\r\r>", Ask("01 0G"));
    EXPECT_EQ((std::vector<std::string>{"ATI", "ATE0", "ATL1", "ATL0", "010D", "ATDPN", "ATDP",
                                        "ATH1", "010D", "0100", "01001", "ATSH7E1", "0100", "010D",
                                        "ATXYZ", "01 0G"}),
              elm_->HeardLines());
}

// A carriage return alone repeats the last command: the answer comes again, from the values
// the vehicle has now, and with the echo on the echo is the empty line.
TEST_F(Elm327Wire, ACarriageReturnAloneRepeatsTheLastCommand) {
    Start(SimChip("ELM327 v1.5", 6));
    vehicle_.SetRpm(1726);
    EXPECT_EQ("\r>", Ask(""));  // nothing to repeat yet: the echo and the prompt
    EXPECT_EQ("ATE0\rOK\r\r>", Ask("ATE0"));
    EXPECT_EQ("SEARCHING...\r41 0C 1A F8 \r\r>", Ask("010C"));
    EXPECT_EQ("41 0C 1A F8 \r\r>", Ask(""));
    vehicle_.SetRpm(2000);
    EXPECT_EQ("41 0C 1F 40 \r\r>", Ask(""));
    EXPECT_EQ("OK\r\r>", Ask("ATH1"));
    EXPECT_EQ("OK\r\r>", Ask(""));  // an AT command is repeated too
    EXPECT_TRUE(elm_->HeadersOn());
    EXPECT_EQ("7E8 04 41 0C 1F 40 \r\r>", Ask("010C"));
    EXPECT_EQ("7E8 04 41 0C 1F 40 \r\r>", Ask(""));
}

TEST_F(Elm327Wire, MultiFrameAnswersWithAndWithoutHeaders) {
    Start(SimChip("ELM327 v1.5", 6));
    vehicle_.SetVin("1HGCM82633A004352");
    Ask("ATE0");
    EXPECT_EQ("SEARCHING...\r014\r0: 49 02 01 31 48 47 \r1: 43 4D 38 32 36 33 33 \r"
              "2: 41 30 30 34 33 35 32 \r\r>",
              Ask("09021"));
    Ask("ATH1");
    EXPECT_EQ("7E8 10 14 49 02 01 31 48 47 \r7E8 21 43 4D 38 32 36 33 33 \r"
              "7E8 22 41 30 30 34 33 35 32 \r\r>",
              Ask("09021"));
}

// The check byte ends every J1850 and ISO line: CRC-8 on J1850, the sum on ISO.
TEST_F(Elm327Wire, NonCanHeadersCarryTheCheckByte) {
    struct Case {
        int protocol;
        const char* select;
        const char* answer;
    } const kCases[] = {
        {1, "ATSP1", "41 6B 10 41 0D 32 F6 \r\r>"},
        {2, "ATSP2", "48 6B 10 41 0D 32 BA \r\r>"},
        {3, "ATSP3", "BUS INIT: ...OK\r48 6B 10 41 0D 32 43 \r\r>"},
        {5, "ATSP5", "BUS INIT: ...OK\r83 F1 10 41 0D 32 04 \r\r>"},
        {7, "ATSP7", "18 DA F1 10 03 41 0D 32 \r\r>"},
    };
    for (const Case& c : kCases) {
        elm_.reset();
        port_.reset();
        link_.Drop();
        Start(SimChip("ELM327 v1.5", c.protocol));
        vehicle_.SetSpeed(50);
        vehicle_.SetEcuCount(1);
        Ask("ATE0");
        Ask("ATH1");
        Ask(c.select);
        EXPECT_EQ(c.answer, Ask("010D")) << c.select;
    }
}

TEST_F(Elm327Wire, ProtocolFailuresAsTheChipReportsThem) {
    Start(SimChip("ELM327 v1.5", 6));
    Ask("ATE0");
    EXPECT_EQ("OK\r\r>", Ask("ATTP3"));
    EXPECT_EQ("BUS INIT: ...ERROR\r\r>", Ask("0100"));
    EXPECT_EQ("OK\r\r>", Ask("ATTP7"));
    EXPECT_EQ("CAN ERROR\r\r>", Ask("0100"));
    EXPECT_EQ("OK\r\r>", Ask("ATTP2"));
    EXPECT_EQ("NO DATA\r\r>", Ask("0100"));
    vehicle_.SetSpeed(1);
    elm_->ForceAnswer("BUFFER FULL");
    elm_->ForceAnswer("STOPPED");
    EXPECT_EQ("OK\r\r>", Ask("ATTP6"));
    EXPECT_EQ("BUFFER FULL\r\r>", Ask("010D1"));
    EXPECT_EQ("STOPPED\r\r>", Ask("010D1"));
    EXPECT_EQ("41 0D 01 \r\r>", Ask("010D1"));
}

TEST_F(Elm327Wire, NoVehicleIsUnableToConnect) {
    Start(SimChip("ELM327 v1.5", 0));
    EXPECT_EQ("0100\rSEARCHING...\rUNABLE TO CONNECT\r\r>", Ask("0100"));
}

TEST_F(Elm327Wire, OlderVersionsRefuseTheCountDigitAndTheBaudDivisor) {
    Start(SimChip("ELM327 v1.1", 6));
    Ask("ATE0");
    EXPECT_EQ("?\r\r>", Ask("01001"));
    EXPECT_EQ("?\r\r>", Ask("ATBRD 23"));
    EXPECT_EQ("SEARCHING...\r41 00 88 18 00 10 \r41 00 80 00 00 00 \r\r>", Ask("0100"));
}

// At another rate the chip hears nothing; its own rate comes back with ATZ.
TEST_F(Elm327Wire, OnlyItsOwnRateIsHeard) {
    Start(SimChip("ELM327 v1.5", 6), 9600);
    ASSERT_TRUE(port_->WriteBuffer(reinterpret_cast<const uint8_t*>("ATI\r"), 4));
    // The chip took the line in without hearing it, and nothing came back in a look at the port.
    ASSERT_TRUE(testwait::WaitUntil([&] { return elm_->Commands().size() == 1; }));
    uint8_t b;
    const auto look_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < look_until) EXPECT_FALSE(port_->ReadByte(&b));
    ASSERT_EQ(1u, elm_->Commands().size());
    EXPECT_FALSE(elm_->Commands()[0].heard);
    EXPECT_EQ(9600u, elm_->Commands()[0].baud);
    ASSERT_TRUE(port_->SetLineSettings(38400, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    EXPECT_EQ("ATZ\r\r\rELM327 v1.5\r\r>", Ask("ATZ"));
}

// Replies come at the line rate: 8N1 is ten bits a character.
TEST_F(Elm327Wire, RepliesArePacedAtTheLineRate) {
    Start(SimChip("ELM327 v1.5", 6), 9600);
    elm_.reset();
    sim::Elm327::Config config;
    config.baud = 9600;
    elm_.reset(new sim::Elm327(&link_, &vehicle_, config));
    elm_->Start();
    auto start = std::chrono::steady_clock::now();
    const std::string answer = Ask("ATI");  // 17 characters: 17.7 ms at 960 a second
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    EXPECT_EQ("ATI\rELM327 v1.5\r\r>", answer);
    EXPECT_GE(us, 17000);
}

TEST(Elm327Vehicle, AnswersFromTheModel) {
    sim::Vehicle v;
    v.SetSpeed(300);  // held to 255
    v.SetRpm(1000);
    v.SetCoolant(-50);  // held to -40
    v.SetDtcs(0, {0x0133, 0xC100});
    auto one = [&](std::vector<uint8_t> request, bool can) {
        std::vector<sim::EcuReply> r = v.Answer(request, 0, can);
        return r.empty() ? std::vector<uint8_t>() : r[0].data;
    };
    // The lamp bit is the vehicle's own, apart from its codes.
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x01, 0x02, 0x07, 0xE5, 0x00}), one({0x01, 0x01}, true));
    v.SetMil(true);
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0D, 255}), one({0x01, 0x0D}, true));
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0C, 0x0F, 0xA0}), one({0x01, 0x0C}, true));
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x05, 0x00}), one({0x01, 0x05}, true));
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x01, 0x82, 0x07, 0xE5, 0x00}), one({0x01, 0x01}, true));
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0D, 255, 0x0C, 0x0F, 0xA0}),
              one({0x01, 0x0D, 0x0C}, true));
    EXPECT_EQ((std::vector<uint8_t>{0x43, 0x02, 0x01, 0x33, 0xC1, 0x00}), one({0x03}, true));
    EXPECT_EQ((std::vector<uint8_t>{0x43, 0x01, 0x33, 0xC1, 0x00, 0x00, 0x00}), one({0x03}, false));
    EXPECT_EQ((std::vector<uint8_t>{0x7F, 0x22, 0x11}), one({0x22, 0xF1, 0x90}, true));
    EXPECT_TRUE(one({0x01, 0x0B}, true).empty());
    EXPECT_EQ(5u, v.Answer({0x09, 0x02}, 0, false).size());
    EXPECT_EQ(2u, v.Answer({0x03}, sim::Vehicle::kAllEcus, true).size());
    EXPECT_EQ((std::vector<uint8_t>{0x44}), one({0x04}, true));
    EXPECT_TRUE(v.Dtcs(0).empty());
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x01, 0x00, 0x07, 0xE5, 0x00}), one({0x01, 0x01}, true));
}

TEST(Elm327Vehicle, PendingCodesCountersAndSilence) {
    sim::Vehicle v;
    v.SetPendingDtcs(0, {0x0171});
    v.SetPendingDtcs(1, {0x0300, 0x0301, 0x0302, 0x0303});
    auto one = [&](std::vector<uint8_t> request, int ecu, bool can) {
        std::vector<sim::EcuReply> r = v.Answer(request, ecu, can);
        return r.empty() ? std::vector<uint8_t>() : r[0].data;
    };
    EXPECT_EQ((std::vector<uint8_t>{0x47, 0x01, 0x01, 0x71}), one({0x07}, 0, true));
    // Outside CAN three to a message: four codes take two.
    const std::vector<sim::EcuReply> legacy = v.Answer({0x07}, 1, false);
    ASSERT_EQ(2u, legacy.size());
    EXPECT_EQ((std::vector<uint8_t>{0x47, 0x03, 0x03, 0x00, 0x00, 0x00, 0x00}), legacy[1].data);
    // A vehicle without codes answers with none.
    EXPECT_EQ((std::vector<uint8_t>{0x43, 0x00}), one({0x03}, 0, true));

    // The counters are PIDs of the engine ECU once set, two bytes each but the warm-ups.
    EXPECT_TRUE(one({0x01, 0x21}, 0, true).empty());
    sim::Vehicle::Counters counters;
    counters.freeze_frame_dtc = 0x0420;
    counters.mil_distance = 12;
    counters.warm_ups = 7;
    counters.clear_distance = 305;
    counters.mil_minutes = 0x1234;
    counters.clear_minutes = 45;
    v.SetCounters(counters);
    const struct {
        uint8_t pid;
        std::vector<uint8_t> value;
    } pids[] = {{0x02, {0x04, 0x20}}, {0x21, {0x00, 12}},   {0x30, {7}},
                {0x31, {0x01, 0x31}}, {0x4D, {0x12, 0x34}}, {0x4E, {0x00, 45}}};
    for (const auto& p : pids) {
        std::vector<uint8_t> expected = {0x41, p.pid};
        expected.insert(expected.end(), p.value.begin(), p.value.end());
        EXPECT_EQ(expected, one({0x01, p.pid}, 0, true)) << int(p.pid);
        EXPECT_TRUE(one({0x01, p.pid}, 1, true).empty()) << int(p.pid);
    }
    // The supported-PID map of $21-$40 announces $21, $30, $31 and the next map.
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x20, 0x80, 0x01, 0x80, 0x01}),
              one({0x01, 0x20}, 0, true));

    v.SetSilentModes({0x03, 0x07});
    EXPECT_TRUE(v.Answer({0x03}, sim::Vehicle::kAllEcus, true).empty());
    EXPECT_TRUE(v.Answer({0x07}, sim::Vehicle::kAllEcus, false).empty());
    EXPECT_FALSE(one({0x01, 0x0D}, 0, true).empty());

    // A clear drops both lists, the lamp and the counters.
    v.SetMil(true);
    v.SetSilentModes({});
    v.Answer({0x04}, sim::Vehicle::kAllEcus, true);
    EXPECT_TRUE(v.PendingDtcs(0).empty());
    EXPECT_TRUE(v.PendingDtcs(1).empty());
    EXPECT_FALSE(v.Mil());
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x31, 0x00, 0x00}), one({0x01, 0x31}, 0, true));
}

TEST(Elm327Vehicle, ASpeedProfileGivesPid0DInWholeKmh) {
    sim::Vehicle v;
    v.SetSpeed(40);
    v.SetSpeedProfile({{1000, 10}, {3000, 30}, {5000, 30}, {6000, 0}});
    const struct {
        double ms;
        int kmh;
    } cases[] = {{-5, 10},   {1000, 10}, {2000, 20}, {2049, 20}, {2050, 21},
                 {4000, 30}, {5500, 15}, {6000, 0},  {9000, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.kmh, v.ProfileSpeedAt(c.ms)) << c.ms;
    // Until its start the profile stands at time 0.
    EXPECT_EQ(10, v.Speed());
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x0D, 10}), v.Answer({0x01, 0x0D}, 0, true)[0].data);
    // Once started, past the last corner: its speed, held to PID $0D's range.
    for (const auto& held :
         {std::make_pair(77.0, 77), std::make_pair(300.0, 255), std::make_pair(-4.0, 0)}) {
        v.SetSpeedProfile({{-2000, 0}, {-1000, held.first}});
        v.StartSpeedProfile();
        EXPECT_EQ(held.second, v.Speed()) << held.first;
    }
    // Without a profile SetSpeed's value again.
    v.SetSpeedProfile({});
    EXPECT_EQ(40, v.Speed());
    EXPECT_EQ(40, v.ProfileSpeedAt(2000));
}

}  // namespace
