// Serial data ports: a real COM port, a USB serial converter, a Bluetooth rfcomm device or a
// pseudo-terminal. ObdiiDataPortRs232 adds opening by port id, closing and line settings to
// ObdiiDataPort; ObdiiDataPortRs232Linux implements it on termios (os_serial.h). Reads return
// what is buffered (waiting at most a millisecond on an idle line, so that polling drivers do not
// spin a core); writes wait at most 50 ms for the output queue.
#ifndef ORV_ADAPTORS_PORTS_SERIAL_PORT_H
#define ORV_ADAPTORS_PORTS_SERIAL_PORT_H

#include <cstdint>

#include "adaptors/ports/data_port.h"
#include "base/arrays.h"
#include "base/base_string.h"

class ObdiiDataPortRs232 : public ObdiiDataPort {
public:
    // Parity codes of SetLineSettings; any other value means none.
    enum Parity : uint8_t {
        kParityEven = 0,
        kParityMark = 1,
        kParityNone = 2,
        kParityOdd = 3,
        kParitySpace = 4,
    };

    uint32_t GetDataPortType() const override { return kSerial; }
    const char* GetTraceName() const override { return trace_name_.c_str(); }
    BaseString GetPortName() const override { return port_name_; }

    // Opens "COMn" (/dev/ttyS<n-1>), a device path ("/dev/ttyUSB0") or a tty name ("ttyACM0").
    // Fails when already open. The line settings are left to SetLineSettings.
    virtual bool Open(const BaseString& port_id) = 0;
    virtual bool Close() = 0;  // always true
    // Always 8 data bits and one stop bit, whatever the arguments say; the flow flag changes
    // nothing (RTS stays raised).
    virtual bool SetLineSettings(uint32_t baud, uint8_t data_bits, uint8_t parity,
                                 uint8_t stop_bits, bool flow) = 0;

    // The ids of the serial ports present, sorted ascending (exact case).
    static StringArray EnumValidPorts();
    // Test seam of every port search: while an enumerator is installed, EnumValidPorts returns
    // its list (sorted) in place of the system's. Null restores the system's.
    typedef StringArray (*PortEnumerator)();
    static void SetPortEnumerator(PortEnumerator enumerator);

protected:
    BaseString trace_name_;  // the port id once open
    BaseString port_name_;
};

class ObdiiDataPortRs232Linux : public ObdiiDataPortRs232 {
public:
    // The longest a write waits for room in the output queue; an idle read's wait.
    static const int kTransferWaitMs = 50;
    static constexpr int kIdleReadWaitMs = 1;

    ObdiiDataPortRs232Linux();
    ~ObdiiDataPortRs232Linux() override;  // closes

    bool Open(const BaseString& port_id) override;
    bool Close() override;
    bool SetLineSettings(uint32_t baud, uint8_t data_bits, uint8_t parity, uint8_t stop_bits,
                         bool flow) override;
    bool IsOpen() const { return fd_ >= 0; }

    // The serial devices under a sysfs tty folder, unsorted: ttyS<n> as "COM<n+1>", the others as
    // device paths ("/dev/ttyUSB0", "/dev/ttyACM0", "/dev/rfcomm0").
    static StringArray EnumValidPorts(const char* sys_class_tty = "/sys/class/tty");

protected:
    bool DoReadByte(uint8_t* byte) override;
    bool DoWriteByte(uint8_t byte) override;
    bool DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) override;
    bool DoWriteBuffer(const uint8_t* buffer, uint32_t size) override;
    bool DoFlush() override;
    bool DoHasPendingInput() override;
    bool ReadsAhead() const override { return true; }

private:
    // Logs a failed read() or write() and marks the port gone when the error says so.
    void ReportFailure(const char* call, int error);

    int fd_;
};

// A new serial port opened on the id, or null. Used by the port factory and by the drivers that
// search the ports themselves.
ObdiiDataPortRs232* CreateSerialDataPort(const BaseString& port_id);

#endif  // ORV_ADAPTORS_PORTS_SERIAL_PORT_H
