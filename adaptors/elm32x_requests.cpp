// Requests and answers on a connected ELM32x link: the header only when it changes, the request
// as hexadecimal text, the answer lines up to the prompt as messages (on CAN through the
// ISO 15765 reassembly), and the prompt still owed by the previous request.
#include <cstring>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/data_port.h"
#include "base/clock.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"

namespace {

const uint32_t kRequestsLevel = 7;
// What a line that began before its time-out may take beyond it.
const uint32_t kLateLineMs = 250;

bool IsTcp(ObdiiDataPort* port) {
    return port != nullptr && port->GetDataPortType() == ObdiiDataPort::kTcp;
}

}  // namespace

ObdiiResultCode ObdiiInterfaceElm32x::PingInterface() {
    ObdiiLog(kRequestsLevel, "ObdiiInterfaceElm32x::PingInterface()");
    DoWaitForPrompt();
    if (Elm32xIdentify()) {
        ObdiiLog(kRequestsLevel, "Interface ping successful!");
        return kObdiiSuccess;
    }
    ObdiiLog(kRequestsLevel, "Interface ping failed!");
    return kObdiiInterfaceCommFailure;
}

void ObdiiInterfaceElm32x::DoWaitForPrompt() {
    if (!prompt_pending_) return;
    ObdiiLog(kRequestsLevel, "ObdiiInterfaceElm32x::DoWaitForPrompt()");
    const uint32_t limit =
        static_cast<uint32_t>(ReadOption(ObdiiOptions::kTessoldResponseTimeout, 200.0));
    Stopwatch watch;
    watch.Start();
    while (prompt_pending_ && watch.ElapsedMs() < limit && !IsDataPortGone()) {
        ObdiiLog(kRequestsLevel, "DoWaitForPrompt() Waiting for prompt (%u ms)...\n", limit);
        Elm32xReceiveMessage(20);
        ObdiiDataPort* port = GetDataPort();
        // The nudge only when the prompt has not come within the wait: a byte sent after the
        // prompt delays the next answer on a link that holds back small writes.
        if (prompt_pending_ && IsTcp(port)) {
            ObdiiLog(kRequestsLevel, "Elm32xSendMessage() Nudging TCP port...\n");
            port->WriteByte(0x20);
        }
    }
}

bool ObdiiInterfaceElm32x::Elm32xSetHeaderIfChanged(const ObdiiMessage& message) {
    uint8_t header[3];
    switch (ProtocolType()) {
        case kProtocolTypeIso15765_11Bit:
            header[0] = 0;
            header[1] = message.GetHeaderByte(2);
            header[2] = message.GetHeaderByte(3);
            break;
        case kProtocolTypeIso15765_29Bit:
            header[0] = message.GetHeaderByte(1);
            header[1] = message.GetHeaderByte(2);
            header[2] = message.GetHeaderByte(3);
            break;
        default:
            header[0] = message.GetHeaderByte(0);
            header[1] = message.GetHeaderByte(1);
            header[2] = message.GetHeaderByte(2);
            break;
    }
    if (std::memcmp(header, last_header_, sizeof header) == 0) return true;
    if (!Elm32xSetHeader(header[0], header[1], header[2])) return false;
    std::memcpy(last_header_, header, sizeof header);
    return true;
}

bool ObdiiInterfaceElm32x::Elm32xSendMessage(const ObdiiMessage& message) {
    ObdiiLog(kRequestsLevel, "Elm32xSendMessage()\n");
    DoWaitForPrompt();
    // What the drain delivered answers the earlier request, not this one.
    ClearReceiveQueue();
    if (!Elm32xSetHeaderIfChanged(message)) return false;
    // Each data byte as two digits; a genuine ELM327 of v1.3 or later also takes the number of
    // answers expected, so that it need not wait out its own time-out.
    static const char kHex[] = "0123456789ABCDEF";
    char text[2 * ObdiiMessage::kMaxDataBytes + 3];
    char* end = text;
    const uint32_t length = message.GetDataLength();
    for (uint32_t i = 0; i < length && i < ObdiiMessage::kMaxDataBytes; ++i) {
        const uint8_t byte = message.GetDataByte(i);
        *end++ = kHex[byte >> 4];
        *end++ = kHex[byte & 0x0F];
    }
    const int32_t expected = GetExpectedResponseCount();
    if (Elm32xIsElmAtLeast(kElmIc327, kElmBrandElm, 1, 3) && expected >= 0 && expected <= 15)
        *end++ = kHex[expected];
    *end++ = '\r';
    *end = '\0';
    if (!WriteString(text, 500)) return false;
    prompt_pending_ = true;
    SetAnswerComplete(false);
    return true;
}

bool ObdiiInterfaceElm32x::Elm32xReceiveMessage(uint32_t timeout_ms) {
    ObdiiLog(kRequestsLevel, "Elm32xReceiveMessage() Timeout = %u\n", timeout_ms);
    if (IsTcp(GetDataPort()) && timeout_ms >= 200 && timeout_ms < 500) {
        ObdiiLog(kRequestsLevel,
                 "Elm32xReceiveMessage() Increasing Timeout value to compensate for delayed "
                 "ACK problem...\n");
        timeout_ms += 300;
    }
    const uint32_t type = ProtocolType();
    const bool can = type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit;
    uint32_t delivered = 0;
    Stopwatch watch;
    watch.Start();
    ElmLineRecord record;
    for (;;) {
        const ElmLineResult result =
            Elm32xReceiveBytesWithTimeout(&record, kMaxLineLength, watch.RemainingMs(timeout_ms));
        if (result == kElmLinePrompt) {
            // The chip shows the prompt only after every ECU's answer (or its error text): no
            // more answers come for this request.
            prompt_pending_ = false;
            SetAnswerComplete(true);
            break;
        }
        if (result == kElmLineTimeout) break;
        // An error or status text ("NO DATA", "SEARCHING...", "BUS INIT: ...OK") is followed by
        // data lines or the prompt: keep reading.
        if (result == kElmLineData) delivered += DeliverLine(record, can);
        // Whatever the lines were, the wait ends: at once when the port is gone or missing
        // (nothing more can come), and once lines that were already arriving at the time-out
        // have had the time of a late line.
        if (IsDataPortGone() || watch.ElapsedMs() >= timeout_ms + kLateLineMs) break;
    }
    return delivered > 0;
}

uint32_t ObdiiInterfaceElm32x::DeliverLine(const ElmLineRecord& record, bool can) {
    if (record.count <= 3) {
        ObdiiLog(kRequestsLevel, "Elm32xReceiveMessage(): not enough data bytes (%d)\n",
                 static_cast<int>(record.count));
        return 0;
    }
    return can ? Elm32xProcessReceivedDataBytesIso15765(record)
               : Elm32xProcessReceivedDataBytes(record);
}

uint32_t ObdiiInterfaceElm32x::Elm32xProcessReceivedDataBytes(const ElmLineRecord& record) {
    ObdiiLog(kRequestsLevel, "Elm32xProcessReceivedDataBytes()\n");
    // Three header bytes, the data, and with headers shown the check byte, which is no data.
    uint32_t data_end = record.count;
    if (headers_shown_) {
        if (record.count < 5) {
            ObdiiLog(kRequestsLevel, "Elm32xReceiveMessage(): not enough data bytes (%d)\n",
                     static_cast<int>(record.count));
            return 0;
        }
        data_end = record.count - 1;
    }
    ObdiiMessage message;
    message.SetHeaderBytes(3, record.bytes);
    message.SetDataBytes(data_end - 3, record.bytes + 3);
    message.SetTimeStamp(static_cast<uint64_t>(NowMs()));
    message.SetProtocol(GetCurrentProtocol());
    OnMessageReceived(message);
    return 1;
}

uint32_t ObdiiInterfaceElm32x::Elm32xProcessReceivedDataBytesIso15765(const ElmLineRecord& record) {
    ObdiiLog(kRequestsLevel, "Elm32xProcessReceivedDataBytesIso15765()\n");
    CanFrameRecord frame;
    uint32_t pos = 0;
    if (ProtocolType() == kProtocolTypeIso15765_11Bit) {
        frame.header_bytes.Add(0);
        frame.header_bytes.Add(0);
        frame.header_bytes.Add(record.bytes[0]);
        frame.header_bytes.Add(record.bytes[1]);
        pos = 2;
    } else {
        if (record.count < 5) return 0;  // a 29-bit identifier and its PCI byte
        for (pos = 0; pos < 4; ++pos) frame.header_bytes.Add(record.bytes[pos]);
    }
    const uint8_t pci = record.bytes[pos++];
    if (pci <= 0x0F) {
        frame.pci_byte = 0;
        frame.length = pci;
    } else if ((pci & 0xF0) == 0x10) {
        frame.pci_byte = pci;
        frame.length = static_cast<uint16_t>((pci & 0x0F) * 256);
        if (pos < record.count)
            frame.length = static_cast<uint16_t>(frame.length + record.bytes[pos++]);
    } else if ((pci & 0xF0) == 0x20) {
        frame.pci_byte = pci;
        frame.length = 0;
    } else {
        frame.pci_byte = 0;
        frame.length = 0;
    }
    for (; pos < record.count; ++pos) frame.data_bytes.Add(record.bytes[pos]);
    return frame_helper_.ProcessCanFrame(frame, this);
}
