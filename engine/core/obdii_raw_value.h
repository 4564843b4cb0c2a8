#ifndef ORV_ENGINE_CORE_OBDII_RAW_VALUE_H
#define ORV_ENGINE_CORE_OBDII_RAW_VALUE_H

#include <cstdint>

// The bytes of one PID field as taken from a response, before scaling. A plain value, copied
// whole.
class ObdiiRawValue {
public:
    enum : int32_t {
        kLeastSignificantFirst = 1,
        kMostSignificantFirst = 2,  // any value but 2 reads least significant byte first
    };
    static const uint32_t kMaxBytes = 8;

    ObdiiRawValue();

    // Zeroes the bytes, then stores count bytes (at most 8 are kept), the bit length and the byte
    // order. The time stamp is kept.
    void Set(uint32_t count, const uint8_t* bytes, int32_t bitLength, int32_t byteOrder);
    void Clear();

    uint32_t GetByteCount() const { return byteCount_; }
    int32_t GetBitLength() const { return bitLength_; }
    int32_t GetByteOrder() const { return byteOrder_; }
    uint32_t GetTimeStamp() const { return timeStamp_; }
    void SetTimeStamp(uint32_t ms) { timeStamp_ = ms; }

    // The byte at index, 0 at or beyond the count.
    uint8_t GetByte(uint32_t index) const;

    // The first min(count, 4) bytes as a number, in the value's byte order.
    uint32_t GetBytesAsUint32() const;
    // The first min(count, 8) bytes as a number, in the value's byte order.
    double GetBytesAsFloat64() const;
    // GetBytesAsUint32 read as a two's-complement number whose sign bit is bit (bit length - 1);
    // bit 31 when the bit length is 0 or beyond the 32 bits read.
    double GetBytesAsFloat64Signed() const;

private:
    uint8_t byteCount_;
    uint8_t data_[kMaxBytes];
    int32_t bitLength_;
    uint32_t timeStamp_;  // ms since the start of logging
    int32_t byteOrder_;
};

// A raw value of the given bytes with time stamp 0.
ObdiiRawValue ObdiiRawValueFromBytes(uint32_t count, const uint8_t* bytes, int32_t bitLength,
                                     int32_t byteOrder);

#endif
