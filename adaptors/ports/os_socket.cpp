// The socket layer on BSD sockets. IPv4 only, as the ports are specified; every socket is
// non-blocking, and the only waits are bounded ones (poll with a time-out).
#include "adaptors/ports/socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Carries TCP and UDP traffic over one IPv4 descriptor per Socket and turns errno values into
// status codes. Create must come before any transfer; Connect then starts a connection, and
// GetConnectStatus settles one that is still in progress. Connect and SendTo first pass their
// target through MayReach, which counts refusals and reports them to the hook, both held in the
// atomics here. Flags kept in the Socket decide whether Send, SendTo and Receive retry after a
// would-block, and a deadline taken at their start bounds the retries.
std::atomic<uint32_t> g_refusals{0};
std::atomic<SocketRefusalHook> g_refusal_hook{nullptr};

// False (and counted, and reported) when the guard refuses the target.
bool MayReach(const sockaddr_in& target) {
    if (SocketTargetAllowed(target)) return true;
    ++g_refusals;
    char text[INET_ADDRSTRLEN + 8] = {0};
    inet_ntop(AF_INET, &target.sin_addr, text, INET_ADDRSTRLEN);
    std::snprintf(text + std::strlen(text), 8, ":%u",
                  static_cast<unsigned>(ntohs(target.sin_port)));
    if (SocketRefusalHook hook = g_refusal_hook.load()) hook(text);
    return false;
}

// Monotonic, so setting the system clock neither stretches nor cuts short a deadline. 5 s and
// 250000000 ns give 5250.
long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// poll() on one descriptor; the returned events, 0 when nothing happened within wait_ms.
short PollOne(int fd, short events, int wait_ms) {
    pollfd p = {fd, events, 0};
    for (;;) {
        int r = poll(&p, 1, wait_ms);
        if (r > 0) return p.revents;
        if (r == 0) return 0;
        // A failed poll is reported as an event, so that waiting callers go on to the transfer and
        // get the real error there.
        if (errno != EINTR) return POLLERR;
    }
}

// Never negative, because poll would take a negative time-out as a wait without end. Callers treat
// 0 as time used up.
int RemainingMs(long long deadline) {
    long long left = deadline - NowMs();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// Reads errno, so it must be called straight after the failed system call, before anything else
// can change it. Errors without a case of their own become the caller's default.
int32_t MapSocketError(int32_t default_status) {
    switch (errno) {
        case EINPROGRESS:
        case EALREADY: return kSocketInProgress;
        case ENOTCONN: return kSocketNotConnected;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return kSocketWouldBlock;
        case EMSGSIZE: return kSocketMessageTooLong;
        case ECONNABORTED: return kSocketConnectionAborted;
        case ECONNRESET:
        case EPIPE: return kSocketConnectionReset;
        default: return default_status;
    }
}

bool SocketTargetAllowed(const struct sockaddr_in& target) {
#ifdef ORV_LOOPBACK_ONLY
    return (ntohl(target.sin_addr.s_addr) >> 24) == 127;
#else
    (void)target;
    return true;
#endif
}

uint32_t SocketRefusalCount() { return g_refusals.load(); }

void SetSocketRefusalHook(SocketRefusalHook hook) { g_refusal_hook = hook; }

// ---- SocketAddress ----

SocketAddress::SocketAddress() : any_(true), port_(0), family_(kFamilyIpv4) {}

// The host text is not checked here; a text that is no IPv4 address shows only when ToSockaddr
// returns false. Host names are not looked up.
SocketAddress::SocketAddress(const BaseString& host, uint16_t port, int32_t family)
    : any_(host.IsEmpty() || host.CompareNoCase("0.0.0.0") == 0),
      host_(host),
      port_(port),
      family_(family) {}

// A null, short or non-IPv4 address leaves the family at kFamilyUnknown, with port 0 and no host.
// The bytes are copied into a local sockaddr_in, so the source needs no particular alignment.
SocketAddress::SocketAddress(const struct sockaddr* address, uint32_t length)
    : any_(false), port_(0), family_(kFamilyUnknown) {
    if (address == nullptr || length < sizeof(sockaddr_in) || address->sa_family != AF_INET) return;
    sockaddr_in in;
    std::memcpy(&in, address, sizeof in);
    family_ = kFamilyIpv4;
    port_ = ntohs(in.sin_port);
    if (in.sin_addr.s_addr == htonl(INADDR_ANY)) {
        any_ = true;
        return;
    }
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    host_ = text;
}

SocketAddress::~SocketAddress() {}

bool SocketAddress::ToSockaddr(struct sockaddr_in* out) const {
    std::memset(out, 0, sizeof *out);
    out->sin_family = AF_INET;
    out->sin_port = htons(port_);
    if (any_) {
        out->sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    // inet_aton takes the same forms as inet_addr but tells a bad text from 255.255.255.255.
    return inet_aton(host_.c_str(), &out->sin_addr) != 0;
}

bool SocketAddress::SameEndpoint(const SocketAddress& other) const {
    sockaddr_in a, b;
    if (!ToSockaddr(&a) || !other.ToSockaddr(&b)) return false;
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// ---- Socket ----

Socket::Socket() : handle_(-1), type_(kTypeNone), flags_(0), connecting_(false) {}

Socket::~Socket() { Close(); }

// Closes whatever the object held before, so one Socket can be used again. An unknown type leaves
// it closed, while a failed mode change leaves the new descriptor open until Close or the
// destructor.
int32_t Socket::Create(int32_t type, int32_t flags) {
    int32_t status = Close();
    if (status != kSocketOk) return status;
    int fd;
    if (type == kTypeStream) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    } else if (type == kTypeDatagram) {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    } else {
        return kSocketUnknownType;
    }
    if (fd < 0) return kSocketCreateFailed;
    handle_ = fd;
    type_ = type;
    flags_ = flags;
    // Must follow the assignment of flags_, because SetBlocking updates the kNonBlocking bit in
    // it.
    if (!SetBlocking((flags & kNonBlocking) == 0)) return kSocketBlockingModeFailed;
    return kSocketOk;
}

int32_t Socket::Close() {
    if (handle_ >= 0) {
        int r = close(handle_);
        handle_ = -1;
        type_ = kTypeNone;
        flags_ = 0;
        connecting_ = false;
        // The handle was cleared first, so a failed close is not tried again. Linux releases the
        // descriptor even on EINTR, and a second close could hit a number already reused
        // elsewhere.
        if (r != 0 && errno != EINTR) return kSocketCloseFailed;
    }
    type_ = kTypeNone;
    flags_ = 0;
    connecting_ = false;
    return kSocketOk;
}

bool Socket::SetBlocking(bool blocking) {
    if (handle_ < 0) return false;
    int fl = fcntl(handle_, F_GETFL);
    if (fl < 0) return false;
    fl = blocking ? (fl & ~O_NONBLOCK) : (fl | O_NONBLOCK);
    if (fcntl(handle_, F_SETFL, fl) != 0) return false;
    if (blocking) {
        flags_ &= ~kNonBlocking;
    } else {
        flags_ |= kNonBlocking;
    }
    return true;
}

int32_t Socket::Connect(const SocketAddress& address, bool wait) {
    sockaddr_in in;
    // The any address would reach this machine on Linux; as a connect target it is refused.
    if (address.IsAny() || !address.ToSockaddr(&in)) return kSocketBadAddress;
    if (!MayReach(in)) return kSocketConnectFailed;
    if (connect(handle_, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0) return kSocketOk;
    if ((flags_ & kNonBlocking) == 0 || errno != EINPROGRESS) return kSocketConnectFailed;
    // Tells GetConnectStatus that the outcome is still open. Without wait, kSocketOk means only
    // that the attempt has started, and the caller has to poll for its result.
    connecting_ = true;
    if (!wait) return kSocketOk;
    int32_t status;
    while ((status = GetConnectStatus()) == kSocketInProgress) {
        WaitWritable(10);
    }
    return status;
}

// Never waits. With no attempt pending it judges the socket by its poll events alone; with one
// pending, no event means still in progress.
int32_t Socket::GetConnectStatus() {
    if (handle_ < 0) return kSocketNotConnected;
    short ev = PollOne(handle_, POLLOUT, 0);
    if (!connecting_) {
        return (ev & POLLOUT) && !(ev & (POLLERR | POLLHUP)) ? kSocketOk : kSocketNotConnected;
    }
    if (ev == 0) return kSocketInProgress;
    int error = 0;
    socklen_t len = sizeof error;
    // A finished attempt makes the socket writable whether it worked or not, so the result has to
    // come from SO_ERROR. Reading it clears it, hence connecting_ is dropped and later calls use
    // the poll events.
    if (getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
    connecting_ = false;
    if (error != 0 || (ev & (POLLERR | POLLHUP))) return kSocketNotConnected;
    return kSocketOk;
}

int32_t Socket::GetLocalAddress(SocketAddress* out) {
    sockaddr_in in;
    socklen_t len = sizeof in;
    if (getsockname(handle_, reinterpret_cast<sockaddr*>(&in), &len) != 0) {
        return MapSocketError(kSocketNoLocalAddress);
    }
    *out = SocketAddress(reinterpret_cast<const sockaddr*>(&in), len);
    return kSocketOk;
}

bool Socket::IsReadable() { return WaitReadable(0); }

// Also true on an error or when the peer has closed, so the receive that follows reports it.
bool Socket::WaitReadable(int wait_ms) {
    if (handle_ < 0) return false;
    return PollOne(handle_, POLLIN, wait_ms) != 0;
}

bool Socket::WaitWritable(int wait_ms) {
    if (handle_ < 0) return false;
    return PollOne(handle_, POLLOUT, wait_ms) != 0;
}

// With kSendAll it loops until all bytes are taken or the deadline passes; without it, one
// successful send ends the call, perhaps with fewer bytes. *sent holds the bytes already taken
// even when an error is returned, so callers must not resend those.
int32_t Socket::Send(const void* data, uint32_t size, uint32_t* sent) {
    const char* p = static_cast<const char*>(data);
    *sent = 0;
    const long long deadline = NowMs() + kRetryWaitMs;
    while (*sent < size) {
        // MSG_NOSIGNAL: a peer that went away is an error code here, not SIGPIPE for the process.
        ssize_t n = send(handle_, p + *sent, size - *sent, MSG_NOSIGNAL);
        if (n > 0) {
            *sent += static_cast<uint32_t>(n);
            if ((flags_ & kSendAll) == 0) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing taken counts as would-block, so that the retry stays within the bound.
        int32_t status = n == 0 ? kSocketWouldBlock : MapSocketError(kSocketSendFailed);
        if (status != kSocketWouldBlock || (flags_ & kSendAll) == 0) return status;
        // Retried only within the bounded wait: a peer that stops reading cannot hold us for ever.
        int left = RemainingMs(deadline);
        if (left == 0) return status;
        WaitWritable(left);
    }
    return kSocketOk;
}

// A datagram goes out whole or not at all, so kSendAll here only allows retries after a
// would-block.
int32_t Socket::SendTo(const void* data, uint32_t size, uint32_t* sent,
                       const SocketAddress& target) {
    *sent = 0;
    sockaddr_in in;
    if (!target.ToSockaddr(&in)) return kSocketBadAddress;
    if (!MayReach(in)) return kSocketSendFailed;
    const long long deadline = NowMs() + kRetryWaitMs;
    for (;;) {
        ssize_t n = sendto(handle_, data, size, MSG_NOSIGNAL,
                           reinterpret_cast<const sockaddr*>(&in), sizeof in);
        if (n >= 0) {
            *sent = static_cast<uint32_t>(n);
            return kSocketOk;
        }
        if (errno == EINTR) continue;
        int32_t status = MapSocketError(kSocketSendFailed);
        if (status != kSocketWouldBlock || (flags_ & kSendAll) == 0) return status;
        int left = RemainingMs(deadline);
        if (left == 0) return status;
        WaitWritable(left);
    }
}

// Without kReceiveAll the first bytes to arrive end the call. With it, the call collects until
// size is reached; if the time runs out it returns would-block, and *received still counts what is
// in the buffer.
int32_t Socket::Receive(void* buffer, uint32_t size, uint32_t* received) {
    char* p = static_cast<char*>(buffer);
    *received = 0;
    const long long deadline = NowMs() + kRetryWaitMs;
    while (*received < size) {
        ssize_t n = recv(handle_, p + *received, size - *received, 0);
        // Leaves with kSocketOk, so on a stream a count below the size under kReceiveAll, or 0 for
        // a non-zero size, is how the caller sees the close.
        if (n == 0) break;  // the peer closed the connection
        if (n > 0) {
            *received += static_cast<uint32_t>(n);
            if ((flags_ & kReceiveAll) == 0) break;
            continue;
        }
        if (errno == EINTR) continue;
        int32_t status = MapSocketError(kSocketReceiveFailed);
        if (status != kSocketWouldBlock || (flags_ & kReceiveAll) == 0) return status;
        int left = RemainingMs(deadline);
        if (left == 0) return status;
        WaitReadable(left);
    }
    return kSocketOk;
}

// Takes one datagram and ignores kReceiveAll; bytes beyond size are lost. On a non-blocking socket
// with nothing queued it returns would-block at once. source may be null.
int32_t Socket::ReceiveFrom(void* buffer, uint32_t size, uint32_t* received,
                            SocketAddress* source) {
    *received = 0;
    sockaddr_in in;
    socklen_t len = sizeof in;
    for (;;) {
        ssize_t n = recvfrom(handle_, buffer, size, 0, reinterpret_cast<sockaddr*>(&in), &len);
        if (n >= 0) {
            *received = static_cast<uint32_t>(n);
            if (source) *source = SocketAddress(reinterpret_cast<const sockaddr*>(&in), len);
            return kSocketOk;
        }
        if (errno != EINTR) return MapSocketError(kSocketReceiveFailed);
    }
}

// Turning this on disables Nagle's algorithm, so short writes are not held back while earlier data
// awaits acknowledgement. It is a TCP option, so it fails on a datagram socket.
bool Socket::SetNoDelay(bool on) {
    int value = on ? 1 : 0;
    return setsockopt(handle_, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0;
}
