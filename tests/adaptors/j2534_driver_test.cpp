// The pass-through driver against the tests' pass-through library: the connect parameters of
// each protocol code, the protocol search with the raw-CAN ECU search, the flow-control
// filters, sending and receiving, the 02.02 interface, failures of the device and of the
// library's answers, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adaptors/j2534_driver.h"
#include "engine/core/obdii_event_callbacks.h"
#include "tests/base/wait_until.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/adaptors/passthru_sim_fixture.h"
#include "tests/engine/core/log_capture.h"

namespace {

// The wait for an answer that comes: only a broken driver waits it out.
const int32_t kJ2534AnswerWaitMs = static_cast<int32_t>(testwait::kDeadline.count());

using passthru_test::DeviceFolders;
using passthru_test::DeviceJson;
using passthru_test::Sim;
using passthru_test::SimLibrary;

// The driver takes its sleep function as a plain pointer, so the record is global. Recording in
// place of sleeping lets a test check pauses of 5000 ms without spending the time.
std::vector<uint32_t> gPauses;
void RecordPause(uint32_t ms) { gPauses.push_back(ms); }

// Each pair holds the two arguments of one notification, the changed mask and the state, in the
// order in which they arrived.
std::vector<std::pair<uint32_t, uint32_t>> gStates;
int32_t OnState(uint32_t changed, uint32_t state) {
    gStates.emplace_back(changed, state);
    return 1;
}

// Checks the static lookups from protocol code to connect parameters. No driver or library is
// needed, because each value follows from the code alone.
TEST(J2534Parameters, ProtocolCodesGiveTheConnectParameters) {
    struct Case {
        ObdiiProtocolCode code;
        uint32_t id, flags, baud, pins;
    };
    // The values after the code are protocol id, connect flags, baud rate and pins. Flag 0x100
    // marks 29-bit CAN ids. The pins value holds one pin number in each byte, so 0x030B means pins
    // 3 and 11 and 0x0300 means pin 3 alone.
    const Case cases[] = {
        {kProtocolObdiiJ1850Vpw, 1, 0, 10416, 0},
        {kProtocolObdiiJ1850Pwm, 2, 0, 41666, 0},
        {kProtocolObdiiIso9141SlowInit, 3, 0, 10400, 0},
        {kProtocolFordIso9141, 3, 0, 10400, 0},
        {kProtocolObdiiIso14230FastInit, 4, 0, 10400, 0},
        {kProtocolObdiiIso15765_11Bit500, 6, 0, 500000, 0},
        {kProtocolObdiiIso15765_29Bit250, 6, 0x100, 250000, 0},
        {kProtocolIso15765_29Bit125, 6, 0x100, 125000, 0},
        {kProtocolFordMsCan, 0x8005, 0, 125000, 0x030B},
        {kProtocolFordUbp, 0, 0, 9600, 0x0300},  // type 0x21 has no pass-through id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        EXPECT_EQ(c.id, ObdiiInterfaceJ2534::ProtocolIdOf(c.code));
        EXPECT_EQ(c.flags, ObdiiInterfaceJ2534::ConnectFlagsOf(c.code));
        EXPECT_EQ(c.baud, ObdiiInterfaceJ2534::BaudRateOf(c.code));
        EXPECT_EQ(c.pins, ObdiiInterfaceJ2534::J1962PinsOf(c.code));
    }
    EXPECT_STREQ("ISO15765_PS", ObdiiInterfaceJ2534::GetJ2534ProtocolName(0x8005));
    EXPECT_STREQ("UNKNOWN", ObdiiInterfaceJ2534::GetJ2534ProtocolName(77));
    EXPECT_STREQ("Function call successful.", ObdiiInterfaceJ2534::GetJ2534ErrorDescription(0));
    // 0x1A still has its own text, while 0x1B, one higher, falls back to the general one, so the
    // pair marks the end of the known codes.
    EXPECT_STREQ("Device ID invalid.", ObdiiInterfaceJ2534::GetJ2534ErrorDescription(0x1A));
    EXPECT_STREQ("Unknown return value status code.",
                 ObdiiInterfaceJ2534::GetJ2534ErrorDescription(0x1B));
}

// Gives each test a driver connected to the recording library. Use() has to come before the test
// touches driver_, and the checks then read the recorded calls as text, with their arguments in
// call order.
class J2534DriverTest : public ::testing::Test {
protected:
    // The records are global and are emptied first. The sleep recorder is installed before any
    // driver exists, so no test waits for real.
    void SetUp() override {
        gPauses.clear();
        gStates.clear();
        ObdiiInterfaceJ2534::SetSleepFunction(&RecordPause);
        SetObdiiCallback(*host_.GetEventCallbacks(), ObdiiEventCallbacks::kNotifyConnectionState,
                         &OnState);
    }
    // Null takes the recorder out again, so that pauses of drivers in other tests do not end up
    // here.
    void TearDown() override { ObdiiInterfaceJ2534::SetSleepFunction(nullptr); }

    // One device file for the library; the driver made and given the host.
    SimLibrary& Use(const char* path, const char* version = "") {
        driver_.reset();  // the previous driver closes before the record starts again
        SimLibrary& sim = Sim(path);
        // The file name is the same on every call, which keeps the list at one device for tests
        // that call this in a loop. With one device the driver does not ask the user, and no
        // chooser is registered here.
        folders_.AddHome("sim.json", DeviceJson("Sim", sim.path, version));
        driver_.reset(new ObdiiInterfaceJ2534("J2534"));
        driver_->SetContext(&host_);
        return sim;
    }

    // The channel id that a connect call with this text got: the n-th connect gets 100 + n.
    static std::string ChannelOf(const SimLibrary& sim, const std::string& connect) {
        int index = 0;
        for (const std::string& c : sim.CallsOf("PassThruConnect(")) {
            if (c == connect) return std::to_string(100 + index);
            ++index;
        }
        return "none";
    }

    // Members are destroyed in reverse order, so driver_ goes first and can still use the host
    // while it disconnects. Keep it declared last.
    DeviceFolders folders_;
    TestLinkHost host_;
    std::unique_ptr<ObdiiInterfaceJ2534> driver_;
};

// The vehicle answers only at 250 kbit/s with 11-bit ids, so the search must run through
// everything placed before that and clean up after each failed attempt.
TEST_F(J2534DriverTest, AllObdiiFollowsItsOrderToCanAt250) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    sim.SetBus(J2534_ISO15765, 0, 250000);
    sim.Vehicle()->SetEcuCount(1);
    LogCapture log;
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(0x42010014u, driver_->GetCurrentProtocol());
    // One notification for the whole search: the failed attempts on the way are not reported to
    // the host.
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}}), gStates);

    // CAN is searched on raw CAN first; nothing answers at 500 kbit/s, so ISO 15765 is not
    // connected there. Both five-baud attempts fail and pause.
    const std::vector<std::string> connects = {
        "PassThruConnect(1, 5, 0x0, 500000)", "PassThruConnect(1, 5, 0x100, 500000)",
        "PassThruConnect(1, 1, 0x0, 10416)",  "PassThruConnect(1, 2, 0x0, 41666)",
        "PassThruConnect(1, 3, 0x0, 10400)",  "PassThruConnect(1, 4, 0x0, 10400)",
        "PassThruConnect(1, 4, 0x0, 10400)",  "PassThruConnect(1, 5, 0x0, 250000)",
        "PassThruConnect(1, 6, 0x0, 250000)",
    };
    // Connects are numbered from 100, so these nine calls got channels 100 to 108. The eighth,
    // 107, is the raw-CAN search that finds the ECU, and 108 is the ISO 15765 channel that stays
    // open.
    EXPECT_EQ(connects, sim.CallsOf("PassThruConnect("));
    EXPECT_EQ((std::vector<uint32_t>{5000, 5000}), gPauses);
    // Every channel but the last was disconnected; no pins were switched.
    for (size_t i = 0; i + 1 < connects.size(); ++i)
        EXPECT_TRUE(sim.Has("PassThruDisconnect(" + std::to_string(100 + i) + ")")) << i;
    EXPECT_FALSE(sim.Has("PassThruDisconnect(108)"));
    EXPECT_EQ(1u, sim.OpenChannelCount());
    // Parameter 0x8001 carries the pin selection, so no configuration call of this search may
    // contain it.
    for (const std::string& c : sim.CallsOf("PassThruIoctl("))
        EXPECT_EQ(std::string::npos, c.find("0x8001=")) << c;

    // The raw-CAN search at 250 kbit/s (channel 107) and the one flow-control filter.
    EXPECT_TRUE(sim.Has("PassThruStartMsgFilter(107, 1, 5, 0x0, FF FF FF F0, 00 00 07 E0, null)"));
    // On raw CAN the driver builds the whole frame itself: the id 0x7DF in four bytes, the length
    // 02, the request 01 00 and zeros up to eight data bytes.
    EXPECT_TRUE(
        sim.Has("PassThruWriteMsgs(107, 5, 0x0, 00 00 07 DF 02 01 00 00 00 00 00 00, 1, 500)"));
    EXPECT_TRUE(log.Contains("Found CAN OBD-II ECU address: 0x7e8"));
    // The answer from 0x7E8 passed the search filter because masking it with FF FF FF F0 gives
    // 0x7E0, the pattern. The found id now becomes an exact pattern, and flow control goes to the
    // id eight below it, 0x7E0.
    EXPECT_EQ(
        (std::vector<std::string>{
            "PassThruStartMsgFilter(108, 3, 6, 0x40, FF FF FF FF, 00 00 07 E8, 00 00 07 E0)"}),
        sim.CallsOf("PassThruStartMsgFilter(108"));
    // The same request on the ISO 15765 channel has no length byte and no filling zeros. The
    // library adds them, and flag 0x40 asks it to pad the frame.
    EXPECT_TRUE(sim.Has("PassThruWriteMsgs(108, 6, 0x40, 00 00 07 DF 01 00, 1, 500)"));
    EXPECT_EQ(1u, driver_->GetFlowFilterCount());
    // The analog-input device parameters after the connection.
    EXPECT_TRUE(sim.Has("PassThruIoctl(1, SET_CONFIG 0x10000=0x14)"));
    EXPECT_TRUE(sim.Has("PassThruIoctl(1, SET_CONFIG 0x20000=0x1)"));
}

TEST_F(J2534DriverTest, FlowFiltersAndPhysicalRequests) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    sim.Vehicle()->SetEcuCount(1);
    // A second driver that is never opened. It has no protocol to build a filter for, so both
    // kinds of filter must be refused.
    ObdiiInterfaceJ2534 unconnected("J2534");
    EXPECT_EQ(kObdiiInvalidProtocol, unconnected.ApplyFlowFilter(0x7E8, 0x7E0));
    EXPECT_EQ(kObdiiInvalidProtocol, unconnected.ApplyPassMixedModeFilter(0x7E8, 0x7FF));
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    const std::string ch = std::to_string(driver_->GetChannelId());
    // The open has already set a filter for the one ECU, so later checks count from here.
    const size_t filters = sim.CallsOf("PassThruStartMsgFilter(").size();

    // This pair was set during the open. Repeating it succeeds without another library call, which
    // the unchanged number of filters shows.
    EXPECT_EQ(kObdiiSuccess, driver_->ApplyFlowFilter(0x7E8, 0x7E0));
    EXPECT_EQ(filters, sim.CallsOf("PassThruStartMsgFilter(").size());
    // An ECU can have only one flow-control id. Asking for 0x7E1 where 0x7E0 is set is a conflict
    // and is refused, and the old filter stays.
    EXPECT_EQ(kObdiiInvalidMessageFilter, driver_->ApplyFlowFilter(0x7E8, 0x7E1));
    EXPECT_EQ(kObdiiSuccess, driver_->ApplyFlowFilter(0x7E9, 0x7E1));
    EXPECT_TRUE(sim.Has("PassThruStartMsgFilter(" + ch +
                        ", 3, 6, 0x40, FF FF FF FF, 00 00 07 E9, 00 00 07 E1)"));
    // Two filters: the one from the open and the one for 0x7E9. Neither the repeated nor the
    // refused pair was counted.
    EXPECT_EQ(2u, driver_->GetFlowFilterCount());

    // A physical request goes out only to an ECU with a flow-control filter.
    struct Send {
        uint32_t ecu;
        int sent;
    };
    // 0x7E0 and 0x7E1 are the flow-control ids of the two filters. 0x7E2 belongs to none, so its
    // request must return 0.
    for (const Send& s : {Send{0x7E2, 0}, Send{0x7E0, 1}, Send{0x7E1, 1}}) {
        SCOPED_TRACE(s.ecu);
        ObdiiPhysicalMessage request(s.ecu);
        // The CAN id goes into four header bytes, high byte first, so 0x7E1 becomes 00 00 07 E1.
        const uint8_t header[] = {0x00, 0x00, 0x07, static_cast<uint8_t>(s.ecu & 0xFF)};
        request.SetHeaderBytes(4, header);
        request.SetDataByte(0, 0x01);
        request.SetDataByte(1, 0x0D);
        // Counted afresh for each request. Adding the expected result checks that a refused
        // request never reached the library, and not only that 0 was returned.
        const size_t writes = sim.CallsOf("PassThruWriteMsgs(").size();
        EXPECT_EQ(s.sent, driver_->RealSendObdiiMessage(request));
        EXPECT_EQ(writes + s.sent, sim.CallsOf("PassThruWriteMsgs(").size());
    }
    // A raw CAN frame needs mixed format.
    ObdiiFunctionalMessage raw;
    raw.SetFlag(1);
    raw.SetDataByte(0, 0x01);
    EXPECT_EQ(0, driver_->RealSendObdiiMessage(raw));
}

TEST_F(J2534DriverTest, MixedFormatReappliesTheFiltersAndFlagsRawFrames) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    sim.Vehicle()->SetEcuCount(1);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    const std::string ch = std::to_string(driver_->GetChannelId());
    // Marks the end of the calls made by the open, so that only those of the next step are
    // compared.
    const size_t before = sim.CallCount();
    ASSERT_EQ(kObdiiSuccess, driver_->ApplyPassMixedModeFilter(0x7E8, 0x7FF));
    const std::vector<std::string> all = sim.Calls();
    const std::vector<std::string> added(all.begin() + before, all.end());
    // The order matters. Mixed format is switched on, then all filters are cleared, which also
    // removes the flow-control filter, so that one must be set again. Without it the ISO 15765
    // channel would no longer deliver the ECU's answers. The pass filter for raw frames comes
    // last.
    EXPECT_EQ(
        (std::vector<std::string>{
            "PassThruIoctl(" + ch + ", SET_CONFIG 0x8000=0x1)",
            "PassThruIoctl(" + ch + ", CLEAR_MSG_FILTERS)",
            "PassThruStartMsgFilter(" + ch + ", 3, 6, 0x40, FF FF FF FF, 00 00 07 E8, 00 00 07 E0)",
            "PassThruStartMsgFilter(" + ch + ", 1, 6, 0x40, 00 00 07 FF, 00 00 07 E8, null)",
        }),
        added);
    // The pass filter is not counted here, and the flow-control filter set again is not counted
    // twice.
    EXPECT_EQ(1u, driver_->GetFlowFilterCount());
    // As with flow-control filters, a known pair succeeds at once and another mask for the same id
    // is refused. The unchanged call count proves that neither reached the library.
    EXPECT_EQ(kObdiiSuccess, driver_->ApplyPassMixedModeFilter(0x7E8, 0x7FF));
    EXPECT_EQ(kObdiiInvalidMessageFilter, driver_->ApplyPassMixedModeFilter(0x7E8, 0x7F0));
    EXPECT_EQ(all.size(), sim.CallCount());

    // A raw frame is flagged on receipt and may now be sent.
    const uint8_t frame[] = {0x00, 0x00, 0x07, 0xE8, 0x03, 0x41, 0x0D, 0x20};
    // Both messages carry the same bytes and differ in protocol id and size, so the flag checked
    // below must come from the protocol id. The first has all eight bytes, the second 4 header and
    // 3 data bytes.
    ASSERT_EQ(1, sim.Inject(J2534_CAN, 0, sizeof(frame), frame, sizeof(frame)));
    ASSERT_EQ(1, sim.Inject(J2534_ISO15765, 0, 7, frame, sizeof(frame)));
    // This empties only the driver's own queue of what the open left there. The injected messages
    // are still waiting in the library and are fetched by the next call.
    driver_->ClearReceiveQueue();
    ASSERT_NE(0, driver_->RealReceivePendingObdiiMessages(0));
    ObdiiMessage raw, iso;
    ASSERT_EQ(1, driver_->ReceiveObdiiMessage(&raw, 0));
    ASSERT_EQ(1, driver_->ReceiveObdiiMessage(&iso, 0));
    EXPECT_EQ(1, raw.GetFlag());
    EXPECT_EQ(0, iso.GetFlag());
    ObdiiFunctionalMessage request;
    const uint8_t header[] = {0x00, 0x00, 0x07, 0xDF};
    request.SetHeaderBytes(4, header);
    request.SetDataByte(0, 0x02);
    request.SetFlag(1);
    EXPECT_EQ(1, driver_->RealSendObdiiMessage(request));
    // The flagged request goes out with protocol 5, raw CAN, although the channel was opened with
    // protocol 6.
    EXPECT_TRUE(sim.Has("PassThruWriteMsgs(" + ch + ", 5, 0x40, 00 00 07 DF 02, 1, 0)"));
}

// Covers both ways of reconnecting: with the device still present only the channel is renewed, and
// with the device lost it is also closed and opened again. In both, only the protocol in use is
// tried and not the whole search order.
TEST_F(J2534DriverTest, ReEstablishingReconnectsOnTheCurrentProtocol) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    sim.Vehicle()->SetEcuCount(1);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(kObdiiSuccess, driver_->PingInterface());
    for (bool device_lost : {false, true}) {
        SCOPED_TRACE(device_lost);
        const std::string ch = std::to_string(driver_->GetChannelId());
        // A failing version read is how the driver notices that the device is gone.
        if (device_lost) sim.FailAfter("PassThruReadVersion", 0, J2534_ERR_DEVICE_NOT_CONNECTED);
        const size_t before = sim.CallCount();
        EXPECT_EQ(kObdiiSuccess, driver_->ReEstablishVehicleCommunications());
        std::vector<std::string> device_calls;
        const std::vector<std::string> all = sim.Calls();
        // Leaves only the calls that open or close a device or channel. The prefix PassThruRead
        // covers the version read as well as the reading of messages, so the presence check does
        // not appear in the comparison.
        for (size_t i = before; i < all.size(); ++i) {
            if (all[i].find("PassThruIoctl") == 0 || all[i].find("PassThruWrite") == 0 ||
                all[i].find("PassThruRead") == 0 || all[i].find("PassThruStartMsg") == 0 ||
                all[i].find("PassThruStopMsg") == 0)
                continue;
            device_calls.push_back(all[i]);
        }
        // The old channel is given up first, before the device is closed, and it is named by the
        // id it had before the call.
        std::vector<std::string> expected = {"PassThruDisconnect(" + ch + ")"};
        if (device_lost)
            expected.push_back("PassThruClose(1)"), expected.push_back("PassThruOpen(NULL)");
        // These are beginnings of calls and not whole ones, since the channel that the raw-CAN
        // search gets differs between the passes. The search is connected and disconnected before
        // ISO 15765 is connected.
        for (const char* c : {"PassThruConnect(1, 5, 0x0, 500000)", "PassThruDisconnect(",
                              "PassThruConnect(1, 6, 0x0, 500000)"})
            expected.push_back(c);
        // The lengths must agree before the loop uses one index for both lists.
        ASSERT_EQ(expected.size(), device_calls.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(0u, device_calls[i].find(expected[i])) << device_calls[i];
        EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, driver_->GetCurrentProtocol());
        // Code 0 means success, so this takes the failure back before the next pass.
        sim.Fail("PassThruReadVersion", 0);
    }
    sim.Fail("PassThruReadVersion", J2534_ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->PingInterface());
}

TEST_F(J2534DriverTest, TwentyNineBitIdsUseTheEcuAddress) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    sim.SetBus(J2534_ISO15765, J2534_CAN_29BIT_ID, 500000);
    sim.Vehicle()->SetEcuCount(1);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiIso15765_29Bit500));
    // The mask leaves the last byte of the id open. In 18 DA F1 xx that byte is the sender's
    // address, so an answer from any ECU to the tester F1 passes.
    EXPECT_TRUE(
        sim.Has("PassThruStartMsgFilter(100, 1, 5, 0x100, FF FF FF 00, 18 DA F1 00, null)"));
    EXPECT_TRUE(
        sim.Has("PassThruWriteMsgs(100, 5, 0x100, 18 DB 33 F1 02 01 00 00 00 00 00 00, 1, 500)"));
    // The two addresses change places: the ECU 0x10 sends with 18 DA F1 10 and is sent flow
    // control with 18 DA 10 F1. Flag 0x140 is 0x100 for 29-bit ids together with 0x40 for padding.
    EXPECT_EQ((std::vector<std::string>{"PassThruStartMsgFilter(101, 3, 6, 0x140, FF FF FF FF, "
                                        "18 DA F1 10, 18 DA 10 F1)"}),
              sim.CallsOf("PassThruStartMsgFilter(101"));
    // The table keeps the one-byte address and not the whole id. The count is asserted first
    // because the next line follows a pointer to the first entry.
    ASSERT_EQ(1u, driver_->GetCanEcuTable().Count());
    EXPECT_EQ(0x10, *driver_->GetCanEcuTable().ItemPtr(0));
    // The same pair again is known; the ECU's address decides on 29-bit ids.
    EXPECT_EQ(kObdiiSuccess, driver_->ApplyFlowFilter(0x10, 0xF1));
    // ECU 0x10 is already paired with F1, so F2 is refused just as a second flow-control id is
    // with 11-bit ids.
    EXPECT_EQ(kObdiiInvalidMessageFilter, driver_->ApplyFlowFilter(0x10, 0xF2));
    // Only 0x10 was found during the open and has a filter. 0x18 has none, so its request must not
    // go out.
    ObdiiPhysicalMessage to_engine(0x10), to_other(0x18);
    ObdiiMessage* both[] = {&to_engine, &to_other};
    for (ObdiiMessage* m : both) {
        // In a request the target address comes before the tester's, so the message for 0x10 gets
        // 18 DA 10 F1.
        const uint8_t header[] = {0x18, 0xDA, static_cast<uint8_t>(m->GetEcuAddress()), 0xF1};
        m->SetHeaderBytes(4, header);
        m->SetDataByte(0, 0x01);
        m->SetDataByte(1, 0x00);
    }
    EXPECT_EQ(1, driver_->RealSendObdiiMessage(to_engine));
    EXPECT_EQ(0, driver_->RealSendObdiiMessage(to_other));
}

// Each bus needs its own preparation after the connect. The table lists those calls in order, and
// a request with its answer then shows that the channel really works.
TEST_F(J2534DriverTest, KLineAndJ1850ConnectWithTheirInitialisation) {
    struct Case {
        const char* what;
        uint32_t bus, baud;
        ObdiiProtocolCode code;
        std::vector<std::string> init;  // Ioctl calls on the channel besides buffer clearing
    };
    // Every entry can name channel 100, because each pass starts a new record and connects exactly
    // the protocol it asked for.
    const Case cases[] = {
        {"VPW", J2534_J1850VPW, 10416, kProtocolObdiiJ1850Vpw, {}},
        {"PWM",
         J2534_J1850PWM,
         41666,
         kProtocolObdiiJ1850Pwm,
         {"PassThruIoctl(100, SET_CONFIG 0x4=0xF1)", "PassThruIoctl(100, ADD_TO_FUNCT 6B)"}},
        {"ISO 9141",
         J2534_ISO9141,
         10400,
         kProtocolObdiiIso9141SlowInit,
         {"PassThruIoctl(100, SET_CONFIG 0x21=0x0)", "PassThruIoctl(100, FIVE_BAUD_INIT 33)"}},
        {"ISO 14230 fast",
         J2534_ISO14230,
         10400,
         kProtocolObdiiIso14230FastInit,
         {"PassThruIoctl(100, FAST_INIT C1 33 F1 81)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimLibrary& sim = Use(ORV_PASSTHRU_0404);
        sim.SetBus(c.bus, 0, c.baud);
        ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(c.code));
        EXPECT_EQ(c.code, driver_->GetCurrentProtocol());
        std::vector<std::string> init;
        // Buffer and filter clearing is left out by the common beginning CLEAR_. What remains is
        // compared in order, so a parameter set after the initialisation would fail the test.
        for (const std::string& call : sim.CallsOf("PassThruIoctl(100, ")) {
            if (call.find("CLEAR_") == std::string::npos) init.push_back(call);
        }
        EXPECT_EQ(c.init, init);
        // Filter type 1 is a pass filter. These buses have no flow-control filters, so all
        // reception depends on these three.
        EXPECT_EQ(3u, sim.CallsOf("PassThruStartMsgFilter(100, 1, ").size());
        // The answer to a request comes back through the link layer.
        ObdiiJ1979Message request(0x01, 0x0D);
        ASSERT_EQ(kObdiiSuccess, request.SetValidProtocolsFromCode(kProtocolAllObdii));
        // The message is valid for all OBD-II protocols, so the same request serves every bus, and
        // the link layer supplies the header that fits the current one.
        ASSERT_EQ(1, driver_->SendObdiiMessage(request, true));
        ObdiiMessage answer;
        ASSERT_EQ(1, driver_->ReceiveResponse(request, &answer, kJ2534AnswerWaitMs));
        // A positive answer repeats the mode with 0x40 added, so 0x01 comes back as 0x41, followed
        // by the requested 0x0D.
        EXPECT_EQ(0x41, answer.GetDataByte(0));
        EXPECT_EQ(0x0D, answer.GetDataByte(1));
        // The initialisation succeeded at the first attempt, so the pause after a failed one must
        // not occur.
        EXPECT_TRUE(gPauses.empty());
    }
}

// Version 02.02 of the interface connects without a device handle. The driver must therefore leave
// out opening and closing the device, on success as well as on failure.
TEST_F(J2534DriverTest, OldInterfaceNeitherOpensNorSwitchesPins) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0202, "02.02");
    LogCapture log;
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    // The 02.02 pass filter comes before the flow-control filters.
    EXPECT_EQ("PassThruStartMsgFilter(101, 1, 6, 0x0, 00 00 07 C0, 00 00 07 C0, null)",
              sim.CallsOf("PassThruStartMsgFilter(101")[0]);
    EXPECT_EQ(kObdiiSuccess, driver_->CloseConnection());
    EXPECT_TRUE(sim.CallsOf("PassThruOpen").empty());
    EXPECT_TRUE(sim.CallsOf("PassThruClose").empty());

    // Starts a new record, and with it the channel numbers, so the next connect gets 100 again.
    sim.Reset();
    EXPECT_EQ(kObdiiProtocolDetectError, driver_->OpenConnection(kProtocolFordMsCan));
    EXPECT_TRUE(log.Contains("This J2534 interface (v02.02) doesn't support J1962 pin-switching!"));
    // 32773 is 0x8005. The 02.02 call has neither a device id nor a baud rate, which is why only
    // two arguments appear. The connect comes before the refused pin switch, so the channel must
    // be disconnected again.
    EXPECT_EQ((std::vector<std::string>{"PassThruConnect(32773, 0x0)"}),
              sim.CallsOf("PassThruConnect("));
    EXPECT_TRUE(sim.Has("PassThruDisconnect(100)"));
    EXPECT_TRUE(sim.CallsOf("PassThruOpen").empty());
    EXPECT_TRUE(sim.CallsOf("PassThruClose").empty());
}

TEST_F(J2534DriverTest, PinSwitchingOnTheNewInterface) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    // Not an OBD-II protocol: no probe, the diagnostic system's own filters are awaited.
    EXPECT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolFordMsCan));
    EXPECT_EQ(kProtocolFordMsCan, driver_->GetCurrentProtocol());
    EXPECT_TRUE(sim.CallsOf("PassThruStartMsgFilter(").empty());
    EXPECT_TRUE(sim.CallsOf("PassThruWriteMsgs(").empty());
    // The connect gets the baud rate directly and is the only one, as there is no raw-CAN search
    // for this protocol.
    EXPECT_EQ((std::vector<std::string>{"PassThruConnect(1, 32773, 0x0, 125000)"}),
              sim.CallsOf("PassThruConnect("));
    // The pins are set on the channel after the connect, since the call needs the channel id.
    // 0x30B is the value that the parameter table gives for this protocol.
    EXPECT_TRUE(sim.Has("PassThruIoctl(100, SET_CONFIG 0x8001=0x30B)"));
}

// One receive call must empty the library. Whether to read again depends on how many messages a
// read returned and not on how many of them were usable.
TEST_F(J2534DriverTest, ReceivingReadsAgainAfterAFullBatchAndDropsWhatDoesNotFit) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    sim.Vehicle()->SetEcuCount(1);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    // One message as the library would hand it over, with a size that may disagree with the bytes
    // behind it.
    struct Message {
        uint32_t rx_status;
        uint32_t size;  // DataSize as the library reports it
    };
    struct Case {
        const char* what;
        std::vector<Message> messages;
        uint32_t delivered;
        uint32_t reads;  // calls of PassThruReadMsgs in one receive call
        bool invalid_line;
    };
    // A normal message has 7 bytes, 4 of header and 3 of data. The other two carry nothing to
    // deliver: a transmit indication with only the id, and a message of size 0.
    const Message ok = {0, 7}, indication = {J2534_TX_INDICATION, 4}, empty = {0, 0};
    // A read takes up to ten messages. Nine end it after one read, while exactly ten need a second
    // read that finds nothing. Ten undeliverable ones also fill the batch, so the message behind
    // them is still fetched. For the sizes, 3 is below the 4 header bytes, and 4 + 256 is the
    // largest accepted, while 4 + 257 is dropped with a log line.
    const Case cases[] = {
        {"nine", std::vector<Message>(9, ok), 9, 1, false},
        {"exactly ten", std::vector<Message>(10, ok), 10, 2, false},
        {"eleven", std::vector<Message>(11, ok), 11, 2, false},
        {"ten indications, then one",
         {indication, indication, indication, indication, empty, indication, indication, indication,
          indication, indication, ok},
         1,
         2,
         false},
        {"shorter than the header", {{0, 3}, ok}, 1, 1, true},
        {"longer than the data array", {{0, J2534_MAX_MSG_DATA + 1}, ok}, 1, 1, true},
        {"longer than a message holds", {{0, 4 + 257}, {0, 4 + 256}}, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t data[300];
        for (size_t i = 0; i < sizeof(data); ++i) data[i] = static_cast<uint8_t>(i);
        // The first four bytes are the id 0x7E8 and the fifth is 0x41, the values checked in the
        // delivered message.
        data[0] = 0x00, data[1] = 0x00, data[2] = 0x07, data[3] = 0xE8, data[4] = 0x41;
        for (const Message& m : c.messages)
            ASSERT_EQ(1, sim.Inject(J2534_ISO15765, m.rx_status, m.size, data, sizeof(data)));
        // Removes what the open left in the driver's queue, so that the count below covers the
        // injected messages only.
        driver_->ClearReceiveQueue();
        LogCapture log;
        const uint32_t reads = sim.ReadCount();
        // The return value is checked only for being zero or not; the exact number is taken from
        // the queue.
        EXPECT_EQ(c.delivered > 0 ? 1 : 0, driver_->RealReceivePendingObdiiMessages(0) != 0);
        EXPECT_EQ(c.reads, sim.ReadCount() - reads);
        EXPECT_EQ(c.delivered, driver_->GetReceiveQueueCount());
        EXPECT_EQ(c.invalid_line,
                  log.Contains("Invalid OBD-II message received from J2534 interface!"));
        ObdiiMessage first;
        // In the cases with a bad message first, this gets the good one behind it, so a dropped
        // message neither blocks the queue nor leaves an entry.
        ASSERT_EQ(1, driver_->ReceiveObdiiMessage(&first, 0));
        EXPECT_EQ(0x7E8u, (uint32_t(first.GetHeaderByte(2)) << 8) | first.GetHeaderByte(3));
        EXPECT_EQ(0x41, first.GetDataByte(0));
        EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, first.GetProtocol());
        // Only one message was taken out above, and up to ten others may still be waiting.
        driver_->ClearReceiveQueue();
    }
}

// The calls that return version and error texts are not told how much room the driver has, so the
// length that reaches the log is checked here for each of them.
TEST_F(J2534DriverTest, TextsAreCutWithinTheirBuffers) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    sim.LongTexts(1);
    LogCapture log;
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    EXPECT_TRUE(log.Contains("SAE-J2534 Device Firmare Version: " + std::string(80, 'F')));
    EXPECT_TRUE(log.Contains("SAE-J2534 Device DLL Version: " + std::string(80, 'D')));
    EXPECT_TRUE(log.Contains("SAE-J2534 Device API Version: " + std::string(80, 'A')));
    EXPECT_EQ(kObdiiSuccess, driver_->CloseConnection());

    // The second open fails at the version read, which makes the driver fetch the error
    // description, the fourth long text. J2534_ERR_FAILED is the code 7 that the log shows.
    sim.Fail("PassThruReadVersion", J2534_ERR_FAILED);
    // Without this the lines of the first, successful open would be searched as well.
    log.Clear();
    gStates.clear();
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->OpenConnection(kProtocolAllObdii));
    EXPECT_TRUE(log.Contains("Error code: 7"));
    EXPECT_TRUE(log.Contains("Description: " + std::string(1999, 'E')));
    EXPECT_TRUE(log.Contains("Failed to read version!"));
}

TEST_F(J2534DriverTest, DeviceFailuresEndTheOpenWith101) {
    struct Case {
        const char* call;
        int32_t code;
        std::vector<std::string> calls;
        std::vector<std::pair<uint32_t, uint32_t>> states;
    };
    // If the open itself fails, there is no device to close and no state to report. If the version
    // read fails, the device is already open, so it must be closed and the host told with {1, 0}.
    const Case cases[] = {
        {"PassThruOpen", J2534_ERR_DEVICE_NOT_CONNECTED, {"PassThruOpen(NULL)"}, {}},
        {"PassThruReadVersion",
         J2534_ERR_DEVICE_NOT_CONNECTED,
         {"PassThruOpen(NULL)", "PassThruReadVersion(1)", "PassThruClose(1)"},
         {{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SimLibrary& sim = Use(ORV_PASSTHRU_0404);
        sim.Fail(c.call, c.code);
        gStates.clear();
        LogCapture log;
        EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->OpenConnection(kProtocolAllObdii));
        // The whole record is compared, so a connect attempted after the failure would also be
        // noticed.
        EXPECT_EQ(c.calls, sim.Calls());
        EXPECT_EQ(c.states, gStates);
        // The library is released after a failure too, so the next open starts from the beginning.
        EXPECT_FALSE(driver_->IsLibraryLoaded());
        EXPECT_TRUE(log.Contains("Description: Device ID invalid or device not connected."));
    }
}

// An explicit close followed by deletion and deletion alone must leave the same trace: the channel
// is disconnected, then the device is closed, once each.
TEST_F(J2534DriverTest, ClosingAndDeletingDisconnectAndClose) {
    for (bool close_first : {true, false}) {
        SCOPED_TRACE(close_first);
        SimLibrary& sim = Use(ORV_PASSTHRU_0404);
        ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiIso15765_11Bit500));
        // The id is read while the connection is open, as it is needed for the comparison after
        // the driver is gone.
        const std::string ch = std::to_string(driver_->GetChannelId());
        if (close_first) {
            EXPECT_EQ(kObdiiSuccess, driver_->CloseConnection());
            EXPECT_EQ(0u, driver_->GetCurrentProtocol());
            EXPECT_FALSE(driver_->IsLibraryLoaded());
        }
        driver_.reset();
        const std::vector<std::string> calls = sim.Calls();
        // Guards the index size() - 2 below, which would wrap around with fewer than two calls.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ("PassThruDisconnect(" + ch + ")", calls[calls.size() - 2]);
        EXPECT_EQ("PassThruClose(1)", calls.back());
        // In the first pass the driver was closed before it was deleted, so a second close by the
        // destructor would show here.
        EXPECT_EQ(1u, sim.CallsOf("PassThruClose").size());
        EXPECT_EQ(0, sim.DeviceOpen());
        EXPECT_EQ(0u, sim.OpenChannelCount());
    }
}

TEST_F(J2534DriverTest, AnalogInputControlsReachTheDevice) {
    SimLibrary& sim = Use(ORV_PASSTHRU_0404);
    const uint32_t tempdaq[6] = {6125, 7000, 8000, 9000, 10000, 11000};
    const uint32_t eepod[4] = {1200, 3300, 5000, 12000};
    // Every reading is different, so an answer from the wrong input cannot pass.
    sim.SetReadings(tempdaq, eepod);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    for (uint32_t channel = 1; channel <= 6; ++channel) {
        // The count goes in as the room in the array, 32, and comes back as the number of readings
        // written.
        uint32_t count = 32;
        uint32_t readings[32] = {};
        // The parameter runs from 0x10010 for input 1 to 0x10015 for input 6, and the call goes to
        // the open channel.
        ASSERT_EQ(1, driver_->IoctlJ2534(driver_->GetChannelId(), 0x1000F + channel, &count,
                                         readings));
        // The last reading is compared. The count is unsigned, so a zero would make count - 1 a
        // huge index.
        ASSERT_GE(count, 1u);
        EXPECT_EQ(tempdaq[channel - 1], readings[count - 1]);
    }
    for (uint32_t channel = 1; channel <= 4; ++channel) {
        uint32_t reading = 0;
        // These inputs run from 0x10000 to 0x10003. The call uses 0 in place of a channel id and
        // gives a single value, so there is no count to pass.
        ASSERT_EQ(1, driver_->IoctlJ2534(0, 0xFFFF + channel, nullptr, &reading));
        EXPECT_EQ(eepod[channel - 1], reading);
    }
}

}  // namespace
