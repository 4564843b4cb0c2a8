// The trouble-code services over a scripted link: what each sends, how each answer is read,
// and what is listed.
#include "engine/obdii_dtc_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/obdii_dtc.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/services_fake_link.h"

namespace {

using servicestest::ServiceRig;
// Short name for message data, used both for scripted answers and for comparing what was sent.
typedef std::vector<uint8_t> Bytes;

// "code@ecu" of every listed code, in order.
std::vector<std::string> Listed(const ObdiiDtcList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const ObdiiDtc dtc = list.GetAt(i);
        // Room for "@", up to eight hex digits of a 32-bit address and the terminator, ten
        // characters in total.
        char ecu[16];
        snprintf(ecu, sizeof ecu, "@%X", dtc.GetEcuAddress());
        out.push_back(std::string(dtc.GetCodeText().c_str()) + ecu);
    }
    return out;
}

// Tests script the link with Answer, call the service, then inspect both the list and the messages
// recorded as sent. A test that compares the list after another read clears it first, so earlier
// codes cannot blur the result.
class DtcServiceTest : public ::testing::Test {
protected:
    // Every request of the mode gets these answers from these ECUs.
    void Answer(ObdiiProtocolCode protocol, std::vector<std::pair<uint32_t, Bytes>> by_mode03,
                std::vector<std::pair<uint32_t, Bytes>> by_mode07 = {},
                std::vector<std::pair<uint32_t, Bytes>> by_other = {}) {
        // The protocol matters to decoding as well as to sending: the same answer bytes are split
        // differently on CAN and on the older buses.
        rig_.link.protocol = protocol;
        rig_.link.pending.clear();  // answers a read left unread
        // The answer lists are captured by value because the responder is called after Answer has
        // returned and its parameters are gone. The rig is reached through the fixture, which
        // outlives the call.
        rig_.link.responder = [=](const Bytes& request) {
            std::vector<ObdiiMessage> out;
            // The choice rests on the first request byte. Anything other than 03 or 07 gets
            // by_other, so one test can script a clear or an enhanced read next to both emissions
            // reads.
            const auto& answers = request[0] == 0x03   ? by_mode03
                                  : request[0] == 0x07 ? by_mode07
                                                       : by_other;
            for (const auto& a : answers) out.push_back(rig_.link.Reply(a.first, a.second));
            return out;
        };
    }
    const ObdiiDtcService& Service() { return *rig_.context.GetDtcService(); }

    ServiceRig rig_;
    ObdiiDtcList list_;
};

TEST_F(DtcServiceTest, Mode03DecodingByBusAndDuplicates) {
    // A code is two bytes: the top two bits choose the letter P, C, B or U and the rest gives the
    // digits. So 01 43 is P0143, 81 23 is B0123 and C1 00 is U0100. On CAN a count byte follows
    // 43; on the other buses three pairs follow directly, with 00 00 as filler. A repeat is
    // dropped only when code and ECU both match.
    struct Case {
        const char* name;
        ObdiiProtocolCode protocol;
        std::vector<std::pair<uint32_t, Bytes>> answers;
        std::vector<std::string> listed;
        // Success is the default, so just the two failing cases name a result: silence gives
        // kObdiiNoResponse, and refusals with no positive answer give kObdiiGeneralResponse.
        ObdiiResultCode result = kObdiiSuccess;
    } cases[] = {
        {"J1850 three to a message",
         kProtocolObdiiJ1850Vpw,
         {{0x10, {0x43, 0x01, 0x43, 0x00, 0x00, 0x00, 0x00}}},
         {"P0143@10"}},
        {"ISO 9141 two messages",
         kProtocolObdiiIso9141SlowInit,
         {{0x10, {0x43, 0x03, 0x01, 0x03, 0x02, 0x03, 0x03}},
          {0x10, {0x43, 0x03, 0x04, 0, 0, 0, 0}}},
         {"P0301@10", "P0302@10", "P0303@10", "P0304@10"}},
        {"CAN count and codes",
         kProtocolObdiiIso15765_11Bit500,
         {{0x7E8, {0x43, 0x02, 0x01, 0x43, 0xC1, 0x00}}},
         {"P0143@7E8", "U0100@7E8"}},
        {"two ECUs with the same code",
         kProtocolObdiiIso15765_11Bit500,
         {{0x7E8, {0x43, 0x01, 0x03, 0x01}}, {0x7E9, {0x43, 0x01, 0x03, 0x01}}},
         {"P0301@7E8", "P0301@7E9"}},
        {"one ECU answering twice",
         kProtocolObdiiIso15765_11Bit500,
         {{0x7E8, {0x43, 0x01, 0x03, 0x01}}, {0x7E8, {0x43, 0x01, 0x03, 0x01}}},
         {"P0301@7E8"}},
        {"negative answer skipped",
         kProtocolObdiiIso15765_11Bit500,
         {{0x7E9, {0x7F, 0x03, 0x11}}, {0x7E8, {0x43, 0x01, 0x81, 0x23}}},
         {"B0123@7E8"}},
        // A vehicle with no codes still answers (count 0): silence is no empty list.
        {"no codes", kProtocolObdiiIso15765_11Bit500, {{0x7E8, {0x43, 0x00}}}, {}},
        {"nobody answers", kProtocolObdiiIso15765_11Bit500, {}, {}, kObdiiNoResponse},
        {"only refusals",
         kProtocolObdiiIso15765_11Bit500,
         {{0x7E8, {0x7F, 0x03, 0x11}}},
         {},
         kObdiiGeneralResponse},
    };
    for (const Case& c : cases) {
        list_.Clear();
        // Cleared for each case, so that the last message sent belongs to the case being checked.
        rig_.link.sent.clear();
        Answer(c.protocol, c.answers);
        EXPECT_EQ(c.result, Service().ScanCurrentEmissionsDtcs(&rig_.context, &list_)) << c.name;
        EXPECT_EQ(c.listed, Listed(list_)) << c.name;
        // (On ISO 9141 the link's keep-alive may go first.)
        ASSERT_FALSE(rig_.link.sent.empty()) << c.name;
        EXPECT_EQ(Bytes{0x03}, servicestest::DataOf(rig_.link.sent.back())) << c.name;
        // The emissions read is addressed functionally, which is what lets several ECUs answer one
        // request, as in the two-ECU case.
        EXPECT_EQ(ObdiiMessage::kTypeFunctional, rig_.link.sent.back().GetMessageType()) << c.name;
    }
}

TEST_F(DtcServiceTest, PendingListAndFailures) {
    LogCapture log(3);
    // The current and pending answers hold different codes, so P0101 in the result would reveal
    // that the wrong request had been made or read.
    Answer(kProtocolObdiiIso15765_11Bit500, {{0x7E8, {0x43, 0x01, 0x01, 0x01}}},
           {{0x7E8, {0x47, 0x02, 0x04, 0x20, 0x04, 0x21}}});
    EXPECT_EQ(kObdiiSuccess, Service().ScanPendingEmissionsDtcs(&rig_.context, &list_));
    EXPECT_EQ((std::vector<std::string>{"P0420@7E8", "P0421@7E8"}), Listed(list_));
    EXPECT_EQ(Bytes{0x07}, servicestest::DataOf(rig_.link.sent.back()));
    EXPECT_TRUE(log.Has("ScanPendingEmissionsDtcs()\n"));

    // A failed send is reported as a communication error, distinct from a send that works and gets
    // no answer.
    rig_.link.send_result = false;
    EXPECT_EQ(kObdiiCommunicationError, Service().ScanCurrentEmissionsDtcs(&rig_.context, &list_));
    // The fake link itself stays alive when the context lets go of it, so its record of sent
    // messages can still be compared.
    rig_.context.SetInterface(nullptr);
    // Taken after the failed send, so the final comparison covers just the calls made without an
    // interface. They must return before anything reaches the link.
    const size_t sent = rig_.link.sent.size();
    EXPECT_EQ(kObdiiInterfaceNotConnected,
              Service().ScanCurrentEmissionsDtcs(&rig_.context, &list_));
    EXPECT_EQ(kObdiiInterfaceNotConnected, Service().ClearEmissionsDtcs(&rig_.context));
    EXPECT_EQ(kObdiiInterfaceNotConnected, Service().ClearTroubleCodesMode04(rig_.system));
    EXPECT_EQ(sent, rig_.link.sent.size());
}

TEST_F(DtcServiceTest, ClearingAndItsNegativeAnswer) {
    // The two clears differ in how much they read. When 0x7E8 accepts and 0x7E9 refuses, the
    // functional clear sees both answers and fails, while the physical one stops at 44 and
    // succeeds. Silence counts as success for both, unlike in the trouble-code scan.
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, Bytes>> answers;
        ObdiiResultCode emissions;  // functional 04, every answer read
        ObdiiResultCode physical;   // physical 04, the first answer only
    } cases[] = {
        {"accepted", {{0x7E8, {0x44}}}, kObdiiSuccess, kObdiiSuccess},
        {"nobody answers", {}, kObdiiSuccess, kObdiiSuccess},
        {"one module refuses",
         {{0x7E8, {0x44}}, {0x7E9, {0x7F, 0x04, 0x22}}},
         kObdiiUnrecognizedResponse,
         kObdiiSuccess},
        {"first answer refuses",
         {{0x7E8, {0x7F, 0x04, 0x22}}},
         kObdiiUnrecognizedResponse,
         kObdiiGeneralResponse},
    };
    for (const Case& c : cases) {
        Answer(kProtocolObdiiIso15765_11Bit500, {}, {}, c.answers);
        EXPECT_EQ(c.emissions, Service().ClearEmissionsDtcs(&rig_.context)) << c.name;
        // Runs second so that the last message sent is the physical request examined next. An
        // answer it leaves unread is thrown away by Answer in the following case.
        EXPECT_EQ(c.physical, Service().ClearTroubleCodesMode04(rig_.system)) << c.name;
        EXPECT_EQ(ObdiiMessage::kTypePhysical, rig_.link.sent.back().GetMessageType());
        // The request goes to 0x7E0 although the scripted answers come from 0x7E8: request and
        // response addresses are separate.
        EXPECT_EQ(0x7E0u, rig_.link.sent.back().GetEcuAddress());
    }
    // A positive answer carries the request's mode plus 0x40, so 0x14 is acknowledged by 0x54.
    Answer(kProtocolObdiiIso15765_11Bit500, {}, {}, {{0x7E8, {0x54}}});
    EXPECT_EQ(kObdiiSuccess, Service().ClearTroubleCodesMode14(rig_.system));
    EXPECT_EQ(Bytes{0x14}, servicestest::DataOf(rig_.link.sent.back()));
    // The group follows the mode byte, high byte first: 0xFF00 becomes FF 00 here, and the
    // three-byte form sends FF FF FF.
    EXPECT_EQ(kObdiiSuccess,
              Service().ClearTroubleCodesByGroupMode14_2ByteGroup(rig_.system, 0xFF00));
    EXPECT_EQ((Bytes{0x14, 0xFF, 0x00}), servicestest::DataOf(rig_.link.sent.back()));
    EXPECT_EQ(kObdiiSuccess,
              Service().ClearTroubleCodesByGroupMode14_3ByteGroup(rig_.system, 0xFFFFFF));
    EXPECT_EQ((Bytes{0x14, 0xFF, 0xFF, 0xFF}), servicestest::DataOf(rig_.link.sent.back()));
    Answer(kProtocolObdiiIso15765_11Bit500, {}, {}, {{0x7E8, {0x7F, 0x14, 0x31}}});
    EXPECT_EQ(kObdiiGeneralResponse, Service().ClearTroubleCodesMode14(rig_.system));
}

TEST_F(DtcServiceTest, FordReadsLeaveOutCodesPendingButNotCurrent) {
    // Current: P0301. Pending: P0301 and P0420. The Mode $13 answer holds all three.
    Answer(kProtocolObdiiJ1850Pwm, {{0x10, {0x43, 0x03, 0x01, 0, 0, 0, 0}}},
           {{0x10, {0x47, 0x03, 0x01, 0x04, 0x20, 0, 0}}},
           {{0x10, {0x53, 0x03, 0x01, 0x04, 0x20, 0x01, 0x71}}});
    // P0420 is pending but not current, so it is left out. P0301 is in both lists and stays, and
    // P0171 is in neither and stays too: being absent from the current list alone does not remove
    // a code.
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesMode13Ford(rig_.system, &list_));
    EXPECT_EQ((std::vector<std::string>{"P0301@10", "P0171@10"}), Listed(list_));
    // The filter needs the current and the pending codes as well, hence three requests for one
    // read, with Mode $13 the last.
    ASSERT_EQ(3u, rig_.link.sent.size());
    EXPECT_EQ(Bytes{0x13}, servicestest::DataOf(rig_.link.sent[2]));

    // Mode $18 is for ISO 15765 only: nothing is sent elsewhere.
    rig_.link.sent.clear();
    // The J1850 protocol from the first part is still set. The empty record afterwards shows that
    // the protocol is checked before even the current and pending reads.
    EXPECT_EQ(kObdiiInvalidProtocol, Service().ReadTroubleCodesMode18Ford(rig_.system, &list_));
    EXPECT_EQ(kObdiiInvalidProtocol,
              Service().ReadTroubleCodesMode18Chrysler(rig_.system, &list_, 0x80));
    EXPECT_TRUE(rig_.link.sent.empty());

    list_.Clear();
    // After 58 and the count 03 come records of three bytes, a code and a status: 03 01 20, 04 20
    // 20 and 02 02 60. P0420 is again pending but not current and drops out. The refusal from
    // 0x7E9 does not spoil the records from 0x7E8.
    Answer(kProtocolObdiiIso15765_11Bit500, {{0x7E8, {0x43, 0x01, 0x03, 0x01}}},
           {{0x7E8, {0x47, 0x02, 0x03, 0x01, 0x04, 0x20}}},
           {{0x7E8, {0x58, 0x03, 0x03, 0x01, 0x20, 0x04, 0x20, 0x20, 0x02, 0x02, 0x60}},
            {0x7E9, {0x7F, 0x18, 0x11}}});
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesMode18Ford(rig_.system, &list_));
    EXPECT_EQ((std::vector<std::string>{"P0301@7E8", "P0202@7E8"}), Listed(list_));
    EXPECT_EQ((Bytes{0x18, 0x00, 0xFF, 0x00}), servicestest::DataOf(rig_.link.sent.back()));
}

TEST_F(DtcServiceTest, ChryslerMode18ByStatusMask) {
    // The status bytes are 80, 40 and C0. A code is listed when its status shares a bit with the
    // mask, so 0x80 picks the first and third, 0x40 the second and third, and P0171 with C0
    // appears both times.
    Answer(kProtocolObdiiIso15765_11Bit500, {}, {},
           {{0x7E8, {0x58, 0x03, 0x03, 0x01, 0x80, 0x04, 0x20, 0x40, 0x01, 0x71, 0xC0}}});
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesMode18Chrysler(rig_.system, &list_, 0x80));
    EXPECT_EQ((std::vector<std::string>{"P0301@7E8", "P0171@7E8"}), Listed(list_));
    // The responder stays in force for the second mask; only the list has to start afresh.
    list_.Clear();
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesMode18Chrysler(rig_.system, &list_, 0x40));
    EXPECT_EQ((std::vector<std::string>{"P0420@7E8", "P0171@7E8"}), Listed(list_));
}

TEST_F(DtcServiceTest, Mode19Forms) {
    // In this form a message holds one code directly after 59. The record with code 00 00 adds
    // nothing to the list, and the refusal from the other ECU leaves the result a success.
    Answer(kProtocolObdiiIso15765_11Bit500, {}, {},
           {{0x7E8, {0x59, 0x03, 0x01, 0x00}},
            {0x7E8, {0x59, 0x00, 0x00, 0x00}},
            {0x7E9, {0x7F, 0x19, 0x31}}});
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesMode19GM(rig_.system, &list_, false));
    EXPECT_EQ((std::vector<std::string>{"P0301@7E8"}), Listed(list_));
    EXPECT_EQ((Bytes{0x19, 0x92, 0xFF, 0x00}), servicestest::DataOf(rig_.link.sent.back()));
    // The flag changes the second request byte from 92 to 40. Just the request is compared here,
    // since the list still holds the code from the first read.
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesMode19GM(rig_.system, &list_, true));
    EXPECT_EQ((Bytes{0x19, 0x40, 0xFF, 0x00}), servicestest::DataOf(rig_.link.sent.back()));

    list_.Clear();
    // Here the records start after three leading bytes and take four each: 03 01 00 08 gives P0301
    // and C1 00 00 09 gives U0100. The second ECU has three bytes left after its leading ones, too
    // few for a record, so P0420 is not listed.
    Answer(kProtocolObdiiIso15765_11Bit500, {}, {},
           {{0x7E8, {0x59, 0x02, 0xFF, 0x03, 0x01, 0x00, 0x08, 0xC1, 0x00, 0x00, 0x09}},
            {0x7E9, {0x59, 0x02, 0xFF, 0x04, 0x20, 0x00}}});  // six bytes: no record
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesMode19ISO14229(rig_.system, &list_, false));
    EXPECT_EQ((std::vector<std::string>{"P0301@7E8", "U0100@7E8"}), Listed(list_));
    EXPECT_EQ((Bytes{0x19, 0x02, 0x88}), servicestest::DataOf(rig_.link.sent.back()));
    // The flag swaps the last request byte, 88 for 04, while the rest of the request stays the
    // same.
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesMode19ISO14229(rig_.system, &list_, true));
    EXPECT_EQ((Bytes{0x19, 0x02, 0x04}), servicestest::DataOf(rig_.link.sent.back()));
}

TEST_F(DtcServiceTest, GmlanRawFramesFromMixedModeAddresses) {
    LogCapture log(3);
    // Frames from 0x5E8 are accepted because of this entry, yet their codes are listed under
    // 0x7E8, as the expected texts show.
    rig_.system->AddMixedModeAddress(0x5E8);
    rig_.link.protocol = kProtocolObdiiIso15765_11Bit500;
    // Builds a reply carrying the flag that the GMLAN read looks for; a reply without it is passed
    // over even when its address is right.
    auto frame = [&](uint32_t ecu, Bytes data) {
        ObdiiMessage m = rig_.link.Reply(ecu, data);
        m.SetFlag(ObdiiDtcService::kRawCanFrameFlag);
        return m;
    };
    // Captures by reference, which holds because the responder is replaced before the test body,
    // and with it the frame helper, ends. The ignored frames carry codes too, so a missing check
    // on address or flag would show up as an extra entry or a wrong log count.
    rig_.link.responder = [&](const Bytes&) {
        ObdiiMessage plain = rig_.link.Reply(0x5E8, {0x81, 0x04, 0x20, 0x00, 0x00});
        return std::vector<ObdiiMessage>{
            frame(0x5E8, {0x81, 0x03, 0x01, 0x00, 0x12}),
            frame(0x5E9, {0x81, 0x01, 0x71, 0x00, 0x12}),  // not a mixed-mode address
            plain,                                         // not a raw frame
            frame(0x5E8, {0x81, 0x01, 0x71, 0x00, 0x12}),
            frame(0x5E8, {0x81, 0x00, 0x00, 0x00, 0xFF}),
            frame(0x5E8, {0x81, 0x04, 0x21, 0x00, 0x12}),  // after the end
        };
    };
    // The frame with code 00 00 ends the report of 0x5E8. P0421 comes after it and must not be
    // listed.
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesGMLAN(rig_.system, &list_, 0x12));
    EXPECT_EQ((std::vector<std::string>{"P0301@7E8", "P0171@7E8"}), Listed(list_));
    ASSERT_EQ(1u, rig_.link.sent.size());
    // The leading 03 counts the three bytes behind it, as a raw CAN frame has to carry its own
    // length. The last byte is the mask passed by the caller.
    EXPECT_EQ((Bytes{0x03, 0xA9, 0x81, 0x12}), servicestest::DataOf(rig_.link.sent[0]));
    EXPECT_EQ(ObdiiDtcService::kRawCanFrameFlag, rig_.link.sent[0].GetFlag());
    // The two are the frame from 0x5E9 and the unflagged one from 0x5E8. The frame behind the end
    // marker is not among them.
    EXPECT_EQ(2u, log.Count("ReadTroubleCodesGMLAN() Ignoring OBD-II message from ECU"));
    EXPECT_TRUE(log.Has("ReadTroubleCodesGMLAN() ECU $5E8 is done reporting DTCs!\n"));

    // Silence: the read ends after its first 500 ms.
    list_.Clear();
    rig_.link.responder = nullptr;
    // The frame after the end marker may still be waiting from the first read; left in place, it
    // would break the silence this part needs.
    rig_.link.pending.clear();
    const int64_t start = servicestest::Now();
    // Silence is a success with an empty list here, whereas the Mode 03 scan reports
    // kObdiiNoResponse for it.
    EXPECT_EQ(kObdiiSuccess, Service().ReadTroubleCodesGMLAN(rig_.system, &list_, 0x40));
    EXPECT_GE(servicestest::Now() - start, 500);
    // The upper bound shows that the read gives up after one quiet wait instead of starting
    // another of the same length.
    EXPECT_LT(servicestest::Now() - start, 1000);
    EXPECT_EQ(0u, list_.GetCount());
}

}  // namespace
