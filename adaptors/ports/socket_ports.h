// TCP and UDP data ports, for Wi-Fi adaptors: "tcp://host:port" or "udp://host:port" with a
// dotted IPv4 host. Both sit on the non-blocking Socket of socket.h; reads return at once (after
// at most a millisecond's wait on an idle socket), the TCP connect and the flush are the only
// longer waits. A UDP port keeps only the datagrams that come from its target.
#ifndef ORV_ADAPTORS_PORTS_SOCKET_PORTS_H
#define ORV_ADAPTORS_PORTS_SOCKET_PORTS_H

#include <cstdint>

#include "adaptors/ports/data_port.h"
#include "adaptors/ports/socket.h"
#include "base/base_string.h"

// The connect time-out the port factory gives a TCP port.
const uint32_t kFactoryConnectTimeoutMs = 10000;

// The address of a socket port name: the text after the prefix; the host is what stands before
// its last ':' (empty without one), the port the decimal number after it (the whole text without
// one); a host in square brackets loses them and is marked bracketed.
SocketAddress ParseTcpPortName(const BaseString& name);
SocketAddress ParseUdpPortName(const BaseString& name);

class ObdiiDataPortTcp : public ObdiiDataPort {
public:
    static constexpr int kIdleReadWaitMs = 1;

    ObdiiDataPortTcp();
    ~ObdiiDataPortTcp() override;  // closes

    uint32_t GetDataPortType() const override { return kTcp; }
    const char* GetTraceName() const override { return "TCP"; }
    BaseString GetPortName() const override;

    // Connects, waiting at most timeout_ms.
    bool Open(const SocketAddress& address, uint32_t timeout_ms);
    bool Close();
    bool IsConnected();

protected:
    bool DoReadByte(uint8_t* byte) override;
    bool DoWriteByte(uint8_t byte) override;
    bool DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) override;
    bool DoWriteBuffer(const uint8_t* buffer, uint32_t size) override;
    bool DoFlush() override;
    bool DoHasPendingInput() override;
    bool ReadsAhead() const override { return true; }

private:
    bool Receive(uint8_t* buffer, uint32_t size, uint32_t* count);

    Socket socket_;
    SocketAddress remote_;
};

class ObdiiDataPortUdp : public ObdiiDataPort {
public:
    static constexpr int kIdleReadWaitMs = 1;
    static const uint32_t kDatagramSize = 1400;

    ObdiiDataPortUdp();
    ~ObdiiDataPortUdp() override;  // closes

    uint32_t GetDataPortType() const override { return kUdp; }
    const char* GetTraceName() const override { return "UDP"; }
    BaseString GetPortName() const override;

    bool Open(const SocketAddress& address);
    bool Close();
    uint32_t PendingCount() const { return pending_; }

protected:
    bool DoReadByte(uint8_t* byte) override;
    bool DoWriteByte(uint8_t byte) override;
    bool DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) override;
    bool DoWriteBuffer(const uint8_t* buffer, uint32_t size) override;
    bool DoFlush() override;
    bool DoHasPendingInput() override;

private:
    // Receives one datagram from the target into the buffer when none is pending.
    void Refill();
    void Take(uint8_t* out, uint32_t n);

    Socket socket_;
    SocketAddress target_;
    uint8_t buffer_[kDatagramSize];
    uint32_t pending_;
    SocketAddress source_;
};

// A new port opened on the address, or null.
ObdiiDataPortTcp* CreateTcpDataPort(const SocketAddress& address, uint32_t timeout_ms);
ObdiiDataPortUdp* CreateUdpDataPort(const SocketAddress& address);

#endif  // ORV_ADAPTORS_PORTS_SOCKET_PORTS_H
