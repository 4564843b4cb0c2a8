/*
 * Holds one diagnostic message as header and data bytes in fixed buffers, together with its
 * protocol, type and ECU address, and keeps lists of such messages. For a request, type, address
 * and data are set first and GenerateRequestMessageHeaderBytes then derives the header from them;
 * for a received message the two From-HeaderBytes methods go the other way. IsResponseToRequest
 * pairs an answer with its request, and ExtractRawValue cuts a bit field out of the data. Reads
 * beyond the current length give 0 and writes beyond the capacity are dropped, so the byte
 * accessors need no checks by the caller.
 */
#include "engine/core/obdii_message.h"

#include <cstring>

#include "engine/core/obdii_log.h"

ObdiiMessage::ObdiiMessage()
    : messageType_(kTypeNotSet),
      ecuAddress_(0),
      timeStamp_(0),
      protocol_(kProtocolNone),
      flag_(0),
      headerLength_(0),
      header_{},
      dataLength_(0),
      data_{} {}

ObdiiMessage::ObdiiMessage(const ObdiiMessage& other)
    : messageType_(other.messageType_),
      ecuAddress_(other.ecuAddress_),
      timeStamp_(other.timeStamp_),
      validProtocols_(other.validProtocols_),
      protocol_(other.protocol_),
      flag_(other.flag_),
      headerLength_(other.headerLength_),
      dataLength_(other.dataLength_) {
    // The whole buffers are copied, not just the used bytes, because SetHeaderByte and SetDataByte
    // can later bring bytes beyond the current length into use.
    std::memcpy(header_, other.header_, sizeof(header_));
    std::memcpy(data_, other.data_, sizeof(data_));
}

ObdiiMessage& ObdiiMessage::operator=(const ObdiiMessage& other) {
    if (this == &other) return *this;
    messageType_ = other.messageType_;
    ecuAddress_ = other.ecuAddress_;
    timeStamp_ = other.timeStamp_;
    validProtocols_ = other.validProtocols_;
    protocol_ = other.protocol_;
    flag_ = other.flag_;
    headerLength_ = other.headerLength_;
    std::memcpy(header_, other.header_, sizeof(header_));
    dataLength_ = other.dataLength_;
    std::memcpy(data_, other.data_, sizeof(data_));
    return *this;
}

ObdiiMessage::~ObdiiMessage() = default;

void ObdiiMessage::Reset() {
    messageType_ = kTypeNotSet;
    ecuAddress_ = 0;
    timeStamp_ = 0;
    validProtocols_.FreeStorage();
    protocol_ = kProtocolNone;
    flag_ = 0;
    ClearHeader();
    ClearData();
}

// Returns a reference to the member, so a later Set, Add or Reset changes what the caller sees. An
// empty list is logged but still returned.
const IntArray& ObdiiMessage::GetValidProtocols() const {
    if (validProtocols_.Count() == 0)
        ObdiiLog(0, "ALERT: Somebody forgot to call SetValidProtocols() for this message!");
    return validProtocols_;
}

void ObdiiMessage::SetValidProtocols(const IntArray& protocols) { validProtocols_ = protocols; }

ObdiiResultCode ObdiiMessage::SetValidProtocolsFromCode(ObdiiProtocolCode code) {
    // Emptying the list first makes this a replacement; AddValidProtocolsFromCode keeps the
    // earlier entries.
    validProtocols_.FreeStorage();
    return AddProtocolsFromCode(code, validProtocols_);
}

ObdiiResultCode ObdiiMessage::AddValidProtocolsFromCode(ObdiiProtocolCode code) {
    return AddProtocolsFromCode(code, validProtocols_);
}

ObdiiProtocolCode ObdiiMessage::GetProtocol() const {
    if (protocol_ == kProtocolNone)
        ObdiiLog(0, "ALERT: Somebody forgot to call SetProtocol() for this message!");
    return protocol_;
}

// A missing byte reads the same as a real 0, so a caller that must tell them apart has to check
// the length.
uint8_t ObdiiMessage::GetHeaderByte(uint32_t position) const {
    return position < headerLength_ ? header_[position] : 0;
}

void ObdiiMessage::ClearHeader() {
    headerLength_ = 0;
    std::memset(header_, 0, sizeof(header_));
}

void ObdiiMessage::SetHeaderBytes(uint32_t length, const uint8_t* bytes) {
    if (length > kMaxHeaderBytes) length = kMaxHeaderBytes;
    if (bytes == nullptr) length = 0;
    // memmove allows the source to lie inside header_ itself. Bytes beyond the new length keep
    // their old content.
    if (length > 0) std::memmove(header_, bytes, length);
    headerLength_ = length;
}

void ObdiiMessage::AppendHeaderByte(uint8_t byte) {
    if (headerLength_ < kMaxHeaderBytes) header_[headerLength_++] = byte;
}

void ObdiiMessage::SetHeaderByte(uint32_t position, uint8_t byte) {
    if (position >= kMaxHeaderBytes) return;
    header_[position] = byte;
    // Writing past the end lengthens the header: position 3 in an empty header gives length 4. The
    // skipped bytes keep what the buffer held, which is 0 after ClearHeader.
    if (headerLength_ < position + 1) headerLength_ = position + 1;
}

uint8_t ObdiiMessage::GetDataByte(uint32_t position) const {
    return position < dataLength_ ? data_[position] : 0;
}

void ObdiiMessage::ClearData() {
    dataLength_ = 0;
    std::memset(data_, 0, sizeof(data_));
}

void ObdiiMessage::SetDataBytes(uint32_t length, const uint8_t* bytes) {
    if (length > kMaxDataBytes) length = kMaxDataBytes;
    if (bytes == nullptr) length = 0;
    // Same overlap rule as for the header bytes: the source may be part of data_.
    if (length > 0) std::memmove(data_, bytes, length);
    dataLength_ = length;
}

void ObdiiMessage::AppendDataByte(uint8_t byte) {
    if (dataLength_ < kMaxDataBytes) data_[dataLength_++] = byte;
}

void ObdiiMessage::SetDataByte(uint32_t position, uint8_t byte) {
    if (position >= kMaxDataBytes) return;
    data_[position] = byte;
    if (dataLength_ < position + 1) dataLength_ = position + 1;
}

// 0x7F is the service byte with which an ECU rejects a request.
bool ObdiiMessage::IsNegativeResponse() const { return dataLength_ != 0 && data_[0] == 0x7F; }

bool ObdiiMessage::GenerateRequestMessageHeaderBytes(ObdiiProtocolCode protocol) {
    // The old header goes first, so after a false return the header is empty.
    ClearHeader();
    const bool functional = messageType_ == kTypeFunctional;
    const uint8_t ecu = static_cast<uint8_t>(ecuAddress_);
    const uint8_t len = static_cast<uint8_t>(dataLength_);  // modulo 256
    switch (GetProtocolType(protocol)) {
        case kProtocolTypeJ1850Vpw:
        case kProtocolTypeIso9141:
            // Three bytes: priority and type, target, and 0xF1 as the tester's own address. A
            // functional request goes to 0x6A, a physical one to the ECU's address.
            AppendHeaderByte(functional ? 0x68 : 0x6C);
            AppendHeaderByte(functional ? 0x6A : ecu);
            AppendHeaderByte(0xF1);
            return true;
        case kProtocolTypeJ1850Pwm:
            AppendHeaderByte(functional ? 0x61 : 0x64);
            AppendHeaderByte(functional ? 0x6A : ecu);
            AppendHeaderByte(0xF1);
            return true;
        // The length is part of the first byte, so the data must be complete before this runs: two
        // data bytes give 0xC2.
        case kProtocolTypeIso14230:
            // The format byte is 0xC0 plus the length for physical requests too.
            AppendHeaderByte(static_cast<uint8_t>(0xC0 + len));
            AppendHeaderByte(functional ? 0x33 : ecu);
            AppendHeaderByte(0xF1);
            return true;
        // The CAN identifier as four bytes, highest first: functional 00 00 07 DF, and address
        // 0x7E0 gives 00 00 07 E0. Address bits above 16 are not carried over.
        case kProtocolTypeIso15765_11Bit:
            AppendHeaderByte(0x00);
            AppendHeaderByte(0x00);
            AppendHeaderByte(functional ? 0x07 : static_cast<uint8_t>(ecuAddress_ >> 8));
            AppendHeaderByte(functional ? 0xDF : ecu);
            return true;
        case kProtocolTypeIso15765_29Bit:
            AppendHeaderByte(0x18);
            AppendHeaderByte(functional ? 0xDB : 0xDA);
            AppendHeaderByte(functional ? 0x33 : ecu);
            AppendHeaderByte(0xF1);
            return true;
        case kProtocolTypeFordIso9141:
            // Physical requests only; message type 0 is refused like a functional one.
            if (messageType_ != kTypePhysical) return false;
            // The high nibble is the low four bits of data length plus 3, the low nibble is 4: one
            // data byte gives 0x44, three give 0x64.
            AppendHeaderByte(static_cast<uint8_t>((((len + 3) & 0x0F) << 4) + 4));
            AppendHeaderByte(ecu);
            AppendHeaderByte(0xF1);
            return true;
        default:
            ObdiiLog(3, "Unsupported protocol type in GenerateRequestMessageHeaderBytes()\n");
            return false;
    }
}

void ObdiiMessage::SetMessageTypeFromHeaderBytes(ObdiiProtocolCode protocol) {
    bool functional;
    switch (GetProtocolType(protocol)) {
        case kProtocolTypeIso15765_11Bit:
            // Both bytes together form identifier 0x7DF, the functional address that the generator
            // writes.
            functional = GetHeaderByte(2) == 0x07 && GetHeaderByte(3) == 0xDF;
            break;
        case kProtocolTypeIso15765_29Bit:
            functional = GetHeaderByte(1) == 0xDB && GetHeaderByte(2) == 0x33;
            break;
        case kProtocolTypeIso14230: functional = GetHeaderByte(1) == 0x33; break;
        default:
            // The remaining OBD-II protocol types share the target byte 0x6A tested below. For a
            // protocol without the flag that test means nothing, so the type is left as not set.
            if ((protocol & kProtocolFlagObdii) == 0) {
                ObdiiLog(0,
                         "ALERT: ObdiiMessage::SetMessageTypeFromHeaderBytes() unimplemented for "
                         "protocol type 0x%08x!",
                         protocol);
                messageType_ = kTypeNotSet;
                return;
            }
            functional = GetHeaderByte(1) == 0x6A;
            break;
    }
    messageType_ = functional ? kTypeFunctional : kTypePhysical;
}

// Takes the sender's address, so it fits received messages: header 48 6B 10 gives 0x10, while a
// request made here would give the tester's 0xF1.
void ObdiiMessage::SetEcuAddressFromHeaderBytes(ObdiiProtocolCode protocol) {
    switch (GetProtocolType(protocol)) {
        case kProtocolTypeJ1850Vpw:
        case kProtocolTypeJ1850Pwm:
        case kProtocolTypeIso9141:
        case kProtocolTypeIso14230:
        case kProtocolTypeFordIso9141: ecuAddress_ = GetHeaderByte(2); break;
        case kProtocolTypeIso15765_29Bit: ecuAddress_ = GetHeaderByte(3); break;
        case kProtocolTypeIso15765_11Bit:
            // The full identifier is the address here, not one byte: 00 00 07 E8 gives 0x7E8.
            ecuAddress_ = (static_cast<uint32_t>(GetHeaderByte(0)) << 24) |
                          (static_cast<uint32_t>(GetHeaderByte(1)) << 16) |
                          (static_cast<uint32_t>(GetHeaderByte(2)) << 8) | GetHeaderByte(3);
            break;
        default:
            ObdiiLog(
                0,
                "ALERT: ObdiiMessage::SetEcuAddressFromHeaderBytes() unimplemented for protocol "
                "type 0x%08x!",
                protocol);
            ecuAddress_ = 0;
            break;
    }
}

bool ObdiiMessage::IsResponseToRequest(const ObdiiMessage& request) const {
    const ObdiiProtocolCode mine = GetProtocol();
    const ObdiiProtocolCode theirs = request.GetProtocol();
    if (!IsSameProtocolType(mine, theirs)) {
        ObdiiLog(5, "ObdiiMessage::IsResponseToRequest() Active protocols do not match!");
        ObdiiLog(5, "Active Protocol = 0x%08x Active Protocol (Request) = 0x%08x!", mine, theirs);
        return false;
    }
    const uint8_t mode = request.GetDataByte(0);
    // A positive answer repeats the mode plus 0x40, so mode 0x01 needs 0x41; a rejection of it,
    // starting with 0x7F, does not match.
    if (GetDataByte(0) != static_cast<uint8_t>(mode + 0x40)) return false;
    switch (mode) {
        case 0x01:
        case 0x02:
        case 0x06:
        case 0x09:
        case 0x10:
        case 0x3B:
        // These modes echo one identifier byte, so an answer to 01 0C must begin 41 0C; 41 0D
        // belongs to another request.
        case 0x3C: return GetDataByte(1) == request.GetDataByte(1);
        case 0x05:
        case 0x22:
            return GetDataByte(1) == request.GetDataByte(1) &&
                   GetDataByte(2) == request.GetDataByte(2);
        // The positions differ on purpose: the answer has in byte 1 what the request has in byte
        // 2.
        case 0x2A: return GetDataByte(1) == request.GetDataByte(2);
        case 0x03:
        case 0x04:
        case 0x07:
        case 0x13:
        case 0x14:
        case 0x18:
        case 0x19:
        case 0x23:
        // For these modes the mode byte alone decides, and no alert is logged as in the default
        // case.
        case 0x3E: return true;
        default:
            ObdiiLog(0,
                     "ALERT: ObdiiMessage::IsResponseToRequest() only validates the mode byte for "
                     "Mode $%02X!",
                     mode);
            ObdiiLog(
                0,
                "ALERT: You might want ObdiiMessage::IsResponseToRequest() to check the Pid byte "
                "or other bytes for this mode too!");
            return true;
    }
}

// Reads bitLength bits starting at startBit of firstDataByte, where bit 7 is the highest, and
// running on into the following bytes. The result holds them least significant byte first, with a
// time relative to the start of logging.
ObdiiResultCode ObdiiMessage::ExtractRawValue(uint32_t firstDataByte, uint32_t startBit,
                                              uint32_t bitLength, uint64_t loggingStartMs,
                                              ObdiiRawValue* value) const {
    ObdiiRawValue result;
    ObdiiResultCode code = kObdiiSuccess;
    // A start bit above 7 or a field longer than the raw value's 64 bits is no field: the shifts
    // that take it apart would be negative or too wide.
    if (startBit > 7 || bitLength > 64) {
        code = kObdiiIndexOutOfRange;
        bitLength = 0;
    }
    // Bytes the field spans: ceil((bitLength + 7 - startBit) / 8).
    const uint64_t span = bitLength == 0 ? 0 : (bitLength + 7 - startBit + 7) / 8;
    // A field that reaches past the data becomes an empty value while the code stays
    // kObdiiSuccess, so callers must look at the value's length too. The sum is 64-bit and cannot
    // wrap for a large firstDataByte.
    if (static_cast<uint64_t>(dataLength_) < firstDataByte + span) bitLength = 0;

    // Gathers the field's bits most significant first: from each spanned byte the bits from the
    // current bit position down, the last byte's spare low bits dropped.
    uint64_t number = 0;
    uint32_t remaining = bitLength;
    uint32_t position = firstDataByte;
    uint32_t topBit = startBit;
    // With startBit 3 and bitLength 6, the first pass takes the low 4 bits of the first byte and
    // the second the top 2 bits of the next, shifted down by 8 - 2 = 6.
    while (remaining > 0) {
        const uint32_t available = topBit + 1;
        const uint32_t take = available < remaining ? available : remaining;
        const uint32_t bits = (GetDataByte(position) >> (available - take)) & ((1u << take) - 1);
        number = (number << take) | bits;  // take <= 8 and the result has at most 64 bits
        remaining -= take;
        ++position;
        topBit = 7;
    }

    uint8_t bytes[ObdiiRawValue::kMaxBytes];
    const uint32_t count = (bitLength + 7) / 8;
    // Turns the number into the byte order declared in Set: data 1A F8 read as 16 bits is 0x1AF8
    // and is stored as F8 1A.
    for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(number >> (8 * i));
    result.Set(count, bytes, static_cast<int32_t>(bitLength),
               ObdiiRawValue::kLeastSignificantFirst);
    // A message stamped before logging began gets time 0; the unsigned subtraction would otherwise
    // wrap to a huge value.
    result.SetTimeStamp(
        timeStamp_ > loggingStartMs ? static_cast<uint32_t>(timeStamp_ - loggingStartMs) : 0);
    // The value is written on the error path as well, then empty, so the caller never keeps an old
    // one.
    if (value) *value = result;
    return code;
}

ObdiiFunctionalMessage::ObdiiFunctionalMessage() { SetMessageType(kTypeFunctional); }

ObdiiPhysicalMessage::ObdiiPhysicalMessage() { SetMessageType(kTypePhysical); }

ObdiiPhysicalMessage::ObdiiPhysicalMessage(uint32_t ecuAddress) {
    SetMessageType(kTypePhysical);
    SetEcuAddress(ecuAddress);
}

ObdiiJ1979Message::ObdiiJ1979Message() = default;

ObdiiJ1979Message::ObdiiJ1979Message(uint8_t mode, uint8_t pid) {
    // Mode and PID become data bytes 0 and 1, the positions that IsResponseToRequest compares.
    AppendDataByte(mode);
    AppendDataByte(pid);
}

ObdiiMessageList::ObdiiMessageList() = default;

// The list owns its messages, whose pointers sit untyped in items_, so they have to be deleted
// here.
ObdiiMessageList::~ObdiiMessageList() { Clear(); }

uint32_t ObdiiMessageList::GetCount() const { return items_.Count(); }

ObdiiMessage* ObdiiMessageList::Item(uint32_t index) const {
    // There is no range check; callers compare the index with the count first.
    return static_cast<ObdiiMessage*>(*items_.ItemPtr(index));
}

void ObdiiMessageList::AddCopy(const ObdiiMessage& message) {
    // The copy is a plain ObdiiMessage, whatever derived type was passed in, and the caller keeps
    // the original.
    items_.Add(new ObdiiMessage(message));
}

bool ObdiiMessageList::CopyOut(ObdiiMessage& message, uint32_t index) const {
    if (index >= items_.Count()) return false;
    message = *Item(index);
    return true;
}

// The pointer stays the list's property and dangles once that message is removed or the list is
// cleared.
const ObdiiMessage* ObdiiMessageList::At(uint32_t index) const {
    return index < items_.Count() ? Item(index) : nullptr;
}

void ObdiiMessageList::RemoveAt(uint32_t index) {
    if (index >= items_.Count()) return;
    // The message must be deleted before its slot goes, since Item reads the pointer from the
    // slot.
    delete Item(index);
    items_.RemoveAt(index);
}

ObdiiMessage* ObdiiMessageList::TakeFirst() {
    if (items_.Count() == 0) return nullptr;
    ObdiiMessage* first = Item(0);
    // Only the slot is removed, not the message: the caller now owns it and must delete it or hand
    // it to AddOwned.
    items_.RemoveAt(0);
    return first;
}

void ObdiiMessageList::AddOwned(ObdiiMessage* message) {
    // The list takes over the pointer, which must come from new. Null is ignored, so a null from
    // At can only mean an index out of range.
    if (message != nullptr) items_.Add(message);
}

void ObdiiMessageList::Clear() {
    while (items_.Count() > 0) RemoveAt(0);
}
