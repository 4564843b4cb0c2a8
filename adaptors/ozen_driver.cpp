/*
 * Talks to a serial chip by one-byte commands: a command goes out through OzenSendRequest, its
 * answer is collected by OzenReceiveResponse, and Command joins the two for the three-byte
 * answers. Opening takes or finds a port, checks the line at 9600 baud, reads the chip's numbers
 * and then proves the vehicle link with a Mode $01 PID $00 request. current_protocol_ is the state
 * the parts share: it decides whether a connect command is needed, how a reply is checked and how
 * received records are cut up. While it is 0 no protocol is known, and receiving messages returns
 * nothing.
 */
#include "adaptors/ozen_driver.h"

#include <cstring>

#include "adaptors/ports/data_port.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/serial_port_search.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_protocol.h"

namespace {

const uint32_t kOzenLevel = 7;
const uint32_t kOzenCommandWaitMs = 500;
// The longest gap allowed inside an answer. An answer that does not fill the caller's buffer ends
// by this silence, so reading it takes at least this much longer than its last byte.
const uint32_t kBetweenBytesMs = 100;
const uint32_t kConnectWaitMs = 30000;
const uint32_t kDisconnectKLineWaitMs = 6000;
const uint32_t kAckWaitMs = 100;
const uint32_t kDetectWaitMs = 200;
const uint32_t kReplyFirstWaitMs = 1000;
const uint32_t kReplyNextWaitMs = 500;
const uint32_t kReplySize = 32;
// Outside CAN a record is 3 header bytes, 6 data bytes and one more byte that is not passed on;
// for 11-bit CAN it is 2 identifier bytes and 8 frame bytes.
const uint32_t kRecordSize = 10;
// Two bytes longer than the other record because a 29-bit identifier takes 4 bytes instead of 2.
const uint32_t kRecordSize29Bit = 12;

bool IsKLine(ObdiiProtocolCode protocol) {
    const uint32_t type = GetProtocolType(protocol);
    return type == kProtocolTypeIso9141 || type == kProtocolTypeIso14230;
}

bool OzenIsCan(ObdiiProtocolCode protocol) {
    const uint32_t type = GetProtocolType(protocol);
    return type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit;
}

}  // namespace

// A null port selects the constructor without a port, and OpenConnection then searches the serial
// ports.
ObdiiInterface* NewObdiiInterfaceOzen(const BaseString& name, ObdiiDataPort* port) {
    return port != nullptr ? new ObdiiInterfaceOzen(name, port) : new ObdiiInterfaceOzen(name);
}

ObdiiInterfaceOzen::ObdiiInterfaceOzen(const BaseString& name, ObdiiDataPort* port)
    : ObdiiInterface(name, port) {}

ObdiiInterfaceOzen::ObdiiInterfaceOzen(const BaseString& name) : ObdiiInterface(name) {}

ObdiiInterfaceOzen::~ObdiiInterfaceOzen() {}

// Matches whole values, not single bits: 0x0080 gives 11-bit CAN at 500, while 0x0003, with two
// bits set, falls to the default and keeps the current protocol. The three values that return 0
// differ from unlisted ones, since they clear a protocol that was known before.
ObdiiProtocolCode ObdiiInterfaceOzen::ProtocolFromBits(uint16_t bits, ObdiiProtocolCode current) {
    switch (bits) {
        case 0x0001:
        case 0x0002: return kProtocolObdiiIso9141SlowInit;
        case 0x0004: return kProtocolObdiiIso14230SlowInit;
        case 0x0008: return kProtocolObdiiIso14230FastInit;
        case 0x0010: return kProtocolObdiiJ1850Pwm;
        case 0x0020: return kProtocolObdiiJ1850Vpw;
        case 0x0040: return kProtocolObdiiIso15765_11Bit250;
        case 0x0080: return kProtocolObdiiIso15765_11Bit500;
        case 0x0100: return kProtocolObdiiIso15765_29Bit250;
        case 0x0200: return kProtocolObdiiIso15765_29Bit500;
        case 0x0400:
        case 0x0800:
        case 0x1000: return 0;
        default: return current;
    }
}

// ---- Byte layer ----

bool ObdiiInterfaceOzen::OzenSendRequest(const uint8_t* bytes, uint32_t length, bool wait_for_ack,
                                         uint32_t ack_timeout_ms) {
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr || !port->WriteBuffer(bytes, length)) return false;
    if (!wait_for_ack) return true;
    ObdiiLog(kOzenLevel, "Waiting for ACK...");
    Stopwatch watch;
    watch.Start();
    // Bytes other than the acknowledgement are read and dropped. The test stands at the end, so
    // even a time-out of 0 makes one read, and a port that has gone ends the wait early.
    do {
        uint8_t byte = 0;
        if (port->ReadByte(&byte) && byte == kAcknowledge) {
            ObdiiLog(kOzenLevel, "Found ACK!");
            return true;
        }
    } while (watch.ElapsedMs() < ack_timeout_ms && !IsDataPortGone());
    ObdiiLog(kOzenLevel, "Timeout while waiting for ACK!");
    return false;
}

uint32_t ObdiiInterfaceOzen::OzenReceiveResponse(uint8_t* buffer, uint32_t size,
                                                 uint32_t first_timeout_ms, uint32_t between_ms) {
    // Bytes that never arrive read as 0, so callers may look at fixed positions after a short
    // answer without meeting stale stack contents.
    std::memset(buffer, 0, size);
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) return 0;
    Stopwatch watch;
    watch.Start();
    uint32_t timeout = first_timeout_ms;
    uint32_t count = 0;
    while (count < size) {
        if (port->ReadByte(buffer + count)) {
            ++count;
            // The clock restarts with each byte, so first_timeout_ms covers only the wait for the
            // first one and between_ms each later gap. With 500 and 100, a first byte at 450 ms
            // still leaves 100 ms for the second.
            watch.Start();
            timeout = between_ms;
            continue;
        }
        // A failed read normally means that nothing has come yet, so the loop tries again; only a
        // lost port or the time-out stops it. The bytes gathered so far are still returned.
        if (IsDataPortGone()) break;
        if (watch.ElapsedMs() > timeout) {
            ObdiiLog(kOzenLevel, "OzenReceiveResponse(): Timeout while waiting for more data.");
            break;
        }
    }
    return count;
}

// ---- Chip commands ----

bool ObdiiInterfaceOzen::Command(uint8_t command, uint32_t wait_ms, uint16_t* value) {
    if (!OzenSendRequest(&command, 1, false, 0)) return false;
    uint8_t answer[3];
    const uint32_t count = OzenReceiveResponse(answer, sizeof answer, wait_ms, kBetweenBytesMs);
    // Too short and not starting with the command byte: not the answer.
    if (count == 0 || (count < 3 && answer[0] != command)) return false;
    *value = static_cast<uint16_t>(answer[1] << 8 | answer[2]);
    return true;
}

bool ObdiiInterfaceOzen::OzenReadSerialNumber() {
    return Command(kCommandSerialNumber, kOzenCommandWaitMs, &serial_number_);
}

bool ObdiiInterfaceOzen::OzenReadVersionNumber() {
    return Command(kCommandVersion, kOzenCommandWaitMs, &version_number_);
}

// Keeps the raw value for GetFoundProtocolBits and maps it to current_protocol_ as well. When this
// names a protocol, TryToConnect skips the connect command and goes straight to the test request.
bool ObdiiInterfaceOzen::OzenReadFoundProtocol() {
    if (!Command(kCommandFoundProtocol, kOzenCommandWaitMs, &found_protocol_)) return false;
    current_protocol_ = ProtocolFromBits(found_protocol_, current_protocol_);
    return true;
}

bool ObdiiInterfaceOzen::OzenReadChipIdent() {
    if (!Command(kCommandChipIdent, kOzenCommandWaitMs, &chip_ident_)) return false;
    ObdiiLog(kOzenLevel, "Ozen chip ident: %d", chip_ident_);
    return true;
}

// Success here means only that the chip answered. The answer may still name no protocol, so
// TryToConnect looks at current_protocol_ again afterwards.
bool ObdiiInterfaceOzen::OzenConnectToEcu() {
    uint16_t bits = 0;
    if (!Command(kCommandConnectToEcu, kConnectWaitMs, &bits)) return false;
    current_protocol_ = ProtocolFromBits(bits, current_protocol_);
    ObdiiLog(kOzenLevel, "Connected to ECU using protocol: 0x%04X", bits);
    return true;
}

bool ObdiiInterfaceOzen::OzenDisconnect() {
    // The wait must be chosen before the next line clears the protocol: 6000 ms for ISO 9141 and
    // ISO 14230, 500 ms for the rest. The protocol is cleared even if the chip does not answer,
    // which makes the next TryToConnect send a connect command.
    const uint32_t wait = IsKLine(current_protocol_) ? kDisconnectKLineWaitMs : kOzenCommandWaitMs;
    current_protocol_ = 0;
    uint16_t bits = 0;
    if (!Command(kCommandDisconnect, wait, &bits)) return false;
    ObdiiLog(kOzenLevel, "Disconnected from ECU using protocol: 0x%04X", bits);
    return true;
}

bool ObdiiInterfaceOzen::OzenSendObdiiEobdGenericCommand(const uint8_t* bytes, uint32_t length) {
    const uint8_t command = kCommandGeneric;
    // Two steps: the command byte goes first and must be acknowledged within 100 ms, and only then
    // do the request bytes follow. The vehicle's answer is not read here; that is left to the
    // caller.
    if (!OzenSendRequest(&command, 1, true, kAckWaitMs) ||
        !OzenSendRequest(bytes, length % 256, false, 0)) {
        ObdiiLog(kOzenLevel, "OzenSendObdiiEobdGenericCommand() Failed to send request!");
        return false;
    }
    return true;
}

// ---- Connection ----

ObdiiResultCode ObdiiInterfaceOzen::PingInterface() {
    return OzenReadVersionNumber() ? kObdiiSuccess : kObdiiInterfaceCommFailure;
}

ObdiiResultCode ObdiiInterfaceOzen::OzenDetectBaudRate() {
    ObdiiDataPort* port = GetDataPort();
    // Only a serial line has settings to make; any other port cannot carry the chip's line.
    if (port == nullptr || port->GetDataPortType() != ObdiiDataPort::kSerial ||
        !static_cast<ObdiiDataPortRs232*>(port)->SetLineSettings(
            9600, 8, ObdiiDataPortRs232::kParityNone, 0, false)) {
        ObdiiLog(kOzenLevel, "Error configuring COMM port.");
        return kObdiiCommPortConfigError;
    }
    // Drops old input, so that leftover bytes are not taken for the version answer.
    port->Flush();
    const uint8_t command = kCommandVersion;
    if (!OzenSendRequest(&command, 1, false, 0)) return kObdiiInterfaceCommFailure;
    uint8_t answer[3];
    // Stricter than Command: all three bytes must arrive and the first must repeat the command,
    // because this answer decides whether a port has the chip on it at all.
    if (OzenReceiveResponse(answer, sizeof answer, kDetectWaitMs, kBetweenBytesMs) == 3 &&
        answer[0] == kCommandVersion) {
        ObdiiLog(kOzenLevel, "Found baud rate! Baud rate is 9600.");
        return kObdiiSuccess;
    }
    return kObdiiInterfaceCommFailure;
}

bool ObdiiInterfaceOzen::IsSupportedProtocol() const {
    switch (current_protocol_) {
        case kProtocolObdiiJ1850Vpw:
        case kProtocolObdiiJ1850Pwm:
        case kProtocolObdiiIso9141SlowInit:
        case kProtocolObdiiIso14230SlowInit:
        case kProtocolObdiiIso14230FastInit:
        case kProtocolObdiiIso15765_11Bit500:
        case kProtocolObdiiIso15765_29Bit500:
        case kProtocolObdiiIso15765_11Bit250:
        case kProtocolObdiiIso15765_29Bit250: return true;
        default: return false;
    }
}

// The reply starts with 0x02 and a byte count, then the header or CAN identifier. With a 3-byte
// header the data begins at index 5; with an 11-bit identifier the 2 identifier bytes and a length
// byte also put it at 5; a 29-bit identifier moves it to 7. The data must open with 0x41 0x00, the
// positive answer to Mode $01 PID $00. The length tests come first, so no index beyond the
// received bytes is relied on.
bool ObdiiInterfaceOzen::IsValidMode01Pid00Reply(const uint8_t* bytes, uint32_t count) {
    bool valid = false;
    switch (GetProtocolType(current_protocol_)) {
        // Index 3 is the second header byte, which is the tester's address 0xF1 in an ISO 14230
        // reply; the older protocols below carry 0x6B there.
        case kProtocolTypeIso14230: valid = count >= 7 && bytes[3] == 0xF1; break;
        case kProtocolTypeJ1850Vpw:
        case kProtocolTypeJ1850Pwm:
        case kProtocolTypeIso9141: valid = count >= 7 && bytes[3] == 0x6B; break;
        case kProtocolTypeIso15765_11Bit: valid = count >= 11; break;
        case kProtocolTypeIso15765_29Bit:
            valid = count >= 13 && bytes[7] == 0x41 && bytes[8] == 0x00;
            break;
        default:
            ObdiiLog(1, "IsValidMode01Pid00MsgReply() is unimplemented for this protocol!");
            return false;
    }
    // The 29-bit case has already checked its data at indexes 7 and 8; here 5 and 6 still belong
    // to the identifier and the length byte.
    if (valid && GetProtocolType(current_protocol_) != kProtocolTypeIso15765_29Bit) {
        valid = bytes[5] == 0x41 && bytes[6] == 0x00;
    }
    ObdiiLog(kOzenLevel, valid ? "Found valid Mode $01 Pid $00 message reply!"
                               : "Invalid Mode $01 Pid $00 message reply!");
    return valid;
}

ObdiiResultCode ObdiiInterfaceOzen::ReceiveMode01Pid00Reply() {
    uint32_t wait = kReplyFirstWaitMs;
    // Other replies may come first, but not for longer than the first wait and one more.
    Stopwatch watch;
    watch.Start();
    for (;;) {
        uint8_t reply[kReplySize];
        const uint32_t count = OzenReceiveResponse(reply, sizeof reply, wait, kBetweenBytesMs);
        // Silence ends the loop at once; only a reply that arrived but did not fit leads to
        // another read, with the shorter wait.
        if (count == 0) return kObdiiNoResponse;
        if (IsValidMode01Pid00Reply(reply, count)) return kObdiiSuccess;
        if (watch.ElapsedMs() >= kReplyFirstWaitMs + kReplyNextWaitMs) return kObdiiNoResponse;
        wait = kReplyNextWaitMs;
    }
}

ObdiiResultCode ObdiiInterfaceOzen::TryMode01Pid00() {
    // Without a supported protocol the reply could not be checked, so nothing is sent.
    if (!IsSupportedProtocol()) return kObdiiProtocolDetectError;
    const uint8_t request[] = {0x01, 0x00};
    if (!OzenSendObdiiEobdGenericCommand(request, sizeof request)) {
        return kObdiiInterfaceCommFailure;
    }
    return ReceiveMode01Pid00Reply();
}

// The protocol argument only reaches the log, as the chip makes the choice itself. A connect
// command goes out only while current_protocol_ is 0.
ObdiiResultCode ObdiiInterfaceOzen::TryToConnect(ObdiiProtocolCode protocol) {
    ObdiiLog(kOzenLevel, "ObdiiInterfaceOzen::TryToConnect(%u)", protocol);
    if (current_protocol_ == 0) {
        if (!OzenConnectToEcu()) return kObdiiInterfaceCommFailure;
        if (current_protocol_ == 0) return kObdiiProtocolDetectError;
    }
    return TryMode01Pid00();
}

ObdiiResultCode ObdiiInterfaceOzen::InitializeInterface(ObdiiProtocolCode protocol) {
    // The serial number doubles as the test for the adaptor's presence: its answer decides which
    // connection state is reported. Later failures return an error but leave the state reported as
    // 1.
    if (!OzenReadSerialNumber()) {
        NotifyConnectionState(0);
        return kObdiiInterfaceCommFailure;
    }
    NotifyConnectionState(1);
    if (!OzenReadVersionNumber() || !OzenReadChipIdent() || !OzenReadFoundProtocol()) {
        return kObdiiInterfaceCommFailure;
    }
    const ObdiiResultCode result = TryToConnect(protocol);
    if (result == kObdiiSuccess) return kObdiiSuccess;
    // The found protocol may no longer fit the vehicle. Disconnecting sets current_protocol_ to 0,
    // so the second try makes the chip connect afresh instead of repeating the same request; its
    // result is final.
    OzenDisconnect();
    return TryToConnect(protocol);
}

ObdiiResultCode ObdiiInterfaceOzen::SearchDataPorts() {
    // The cast relies on the search handing back an Ozen driver, which holds for the one passed in
    // here.
    return SearchSerialDataPorts(this, [](ObdiiInterface* driver) {
        return static_cast<ObdiiInterfaceOzen*>(driver)->OzenDetectBaudRate() == kObdiiSuccess;
    });
}

ObdiiResultCode ObdiiInterfaceOzen::OpenConnection(ObdiiProtocolCode protocol) {
    if (GetDataPort() == nullptr) {
        const ObdiiResultCode result = SearchDataPorts();
        if (result != kObdiiSuccess) return result;
    }
    GetDataPort()->Flush();
    // Also runs after a successful search, so that a port given to the constructor and one just
    // found both get their line settings and the version check.
    const ObdiiResultCode detected = OzenDetectBaudRate();
    if (detected != kObdiiSuccess) return detected;
    return InitializeInterface(protocol);
}

// Only forgets what was learned, including partly assembled CAN messages; no command is sent to
// the chip and the port is not touched.
ObdiiResultCode ObdiiInterfaceOzen::CloseConnection() {
    current_protocol_ = 0;
    serial_number_ = 0;
    version_number_ = 0;
    found_protocol_ = 0;
    chip_ident_ = 0;
    frame_helper_.Reset();
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceOzen::ReEstablishVehicleCommunications() {
    return InitializeInterface(current_protocol_);
}

// ---- Messages ----

int ObdiiInterfaceOzen::RealSendObdiiMessage(const ObdiiMessage& message) {
    // The generic command carries no header, so a message meant for one particular address could
    // not be expressed; such messages are refused with 0.
    if (message.GetMessageType() != 1) {
        ObdiiLog(kOzenLevel,
                 "ObdiiInterfaceOzen::RealSendObdiiMessage() Failed to send non-functional "
                 "message!");
        return 0;
    }
    return OzenSendObdiiEobdGenericCommand(message.GetDataBytes(), message.GetDataLength()) ? 1 : 0;
}

uint32_t ObdiiInterfaceOzen::ProcessReceivedDataBytesIso15765(const uint8_t* bytes,
                                                              uint32_t count) {
    if (count < 2) return 0;
    const bool extended = GetProtocolType(current_protocol_) == kProtocolTypeIso15765_29Bit;
    const uint32_t size = extended ? kRecordSize29Bit : kRecordSize;
    // The second byte counts record bytes, not records: 20 bytes at size 10 are two records. If
    // only 17 bytes arrived in all, (17 - 2) / 10 leaves one. The check for two bytes above keeps
    // that subtraction from wrapping around.
    uint32_t records = bytes[1] / size;
    // Only the records that arrived whole.
    if (records > (count - 2) / size) records = (count - 2) / size;
    uint32_t delivered = 0;
    for (uint32_t i = 0; i < records; ++i) {
        const CanFrameRecord record =
            CanFrameRecordFromBytes(bytes + 2 + i * size, size, extended ? 4 : 2);
        // A frame need not complete a message, so what is added up is the helper's result and not
        // the number of records.
        delivered += frame_helper_.ProcessCanFrame(record, this);
    }
    return delivered;
}

int ObdiiInterfaceOzen::RealReceivePendingObdiiMessages(uint32_t timeout_ms) {
    if (!IsSupportedProtocol()) {
        ObdiiLog(kOzenLevel, "Unknown protocol type.\n");
        return 0;
    }
    // Taken once, so that all messages of this call carry the same protocol.
    const ObdiiProtocolCode protocol = current_protocol_;
    Stopwatch watch;
    watch.Start();
    uint32_t delivered = 0;
    // At least one read, so that a receive with time-out 0 takes what has arrived.
    do {
        uint8_t bytes[kReceiveSize];
        // The first byte may take whatever is left of the time-out; after it only the gap between
        // bytes counts, so an answer that has begun may finish past the deadline.
        const uint32_t count = OzenReceiveResponse(bytes, sizeof bytes,
                                                   watch.RemainingMs(timeout_ms), kBetweenBytesMs);
        // In this loop continue jumps to the time test at the bottom, so an empty or unusable
        // answer cannot keep it running past the time-out.
        if (count == 0) continue;
        if (bytes[0] != kCommandGeneric) {
            ObdiiLog(kOzenLevel, "Ozen device gave the wrong response command.\n");
            continue;
        }
        if (count < 2 || bytes[1] == 0) {
            ObdiiLog(kOzenLevel, "Ozen device says there was no response from the vehicle.\n");
            continue;
        }
        if (OzenIsCan(protocol)) {
            delivered += ProcessReceivedDataBytesIso15765(bytes, count);
            continue;
        }
        uint32_t records = bytes[1] / kRecordSize;
        // A count of 1 to 9 rounds down to 0 and is raised to one record, which the next step
        // drops again unless 10 record bytes really arrived.
        if (records == 0) records = 1;
        // Only the records that arrived whole.
        if (records > (count - 2) / kRecordSize) records = (count - 2) / kRecordSize;
        for (uint32_t i = 0; i < records; ++i) {
            const uint8_t* record = bytes + 2 + i * kRecordSize;
            ObdiiMessage message;
            message.SetHeaderBytes(3, record);
            message.SetDataBytes(6, record + 3);
            message.SetTimeStamp(static_cast<uint64_t>(NowMs()));
            message.SetProtocol(protocol);
            OnMessageReceived(message);
            ++delivered;
        }
    } while (watch.ElapsedMs() < timeout_ms && !IsDataPortGone());
    return delivered > 0 ? 1 : 0;
}
