/*
 * Checks a small value holder that keeps up to eight raw bytes with a bit length, a byte order and
 * a time stamp, and reads the bytes as a number. Values come from ObdiiRawValueFromBytes or Set
 * and are read as uint32_t, as an unsigned double or as a signed double. The three readings differ
 * in how many bytes they use, which the longer inputs bring out.
 */
#include "engine/core/obdii_raw_value.h"

#include <gtest/gtest.h>

namespace {

TEST(ObdiiRawValue, NewValueIsEmpty) {
    ObdiiRawValue value;
    EXPECT_EQ(0u, value.GetByteCount());
    EXPECT_EQ(0, value.GetBitLength());
    EXPECT_EQ(0u, value.GetTimeStamp());
    EXPECT_EQ(0, value.GetByteOrder());
    // Index 8 lies past the eight bytes a value can hold and must still read 0.
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(0, value.GetByte(i));
    EXPECT_EQ(0u, value.GetBytesAsUint32());
    EXPECT_EQ(0.0, value.GetBytesAsFloat64());
}

TEST(ObdiiRawValue, ReadingsInBothByteOrders) {
    const uint8_t b[] = {0x34, 0x12, 0x56, 0x78, 0x9A};
    const struct {
        uint32_t count;
        int32_t bitLength;
        int32_t order;
        uint32_t asUint32;
        double asFloat64;
        // The signed reading starts from the 32-bit one, so for five bytes it leaves out the
        // fifth, unlike asFloat64. With 13 bits, 0x1234 has its sign bit 0x1000 set and loses
        // 0x2000; with 14 bits the sign bit 0x2000 is clear and the value stays.
        double asSigned;
    } cases[] = {
        {2, 16, 1, 0x1234, 0x1234, 0x1234},
        {2, 16, 2, 0x3412, 0x3412, 0x3412},
        {2, 16, 0, 0x1234, 0x1234, 0x1234},  // any order but 2 is least significant first
        {1, 8, 1, 0x34, 0x34, 0x34},
        // Five bytes: the 32-bit reading takes four, the double all five.
        {5, 40, 1, 0x78561234, 0x9A78561234, static_cast<double>(0x78561234)},
        {5, 40, 2, 0x34125678, 0x341256789A, static_cast<double>(0x34125678)},
        // Sign bit at bit length - 1.
        {2, 13, 1, 0x1234, 0x1234, static_cast<double>(0x1234 - 0x2000)},
        {2, 14, 1, 0x1234, 0x1234, 0x1234},
        {4, 32, 2, 0x34125678, 0x34125678, 0x34125678},
        {4, 0, 1, 0x78561234, 0x78561234, 0x78561234},  // bit length 0: sign bit 31
    };
    for (const auto& c : cases) {
        ObdiiRawValue value = ObdiiRawValueFromBytes(c.count, b, c.bitLength, c.order);
        EXPECT_EQ(c.asUint32, value.GetBytesAsUint32()) << c.count << "/" << c.order;
        EXPECT_EQ(c.asFloat64, value.GetBytesAsFloat64()) << c.count << "/" << c.order;
        EXPECT_EQ(c.asSigned, value.GetBytesAsFloat64Signed()) << c.count << "/" << c.bitLength;
        EXPECT_EQ(0u, value.GetTimeStamp());
    }
}

// Twelve bits put the sign at 0x800: bytes 00 08 give 2048, and 2048 - 4096 = -2048. 0x7FF is the
// largest value that stays positive.
TEST(ObdiiRawValue, SignedReadingsOfTwelveBits) {
    const struct {
        uint8_t lo, hi;
        double asSigned, asUnsigned;
    } cases[] = {
        {0x00, 0x08, -2048, 2048},
        {0xFF, 0x0F, -1, 4095},
        {0xFF, 0x07, 2047, 2047},
        {0x00, 0x00, 0, 0},
    };
    for (const auto& c : cases) {
        const uint8_t b[] = {c.lo, c.hi};
        ObdiiRawValue value = ObdiiRawValueFromBytes(2, b, 12, 1);
        EXPECT_EQ(c.asSigned, value.GetBytesAsFloat64Signed());
        EXPECT_EQ(c.asUnsigned, value.GetBytesAsFloat64());
    }
}

TEST(ObdiiRawValue, SignBitBeyondTheThirtyTwoBitsReadIsBitThirtyOne) {
    // The low four bytes read 0x80000000, so only bit 31 is set. Both a length of 40 and a
    // negative one must fall back to that bit, giving -2^31.
    const uint8_t b[] = {0x00, 0x00, 0x00, 0x80, 0x01};
    EXPECT_EQ(-2147483648.0, ObdiiRawValueFromBytes(5, b, 40, 1).GetBytesAsFloat64Signed());
    EXPECT_EQ(-2147483648.0, ObdiiRawValueFromBytes(5, b, -3, 1).GetBytesAsFloat64Signed());
}

TEST(ObdiiRawValue, GetByteBeyondTheCountIsZero) {
    const uint8_t b[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ObdiiRawValue value = ObdiiRawValueFromBytes(8, b, 64, 1);
    EXPECT_EQ(8, value.GetByte(7));
    EXPECT_EQ(0, value.GetByte(8));
    // A shorter value over a longer one: the old bytes 4 to 8 must not show through.
    value.Set(3, b, 24, 1);
    EXPECT_EQ(3, value.GetByte(2));
    EXPECT_EQ(0, value.GetByte(3));  // zeroed by Set
}

TEST(ObdiiRawValue, SetKeepsAtMostEightBytesAndTheTimeStamp) {
    uint8_t b[16];
    // Bytes 1 to 16, so reading 8 at index 7 proves that the first eight were kept and not the
    // last.
    for (int i = 0; i < 16; ++i) b[i] = static_cast<uint8_t>(i + 1);
    ObdiiRawValue value;
    value.SetTimeStamp(1234);
    value.Set(16, b, 128, 2);
    EXPECT_EQ(8u, value.GetByteCount());
    EXPECT_EQ(8, value.GetByte(7));
    EXPECT_EQ(0, value.GetByte(8));
    EXPECT_EQ(1234u, value.GetTimeStamp());
    value.Clear();
    EXPECT_EQ(0u, value.GetByteCount());
    EXPECT_EQ(0, value.GetBitLength());
    EXPECT_EQ(0, value.GetByteOrder());
    // Clear leaves the time stamp as it was, so an object used again carries the old time until
    // SetTimeStamp is called.
    EXPECT_EQ(1234u, value.GetTimeStamp());
}

TEST(ObdiiRawValue, CopiedWhole) {
    const uint8_t b[] = {9, 8, 7};
    ObdiiRawValue a = ObdiiRawValueFromBytes(3, b, 24, 2);
    a.SetTimeStamp(77);
    ObdiiRawValue copy = a;
    // Clearing the source shows that the copy holds its own bytes.
    a.Clear();
    EXPECT_EQ(3u, copy.GetByteCount());
    EXPECT_EQ(0x090807u, copy.GetBytesAsUint32());
    EXPECT_EQ(77u, copy.GetTimeStamp());
}

}  // namespace
