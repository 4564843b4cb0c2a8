// The far end of a data port, for simulated adaptors: a pseudo-terminal whose other side the
// driver opens as a serial device, or a loopback TCP or UDP endpoint on 127.0.0.1 that the driver
// connects to. A link is used by one thread at a time (the simulator's thread, or the test itself
// when no simulator runs); only GetLineSettings may be called from any thread.
#ifndef ORV_TESTS_SIM_SIM_LINK_H
#define ORV_TESTS_SIM_SIM_LINK_H

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <string>

namespace sim {

// Line settings as the far end of a pseudo-terminal sees them. A pseudo-terminal stores the
// rate and the parity kind the driver set, but always reports 8 data bits and drops the parity
// enable bit; parity is therefore read as "checked" (INPCK) plus its kind.
struct LineSettings {
    unsigned baud = 0;
    int data_bits = 0;
    char parity = 'N';  // 'N' none, 'E' even, 'O' odd, 'M' mark, 'S' space
    int stop_bits = 0;
    bool rts_cts = false;
    bool raw = false;  // no line editing, echo or character translation
};

class Link {
public:
    virtual ~Link() {}
    // Reads at most size bytes (one datagram on UDP), waiting at most wait_ms for the first.
    // Returns the count, 0 when nothing came, -1 once the link is gone (closed or hung up).
    virtual int Read(uint8_t* buffer, size_t size, int wait_ms) = 0;
    // Writes all bytes (one datagram on UDP, to the last peer heard from); false when the link
    // is gone or has no peer yet.
    virtual bool Write(const uint8_t* data, size_t size) = 0;
    // The lost link: the far end goes away as a pulled adaptor or a dropped connection would.
    virtual void Drop() = 0;
    // Line settings the driver set; false where the link has none (sockets).
    virtual bool GetLineSettings(LineSettings* out) const {
        (void)out;
        return false;
    }
    bool Write(const std::string& text) {
        return Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
};

// A pseudo-terminal pair. The simulator holds the master; DevicePath() names the slave, which the
// driver opens like any serial device ("/dev/pts/N"). The link keeps a slave descriptor of its
// own open in raw mode, so that nothing written before the driver opens is echoed or translated.
class PtyLink : public Link {
public:
    PtyLink();
    ~PtyLink() override;
    bool Create();
    const std::string& DevicePath() const { return path_; }
    int Read(uint8_t* buffer, size_t size, int wait_ms) override;
    bool Write(const uint8_t* data, size_t size) override;
    using Link::Write;
    void Drop() override;  // closes the master: the driver's side hangs up
    bool GetLineSettings(LineSettings* out) const override;
    // Bytes written to the driver's side that the driver has not read yet; -1 once dropped.
    int BytesToDriver() const;

private:
    std::atomic<int> master_;
    std::atomic<int> slave_;
    std::string path_;
};

// A TCP listener on 127.0.0.1 (port chosen by the system) that takes one connection at a time.
class TcpLink : public Link {
public:
    TcpLink();
    ~TcpLink() override;
    // The backlog is the number of connections the system completes before one is taken; with 0
    // the second connection waits unanswered, as a connect to an address that does not answer.
    // Port 0 lets the system choose; another port is taken again (an adaptor started again on
    // its port).
    bool Listen(int backlog = 4, uint16_t port = 0);
    uint16_t Port() const { return port_; }
    // Waits at most wait_ms for the driver's connection (Read also accepts one when none is up).
    bool Accept(int wait_ms);
    bool Connected() const { return conn_ >= 0; }
    int Read(uint8_t* buffer, size_t size, int wait_ms) override;
    bool Write(const uint8_t* data, size_t size) override;
    using Link::Write;
    void Drop() override;  // closes the connection; the listener stays for a reconnect
    void CloseListener();  // no further connection is taken

private:
    int listen_;
    int conn_;
    uint16_t port_;
};

// A TCP port on 127.0.0.1 that is held (bound) but never listens: a connect to it is refused
// at once, and no other program can take the port while this object lives.
class RefusingTcpPort {
public:
    RefusingTcpPort();
    ~RefusingTcpPort();
    RefusingTcpPort(const RefusingTcpPort&) = delete;
    RefusingTcpPort& operator=(const RefusingTcpPort&) = delete;
    bool Reserve();
    uint16_t Port() const { return port_; }

private:
    int fd_;
    uint16_t port_;
};

// A UDP socket bound to 127.0.0.1. Replies go to the address the last datagram came from.
class UdpLink : public Link {
public:
    UdpLink();
    ~UdpLink() override;
    bool Bind();
    uint16_t Port() const { return port_; }
    bool HasPeer() const { return peer_port_ != 0; }
    // The port number (host order) the last datagram came from; 0 before one came.
    uint16_t PeerPort() const;
    int Read(uint8_t* buffer, size_t size, int wait_ms) override;
    bool Write(const uint8_t* data, size_t size) override;
    using Link::Write;
    // Sends a datagram to the last peer from another socket (another port number), as a
    // stranger on the network would.
    bool WriteFromStranger(const uint8_t* data, size_t size);
    void Drop() override;  // closes the socket

private:
    int fd_;
    uint16_t port_;
    uint32_t peer_addr_;  // network order
    uint16_t peer_port_;  // network order
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_LINK_H
