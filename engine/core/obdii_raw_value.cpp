/*
 * Holds a short byte field with its bit length and byte order, and reads it back as an unsigned
 * integer, a double or a signed number. Set replaces all of these together, and the readers
 * assemble the number on each call, treating any order other than kMostSignificantFirst as least
 * significant first.
 */
#include "engine/core/obdii_raw_value.h"

#include <cstring>

ObdiiRawValue::ObdiiRawValue()
    : byteCount_(0), data_{}, bitLength_(0), timeStamp_(0), byteOrder_(0) {}

void ObdiiRawValue::Set(uint32_t count, const uint8_t* bytes, int32_t bitLength,
                        int32_t byteOrder) {
    std::memset(data_, 0, sizeof(data_));
    // Cut before the count is narrowed to 8 bits, where 256 would become 0.
    if (count > kMaxBytes) count = kMaxBytes;
    if (bytes == nullptr) count = 0;
    byteCount_ = static_cast<uint8_t>(count);
    if (count > 0) std::memcpy(data_, bytes, count);
    bitLength_ = bitLength;
    byteOrder_ = byteOrder;
}

void ObdiiRawValue::Clear() { Set(0, nullptr, 0, 0); }

uint8_t ObdiiRawValue::GetByte(uint32_t index) const {
    return index < byteCount_ ? data_[index] : 0;
}

uint32_t ObdiiRawValue::GetBytesAsUint32() const {
    // Uses at most the first four stored bytes. Bytes 0x1A 0xF8 read 6904 most significant first
    // and 63514 otherwise.
    uint32_t n = byteCount_ < 4 ? byteCount_ : 4;
    uint32_t value = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (byteOrder_ == kMostSignificantFirst)
            value = (value << 8) | data_[i];
        else
            value |= static_cast<uint32_t>(data_[i]) << (8 * i);
    }
    return value;
}

double ObdiiRawValue::GetBytesAsFloat64() const {
    double value = 0.0;
    double weight = 1.0;
    for (uint32_t i = 0; i < byteCount_; ++i) {
        if (byteOrder_ == kMostSignificantFirst) {
            value = value * 256.0 + data_[i];
        } else {
            value += data_[i] * weight;
            weight *= 256.0;
        }
    }
    return value;
}

double ObdiiRawValue::GetBytesAsFloat64Signed() const {
    uint32_t value = GetBytesAsUint32();
    // The reading has 32 bits, so a sign bit beyond bit 31 is bit 31.
    uint32_t signBit =
        (bitLength_ > 0 && bitLength_ <= 32) ? static_cast<uint32_t>(bitLength_ - 1) : 31;
    uint32_t signMask = 1u << signBit;
    // Fills the bits from the sign bit up with ones: with a bit length of 8, 0xFE becomes
    // 0xFFFFFFFE, which is -2.
    if (value & signMask) value |= ~(signMask - 1);
    return static_cast<double>(static_cast<int32_t>(value));
}

ObdiiRawValue ObdiiRawValueFromBytes(uint32_t count, const uint8_t* bytes, int32_t bitLength,
                                     int32_t byteOrder) {
    ObdiiRawValue value;
    value.Set(count, bytes, bitLength, byteOrder);
    return value;
}
