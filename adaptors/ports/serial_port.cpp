/*
 * Opens, configures, reads and writes serial devices through os_serial, and lists the ones
 * present. Open() turns a port id into a device path and keeps the descriptor in fd_, which the
 * line, transfer and flush methods test first, so after Close() they return false. Line settings
 * are a separate step once the port is open. Failed reads and writes go through ReportFailure(),
 * which marks the port gone only for certain errors. The installed enumerator is shared by the
 * whole process and replaces the search, not the opening.
 */
#include "adaptors/ports/serial_port.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "adaptors/ports/os_serial.h"
#include "engine/core/obdii_log.h"

namespace {

const uint8_t kSerialPortLogLevel = 9;

ObdiiDataPortRs232::PortEnumerator g_port_enumerator = nullptr;

os_serial::Parity ParityFromCode(uint8_t code) {
    switch (code) {
        case ObdiiDataPortRs232::kParityEven: return os_serial::Parity::kEven;
        case ObdiiDataPortRs232::kParityMark: return os_serial::Parity::kMark;
        case ObdiiDataPortRs232::kParityOdd: return os_serial::Parity::kOdd;
        case ObdiiDataPortRs232::kParitySpace: return os_serial::Parity::kSpace;
        default: return os_serial::Parity::kNone;
    }
}

// Errors that mean the device itself is gone: a hang-up, a USB adaptor pulled out.
bool DeviceGoneError(int error) { return error == EIO || error == ENXIO || error == ENODEV; }

}  // namespace

void ObdiiDataPortRs232::SetPortEnumerator(PortEnumerator enumerator) {
    g_port_enumerator = enumerator;
}

StringArray ObdiiDataPortRs232::EnumValidPorts() {
    // An installed enumerator is asked instead of sysfs, and both lists take the same sort, so
    // callers see one order whatever the source. The call is qualified because the derived class
    // has its own function of this name.
    StringArray ports = g_port_enumerator != nullptr ? g_port_enumerator()
                                                     : ObdiiDataPortRs232Linux::EnumValidPorts();
    ports.Sort(true, true);
    if (ObdiiGetLogLevel() > 8) {
        ObdiiLog(kSerialPortLogLevel, "Valid RS232 port list:");
        for (uint32_t i = 0; i < ports.Count(); ++i) {
            ObdiiLog(kSerialPortLogLevel, "Data Port: %s", ports.Item(i)->c_str());
        }
    }
    return ports;
}

ObdiiDataPortRs232Linux::ObdiiDataPortRs232Linux() : fd_(-1) {}

ObdiiDataPortRs232Linux::~ObdiiDataPortRs232Linux() { Close(); }

StringArray ObdiiDataPortRs232Linux::EnumValidPorts(const char* sys_class_tty) {
    ObdiiLog(kSerialPortLogLevel, "ObdiiDataPortRs232Linux::EnumValidPorts()");
    StringArray ports;
    for (const std::string& name : os_serial::ListSerialDevices(sys_class_tty)) {
        if (name.compare(0, 4, "ttyS") == 0) {
            // COM numbers start at 1 and ttyS numbers at 0: "ttyS3" skips four characters, parses
            // 3 and is listed as "COM4". Open() relies on DevicePathForPortId() for the way back,
            // so the two mappings must stay in step.
            ports.Add(
                BaseString::Formatted("COM%ld", std::strtol(name.c_str() + 4, nullptr, 10) + 1));
        } else {
            ports.Add(BaseString::Formatted("/dev/%s", name.c_str()));
        }
    }
    return ports;
}

bool ObdiiDataPortRs232Linux::Open(const BaseString& port_id) {
    if (fd_ >= 0) {
        ObdiiLog(kSerialPortLogLevel,
                 "Port handle not NULL. Must be already open. Returning FALSE...\n");
        return false;
    }
    if (port_id.IsEmpty()) {
        ObdiiLog(kSerialPortLogLevel, "Port identifier is empty! Returning FALSE...\n");
        return false;
    }
    std::string path = os_serial::DevicePathForPortId(port_id.c_str());
    // Preset for an id that gives an empty path: no open is attempted then, and the log line still
    // needs an error to print.
    int error = ENOENT;
    int fd = path.empty() ? -1 : os_serial::Open(path.c_str(), &error);
    if (fd < 0) {
        ObdiiLog(kSerialPortLogLevel, "open(\"%s\") failed for port %s. errno = %d (%s).\n",
                 path.c_str(), port_id.c_str(), error, strerror(error));
        return false;
    }
    fd_ = fd;
    trace_name_ = port_id;
    port_name_ = port_id;
    return true;
}

bool ObdiiDataPortRs232Linux::Close() {
    if (fd_ >= 0) os_serial::Close(fd_);
    // The -1 makes a second Close(), as from the destructor, skip the descriptor, whose number may
    // by then belong to another open file.
    fd_ = -1;
    return true;
}

bool ObdiiDataPortRs232Linux::SetLineSettings(uint32_t baud, uint8_t data_bits, uint8_t parity,
                                              uint8_t stop_bits, bool flow) {
    (void)data_bits;  // always 8
    (void)stop_bits;  // always one
    (void)flow;       // RTS stays raised either way
    if (fd_ < 0) return false;
    int error = 0;
    if (!os_serial::SetLine(fd_, baud, ParityFromCode(parity), &error)) {
        ObdiiLog(kSerialPortLogLevel,
                 "Setting the line of %s to %u baud failed. errno = %d (%s).\n",
                 trace_name_.c_str(), baud, error, strerror(error));
        return false;
    }
    return true;
}

bool ObdiiDataPortRs232Linux::DoReadByte(uint8_t* byte) {
    if (fd_ < 0) return false;
    int error = 0;
    int n = os_serial::Read(fd_, byte, 1, kIdleReadWaitMs, &error);
    if (n < 0) {
        ReportFailure("read", error);
        return false;
    }
    // Zero bytes read gives false without a log line or a gone mark, since polling an idle line is
    // normal.
    return n == 1;
}

bool ObdiiDataPortRs232Linux::DoWriteByte(uint8_t byte) { return DoWriteBuffer(&byte, 1); }

bool ObdiiDataPortRs232Linux::DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) {
    *count = 0;
    if (fd_ < 0) return false;
    int error = 0;
    int n = os_serial::Read(fd_, buffer, size, kIdleReadWaitMs, &error);
    if (n < 0) {
        ReportFailure("read", error);
        return false;
    }
    *count = static_cast<uint32_t>(n);
    return n > 0;  // a read that brings nothing is a failure
}

bool ObdiiDataPortRs232Linux::DoWriteBuffer(const uint8_t* buffer, uint32_t size) {
    if (fd_ < 0) return false;
    int error = 0;
    int n = os_serial::Write(fd_, buffer, size, kTransferWaitMs, &error);
    if (n < 0) {
        ReportFailure("write", error);
        return false;
    }
    // A short count is treated as a time-out, not a lost device, so the port is not marked gone.
    // With 3 of 8 bytes written the call still fails, and those 3 are not taken back; repeating
    // the whole buffer would send them twice.
    if (static_cast<uint32_t>(n) != size) {
        LogFailure("write() timeout after %d of %u bytes.\n", n, size);
        return false;
    }
    return true;
}

bool ObdiiDataPortRs232Linux::DoFlush() {
    if (fd_ < 0) return false;
    int error = 0;
    if (os_serial::Flush(fd_, &error)) return true;
    if (DeviceGoneError(error)) MarkDeviceGone(strerror(error));
    return false;
}

bool ObdiiDataPortRs232Linux::DoHasPendingInput() {
    return fd_ >= 0 && os_serial::InputPending(fd_);
}

void ObdiiDataPortRs232Linux::ReportFailure(const char* call, int error) {
    LogFailure("%s() failed. errno = %d (%s).\n", call, error, strerror(error));
    if (DeviceGoneError(error)) MarkDeviceGone(strerror(error));
}

// The caller owns the returned port. One that fails to open is deleted here, so null is the only
// sign of failure and the reason is found in the log.
ObdiiDataPortRs232* CreateSerialDataPort(const BaseString& port_id) {
    ObdiiDataPortRs232Linux* port = new ObdiiDataPortRs232Linux();
    if (!port->Open(port_id)) {
        delete port;
        return nullptr;
    }
    return port;
}
