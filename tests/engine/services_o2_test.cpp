// The readiness-monitor and oxygen-sensor services over a scripted link.
#include "engine/obdii_o2_service.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/engine/services_fake_link.h"

namespace {

using servicestest::ServiceRig;
typedef std::vector<uint8_t> Bytes;

// Each test scripts the link with Answer, calls the service on the rig's context, then checks the
// record it filled and, through Sent, the requests that went out. The default rig is CAN 11-bit at
// 500 kbit/s; a test for another bus sets link.protocol before it reads.
class O2ServiceTest : public ::testing::Test {
protected:
    // Requests (mode and first byte) answered by the engine ECU; others get no answer.
    void Answer(std::map<Bytes, Bytes> answers) {
        // Answers still queued from an earlier script would otherwise be read as the reply to the
        // next request.
        rig_.link.pending.clear();
        // The lambda outlives this call, so it keeps its own copy of the map; the rig is reached
        // through the fixture.
        rig_.link.responder = [=](const Bytes& request) {
            std::vector<ObdiiMessage> out;
            // Only two bytes are compared, so 05 01 10 finds the entry {05, 01} whatever sensor
            // mask follows. The min keeps a one-byte request from being read past its end.
            Bytes key(request.begin(), request.begin() + std::min<size_t>(2, request.size()));
            auto it = answers.find(key);
            if (it != answers.end()) out.push_back(rig_.link.Reply(0x7E8, it->second));
            return out;
        };
    }
    const ObdiiO2Service& Service() { return *rig_.context.GetO2Service(); }
    std::vector<Bytes> Sent() { return rig_.link.SentData(); }

    ServiceRig rig_;
};

TEST_F(O2ServiceTest, MonitorStatusFromTheAnswer) {
    // B = 0x07 marks the first three monitors as supported. C = 0x65 has bits 0, 2, 5 and 6 set,
    // which are entries 4, 6, 9 and 10 below. D = 0 leaves none of them incomplete, so supported
    // monitors read 2 and unsupported ones 1.
    Answer({{{0x01, 0x01}, {0x41, 0x01, 0x83, 0x07, 0x65, 0x00}}});
    ObdiiMonitorStatus status;
    ASSERT_EQ(kObdiiSuccess, Service().ReadMonitorStatus(&rig_.context, &status));
    const uint32_t expected[] = {2, 2, 2, 1, 2, 1, 2, 1, 1, 2, 2, 1};
    for (uint32_t k = 0; k < ObdiiMonitorStatus::kMonitorCount; ++k)
        EXPECT_EQ(expected[k], status.State[k]) << k;
    // One request is enough: all monitors come from the single answer.
    EXPECT_EQ((std::vector<Bytes>{{0x01, 0x01}}), Sent());
}

TEST_F(O2ServiceTest, MonitorStatusFailuresLeaveTheRecordZeroed) {
    struct Case {
        const char* name;
        // Only whether this map is empty counts: the responder below sends the same refusal, 7F 01
        // 12, for any map with an entry.
        std::map<Bytes, Bytes> answers;
        bool link;
        bool system;
        bool sends;
        ObdiiResultCode result;
    } cases[] = {
        {"no answer", {}, true, true, true, kObdiiNoResponse},
        {"negative answer", {{{0x7F, 0x01}, {}}}, true, true, true, kObdiiGeneralResponse},
        {"no interface", {}, false, true, false, kObdiiInterfaceNotConnected},
        {"no diagnostic system", {}, true, false, false, kObdiiInvalidDiagnosticSystem},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since some cases take away the interface or the vehicle's
        // systems.
        ServiceRig rig;
        rig.link.responder = [&](const Bytes&) {
            std::vector<ObdiiMessage> out;
            if (!c.answers.empty()) out.push_back(rig.link.Reply(0x7E8, {0x7F, 0x01, 0x12}));
            return out;
        };
        if (!c.link) rig.context.SetInterface(nullptr);
        if (!c.system) rig.context.GetVehicle()->Clear();
        ObdiiMonitorStatus status;
        // A value no read would leave, to show that the record is zeroed even when the call fails
        // before sending.
        status.State[0] = 77;
        EXPECT_EQ(c.result, rig.context.GetO2Service()->ReadMonitorStatus(&rig.context, &status))
            << c.name;
        for (uint32_t k = 0; k < ObdiiMonitorStatus::kMonitorCount; ++k)
            EXPECT_EQ(0u, status.State[k]) << c.name;
        // The interface and the diagnostic system are checked before anything goes out, so those
        // two cases must leave the link's record empty.
        EXPECT_EQ(c.sends, !rig.link.sent.empty()) << c.name;
        ObdiiO2SensorLocations locations;
        // The location read fails with the same code in each case. With a refusal, both PID $13
        // and PID $1D are refused, and the second refusal is returned.
        EXPECT_EQ(c.result == kObdiiGeneralResponse ? kObdiiGeneralResponse : c.result,
                  rig.context.GetO2Service()->ReadO2SensorsPresent(&rig.context, &locations))
            << c.name;
    }
}

TEST_F(O2ServiceTest, SensorLocationsAndFuelSystems) {
    Answer({{{0x01, 0x13}, {0x41, 0x13, 0x33}}, {{0x01, 0x03}, {0x41, 0x03, 0x02, 0x03}}});
    ObdiiO2SensorLocations locations;
    ASSERT_EQ(kObdiiSuccess, Service().ReadO2SensorsPresent(&rig_.context, &locations));
    EXPECT_EQ(0u, locations.LayoutFlag);
    // 0x33 is 0011 0011 in binary: bits 0, 1, 4 and 5, and entry i stands for bit i.
    const uint32_t present[8] = {1, 1, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(present[i], locations.SensorPresent[i]) << i;
    EXPECT_EQ(2u, locations.FuelSystem1Status);
    EXPECT_EQ(0u, locations.FuelSystem2Status);  // 3 is no status value

    // Without PID $13 the PID $1D layout is read.
    Answer({{{0x01, 0x1D}, {0x41, 0x1D, 0x81}}, {{0x01, 0x03}, {0x41, 0x03, 0x10, 0x08}}});
    // Dropping the requests of the first read lets the check below see the exact order of this
    // one.
    rig_.link.sent.clear();
    ASSERT_EQ(kObdiiSuccess, Service().ReadO2SensorsPresent(&rig_.context, &locations));
    EXPECT_EQ(1u, locations.LayoutFlag);
    // 0x81 has only bits 0 and 7 set, hence the first and last entries.
    EXPECT_EQ(1u, locations.SensorPresent[0]);
    EXPECT_EQ(1u, locations.SensorPresent[7]);
    EXPECT_EQ(0u, locations.SensorPresent[1]);
    EXPECT_EQ(16u, locations.FuelSystem1Status);
    EXPECT_EQ(8u, locations.FuelSystem2Status);
    // The unanswered PID $13 is asked once, without a retry, before PID $1D; the fuel system
    // status comes last.
    EXPECT_EQ((std::vector<Bytes>{{0x01, 0x13}, {0x01, 0x1D}, {0x01, 0x03}}), Sent());

    // Both location reads fail: the second failure; a failing fuel read: its failure.
    Answer({});
    EXPECT_EQ(kObdiiNoResponse, Service().ReadO2SensorsPresent(&rig_.context, &locations));
    Answer({{{0x01, 0x13}, {0x41, 0x13, 0x01}}});
    EXPECT_EQ(kObdiiNoResponse, Service().ReadO2SensorsPresent(&rig_.context, &locations));
    // The locations are kept although the fuel read after them failed: 0x01 sets bit 0, the first
    // entry.
    EXPECT_EQ(1u, locations.SensorPresent[0]);
}

TEST_F(O2ServiceTest, Mode05TestsOnTheOlderBuses) {
    // On this bus Reply builds the header 48 6B ECU and keeps only the low byte of the address, so
    // 0x7E8 becomes E8.
    rig_.link.protocol = kProtocolObdiiIso9141SlowInit;
    std::map<Bytes, Bytes> answers;
    // Every test id answered with A = 100, B = 50, C = 200, except test 4 (no answer) and test 9
    // (refused).
    for (uint8_t tid = 1; tid <= 10; ++tid) {
        // Without an entry in the map the responder returns nothing, which the service sees as
        // silence.
        if (tid == 4) continue;
        answers[{0x05, tid}] =
            tid == 9 ? Bytes{0x7F, 0x05, 0x12} : Bytes{0x45, tid, 0x10, 100, 50, 200};
    }
    Answer(answers);
    ObdiiO2SensorTestResults results;
    ASSERT_EQ(kObdiiSuccess,
              Service().ReadO2SensorTestResultsMode05(&rig_.context, 2, 1, 0, &results));
    EXPECT_EQ(2u, results.Bank);
    EXPECT_EQ(1u, results.Sensor);
    EXPECT_EQ(1u, results.AnyResult);
    // Tests 5 and 6 scale by 0.004, so 100, 50 and 200 give 0.4, 0.2 and 0.8; tests 7 and 8 scale
    // by 0.005 and test 10 by 0.04. Tests 1 to 3 use only A (100 * 0.005 = 0.5) and get the full
    // range 0 to 255 * 0.005 = 1.275 as limits. Silence and refusal both leave a zeroed entry, and
    // the read goes on.
    struct Expect {
        uint32_t present;
        double value, minimum, maximum;
    } expect[10] = {
        {1, 0.5, 0, 1.275}, {1, 0.5, 0, 1.275}, {1, 0.5, 0, 1.275},  {0, 0, 0, 0},
        {1, 0.4, 0.2, 0.8}, {1, 0.4, 0.2, 0.8}, {1, 0.5, 0.25, 1.0}, {1, 0.5, 0.25, 1.0},
        {0, 0, 0, 0},       {1, 4.0, 2.0, 8.0},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(expect[i].present, results.Tests[i].Present) << "test " << i + 1;
        EXPECT_NEAR(expect[i].value, results.Tests[i].Value, 1e-9) << "test " << i + 1;
        EXPECT_NEAR(expect[i].minimum, results.Tests[i].Minimum, 1e-9) << "test " << i + 1;
        EXPECT_NEAR(expect[i].maximum, results.Tests[i].Maximum, 1e-9) << "test " << i + 1;
    }
    // Bank 2 sensor 1 of the PID $13 layout is mask 0x10.
    std::vector<Bytes> tests;
    // Requests of other modes may stand between the tests, so only the Mode $05 ones are counted.
    for (const Bytes& sent : Sent()) {
        if (sent[0] == 0x05) tests.push_back(sent);
    }
    // Tests 4 and 9 are still asked, once each, so all ten ids appear in order.
    ASSERT_EQ(10u, tests.size());
    EXPECT_EQ((Bytes{0x05, 0x01, 0x10}), tests[0]);
    EXPECT_EQ((Bytes{0x05, 0x0A, 0x10}), tests[9]);

    rig_.link.sent.clear();
    // There is no bank 3. The call fails before sending and also clears AnyResult, which the read
    // above had set to 1.
    EXPECT_EQ(kObdiiInvalidO2Sensor,
              Service().ReadO2SensorTestResultsMode05(&rig_.context, 3, 1, 0, &results));
    EXPECT_EQ(0u, results.AnyResult);
    EXPECT_TRUE(rig_.link.sent.empty());
    // The protocol decides the mode: Mode $05 here.
    Answer(answers);
    EXPECT_EQ(kObdiiSuccess, Service().ReadO2SensorTestResults(&rig_.context, 1, 1, 0, &results));
    EXPECT_EQ(0x05, Sent().back()[0]);
}

TEST_F(O2ServiceTest, Mode06OnIso15765) {
    // After 46 come two records of nine bytes: monitor id, test id, scaling id, then value,
    // minimum and maximum as two bytes each, high byte first.
    Answer({{{0x06, 0x07},
             {0x46, 0x07, 0x01, 0x0A, 0x1C, 0x20, 0x00, 0x00, 0xFF, 0xFF, 0x07, 0x05, 0x10, 0x00,
              0x64, 0x00, 0x0A, 0x01, 0x00}}});
    ObdiiO2SensorTestResults results;
    // Bank 2 sensor 3 is monitor id 0x07.
    ASSERT_EQ(kObdiiSuccess, Service().ReadO2SensorTestResults(&rig_.context, 2, 3, 0, &results));
    EXPECT_EQ((Bytes{0x06, 0x07}), Sent().back());
    EXPECT_EQ(1u, results.AnyResult);
    // 0x1C20 = 7200 and 7200 * 0.000122 = 0.8784; the maximum 0xFFFF gives 65535 * 0.000122 =
    // 7.99527.
    EXPECT_NEAR(0.8784, results.Tests[0].Value, 1e-9);
    EXPECT_NEAR(7.99527, results.Tests[0].Maximum, 1e-9);
    // Test id 5 lands in entry 4. Its scaling id 0x10 counts thousandths, so 0x0064 = 100 gives
    // 0.1.
    EXPECT_NEAR(0.1, results.Tests[4].Value, 1e-9);

    Answer({{{0x06, 0x01}, {0x7F, 0x06, 0x12}}});
    // A refused monitor id is a successful read without results, while silence below is an error.
    EXPECT_EQ(kObdiiSuccess,
              Service().ReadO2SensorTestResultsMode06(&rig_.context, 1, 1, 0, &results));
    EXPECT_EQ(0u, results.AnyResult);
    Answer({});
    EXPECT_EQ(kObdiiNoResponse,
              Service().ReadO2SensorTestResultsMode06(&rig_.context, 1, 1, 0, &results));
    // Monitor ids run four to a bank, so sensor 5 of bank 1 would fall on the id of bank 2 sensor
    // 1 and has to be rejected.
    EXPECT_EQ(kObdiiInvalidO2Sensor,
              Service().ReadO2SensorTestResultsMode06(&rig_.context, 1, 5, 0, &results));
    // Choosing between Mode $05 and $06 needs the link's protocol, so the call without an
    // interface fails at once.
    rig_.context.SetInterface(nullptr);
    EXPECT_EQ(kObdiiInterfaceNotConnected,
              Service().ReadO2SensorTestResults(&rig_.context, 1, 1, 0, &results));
}

}  // namespace
