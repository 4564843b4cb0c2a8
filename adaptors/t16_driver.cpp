/*
 * Exchanges short fixed-length frames with an adaptor over a serial or USB HID port and carries
 * OBD-II messages in them. A connection goes through port search, baud rate detection, a battery
 * voltage request as presence probe and bus initialisation, which sets current_protocol_. That
 * protocol then picks the request command for sending and the response command accepted when
 * receiving. Both directions go through the frame layer, which stores the last request so that it
 * can be sent again when the adaptor reports a sum error. A receive therefore has to follow the
 * send it belongs to, and requests cannot overlap.
 */
#include "adaptors/t16_driver.h"

#include <cstring>
#include <initializer_list>

#include "adaptors/ports/data_port.h"
#include "adaptors/ports/serial_port.h"
#include "base/arrays.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"
#include "engine/core/obdii_protocol.h"

namespace {

const uint32_t kT16Level = 7;
const uint32_t kDumpLevel = 240;
// How long the rest of a frame may take once its first bytes came.
const uint32_t kPartialExtraMs = 2000;
// Also the first-byte wait of each presence probe, so a baud rate that gets no answer costs at
// least this long.
const uint32_t kBatteryWaitMs = 100;
// A reading of 52 gives 52 * 0.23 = 11.96 V.
const double kVoltsPerStep = 0.23;
const uint8_t kBatteryCommand = 0x83;
const uint8_t kCanSendCommand = 0xA0;
// The byte count sent with each CAN request, whatever the length of its data; it covers the length
// byte, the data and zero padding.
const uint8_t kCanByteCount = 8;

// The J1979 request "Mode $01 PID $00" with the functional header of each bus, sent by the bus
// initialisations.
const uint8_t kVpwInitRequest[] = {0x68, 0x6A, 0xF1, 0x01, 0x00};
// The four arrays go out behind a byte-count field, so their sizes are what the adaptor gets as
// the count: 5 here, 4 for the KWP request.
const uint8_t kPwmInitRequest[] = {0x61, 0x6A, 0xF1, 0x01, 0x00};
const uint8_t kIsoInitRequest[] = {0x68, 0x6A, 0xF1, 0x01, 0x00};
const uint8_t kKwpInitRequest[] = {0xC1, 0x33, 0xF1, 0x81};

bool T16IsCan(ObdiiProtocolCode protocol) {
    const uint32_t type = GetProtocolType(protocol);
    return type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit;
}

// Stricter than T16IsCan, which goes by protocol type and selects the payload layout. This list
// decides whether a message is sent or received at all, so a CAN protocol outside it is refused as
// unknown.
bool IsT16Can(ObdiiProtocolCode protocol) {
    return protocol == kProtocolObdiiIso15765_11Bit500 ||
           protocol == kProtocolObdiiIso15765_29Bit500 ||
           protocol == kProtocolObdiiIso15765_11Bit250 ||
           protocol == kProtocolObdiiIso15765_29Bit250;
}

struct NamedCode {
    uint8_t code;
    const char* name;
};

const NamedCode kRequestNames[] = {
    {0x01, "Send message on ISO-9141-2 with initialization"},
    {0x02, "Send message on J1850-VPW"},
    {0x04, "Send message on J1850-PWM with out IFR"},
    {0x08, "Send message on CAN (not implemented at this time)"},
    {0x10, "Send message on ISO-9141-2 without initialization"},
    {0x20, "VW Intelligent Pass through Mode with 5 baud init and baud rate detect"},
    {0x40, "VW Intelligent Pass through Mode with out 5 baud init"},
    {0x45, "Monitor Mode per J2190"},
    {0x46, "Send J1850-VPW Request and no Response Message Expected"},
    {0x47, "Send a J1850-VPW request message and then enter monitor mode"},
    {0x49, "Send a J1850-VPW request message and filters out any 0xFE & 0xFF target responses"},
    {0x80, "Send message on J1850-PWM with IFR (recommended for Ford)"},
    {0x81, "Send message on ISO-9141-2 receive only 1st response (not implemented at this time)"},
    {0x82, "Send message on J1850-VPW receive only 1st response"},
    {0x83, "Analog to Digital conversion"},
    {0x84, "Send message on J1850-PWM receive only 1st response"},
    {0x85, "KWP with 5 baud initialization"},
    {0x86, "KWP report KW1 and KW2. Must do command 85 first."},
    {0x87, "KWP send with fast initialization"},
    {0x88, "KWP send without initialization"},
    {0x89, "KWP send without initialization and receive only 1st response"},
};

const NamedCode kResponseNames[] = {
    {0x80, "Error occurred"},
    {0x81, "Message from ISO-9141-2 or ISO-14230 (KWP)"},
    {0x82, "Message from J1850-VPW"},
    {0x83, "Analog to Digital conversion response (battery voltage)"},
    {0x84, "Message from J1850-PWM"},
    {0x88, "Message from CAN (not implemented in current design)"},
};

// The position in this table is the error code, so the "unused" entries must stay to keep the
// later texts in place. The codes that mean "no response" to RealReceivePendingObdiiMessages are
// entries 5, 7, 12 and 22.
const char* const kErrorNames[] = {
    "Request Message command not implemented in this interface.",
    "Request Message command is not used.",
    "Request Message sum check error.",
    "ISO or KWP - No sync or incorrect sync.",
    "Incorrect ISO inverted address received.",
    "No ISO response to the request message.",
    "J1850 message received was not a diagnostic message.",
    "No J1850 response to the request message.",
    "ISO checksum error detected in response message.",
    "J1850 CRC error detected in response message.",
    "unused",
    "KWP baud rate too slow",
    "No KWP response to the request message.",
    "KWP incorrect inverted address returned by car",
    "PWM pulse width is too long",
    "Incorrect variable response counter",
    "ISO not enabled",
    "J1850 VPW not enabled",
    "J1850 PWM not enabled",
    "KWP not enabled",
    "VW Pass-through mode not enabled",
    "repeated arbitration errors",
    "CAN board did not respond to request",
    "CAN board core command had a bad command count",
    "unused",
    "unused",
    "unused",
    "unused",
    "unused",
    "unused",
    "unused",
    "unused",
    "CAN board destination address byte error",
    "CAN board command byte error",
    "CAN board byte count byte error",
    "CAN board sum check byte error",
    "CAN board RS232 receive message - 100ms timeout error",
    "CAN board Configuration command address error",
    "CAN board stop bit error",
    "CAN board transmit message - 100ms timeout error",
    "CAN board transmit error",
    "CAN board transmit lost arbitration",
    "CAN board receive message - 100ms timeout error",
};

const char* FindName(const NamedCode* table, size_t count, uint8_t code, const char* other) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].code == code) return table[i].name;
    }
    return other;
}

// Both first and last are included, and the low 8 bits of the total are kept: a total of 0x212
// gives 0x12.
uint8_t Sum(const uint8_t* bytes, size_t first, size_t last) {
    unsigned sum = 0;
    for (size_t i = first; i <= last; ++i) sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

}  // namespace

// A null port is allowed; OpenConnection then searches for one.
ObdiiInterface* NewObdiiInterfaceT16(const BaseString& name, ObdiiDataPort* port) {
    return port != nullptr ? new ObdiiInterfaceT16(name, port) : new ObdiiInterfaceT16(name);
}

ObdiiInterfaceT16::ObdiiInterfaceT16(const BaseString& name, ObdiiDataPort* port)
    : ObdiiInterface(name, port) {}

ObdiiInterfaceT16::ObdiiInterfaceT16(const BaseString& name) : ObdiiInterface(name) {}

ObdiiInterfaceT16::~ObdiiInterfaceT16() {}

const char* ObdiiInterfaceT16::RequestCommandName(uint8_t command) {
    return FindName(kRequestNames, sizeof kRequestNames / sizeof kRequestNames[0], command,
                    "Unknown request command.");
}

const char* ObdiiInterfaceT16::ResponseCommandName(uint8_t command) {
    return FindName(kResponseNames, sizeof kResponseNames / sizeof kResponseNames[0], command,
                    "Unknown response command.");
}

const char* ObdiiInterfaceT16::ErrorCodeName(uint8_t code) {
    // Codes past the end of the table come straight from the adaptor's frame, so the bound is
    // tested before the lookup.
    return code < sizeof kErrorNames / sizeof kErrorNames[0] ? kErrorNames[code]
                                                             : "Unknown error code.";
}

bool ObdiiInterfaceT16::UsbPort() const {
    return GetDataPort() != nullptr && GetDataPort()->GetDataPortType() == ObdiiDataPort::kUsbHid;
}

// Looked up again for every frame sent, which lets DetectT16 probe another address by changing the
// option for a while. Without a context the address is 0x22, and of a larger option value the low
// byte is used.
uint8_t ObdiiInterfaceT16::Destination() const {
    uint32_t address = 0x22;
    ObdiiLinkHost* context = GetContext();
    if (context != nullptr) {
        context->GetOptions()->GetOptionUint32(ObdiiOptions::kT16DestinationAddress, &address);
    }
    return static_cast<uint8_t>(address);
}

// ---- Frame layer ----

int ObdiiInterfaceT16::T16SendRequestMessage(uint8_t command, uint8_t byte_count,
                                             const uint8_t* data, bool with_byte_count) {
    // The byte-count field takes up one place in the frame, so a request sent without it has room
    // for one more data byte.
    const uint32_t room = with_byte_count ? kMaxPayload : kMaxPayload + 1;
    if (byte_count > room) {
        ObdiiLog(kT16Level,
                 "T16SendRequestMessage(): %u data bytes do not fit the request frame!\n",
                 byte_count);
        return 0;
    }
    // The request is stored in members and not sent from the arguments, because
    // T16ReceiveResponseMessage may need to build the same frame again later.
    last_command_ = command;
    last_byte_count_ = byte_count;
    // Clears what a longer earlier request left behind. The copy is skipped for a count of 0, as
    // the battery request passes a null data pointer.
    std::memset(last_data_, 0, sizeof last_data_);
    if (byte_count > 0) std::memcpy(last_data_, data, byte_count);
    last_with_byte_count_ = with_byte_count;
    return SendFrame() ? 1 : 0;
}

// Builds the frame from the stored request: destination, command, optional byte count, data, zeros
// up to index 13 and the sum at index 14. It changes none of the stored fields, so it can be
// repeated for a resend.
bool ObdiiInterfaceT16::SendFrame() {
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) return false;
    uint8_t frame[kUsbFrameSize] = {};
    frame[0] = Destination();
    frame[1] = last_command_;
    size_t pos = 2;
    if (last_with_byte_count_) frame[pos++] = last_byte_count_;
    std::memcpy(frame + pos, last_data_, last_byte_count_);
    // The destination byte is left out of the sum. The VPW initialisation goes out as 22 49 05 68
    // 6A F1 01 00 with zeros after it; 49 + 05 + 68 + 6A + F1 + 01 is 0x212, so index 14 holds
    // 0x12.
    frame[14] = Sum(frame, 1, 13);
    if (ObdiiGetLogLevel() >= 7) DumpRequestMessage(frame);
    // Whatever is still queued answers an earlier request (or is the rest of a frame that was
    // dropped); left there, it would shift every later frame.
    port->Flush();
    // The contents are the same on both ports; on USB the zeros after the sum pad the frame to the
    // USB frame size.
    return port->WriteBuffer(frame, UsbPort() ? kUsbFrameSize : kRequestSize);
}

// Responses are one byte shorter than requests: the sum sits at index 13 and covers indexes 1 to
// 12, again without the destination.
bool ObdiiInterfaceT16::T16IsValidSumCheckResponse(const uint8_t* frame) {
    if (Sum(frame, 1, 12) == frame[13]) return true;
    ObdiiLog(kT16Level, "T16IsValidSumCheckResponse(): invalid sum check\n");
    return false;
}

int ObdiiInterfaceT16::T16ReceiveResponseMessage(uint8_t* command, uint8_t* data,
                                                 uint32_t timeout_ms) {
    // Returns 1 for a frame with a valid sum, which includes an error reported by the adaptor:
    // command is then kResponseError and data[0] the error code. Timeouts, a lost port and a bad
    // sum return 0. The data buffer must hold kResponseSize bytes, since all of them are cleared.
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) return 0;
    const bool usb = UsbPort();
    const uint32_t need = usb ? kUsbFrameSize : kResponseSize;
    int resends = 0;
    for (;;) {
        // Started anew for each resend, so a call with resends can last several times timeout_ms.
        Stopwatch watch;
        watch.Start();
        uint8_t frame[kUsbFrameSize] = {};
        uint32_t have = 0;
        // The time is checked after a read that brought nothing, so even a timeout of 0 makes one
        // read attempt. RealReceivePendingObdiiMessages uses that to pick up frames that are
        // already queued.
        while (have < need) {
            uint32_t got = 0;
            if (port->ReadBuffer(frame + have, need - have, &got) && got > 0) {
                have += got;
                continue;
            }
            if (IsDataPortGone()) return 0;
            const uint32_t elapsed = watch.ElapsedMs();
            if (have == 0 && elapsed >= timeout_ms) {
                ObdiiLog(kT16Level, "T16ReceiveResponseMessage(): timeout (no data)\n");
                return 0;
            }
            // Counted from the start of the wait, not from the first byte: with timeout_ms 100, a
            // frame still incomplete after 2100 ms is given up. Its bytes are lost, and SendFrame
            // flushes any that arrive late.
            if (have > 0 && elapsed >= timeout_ms + kPartialExtraMs) {
                ObdiiLog(kT16Level, "T16ReceiveResponseMessage(): timeout (partial response)\n");
                return 0;
            }
            if (usb) SleepMs(1);  // HID reads never wait; serial reads wait a little themselves
        }
        // A damaged response is dropped without a resend. The resends below are for the opposite
        // case, where the adaptor found a bad sum in the request.
        if (!T16IsValidSumCheckResponse(frame)) return 0;
        std::memset(data, 0, kResponseSize);
        if (frame[1] != kResponseError) {
            if (ObdiiGetLogLevel() >= 7) DumpResponseMessage(frame);
            *command = frame[1];
            std::memcpy(data, frame + 2, kMaxPayload);
            return 1;
        }
        if (ObdiiGetLogLevel() >= 7) DumpErrorResponseMessage(frame);
        // An error frame has its own layout: version, error code and capabilities in place of the
        // payload.
        error_version_ = frame[2];
        error_code_ = frame[3];
        error_capabilities_ = frame[4];
        // Any error other than a sum error is a result for the caller to judge, so it ends the
        // wait with 1.
        if (error_code_ != kErrorSumCheck) {
            *command = kResponseError;
            data[0] = error_code_;
            return 1;
        }
        ObdiiLog(kT16Level, "Sum check error!\n");
        if (resends >= kMaxSumCheckResends) {
            // An adaptor that keeps reporting sum errors must not hold the worker for ever.
            ObdiiLog(kT16Level, "Giving up after %d resends.\n", resends);
            return 0;
        }
        ObdiiLog(kT16Level, "Retrying...\n");
        ++resends;
        // Sends the stored request once more, after which the loop waits for a fresh response with
        // an empty frame buffer.
        if (!SendFrame()) return 0;
    }
}

void ObdiiInterfaceT16::DumpRequestMessage(const uint8_t* frame) const {
    ObdiiLog(kDumpLevel, "Destination: 0x%02X\n", frame[0]);
    ObdiiLog(kDumpLevel, "Command: 0x%02X (%s)\n", frame[1], RequestCommandName(frame[1]));
    size_t first = 2;
    if (last_with_byte_count_) {
        ObdiiLog(kDumpLevel, "ByteCount: 0x%02X\n", frame[2]);
        // The data starts after the byte count, so Data[0] is index 3 here and index 2 in a
        // request without a count.
        first = 3;
    }
    for (size_t i = first; i < 14; ++i) {
        ObdiiLog(kDumpLevel, "Data[%u]: 0x%02X\n", static_cast<unsigned>(i - first), frame[i]);
    }
    ObdiiLog(kDumpLevel, "SumCheck: 0x%02X\n", frame[14]);
}

void ObdiiInterfaceT16::DumpResponseMessage(const uint8_t* frame) const {
    ObdiiLog(kDumpLevel, "Destination: 0x%02X\n", frame[0]);
    ObdiiLog(kDumpLevel, "Command: 0x%02X (%s)\n", frame[1], ResponseCommandName(frame[1]));
    for (size_t i = 2; i < 13; ++i) {
        ObdiiLog(kDumpLevel, "Data[%u]: 0x%02X\n", static_cast<unsigned>(i - 2), frame[i]);
    }
    ObdiiLog(kDumpLevel, "SumCheck: 0x%02X\n", frame[13]);
}

void ObdiiInterfaceT16::DumpErrorResponseMessage(const uint8_t* frame) const {
    ObdiiLog(kDumpLevel, "Destination: 0x%02X\n", frame[0]);
    ObdiiLog(kDumpLevel, "Command: 0x%02X (%s)\n", frame[1], ResponseCommandName(frame[1]));
    ObdiiLog(kDumpLevel, "Version: 0x%02X\n", frame[2]);
    ObdiiLog(kDumpLevel, "ErrorCode: 0x%02X (%s)\n", frame[3], ErrorCodeName(frame[3]));
    ObdiiLog(kDumpLevel, "InterfaceCapabilities: 0x%02X\n", frame[4]);
    for (size_t i = 5; i < 13; ++i) {
        ObdiiLog(kDumpLevel, "Zero[%u]: 0x%02X\n", static_cast<unsigned>(i - 5), frame[i]);
    }
    ObdiiLog(kDumpLevel, "SumCheck: 0x%02X\n", frame[13]);
}

// ---- Adaptor and bus ----

ObdiiResultCode ObdiiInterfaceT16::T16GetBatteryVoltage(double* volts) {
    // Sent without a byte count or data. The adaptor answers this before any bus is initialised,
    // which is why the connection steps use it to find out whether an adaptor is there.
    if (!T16SendRequestMessage(kBatteryCommand, 0, nullptr, false)) {
        return kObdiiInterfaceCommFailure;
    }
    uint8_t command = 0;
    uint8_t data[kResponseSize];
    // A valid frame with another command, an adaptor error among them, also counts as a failure.
    if (!T16ReceiveResponseMessage(&command, data, kBatteryWaitMs) || command != kResponseBattery) {
        return kObdiiInterfaceCommFailure;
    }
    // One raw byte in data[0] carries the reading. Callers that just probe for the adaptor pass
    // null.
    if (volts != nullptr) *volts = data[0] * kVoltsPerStep;
    return kObdiiSuccess;
}

bool ObdiiInterfaceT16::T16IsInterfaceConnected() {
    return T16GetBatteryVoltage(nullptr) == kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceT16::PingInterface() {
    return T16IsInterfaceConnected() ? kObdiiSuccess : kObdiiInterfaceCommFailure;
}

bool ObdiiInterfaceT16::InitializeBus(uint8_t command, const uint8_t* data, uint8_t count,
                                      uint32_t wait_ms, uint8_t success, uint8_t alternative) {
    // Sends one request and judges the bus by the command byte of the answer alone; the answer's
    // data is not looked at. An adaptor error is received as a frame too, but fails here because
    // its command matches neither accepted value.
    if (!T16SendRequestMessage(command, count, data, true)) return false;
    uint8_t response = 0;
    uint8_t answer[kResponseSize];
    if (!T16ReceiveResponseMessage(&response, answer, wait_ms)) return false;
    return response == success || response == alternative;
}

bool ObdiiInterfaceT16::T16InitializeInterfaceJ1850_VPW() {
    // Buses with a single accepted response command pass it twice.
    return InitializeBus(0x49, kVpwInitRequest, sizeof kVpwInitRequest, 500, 0x82, 0x82);
}

bool ObdiiInterfaceT16::T16InitializeInterfaceJ1850_PWM() {
    return InitializeBus(0x80, kPwmInitRequest, sizeof kPwmInitRequest, 500, 0x84, 0x84);
}

bool ObdiiInterfaceT16::T16InitializeInterfaceISO_9141_2() {
    // The long wait leaves room for a 5 baud initialisation, where one address byte of 10 bits
    // alone takes 2 s on the line.
    return InitializeBus(0x01, kIsoInitRequest, sizeof kIsoInitRequest, 5000, 0x81, 0x81);
}

bool ObdiiInterfaceT16::T16InitializeInterfaceKWPSlow() {
    return InitializeBus(0x85, kKwpInitRequest, sizeof kKwpInitRequest, 5000, 0x81, 0x81);
}

bool ObdiiInterfaceT16::T16InitializeInterfaceKWPFast() {
    // Fast initialisation may also be answered with command 0x01, which
    // RealReceivePendingObdiiMessages accepts for KWP as well.
    return InitializeBus(0x87, kKwpInitRequest, sizeof kKwpInitRequest, 3000, 0x81, 0x01);
}

bool ObdiiInterfaceT16::T16InitializeInterfaceFromHint(ObdiiProtocolCode hint) {
    switch (hint) {
        case kProtocolObdiiJ1850Vpw: return T16InitializeInterfaceJ1850_VPW();
        case kProtocolObdiiJ1850Pwm: return T16InitializeInterfaceJ1850_PWM();
        case kProtocolObdiiIso9141SlowInit: return T16InitializeInterfaceISO_9141_2();
        case kProtocolObdiiIso14230SlowInit: return T16InitializeInterfaceKWPSlow();
        case kProtocolObdiiIso14230FastInit: return T16InitializeInterfaceKWPFast();
        // A hint of 0, meaning no known protocol, ends here and sends T16InitializeInterface on to
        // its full search.
        default: return false;
    }
}

// Tries the hint first, then five buses in a fixed order, the two J1850 ones with their short
// waits ahead of the slower ones. The hinted bus is tried a second time in that search. If the
// adaptor stays silent throughout, the first-byte waits of the search add up to 500 + 500 + 5000 +
// 5000 + 3000 = 14000 ms. Returns 0 when no bus answers.
ObdiiProtocolCode ObdiiInterfaceT16::T16InitializeInterface(ObdiiProtocolCode hint) {
    if (T16InitializeInterfaceFromHint(hint)) {
        ObdiiLog(kT16Level, "Initialization from OBD-II protocol hint (%u) successful!\n", hint);
        return hint;
    }
    if (T16InitializeInterfaceJ1850_PWM()) return kProtocolObdiiJ1850Pwm;
    if (T16InitializeInterfaceJ1850_VPW()) return kProtocolObdiiJ1850Vpw;
    if (T16InitializeInterfaceISO_9141_2()) return kProtocolObdiiIso9141SlowInit;
    if (T16InitializeInterfaceKWPSlow()) return kProtocolObdiiIso14230SlowInit;
    if (T16InitializeInterfaceKWPFast()) return kProtocolObdiiIso14230FastInit;
    return 0;
}

// Works on the installed port, so the port must be set in the driver first. On success a serial
// port keeps the rate that got the answer, which later requests depend on.
ObdiiResultCode ObdiiInterfaceT16::T16DetectBaudRate() {
    ObdiiDataPort* port = GetDataPort();
    if (port != nullptr && port->GetDataPortType() == ObdiiDataPort::kSerial) {
        ObdiiDataPortRs232* serial = static_cast<ObdiiDataPortRs232*>(port);
        for (uint32_t baud : {19200u, 9600u}) {
            ObdiiLog(kT16Level, "Trying %u baud...\n", baud);
            serial->SetLineSettings(baud, 8, ObdiiDataPortRs232::kParityNone, 0, false);
            // Drops bytes received at the previous rate before the probe is sent.
            serial->Flush();
            if (T16IsInterfaceConnected()) {
                ObdiiLog(kT16Level, "Baud rate detected!\n");
                return kObdiiSuccess;
            }
        }
    } else if (port != nullptr && port->GetDataPortType() == ObdiiDataPort::kUsbHid) {
        // USB has no line rate to find, so one probe decides.
        if (T16IsInterfaceConnected()) {
            ObdiiLog(kT16Level, "Found T21 USB HID device!\n");
            return kObdiiSuccess;
        }
    }
    ObdiiLog(kT16Level, "Baud rate not detected!\n");
    return kObdiiInterfaceCommFailure;
}

ObdiiResultCode ObdiiInterfaceT16::EstablishConnection(ObdiiProtocolCode protocol) {
    // State 0 is reported when the adaptor does not answer and state 1 when it does. State 1 comes
    // before the bus search, so it says nothing about the vehicle: the call can still fail with
    // kObdiiProtocolDetectError.
    if (!T16IsInterfaceConnected()) {
        NotifyConnectionState(0);
        return kObdiiInterfaceCommFailure;
    }
    NotifyConnectionState(1);
    const ObdiiProtocolCode found = T16InitializeInterface(protocol);
    if (found == 0) return kObdiiProtocolDetectError;
    // Written after a bus has answered and not before, so a failed attempt leaves the earlier
    // protocol in place as the hint for the next one.
    current_protocol_ = found;
    ObdiiLog(kT16Level, "OBD-II connection opened successfully!\n");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceT16::SearchDataPorts() {
    // Tries USB first and then every serial port listed. Each candidate is installed before
    // detection, because T16DetectBaudRate and the frame layer fetch the port from the driver.
    // When nothing is found the driver is left without a port, so the next OpenConnection searches
    // again.
    const char* name = GetName().c_str();
    ObdiiLog(1, "Searching for %s interface...", name);
    ObdiiLog(1, "Checking USB...");
    ObdiiDataPort* usb = CreateObdiiDataPort(BaseString("T21-USB-HID"));
    if (usb != nullptr) {
        SetDataPort(usb);
        if (T16DetectBaudRate() == kObdiiSuccess) {
            ObdiiLog(1, "Found %s interface on USB!", name);
            return kObdiiSuccess;
        }
        SetDataPort(nullptr);
    }
    ObdiiLog(1, "%s interface not found on USB!", name);
    StringArray ports = ObdiiDataPortRs232::EnumValidPorts();
    for (uint32_t i = 0; i < ports.Count(); ++i) {
        const char* id = ports.Item(i)->c_str();
        ObdiiLog(1, "Checking %s...", id);
        ObdiiDataPort* port = CreateSerialDataPort(*ports.Item(i));
        if (port != nullptr) {
            SetDataPort(port);
            if (T16DetectBaudRate() == kObdiiSuccess) {
                ObdiiLog(1, "Found %s interface on %s!", name, id);
                return kObdiiSuccess;
            }
            // Takes the failed port out of the driver before the next candidate is created.
            SetDataPort(nullptr);
        }
        ObdiiLog(1, "%s interface not found on %s!", name, id);
    }
    return kObdiiInterfaceNotFound;
}

ObdiiResultCode ObdiiInterfaceT16::OpenConnection(ObdiiProtocolCode protocol) {
    // A port that is already set is used as it is, with no fallback to the search if the adaptor
    // does not answer on it.
    if (GetDataPort() == nullptr) {
        const ObdiiResultCode result = SearchDataPorts();
        if (result != kObdiiSuccess) return result;
    }
    ObdiiDataPort* port = GetDataPort();
    const uint32_t type = port->GetDataPortType();
    if (type != ObdiiDataPort::kSerial && type != ObdiiDataPort::kUsbHid) {
        ObdiiLog(kT16Level, "The T16 interface doesn't support this data port type!\n");
        return kObdiiInvalidDataPortType;
    }
    port->Flush();
    // Needed for a port that was set from outside, whose rate is still unknown. After a search it
    // repeats the detection that has just succeeded.
    if (T16DetectBaudRate() != kObdiiSuccess) return kObdiiInterfaceCommFailure;
    return EstablishConnection(protocol);
}

ObdiiResultCode ObdiiInterfaceT16::CloseConnection() {
    // The data port stays installed, so a later OpenConnection skips the search. With the protocol
    // at 0, sending and receiving fail as "Unknown protocol type" until a connection is
    // established again.
    current_protocol_ = 0;
    error_version_ = 0;
    error_code_ = 0;
    error_capabilities_ = 0;
    ObdiiLog(kT16Level, "OBD-II connection closed successfully!\n");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceT16::ReEstablishVehicleCommunications() {
    // The current protocol serves as the hint, so the bus in use is tried before the others. After
    // CloseConnection it is 0 and the full search runs.
    return EstablishConnection(current_protocol_);
}

ObdiiResultCode ObdiiInterfaceT16::DetectT16(uint32_t destination) {
    ObdiiDataPort* port = GetDataPort();
    const uint32_t type = port != nullptr ? port->GetDataPortType() : 0;
    if (type != ObdiiDataPort::kSerial && type != ObdiiDataPort::kUsbHid) {
        return kObdiiInvalidDataPortType;
    }
    // From here on the port is serial or USB HID; a missing port has type 0 and is turned away
    // above.
    port->Flush();
    ObdiiOptions* options = GetContext() != nullptr ? GetContext()->GetOptions() : nullptr;
    double saved = 0.0;
    // The address is replaced only if its old value could be read, as it could not be put back
    // otherwise. In that case the probe runs with the address already configured and the
    // destination argument has no effect.
    const bool have_option =
        options != nullptr &&
        options->GetOptionFloat64(ObdiiOptions::kT16DestinationAddress, &saved) == kObdiiSuccess;
    // Reaches the probes below through Destination, which reads this option for each frame.
    if (have_option) options->SetOptionValue(ObdiiOptions::kT16DestinationAddress, destination);
    bool found = false;
    if (type == ObdiiDataPort::kSerial) {
        ObdiiDataPortRs232* serial = static_cast<ObdiiDataPortRs232*>(port);
        for (uint32_t baud : {19200u, 9600u}) {
            serial->SetLineSettings(baud, 8, ObdiiDataPortRs232::kParityNone, 0, false);
            if (T16IsInterfaceConnected()) {
                // Stops at the rate that answered, so the port keeps it; after a failure it is
                // left at 9600.
                found = true;
                break;
            }
        }
    } else {
        found = T16IsInterfaceConnected();
    }
    // Done before the result is examined, so the configured address returns whether or not an
    // adaptor was found.
    if (have_option) options->SetOptionValue(ObdiiOptions::kT16DestinationAddress, saved);
    if (!found) {
        ObdiiLog(kT16Level, "T16 not detected!\n");
        return kObdiiInterfaceCommFailure;
    }
    ObdiiLog(kT16Level, "T16 was detected!\n");
    return kObdiiSuccess;
}

// ---- Messages ----

int ObdiiInterfaceT16::RealSendObdiiMessage(const ObdiiMessage& message) {
    // Turns the message into one request frame; a message that does not fit is refused, not split.
    // Returns 1 once the frame is written, which does not mean that the vehicle has answered.
    const ObdiiProtocolCode protocol = current_protocol_;
    uint8_t payload[kMaxPayload + 1] = {};
    uint32_t count = 0;
    if (T16IsCan(protocol)) {
        // One frame: the data length, then the data; the identifier is the adaptor's.
        if (message.GetDataLength() > kMaxCanData) {
            ObdiiLog(kT16Level, "T16SendMessage(): %u data bytes do not fit one CAN frame!\n",
                     message.GetDataLength());
            return 0;
        }
        // Three data bytes give 03, the three bytes and four zeros, sent with a count of 8. The
        // message's header is not used on this path.
        payload[0] = static_cast<uint8_t>(message.GetDataLength());
        std::memcpy(payload + 1, message.GetDataBytes(), message.GetDataLength());
        count = kCanByteCount;
    } else {
        const uint32_t total = message.GetHeaderLength() + message.GetDataLength();
        if (total > kMaxPayload) {
            ObdiiLog(kT16Level,
                     "T16SendMessage(): %u message bytes do not fit the request frame!\n", total);
            return 0;
        }
        // On the other buses the header and data go out back to back, and the count is their real
        // total: 3 header bytes and 2 data bytes give 5.
        std::memcpy(payload, message.GetHeaderBytes(), message.GetHeaderLength());
        std::memcpy(payload + message.GetHeaderLength(), message.GetDataBytes(),
                    message.GetDataLength());
        count = total;
    }
    // Exactly one expected response selects a different request command, on VPW 0x82 instead of
    // 0x49. Any other count, 0 included, takes the general command.
    const bool one = GetExpectedResponseCount() == 1;
    uint8_t command = 0;
    switch (protocol) {
        case kProtocolObdiiJ1850Vpw: command = one ? 0x82 : 0x49; break;
        case kProtocolObdiiJ1850Pwm: command = one ? 0x84 : 0x80; break;
        case kProtocolObdiiIso9141SlowInit: command = one ? 0x81 : 0x10; break;
        case kProtocolObdiiIso14230SlowInit:
        case kProtocolObdiiIso14230FastInit: command = one ? 0x81 : 0x88; break;
        default:
            if (!IsT16Can(protocol)) {
                ObdiiLog(kT16Level, "Unknown protocol type.\n");
                return 0;
            }
            command = kCanSendCommand;
            break;
    }
    return T16SendRequestMessage(command, static_cast<uint8_t>(count), payload, true);
}

int ObdiiInterfaceT16::RealReceivePendingObdiiMessages(uint32_t timeout_ms) {
    const ObdiiProtocolCode protocol = current_protocol_;
    // For each protocol: the response command that carries a message, a second accepted one where
    // there is one (0 for none), and the adaptor's error code for a silent vehicle.
    uint8_t expected = 0;
    uint8_t alternative = 0;
    uint8_t no_response = 0;
    switch (protocol) {
        case kProtocolObdiiJ1850Vpw: expected = 0x82, no_response = 7; break;
        case kProtocolObdiiJ1850Pwm: expected = 0x84, no_response = 7; break;
        case kProtocolObdiiIso9141SlowInit: expected = 0x81, no_response = 5; break;
        case kProtocolObdiiIso14230SlowInit:
        case kProtocolObdiiIso14230FastInit:
            expected = 0x81, alternative = 0x01, no_response = 12;
            break;
        default:
            if (!IsT16Can(protocol)) {
                ObdiiLog(kT16Level, "Unknown protocol type.\n");
                return 0;
            }
            expected = kResponseCan, no_response = 22;
            break;
    }
    const bool can = T16IsCan(protocol);
    // The first 4 payload bytes of a CAN response are taken as the header, and 3 on the other
    // buses.
    const uint32_t header_length = can ? 4 : 3;
    Stopwatch watch;
    watch.Start();
    int delivered = 0;
    bool first = true;
    // The first pass waits for the vehicle with the time that is left; later passes use a wait of
    // 0 and collect what has already arrived. The first receive that brings no frame ends the
    // loop.
    do {
        uint8_t command = 0;
        uint8_t data[kResponseSize];
        const uint32_t wait = first ? watch.RemainingMs(timeout_ms) : 0;
        first = false;
        if (!T16ReceiveResponseMessage(&command, data, wait)) break;
        // Counts as the answer only before the first message. Once something was delivered, the
        // same error falls through to the wrong-command branch and is skipped.
        if (delivered == 0 && command == kResponseError && data[0] == no_response) {
            ObdiiLog(kT16Level, "T16 says there was no response from the vehicle.\n");
            return 0;
        }
        if (command != expected && (alternative == 0 || command != alternative)) {
            ObdiiLog(kT16Level, "T16 gave the wrong response command.\n");
            // In a do-while loop this jumps to the condition, so the time limit still applies to a
            // run of unwanted frames.
            continue;
        }
        ObdiiMessage message;
        message.SetHeaderBytes(header_length, data);
        // The response frame has no length field, so each message gets all the payload bytes after
        // the header. A shorter vehicle answer includes whatever fills the rest of the frame.
        message.SetDataBytes(kMaxPayload - header_length, data + header_length);
        message.SetTimeStamp(static_cast<uint64_t>(NowMs()));
        message.SetProtocol(protocol);
        // Messages are handed on one by one as they arrive, so those delivered before a later
        // timeout or bad frame are kept.
        OnMessageReceived(message);
        ++delivered;
    } while (watch.ElapsedMs() < timeout_ms);
    // Tells whether anything was delivered, not how many messages there were.
    return delivered > 0 ? 1 : 0;
}
