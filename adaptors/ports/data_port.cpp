/*
 * Puts a common layer over the device-specific Do... calls of a data port: reads may be served
 * from a read-ahead buffer, repeated failure messages are folded into one line, and traffic is
 * traced at log level 9. A successful read or write closes the current run of failures, so its
 * repeat counts appear in the log before the traffic that ended it. The factory at the end picks
 * the port class from the form of the name.
 */
#include "adaptors/ports/data_port.h"

#include <strings.h>

#include <cstdarg>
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

const uint8_t kDeviceGoneLevel = 1;

// Reports repeats still being counted. This is possible in the destructor because EndFailureRun
// uses only stored text and calls no virtual method.
ObdiiDataPort::~ObdiiDataPort() { EndFailureRun(); }

void ObdiiDataPort::MarkDeviceGone(const char* reason) {
    // Only the first reason is logged; later calls change nothing.
    if (device_gone_) return;
    device_gone_ = true;
    ObdiiLog(kDeviceGoneLevel, "%s: The data port is gone (%s).\n", GetTraceName(), reason);
}

void ObdiiDataPort::LogFailure(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // A text already seen in this run is counted, not logged. Five equal failures give one line
    // now and "repeated 4 times" when the run ends. Texts are compared after formatting, so a
    // different number in the message makes a different line.
    for (int i = 0; i < failure_count_; ++i) {
        if (std::strcmp(failure_lines_[i].c_str(), text) == 0) {
            ++failure_repeats_[i];
            return;
        }
    }
    // Once the table is full, further new texts are logged each time, without being counted.
    if (failure_count_ < kFailureLines) {
        failure_lines_[failure_count_] = text;
        failure_repeats_[failure_count_] = 0;
        ++failure_count_;
    }
    ObdiiLog(kTraceLevel, "%s", text);
}

void ObdiiDataPort::EndFailureRun() {
    for (int i = 0; i < failure_count_; ++i) {
        if (failure_repeats_[i] == 0) continue;
        BaseString line = failure_lines_[i];
        while (line.EndsWithChar('\n')) line = line.Left(line.Length() - 1);
        ObdiiLog(kTraceLevel, "%s ... repeated %u times\n", line.c_str(), failure_repeats_[i]);
    }
    failure_count_ = 0;
}

// With read-ahead, one device read fills the buffer and later calls take from it: if 5 bytes came,
// the next four calls do not touch the device. Such a port never uses DoReadByte; an empty refill
// simply returns false.
bool ObdiiDataPort::ReadByte(uint8_t* byte) {
    if (ahead_pos_ == ahead_end_ && ReadsAhead()) {
        uint32_t count = 0;
        // Reset before the read, so that a failed refill leaves the buffer empty.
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
    if (failure_count_ > 0) EndFailureRun();
    if (TraceOn()) TraceByte("RECV", *byte);
    return true;
}

bool ObdiiDataPort::WriteByte(uint8_t byte) {
    if (!DoWriteByte(byte)) return false;
    if (failure_count_ > 0) EndFailureRun();
    if (TraceOn()) TraceByte("SENT", byte);
    return true;
}

bool ObdiiDataPort::ReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) {
    if (ahead_pos_ < ahead_end_) {
        // Bytes fetched ahead come first, so that the stream stays in order.
        uint32_t n = ahead_end_ - ahead_pos_;
        // May return less than asked for: with 3 bytes held and 10 wanted, the caller gets 3 and
        // the device is not read.
        if (n > size) n = size;
        std::memcpy(buffer, ahead_ + ahead_pos_, n);
        ahead_pos_ += n;
        *count = n;
    } else if (!DoReadBuffer(buffer, size, count)) {
        return false;
    }
    if (failure_count_ > 0) EndFailureRun();
    if (TraceOn()) TraceBuffer("RECV", buffer, *count);
    return true;
}

bool ObdiiDataPort::WriteBuffer(const uint8_t* buffer, uint32_t size) {
    if (!DoWriteBuffer(buffer, size)) return false;
    if (failure_count_ > 0) EndFailureRun();
    if (TraceOn()) TraceBuffer("SENT", buffer, size);
    return true;
}

void ObdiiDataPort::Flush() {
    ObdiiLog(kTraceLevel, "%s: Flushing data port...\n", GetTraceName());
    // Bytes fetched ahead are old input too; without this they would survive the flush and be read
    // as fresh.
    ahead_pos_ = ahead_end_ = 0;
    DoFlush();
}

// Bytes held here count as pending, since the device may have nothing left while they wait.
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
    // Builds the line in hex and then as text, with a dot for unprintable bytes: 0x41 0x0D ends as
    // "[A.] 2 bytes total".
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
    // Passed as an argument, because a percent sign among the traffic would otherwise act as a
    // format.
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
        // The port is opened here, and a failed open deletes it, so the caller gets either an open
        // port or null.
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
    // A name of no known form gives null, so callers must check the result.
    return nullptr;
}
