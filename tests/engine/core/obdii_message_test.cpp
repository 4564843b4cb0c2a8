/*
 * Checks ObdiiMessage, the messages derived from it and ObdiiMessageList along the life of a
 * message: building a request header, reading type and address out of a received header, matching
 * a response to its request, and extracting bit fields from the data. These four are driven by
 * tables whose rows name the case for the failure text. The first three open a LogCapture for each
 * row, since the logged alerts and refusals are part of the expected result. The later tests cover
 * buffer limits, resets, copies and the ownership rules of the list.
 */
#include "engine/core/obdii_message.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/core/log_capture.h"

namespace {

std::vector<uint8_t> Header(const ObdiiMessage& m) {
    return std::vector<uint8_t>(m.GetHeaderBytes(), m.GetHeaderBytes() + m.GetHeaderLength());
}

std::vector<uint8_t> RawBytes(const ObdiiRawValue& v) {
    std::vector<uint8_t> bytes;
    // Reads in stored order, so a value kept least significant byte first gives its lowest byte
    // first; 0x1AF8 comes out as F8 1A.
    for (uint32_t i = 0; i < v.GetByteCount(); ++i) bytes.push_back(v.GetByte(i));
    return bytes;
}

ObdiiMessage WithData(std::vector<uint8_t> data, ObdiiProtocolCode protocol = 0) {
    ObdiiMessage m;
    m.SetDataBytes(static_cast<uint32_t>(data.size()), data.data());
    m.SetProtocol(protocol);
    return m;
}

ObdiiMessage WithHeader(std::vector<uint8_t> header) {
    ObdiiMessage m;
    m.SetHeaderBytes(static_cast<uint32_t>(header.size()), header.data());
    return m;
}

const char kUnsupportedHeader[] =
    "Unsupported protocol type in GenerateRequestMessageHeaderBytes()\n";

// Request headers for every protocol type, functional and physical.
struct HeaderCase {
    const char* what;
    ObdiiProtocolCode protocol;
    int32_t messageType;
    // Appears in the header of rows built as physical; functional rows use the protocol's fixed
    // target instead, such as 0x7DF or 0x33.
    uint32_t ecu;
    uint32_t dataLength;
    bool built;
    std::vector<uint8_t> header;
};

// For ISO 14230 the low bits of the first byte carry the data length: 2 bytes give 0xC2, 7 give
// 0xC7, and 256 gives 0xC0 because nothing of it fits there. The Ford ISO 9141 rows fit length
// plus 3 in the high nibble: 2 gives 0x54, while 13 makes 16, which leaves 0x04. CAN headers are
// four bytes with the identifier in big-endian order, so 0x726 becomes 00 00 07 26. Type 0 is
// built like a physical message for VPW but refused for Ford ISO 9141.
const HeaderCase kHeaderCases[] = {
    {"VPW functional", kProtocolObdiiJ1850Vpw, 1, 0x10, 2, true, {0x68, 0x6A, 0xF1}},
    {"VPW physical", kProtocolObdiiJ1850Vpw, 2, 0x10, 2, true, {0x6C, 0x10, 0xF1}},
    {"VPW type 0 is physical", kProtocolJ1850Vpw, 0, 0x1A, 2, true, {0x6C, 0x1A, 0xF1}},
    {"ISO 9141 functional", kProtocolObdiiIso9141SlowInit, 1, 0x10, 2, true, {0x68, 0x6A, 0xF1}},
    {"ISO 9141 physical", kProtocolIso9141NoInit, 2, 0x11, 2, true, {0x6C, 0x11, 0xF1}},
    {"PWM functional", kProtocolObdiiJ1850Pwm, 1, 0x10, 2, true, {0x61, 0x6A, 0xF1}},
    {"PWM physical", kProtocolObdiiJ1850Pwm, 2, 0x10, 2, true, {0x64, 0x10, 0xF1}},
    {"ISO 14230 functional", kProtocolObdiiIso14230FastInit, 1, 0x10, 2, true, {0xC2, 0x33, 0xF1}},
    {"ISO 14230 physical", kProtocolObdiiIso14230SlowInit, 2, 0x10, 2, true, {0xC2, 0x10, 0xF1}},
    {"ISO 14230 length 7", kProtocolIso14230NoInit, 2, 0x10, 7, true, {0xC7, 0x10, 0xF1}},
    {"ISO 14230 length 256", kProtocolIso14230NoInit, 1, 0, 256, true, {0xC0, 0x33, 0xF1}},
    {"11-bit functional",
     kProtocolObdiiIso15765_11Bit500,
     1,
     0x7E0,
     2,
     true,
     {0x00, 0x00, 0x07, 0xDF}},
    {"11-bit physical",
     kProtocolObdiiIso15765_11Bit500,
     2,
     0x7E0,
     2,
     true,
     {0x00, 0x00, 0x07, 0xE0}},
    {"MS-CAN physical", kProtocolFordMsCan, 2, 0x726, 3, true, {0x00, 0x00, 0x07, 0x26}},
    {"29-bit functional",
     kProtocolObdiiIso15765_29Bit250,
     1,
     0x10,
     2,
     true,
     {0x18, 0xDB, 0x33, 0xF1}},
    {"29-bit physical",
     kProtocolObdiiIso15765_29Bit500,
     2,
     0x10,
     2,
     true,
     {0x18, 0xDA, 0x10, 0xF1}},
    {"Ford ISO 9141 physical", kProtocolFordIso9141, 2, 0x10, 2, true, {0x54, 0x10, 0xF1}},
    {"Ford ISO 9141 length 13", kProtocolFordIso9141, 2, 0x10, 13, true, {0x04, 0x10, 0xF1}},
    {"Ford ISO 9141 functional", kProtocolFordIso9141, 1, 0x10, 2, false, {}},
    {"Ford ISO 9141 type 0", kProtocolFordIso9141, 0, 0x10, 2, false, {}},
    {"Ford UBP", kProtocolFordUbp, 2, 0x10, 2, false, {}},
    {"no protocol", kProtocolNone, 1, 0x10, 2, false, {}},
};

TEST(GenerateRequestMessageHeaderBytes, HeaderOfEveryProtocolType) {
    for (const HeaderCase& c : kHeaderCases) {
        LogCapture capture(9);
        ObdiiMessage m;
        // Four stale bytes, more than the three of many headers, so a builder that only overwrote
        // would leave 0x44 behind; a refused build must end empty as well.
        m.SetHeaderBytes(4, reinterpret_cast<const uint8_t*>("\x11\x22\x33\x44"));  // cleared first
        m.SetMessageType(c.messageType);
        m.SetEcuAddress(c.ecu);
        // The data goes in before the header is built, because some headers encode the current
        // data length. The row with 256 bytes fills the buffer exactly.
        for (uint32_t i = 0; i < c.dataLength; ++i) m.AppendDataByte(static_cast<uint8_t>(i));
        EXPECT_EQ(c.built, m.GenerateRequestMessageHeaderBytes(c.protocol)) << c.what;
        EXPECT_EQ(c.header, Header(m)) << c.what;
        // Only the protocol types without headers log; a refused Ford ISO 9141 type does not.
        const bool unsupportedType = c.protocol == kProtocolFordUbp || c.protocol == kProtocolNone;
        if (unsupportedType) {
            ASSERT_EQ(1u, capture.Lines().size()) << c.what;
            EXPECT_EQ(3u, capture.Lines()[0].level);
            EXPECT_EQ(kUnsupportedHeader, capture.Lines()[0].text);
        } else {
            EXPECT_TRUE(capture.Lines().empty()) << c.what;
        }
    }
}

TEST(GenerateRequestMessageHeaderBytes, RefusalLineIsALevelThreeLine) {
    // The capture stops at level 2, so the build is refused as before but its level 3 line is
    // dropped.
    LogCapture capture(2);
    ObdiiPhysicalMessage m(0x10);
    EXPECT_FALSE(m.GenerateRequestMessageHeaderBytes(kProtocolFordUbp));
    EXPECT_TRUE(capture.Lines().empty());
}

// Message type and ECU address read from the header of a received message.
struct ReceivedCase {
    const char* what;
    ObdiiProtocolCode protocol;
    std::vector<uint8_t> header;
    int32_t messageType;
    uint32_t ecu;
    // Whether each of the two calls logs an alert because it has no rule for the protocol type;
    // the type or address is then expected to be 0.
    bool typeAlert;
    bool ecuAlert;
};

// With 11-bit identifiers the address is the whole header as a big-endian number, 00 00 07 E8
// giving 0x7E8. The short row has two bytes, 07 E8, and the zeroed rest of the buffer is read with
// them: 0x07E80000. With 29-bit identifiers the sender is the last byte, and the second one, 0xDA
// or 0xDB, gives the type. The three-byte headers have the sender in the third byte, except for
// Ford UBP, where neither type nor address is read. Plain VPW gets no type, although its address
// is still read.
const ReceivedCase kReceivedCases[] = {
    {"11-bit response",
     kProtocolObdiiIso15765_11Bit500,
     {0x00, 0x00, 0x07, 0xE8},
     2,
     0x7E8,
     false,
     false},
    {"11-bit functional",
     kProtocolObdiiIso15765_11Bit250,
     {0x00, 0x00, 0x07, 0xDF},
     1,
     0x7DF,
     false,
     false},
    {"11-bit without the flag",
     kProtocolFordMsCan,
     {0x00, 0x00, 0x07, 0x2E},
     2,
     0x72E,
     false,
     false},
    {"29-bit response",
     kProtocolObdiiIso15765_29Bit500,
     {0x18, 0xDA, 0xF1, 0x10},
     2,
     0x10,
     false,
     false},
    {"29-bit functional",
     kProtocolIso15765_29Bit125,
     {0x18, 0xDB, 0x33, 0xF1},
     1,
     0xF1,
     false,
     false},
    {"ISO 14230 response",
     kProtocolObdiiIso14230FastInit,
     {0x83, 0xF1, 0x10},
     2,
     0x10,
     false,
     false},
    {"ISO 14230 functional", kProtocolIso14230NoInit, {0xC2, 0x33, 0xF1}, 1, 0xF1, false, false},
    {"VPW response", kProtocolObdiiJ1850Vpw, {0x48, 0x6B, 0x10}, 2, 0x10, false, false},
    {"VPW functional", kProtocolObdiiJ1850Vpw, {0x68, 0x6A, 0xF1}, 1, 0xF1, false, false},
    {"PWM response", kProtocolObdiiJ1850Pwm, {0x41, 0x6B, 0x10}, 2, 0x10, false, false},
    {"ISO 9141 response", kProtocolObdiiIso9141SlowInit, {0x48, 0x6B, 0x11}, 2, 0x11, false, false},
    {"VPW without the flag", kProtocolJ1850Vpw, {0x48, 0x6B, 0x10}, 0, 0x10, true, false},
    {"Ford ISO 9141", kProtocolFordIso9141, {0x54, 0xF1, 0x10}, 0, 0x10, true, false},
    {"Ford UBP", kProtocolFordUbp, {0x01, 0x02, 0x03}, 0, 0, true, true},
    {"short header", kProtocolObdiiIso15765_11Bit500, {0x07, 0xE8}, 2, 0x07E80000, false, false},
};

TEST(ReceivedMessage, MessageTypeAndEcuAddressFromTheHeader) {
    for (const ReceivedCase& c : kReceivedCases) {
        LogCapture capture(0);
        ObdiiMessage m = WithHeader(c.header);
        // No row expects 7 or 0x99, so a call that left the old value in place would be noticed.
        m.SetMessageType(7);
        m.SetEcuAddress(0x99);
        m.SetMessageTypeFromHeaderBytes(c.protocol);
        EXPECT_EQ(c.messageType, m.GetMessageType()) << c.what;
        EXPECT_EQ(c.typeAlert, capture.Lines().size() == 1) << c.what;
        if (c.typeAlert) {
            char expected[128];
            std::snprintf(expected, sizeof(expected),
                          "ALERT: ObdiiMessage::SetMessageTypeFromHeaderBytes() unimplemented for "
                          "protocol type 0x%08x!",
                          c.protocol);
            EXPECT_TRUE(capture.Contains(expected)) << c.what;
        }
        // Drops the alert of the first call, so that the count below belongs to the address alone.
        capture.Clear();
        m.SetEcuAddressFromHeaderBytes(c.protocol);
        EXPECT_EQ(c.ecu, m.GetEcuAddress()) << c.what;
        EXPECT_EQ(c.ecuAlert, capture.Lines().size() == 1) << c.what;
        if (c.ecuAlert) {
            char expected[128];
            std::snprintf(expected, sizeof(expected),
                          "ALERT: ObdiiMessage::SetEcuAddressFromHeaderBytes() unimplemented for "
                          "protocol type 0x%08x!",
                          c.protocol);
            EXPECT_TRUE(capture.Contains(expected)) << c.what;
        }
    }
}

// Response matching.
struct MatchCase {
    const char* what;
    std::vector<uint8_t> request;
    std::vector<uint8_t> response;
    bool matches;
};

// A response carries the request's mode plus 0x40, so 0x01 is answered by 0x41 and 0x3B by 0x7B.
// What else must agree depends on the mode. Mode 1 compares one further byte, modes 5 and $22
// compare two. Mode $2A compares response byte 1 with request byte 2, so 2A 01 F4 is answered by
// 6A F4. For others, such as $18, the mode byte alone decides: 18 02 is matched by 58 01. A
// response too short to hold the compared byte, such as a lone 41, is refused.
const MatchCase kMatchCases[] = {
    {"mode 1 same PID", {0x01, 0x0C}, {0x41, 0x0C, 0x1A, 0xF8}, true},
    {"mode 1 other PID", {0x01, 0x0C}, {0x41, 0x0D, 0x20}, false},
    {"mode 1 negative answer", {0x01, 0x0C}, {0x7F, 0x01, 0x12}, false},
    {"mode 1 wrong mode", {0x01, 0x0C}, {0x42, 0x0C}, false},
    {"mode 1 short answer", {0x01, 0x0C}, {0x41}, false},
    {"mode 2", {0x02, 0x02, 0x00}, {0x42, 0x02, 0x00, 0x01, 0x33}, true},
    {"mode 6", {0x06, 0x01}, {0x46, 0x01, 0x11}, true},
    {"mode 9 other info type", {0x09, 0x02}, {0x49, 0x04}, false},
    {"mode $10", {0x10, 0x81}, {0x50, 0x81}, true},
    {"mode $3B", {0x3B, 0x90}, {0x7B, 0x90}, true},
    {"mode $3C other", {0x3C, 0x90}, {0x7C, 0x91}, false},
    {"mode 5 both bytes", {0x05, 0x01, 0x11}, {0x45, 0x01, 0x11, 0x80}, true},
    {"mode 5 second byte differs", {0x05, 0x01, 0x11}, {0x45, 0x01, 0x12, 0x80}, false},
    {"mode $22 both bytes", {0x22, 0xF1, 0x90}, {0x62, 0xF1, 0x90, 0x31}, true},
    {"mode $22 first byte differs", {0x22, 0xF1, 0x90}, {0x62, 0xF2, 0x90}, false},
    {"mode $22 negative answer", {0x22, 0xF1, 0x90}, {0x7F, 0x22, 0x31}, false},
    {"mode $2A answers byte 2", {0x2A, 0x01, 0xF4}, {0x6A, 0xF4, 0x00, 0x10}, true},
    {"mode $2A not byte 1", {0x2A, 0x01, 0xF4}, {0x6A, 0x01, 0x00}, false},
    {"mode 3 any answer", {0x03}, {0x43, 0x01, 0x33}, true},
    {"mode 4", {0x04}, {0x44}, true},
    {"mode 7", {0x07}, {0x47, 0x00}, true},
    {"mode $13", {0x13}, {0x53, 0x01}, true},
    {"mode $14", {0x14}, {0x54}, true},
    {"mode $18", {0x18, 0x02, 0xFF, 0x00}, {0x58, 0x01}, true},
    {"mode $19", {0x19, 0x02, 0x08}, {0x59, 0x02}, true},
    {"mode $23", {0x23}, {0x63}, true},
    {"mode $3E", {0x3E, 0x00}, {0x7E, 0x00}, true},
    {"mode 3 negative answer", {0x03}, {0x7F, 0x03, 0x11}, false},
};

TEST(IsResponseToRequest, MatchingByModeAndPid) {
    for (const MatchCase& c : kMatchCases) {
        LogCapture capture(9);
        ObdiiMessage request = WithData(c.request, kProtocolObdiiIso15765_11Bit500);
        ObdiiMessage response = WithData(c.response, kProtocolIso15765_11Bit250);  // same type
        EXPECT_EQ(c.matches, response.IsResponseToRequest(request)) << c.what;
        // Level 9 would record the alerts, so an empty capture shows that each mode in the table
        // has a rule of its own and does not fall back on the mode byte with a warning.
        EXPECT_TRUE(capture.Lines().empty()) << c.what;
    }
}

TEST(IsResponseToRequest, OtherModesAreMatchedByTheModeByteWithAnAlert) {
    LogCapture capture(0);
    ObdiiMessage request = WithData({0x21, 0x05}, kProtocolObdiiJ1850Vpw);
    ObdiiMessage response = WithData({0x61, 0x06}, kProtocolObdiiJ1850Vpw);
    // The PIDs differ, 05 against 06, and the messages still match: for mode $21 only 0x21 + 0x40
    // = 0x61 is compared.
    EXPECT_TRUE(response.IsResponseToRequest(request));
    ASSERT_EQ(2u, capture.Lines().size());
    EXPECT_EQ(
        "ALERT: ObdiiMessage::IsResponseToRequest() only validates the mode byte for Mode $21!",
        capture.Lines()[0].text);
    EXPECT_EQ("ALERT: You might want ObdiiMessage::IsResponseToRequest() to check the Pid byte or "
              "other bytes for this mode too!",
              capture.Lines()[1].text);
    // The mode plus 0x40 is taken as a byte.
    EXPECT_TRUE(WithData({0xC1}, kProtocolObdiiJ1850Vpw)
                    .IsResponseToRequest(WithData({0x81}, kProtocolObdiiJ1850Vpw)));
    // 0xC1 + 0x40 is 0x101, whose low byte 0x01 is the mode of the response. Compared as a wider
    // integer it would fail.
    EXPECT_TRUE(WithData({0x01}, kProtocolObdiiJ1850Vpw)
                    .IsResponseToRequest(WithData({0xC1}, kProtocolObdiiJ1850Vpw)));
}

TEST(IsResponseToRequest, ProtocolTypesMustAgree) {
    LogCapture capture(5);
    ObdiiMessage request = WithData({0x01, 0x0C}, kProtocolObdiiIso15765_11Bit500);
    ObdiiMessage response = WithData({0x41, 0x0C}, kProtocolObdiiIso15765_29Bit500);
    EXPECT_FALSE(response.IsResponseToRequest(request));
    ASSERT_EQ(2u, capture.Lines().size());
    EXPECT_EQ(5u, capture.Lines()[0].level);
    EXPECT_EQ("ObdiiMessage::IsResponseToRequest() Active protocols do not match!",
              capture.Lines()[0].text);
    EXPECT_EQ("Active Protocol = 0x41010015 Active Protocol (Request) = 0x41010014!",
              capture.Lines()[1].text);
}

// Field extraction.
struct FieldCase {
    const char* what;
    std::vector<uint8_t> data;
    // firstByte is an index into the data; startBit is the field's most significant bit, counted
    // from 7 at the top of that byte down to 0.
    uint32_t firstByte, startBit, bitLength;
    // 0 does not promise a value: a field reaching past the data, or of no bits, also returns 0
    // and leaves the value empty.
    ObdiiResultCode code;
    std::vector<uint8_t> bytes;  // least significant first
    int32_t storedBitLength;
};

// A field runs down from its start bit and goes on at bit 7 of the next byte. Five bits from bit 2
// of 16 C0 take 110 from 0x16 and 11 from 0xC0, giving 11011 = 0x1B. The nine-byte row takes bit 0
// of the first byte as bit 63 and the top seven bits of the last, 0000001, as the lowest, giving
// 0x8000000000000001. A start bit above 7 or a length above 64 is an error. A first byte of
// 0xFFFFFFFF is merely past the end, so adding to it must not wrap.
const FieldCase kFieldCases[] = {
    {"16 bits at byte 2", {0x41, 0x0C, 0x1A, 0xF8}, 2, 7, 16, 0, {0xF8, 0x1A}, 16},
    {"one bit", {0x08}, 0, 3, 1, 0, {0x01}, 1},
    {"one clear bit", {0xF7}, 0, 3, 1, 0, {0x00}, 1},
    {"short message", {0x41, 0x0C, 0x1A}, 2, 7, 16, 0, {}, 0},
    {"12 bits", {0x80, 0x0F}, 0, 7, 12, 0, {0x00, 0x08}, 12},
    {"across a byte", {0x16, 0xC0}, 0, 2, 5, 0, {0x1B}, 5},
    {"low nibble", {0x41, 0x5A}, 1, 3, 4, 0, {0x0A}, 4},
    {"three bytes", {0x01, 0x02, 0x03}, 0, 7, 24, 0, {0x03, 0x02, 0x01}, 24},
    {"64 bits", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 7, 64, 0, {8, 7, 6, 5, 4, 3, 2, 1}, 64},
    // 64 bits from bit 0 span nine bytes.
    {"64 bits over nine bytes",
     {0x01, 0, 0, 0, 0, 0, 0, 0, 0x02},
     0,
     0,
     64,
     0,
     {0x01, 0, 0, 0, 0, 0, 0, 0x80},
     64},
    {"nine bytes short", {0x01, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 64, 0, {}, 0},
    {"no bits", {0x41, 0x0C}, 0, 7, 0, 0, {}, 0},
    {"first byte far beyond", {0x41}, 0xFFFFFFFFu, 7, 8, 0, {}, 0},
    {"start bit 8", {0xFF, 0xFF}, 0, 8, 4, kObdiiIndexOutOfRange, {}, 0},
    {"start bit huge", {0xFF, 0xFF}, 0, 0xFFFFFFFFu, 4, kObdiiIndexOutOfRange, {}, 0},
    {"65 bits", std::vector<uint8_t>(10, 0xFF), 0, 7, 65, kObdiiIndexOutOfRange, {}, 0},
    {"huge length",
     std::vector<uint8_t>(10, 0xFF),
     0,
     7,
     0xFFFFFFFFu,
     kObdiiIndexOutOfRange,
     {},
     0},
};

TEST(ExtractRawValue, FieldsOfTheDataBytes) {
    for (const FieldCase& c : kFieldCases) {
        ObdiiMessage m = WithData(c.data);
        // The value starts with three bytes in it, so the rows that expect an empty one show that
        // the call cleared it, on errors too.
        ObdiiRawValue value =
            ObdiiRawValueFromBytes(3, reinterpret_cast<const uint8_t*>("xyz"), 9, 2);
        EXPECT_EQ(c.code, m.ExtractRawValue(c.firstByte, c.startBit, c.bitLength, 0, &value))
            << c.what;
        EXPECT_EQ(c.bytes, RawBytes(value)) << c.what;
        EXPECT_EQ(c.storedBitLength, value.GetBitLength()) << c.what;
        EXPECT_EQ(ObdiiRawValue::kLeastSignificantFirst, value.GetByteOrder()) << c.what;
    }
}

TEST(ExtractRawValue, TwelveBitFieldReadSigned) {
    ObdiiMessage m = WithData({0x41, 0x33, 0x80, 0x0F});
    ObdiiRawValue value;
    ASSERT_EQ(0u, m.ExtractRawValue(2, 7, 12, 0, &value));
    EXPECT_EQ(0x800u, value.GetBytesAsUint32());
    // Bit 11 is the sign bit of a 12-bit field: 0x800 is 2048 unsigned, and 2048 - 4096 = -2048
    // signed. The stored bit length is what tells where the sign bit is.
    EXPECT_EQ(-2048.0, value.GetBytesAsFloat64Signed());
    EXPECT_EQ(2048.0, value.GetBytesAsFloat64());
}

TEST(ExtractRawValue, TimeStampCountsFromTheLoggingStart) {
    // Both times are readings of the monotonic clock.
    const struct {
        uint64_t messageMs, startMs;
        uint32_t expected;
    } cases[] = {
        {10500, 10000, 500},
        {10000, 10000, 0},
        {9000, 10000, 0},  // older than the start
        {5000000000ull, 1000, static_cast<uint32_t>(5000000000ull - 1000)},
    };
    // The result is message time minus start time in 32 bits. A message older than the start gives
    // 0 rather than a wrapped difference, and the last row keeps the low 32 bits of 4999999000,
    // which are 705031704.
    for (const auto& c : cases) {
        ObdiiMessage m = WithData({0x41, 0x0D, 0x40});
        m.SetTimeStamp(c.messageMs);
        ObdiiRawValue value;
        m.ExtractRawValue(2, 7, 8, c.startMs, &value);
        EXPECT_EQ(c.expected, value.GetTimeStamp()) << c.messageMs;
    }
}

TEST(ObdiiMessage, FreshAndResetMessagesAreEmpty) {
    ObdiiMessage m;
    EXPECT_EQ(ObdiiMessage::kTypeNotSet, m.GetMessageType());
    EXPECT_EQ(0u, m.GetEcuAddress());
    EXPECT_EQ(0u, m.GetTimeStamp());
    EXPECT_EQ(0, m.GetFlag());
    EXPECT_EQ(0u, m.GetHeaderLength());
    EXPECT_EQ(0u, m.GetDataLength());

    m.SetMessageType(2);
    m.SetEcuAddress(0x7E8);
    m.SetTimeStamp(99);
    m.SetProtocol(kProtocolObdiiJ1850Pwm);
    m.SetValidProtocolsFromCode(kProtocolAllObdii);
    m.SetFlag(1);
    m.SetHeaderByte(2, 0x10);
    m.SetDataByte(200, 0x55);
    m.Reset();
    LogCapture capture(0);
    EXPECT_EQ(0, m.GetMessageType());
    EXPECT_EQ(0u, m.GetEcuAddress());
    EXPECT_EQ(0u, m.GetTimeStamp());
    EXPECT_EQ(0, m.GetFlag());
    EXPECT_EQ(0u, m.GetHeaderLength());
    EXPECT_EQ(0u, m.GetDataLength());
    // Goes to the buffer directly, since GetDataByte gives 0 beyond the length in either case.
    // Reset has to zero the bytes, not just the length.
    EXPECT_EQ(0, m.GetDataBytes()[200]);
    EXPECT_EQ(0u, m.GetValidProtocols().Count());
    EXPECT_EQ(0u, m.GetProtocol());
}

TEST(ObdiiMessage, ReadsThatWarn) {
    LogCapture capture(0);
    ObdiiMessage m;
    m.GetValidProtocols();
    m.GetProtocol();
    ASSERT_EQ(2u, capture.Lines().size());
    EXPECT_EQ(0u, capture.Lines()[0].level);
    EXPECT_EQ("ALERT: Somebody forgot to call SetValidProtocols() for this message!",
              capture.Lines()[0].text);
    EXPECT_EQ("ALERT: Somebody forgot to call SetProtocol() for this message!",
              capture.Lines()[1].text);
    capture.Clear();
    m.SetProtocol(kProtocolFordUbp);
    m.SetValidProtocolsFromCode(kProtocolFordUbp);
    EXPECT_EQ(kProtocolFordUbp, m.GetProtocol());
    EXPECT_EQ(1u, m.GetValidProtocols().Count());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(ObdiiMessage, ValidProtocolsFromCodes) {
    ObdiiMessage m;
    EXPECT_EQ(0u, m.SetValidProtocolsFromCode(kProtocolFordMsCan));
    EXPECT_EQ(0u, m.AddValidProtocolsFromCode(kProtocolAllObdii));
    // Adding keeps what is there: the one Ford protocol and the eleven of kProtocolAllObdii make
    // 12.
    EXPECT_EQ(12u, m.GetValidProtocols().Count());
    EXPECT_EQ(0u, m.SetValidProtocolsFromCode(kProtocolAllObdii));  // clears first
    EXPECT_EQ(11u, m.GetValidProtocols().Count());
    // A refused code still empties the set, so the eleven from before are gone and a caller cannot
    // count on the old contents after an error.
    EXPECT_EQ(kObdiiInvalidProtocol, m.SetValidProtocolsFromCode(kProtocolNone));
    EXPECT_EQ(0u, m.GetValidProtocols().Count());
}

TEST(ObdiiMessage, ByteWritersStayInsideTheBuffers) {
    ObdiiMessage m;
    m.SetDataBytes(3, reinterpret_cast<const uint8_t*>("\x41\x0C\x1A"));
    // 300 is beyond the buffer, while 3 is inside it but at the length; each reads as 0.
    EXPECT_EQ(0, m.GetDataByte(300));
    EXPECT_EQ(0, m.GetDataByte(3));
    EXPECT_EQ(0x1A, m.GetDataByte(2));

    // Three bytes are there already, so 253 of the 300 appends fill the 256-byte buffer and the
    // other 47 are dropped without an error.
    for (int i = 0; i < 300; ++i) m.AppendDataByte(0xEE);
    EXPECT_EQ(256u, m.GetDataLength());
    m.AppendDataByte(0x01);  // full: unchanged
    EXPECT_EQ(256u, m.GetDataLength());
    EXPECT_EQ(0xEE, m.GetDataByte(255));
    m.SetDataByte(256, 0x01);
    // Adding 1 to this index for the new length would wrap to 0, so the index itself has to be
    // checked.
    m.SetDataByte(0xFFFFFFFFu, 0x01);
    EXPECT_EQ(256u, m.GetDataLength());

    uint8_t big[400];
    std::memset(big, 0x5A, sizeof(big));
    m.SetDataBytes(400, big);
    EXPECT_EQ(256u, m.GetDataLength());

    m.ClearData();
    m.SetDataByte(5, 0x77);  // skipped bytes read zero after a clear
    EXPECT_EQ(6u, m.GetDataLength());
    EXPECT_EQ(0, m.GetDataByte(0));
    EXPECT_EQ(0x77, m.GetDataByte(5));
    m.SetDataByte(1, 0x11);  // below the length: the length stays
    EXPECT_EQ(6u, m.GetDataLength());

    for (int i = 0; i < 6; ++i) m.AppendHeaderByte(static_cast<uint8_t>(i + 1));
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3, 4}), Header(m));
    m.SetHeaderByte(4, 9);
    m.SetHeaderBytes(8, big);
    EXPECT_EQ(4u, m.GetHeaderLength());
    m.ClearHeader();
    m.SetHeaderByte(2, 0x10);
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0x10}), Header(m));
    EXPECT_EQ(0, m.GetHeaderByte(3));
    EXPECT_EQ(0, m.GetHeaderByte(100));
}

TEST(ObdiiMessage, NegativeResponse) {
    EXPECT_TRUE(WithData({0x7F, 0x01, 0x12}).IsNegativeResponse());
    EXPECT_FALSE(WithData({0x41, 0x7F}).IsNegativeResponse());
    EXPECT_FALSE(ObdiiMessage().IsNegativeResponse());  // zeroed buffer, length 0
}

TEST(ObdiiMessage, CopiesAreDeep) {
    ObdiiMessage a = WithData({0x41, 0x0C, 0x1A, 0xF8}, kProtocolObdiiJ1850Vpw);
    a.SetHeaderBytes(3, reinterpret_cast<const uint8_t*>("\x48\x6B\x10"));
    a.SetValidProtocolsFromCode(kProtocolAllObdii);
    a.SetEcuAddress(0x10);
    a.SetTimeStamp(123);
    a.SetFlag(1);
    ObdiiMessage b(a);
    ObdiiMessage c;
    c = a;
    // Clearing the source after both kinds of copy would show through in b and c if they shared
    // storage with it.
    a.Reset();
    for (const ObdiiMessage* m : {&b, &c}) {
        EXPECT_EQ(4u, m->GetDataLength());
        EXPECT_EQ(0xF8, m->GetDataByte(3));
        EXPECT_EQ(std::vector<uint8_t>({0x48, 0x6B, 0x10}), Header(*m));
        EXPECT_EQ(11u, m->GetValidProtocols().Count());
        EXPECT_EQ(kProtocolObdiiJ1850Vpw, m->GetProtocol());
        EXPECT_EQ(0x10u, m->GetEcuAddress());
        EXPECT_EQ(123u, m->GetTimeStamp());
        EXPECT_EQ(1, m->GetFlag());
    }
    // An assignment that cleared its target before reading the source would lose the four bytes
    // here.
    c = c;  // self-assignment keeps the message
    EXPECT_EQ(4u, c.GetDataLength());
}

TEST(RequestMessages, ConstructorsSetTypeAddressAndBytes) {
    EXPECT_EQ(ObdiiMessage::kTypeFunctional, ObdiiFunctionalMessage().GetMessageType());
    EXPECT_EQ(ObdiiMessage::kTypePhysical, ObdiiPhysicalMessage().GetMessageType());
    ObdiiPhysicalMessage physical(0x7E0);
    EXPECT_EQ(0x7E0u, physical.GetEcuAddress());
    EXPECT_EQ(0u, physical.GetDataLength());

    ObdiiJ1979Message empty;
    EXPECT_EQ(ObdiiMessage::kTypeFunctional, empty.GetMessageType());
    EXPECT_EQ(0u, empty.GetDataLength());
    // SetPid writes byte 1 and SetMode byte 0, so they may be called in either order; until
    // SetMode runs, byte 0 is the skipped one.
    empty.SetPid(0x0D);  // grows the data to two bytes
    EXPECT_EQ(2u, empty.GetDataLength());
    empty.SetMode(0x01);
    EXPECT_EQ(0x01, empty.GetDataByte(0));
    EXPECT_EQ(0x0D, empty.GetDataByte(1));

    ObdiiJ1979Message j(0x09, 0x02);
    EXPECT_EQ(2u, j.GetDataLength());
    EXPECT_EQ(0x09, j.GetDataByte(0));
    EXPECT_EQ(0x02, j.GetDataByte(1));
    j.SetValidProtocolsFromCode(kProtocolObdiiIso14230FastInit);
    ASSERT_TRUE(j.GenerateRequestMessageHeaderBytes(kProtocolObdiiIso14230FastInit));
    EXPECT_EQ(std::vector<uint8_t>({0xC2, 0x33, 0xF1}), Header(j));
}

TEST(ObdiiMessageList, OwnsCopiesAndPopsFromTheFront) {
    ObdiiMessageList list;
    ObdiiMessage m = WithData({0x41, 0x01});
    list.AddCopy(m);
    // The same object is changed between the adds, so a list that kept pointers to it would show
    // three equal items.
    m.SetDataByte(1, 0x02);
    list.AddCopy(m);
    m.SetDataByte(1, 0x03);
    list.AddCopy(m);
    m.Reset();  // the list holds copies
    ASSERT_EQ(3u, list.GetCount());

    // Read in place: the items themselves, in order, and null past the end.
    ASSERT_NE(nullptr, list.At(2));
    EXPECT_EQ(0x02, list.At(1)->GetDataByte(1));
    EXPECT_EQ(0x03, list.At(2)->GetDataByte(1));
    EXPECT_EQ(nullptr, list.At(3));

    ObdiiMessage out;
    std::vector<int> order;
    while (list.GetCount() > 0) {
        // CopyOut leaves the item in the list; RemoveAt(0) then moves the next one to the front.
        // Without the removal the loop would not end.
        ASSERT_TRUE(list.CopyOut(out, 0));
        order.push_back(out.GetDataByte(1));
        list.RemoveAt(0);
    }
    EXPECT_EQ(std::vector<int>({1, 2, 3}), order);

    EXPECT_FALSE(list.CopyOut(out, 0));
    EXPECT_EQ(0x03, out.GetDataByte(1));  // unchanged by the failed copy
    list.RemoveAt(5);                     // nothing there: nothing happens
    for (int i = 0; i < 20; ++i) list.AddCopy(out);
    list.RemoveAt(19);
    EXPECT_EQ(19u, list.GetCount());
    list.Clear();
    EXPECT_EQ(0u, list.GetCount());
    for (int i = 0; i < 5; ++i) list.AddCopy(out);  // freed by the destructor
}

TEST(ObdiiMessageList, MovesItemsBetweenListsInOrderWithoutCopying) {
    ObdiiMessageList from;
    ObdiiMessageList to;
    EXPECT_EQ(nullptr, from.TakeFirst());
    to.AddOwned(nullptr);  // nothing to take
    EXPECT_EQ(0u, to.GetCount());
    for (uint8_t pid = 1; pid <= 3; ++pid) from.AddCopy(WithData({0x41, pid}));
    const ObdiiMessage* second = from.At(1);

    while (ObdiiMessage* message = from.TakeFirst()) to.AddOwned(message);
    // TakeFirst returns null once the list is empty, which is what ends the loop above.
    EXPECT_EQ(0u, from.GetCount());
    ASSERT_EQ(3u, to.GetCount());
    EXPECT_EQ(second, to.At(1));  // the same item, not a copy
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(i + 1, to.At(i)->GetDataByte(1));

    // A taken item is the caller's; the list no longer deletes it.
    ObdiiMessage* taken = to.TakeFirst();
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(0x01, taken->GetDataByte(1));
    EXPECT_EQ(2u, to.GetCount());
    // AddOwned gave the item to the list and TakeFirst handed it back, so freeing it falls to the
    // test.
    delete taken;
}

}  // namespace
