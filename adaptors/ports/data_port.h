// ObdiiDataPort: the byte channel under every adaptor driver and auxiliary input (a serial
// port, a TCP or UDP socket, the T21's USB HID device). Callers use the public operations, which
// trace every byte that passes at engine log level 9; the port kinds implement the Do...
// operations. Every operation returns at once or after a short bounded wait. Only the OBD-II
// worker thread uses data ports.
#ifndef ORV_ADAPTORS_PORTS_DATA_PORT_H
#define ORV_ADAPTORS_PORTS_DATA_PORT_H

#include <cstdint>

#include "base/base_string.h"

class ObdiiDataPort {
public:
    enum Kind : uint32_t { kSerial = 1, kTcp = 2, kUdp = 3, kUsbHid = 150 };

    virtual ~ObdiiDataPort();
    virtual uint32_t GetDataPortType() const = 0;
    // Short name for log lines: the serial port id, "TCP", "UDP" or "USB".
    virtual const char* GetTraceName() const = 0;
    // Full name: the serial port id, "tcp://host:port", "udp://host:port" or "T21-USB-HID".
    virtual BaseString GetPortName() const = 0;

    bool ReadByte(uint8_t* byte);
    bool WriteByte(uint8_t byte);
    bool ReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count);
    bool WriteBuffer(const uint8_t* buffer, uint32_t size);
    // Discards pending input (and, on serial ports, pending output).
    void Flush();
    // True when input is waiting (or the port cannot tell); never waits, so a caller that only
    // looks for what has already arrived skips the idle read's wait.
    bool HasPendingInput();
    // Bytes already fetched from the device and not yet taken: ReadByte hands them out from
    // memory, so they arrived when the read that fetched them returned.
    uint32_t GetBufferedInputCount() const { return ahead_end_ - ahead_pos_; }
    // True once a transfer failed because the device or its connection is gone (an adaptor
    // pulled out, a terminal hung up, a peer that closed or reset the connection). The port
    // cannot come back: every later transfer fails too.
    bool IsDeviceGone() const { return device_gone_; }

protected:
    // Called by the port kinds when a failure means the device is gone; logs it once.
    void MarkDeviceGone(const char* reason);
    // Logs a transfer failure at the port trace level. The same line again is only counted; the
    // count ("... repeated N times") is logged before the next different line, after the next
    // transfer that succeeds, or when the port is deleted.
    void LogFailure(const char* format, ...) __attribute__((format(printf, 2, 3)));

    virtual bool DoReadByte(uint8_t* byte) = 0;
    virtual bool DoWriteByte(uint8_t byte) = 0;
    virtual bool DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) = 0;
    virtual bool DoWriteBuffer(const uint8_t* buffer, uint32_t size) = 0;
    virtual bool DoFlush() = 0;
    // Whether input is waiting, without waiting. Ports that cannot tell answer true.
    virtual bool DoHasPendingInput() { return true; }
    // Ports whose DoReadBuffer reads a plain byte stream answer true: ReadByte then fetches what
    // is there in one DoReadBuffer and serves the following bytes from memory.
    virtual bool ReadsAhead() const { return false; }

private:
    static constexpr uint32_t kReadAheadSize = 512;

    void EndFailureRun();
    void TraceByte(const char* direction, uint8_t byte) const;
    void TraceBuffer(const char* direction, const uint8_t* buffer, uint32_t count) const;

    uint8_t ahead_[kReadAheadSize];
    uint32_t ahead_pos_ = 0;
    uint32_t ahead_end_ = 0;
    bool device_gone_ = false;
    // The distinct failure lines of the current run of failures, with their repeats.
    static constexpr int kFailureLines = 4;
    BaseString failure_lines_[kFailureLines];
    uint32_t failure_repeats_[kFailureLines] = {};
    int failure_count_ = 0;
};

// Turns a port name chosen by the user into an open port, or null: "COMn", a name beginning with
// "tty" (either case for both) or with "/dev/" is a serial port; "T21-USB-HID" the T21 adaptor's
// USB device; "tcp://host:port" and "udp://host:port" (prefixes in lower case) socket ports.
// The caller owns the result.
ObdiiDataPort* CreateObdiiDataPort(const BaseString& name);

#endif  // ORV_ADAPTORS_PORTS_DATA_PORT_H
