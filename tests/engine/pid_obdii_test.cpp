// Database PIDs on a fake vehicle link: the request of every request type, reading the field
// out of the response (freeze frames one byte later), the Mode $01 supported-PID bitmaps,
// normal and aggressive validation with several ECUs, and the validation XML round trip
// through the parameter set.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "engine/obdii_database_pid.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_parameter_set.h"
#include "engine/core/obdii_protocol.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/pid_fake_vehicle_link.h"

namespace {

using pidtest::DataOf;
using pidtest::EcuAnswer;
using pidtest::FakeVehicleLink;
typedef std::vector<uint8_t> Bytes;

// Addresses the fake answers come from. Physical requests in these tests go to 0x7E0, whose
// answers come from 0x7E8 under ISO 15765-4.
const uint32_t kPidObdiiEngine = 0x7E8;
const uint32_t kGearbox = 0x7E9;

// Each test gets its own context, fake link and clock, so cached bitmaps and recorded requests
// never carry over between tests. PIDs are raw pointers held in owned_ until a test gives them to
// a parameter set.
class PidObdiiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two objects are tied in both directions: the link gets the context, and the context
        // gets the link that its PIDs will send through.
        link_.SetContext(&context_);
        context_.SetInterface(&link_);
    }
    // Members are destroyed in reverse order of declaration, so link_ goes before context_.
    // Detaching it here keeps the context from holding a pointer to a link that is gone.
    void TearDown() override { context_.SetInterface(nullptr); }

    // An SAE J1979 PID over a 16-bit field at the first data byte, like engine speed.
    ObdiiPidObdii* J1979Pid(const char* id, int32_t pid) {
        auto* p = new ObdiiPidObdii(&context_);
        p->SetUniqueId(id);
        p->SetParameterType(150);
        p->SetRequestType(ObdiiPid::kRequestJ1979);
        p->SetParameterId(pid);
        p->SetFunctional(true);
        // Byte 0, bit 7 and length 16 select the first two data bytes, high byte first: 0x1A 0xF8
        // reads as 0x1AF8, which is 6904. No scaling is set here, so the scanned value equals the
        // raw number.
        p->SetStartByte(0);
        p->SetStartBit(7);
        p->SetBitLength(16);
        p->SetDataType(ObdiiPid::kDataTypeUnm);
        IntArray protocols;
        AddProtocolsFromCode(kProtocolAllObdii, protocols);
        p->SetProtocolSet(protocols);
        // The fixture deletes every PID made here. A test that hands PIDs to a parameter set must
        // clear owned_, or they are deleted twice.
        owned_.push_back(p);
        return p;
    }
    // Answers Mode $01 from two ECUs: both list PID $0C, the engine also $01 and $20 and says
    // the $20 range exists.
    void TwoEcuVehicle() {
        link_.responder = [](const Bytes& request) -> std::vector<ObdiiMessage> {
            // In the engine's bitmap, 0xBE has the bit for $01, 0x1F the bit for $0C, and the last
            // bit of 0x13 stands for $20, which also announces the next range. The gearbox sets
            // only 0x10 in the second byte, which is $0C.
            if (request == Bytes{0x01, 0x00})
                return {EcuAnswer(kPidObdiiEngine, {0x41, 0x00, 0xBE, 0x1F, 0xA8, 0x13}),
                        EcuAnswer(kGearbox, {0x41, 0x00, 0x00, 0x10, 0x00, 0x00})};
            // 0x80 lists $21 alone. The last bit of the fourth byte is clear, so the chain of
            // bitmap requests ends here.
            if (request == Bytes{0x01, 0x20})
                return {EcuAnswer(kPidObdiiEngine, {0x41, 0x20, 0x80, 0x00, 0x00, 0x00})};
            if (request == Bytes{0x01, 0x0C})
                return {EcuAnswer(kPidObdiiEngine, {0x41, 0x0C, 0x1A, 0xF8}),
                        EcuAnswer(kGearbox, {0x41, 0x0C, 0x0F, 0xA0})};
            // An empty list means that no ECU answers this request.
            return {};
        };
    }
    // The expectation is non-fatal, because a fatal assertion cannot be used in a function that
    // returns a value. With no entry for the ECU, the test is marked failed and goes on with
    // whatever raw then holds.
    uint32_t RawOf(const ObdiiPid& pid, uint32_t ecu) {
        ObdiiRawValue raw;
        EXPECT_TRUE(pid.GetValidEcuRawValue(ecu, &raw));
        return raw.GetBytesAsUint32();
    }

    // Declared first, so the fake clock exists before the context and the link are built and
    // outlives both.
    pidtest::FakeClock clock_;
    ObdiiLibraryContext context_;
    FakeVehicleLink link_;
    std::vector<ObdiiPidObdii*> owned_;

public:
    // The body runs before any member is destroyed, so the PIDs are deleted while the context they
    // were built with still exists.
    ~PidObdiiTest() override {
        for (ObdiiPidObdii* p : owned_) delete p;
    }
};

// ---- Requests ----

TEST_F(PidObdiiTest, RequestTable) {
    struct Case {
        const char* what;
        uint32_t requestType;
        int32_t parameterId;
        Bytes data;
        int32_t messageType;
        uint32_t ecu;
        uint32_t fieldOffset;  // first data byte of the field for START_BYTE 1
    };
    // The offset is the length of the response header plus START_BYTE 1. A J1979 answer starts 41
    // 0C, so the field is at 2 + 1 = 3; a Mode $22 answer starts 62 19 40, giving 3 + 1 = 4. The
    // extra 01 of the third request does not move the field. In the Mode $2A row only the low byte
    // of 0x1F05 reaches the request.
    const Case cases[] = {
        {"J1979", ObdiiPid::kRequestJ1979, 0x0C, {0x01, 0x0C}, ObdiiMessage::kTypeFunctional, 0, 3},
        {"Mode $22",
         ObdiiPid::kRequestMode22,
         0x1940,
         {0x22, 0x19, 0x40},
         ObdiiMessage::kTypePhysical,
         0x7E0,
         4},
        {"$22_xx_01",
         ObdiiPid::kRequestMode22Sub01,
         0x1940,
         {0x22, 0x19, 0x40, 0x01},
         ObdiiMessage::kTypePhysical,
         0x7E0,
         4},
        {"Mode $2A",
         ObdiiPid::kRequestMode2A,
         0x1F05,
         {0x2A, 0x01, 0x05},
         ObdiiMessage::kTypePhysical,
         0x7E0,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObdiiPidObdii* pid = J1979Pid("T", c.parameterId);
        pid->SetRequestType(c.requestType);
        // Set for every row, yet the J1979 row expects ECU 0: a functional request does not take
        // the target address. J1979Pid also leaves the functional flag on for every row, so the
        // expected physical type comes from the request type and not from that flag.
        pid->SetTargetAddress(0x7E0);
        pid->SetStartByte(1);
        ObdiiMessage request;
        ASSERT_EQ(kObdiiSuccess, pid->BuildRequest(&request));
        EXPECT_EQ(c.data, DataOf(request));
        EXPECT_EQ(c.messageType, request.GetMessageType());
        EXPECT_EQ(c.ecu, request.GetEcuAddress());
        EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, request.GetProtocol());
        EXPECT_TRUE(request.GetValidProtocols().Equals(pid->ProtocolSet()));
        uint32_t offset = 0;
        ASSERT_TRUE(pid->GetFieldOffset(&offset));
        EXPECT_EQ(c.fieldOffset, offset);
    }
}

TEST_F(PidObdiiTest, AnUnknownRequestTypeFailsEveryStepWith13) {
    ObdiiPidObdii* pid = J1979Pid("T", 1);
    pid->SetRequestType(0x99);
    ObdiiMessage message;
    LogCapture log(3);
    EXPECT_EQ(kObdiiNotImplemented, pid->BuildRequest(&message));
    EXPECT_EQ(kObdiiNotImplemented, pid->SendRequest());
    EXPECT_EQ(kObdiiNotImplemented, pid->ReceiveResponseMessage(message, &message, true));
    EXPECT_EQ(kObdiiNotImplemented,
              pid->ExtractRawValueFromResponse(EcuAnswer(kPidObdiiEngine, {0x41, 0x01, 0x00})));
    EXPECT_EQ(kObdiiNotImplemented, pid->AggressiveValidation(false));
    EXPECT_TRUE(log.Has("PID T: Failed to generate request message."));
    // The request type is rejected before anything reaches the link, even by SendRequest and the
    // validation.
    EXPECT_TRUE(link_.sent.empty());
}

TEST_F(PidObdiiTest, RequestProtocolIsTheCurrentOneWhenThePidHasItsType) {
    ObdiiPidObdii* pid = J1979Pid("T", 0x0C);
    // Neither entry is the link's current protocol, 11-bit CAN at 500. The 250 entry only shares
    // its type, and that is enough for the request to go out on the current protocol.
    IntArray set;
    set.Add(static_cast<int32_t>(kProtocolObdiiJ1850Vpw));
    set.Add(static_cast<int32_t>(kProtocolObdiiIso15765_11Bit250));
    pid->SetProtocolSet(set);
    ObdiiMessage request;
    ASSERT_EQ(kObdiiSuccess, pid->BuildRequest(&request));
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, request.GetProtocol());  // same type as 250
    // The set has no PWM entry, so no type matches and the request falls back to the first entry
    // of the set. Order in the set therefore matters.
    link_.protocol = kProtocolObdiiJ1850Pwm;
    ASSERT_EQ(kObdiiSuccess, pid->BuildRequest(&request));
    EXPECT_EQ(kProtocolObdiiJ1850Vpw, request.GetProtocol());  // the set's first
}

TEST_F(PidObdiiTest, SynchronousScanReadsTheFieldAndFreezeFramesOneByteLater) {
    link_.responder = [](const Bytes& request) -> std::vector<ObdiiMessage> {
        if (request == Bytes{0x01, 0x0C})
            return {EcuAnswer(kPidObdiiEngine, {0x41, 0x0C, 0x1A, 0xF8})};
        // A Mode $02 request carries a frame number after the PID, and the answer repeats it. That
        // moves the field from offset 2 to offset 3, where 0x0F 0xA0 reads as 4000. Reading at
        // offset 2 would give 0x000F, which is 15.
        if (request == Bytes{0x02, 0x0C, 0x00})
            return {EcuAnswer(kPidObdiiEngine, {0x42, 0x0C, 0x00, 0x0F, 0xA0})};
        return {};
    };
    ObdiiPidObdii* rpm = J1979Pid("SAE.RPM", 0x0C);
    ASSERT_EQ(kObdiiSuccess, rpm->ScanValue(false, 0));
    EXPECT_EQ(6904.0, rpm->PidValue().EnglishValue);
    ASSERT_EQ(kObdiiSuccess, rpm->ScanValue(true, 0));
    EXPECT_EQ(4000.0, rpm->PidValue().EnglishValue);
    EXPECT_EQ((std::vector<Bytes>{{0x01, 0x0C}, {0x02, 0x0C, 0x00}}), link_.SentData());
    // The freeze frame state lasts only for the scan that asked for it. If it stayed set, later
    // live reads would look one byte too far.
    EXPECT_FALSE(rpm->IsFreezeFrameScan());
}

TEST_F(PidObdiiTest, SendingTellsTheInterfaceHowManyAnswersToExpect) {
    TwoEcuVehicle();
    ObdiiPidObdii* rpm = J1979Pid("SAE.RPM", 0x0C);
    ASSERT_EQ(kObdiiSuccess, rpm->SendRequest());
    rpm->AddValidEcu(kPidObdiiEngine);
    rpm->AddValidEcu(kGearbox);
    ASSERT_EQ(kObdiiSuccess, rpm->SendRequest());
    ObdiiMessage request;
    ASSERT_EQ(kObdiiSuccess, rpm->BuildRequest(&request));
    ASSERT_EQ(kObdiiSuccess, rpm->SendRequestMessage(&request, true));
    // With no validated ECU the count is unknown, so -1 is passed. With two validated ECUs
    // SendRequest passes 2. SendRequestMessage called with true passes -1 although the same two
    // ECUs are still on the list.
    EXPECT_EQ((std::vector<int32_t>{-1, 2, -1}), link_.expected_counts);
    link_.send_result = false;
    EXPECT_EQ(kObdiiCommunicationError, rpm->SendRequest());
}

TEST_F(PidObdiiTest, ReceiveAndExtractPollsWithoutWaiting) {
    ObdiiPidObdii* rpm = J1979Pid("SAE.RPM", 0x0C);
    ASSERT_EQ(kObdiiSuccess, rpm->SendRequest());  // nobody answers
    const int64_t before = pidtest::Now();
    EXPECT_EQ(kObdiiMoreProcessing, rpm->ReceiveAndExtract());
    // The fake clock moves only while the link waits: a poll, not the response time-out.
    EXPECT_LT(pidtest::Now() - before, 10);

    // 0x7F marks a negative answer and 0x01 names the refused mode. It is reported with its own
    // code, distinct from the one for nothing having arrived yet.
    link_.pending.push_back(EcuAnswer(kPidObdiiEngine, {0x7F, 0x01, 0x12}));
    EXPECT_EQ(kObdiiGeneralResponse, rpm->ReceiveAndExtract());
    // No new request is sent in between: a negative answer does not stop the next poll from taking
    // a later positive one.
    link_.pending.push_back(EcuAnswer(kPidObdiiEngine, {0x41, 0x0C, 0x01, 0x02}));
    EXPECT_EQ(kObdiiSuccess, rpm->ReceiveAndExtract());
    EXPECT_EQ(0x0102u, rpm->RawValue().GetBytesAsUint32());
}

// ---- Supported-PID bitmaps ----

TEST(BitmapPositionTest, RangeByteDataByteAndMask) {
    struct Case {
        uint32_t pid, range, byte;
        uint8_t mask;
    };
    // The byte index counts from the start of the message, after the two header bytes. For $0C,
    // 0x0C - 1 = 11, so the byte is 2 + 11 / 8 = 3 and the mask is 0x80 >> (11 % 8) = 0x10. A
    // multiple of 0x20 is the last bit of the range before it: $20 is in range $00, and $21 opens
    // range $20.
    const Case cases[] = {
        {0x01, 0x00, 2, 0x80}, {0x08, 0x00, 2, 0x01}, {0x0C, 0x00, 3, 0x10},
        {0x20, 0x00, 5, 0x01}, {0x21, 0x20, 2, 0x80}, {0xE0, 0xC0, 5, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        const ObdiiBitmapPosition position = ObdiiGetBitmapPosition(c.pid);
        EXPECT_EQ(c.range, position.rangeByte);
        EXPECT_EQ(c.byte, position.dataByte);
        EXPECT_EQ(c.mask, position.mask);
    }
    const ObdiiMessage bitmap = EcuAnswer(kPidObdiiEngine, {0x41, 0x00, 0xBE, 0x1F, 0xA8, 0x13});
    EXPECT_TRUE(ObdiiBitmapListsPid(bitmap, 0x01));   // 0xBE bit 7
    EXPECT_FALSE(ObdiiBitmapListsPid(bitmap, 0x02));  // 0xBE bit 6
    EXPECT_TRUE(ObdiiBitmapListsPid(bitmap, 0x20));   // 0x13 bit 0
    EXPECT_FALSE(ObdiiBitmapListsPid(bitmap, 0x21));  // another range
}

TEST_F(PidObdiiTest, BitmapWithDataByteDBit0AsksForTheNextRange) {
    TwoEcuVehicle();
    ObdiiPidObdii* pid = J1979Pid("T", 0x01);
    LogCapture log(3);
    ASSERT_EQ(kObdiiSuccess, pid->RequestSupportedPids());
    EXPECT_EQ((std::vector<Bytes>{{0x01, 0x00}, {0x01, 0x20}}), link_.SentData());
    // Two ECUs answered the first bitmap request and one answered the second; the context keeps
    // every answer.
    EXPECT_EQ(3u, context_.GetResponseList()->GetCount());
    EXPECT_TRUE(log.Has("Data byte D bit 0 is set, so keep going..."));
    EXPECT_TRUE(log.Has("Data byte D bit 0 is not set, we're done!"));

    struct Case {
        int32_t pid;
        ObdiiResultCode result;
    };
    // 0 is success and 402 means not listed. $02 falls on bit 6 of 0xBE, which is clear. $21 and
    // $22 are looked up in the second bitmap, whose first byte 0x80 lists $21 only.
    const Case cases[] = {{0x01, 0}, {0x02, 402}, {0x0C, 0}, {0x20, 0}, {0x21, 0}, {0x22, 402}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid);
        pid->SetParameterId(c.pid);
        EXPECT_EQ(c.result, pid->IsPidSupportedThroughMode01Pid00());
    }
    EXPECT_EQ(2u, link_.sent.size());  // the bitmaps are asked for once

    // Both bitmaps for range $00 set this bit, so both ECUs are returned, in the order their
    // answers arrived.
    pid->SetParameterId(0x0C);
    const IntArray ecus = pid->GetEcusSupportingThisPidThroughMode01Pid00();
    ASSERT_EQ(2u, ecus.Count());
    EXPECT_EQ(static_cast<int32_t>(kPidObdiiEngine), *ecus.ItemPtr(0));
    EXPECT_EQ(static_cast<int32_t>(kGearbox), *ecus.ItemPtr(1));
}

TEST_F(PidObdiiTest, BitmapRequestsTryThreeTimes) {
    ObdiiPidObdii* pid = J1979Pid("T", 0x01);
    EXPECT_EQ(kObdiiNoResponse, pid->RequestSupportedPids());  // silent vehicle
    EXPECT_EQ(3u, link_.sent.size());
    // With no bitmap at all the result is no response and not 402, so a silent vehicle can be told
    // from one that does not list the PID.
    EXPECT_EQ(kObdiiNoResponse, pid->IsPidSupportedThroughMode01Pid00());
    // A send that fails gives a different code from a send nobody answers, and neither leaves an
    // entry in the response list.
    link_.send_result = false;
    EXPECT_EQ(kObdiiCommunicationError, pid->RequestSupportedPids());
    EXPECT_EQ(0u, context_.GetResponseList()->GetCount());
}

// ---- Validation ----

TEST_F(PidObdiiTest, TwoEcusEachKeepTheirOwnRawValueAndValidationStopsWhenBothAnswered) {
    TwoEcuVehicle();
    ObdiiPidObdii* rpm = J1979Pid("SAE.RPM", 0x0C);
    rpm->SetValidationMode(ObdiiPid::kValidationNormal);
    // The bitmaps are fetched before the clock is read, so the time measured below covers only the
    // validation.
    ASSERT_EQ(kObdiiSuccess, rpm->RequestSupportedPids());
    const int64_t before = pidtest::Now();
    LogCapture log(3);
    EXPECT_EQ(kObdiiSuccess, rpm->PrimaryValidate());
    // On the fake clock: it did not wait out the response time-out.
    EXPECT_LT(pidtest::Now() - before, 300);
    ASSERT_EQ(2u, rpm->GetValidEcuCount());
    EXPECT_EQ(0x1AF8u, RawOf(*rpm, kPidObdiiEngine));
    EXPECT_EQ(0x0FA0u, RawOf(*rpm, kGearbox));
    EXPECT_TRUE(rpm->IsSupported());
    // Normal validation first checks the bitmaps and, once the PID is listed, goes on through
    // aggressive validation, which is why a normal run logs this line.
    EXPECT_TRUE(log.Has("PID SAE.RPM is (supposedly) supported. Trying aggressive validation"));
    EXPECT_TRUE(log.Has("PID SAE.RPM is supported so far."));
    EXPECT_EQ(Bytes({0x01, 0x0C}), DataOf(link_.sent.back()));
    EXPECT_EQ(-1, link_.expected_counts.back());  // validation sends without the hint
}

TEST_F(PidObdiiTest, ValidationSendsNoAnswerCountHowEverManyEcusAreListed) {
    // Engine ECUs 7E8 ... answering the bitmap request; each lists PID $0C. A count would let
    // the adaptor stop listening before a later ECU's answer.
    struct Case {
        int listing;      // ECUs whose bitmap lists the PID
        bool aggressive;  // validation without the Mode $01 list
    };
    const Case cases[] = {{1, false},  {2, false}, {15, false},
                          {16, false}, {0, false},  // not listed: no request is sent at all
                          {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listing << (c.aggressive ? " aggressive" : ""));
        // Bitmaps are cached in the shared context. Without this, a case would reuse the list of
        // ECUs from the case before it and send no bitmap request.
        context_.GetResponseList()->Clear();
        link_.sent.clear();
        link_.expected_counts.clear();
        const int listing = c.listing;
        link_.responder = [listing](const Bytes& request) -> std::vector<ObdiiMessage> {
            std::vector<ObdiiMessage> out;
            // At least one ECU answers even when none lists the PID. Case 0 thus gets a bitmap
            // with the bit clear, which is a different situation from a silent vehicle.
            for (int i = 0; i < std::max(listing, 1); ++i) {
                // Addresses run upwards from 0x7E8, so 16 ECUs end at 0x7F7.
                const uint32_t ecu = kPidObdiiEngine + static_cast<uint32_t>(i);
                if (request == Bytes{0x01, 0x00})
                    out.push_back(EcuAnswer(ecu, {0x41, 0x00, 0x00,
                                                  static_cast<uint8_t>(listing ? 0x10 : 0), 0, 0}));
                if (request == Bytes{0x01, 0x0C})
                    out.push_back(EcuAnswer(ecu, {0x41, 0x0C, 0x1A, static_cast<uint8_t>(i)}));
            }
            return out;
        };
        ObdiiPidObdii* rpm = J1979Pid("SAE.RPM", 0x0C);
        rpm->SetValidationMode(c.aggressive ? ObdiiPid::kValidationAggressive
                                            : ObdiiPid::kValidationNormal);
        EXPECT_EQ(kObdiiSuccess, rpm->PrimaryValidate());
        // An unlisted PID still validates with success; the empty ECU list is what shows that it
        // is unsupported.
        if (c.listing == 0) {
            EXPECT_EQ((std::vector<Bytes>{{0x01, 0x00}}), link_.SentData());
            EXPECT_EQ(0u, rpm->GetValidEcuCount());
            continue;
        }
        ASSERT_FALSE(link_.sent.empty());
        EXPECT_EQ(Bytes({0x01, 0x0C}), DataOf(link_.sent.back()));
        EXPECT_EQ(-1, link_.expected_counts.back());
        EXPECT_EQ(static_cast<uint32_t>(c.listing), rpm->GetValidEcuCount());
        // The link itself must also be left without a count after the validation, so none carries
        // over to the next request.
        EXPECT_EQ(-1, link_.GetExpectedResponseCount());
    }
}

TEST_F(PidObdiiTest, AnswersReceivedTogetherInAWaitAsLongAsTheTimeOutAllCount) {
    // Both ECUs' answers come in one receive that took the whole response time-out.
    for (bool aggressive : {false, true}) {
        SCOPED_TRACE(aggressive ? "aggressive" : "normal");
        TwoEcuVehicle();
        // The delay uses up the whole time-out before the first answer is handled. A validation
        // that checked the time before going through what it had already received would lose the
        // gearbox's answer.
        link_.batch = true;
        link_.answer_delay_ms = 300;
        ObdiiPidObdii* rpm = J1979Pid(aggressive ? "SAE.RPM2" : "SAE.RPM", 0x0C);
        rpm->SetValidationMode(aggressive ? ObdiiPid::kValidationAggressive
                                          : ObdiiPid::kValidationNormal);
        EXPECT_EQ(kObdiiSuccess, rpm->PrimaryValidate());
        ASSERT_EQ(2u, rpm->GetValidEcuCount());
        EXPECT_EQ(0x1AF8u, RawOf(*rpm, kPidObdiiEngine));
        EXPECT_EQ(0x0FA0u, RawOf(*rpm, kGearbox));
    }
}

// Without the bitmaps the number of ECUs that will answer is unknown. Two answers therefore cannot
// end the wait early, as they do in normal validation.
TEST_F(PidObdiiTest, AggressiveValidationWithoutTheListListensUntilTheTimeOut) {
    TwoEcuVehicle();
    ObdiiPidObdii* rpm = J1979Pid("SAE.RPM", 0x0C);
    rpm->SetValidationMode(ObdiiPid::kValidationAggressive);
    const int64_t before = pidtest::Now();
    EXPECT_EQ(kObdiiSuccess, rpm->PrimaryValidate());
    EXPECT_GE(pidtest::Now() - before, 300);
    EXPECT_EQ(2u, rpm->GetValidEcuCount());
    EXPECT_EQ((std::vector<Bytes>{{0x01, 0x0C}}), link_.SentData());  // no bitmaps asked for
}

TEST_F(PidObdiiTest, NormalValidationOfAnUnlistedPidClearsTheList) {
    TwoEcuVehicle();
    ObdiiPidObdii* pid = J1979Pid("SAE.PID02", 0x02);
    pid->AddValidEcu(kPidObdiiEngine);  // from an earlier validation
    pid->SetValidationMode(ObdiiPid::kValidationNormal);
    // Success says that the validation was carried out, not that the PID is supported. The ECU
    // left from before is removed even though the PID itself was never requested.
    EXPECT_EQ(kObdiiSuccess, pid->PrimaryValidate());
    EXPECT_EQ(0u, pid->GetValidEcuCount());
    EXPECT_FALSE(pid->IsSupported());
    // The second byte of each request is the PID. Only the bitmap requests $00 and $20 may have
    // gone out.
    for (const Bytes& sent : link_.SentData()) EXPECT_NE(0x02, sent[1]);
}

TEST_F(PidObdiiTest, APhysicalPidWithANegativeAnswerIsNotSupportedAfterOneReceive) {
    link_.responder = [](const Bytes&) -> std::vector<ObdiiMessage> {
        // The refusal comes first and a positive answer to the same request is queued behind it,
        // so reading on after the refusal would wrongly make the PID supported.
        return {EcuAnswer(kPidObdiiEngine, {0x7F, 0x22, 0x31}),
                EcuAnswer(kPidObdiiEngine, {0x62, 0x19, 0x40, 1})};
    };
    ObdiiPidObdii* pid = J1979Pid("MFG.X", 0x1940);
    pid->SetRequestType(ObdiiPid::kRequestMode22);
    pid->SetTargetAddress(0x7E0);
    // A physical request addresses one ECU, so its first answer settles the matter. Functional
    // validation keeps listening for further ECUs.
    pid->SetFunctional(false);
    pid->SetValidationMode(ObdiiPid::kValidationNormal);  // not J1979: straight to aggressive
    LogCapture log(3);
    EXPECT_EQ(kObdiiNoResponse, pid->PrimaryValidate());
    EXPECT_EQ(0u, pid->GetValidEcuCount());
    EXPECT_EQ(1u, link_.pending.size());  // the second answer was never read
    EXPECT_TRUE(log.Has("PID MFG.X is not supported."));
    EXPECT_EQ((std::vector<Bytes>{{0x22, 0x19, 0x40}}), link_.SentData());
}

TEST_F(PidObdiiTest, AFailedSendKeepsTheEarlierValidation) {
    ObdiiPidObdii* pid = J1979Pid("SAE.RPM", 0x0C);
    pid->AddValidEcu(kPidObdiiEngine);
    link_.send_result = false;
    // The list from the earlier validation is kept when the request cannot be sent, so a broken
    // link does not turn a supported PID into an unsupported one. The call still reports success.
    EXPECT_EQ(kObdiiSuccess, pid->AggressiveValidation(false));
    EXPECT_EQ(1u, pid->GetValidEcuCount());
    // An unknown mode and the unset mode are both refused, so a caller must choose a mode before
    // PrimaryValidate.
    pid->SetValidationMode(7);
    EXPECT_EQ(kObdiiUnsupportedValidationMode, pid->PrimaryValidate());
    pid->SetValidationMode(ObdiiPid::kValidationNotSet);
    EXPECT_EQ(kObdiiUnsupportedValidationMode, pid->PrimaryValidate());
}

// ---- Validation XML ----

// "id: addr addr ..." for every child of the element.
std::set<std::string> Describe(XmlElementHandle element) {
    std::set<std::string> out;
    for (uint32_t i = 0; i < XmlCountChildElements(element); ++i) {
        // Each text result lives only until the next call: copy it at once.
        XmlElementHandle pid = XmlGetChildElement(element, i);
        std::string line = XmlGetElementName(pid);
        line += " ";
        line += XmlGetAttribute(pid, "id");
        line += ":";
        for (uint32_t j = 0; j < XmlCountChildElements(pid); ++j) {
            XmlElementHandle ecu = XmlGetChildElement(pid, j);
            line += " ";
            line += XmlGetElementName(ecu);
            line += "=";
            line += XmlGetAttribute(ecu, "addr");
        }
        out.insert(line);
    }
    return out;
}

TEST_F(PidObdiiTest, ValidationXmlRoundTripKeepsUnknownPidsAndDropsUnvalidatedOnes) {
    TwoEcuVehicle();
    ObdiiParameterSet saved(&context_);
    ObdiiPidObdii* rpm = J1979Pid("SAE.RPM", 0x0C);
    ObdiiPidObdii* unvalidated = J1979Pid("SAE.MAF", 0x10);
    ObdiiPidObdii* speed = J1979Pid("SAE.VSS", 0x0D);
    // Cleared before the sets take the pointers, so that no path leads to a double delete. If the
    // assertion below ends the test early, the PIDs leak instead.
    owned_.clear();  // the sets own them from here
    rpm->SetValidationMode(ObdiiPid::kValidationAggressive);
    ASSERT_EQ(kObdiiSuccess, rpm->PrimaryValidate());
    // Added by hand, without a request, to show that an address is written as lowercase hex
    // without a prefix: 0xABC becomes "abc".
    speed->AddValidEcu(0xABC);
    saved.AddParameter(rpm);
    saved.AddParameter(unvalidated);
    saved.AddParameter(speed);

    XmlDocumentHandle document = XmlNewDocument();
    XmlElementHandle settings = XmlCreateRootElement(document, "pid_settings");
    // The element names a PID that is not in the set. Writing must leave it alone, as the set
    // cannot tell whether its entry is still valid.
    XmlElementHandle unknown = XmlAddChildElement(settings, "pid");
    XmlSetAttribute(unknown, "id", "OTHER.PID");
    XmlSetAttribute(XmlAddChildElement(unknown, "ecu"), "addr", "7e0");
    // This one names a PID that is in the set but has no valid ECU, so writing must remove the old
    // entry.
    XmlElementHandle stale = XmlAddChildElement(settings, "pid");
    XmlSetAttribute(stale, "id", "SAE.MAF");
    XmlSetAttribute(XmlAddChildElement(stale, "ecu"), "addr", "7e8");
    saved.WriteValidationXml(settings);
    EXPECT_EQ((std::set<std::string>{"pid OTHER.PID: ecu=7e0", "pid SAE.RPM: ecu=7e8 ecu=7e9",
                                     "pid SAE.VSS: ecu=abc"}),
              Describe(settings));
    // The set used above hides element order, so this checks separately that the unknown element
    // keeps its place at the front.
    EXPECT_STREQ("OTHER.PID", XmlGetAttribute(XmlGetChildElement(settings, 0), "id"));
    BaseString text;
    ASSERT_TRUE(SaveXmlDocumentToText(text, document));
    XmlDeleteDocument(document);

    // Loaded into a fresh set: the same ECUs, each with an empty raw value.
    ObdiiParameterSet loaded(&context_);
    ObdiiPidObdii* rpm2 = J1979Pid("SAE.RPM", 0x0C);
    ObdiiPidObdii* maf2 = J1979Pid("SAE.MAF", 0x10);
    ObdiiPidObdii* speed2 = J1979Pid("SAE.VSS", 0x0D);
    owned_.clear();
    maf2->AddValidEcu(0x7E8);  // stale: the document does not name it any more
    loaded.AddParameter(rpm2);
    loaded.AddParameter(maf2);
    loaded.AddParameter(speed2);
    document = LoadXmlDocumentFromText(text);
    ASSERT_NE(nullptr, document);
    // Reading replaces the ECU list of each PID in the set, including one the document does not
    // mention: SAE.MAF loses its 0x7E8. SAE.RPM gets 7e8 and 7e9 in document order.
    loaded.ReadValidationXml(XmlGetRootElement(document));
    // The PIDs hold the addresses as numbers by now, so the document can go before the checks.
    XmlDeleteDocument(document);
    ASSERT_EQ(2u, rpm2->GetValidEcuCount());
    EXPECT_EQ(kPidObdiiEngine, rpm2->GetValidEcuAddress(0));
    EXPECT_EQ(kGearbox, rpm2->GetValidEcuAddress(1));
    ObdiiRawValue raw;
    ASSERT_TRUE(rpm2->GetValidEcuRawValue(kPidObdiiEngine, &raw));
    EXPECT_EQ(0u, raw.GetByteCount());
    EXPECT_EQ(0u, maf2->GetValidEcuCount());
    ASSERT_EQ(1u, speed2->GetValidEcuCount());
    EXPECT_EQ(0xABCu, speed2->GetValidEcuAddress(0));
}

TEST_F(PidObdiiTest, ReadingValidEcusTakesEcuChildrenInAnyCaseAndSkipsAddressZero) {
    ObdiiPidObdii* pid = J1979Pid("SAE.RPM", 0x0C);
    // Present beforehand to show that reading replaces the list and does not add to it: 0x123 must
    // be gone afterwards.
    pid->AddValidEcu(0x123);
    XmlDocumentHandle document = XmlNewDocument();
    XmlElementHandle element = XmlCreateRootElement(document, "pid");
    XmlSetAttribute(XmlAddChildElement(element, "ECU"), "addr", "7E8");
    // Address 0 names no ECU and is skipped without ending the read; the elements after it still
    // count.
    XmlSetAttribute(XmlAddChildElement(element, "ecu"), "addr", "0");
    // The address is valid but the element name is not "ecu" in any case, so 0x7E9 must not
    // appear.
    XmlSetAttribute(XmlAddChildElement(element, "module"), "addr", "7e9");
    // Addresses are read as hex even without a prefix or a letter digit: "10" gives 0x10, which is
    // 16.
    XmlSetAttribute(XmlAddChildElement(element, "Ecu"), "addr", "10");
    pid->ReadValidEcusXml(element);
    XmlDeleteDocument(document);
    ASSERT_EQ(2u, pid->GetValidEcuCount());
    EXPECT_EQ(0x7E8u, pid->GetValidEcuAddress(0));
    EXPECT_EQ(0x10u, pid->GetValidEcuAddress(1));
}

}  // namespace
