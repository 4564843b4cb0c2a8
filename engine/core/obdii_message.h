#ifndef ORV_ENGINE_CORE_OBDII_MESSAGE_H
#define ORV_ENGINE_CORE_OBDII_MESSAGE_H

#include <cstdint>

#include "base/arrays.h"
#include "engine/core/obdii_protocol.h"
#include "engine/core/obdii_raw_value.h"
#include "engine/core/obdii_result_code.h"

// One request or response between the engine's services and the interface drivers: who it is
// for or from, when it was received, the protocols it may go on and the one it went on, up to
// 4 header bytes and up to 256 data bytes (data byte 0 is the mode byte).
class ObdiiMessage {
public:
    enum : int32_t { kTypeNotSet = 0, kTypeFunctional = 1, kTypePhysical = 2 };
    static const uint32_t kMaxHeaderBytes = 4;
    static const uint32_t kMaxDataBytes = 256;

    ObdiiMessage();
    ObdiiMessage(const ObdiiMessage& other);
    ObdiiMessage& operator=(const ObdiiMessage& other);
    virtual ~ObdiiMessage();

    // Back to type 0, ECU 0, time 0, no protocols, flag 0, no header or data bytes.
    void Reset();

    int32_t GetMessageType() const { return messageType_; }
    void SetMessageType(int32_t type) { messageType_ = type; }
    // Target of a physical request or sender of a response: one byte, but the whole 4-byte header
    // as a number on ISO 15765 11-bit (such as 0x7E8).
    uint32_t GetEcuAddress() const { return ecuAddress_; }
    void SetEcuAddress(uint32_t address) { ecuAddress_ = address; }
    // When the message was received, in ms on the monotonic clock (base/clock.h); 0 for a
    // message that was not received. Only differences of such times are meaningful.
    uint64_t GetTimeStamp() const { return timeStamp_; }
    void SetTimeStamp(uint64_t ms) { timeStamp_ = ms; }

    // The protocols the message may be sent on; logs an alert when none were set.
    const IntArray& GetValidProtocols() const;
    void SetValidProtocols(const IntArray& protocols);
    // Clears the set, then adds the code ("ALL_OBDII" expands); 0 or 110.
    ObdiiResultCode SetValidProtocolsFromCode(ObdiiProtocolCode code);
    ObdiiResultCode AddValidProtocolsFromCode(ObdiiProtocolCode code);

    // The protocol the message went on; logs an alert when it was not set.
    ObdiiProtocolCode GetProtocol() const;
    void SetProtocol(ObdiiProtocolCode code) { protocol_ = code; }

    // Set on a request that must go out as a raw CAN frame and on a response that came as one.
    uint8_t GetFlag() const { return flag_; }
    void SetFlag(uint8_t flag) { flag_ = flag; }

    uint32_t GetHeaderLength() const { return headerLength_; }
    // The header byte at position, 0 at or beyond the header length.
    uint8_t GetHeaderByte(uint32_t position) const;
    const uint8_t* GetHeaderBytes() const { return header_; }
    uint8_t* GetHeaderBytes() { return header_; }
    void ClearHeader();
    // Copies length bytes (at most 4 are kept) and sets the header length.
    void SetHeaderBytes(uint32_t length, const uint8_t* bytes);
    // Appends while the header holds fewer than 4 bytes; ignores the byte otherwise.
    void AppendHeaderByte(uint8_t byte);
    // Stores the byte and raises the length to position + 1; a position of 4 or more is ignored.
    void SetHeaderByte(uint32_t position, uint8_t byte);

    uint32_t GetDataLength() const { return dataLength_; }
    // The data byte at position, 0 at or beyond the data length: reading past a response's end
    // yields zeros.
    uint8_t GetDataByte(uint32_t position) const;
    const uint8_t* GetDataBytes() const { return data_; }
    uint8_t* GetDataBytes() { return data_; }
    // Length 0 and the 256 bytes zeroed.
    void ClearData();
    // Copies length bytes (at most 256 are kept) and sets the data length.
    void SetDataBytes(uint32_t length, const uint8_t* bytes);
    // Appends while the data hold fewer than 256 bytes; ignores the byte otherwise.
    void AppendDataByte(uint8_t byte);
    // Stores the byte and raises the length to position + 1; a position of 256 or more is ignored.
    void SetDataByte(uint32_t position, uint8_t byte);

    // True when data byte 0 is 0x7F.
    bool IsNegativeResponse() const;

    // Builds the request header for the protocol's type and the message type; false (no header)
    // for a protocol or message type that has none.
    bool GenerateRequestMessageHeaderBytes(ObdiiProtocolCode protocol);
    // Message type and ECU address of a received message, read from its header.
    void SetMessageTypeFromHeaderBytes(ObdiiProtocolCode protocol);
    void SetEcuAddressFromHeaderBytes(ObdiiProtocolCode protocol);
    // True when this received message answers the request (never for a negative response).
    bool IsResponseToRequest(const ObdiiMessage& request) const;

    // Takes a bit field from the data bytes: it begins at startBit (7 is the most significant bit)
    // of data byte firstDataByte and runs bitLength bits toward less significant bits across
    // bytes. The value is stored least significant byte first. Its time stamp is this message's
    // time minus loggingStartMs (both monotonic ms), 0 when the message is older than the start.
    // A message too short for the field gives an empty value and 0; a start bit above 7 or a bit
    // length above 64 gives an empty value and 54.
    ObdiiResultCode ExtractRawValue(uint32_t firstDataByte, uint32_t startBit, uint32_t bitLength,
                                    uint64_t loggingStartMs, ObdiiRawValue* value) const;

private:
    int32_t messageType_;
    uint32_t ecuAddress_;
    uint64_t timeStamp_;
    IntArray validProtocols_;
    ObdiiProtocolCode protocol_;
    uint8_t flag_;
    uint32_t headerLength_;
    uint8_t header_[kMaxHeaderBytes];
    uint32_t dataLength_;
    uint8_t data_[kMaxDataBytes];
};

// A broadcast request.
class ObdiiFunctionalMessage : public ObdiiMessage {
public:
    ObdiiFunctionalMessage();
};

// A request addressed to one ECU.
class ObdiiPhysicalMessage : public ObdiiMessage {
public:
    ObdiiPhysicalMessage();
    explicit ObdiiPhysicalMessage(uint32_t ecuAddress);
};

// A functional SAE J1979 request: mode in data byte 0, PID in data byte 1.
class ObdiiJ1979Message : public ObdiiFunctionalMessage {
public:
    ObdiiJ1979Message();
    ObdiiJ1979Message(uint8_t mode, uint8_t pid);
    void SetMode(uint8_t mode) { SetDataByte(0, mode); }
    void SetPid(uint8_t pid) { SetDataByte(1, pid); }
};

// An owned queue of message copies (received responses; the receive path pops item 0).
class ObdiiMessageList {
public:
    ObdiiMessageList();
    ~ObdiiMessageList();

    uint32_t GetCount() const;
    void AddCopy(const ObdiiMessage& message);
    // Copies item index into message; false (message unchanged) when there is no such item.
    bool CopyOut(ObdiiMessage& message, uint32_t index) const;
    // Item index for reading in place, or null when there is no such item; valid until the list
    // changes.
    const ObdiiMessage* At(uint32_t index) const;
    // Deletes item index; nothing when there is no such item.
    void RemoveAt(uint32_t index);
    // Hands item 0 over to the caller, who then owns it (null when the list is empty); and takes
    // a message the caller owned as the last item. Together they move a message from one list to
    // another without copying it.
    ObdiiMessage* TakeFirst();
    void AddOwned(ObdiiMessage* message);
    void Clear();

private:
    ObdiiMessageList(const ObdiiMessageList&) = delete;
    ObdiiMessageList& operator=(const ObdiiMessageList&) = delete;

    ObdiiMessage* Item(uint32_t index) const;

    PtrArray items_;
};

#endif
