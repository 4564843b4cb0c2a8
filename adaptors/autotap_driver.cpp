/*
 * Drives the adaptor by request and answer over a serial line. A command goes through Command,
 * which frames and sends it, then waits for the message whose first byte marks it as the answer;
 * vehicle messages use the same framing but are sent without waiting. Opening runs in a fixed
 * order: find the baud rate, read the adaptor's identity, reboot it, poll until it answers again,
 * read the detected protocol, then raise the speed. The protocol found there is kept in
 * current_protocol_, which later decides how sent messages are laid out and how received ones are
 * split.
 */
#include "adaptors/autotap_driver.h"

#include <cstdio>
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

const uint32_t kAutotapLevel = 7;
const uint32_t kVersionWaitMs = 60;
const uint32_t kAutotapCommandWaitMs = 250;
// How long the bytes after the start-of-frame byte may take, from the start of the receive.
const uint32_t kMessageBytesMs = 2000;
const uint8_t kResponseBit = 0x80;
const uint8_t kSendFunctional = 0x40;
const uint8_t kSendPhysical = 0x41;
// Start, L1, part 1, L2, part 2, checksum.
const uint32_t kMaxMessage = 1 + 1 + 255 + 1 + 255 + 1;

// Number of CAN identifier bytes at the start of part 2 of a received message. A result of 0 means
// the protocol is not CAN, and callers use it as that test.
uint32_t IdLength(ObdiiProtocolCode protocol) {
    switch (GetProtocolType(protocol)) {
        case kProtocolTypeIso15765_11Bit: return 2;
        case kProtocolTypeIso15765_29Bit: return 4;
        default: return 0;
    }
}

}  // namespace

// A null port selects the constructor that leaves the port to be searched for at open. The caller
// receives a new object.
ObdiiInterface* NewObdiiInterfaceAutotap(const BaseString& name, ObdiiDataPort* port) {
    return port != nullptr ? new ObdiiInterfaceAutotap(name, port)
                           : new ObdiiInterfaceAutotap(name);
}

ObdiiInterfaceAutotap::ObdiiInterfaceAutotap(const BaseString& name, ObdiiDataPort* port)
    : ObdiiInterface(name, port) {}

ObdiiInterfaceAutotap::ObdiiInterfaceAutotap(const BaseString& name) : ObdiiInterface(name) {}

ObdiiInterfaceAutotap::~ObdiiInterfaceAutotap() {}

ObdiiProtocolCode ObdiiInterfaceAutotap::ProtocolFromNumber(uint8_t number,
                                                            ObdiiProtocolCode current) {
    switch (number) {
        case 1: return kProtocolObdiiJ1850Vpw;
        case 2: return kProtocolObdiiJ1850Pwm;
        case 3: return kProtocolObdiiIso9141SlowInit;
        case 5: return kProtocolObdiiIso14230FastInit;
        case 6: return kProtocolObdiiIso15765_11Bit500;
        case 7: return kProtocolObdiiIso15765_29Bit500;
        case 8: return kProtocolObdiiIso15765_11Bit250;
        case 9: return kProtocolObdiiIso15765_29Bit250;
        // Number 4, 0 and 10 to 14 give 0, which EstablishConnection reports as a failed
        // detection. A number above 14, such as 15, leaves the protocol as it was.
        default: return number > 14 ? current : 0;
    }
}

// ---- Message layer ----

void ObdiiInterfaceAutotap::LogMessage(const char* title, const uint8_t* message,
                                       uint32_t length) const {
    // Leaves before the hex text is built, so messages cost nothing here at lower log levels. The
    // 7 has to stay equal to kAutotapLevel, the level the line is logged at.
    if (ObdiiGetLogLevel() < 7) return;
    BaseString line(title);
    char hex[8];
    for (uint32_t i = 0; i < length; ++i) {
        snprintf(hex, sizeof hex, "$%02X ", message[i]);
        line.AppendText(hex);
    }
    ObdiiLog(kAutotapLevel, "%s", line.c_str());
}

// The last byte must equal the low 8 bits of the sum of the bytes before it, start byte included.
// For 01 01 00 00 02 the sum is 1 + 1 + 0 + 0 = 2, so the message is accepted. Fewer than two
// bytes cannot hold both content and a checksum.
bool ObdiiInterfaceAutotap::AutotapIsValidChecksum(const uint8_t* message, uint32_t length) {
    if (length < 2) return false;
    unsigned sum = 0;
    for (uint32_t i = 0; i + 1 < length; ++i) sum += message[i];
    if (static_cast<uint8_t>(sum) == message[length - 1]) return true;
    ObdiiLog(kAutotapLevel, "AutotapIsValidChecksum(): invalid checksum\n");
    return false;
}

// Builds the whole message first, because the checksum covers the start byte, both lengths and
// both parts, then writes it byte by byte. A failed write returns 0, and the bytes already written
// stay sent.
int ObdiiInterfaceAutotap::SendLDVMessage(uint8_t l1, const uint8_t* part1, uint8_t l2,
                                          const uint8_t* part2) {
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) return 0;
    // Both lengths are 8-bit values, so the largest message, 1 + 1 + 255 + 1 + 255 + 1 = 514
    // bytes, just fits.
    uint8_t message[kMaxMessage];
    uint32_t n = 0;
    message[n++] = kStartOfFrame;
    message[n++] = l1;
    std::memcpy(message + n, part1, l1);
    n += l1;
    message[n++] = l2;
    // Command passes a null part2 with length 0, so the copy is made only when there is something
    // to copy.
    if (l2 > 0) std::memcpy(message + n, part2, l2);
    n += l2;
    unsigned sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += message[i];
    message[n++] = static_cast<uint8_t>(sum);
    LogMessage("SENT MSG: ", message, n);
    for (uint32_t i = 0; i < n; ++i) {
        if (!port->WriteByte(message[i])) return 0;
    }
    return 1;
}

// Searches for a start byte, then reads length, part, length, part and checksum, the lengths
// telling how many bytes follow. The output arguments are written only after the checksum matches,
// so on a 0 return they keep their earlier contents.
int ObdiiInterfaceAutotap::AutotapReceiveLDVMessage(uint8_t* l1, uint8_t* part1, uint8_t* l2,
                                                    uint8_t* part2, uint32_t timeout_ms) {
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) return 0;
    Stopwatch watch;
    watch.Start();
    uint8_t byte = 0;
    for (;;) {
        // The clock is checked only when a read yields nothing, so a timeout of 0 still picks up a
        // message that is already waiting.
        if (port->ReadByte(&byte)) {
            if (byte == kStartOfFrame) break;
            ObdiiLog(kAutotapLevel,
                     "AutotapReceiveLDVMessage(): Throwing out invalid Start-Of-Frame byte. SOF = "
                     "0x%02X\n",
                     byte);
            continue;
        }
        if (IsDataPortGone()) return 0;
        if (watch.ElapsedMs() >= timeout_ms) {
            ObdiiLog(kAutotapLevel, "AutotapReceiveLDVMessage(): timeout\n");
            return 0;
        }
    }
    uint8_t message[kMaxMessage];
    uint32_t n = 0;
    message[n++] = kStartOfFrame;
    // The byte at message[n], retried until the message's time is up.
    auto next = [&]() -> bool {
        for (;;) {
            // n moves on only after a successful read, so a retry fills the same slot and
            // message[n - 1] is the byte just received.
            if (port->ReadByte(&message[n])) {
                ++n;
                return true;
            }
            if (IsDataPortGone()) return false;
            if (watch.ElapsedMs() >= kMessageBytesMs) {
                ObdiiLog(kAutotapLevel, "AutotapReceiveLDVMessage(): timeout\n");
                return false;
            }
        }
    };
    if (!next()) return 0;
    const uint8_t length1 = message[n - 1];
    for (uint32_t i = 0; i < length1; ++i) {
        if (!next()) return 0;
    }
    if (!next()) return 0;
    const uint8_t length2 = message[n - 1];
    for (uint32_t i = 0; i < length2; ++i) {
        if (!next()) return 0;
    }
    if (!next()) return 0;
    LogMessage("RECV MSG: ", message, n);
    if (!AutotapIsValidChecksum(message, n)) return 0;
    *l1 = length1;
    std::memcpy(part1, message + 2, length1);
    *l2 = length2;
    // Part 2 lies behind the start byte, L1, part 1 and L2. With a part 1 of one byte it begins at
    // index 3 + 1 = 4.
    std::memcpy(part2, message + 3 + length1, length2);
    return 1;
}

// Reads messages until one answers the command or the time is up; command 0x22, for example, is
// answered by 0xA2. Other messages, such as vehicle traffic arriving in between, are logged and
// lost to the caller.
int ObdiiInterfaceAutotap::ReceiveLDVMessageResponse(uint8_t command, uint8_t* l1, uint8_t* part1,
                                                     uint8_t* l2, uint8_t* part2,
                                                     uint32_t timeout_ms) {
    Stopwatch watch;
    watch.Start();
    do {
        // A message with a bad checksum is dropped; the answer may still follow it.
        if (!AutotapReceiveLDVMessage(l1, part1, l2, part2, watch.RemainingMs(timeout_ms))) {
            continue;
        }
        // An empty part 1 copies nothing into the buffer, so the length is tested before byte 0 is
        // looked at.
        if (*l1 > 0 && part1[0] == static_cast<uint8_t>(command + kResponseBit)) return 1;
        ObdiiLog(kAutotapLevel, "Throwing out non-response message!\n");
    } while (watch.ElapsedMs() < timeout_ms && !IsDataPortGone());
    return 0;
}

// ---- Adaptor commands ----

bool ObdiiInterfaceAutotap::Command(const uint8_t* request, uint8_t length, uint32_t wait_ms,
                                    uint8_t* l1, uint8_t* part1) {
    // The request's first byte is the command number, and length counts it. Part 2 of the answer
    // is read and discarded, so callers work with part 1 alone, where byte 0 is the answer code
    // and values start at byte 1.
    if (!SendLDVMessage(length, request, 0, nullptr)) return false;
    uint8_t l2 = 0;
    uint8_t part2[kPartSize];
    return ReceiveLDVMessageResponse(request[0], l1, part1, &l2, part2, wait_ms) != 0;
}

// Also serves as the test for a live adaptor: baud rate detection, the ping and the wait after a
// reboot all rely on it. Its shorter wait limits the cost of silence, about 5 x 60 = 300 ms of
// waiting when none of the five baud rates gets an answer.
bool ObdiiInterfaceAutotap::RequestFirmwareVersion() {
    const uint8_t request[] = {0x00};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kVersionWaitMs, &l1, part1) || l1 != 4) return false;
    firmware_major_ = part1[1];
    // High byte first: bytes 01 02 give 0x0102, or 258.
    firmware_minor_ = static_cast<uint16_t>(part1[2] << 8 | part1[3]);
    ObdiiLog(kAutotapLevel, "Autotap firmware version is %d.%d\n", firmware_major_,
             firmware_minor_);
    return true;
}

bool ObdiiInterfaceAutotap::RequestFirmwareDate() {
    const uint8_t request[] = {0x01};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1) || l1 != 4)
        return false;
    std::memcpy(firmware_date_, part1 + 1, 3);
    ObdiiLog(kAutotapLevel, "Autotap firmware date is %d/%d/%d\n", firmware_date_[1],
             firmware_date_[2], firmware_date_[0]);
    return true;
}

bool ObdiiInterfaceAutotap::RequestLDVModelNumber() {
    const uint8_t request[] = {0x02};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1)) return false;
    model_number_.Clear();
    // Starts at 1 to step over the answer code. An answer holding nothing else leaves the model
    // number empty and still counts as success.
    for (uint32_t i = 1; i < l1; ++i) model_number_.AppendChar(static_cast<char>(part1[i]));
    ObdiiLog(kAutotapLevel, "Autotap model number is %s\n", model_number_.c_str());
    return true;
}

bool ObdiiInterfaceAutotap::RequestCurrentProtocol() {
    const uint8_t request[] = {0x03};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1) || l1 < 2)
        return false;
    // The old value is passed in because numbers above 14 keep it.
    adaptor_protocol_ = ProtocolFromNumber(part1[1], adaptor_protocol_);
    ObdiiLog(kAutotapLevel, "Current protocol is 0x%04x\n", adaptor_protocol_);
    return true;
}

bool ObdiiInterfaceAutotap::RequestVIASerialNumber() {
    const uint8_t request[] = {0x04};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1)) return false;
    serial_number_.Clear();
    // At most ten characters, and only those the answer carries.
    for (uint32_t i = 1; i < l1 && i <= kSerialNumberLength; ++i) {
        serial_number_.AppendChar(static_cast<char>(part1[i]));
    }
    ObdiiLog(kAutotapLevel, "Autotap serial number is %s\n", serial_number_.c_str());
    return true;
}

// Sends the adaptor a divisor, high byte first, and succeeds only if the answer repeats both
// bytes. Rate times divisor is 230400 for both constants: 19200 x 12 and 115200 x 2. Only the
// adaptor's side is addressed here; the caller moves the local port with SetLine.
bool ObdiiInterfaceAutotap::ReadBaudRateDivisor(uint16_t divisor) {
    const uint8_t high = static_cast<uint8_t>(divisor >> 8);
    const uint8_t low = static_cast<uint8_t>(divisor);
    const uint8_t request[] = {0x07, high, low};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1) || l1 < 3 ||
        part1[1] != high || part1[2] != low) {
        return false;
    }
    ObdiiLog(kAutotapLevel, "Baud rate divisor is now 0x%04x\n", divisor);
    return true;
}

bool ObdiiInterfaceAutotap::GetInterfaceSupportedByVehicle() {
    const uint8_t request[] = {0x13};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1) || l1 < 2)
        return false;
    interface_supported_ = part1[1];
    ObdiiLog(kAutotapLevel, "Interface supported by vehicle is 0x%02x\n", interface_supported_);
    return true;
}

bool ObdiiInterfaceAutotap::RebootLDV() {
    const uint8_t request[] = {0x22};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1)) return false;
    ObdiiLog(kAutotapLevel, "VIA LDV (Autotap) interface rebooted.\n");
    return true;
}

bool ObdiiInterfaceAutotap::RebootLDVExtended(uint8_t mode) {
    const uint8_t request[] = {0x22, mode};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1)) return false;
    ObdiiLog(kAutotapLevel, "VIA LDV (Autotap) interface rebooted.\n");
    return true;
}

bool ObdiiInterfaceAutotap::SetCanPciByteRemoval(bool remove) {
    // The flag is inverted on the wire: 0 asks for removal and 1 for keeping the bytes.
    const uint8_t request[] = {0x35, static_cast<uint8_t>(remove ? 0 : 1)};
    uint8_t l1 = 0;
    uint8_t part1[kPartSize];
    if (!Command(request, sizeof request, kAutotapCommandWaitMs, &l1, part1)) return false;
    ObdiiLog(kAutotapLevel, "CAN PCI byte removal set.\n");
    return true;
}

// ---- Connection ----

bool ObdiiInterfaceAutotap::IsInterfaceConnected() { return RequestFirmwareVersion(); }

ObdiiResultCode ObdiiInterfaceAutotap::PingInterface() {
    return RequestFirmwareVersion() ? kObdiiSuccess : kObdiiInterfaceCommFailure;
}

// The type test has to come before the cast, since line settings exist only on the serial port
// class. A missing port or one of another type gives false.
bool ObdiiInterfaceAutotap::SetLine(uint32_t baud) {
    ObdiiDataPort* port = GetDataPort();
    return port != nullptr && port->GetDataPortType() == ObdiiDataPort::kSerial &&
           static_cast<ObdiiDataPortRs232*>(port)->SetLineSettings(
               baud, 8, ObdiiDataPortRs232::kParityNone, 0, false);
}

// Sets the local line to each rate in turn until the adaptor reports its version, then brings both
// sides to 19200. A rate that cannot be set ends the search, while a silent one just moves on to
// the next.
ObdiiResultCode ObdiiInterfaceAutotap::DetectBaudRate() {
    for (uint32_t baud : {19200u, 115200u, 9600u, 38400u, 57600u}) {
        if (!SetLine(baud)) break;
        if (!RequestFirmwareVersion()) continue;
        ObdiiLog(kAutotapLevel, "Baud rate detected!\n");
        ObdiiLog(kAutotapLevel, "Switching to 19200 baud.\n");
        // The divisor command must travel at the rate just found, so the local line follows only
        // after the adaptor has confirmed.
        if (!ReadBaudRateDivisor(kDivisor19200) || !SetLine(19200)) break;
        return kObdiiSuccess;
    }
    ObdiiLog(kAutotapLevel, "Baud rate not detected!\n");
    return kObdiiInterfaceCommFailure;
}

ObdiiProtocolCode ObdiiInterfaceAutotap::AutotapInitializeInterface() {
    if (!RequestFirmwareVersion()) return 0;
    // Firmware below major version 3 gets the plain reboot command, later firmware the form with a
    // mode byte. This is why the version has to be read first.
    const bool rebooted = firmware_major_ < 3 ? RebootLDV() : RebootLDVExtended(3);
    if (!rebooted) return 0;
    Stopwatch watch;
    watch.Start();
    bool done = false;
    // An answer to the version request is taken as the end of detection. The limit is tested
    // before each round, so one starting at 39.9 s still sleeps its second and probes at about
    // 40.9 s.
    while (!done && watch.ElapsedMs() < kAutodetectLimitMs) {
        ObdiiLog(kAutotapLevel, "Delaying for one second...\n");
        SleepMs(kAutodetectPollMs);
        ObdiiLog(kAutotapLevel, "Testing if autodetect sequence is done...\n");
        done = RequestFirmwareVersion();
    }
    if (!done) return 0;
    ObdiiLog(kAutotapLevel, "Autodetect sequence is done!\n");
    SleepMs(kAutodetectSettleMs);
    // Drops input left over from the polling, so that a late version answer is not read ahead of
    // the answers to the next requests.
    GetDataPort()->Flush();
    if (!GetInterfaceSupportedByVehicle()) return 0;
    return RequestCurrentProtocol() ? adaptor_protocol_ : 0;
}

// The requested protocol is only logged; the adaptor's own detection decides. That detection can
// take tens of seconds, so state 1 is reported beforehand, as soon as the adaptor answers.
ObdiiResultCode ObdiiInterfaceAutotap::EstablishConnection(ObdiiProtocolCode protocol) {
    ObdiiLog(kAutotapLevel, "EstablishConnection() ObdiiProtocol = 0x%08x", protocol);
    if (!RequestFirmwareVersion()) {
        NotifyConnectionState(0);
        return kObdiiInterfaceCommFailure;
    }
    NotifyConnectionState(1);
    if (!RequestFirmwareVersion() || !RequestFirmwareDate() || !RequestLDVModelNumber() ||
        !RequestVIASerialNumber()) {
        return kObdiiInterfaceCommFailure;
    }
    const ObdiiProtocolCode found = AutotapInitializeInterface();
    if (found == 0) return kObdiiProtocolDetectError;
    // Must be set before messages flow, because the layout of both sent and received messages
    // depends on it.
    current_protocol_ = found;
    // The PCI bytes are kept because ISO 15765 reassembly takes the frame kind and length from
    // them. The result is ignored, so a refusal does not end the connection.
    if (firmware_major_ > 2) SetCanPciByteRemoval(false);
    ObdiiLog(kAutotapLevel, "Switching to 115200 baud.\n");
    // As in DetectBaudRate, the adaptor is switched at the old speed first and the local line
    // second.
    if (!ReadBaudRateDivisor(kDivisor115200) || !SetLine(115200)) {
        ObdiiLog(kAutotapLevel, "Error configuring COMM port.");
        return kObdiiCommPortConfigError;
    }
    ObdiiLog(kAutotapLevel, "OBD-II connection opened successfully!\n");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceAutotap::OpenConnection(ObdiiProtocolCode protocol) {
    const ObdiiResultCode opened = OpenSerialAdaptorPort(
        this,
        [](ObdiiInterface* driver) {
            // The cast relies on the driver being the object passed as the first argument above.
            return static_cast<ObdiiInterfaceAutotap*>(driver)->DetectBaudRate() == kObdiiSuccess;
        },
        "The Autotap interface only works with RS-232 data ports!\n");
    if (opened != kObdiiSuccess) return opened;
    return EstablishConnection(protocol);
}

void ObdiiInterfaceAutotap::ClearFields() {
    current_protocol_ = 0;
    firmware_major_ = 0;
    firmware_minor_ = 0;
    std::memset(firmware_date_, 0, sizeof firmware_date_);
    model_number_.Clear();
    serial_number_.Clear();
    interface_supported_ = 0;
    adaptor_protocol_ = 0;
}

ObdiiResultCode ObdiiInterfaceAutotap::CloseConnection() {
    // Has to be sent while the port is still usable. It returns the adaptor to 19200, the rate
    // DetectBaudRate tries first; a failure is ignored and closing still reports success.
    ReadBaudRateDivisor(kDivisor19200);
    ClearFields();
    // Discards partly assembled CAN messages so they cannot mix with frames of the next
    // connection.
    frame_helper_.Reset();
    ObdiiLog(kAutotapLevel, "OBD-II connection closed successfully!\n");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceAutotap::ReEstablishVehicleCommunications() {
    return EstablishConnection(current_protocol_);
}

// ---- Messages ----

int ObdiiInterfaceAutotap::RealSendObdiiMessage(const ObdiiMessage& message) {
    const bool functional = message.GetMessageType() == 1;
    const uint32_t header = message.GetHeaderLength();
    const uint32_t data = message.GetDataLength();
    uint8_t part2[kPartSize];
    uint32_t n = 0;
    const uint32_t id_length = IdLength(current_protocol_);
    if (functional && id_length != 0) {
        // The identifier (its low half on 11-bit CAN), the data length, the data.
        const uint32_t skip = id_length == 2 && header >= 4 ? 2 : 0;
        const uint32_t id = header - skip;
        // Part 2's length travels in one byte, so anything over 255 is refused before it is copied
        // or sent.
        if (id + 1 + data > 255) return 0;
        std::memcpy(part2, message.GetHeaderBytes() + skip, id);
        n = id;
        part2[n++] = static_cast<uint8_t>(data);
    } else {
        if (header + data > 255) return 0;
        std::memcpy(part2, message.GetHeaderBytes(), header);
        n = header;
    }
    std::memcpy(part2 + n, message.GetDataBytes(), data);
    n += data;
    const uint8_t command = functional ? kSendFunctional : kSendPhysical;
    if (!SendLDVMessage(1, &command, static_cast<uint8_t>(n), part2)) return 0;
    ObdiiLog(kAutotapLevel, functional
                                ? "Functionally addressed message (with filter) has been sent.\n"
                                : "Physically addressed message has been sent.\n");
    return 1;
}

uint32_t ObdiiInterfaceAutotap::ProcessReceivedDataBytesIso15765(const uint8_t* part2,
                                                                 uint32_t length) {
    const CanFrameRecord record =
        CanFrameRecordFromBytes(part2, length, IdLength(current_protocol_));
    return frame_helper_.ProcessCanFrame(record, this);
}

// Returns 1 if at least one message was delivered, otherwise 0. CAN frames go through the frame
// helper; for other protocols each message is one complete vehicle message with a three-byte
// header.
int ObdiiInterfaceAutotap::RealReceivePendingObdiiMessages(uint32_t timeout_ms) {
    ObdiiLog(kAutotapLevel, "ReceiveAllObdiiMessages() Timeout = %u\n", timeout_ms);
    const ObdiiProtocolCode protocol = current_protocol_;
    const uint32_t id_length = IdLength(protocol);
    const uint32_t header_length = id_length != 0 ? id_length : 3;
    Stopwatch watch;
    watch.Start();
    uint32_t delivered = 0;
    do {
        uint8_t l1 = 0;
        uint8_t l2 = 0;
        uint8_t part1[kPartSize];
        uint8_t part2[kPartSize];
        // Until something is delivered, the rest of the timeout may be used; after that only input
        // already waiting is collected. A CAN frame that completes no message leaves the count at
        // 0, so the wait for its successors goes on.
        const uint32_t wait = delivered == 0 ? watch.RemainingMs(timeout_ms) : 0;
        if (!AutotapReceiveLDVMessage(&l1, part1, &l2, part2, wait)) break;
        // A message with nothing after its header is skipped. This also keeps l2 - 3u below from
        // wrapping around.
        if (l2 <= header_length) continue;
        if (id_length != 0) {
            delivered += ProcessReceivedDataBytesIso15765(part2, l2);
            continue;
        }
        ObdiiMessage message;
        message.SetHeaderBytes(3, part2);
        message.SetDataBytes(l2 - 3u, part2 + 3);
        message.SetTimeStamp(static_cast<uint64_t>(NowMs()));
        message.SetProtocol(protocol);
        OnMessageReceived(message);
        ++delivered;
    } while (watch.ElapsedMs() < timeout_ms);
    return delivered > 0 ? 1 : 0;
}
