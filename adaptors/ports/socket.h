// The small socket layer under the TCP and UDP data ports: an IPv4 address as text with a port,
// and one non-blocking BSD socket with numeric status codes. Implemented in os_socket.cpp, the
// only file of the program that includes the socket headers.
#ifndef ORV_ADAPTORS_PORTS_SOCKET_H
#define ORV_ADAPTORS_PORTS_SOCKET_H

#include <cstdint>

#include "base/base_string.h"

struct sockaddr;
struct sockaddr_in;

// Status codes of the Socket operations.
enum SocketStatus : int32_t {
    kSocketOk = 0,
    kSocketNoLocalAddress = 1,
    kSocketStartupFailed = 3,
    kSocketUnknownType = 4,
    kSocketCreateFailed = 5,
    kSocketCloseFailed = 6,
    kSocketBlockingModeFailed = 7,
    kSocketInProgress = 8,
    kSocketNotConnected = 9,
    kSocketBadAddress = 11,
    kSocketConnectFailed = 12,
    kSocketSendFailed = 13,
    kSocketReceiveFailed = 14,
    kSocketWouldBlock = 15,
    kSocketMessageTooLong = 16,
    kSocketConnectionAborted = 17,
    kSocketConnectionReset = 18,
};

// Maps the calling thread's last socket error (errno) to a status; errors outside the table
// give `default_status`.
int32_t MapSocketError(int32_t default_status);

// The loopback guard of test builds (compiled with ORV_LOOPBACK_ONLY): connect() and sendto()
// to an address outside 127.0.0.0/8 are refused before the system call, fail as the network
// would, and are counted; the hook, when set, hears each refusal with the address as text (the
// test harness fails the running test in it). In the product every address is allowed.
bool SocketTargetAllowed(const struct sockaddr_in& target);
uint32_t SocketRefusalCount();
typedef void (*SocketRefusalHook)(const char* address);
void SetSocketRefusalHook(SocketRefusalHook hook);

class SocketAddress {
public:
    enum Family : int32_t { kFamilyUnknown = 0, kFamilyIpv4 = 1, kFamilyBracketed = 2 };

    SocketAddress();  // any address, port 0, IPv4
    // Any address when the host is empty or "0.0.0.0".
    SocketAddress(const BaseString& host, uint16_t port, int32_t family);
    // From a system address structure: IPv4 of at least 16 bytes, else unknown and empty.
    SocketAddress(const struct sockaddr* address, uint32_t length);
    virtual ~SocketAddress();

    bool IsAny() const { return any_; }
    const BaseString& GetHost() const { return host_; }
    uint16_t GetPort() const { return port_; }
    int32_t GetFamily() const { return family_; }

    // Fills an IPv4 structure: INADDR_ANY for the any address, else the dotted host text. Host
    // names are not resolved: a text that is no dotted IPv4 address gives false.
    bool ToSockaddr(struct sockaddr_in* out) const;
    // Same IPv4 address and port (both convertible).
    bool SameEndpoint(const SocketAddress& other) const;

private:
    bool any_;
    BaseString host_;
    uint16_t port_;
    int32_t family_;
};

class Socket {
public:
    enum Type : int32_t { kTypeNone = 0, kTypeStream = 1, kTypeDatagram = 2 };
    enum Flags : int32_t { kNonBlocking = 1, kSendAll = 2, kReceiveAll = 4 };
    // The longest a send (or a receive with kReceiveAll) keeps retrying while the socket would
    // block: the same bound as every other port transfer.
    static const int kRetryWaitMs = 50;

    Socket();
    virtual ~Socket();  // closes
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int32_t Create(int32_t type, int32_t flags);
    int32_t Close();
    bool SetBlocking(bool blocking);
    // Starts a connect; with `wait`, polls every 10 ms until it is no longer in progress.
    int32_t Connect(const SocketAddress& address, bool wait);
    // 0 connected, 8 still connecting, 9 failed or not connected; never waits.
    int32_t GetConnectStatus();
    int32_t GetLocalAddress(SocketAddress* out);
    bool IsReadable();
    // Waits at most wait_ms for something to read (data, end of stream or an error).
    bool WaitReadable(int wait_ms);
    // Waits at most wait_ms for a pending connect to finish or for room to send.
    bool WaitWritable(int wait_ms);

    int32_t Send(const void* data, uint32_t size, uint32_t* sent);
    int32_t SendTo(const void* data, uint32_t size, uint32_t* sent, const SocketAddress& target);
    int32_t Receive(void* buffer, uint32_t size, uint32_t* received);
    int32_t ReceiveFrom(void* buffer, uint32_t size, uint32_t* received, SocketAddress* source);
    bool SetNoDelay(bool on);

    bool IsOpen() const { return handle_ >= 0; }
    int32_t GetType() const { return type_; }
    int32_t GetFlags() const { return flags_; }
    bool IsConnecting() const { return connecting_; }

private:
    int handle_;
    int32_t type_;
    int32_t flags_;
    bool connecting_;
};

#endif  // ORV_ADAPTORS_PORTS_SOCKET_H
