// TCP and UDP data ports against loopback far ends (tests/sim) on 127.0.0.1.
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/socket.h"
#include "adaptors/ports/socket_ports.h"
#include "base/clock.h"
#include "tests/adaptors/port_traffic.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_link.h"

namespace {

using Clock = std::chrono::steady_clock;

// A monotonic clock that moves 10 ms at each reading: a connect time-out then fires after a
// known number of waits, however slow the machine is.
int64_t g_stepped_now = 0;
int64_t SteppedNow() { return g_stepped_now += 10; }
const ClockSource kSteppedClock = {nullptr, SteppedNow};

const int kAcceptWaitMs = static_cast<int>(testwait::kDeadline.count());

const uint8_t* PortBytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

std::string FarRead(sim::Link* far, size_t expected) {
    std::string got;
    testwait::WaitUntil([&] {
        uint8_t buf[2048];
        int n = far->Read(buf, sizeof buf, 20);
        if (n > 0) got.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
        return n < 0 || got.size() >= expected;
    });
    return got;
}

using port_traffic::PortRead;

// The bytes waiting in the receive queue of the UDP socket bound to a local port, as the
// system's socket table tells them; 0 when no such socket is listed.
unsigned long UdpBytesQueued(uint16_t local_port) {
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);  // the column heads
    while (std::getline(table, line)) {
        unsigned slot, address, port, remote, remote_port, state;
        unsigned long tx = 0, rx = 0;
        if (std::sscanf(line.c_str(), " %u: %x:%x %x:%x %x %lx:%lx", &slot, &address, &port,
                        &remote, &remote_port, &state, &tx, &rx) == 8 &&
            port == local_port) {
            return rx;
        }
    }
    return 0;
}

// An idle read waits at least its bounded wait, then fails.
void ExpectIdleReadsFail(ObdiiDataPort* port, int wait_ms) {
    uint8_t b;
    uint8_t buf[16];
    uint32_t n = 0;
    auto start = Clock::now();
    EXPECT_FALSE(port->ReadByte(&b));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(wait_ms));
    start = Clock::now();
    EXPECT_FALSE(port->ReadBuffer(buf, sizeof buf, &n));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(wait_ms));
    EXPECT_FALSE(port->IsDeviceGone());
}

std::string Loopback(const char* scheme, uint16_t port) {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port);
}

TEST(SocketPortNames, ParseTable) {
    struct Case {
        const char* name;
        const char* host;
        uint16_t port;
        int32_t family;
        bool any;
        const char* port_name;  // as the port prints it
    } cases[] = {
        {"tcp://10.0.0.5:35000", "10.0.0.5", 35000, 1, false, "tcp://10.0.0.5:35000"},
        {"tcp://[::1]:35000", "::1", 35000, 2, false, "tcp://[::1]:35000"},
        {"tcp://35000", "", 35000, 1, true, "tcp://:35000"},
        {"tcp://0.0.0.0:23", "0.0.0.0", 23, 1, true, "tcp://0.0.0.0:23"},
        {"tcp://192.168.0.10:", "192.168.0.10", 0, 1, false, "tcp://192.168.0.10:0"},
        {"udp://10.0.0.5:35000", "10.0.0.5", 35000, 1, false, "udp://10.0.0.5:35000"},
        {"udp://[fe80::1]:7", "fe80::1", 7, 2, false, "udp://[fe80::1]:7"},
    };
    for (const Case& c : cases) {
        BaseString name(c.name);
        bool udp = name.StartsWithText("udp://");
        SocketAddress a = udp ? ParseUdpPortName(name) : ParseTcpPortName(name);
        EXPECT_STREQ(c.host, a.GetHost().c_str()) << c.name;
        EXPECT_EQ(c.port, a.GetPort()) << c.name;
        EXPECT_EQ(c.family, a.GetFamily()) << c.name;
        EXPECT_EQ(c.any, a.IsAny()) << c.name;
    }
}

TEST(SocketAddressTest, AnyAddressAndConversions) {
    EXPECT_TRUE(SocketAddress().IsAny());
    EXPECT_TRUE(SocketAddress(BaseString(""), 1, 1).IsAny());
    EXPECT_TRUE(SocketAddress(BaseString("0.0.0.0"), 1, 1).IsAny());
    EXPECT_FALSE(SocketAddress(BaseString("127.0.0.1"), 1, 1).IsAny());
    EXPECT_TRUE(SocketAddress(BaseString("127.0.0.1"), 5, 1)
                    .SameEndpoint(SocketAddress(BaseString("127.0.0.1"), 5, 1)));
    EXPECT_FALSE(SocketAddress(BaseString("127.0.0.1"), 5, 1)
                     .SameEndpoint(SocketAddress(BaseString("127.0.0.1"), 6, 1)));
    EXPECT_FALSE(SocketAddress(BaseString("127.0.0.1"), 5, 1)
                     .SameEndpoint(SocketAddress(BaseString("127.0.0.2"), 5, 1)));
    EXPECT_FALSE(SocketAddress(BaseString("not-an-address"), 5, 1)
                     .SameEndpoint(SocketAddress(BaseString("not-an-address"), 5, 1)));
    SocketAddress unknown(nullptr, 0);
    EXPECT_EQ(0, unknown.GetFamily());
    EXPECT_FALSE(unknown.IsAny());
}

TEST(SocketTest, CreateAndConnectRefusals) {
    Socket s;
    EXPECT_EQ(kSocketUnknownType, s.Create(3, 3));
    ASSERT_EQ(kSocketOk, s.Create(Socket::kTypeStream, Socket::kNonBlocking | Socket::kSendAll));
    EXPECT_EQ(Socket::kNonBlocking | Socket::kSendAll, s.GetFlags());
    EXPECT_EQ(kSocketBadAddress, s.Connect(SocketAddress(BaseString(""), 35000, 1), false));
    EXPECT_EQ(kSocketBadAddress, s.Connect(SocketAddress(BaseString("::1"), 35000, 2), false));
    EXPECT_EQ(kSocketOk, s.Close());
    EXPECT_EQ(Socket::kTypeNone, s.GetType());
    EXPECT_EQ(0, s.GetFlags());
}

class TcpPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(far_.Listen());
        port_ = CreateObdiiDataPort(BaseString(Loopback("tcp", far_.Port()).c_str()));
        ASSERT_NE(nullptr, port_);
        ASSERT_TRUE(far_.Accept(kAcceptWaitMs));
    }
    void TearDown() override { delete port_; }

    sim::TcpLink far_;
    ObdiiDataPort* port_ = nullptr;
};

TEST_F(TcpPortTest, WrittenTextAndItsTrace) {
    EXPECT_EQ(ObdiiDataPort::kTcp, port_->GetDataPortType());
    EXPECT_STREQ("TCP", port_->GetTraceName());
    EXPECT_EQ(Loopback("tcp", far_.Port()), port_->GetPortName().c_str());
    LogCapture log(9);
    ASSERT_TRUE(port_->WriteBuffer(PortBytes("AT\r"), 3));
    EXPECT_EQ("AT\r", FarRead(&far_, 3));
    auto lines = log.Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("TCP: SENT: BUF: 0x41 0x54 0x0D [AT.] 3 bytes total\n\n", lines[0].text);
}

TEST_F(TcpPortTest, ReadsBytesAndBuffers) {
    ASSERT_TRUE(far_.Write(std::string("OK\r\r>")));
    LogCapture log(9);
    EXPECT_EQ("OK", PortRead(port_, 2));
    EXPECT_TRUE(log.Has("TCP: RECV: 0x4F [O]\n"));
    uint8_t buf[16];
    uint32_t n = 0;
    ASSERT_TRUE(port_->ReadBuffer(buf, sizeof buf, &n));
    EXPECT_EQ("\r\r>", std::string(reinterpret_cast<char*>(buf), n));
    // Nothing more: an idle read fails after the bounded wait.
    ExpectIdleReadsFail(port_, ObdiiDataPortTcp::kIdleReadWaitMs);
}

TEST_F(TcpPortTest, FlushDropsPendingInput) {
    ASSERT_TRUE(far_.Write(std::string("junk before the banner")));
    ASSERT_EQ("j", PortRead(port_, 1));
    port_->Flush();
    uint8_t b;
    EXPECT_FALSE(port_->ReadByte(&b));
    ASSERT_TRUE(far_.Write(std::string(">")));
    EXPECT_EQ(">", PortRead(port_, 1));
}

TEST_F(TcpPortTest, ClosedPeerGivesEmptyBufferReadAndFailedByteRead) {
    far_.Drop();
    uint8_t buf[8];
    uint32_t n = 99;
    EXPECT_TRUE(testwait::WaitUntil([&] { return port_->ReadBuffer(buf, sizeof buf, &n); }));
    EXPECT_EQ(0u, n);
    uint8_t b;
    EXPECT_FALSE(port_->ReadByte(&b));
    EXPECT_TRUE(port_->IsDeviceGone());  // the peer closed: the connection cannot come back
}

TEST_F(TcpPortTest, AnOpenConnectionIsNotGone) {
    uint8_t b;
    EXPECT_FALSE(port_->ReadByte(&b));  // nothing sent yet
    ASSERT_TRUE(port_->WriteByte('x'));
    EXPECT_FALSE(port_->IsDeviceGone());
}

// A peer that stops reading fills the socket buffers; a write then gives up after its bounded
// wait instead of retrying for ever, and the connection is not taken for lost.
TEST_F(TcpPortTest, WriteToAStalledPeerIsBounded) {
    std::vector<uint8_t> chunk(256 * 1024, 'x');
    bool failed = false;
    for (int i = 0; i < 400 && !failed; ++i) {
        failed = !port_->WriteBuffer(chunk.data(), static_cast<uint32_t>(chunk.size()));
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(port_->IsDeviceGone());
    Socket direct;  // the same at the socket level: would-block with what went out
    ASSERT_EQ(kSocketOk,
              direct.Create(Socket::kTypeStream, Socket::kNonBlocking | Socket::kSendAll));
    ASSERT_EQ(kSocketOk,
              direct.Connect(SocketAddress(BaseString("127.0.0.1"), far_.Port(), 1), true));
    uint32_t sent = 0, total = 0;
    int32_t status = kSocketOk;
    for (int i = 0; i < 400 && status == kSocketOk; ++i) {
        status = direct.Send(chunk.data(), static_cast<uint32_t>(chunk.size()), &sent);
        total += sent;
    }
    EXPECT_EQ(kSocketWouldBlock, status);
    EXPECT_GT(total, 0u);
}

TEST(TcpPort, OpenLogsAndConnectFailures) {
    sim::TcpLink far;
    ASSERT_TRUE(far.Listen());
    {
        LogCapture log(9);
        ObdiiDataPortTcp* port =
            CreateTcpDataPort(SocketAddress(BaseString("127.0.0.1"), far.Port(), 1),
                              static_cast<uint32_t>(testwait::kDeadline.count()));
        ASSERT_NE(nullptr, port);
        EXPECT_TRUE(port->IsConnected());
        std::string where = "127.0.0.1:" + std::to_string(far.Port());
        EXPECT_TRUE(log.Has("Opening TCP socket connection " + where + "...\n"));
        EXPECT_TRUE(log.Has("Socket successfully connected to " + where + "!\n"));
        EXPECT_TRUE(log.Has("Socket local address is 127.0.0.1:"));
        delete port;
    }
    uint16_t closed_port = far.Port();
    far.CloseListener();  // nothing listens there any more: refused at once
    // Refused at once: the refusal ends the connect, not its time-out.
    LogCapture log(9);
    EXPECT_EQ(nullptr, CreateTcpDataPort(SocketAddress(BaseString("127.0.0.1"), closed_port, 1),
                                         static_cast<uint32_t>(testwait::kDeadline.count())));
    EXPECT_TRUE(log.Has("Socket connection failed while connecting to 127.0.0.1:"));
    EXPECT_FALSE(log.Has("timed out"));
}

TEST(TcpPort, ConnectToAnUnansweringAddressTimesOut) {
    sim::TcpLink far;
    ASSERT_TRUE(far.Listen(0));
    SocketAddress address(BaseString("127.0.0.1"), far.Port(), 1);
    // The first connection fills the backlog (never accepted); the next is left unanswered.
    ObdiiDataPortTcp* first =
        CreateTcpDataPort(address, static_cast<uint32_t>(testwait::kDeadline.count()));
    ASSERT_NE(nullptr, first);
    LogCapture log(9);
    // On the real clock the wait lasts at least the time-out.
    auto start = Clock::now();
    ObdiiDataPortTcp* second = CreateTcpDataPort(address, 300);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(nullptr, second);
    EXPECT_TRUE(log.Has("Socket connection timed out while connecting to 127.0.0.1:"));
    delete second;
    // On a stepped clock it ends at the first reading past the time-out, not later.
    SetClockSource(&kSteppedClock);
    g_stepped_now = 0;
    second = CreateTcpDataPort(address, 300);
    const int64_t stepped = g_stepped_now;
    SetClockSource(nullptr);
    EXPECT_EQ(nullptr, second);
    EXPECT_GT(stepped, 300);
    EXPECT_LE(stepped, 300 + 3 * 10);
    EXPECT_EQ(2u, log.Count("Socket connection timed out while connecting to 127.0.0.1:"));
    delete second;
    delete first;
}

class UdpPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(far_.Bind());
        port_ = CreateObdiiDataPort(BaseString(Loopback("udp", far_.Port()).c_str()));
        ASSERT_NE(nullptr, port_);
        // The far end learns the port's address from its first datagram.
        ASSERT_TRUE(port_->WriteBuffer(PortBytes("ATZ\r"), 4));
        EXPECT_EQ("ATZ\r", FarRead(&far_, 4));
        ASSERT_TRUE(far_.HasPeer());
    }
    void TearDown() override { delete port_; }

    // Waits until the port has a datagram, reading it with a buffer read of `size`.
    bool ReadSome(uint8_t* buf, uint32_t size, uint32_t* n) {
        return testwait::WaitUntil([&] { return port_->ReadBuffer(buf, size, n); });
    }

    sim::UdpLink far_;
    ObdiiDataPort* port_ = nullptr;
};

TEST_F(UdpPortTest, DatagramReadInPieces) {
    EXPECT_EQ(ObdiiDataPort::kUdp, port_->GetDataPortType());
    EXPECT_STREQ("UDP", port_->GetTraceName());
    EXPECT_EQ(Loopback("udp", far_.Port()), port_->GetPortName().c_str());
    LogCapture log(9);
    ASSERT_TRUE(far_.Write(std::string("0123456789")));
    uint8_t buf[16];
    uint32_t n = 0;
    ASSERT_TRUE(ReadSome(buf, 3, &n));
    EXPECT_EQ("012", std::string(reinterpret_cast<char*>(buf), n));
    EXPECT_EQ(7u, static_cast<ObdiiDataPortUdp*>(port_)->PendingCount());
    ASSERT_TRUE(port_->ReadBuffer(buf, sizeof buf, &n));  // no new receive needed
    EXPECT_EQ("3456789", std::string(reinterpret_cast<char*>(buf), n));
    EXPECT_EQ(1u, log.Count("UDP: Received a 10 byte UDP packet from 127.0.0.1:"));
    ExpectIdleReadsFail(port_, ObdiiDataPortUdp::kIdleReadWaitMs);
}

TEST_F(UdpPortTest, ByteReadsTakeFromTheFront) {
    ASSERT_TRUE(far_.Write(std::string("OK>")));
    EXPECT_EQ("OK>", PortRead(port_, 3));
}

TEST_F(UdpPortTest, DatagramsFromStrangersAreDropped) {
    LogCapture log(9);
    ASSERT_TRUE(far_.WriteFromStranger(PortBytes("EVIL"), 4));
    ASSERT_TRUE(far_.Write(std::string("GOOD")));
    uint8_t buf[16];
    uint32_t n = 0;
    ASSERT_TRUE(ReadSome(buf, sizeof buf, &n));
    EXPECT_EQ("GOOD", std::string(reinterpret_cast<char*>(buf), n));
    EXPECT_EQ(1u, log.Count("UDP: Dropped a 4 byte UDP packet from 127.0.0.1:"));
}

TEST_F(UdpPortTest, FlushDropsPendingDatagrams) {
    ASSERT_TRUE(far_.Write(std::string("first")));
    uint8_t buf[16];
    uint32_t n = 0;
    ASSERT_TRUE(ReadSome(buf, 2, &n));  // "fi" taken, "rst" pending
    ASSERT_TRUE(far_.Write(std::string("second")));
    // "second" waits in the port's socket, unread, when the flush comes.
    ASSERT_TRUE(testwait::WaitUntil([&] { return UdpBytesQueued(far_.PeerPort()) > 0; }));
    port_->Flush();
    EXPECT_EQ(0u, static_cast<ObdiiDataPortUdp*>(port_)->PendingCount());
    EXPECT_FALSE(port_->ReadBuffer(buf, sizeof buf, &n));
}

}  // namespace

namespace {

// The loopback guard of test builds, asked directly: no test connects anywhere to find out.
TEST(LoopbackGuard, OnlyTheLoopbackNetworkMayBeReached) {
    struct Case {
        const char* host;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1", true},        {"127.255.255.254", true},  {"127.1.2.3", true},
        {"192.168.0.10", false},    {"192.168.0.74", false},    {"192.168.0.73", false},
        {"10.0.0.1", false},        {"126.255.255.255", false}, {"128.0.0.1", false},
        {"255.255.255.255", false}, {"8.8.8.8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        sockaddr_in target;
        ASSERT_TRUE(SocketAddress(BaseString(c.host), 35000, SocketAddress::kFamilyIpv4)
                        .ToSockaddr(&target));
        EXPECT_EQ(c.allowed, SocketTargetAllowed(target));
    }
    // The harness pointed the Wi-Fi adaptors at this machine, on ports of its own.
    for (const char* wifi :
         {ObdiiInterfaceElm32x::kRavkoWifiPort, ObdiiInterfaceElm32x::kElmCanIIWlanPort,
          ObdiiInterfaceElm32x::kElmCanWlanPort}) {
        SCOPED_TRACE(wifi);
        EXPECT_STREQ("127.0.0.1", ObdiiInterfaceElm32x::GetWifiAdaptorHost(wifi).c_str());
        const uint16_t port = ObdiiInterfaceElm32x::GetWifiAdaptorTcpPort(wifi);
        EXPECT_TRUE(port != 35000 && port != 23 && port != 21 && port != 0);
    }
    EXPECT_EQ(0u, SocketRefusalCount());  // nothing in this program tried to leave the machine
}

}  // namespace
