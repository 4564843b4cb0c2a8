// The byte trace of the data-port base and the port factory's reading of port names.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "adaptors/ports/data_port.h"
#include "tests/engine/core/log_capture.h"

namespace {

// An in-memory port: reads come from a script, writes are recorded.
class MemoryPort : public ObdiiDataPort {
public:
    uint32_t GetDataPortType() const override { return kTcp; }
    const char* GetTraceName() const override { return "MEM"; }
    BaseString GetPortName() const override { return BaseString("mem://"); }

    std::deque<uint8_t> input;
    std::string written;
    bool fail_writes = false;
    int flushes = 0;

protected:
    bool DoReadByte(uint8_t* byte) override {
        if (input.empty()) return false;
        *byte = input.front();
        input.pop_front();
        return true;
    }
    bool DoWriteByte(uint8_t byte) override {
        if (fail_writes) return false;
        written += static_cast<char>(byte);
        return true;
    }
    bool DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) override {
        *count = 0;
        while (*count < size && !input.empty()) {
            buffer[(*count)++] = input.front();
            input.pop_front();
        }
        return *count > 0;
    }
    bool DoWriteBuffer(const uint8_t* buffer, uint32_t size) override {
        if (fail_writes) return false;
        written.append(reinterpret_cast<const char*>(buffer), size);
        return true;
    }
    bool DoFlush() override {
        ++flushes;
        input.clear();
        return true;
    }
};

// A stream port that reads ahead and tells whether input waits; it counts its reads.
class ReadAheadPort : public MemoryPort {
public:
    int byte_reads = 0;
    int buffer_reads = 0;
    bool says_pending = false;

protected:
    bool DoReadByte(uint8_t* byte) override {
        ++byte_reads;
        return MemoryPort::DoReadByte(byte);
    }
    bool DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) override {
        ++buffer_reads;
        return MemoryPort::DoReadBuffer(buffer, size, count);
    }
    bool DoHasPendingInput() override { return says_pending; }
    bool ReadsAhead() const override { return true; }
};

// One read of the port serves the bytes that follow, in order and traced one by one as before;
// a buffer read takes what was read ahead first, and input read ahead counts as pending.
TEST(DataPortReadAhead, OneReadServesTheFollowingBytes) {
    const std::string answer = "41 0D 2A\r\r>";
    ReadAheadPort port;
    port.input.assign(answer.begin(), answer.end());
    LogCapture log(9);
    EXPECT_FALSE(port.HasPendingInput());
    std::string got;
    uint8_t b = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(port.ReadByte(&b));
        got += static_cast<char>(b);
    }
    EXPECT_TRUE(port.HasPendingInput());  // the port says no, but bytes wait in memory
    uint8_t buf[64];
    uint32_t n = 0;
    ASSERT_TRUE(port.ReadBuffer(buf, sizeof buf, &n));
    got.append(reinterpret_cast<char*>(buf), n);
    EXPECT_EQ(answer, got);
    EXPECT_EQ(1, port.buffer_reads);
    EXPECT_EQ(0, port.byte_reads);
    EXPECT_FALSE(port.HasPendingInput());
    EXPECT_FALSE(port.ReadByte(&b));  // nothing left: one more read of the port, which fails
    EXPECT_EQ(2, port.buffer_reads);
    ASSERT_EQ(4u, log.Lines().size());
    EXPECT_EQ("MEM: RECV: 0x34 [4]\n", log.Lines()[0].text);
    EXPECT_EQ("MEM: RECV: 0x20 [ ]\n", log.Lines()[2].text);

    // Flush drops what was read ahead.
    port.input.assign(answer.begin(), answer.end());
    ASSERT_TRUE(port.ReadByte(&b));
    port.Flush();
    EXPECT_FALSE(port.HasPendingInput());
    EXPECT_FALSE(port.ReadByte(&b));
}

// A port that does not read ahead keeps reading byte by byte and, unable to tell, says input
// may be pending.
TEST(DataPortReadAhead, OtherPortsReadByteByByte) {
    MemoryPort port;
    port.input = {'O', 'K'};
    EXPECT_TRUE(port.HasPendingInput());
    uint8_t b = 0;
    ASSERT_TRUE(port.ReadByte(&b));
    EXPECT_EQ(1u, port.input.size());
    ASSERT_TRUE(port.ReadByte(&b));
    EXPECT_EQ('K', b);
    EXPECT_TRUE(port.HasPendingInput());
}

TEST(DataPortTrace, ByteTraceShowsPrintableCharactersOnly) {
    struct Case {
        uint8_t byte;
        const char* sent;
    } cases[] = {
        {'A', "MEM: SENT: 0x41 [A]\n"},     {' ', "MEM: SENT: 0x20 [ ]\n"},
        {0x7F, "MEM: SENT: 0x7F [\x7F]\n"}, {0x0D, "MEM: SENT: 0x0D\n"},
        {0x1F, "MEM: SENT: 0x1F\n"},        {0x80, "MEM: SENT: 0x80\n"},
        {0xFF, "MEM: SENT: 0xFF\n"},
    };
    for (const Case& c : cases) {
        LogCapture log(9);
        MemoryPort port;
        ASSERT_TRUE(port.WriteByte(c.byte));
        auto lines = log.Lines();
        ASSERT_EQ(1u, lines.size()) << int(c.byte);
        EXPECT_EQ(9u, lines[0].level);
        EXPECT_EQ(c.sent, lines[0].text);
    }
}

TEST(DataPortTrace, ReceivedByteAndBufferTraces) {
    LogCapture log(9);
    MemoryPort port;
    port.input = {'O', 'K', 0x0D, 0x00, '>'};
    uint8_t b = 0;
    ASSERT_TRUE(port.ReadByte(&b));
    uint8_t buf[8];
    uint32_t n = 0;
    ASSERT_TRUE(port.ReadBuffer(buf, sizeof buf, &n));
    ASSERT_EQ(4u, n);
    auto lines = log.Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("MEM: RECV: 0x4F [O]\n", lines[0].text);
    EXPECT_EQ("MEM: RECV: BUF: 0x4B 0x0D 0x00 0x3E [K..>] 4 bytes total\n\n", lines[1].text);
}

TEST(DataPortTrace, FailedTransfersAndLowLevelsTraceNothing) {
    {
        LogCapture log(9);
        MemoryPort port;
        uint8_t b;
        uint32_t n;
        EXPECT_FALSE(port.ReadByte(&b));
        EXPECT_FALSE(port.ReadBuffer(&b, 1, &n));
        port.fail_writes = true;
        EXPECT_FALSE(port.WriteByte('x'));
        EXPECT_FALSE(port.WriteBuffer(&b, 1));
        EXPECT_TRUE(log.Lines().empty());
    }
    {
        LogCapture log(8);
        MemoryPort port;
        port.input = {'a', 'b'};
        uint8_t b;
        EXPECT_TRUE(port.ReadByte(&b));
        EXPECT_TRUE(port.WriteBuffer(reinterpret_cast<const uint8_t*>("AT\r"), 3));
        port.Flush();
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ("AT\r", port.written);
    }
}

TEST(DataPortTrace, FlushLogsThenDiscards) {
    LogCapture log(9);
    MemoryPort port;
    port.input = {'x'};
    port.Flush();
    EXPECT_EQ(1, port.flushes);
    EXPECT_TRUE(port.input.empty());
    ASSERT_EQ(1u, log.Lines().size());
    EXPECT_EQ("MEM: Flushing data port...\n", log.Lines()[0].text);
}

// Names that no port kind takes, and socket names that cannot connect, give no port; the
// connects are refused before any traffic (no host resolution, no any-address connect).
TEST(DataPortFactory, NamesThatGiveNoPort) {
    const char* names[] = {
        "",                       // empty
        "CO",                     // shorter than a serial prefix
        "XYZ",                    // no kind
        "TCP://127.0.0.1:35000",  // socket prefixes are matched with case
        "UDP://127.0.0.1:35000",
        "tcp://",                   // no host
        "tcp://35000",              // no colon: empty host, the any address
        "tcp://[::1]:35000",        // bracketed form: no IPv4 text
        "tcp://localhost:35000",    // host names are not resolved
        "COMx",                     // a COM id without a number
        "/dev/orv-no-such-device",  // a device path that does not exist
        "ttyorvnosuchdevice",
    };
    for (const char* name : names) {
        ObdiiDataPort* port = CreateObdiiDataPort(BaseString(name));
        EXPECT_EQ(nullptr, port) << name;
        delete port;
    }
}

// Serial ids in either case, tty names and device paths are serial names: the factory opens the
// device they map to (which is absent or busy here, so the open decides).
TEST(DataPortFactory, SerialNamesOpenTheirDevice) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"COM3", "/dev/ttyS2"},           {"com7", "/dev/ttyS6"},      {"COM12", "/dev/ttyS11"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"ttyACM0", "/dev/ttyACM0"}, {"TTYacm0", "/dev/TTYacm0"},
    };
    for (const Case& c : cases) {
        LogCapture log(9);
        ObdiiDataPort* port = CreateObdiiDataPort(BaseString(c.name));
        if (port != nullptr) {  // the machine has such a device
            EXPECT_EQ(ObdiiDataPort::kSerial, port->GetDataPortType()) << c.name;
            EXPECT_STREQ(c.name, port->GetPortName().c_str());
            delete port;
        } else {
            EXPECT_TRUE(log.Has(std::string("open(\"") + c.path + "\") failed for port " + c.name))
                << c.name;
        }
    }
}

}  // namespace

namespace {

// A port whose writes fail with a line chosen by the test; gone_after marks it gone at that
// failure, as a port kind does on a hang-up.
class FailingPort : public MemoryPort {
public:
    std::string failure = "write() failed. errno = 5 (Input/output error).\n";
    int gone_after = -1;
    int failures = 0;

protected:
    bool DoWriteBuffer(const uint8_t* buffer, uint32_t size) override {
        if (!fail_writes) return MemoryPort::DoWriteBuffer(buffer, size);
        LogFailure("%s", failure.c_str());
        if (++failures == gone_after) MarkDeviceGone("Input/output error");
        return false;
    }
};

TEST(DataPortFailures, TheSameLineIsLoggedOnceThenCounted) {
    LogCapture log(9);
    {
        FailingPort port;
        port.fail_writes = true;
        port.gone_after = 2;
        const uint8_t a = 'A';
        for (int i = 0; i < 500; ++i) EXPECT_FALSE(port.WriteBuffer(&a, 1));
        EXPECT_TRUE(port.IsDeviceGone());
        port.failure = "write() timeout after 0 of 1 bytes.\n";  // a second line of the run
        EXPECT_FALSE(port.WriteBuffer(&a, 1));
        EXPECT_FALSE(port.WriteBuffer(&a, 1));
        port.fail_writes = false;
        EXPECT_TRUE(port.WriteBuffer(&a, 1));  // a transfer that works ends the run too
        port.fail_writes = true;
        port.failure = "write() failed. errno = 5 (Input/output error).\n";
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(port.WriteBuffer(&a, 1));
    }  // deleting the port logs the last count
    EXPECT_EQ(2u, log.Count("write() failed. errno = 5 (Input/output error).\n"));
    EXPECT_EQ(1u, log.Count("write() failed. errno = 5 (Input/output error). ... repeated 499 "
                            "times\n"));
    EXPECT_EQ(1u, log.Count("write() timeout after 0 of 1 bytes. ... repeated 1 times\n"));
    EXPECT_EQ(1u, log.Count("write() failed. errno = 5 (Input/output error). ... repeated 2 "
                            "times\n"));
    EXPECT_EQ(1u, log.Count("MEM: The data port is gone (Input/output error).\n"));
    EXPECT_EQ(6u, log.Count("write()"));  // six lines for 506 failures
}

}  // namespace
