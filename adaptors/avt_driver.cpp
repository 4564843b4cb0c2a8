/*
 * Drives the 838 and 841 adaptor models over a serial port and exchanges vehicle messages through
 * them on J1850 VPW. Opening finds the baud rate, probes the adaptor, prepares it (the 841 is also
 * restarted and switched to its operating mode) and asks the vehicle for mode 01 PID 00 before the
 * connection counts as made. Vehicle messages and adaptor commands share one packet layer, in
 * which a leading byte gives the length. A command takes the next packet as its answer, so sending
 * and receiving must not overlap. The model number steers the setup, and the current protocol is
 * set only after it succeeds.
 */
#include "adaptors/avt_driver.h"

#include <cstring>
#include <initializer_list>

#include "adaptors/ports/data_port.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/serial_port_search.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_protocol.h"

namespace {

const uint32_t kAvtLevel = 7;
// Limits how long TryMode01Pid00 starts new receives. A receive already begun can run past it, as
// it has its own wait.
const uint32_t kMode01Pid00WaitMs = 300;
// The low half of an answer's first byte is the number of bytes that follow: 0x91 has one and 0x92
// two. This is why the commands below check for 2 and 3 received bytes.
const uint8_t kModeAnswer = 0x91;
const uint8_t kRestartAnswer = 0x92;
const uint8_t kAcknowledgementAnswer = 0x62;
const uint8_t kOperatingMode841 = 0x33;

// CAN messages have a four-byte header here and the others three, which decides where a received
// message is split.
bool IsCanType(uint32_t type) {
    return type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit;
}

}  // namespace

ObdiiInterface* NewObdiiInterfaceAvt838(const BaseString& name, ObdiiDataPort* port) {
    // Without a port the other constructor is used, and the port has to be supplied before any
    // packet can be sent.
    return port != nullptr ? new ObdiiInterfaceAVT(name, port, 838)
                           : new ObdiiInterfaceAVT(name, 838);
}

ObdiiInterface* NewObdiiInterfaceAvt841(const BaseString& name, ObdiiDataPort* port) {
    return port != nullptr ? new ObdiiInterfaceAVT(name, port, 841)
                           : new ObdiiInterfaceAVT(name, 841);
}

ObdiiInterfaceAVT::ObdiiInterfaceAVT(const BaseString& name, ObdiiDataPort* port, int model)
    : ObdiiInterface(name, port), model_(model) {}

ObdiiInterfaceAVT::ObdiiInterfaceAVT(const BaseString& name, int model)
    : ObdiiInterface(name), model_(model) {}

ObdiiInterfaceAVT::~ObdiiInterfaceAVT() {}

// ---- Packet layer ----

bool ObdiiInterfaceAVT::SendAVTPacket(uint32_t length, const uint8_t* bytes) {
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) return false;
    // Flushed before the write and not after it, where an answer that came quickly could be lost.
    port->Flush();
    return port->WriteBuffer(bytes, length);
}

// Reads one packet, header included, into buffer. The output count stays 0 unless a whole packet
// was stored. The buffer must hold kReceiveBufferSize bytes, because the size check is made
// against that constant.
bool ObdiiInterfaceAVT::ReceiveAVTPacket(uint32_t* received, uint8_t* buffer, uint32_t timeout_ms) {
    *received = 0;
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) return false;
    // One clock covers header and body, so a slow header leaves less time for the rest.
    Stopwatch watch;
    watch.Start();
    // The header byte and, for 0x11 and 0x12, its length bytes.
    uint8_t head[3];
    uint32_t have = 0;
    uint32_t header_length = 0;
    uint32_t length = 0;
    while (header_length == 0) {
        uint8_t byte = 0;
        if (!port->ReadByte(&byte)) {
            // A failed read can mean a lost port or just no byte yet. Testing for the lost port
            // first avoids waiting out the timeout on it.
            if (IsDataPortGone()) return false;
            if (watch.ElapsedMs() >= timeout_ms) {
                ObdiiLog(kAvtLevel, "ReceiveAVTPacket(): timeout\n");
                return false;
            }
            continue;
        }
        head[have++] = byte;
        // Dropping a header byte can leave another one already read, so the remainder is examined
        // again before more is read. After 0x11 0x00 the first byte goes, then the 0x00 goes as
        // another zero length, and the next byte starts afresh. The array cannot overflow, since
        // three bytes always settle or shift.
        while (have > 0) {
            // 0x11 is followed by a one-byte length and 0x12 by a two-byte one. Any other first
            // byte holds the length in its low half.
            const uint32_t need = head[0] == 0x11 ? 2 : head[0] == 0x12 ? 3 : 1;
            if (have < need) break;
            if (head[0] == 0x11) {
                length = head[1];
            } else if (head[0] == 0x12) {
                // High byte first: 0x12 0x01 0x04 announces 260 bytes.
                length = static_cast<uint32_t>(head[1]) << 8 | head[2];
            } else {
                length = head[0] & 0x0F;
            }
            if (length != 0) {
                header_length = need;
                break;
            }
            // No packet of length 0: the header byte goes, what followed it may start the next.
            std::memmove(head, head + 1, --have);
        }
    }
    const uint32_t total = header_length + length;
    // A packet too large for the buffer is still read to its end without being stored, so that the
    // next call starts at a header and not in the middle of this body.
    const bool fits = total <= kReceiveBufferSize;
    if (fits) std::memcpy(buffer, head, header_length);
    uint32_t got = 0;
    while (got < length) {
        uint8_t byte = 0;
        if (port->ReadByte(&byte)) {
            if (fits) buffer[header_length + got] = byte;
            ++got;
            continue;
        }
        if (IsDataPortGone()) return false;
        // Once a header has arrived the body gets some extra time, so a packet that began just
        // before the limit can finish.
        if (watch.ElapsedMs() >= timeout_ms + kPacketExtraMs) {
            ObdiiLog(kAvtLevel, "ReceiveAVTPacket(): timeout\n");
            return false;
        }
    }
    if (!fits) {
        ObdiiLog(kAvtLevel, "ReceiveAVTPacket(): dropped a packet of %u bytes (buffer %u bytes)\n",
                 total, kReceiveBufferSize);
        return false;
    }
    ObdiiLog(kAvtLevel,
             "ReceiveAVTPacket(): got AVT packet! BytesReceived = %u PacketLength = %u\n", total,
             length);
    *received = total;
    return true;
}

// Answers the number of message bytes sent, or 0 on failure.
uint32_t ObdiiInterfaceAVT::SendVehicleMessage(uint32_t length, const uint8_t* bytes) {
    // Guards the fixed array below, which has room for the length byte and the longest message.
    if (length > kMaxVehicleMessage) {
        ObdiiLog(kAvtLevel, "SendVehicleMessage() - Too Big!\n");
        return 0;
    }
    uint8_t packet[kMaxVehicleMessage + 1];
    // The length byte is the packet header: a five-byte request goes out as 0x05 and its five
    // bytes.
    packet[0] = static_cast<uint8_t>(length);
    std::memcpy(packet + 1, bytes, length);
    return SendAVTPacket(length + 1, packet) ? length : 0;
}

// Answers the message length, or 0 for a timeout, a rejected packet or an empty message alike, so
// callers cannot tell these apart.
uint32_t ObdiiInterfaceAVT::ReceiveVehicleMessage(uint32_t size, uint8_t* buffer,
                                                  uint32_t timeout_ms) {
    uint8_t packet[kReceiveBufferSize];
    uint32_t received = 0;
    if (!ReceiveAVTPacket(&received, packet, timeout_ms)) return 0;
    // Header, status byte, then the message bytes.
    const uint32_t count = received >= 2 ? received - 2 : 0;
    // Checked before the copy, as the caller's buffer may be smaller than the packet.
    if (count > size) {
        ObdiiLog(kAvtLevel, "ReceiveVehicleMessage() - Buffer Too Small!\n");
        return 0;
    }
    // A non-zero high half marks a command answer such as 0x91 or a long packet with 0x11 or 0x12.
    // Refusing these also ensures the one-byte header that the offsets below rely on.
    if ((packet[0] >> 4) != 0) {
        ObdiiLog(kAvtLevel, "ReceiveVehicleMessage() - Message Too Big!\n");
        return 0;
    }
    if (packet[1] != 0) {
        ObdiiLog(kAvtLevel, "ReceiveVehicleMessage() - Bad Status!\n");
        return 0;
    }
    // With header 0x08 nine bytes were received; header and status are left off and seven are
    // copied.
    std::memcpy(buffer, packet + 2, count);
    return count;
}

// ---- Adaptor commands ----

bool ObdiiInterfaceAVT::Command(const uint8_t* bytes, uint32_t length, uint8_t* answer,
                                uint32_t* received) {
    *received = 0;
    // Exactly one packet is read as the answer, with no search for a matching one, so each caller
    // checks its length and first byte.
    if (!SendAVTPacket(length, bytes)) return false;
    return ReceiveAVTPacket(received, answer, kAnswerWaitMs);
}

// Also serves as the probe for a responding adaptor. The mode pointer may be null when only the
// answer matters.
bool ObdiiInterfaceAVT::RequestOperatingMode(uint8_t* mode) {
    const uint8_t request[] = {0xD0};
    uint8_t answer[kReceiveBufferSize];
    uint32_t received = 0;
    if (!Command(request, sizeof request, answer, &received) || received != 2 ||
        answer[0] != kModeAnswer) {
        ObdiiLog(kAvtLevel, "RequestOperatingMode() - Bad Response!\n");
        return false;
    }
    if (mode != nullptr) *mode = answer[1];
    return true;
}

bool ObdiiInterfaceAVT::SwitchOperatingMode(uint8_t mode) {
    const uint8_t request[] = {0xE1, mode};
    uint8_t answer[kReceiveBufferSize];
    uint32_t received = 0;
    if (!Command(request, sizeof request, answer, &received) || received != 2 ||
        answer[0] != kModeAnswer) {
        ObdiiLog(kAvtLevel, "SwitchOperatingMode() - Bad Response!\n");
        return false;
    }
    // Only the 841's mode has a known confirmation, 0x07. Any other requested mode ends in failure
    // even if the adaptor answered.
    if (mode == kOperatingMode841 && answer[1] == 0x07) {
        ObdiiLog(kAvtLevel, "SwitchOperatingMode() - Success!\n");
        return true;
    }
    ObdiiLog(kAvtLevel, "SwitchOperatingMode() - Bad Mode!\n");
    return false;
}

bool ObdiiInterfaceAVT::EnableTransmitAcknowledgements(bool on) {
    const uint8_t value = on ? 1 : 0;
    const uint8_t request[] = {0x52, 0x40, value};
    uint8_t answer[kReceiveBufferSize];
    uint32_t received = 0;
    // The answer must repeat both the setting number and the value, which confirms the new state
    // and not merely that the command arrived.
    if (Command(request, sizeof request, answer, &received) && received == 3 &&
        answer[0] == kAcknowledgementAnswer && answer[1] == 0x40 && answer[2] == value) {
        ObdiiLog(kAvtLevel, "EnableTransmitAcknowledgements() - Success!\n");
        return true;
    }
    ObdiiLog(kAvtLevel, "EnableTransmitAcknowledgements() - Failed!\n");
    return false;
}

// A restart is answered by two packets, a mode answer and then a restart answer, and both must
// arrive.
bool ObdiiInterfaceAVT::RestartInterface() {
    const uint8_t request[] = {0xF1, 0xA5};
    uint8_t answer[kReceiveBufferSize];
    uint32_t received = 0;
    if (!Command(request, sizeof request, answer, &received) || received != 2 ||
        answer[0] != kModeAnswer) {
        ObdiiLog(kAvtLevel, "RestartInterface() - Bad Response!\n");
        return false;
    }
    // The second packet is read directly. Going through Command would send the request again.
    if (!ReceiveAVTPacket(&received, answer, kAnswerWaitMs) || received != 3 ||
        answer[0] != kRestartAnswer || answer[1] != 0x04) {
        ObdiiLog(kAvtLevel, "RestartInterface() - Bad Response!\n");
        return false;
    }
    return true;
}

// ---- Connection ----

bool ObdiiInterfaceAVT::IsInterfaceConnected() { return RequestOperatingMode(nullptr); }

ObdiiResultCode ObdiiInterfaceAVT::PingInterface() {
    return IsInterfaceConnected() ? kObdiiSuccess : kObdiiInterfaceCommFailure;
}

// Accepts a positive answer to mode 01 PID 00, 0x41 0x00, at the place the protocol's header
// length gives. The count is tested first so that short messages are not read past their end.
bool ObdiiInterfaceAVT::IsValidMode01Pid00MsgReply(ObdiiProtocolCode protocol, const uint8_t* bytes,
                                                   uint32_t count) {
    bool valid = false;
    switch (GetProtocolType(protocol)) {
        case kProtocolTypeJ1850Vpw:
        case kProtocolTypeJ1850Pwm:
        case kProtocolTypeIso9141:
            // For example 0x48 0x6B 0x10 0x41 0x00 is valid. The first and third bytes are not
            // compared, so any module may be the one that answers.
            valid = count >= 5 && bytes[1] == 0x6B && bytes[3] == 0x41 && bytes[4] == 0x00;
            break;
        case kProtocolTypeIso14230:
            valid = count >= 5 && bytes[1] == 0xF1 && bytes[3] == 0x41 && bytes[4] == 0x00;
            break;
        case kProtocolTypeIso15765_11Bit:
        case kProtocolTypeIso15765_29Bit:
            // The CAN header takes four bytes here and the length test asks for two more.
            valid = count >= 6 && bytes[4] == 0x41 && bytes[5] == 0x00;
            break;
        default:
            ObdiiLog(1, "IsValidMode01Pid00MsgReply() is unimplemented for this protocol!");
            return false;
    }
    ObdiiLog(kAvtLevel, valid ? "Found valid Mode $01 Pid $00 message reply!"
                              : "Invalid Mode $01 Pid $00 message reply!");
    return valid;
}

bool ObdiiInterfaceAVT::TryMode01Pid00(ObdiiProtocolCode protocol) {
    // Each request is a complete message, header first and then mode 01 and PID 00. ISO 9141 uses
    // the same bytes as VPW.
    static const uint8_t kVpw[] = {0x68, 0x6A, 0xF1, 0x01, 0x00};
    static const uint8_t kPwm[] = {0x61, 0x6A, 0xF1, 0x01, 0x00};
    static const uint8_t kKwp[] = {0xC2, 0x33, 0xF1, 0x01, 0x00};
    static const uint8_t kCan11[] = {0x00, 0x00, 0x07, 0xDF, 0x01, 0x00};
    static const uint8_t kCan29[] = {0x18, 0xDB, 0x33, 0xF1, 0x01, 0x00};
    const uint8_t* request = nullptr;
    uint32_t length = 0;
    switch (GetProtocolType(protocol)) {
        case kProtocolTypeJ1850Vpw:
        case kProtocolTypeIso9141: request = kVpw, length = sizeof kVpw; break;
        case kProtocolTypeJ1850Pwm: request = kPwm, length = sizeof kPwm; break;
        case kProtocolTypeIso14230: request = kKwp, length = sizeof kKwp; break;
        case kProtocolTypeIso15765_11Bit: request = kCan11, length = sizeof kCan11; break;
        case kProtocolTypeIso15765_29Bit: request = kCan29, length = sizeof kCan29; break;
        default: ObdiiLog(kAvtLevel, "TryMode01Pid00() - Unsupported protocol!\n"); return false;
    }
    if (SendVehicleMessage(length, request) == 0) {
        ObdiiLog(kAvtLevel, "TryMode01Pid00() - Error sending vehicle message!\n");
        return false;
    }
    Stopwatch watch;
    watch.Start();
    // At least one receive is made. Messages that are not the expected reply are passed over until
    // the time is up or the port is gone.
    do {
        uint8_t reply[kReceiveBufferSize];
        const uint32_t count = ReceiveVehicleMessage(sizeof reply, reply, kAnswerWaitMs);
        if (count > 0 && IsValidMode01Pid00MsgReply(protocol, reply, count)) return true;
    } while (watch.ElapsedMs() < kMode01Pid00WaitMs && !IsDataPortGone());
    ObdiiLog(kAvtLevel, "TryMode01Pid00() - No response!\n");
    return false;
}

bool ObdiiInterfaceAVT::TryToConnectOnProtocol(ObdiiProtocolCode protocol) {
    // Only VPW goes further, although TryMode01Pid00 has requests for other protocols as well.
    if (GetProtocolType(protocol) != kProtocolTypeJ1850Vpw) {
        ObdiiLog(kAvtLevel, "TryToConnectOnProtocol() - Unsupported protocol!\n");
        return false;
    }
    // Only the 841 is switched. Each step must succeed before the next, so the vehicle is not
    // asked until the adaptor is set up.
    if (model_ == 841 && !SwitchOperatingMode(kOperatingMode841)) return false;
    if (!EnableTransmitAcknowledgements(false)) return false;
    return TryMode01Pid00(protocol);
}

// Answers the connected protocol, or 0 when a step fails.
ObdiiProtocolCode ObdiiInterfaceAVT::InitializeInterface() {
    if (model_ == 841 && !RestartInterface()) return 0;
    if (!TryToConnectOnProtocol(kProtocolObdiiJ1850Vpw)) return 0;
    return kProtocolObdiiJ1850Vpw;
}

ObdiiResultCode ObdiiInterfaceAVT::DetectBaudRate() {
    ObdiiDataPort* port = GetDataPort();
    if (port != nullptr && port->GetDataPortType() == ObdiiDataPort::kSerial) {
        ObdiiDataPortRs232* serial = static_cast<ObdiiDataPortRs232*>(port);
        // Tries each rate until the adaptor answers a mode request, and leaves the port at the
        // rate that worked.
        for (uint32_t baud : {57600u, 115200u, 38400u, 19200u}) {
            // A port that refuses the settings ends the search at once instead of moving to the
            // next rate.
            if (!serial->SetLineSettings(baud, 8, ObdiiDataPortRs232::kParityNone, 0, true)) break;
            if (RequestOperatingMode(nullptr)) {
                ObdiiLog(kAvtLevel, "Baud rate detected!\n");
                return kObdiiSuccess;
            }
        }
    }
    ObdiiLog(kAvtLevel, "Baud rate not detected!\n");
    return kObdiiInterfaceCommFailure;
}

ObdiiResultCode ObdiiInterfaceAVT::EstablishConnection(ObdiiProtocolCode protocol) {
    // The adaptor is driven on J1850 VPW whatever the diagnostic system asks for.
    ObdiiLog(kAvtLevel, "EstablishConnection() ObdiiProtocol = 0x%08x", protocol);
    // The probe separates an adaptor that does not answer from a vehicle that does not, and the
    // two give different result codes.
    if (!IsInterfaceConnected()) {
        NotifyConnectionState(0);
        return kObdiiInterfaceCommFailure;
    }
    // Announces the adaptor, not the vehicle, so it is sent even if the next step fails.
    NotifyConnectionState(1);
    if (InitializeInterface() == 0) return kObdiiProtocolDetectError;
    // Set only after the vehicle answered; a failed attempt leaves the previous value.
    current_protocol_ = kProtocolObdiiJ1850Vpw;
    ObdiiLog(kAvtLevel, "OBD-II connection opened successfully!\n");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceAVT::OpenConnection(ObdiiProtocolCode protocol) {
    const ObdiiResultCode opened = OpenSerialAdaptorPort(
        this,
        [](ObdiiInterface* driver) {
            // The cast holds because the driver passed in is this object.
            return static_cast<ObdiiInterfaceAVT*>(driver)->DetectBaudRate() == kObdiiSuccess;
        },
        "The AVT interface only works with RS-232 data ports!\n");
    if (opened != kObdiiSuccess) return opened;
    return EstablishConnection(protocol);
}

ObdiiResultCode ObdiiInterfaceAVT::CloseConnection() {
    current_protocol_ = 0;
    ObdiiLog(kAvtLevel, "OBD-II connection closed successfully!\n");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceAVT::ReEstablishVehicleCommunications() {
    // After CloseConnection the stored protocol is 0, which does no harm, because
    // EstablishConnection only logs its argument.
    return EstablishConnection(current_protocol_);
}

// ---- Messages ----

int ObdiiInterfaceAVT::RealSendObdiiMessage(const ObdiiMessage& message) {
    const uint32_t header = message.GetHeaderLength();
    const uint32_t total = header + message.GetDataLength();
    // Header and data are checked together before either is copied into the fixed array.
    if (total > kMaxVehicleMessage) {
        ObdiiLog(kAvtLevel, "SendVehicleMessage() - Too Big!\n");
        return 0;
    }
    uint8_t bytes[kMaxVehicleMessage];
    std::memcpy(bytes, message.GetHeaderBytes(), header);
    std::memcpy(bytes + header, message.GetDataBytes(), message.GetDataLength());
    return SendVehicleMessage(total, bytes) != 0 ? 1 : 0;
}

int ObdiiInterfaceAVT::RealReceivePendingObdiiMessages(uint32_t timeout_ms) {
    const ObdiiProtocolCode protocol = current_protocol_;
    // Decides how many leading bytes of each message become its header.
    const uint32_t header_length = IsCanType(GetProtocolType(protocol)) ? 4 : 3;
    Stopwatch watch;
    watch.Start();
    int delivered = 0;
    do {
        uint8_t bytes[kReceiveBufferSize];
        // The first message may take the whole timeout. Once one has been delivered the wait is 0,
        // so the loop only collects what is already there.
        const uint32_t wait = delivered == 0 ? watch.RemainingMs(timeout_ms) : 0;
        const uint32_t count = ReceiveVehicleMessage(sizeof bytes, bytes, wait);
        if (count == 0) break;
        // A message no longer than its header carries no data and is skipped. In this loop
        // continue still goes to the time check, so such messages cannot keep it running.
        if (count <= header_length) continue;
        ObdiiMessage message;
        message.SetHeaderBytes(header_length, bytes);
        message.SetDataBytes(count - header_length, bytes + header_length);
        message.SetTimeStamp(static_cast<uint64_t>(NowMs()));
        message.SetProtocol(protocol);
        OnMessageReceived(message);
        ++delivered;
    } while (watch.ElapsedMs() < timeout_ms);
    return delivered > 0 ? 1 : 0;
}
