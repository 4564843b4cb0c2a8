// A diagnostic system's operations on the link: the functional target of the active protocol,
// message filters, the ECU ping, the trouble-code dispatchers and the diagnostic session with
// its keep-alive.
#include "engine/obdii_diagnostic_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/obdii_dtc.h"
#include "engine/obdii_session.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/services_fake_link.h"

namespace {

using servicestest::ServiceRig;
typedef std::vector<uint8_t> Bytes;

// Runs a diagnostic system against a fake link. A test sets up the system, scripts the answers
// with Answer, calls an operation, and then checks its result code together with what the link
// recorded as sent. GoogleTest builds a new fixture for each test, so settings and recorded
// messages do not carry over between tests, though they do between the steps inside one.
class DiagnosticSystemLinkTest : public ::testing::Test {
protected:
    // Each request whose data begin with the key gets the answer (from the engine ECU).
    void Answer(std::vector<std::pair<Bytes, Bytes>> answers) {
        // Emptied so that replies left over from the previous script cannot be taken for answers
        // to the next request.
        rig_.link.pending.clear();
        // The answers are captured by copy because the responder is called after Answer has
        // returned. A later call replaces the whole script rather than adding to it.
        rig_.link.responder = [=](const Bytes& request) {
            std::vector<ObdiiMessage> out;
            for (const auto& a : answers) {
                // The length is tested first so that std::equal does not read past a request
                // shorter than the key. Keys match as prefixes: {0x14} answers 14 FF 00 as well as
                // a bare 14. Where several keys match, each adds a reply, in script order.
                if (request.size() >= a.first.size() &&
                    std::equal(a.first.begin(), a.first.end(), request.begin()))
                    out.push_back(rig_.link.Reply(0x7E8, a.second));
            }
            // An empty list means the ECU stays silent, which is how Answer({}) plays a missing
            // response.
            return out;
        };
    }
    ObdiiDiagnosticSystem& System() { return *rig_.system; }

    ServiceRig rig_;
};

TEST_F(DiagnosticSystemLinkTest, FunctionalTargetFollowsTheActiveProtocol) {
    LogCapture log(3);
    // FUNC is not a fixed address: the number is worked out at each call from the protocol then
    // active, so the loop changes the protocol without setting the text again.
    System().SetTargetAddressText("FUNC");
    struct Case {
        ObdiiProtocolCode protocol;
        uint32_t address;
    } cases[] = {
        {kProtocolObdiiIso15765_11Bit500, 0x7DF},
        {kProtocolObdiiIso14230SlowInit, 0x33},
        {kProtocolObdiiIso15765_29Bit500, 0x33},
        {kProtocolObdiiJ1850Vpw, 0x33},
        {0x41000020, 0},
    };
    for (const Case& c : cases) {
        rig_.link.protocol = c.protocol;
        EXPECT_EQ(c.address, System().GetTargetAddress()) << c.protocol;
    }
    // Only the last case has an unsupported type. It gives address 0 and one log line; the four
    // cases before it must not log.
    EXPECT_EQ(1u,
              log.Count("Unsupported protocol type in ObdiiDiagnosticSystem::GetTargetAddress()"));
    // A numeric address does not depend on the protocol: the unsupported one is still active here,
    // yet the address is found.
    System().SetTargetAddressText("$7E0");
    EXPECT_EQ(0x7E0u, System().GetTargetAddress());
}

TEST_F(DiagnosticSystemLinkTest, UsableOnlyOnItsProtocolType) {
    System().SetProtocolName("OBDII_ISO15765_11BIT_500");
    rig_.link.protocol = kProtocolObdiiIso15765_11Bit250;  // same type, another rate
    EXPECT_TRUE(System().IsUsable());
    // The 29-bit type has the low byte 0x15 instead of 0x14, so the system no longer fits although
    // the bit rate is the named one.
    rig_.link.protocol = kProtocolObdiiIso15765_29Bit500;
    EXPECT_FALSE(System().IsUsable());
    System().SetProtocolName("NO_SUCH_BUS");
    // This protocol would fit the name set at first, so the refusal comes from the unknown name
    // alone.
    rig_.link.protocol = kProtocolObdiiIso15765_11Bit500;
    EXPECT_FALSE(System().IsUsable());
}

// The three filters cover the accepted spellings: spaces inside the brackets, any letter case for
// the kind, and numbers in hex with $ or in plain decimal. 2024 and 2016 are 0x7E8 and 0x7E0.
TEST_F(DiagnosticSystemLinkTest, FiltersAreParsedAndApplied) {
    LogCapture log(3);
    System().SetMessageFilters(
        ServiceRig::List({"PASS( $7E8 , $7E0 )", "pass_mixedmode($5E8,$7E0)", "Flow(2024,2016)"}));
    ASSERT_EQ(kObdiiSuccess, System().ApplyMessageFilters());
    ASSERT_EQ(3u, rig_.link.filters.size());
    EXPECT_EQ("PASS", rig_.link.filters[0].kind);
    EXPECT_EQ(0x7E8u, rig_.link.filters[0].first);
    EXPECT_EQ(0x7E0u, rig_.link.filters[0].second);
    EXPECT_EQ("PASS_MIXEDMODE", rig_.link.filters[1].kind);
    EXPECT_EQ(0x5E8u, rig_.link.filters[1].first);
    EXPECT_EQ("FLOW", rig_.link.filters[2].kind);
    EXPECT_EQ(2024u, rig_.link.filters[2].first);
    EXPECT_EQ(2016u, rig_.link.filters[2].second);
    // The log shows the parsed filter in normal form, without the extra spaces of the setting.
    EXPECT_TRUE(log.Has("Applying filter: PASS($7E8, $7E0)"));
    EXPECT_TRUE(log.Has("Successfully applied message filters for diagnostic system 'ECM'."));
    // Every accepted mixed-mode filter adds its address, each time the filters are applied.
    ASSERT_EQ(1u, System().GetMixedModeAddresses().Count());
    EXPECT_EQ(0x5E8, *System().GetMixedModeAddresses().ItemPtr(0));
    // One result per filter of the next run: the first is accepted, the second refused.
    rig_.link.filter_results = {kObdiiSuccess, kObdiiInvalidMessageFilter};
    EXPECT_EQ(kObdiiInvalidMessageFilter, System().ApplyMessageFilters());
    EXPECT_EQ(1u, System().GetMixedModeAddresses().Count());  // the refused one is not kept
    // Three filters from the first run and two from the second; the link also records the refused
    // one.
    EXPECT_EQ(5u, rig_.link.filters.size());                  // nothing after the failure
    EXPECT_TRUE(log.Has("Failed to apply message filter!"));
}

TEST_F(DiagnosticSystemLinkTest, UnknownFilterKindFailsAndKeepsEarlierFilters) {
    LogCapture log(3);
    System().SetMessageFilters(
        ServiceRig::List({"PASS($7E8,$7E0)", "BLOCK($7E9,$7E1)", "FLOW(1,2)"}));
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, System().ApplyMessageFilters());
    // Filters go to the link one by one, not after the whole list is checked. The one before the
    // bad entry stays applied, and the one behind it is not tried.
    ASSERT_EQ(1u, rig_.link.filters.size());
    EXPECT_EQ("PASS", rig_.link.filters[0].kind);
    EXPECT_TRUE(log.Has("ERROR: Diagnostic system 'ECM' contains unknown filter type 'BLOCK'. "
                        "PLEASE NOTIFY TECH SUPPORT!"));
    EXPECT_TRUE(log.Has("Failed to apply message filter!"));

    // On a protocol the system does not have, nothing is applied.
    rig_.link.filters.clear();
    System().SetProtocolName("OBDII_J1850PWM");
    // The protocol is checked before any filter is sent, and the result differs from that of a bad
    // filter kind.
    EXPECT_EQ(kObdiiInvalidProtocol, System().ApplyMessageFilters());
    EXPECT_TRUE(log.Has("Invalid protocol!"));
    EXPECT_TRUE(rig_.link.filters.empty());
    // A system without filters succeeds once the protocol fits.
    System().SetProtocolName("ALL_OBDII");
    System().SetMessageFilters(StringArray());
    EXPECT_EQ(kObdiiSuccess, System().ApplyMessageFilters());
}

TEST_F(DiagnosticSystemLinkTest, EcuPing) {
    LogCapture log(5);
    Answer({{{0x01, 0x00}, {0x41, 0x00, 0xBE, 0x1F, 0xA8, 0x13}}});
    // An arbitrary start value that shows whether the ping wrote an address.
    uint32_t ecu = 0x55;
    // Functional: the ECU address is not written.
    System().SetEcuPingMode("obdii");
    EXPECT_EQ(kObdiiSuccess, System().PingEcu(&ecu));
    EXPECT_EQ(0x55u, ecu);
    EXPECT_EQ(ObdiiMessage::kTypeFunctional, rig_.link.sent.back().GetMessageType());
    EXPECT_TRUE(log.Has("DIAGSYS: Ping successful!"));
    // Physical to the target address: the answering ECU is written.
    System().SetEcuPingMode("01_00");
    EXPECT_EQ(kObdiiSuccess, System().PingEcu(&ecu));
    EXPECT_EQ(0x7E8u, ecu);
    EXPECT_EQ(ObdiiMessage::kTypePhysical, rig_.link.sent.back().GetMessageType());
    EXPECT_EQ(0x7E0u, rig_.link.sent.back().GetEcuAddress());
    // A caller that does not need the address may pass null, even in the physical mode.
    EXPECT_EQ(kObdiiSuccess, System().PingEcu(nullptr));
    // The interface's vehicle ping runs the same ping.
    EXPECT_EQ(kObdiiSuccess, ObdiiDiagnosticSystem::PingForInterface(&System()));

    Answer({});
    EXPECT_EQ(kObdiiNoResponse, System().PingEcu(&ecu));
    EXPECT_TRUE(log.Has("DIAGSYS: Ping failed!"));
    // From here on sending itself fails, which gives another result than a request sent without an
    // answer.
    rig_.link.send_result = false;
    EXPECT_EQ(kObdiiCommunicationError, System().PingEcu(&ecu));
    System().SetEcuPingMode("09_02");
    // Sending still fails at this point, yet the result names the bad setting: the mode is judged
    // before the link can report its failure.
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, System().PingEcu(&ecu));
    EXPECT_TRUE(log.Has("ERROR: Diagnostic system 'ECM' contains unknown ping ECU mode '09_02'. "
                        "PLEASE NOTIFY TECH SUPPORT!"));
}

TEST_F(DiagnosticSystemLinkTest, LinkLayerVehiclePingUsesTheCurrentSystem) {
    // The context installed the diagnostic system's ping in the link layer.
    System().SetEcuPingMode("OBDII");
    Answer({});
    // A message is received and dropped again, then the clock moves one millisecond past
    // kPingQuietMs. After that quiet time PingVehicle sends a real request, as the recorded 01 00
    // shows.
    rig_.link.OnMessageReceived(rig_.link.Reply(0x7E8, {0x41, 0x00}));
    rig_.link.ClearReceiveQueue();
    servicestest::Now() += ObdiiInterface::kPingQuietMs + 1;
    EXPECT_EQ(kObdiiNoResponse, rig_.link.PingVehicle());
    EXPECT_EQ((Bytes{0x01, 0x00}), servicestest::DataOf(rig_.link.sent.back()));
    Answer({{{0x01, 0x00}, {0x41, 0x00, 0, 0, 0, 0}}});
    EXPECT_EQ(kObdiiSuccess, rig_.link.PingVehicle());
}

TEST_F(DiagnosticSystemLinkTest, TroubleCodeDispatchers) {
    LogCapture log(3);
    // In these answers the service byte is followed by a count and then two bytes per code: 43 01
    // 01 43 holds one code, P0143, and 47 01 04 20 holds P0420.
    Answer({{{0x03}, {0x43, 0x01, 0x01, 0x43}}, {{0x07}, {0x47, 0x01, 0x04, 0x20}}});
    ObdiiDtcList* list = rig_.context.GetDtcList();
    // OBDII reads the emission codes; the unknown entry after it fails the read.
    System().SetReadDtcModes(ServiceRig::List({"obdii", "MODE$XX", "MODE$19_GM"}));
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, System().ReadTroubleCodes());
    // The failure does not undo the entry before it: the code already read stays in the list.
    ASSERT_EQ(1u, list->GetCount());
    EXPECT_STREQ("P0143", list->GetAt(0).GetCodeText().c_str());
    EXPECT_TRUE(log.Has("DIAGSYS: Reading trouble codes on diagnostic system 'ECM'."));
    EXPECT_TRUE(log.Has("ERROR: Diagnostic system 'ECM' contains unknown read DTC mode 'MODE$XX'. "
                        "PLEASE NOTIFY TECH SUPPORT!"));
    // The unknown entry ends the run, so the known mode after it must not have reached the link.
    for (const Bytes& sent : rig_.link.SentData()) EXPECT_NE(0x19, sent[0]);

    System().SetPendingDtcModes(ServiceRig::List({"OBDII"}));
    EXPECT_EQ(kObdiiSuccess, System().ReadPendingTroubleCodes());
    // A pending read adds to the list and does not clear it, so the earlier code is still first.
    ASSERT_EQ(2u, list->GetCount());
    EXPECT_STREQ("P0420", list->GetAt(1).GetCodeText().c_str());
    System().SetPendingDtcModes(ServiceRig::List({"MODE$13_FORD"}));  // a read mode, not pending
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, System().ReadPendingTroubleCodes());

    // The Mode $14 names: FF00 is the 2-byte group 0xFF00, FFFFFF the 3-byte group 0xFFFFFF.
    rig_.link.sent.clear();
    Answer({{{0x14}, {0x54}}, {{0x04}, {0x44}}});
    System().SetClearDtcModes(
        ServiceRig::List({"MODE$14_FF00", "MODE$14_FFFFFF", "MODE$14", "MODE$04", "OBDII"}));
    EXPECT_EQ(kObdiiSuccess, System().ClearTroubleCodes());
    std::vector<Bytes> sent = rig_.link.SentData();
    // Each entry sends one request, in the order of the setting; the checks below rely on these
    // positions.
    ASSERT_EQ(5u, sent.size());
    EXPECT_EQ((Bytes{0x14, 0xFF, 0x00}), sent[0]);
    EXPECT_EQ((Bytes{0x14, 0xFF, 0xFF, 0xFF}), sent[1]);
    // Without a group in its name the mode sends the service byte alone.
    EXPECT_EQ(Bytes{0x14}, sent[2]);
    EXPECT_EQ(Bytes{0x04}, sent[3]);
    // MODE$04 and OBDII both send a bare 04 and differ in the addressing: the first goes to the
    // target ECU, the second is functional.
    EXPECT_EQ(ObdiiMessage::kTypePhysical, rig_.link.sent[3].GetMessageType());
    EXPECT_EQ(ObdiiMessage::kTypeFunctional, rig_.link.sent[4].GetMessageType());

    // A read over several modes stands when one of them read the codes; when none did, it
    // answers the first failure.
    Answer({{{0x13}, {0x53, 0x01, 0x01, 0x43}}});
    list->Clear();
    System().SetReadDtcModes(ServiceRig::List({"OBDII", "MODE$13_FORD"}));
    EXPECT_EQ(kObdiiSuccess, System().ReadTroubleCodes());
    System().SetReadDtcModes(ServiceRig::List({"OBDII"}));
    Answer({});
    EXPECT_EQ(kObdiiNoResponse, System().ReadTroubleCodes());
    // A reply starting with 7F is a refusal. It must be told apart from silence, which gives
    // kObdiiNoResponse.
    Answer({{{0x03}, {0x7F, 0x03, 0x11}}});
    EXPECT_EQ(kObdiiGeneralResponse, System().ReadTroubleCodes());

    // A system that does not fit the active protocol does nothing.
    rig_.link.sent.clear();
    // The result is the one used for unknown modes, so it alone does not tell which check refused;
    // the empty send list shows that nothing went out.
    System().SetProtocolName("OBDII_J1850VPW");
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, System().ReadTroubleCodes());
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, System().ReadPendingTroubleCodes());
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, System().ClearTroubleCodes());
    EXPECT_TRUE(rig_.link.sent.empty());
}

TEST_F(DiagnosticSystemLinkTest, SessionStartAnswers) {
    struct Case {
        const char* name;
        const char* command;
        Bytes answer;
        bool answered;
        ObdiiResultCode result;
    } cases[] = {
        {"accepted", "10_92", {0x50, 0x92}, true, kObdiiSuccess},
        {"any case", "10_92", {0x50, 0x92}, true, kObdiiSuccess},
        // The link layer takes a Mode $10 answer only when it names the requested session
        // type, so an answer naming another one is no answer at all.
        {"another session type", "10_92", {0x50, 0x81}, true, kObdiiNoResponse},
        {"refused", "10_92", {0x7F, 0x10, 0x12}, true, kObdiiSessionInitError},
        {"no answer", "10_92", {}, false, kObdiiNoResponse},
        {"unknown command", "10_81", {}, false, kObdiiInvalidSessionType},
    };
    for (const Case& c : cases) {
        // Created inside the loop so that a success line logged for one case cannot satisfy the
        // check of the next.
        LogCapture log(3);
        // A silent ECU needs an empty script; an entry with no bytes would still send a reply,
        // though an empty one.
        if (c.answered) {
            Answer({{{0x10}, c.answer}});
        } else {
            Answer({});
        }
        rig_.link.sent.clear();
        // The session object is used directly here, without the system's own session setting, so
        // the command under test is exactly the one passed in.
        ObdiiDiagnosticSession session(&rig_.context, &System());
        EXPECT_EQ(c.result, session.InitializeDiagnosticSession(c.command)) << c.name;
        // An unknown command is refused before anything is sent, so the checks of the request
        // below do not apply.
        if (c.result == kObdiiInvalidSessionType) {
            EXPECT_TRUE(rig_.link.sent.empty()) << c.name;
            EXPECT_TRUE(log.Has("Unknown diagnostic session type!")) << c.name;
            continue;
        }
        ASSERT_EQ(1u, rig_.link.sent.size()) << c.name;
        EXPECT_EQ((Bytes{0x10, 0x92}), servicestest::DataOf(rig_.link.sent[0])) << c.name;
        EXPECT_EQ(0x7E0u, rig_.link.sent[0].GetEcuAddress()) << c.name;
        EXPECT_EQ(-1, rig_.link.expected_counts[0]) << c.name;  // no expected-response hint
        // The success line must appear for an accepted start and be absent for every other result.
        EXPECT_EQ(c.result == kObdiiSuccess,
                  log.Has("ObdiiDiagnosticSession::InitMode10() Success!\n"))
            << c.name;
    }
    // The command is accepted in any letter case.
    Answer({{{0x10}, {0x50, 0x92}}});
    EXPECT_EQ(
        kObdiiSuccess,
        ObdiiDiagnosticSession(&rig_.context, &System()).InitializeDiagnosticSession("10_92"));
}

TEST_F(DiagnosticSystemLinkTest, KeepAliveAnswers) {
    struct Case {
        const char* command;
        // Holds no entry for a silent ECU, otherwise the one reply to script. A bare 7E counts as
        // success, so the byte behind it is optional.
        std::vector<Bytes> answers;
        ObdiiResultCode result;
    } cases[] = {
        {"$3E", {{0x7E, 0x00}}, kObdiiSuccess},
        {"$3e", {{0x7E}}, kObdiiSuccess},
        {"$3E", {{0x7F, 0x3E, 0x11}}, kObdiiGeneralResponse},
        {"$3E", {}, kObdiiNoResponse},
        {"$3F", {}, kObdiiInvalidSessionType},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<Bytes, Bytes>> answers;
        for (const Bytes& a : c.answers) answers.push_back({{0x3E}, a});
        Answer(answers);
        rig_.link.sent.clear();
        // Cleared together with the sent messages so that index 0 belongs to the request of this
        // case.
        rig_.link.expected_counts.clear();
        ObdiiDiagnosticSession session(&rig_.context, &System());
        EXPECT_EQ(c.result, session.KeepAliveDiagnosticSession(c.command)) << c.command;
        if (c.result == kObdiiInvalidSessionType) continue;
        ASSERT_EQ(1u, rig_.link.sent.size());
        // The command text selects the request but is not its content: $3E and $3e both send 3E
        // 01.
        EXPECT_EQ((Bytes{0x3E, 0x01}), servicestest::DataOf(rig_.link.sent[0]));
        EXPECT_EQ(1, rig_.link.expected_counts[0]);  // the one-answer hint
    }
}

TEST_F(DiagnosticSystemLinkTest, SessionKeepAliveTimingAndRetry) {
    LogCapture log(1);
    // The parts are the start command, the keep-alive command and the interval, here 2000
    // milliseconds of the test clock.
    System().SetDiagnosticSession("(10_92,$3E,2000)");
    // A failed start: keep-alives are refused with 115 and nothing is sent.
    Answer({{{0x10}, {0x7F, 0x10, 0x22}}});
    EXPECT_EQ(kObdiiSessionInitError, System().InitializeDiagnosticSession());
    // The failed start is remembered, and it blocks keep-alives until a later start succeeds.
    EXPECT_FALSE(System().IsSessionInitialized());
    EXPECT_TRUE(log.Has("WARNING: Failed to initialize diagnostic session for diagnostic system "
                        "\"Engine\"! Error: 115"));
    EXPECT_TRUE(log.Has("WARNING: Diagnostics for this system may be unavailable!"));
    rig_.link.sent.clear();
    EXPECT_EQ(kObdiiSessionInitError, System().KeepAliveDiagnosticSession());
    EXPECT_TRUE(rig_.link.sent.empty());

    Answer({{{0x10}, {0x50, 0x92}}, {{0x3E}, {0x7E, 0x00}}});
    ASSERT_EQ(kObdiiSuccess, System().InitializeDiagnosticSession());
    EXPECT_TRUE(System().IsSessionInitialized());
    // Counts the keep-alives since the sent list was last cleared. The comparison adds 1 for a
    // match and 0 otherwise.
    auto keepAlives = [&]() {
        size_t n = 0;
        for (const Bytes& sent : rig_.link.SentData()) n += sent[0] == 0x3E;
        return n;
    };
    // Drops the start request and restarts the count, which then runs on through the retry checks
    // below.
    rig_.link.sent.clear();
    // The first keep-alive goes at the first step, then once per interval.
    EXPECT_EQ(kObdiiSuccess, System().KeepAliveDiagnosticSession());
    EXPECT_EQ(1u, keepAlives());
    const uint64_t first = System().GetLastKeepAliveTime();
    // The time is set once a keep-alive has been answered, so it is no longer 0.
    EXPECT_NE(0u, first);
    servicestest::Now() += 1999;  // the time is taken when the answer came
    EXPECT_EQ(kObdiiSuccess, System().KeepAliveDiagnosticSession());
    EXPECT_EQ(1u, keepAlives());
    // This completes the 2000 milliseconds: 1999 sends nothing, and exactly 2000 is already due.
    servicestest::Now() += 1;
    EXPECT_EQ(kObdiiSuccess, System().KeepAliveDiagnosticSession());
    EXPECT_EQ(2u, keepAlives());

    // A failed keep-alive keeps the old time: the next step tries again at once.
    servicestest::Now() += 2000;
    Answer({});
    const uint64_t before = System().GetLastKeepAliveTime();
    EXPECT_EQ(kObdiiNoResponse, System().KeepAliveDiagnosticSession());
    EXPECT_EQ(before, System().GetLastKeepAliveTime());
    EXPECT_TRUE(log.Has("WARNING: Failed to send session keep-alive for diagnostic system "
                        "\"Engine\"! Error: 201"));
    Answer({{{0x3E}, {0x7E, 0x00}}});
    EXPECT_EQ(kObdiiSuccess, System().KeepAliveDiagnosticSession());
    // Two answered ones, the failed one and its retry. The test did not move the clock between the
    // last two, so the retry did not wait for another interval.
    EXPECT_EQ(4u, keepAlives());
    EXPECT_GT(System().GetLastKeepAliveTime(), before);
    // The successful retry has renewed the time, so the waiting starts over and this step sends
    // nothing.
    EXPECT_EQ(kObdiiSuccess, System().KeepAliveDiagnosticSession());
    EXPECT_EQ(4u, keepAlives());

    // A session without a keep-alive interval is opened but never kept alive.
    System().SetDiagnosticSession("(10_92)");
    Answer({{{0x10}, {0x50, 0x92}}});
    EXPECT_EQ(kObdiiSuccess, System().InitializeDiagnosticSession());
    // Fifty times the former interval. Were the old 2000 milliseconds still in force, this step
    // would send a keep-alive.
    servicestest::Now() += 100000;
    rig_.link.sent.clear();
    // Having nothing to send counts as success, so a caller may go on calling this for a session
    // without a keep-alive.
    EXPECT_EQ(kObdiiSuccess, System().KeepAliveDiagnosticSession());
    EXPECT_TRUE(rig_.link.sent.empty());
}

}  // namespace
