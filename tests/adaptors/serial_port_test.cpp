// Serial ports on a pseudo-terminal: the far end (tests/sim) sees the line settings the port
// set, bytes pass unchanged both ways, idle reads come back empty after the bounded wait, and a
// vanished far end makes transfers fail as a gone device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "adaptors/ports/os_serial.h"
#include "adaptors/ports/serial_port.h"
#include "tests/adaptors/port_traffic.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_link.h"

namespace {

using Clock = std::chrono::steady_clock;

using port_traffic::PortRead;

class SerialPortOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(far_.Create());
        port_ = CreateSerialDataPort(BaseString(far_.DevicePath().c_str()));
        ASSERT_NE(nullptr, port_);
    }
    void TearDown() override { delete port_; }

    std::string FarRead(size_t expected) {
        std::string got;
        testwait::WaitUntil([&] {
            uint8_t buf[256];
            int n = far_.Read(buf, sizeof buf, 20);
            if (n > 0) got.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
            return n < 0 || got.size() >= expected;
        });
        return got;
    }

    sim::PtyLink far_;
    ObdiiDataPortRs232* port_ = nullptr;
};

TEST_F(SerialPortOnPty, FarEndSeesTheLineSettings) {
    struct Case {
        uint32_t baud;
        uint8_t data_bits, parity, stop_bits;
        bool flow;
        char seen_parity;
    } cases[] = {
        {38400, 8, ObdiiDataPortRs232::kParityOdd, 0, false, 'O'},
        {150000, 8, ObdiiDataPortRs232::kParityNone, 0, false, 'N'},  // through termios2
        {9600, 7, ObdiiDataPortRs232::kParityOdd, 1, true, 'O'},      // always 8 bits, 1 stop
        {115200, 8, ObdiiDataPortRs232::kParityEven, 0, false, 'E'},
        {57600, 8, ObdiiDataPortRs232::kParityMark, 0, false, 'M'},
        {19200, 8, ObdiiDataPortRs232::kParitySpace, 0, false, 'S'},
        {10400, 8, 9, 0, false, 'N'},  // an unknown parity code is none
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(port_->SetLineSettings(c.baud, c.data_bits, c.parity, c.stop_bits, c.flow));
        sim::LineSettings seen;
        ASSERT_TRUE(far_.GetLineSettings(&seen));
        EXPECT_EQ(c.baud, seen.baud);
        EXPECT_EQ(8, seen.data_bits) << c.baud;
        EXPECT_EQ(c.seen_parity, seen.parity) << c.baud;
        EXPECT_EQ(1, seen.stop_bits) << c.baud;
        EXPECT_FALSE(seen.rts_cts) << c.baud;  // the flow flag changes nothing
        EXPECT_TRUE(seen.raw) << c.baud;
    }
}

// An idle read waits its bounded wait for a byte, then comes back empty.
TEST_F(SerialPortOnPty, IdleReadReturnsFalseAfterTheBoundedWait) {
    ASSERT_TRUE(port_->SetLineSettings(38400, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    uint8_t b;
    uint8_t buf[16];
    uint32_t n = 99;
    auto start = Clock::now();
    EXPECT_FALSE(port_->ReadByte(&b));
    EXPECT_GE(Clock::now() - start,
              std::chrono::milliseconds(ObdiiDataPortRs232Linux::kIdleReadWaitMs));
    start = Clock::now();
    EXPECT_FALSE(port_->ReadBuffer(buf, sizeof buf, &n));  // nothing read is a failure
    EXPECT_GE(Clock::now() - start,
              std::chrono::milliseconds(ObdiiDataPortRs232Linux::kIdleReadWaitMs));
    EXPECT_EQ(0u, n);
    EXPECT_FALSE(port_->IsDeviceGone());  // idle, not lost
}

TEST_F(SerialPortOnPty, BytesPassUnchangedBothWays) {
    ASSERT_TRUE(port_->SetLineSettings(38400, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    // Carriage returns, line feeds, NUL and control bytes are data, not line editing.
    const std::string to_far("ATZ\r\n\x00\x03\x11\x13\x7F\xFF", 11);
    ASSERT_TRUE(port_->WriteBuffer(reinterpret_cast<const uint8_t*>(to_far.data()),
                                   static_cast<uint32_t>(to_far.size())));
    ASSERT_TRUE(port_->WriteByte('!'));
    EXPECT_EQ(to_far + "!", FarRead(to_far.size() + 1));

    const std::string from_far("ELM327 v1.5\r\r>\x00\x03\x1A", 17);
    ASSERT_TRUE(far_.Write(from_far));
    EXPECT_EQ(from_far, PortRead(port_, from_far.size()));
}

// Whether input waits, told without waiting: no on an idle line, yes once the far end wrote, no
// again when everything was read.
TEST_F(SerialPortOnPty, PendingInputWithoutWaiting) {
    ASSERT_TRUE(port_->SetLineSettings(38400, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    EXPECT_FALSE(port_->HasPendingInput());
    ASSERT_TRUE(far_.Write(std::string("OK\r>")));
    EXPECT_TRUE(testwait::WaitUntil([&] { return port_->HasPendingInput(); }));
    EXPECT_EQ("OK\r>", PortRead(port_, 4));
    EXPECT_FALSE(port_->HasPendingInput());
}

TEST_F(SerialPortOnPty, FlushDiscardsPendingInput) {
    ASSERT_TRUE(port_->SetLineSettings(38400, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    ASSERT_TRUE(far_.Write(std::string("stale bytes")));
    // Wait until the bytes are in the port's input queue.
    ASSERT_EQ("s", PortRead(port_, 1));
    port_->Flush();
    uint8_t b;
    EXPECT_FALSE(port_->ReadByte(&b));
    ASSERT_TRUE(far_.Write(std::string("N")));
    EXPECT_EQ("N", PortRead(port_, 1));
}

// The transfers fail on the hang-up itself, not by waiting out a time-out: the port knows the
// device is gone when they return.
TEST_F(SerialPortOnPty, LostFarEndFailsTransfersAsAGoneDevice) {
    ASSERT_TRUE(port_->SetLineSettings(38400, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    far_.Drop();
    uint8_t b;
    uint8_t buf[8];
    uint32_t n;
    EXPECT_FALSE(port_->ReadByte(&b));
    EXPECT_TRUE(port_->IsDeviceGone());
    EXPECT_FALSE(port_->ReadBuffer(buf, sizeof buf, &n));
    EXPECT_FALSE(port_->WriteByte('A'));
    EXPECT_TRUE(port_->IsDeviceGone());
}

// A hung-up terminal is a device that is gone: the port says so after the first transfer that
// meets it, reports input pending so that a reader finds out, and logs each failure line once.
TEST_F(SerialPortOnPty, AHangUpMarksThePortGoneAndLogsOnce) {
    ASSERT_TRUE(port_->SetLineSettings(38400, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    ASSERT_TRUE(port_->WriteByte('A'));
    EXPECT_FALSE(port_->IsDeviceGone());
    uint8_t b;
    EXPECT_FALSE(port_->ReadByte(&b));  // idle: no failure
    EXPECT_FALSE(port_->IsDeviceGone());
    LogCapture log(9);
    far_.Drop();
    EXPECT_TRUE(port_->HasPendingInput());
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(port_->ReadByte(&b));
        EXPECT_FALSE(port_->WriteByte('A'));
    }
    EXPECT_TRUE(port_->IsDeviceGone());
    EXPECT_EQ(1u, log.Count("The data port is gone ("));
    EXPECT_LE(log.Count("failed. errno = 5"), 4u);  // not one line per call
}

TEST_F(SerialPortOnPty, NamesAndSecondOpen) {
    EXPECT_EQ(ObdiiDataPort::kSerial, port_->GetDataPortType());
    EXPECT_STREQ(far_.DevicePath().c_str(), port_->GetTraceName());
    EXPECT_STREQ(far_.DevicePath().c_str(), port_->GetPortName().c_str());
    LogCapture log(9);
    EXPECT_FALSE(port_->Open(BaseString(far_.DevicePath().c_str())));
    EXPECT_TRUE(log.Has("Port handle not NULL. Must be already open. Returning FALSE...\n"));
    // The open port still works.
    ASSERT_TRUE(port_->WriteByte('x'));
    EXPECT_EQ("x", FarRead(1));
    EXPECT_TRUE(port_->Close());
    EXPECT_FALSE(port_->WriteByte('y'));
    EXPECT_TRUE(port_->Close());
}

TEST_F(SerialPortOnPty, AClosedPortLeavesTheTerminalOpenToTheNextUser) {
    // The port claims the terminal for itself while open; the claim must end with the port, or
    // a pseudo-terminal whose far end stays open refuses the next open of anyone but root.
    int exclusive = 0;
    int fd = open(far_.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ioctl(fd, TIOCGEXCL, &exclusive));
    EXPECT_NE(0, exclusive) << "claimed while open";
    close(fd);
    EXPECT_TRUE(port_->Close());
    fd = open(far_.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ioctl(fd, TIOCGEXCL, &exclusive));
    EXPECT_EQ(0, exclusive) << "released by the close";
    close(fd);
}

TEST(SerialPort, OpenRefusals) {
    ObdiiDataPortRs232Linux port;
    LogCapture log(9);
    EXPECT_FALSE(port.Open(BaseString()));
    EXPECT_TRUE(log.Has("Port identifier is empty! Returning FALSE...\n"));
    EXPECT_FALSE(port.Open(BaseString("/dev/null")));  // not a terminal
    EXPECT_FALSE(port.Open(BaseString("COM0")));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_STREQ("", port.GetTraceName());
    EXPECT_EQ(nullptr, CreateSerialDataPort(BaseString("/dev/orv-no-such-tty")));
}

// The test build's device guard: pseudo-terminals (also through a link in a scratch folder)
// and /dev/null may be opened, another device, directly or through a link, may not.
TEST(SerialPort, TestBuildsOpenOnlyPseudoTerminals) {
    sim::PtyLink pty;
    ASSERT_TRUE(pty.Create());
    char folder[] = "/tmp/serial_guard.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string toPty = std::string(folder) + "/adaptor";
    const std::string toDevice = std::string(folder) + "/device";
    ASSERT_EQ(0, symlink(pty.DevicePath().c_str(), toPty.c_str()));
    ASSERT_EQ(0, symlink("/dev/zero", toDevice.c_str()));
    const struct {
        std::string path;
        bool allowed;
    } kCases[] = {
        {pty.DevicePath(), true}, {toPty, true},     {"/dev/null", true},
        {"/dev/zero", false},     {toDevice, false}, {"/dev/orvanetessold-no-such-port", true},
        {"/dev/tty", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.allowed, os_serial::DeviceAllowed(c.path.c_str())) << c.path;
    unlink(toPty.c_str());
    unlink(toDevice.c_str());
    rmdir(folder);
}

TEST(SerialPort, DevicePathsOfPortIds) {
    struct Case {
        const char* id;
        const char* path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"com7", "/dev/ttyS6"},
        {"COM12", "/dev/ttyS11"},
        {"COM", ""},
        {"COM0", ""},
        {"COM3x", ""},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/pts/4", "/dev/pts/4"},
        {"ttyACM0", "/dev/ttyACM0"},
        {"rfcomm0", "/dev/rfcomm0"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.path, os_serial::DevicePathForPortId(c.id)) << c.id;
    }
}

// Enumeration over a sysfs-like folder: UART slots without hardware are skipped, other kinds
// of tty are not serial ports.
TEST(SerialPort, EnumerationReadsTheTtyFolder) {
    char root_template[] = "/tmp/orv-sysfs-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(root_template));
    std::string root = root_template;
    struct Entry {
        const char* name;
        const char* type;  // null: no type file
    } entries[] = {
        {"ttyS0", "4"},       {"ttyS1", "0"},       {"ttyS10", "4"},   {"ttyUSB0", nullptr},
        {"ttyACM1", nullptr}, {"rfcomm0", nullptr}, {"tty0", nullptr}, {"ttyprintk", nullptr},
        {"console", nullptr}, {"ttyUSB", nullptr},
    };
    for (const Entry& e : entries) {
        std::string dir = root + "/" + e.name;
        ASSERT_EQ(0, mkdir(dir.c_str(), 0755));
        if (e.type) std::ofstream(dir + "/type") << e.type << "\n";
    }
    LogCapture log(9);
    StringArray ports = ObdiiDataPortRs232Linux::EnumValidPorts(root.c_str());
    ports.Sort(true, true);
    std::vector<std::string> got;
    for (uint32_t i = 0; i < ports.Count(); ++i) got.push_back(ports.Item(i)->c_str());
    std::vector<std::string> want = {"/dev/rfcomm0", "/dev/ttyACM1", "/dev/ttyUSB0", "COM1",
                                     "COM11"};
    EXPECT_EQ(want, got);
    EXPECT_TRUE(log.Has("ObdiiDataPortRs232Linux::EnumValidPorts()"));
    for (const Entry& e : entries) {
        std::string dir = root + "/" + e.name;
        std::remove((dir + "/type").c_str());
        rmdir(dir.c_str());
    }
    rmdir(root.c_str());
}

TEST(SerialPort, SystemEnumerationIsSortedAndLogged) {
    LogCapture log(9);
    StringArray ports = ObdiiDataPortRs232::EnumValidPorts();
    for (uint32_t i = 1; i < ports.Count(); ++i) {
        EXPECT_LT(ports.Item(i - 1)->Compare(ports.Item(i)->c_str()), 0);
    }
    EXPECT_EQ(1u, log.Count("Valid RS232 port list:"));
    EXPECT_EQ(ports.Count(), log.Count("Data Port: "));
}

}  // namespace
