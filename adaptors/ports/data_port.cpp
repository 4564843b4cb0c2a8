#include "adaptors/ports/data_port.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "adaptors/ports/serial_port.h"
#include "adaptors/ports/socket_ports.h"
#include "adaptors/ports/t21_usb_hid_port.h"
#include "engine/core/obdii_log.h"

namespace {

const uint8_t kTraceLevel = 9;

bool TraceOn() { return ObdiiGetLogLevel() >= kTraceLevel; }

bool Printable(uint8_t b) { return b >= 32 && b <= 127; }

}  // namespace

ObdiiDataPort::~ObdiiDataPort() {}

bool ObdiiDataPort::ReadByte(uint8_t* byte) {
    if (ahead_pos_ == ahead_end_ && ReadsAhead()) {
        uint32_t count = 0;
        ahead_pos_ = ahead_end_ = 0;
        if (DoReadBuffer(ahead_, kReadAheadSize, &count) && count <= kReadAheadSize) {
            ahead_end_ = count;
        }
    }
    if (ahead_pos_ < ahead_end_) {
        *byte = ahead_[ahead_pos_++];
    } else if (ReadsAhead() || !DoReadByte(byte)) {
        return false;
    }
    if (TraceOn()) TraceByte("RECV", *byte);
    return true;
}

bool ObdiiDataPort::WriteByte(uint8_t byte) {
    if (!DoWriteByte(byte)) return false;
    if (TraceOn()) TraceByte("SENT", byte);
    return true;
}

bool ObdiiDataPort::ReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) {
    if (ahead_pos_ < ahead_end_) {
        // Bytes fetched ahead come first, so that the stream stays in order.
        uint32_t n = ahead_end_ - ahead_pos_;
        if (n > size) n = size;
        std::memcpy(buffer, ahead_ + ahead_pos_, n);
        ahead_pos_ += n;
        *count = n;
    } else if (!DoReadBuffer(buffer, size, count)) {
        return false;
    }
    if (TraceOn()) TraceBuffer("RECV", buffer, *count);
    return true;
}

bool ObdiiDataPort::WriteBuffer(const uint8_t* buffer, uint32_t size) {
    if (!DoWriteBuffer(buffer, size)) return false;
    if (TraceOn()) TraceBuffer("SENT", buffer, size);
    return true;
}

void ObdiiDataPort::Flush() {
    ObdiiLog(kTraceLevel, "%s: Flushing data port...\n", GetTraceName());
    ahead_pos_ = ahead_end_ = 0;
    DoFlush();
}

bool ObdiiDataPort::HasPendingInput() { return ahead_pos_ < ahead_end_ || DoHasPendingInput(); }

void ObdiiDataPort::TraceByte(const char* direction, uint8_t byte) const {
    if (Printable(byte)) {
        ObdiiLog(kTraceLevel, "%s: %s: 0x%02X [%c]\n", GetTraceName(), direction, byte, byte);
    } else {
        ObdiiLog(kTraceLevel, "%s: %s: 0x%02X\n", GetTraceName(), direction, byte);
    }
}

void ObdiiDataPort::TraceBuffer(const char* direction, const uint8_t* buffer,
                                uint32_t count) const {
    BaseString line;
    line.Format("%s: %s: BUF:", GetTraceName(), direction);
    char hex[8];
    for (uint32_t i = 0; i < count; ++i) {
        snprintf(hex, sizeof hex, " 0x%02X", buffer[i]);
        line.AppendText(hex);
    }
    line.AppendText(" [");
    for (uint32_t i = 0; i < count; ++i) {
        line.AppendChar(Printable(buffer[i]) ? static_cast<char>(buffer[i]) : '.');
    }
    char tail[32];
    snprintf(tail, sizeof tail, "] %u bytes total\n", count);
    line.AppendText(tail);
    ObdiiLog(kTraceLevel, "%s\n", line.c_str());
}

ObdiiDataPort* CreateObdiiDataPort(const BaseString& name) {
    const char* text = name.c_str();
    // Serial: COM ids and tty names in either case, and device paths (pseudo-terminals,
    // /dev/ttyUSB0, /dev/rfcomm0).
    if (strncasecmp(text, "COM", 3) == 0 || strncasecmp(text, "tty", 3) == 0 ||
        name.StartsWithText("/dev/")) {
        return CreateSerialDataPort(name);
    }
    if (name.CompareNoCase("T21-USB-HID") == 0) {
        ObdiiDataPortT21UsbHid* port = new ObdiiDataPortT21UsbHid();
        if (!port->Open()) {
            delete port;
            return nullptr;
        }
        return port;
    }
    if (name.StartsWithText("tcp://")) {
        return CreateTcpDataPort(ParseTcpPortName(name), kFactoryConnectTimeoutMs);
    }
    if (name.StartsWithText("udp://")) {
        return CreateUdpDataPort(ParseUdpPortName(name));
    }
    return nullptr;
}
