// Loopback TCP and UDP far ends. Everything binds to 127.0.0.1: these tests never reach beyond
// this machine.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "tests/sim/sim_link.h"

namespace sim {
namespace {

// True means the descriptor has something to report, which includes an error or a hang-up, so the
// caller's next socket call finds out which. A timeout and a failed poll both give false. A signal
// starts the full wait again, so the total can exceed wait_ms.
bool NetWaitFd(int fd, short events, int wait_ms) {
    pollfd p = {fd, events, 0};
    int r;
    do {
        r = poll(&p, 1, wait_ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// Asks the system for the port, since a bind to port 0 leaves the choice to it. 0 stands for
// failure, and Listen, Reserve and Bind pass that on as false.
uint16_t BoundPort(int fd) {
    sockaddr_in a;
    socklen_t len = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
    return ntohs(a.sin_port);
}

// Setting -1 makes a second call harmless, so Drop can run before the destructor runs it again.
void CloseFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

}  // namespace

// ---- TcpLink ----

TcpLink::TcpLink() : listen_(-1), conn_(-1), port_(0) {}

TcpLink::~TcpLink() {
    Drop();
    CloseListener();
}

// Replaces an earlier listener but leaves an open connection alone.
bool TcpLink::Listen(int backlog, uint16_t port) {
    CloseListener();
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return false;
    int one = 1;
    // Lets bind take a port again while old connections on it are still in TIME_WAIT; without it a
    // restart on the same port could fail.
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = Loopback(port);
    if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listen_, backlog) != 0) {
        CloseListener();
        return false;
    }
    port_ = BoundPort(listen_);
    return port_ != 0;
}

RefusingTcpPort::RefusingTcpPort() : fd_(-1), port_(0) {}

RefusingTcpPort::~RefusingTcpPort() {
    if (fd_ >= 0) close(fd_);
}

bool RefusingTcpPort::Reserve() {
    if (fd_ >= 0) return true;
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in a = Loopback(0);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    port_ = BoundPort(fd_);
    return port_ != 0;
}

bool TcpLink::Accept(int wait_ms) {
    if (conn_ >= 0) return true;
    if (listen_ < 0) return false;
    if (!NetWaitFd(listen_, POLLIN, wait_ms)) return false;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flag
    // is given again. Read and Write depend on EAGAIN and would block without it.
    conn_ = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return conn_ >= 0;
}

// Without a connection the call spends its wait on accepting one and returns 0 even on success;
// the bytes come with the next call.
int TcpLink::Read(uint8_t* buffer, size_t size, int wait_ms) {
    if (conn_ < 0) {
        if (listen_ < 0) return -1;
        Accept(wait_ms);
        return 0;
    }
    // Tries recv first, so data already queued is returned without a poll. When there is none it
    // waits once and tries again; the attempt count stops a second wait.
    for (int attempt = 0;; ++attempt) {
        ssize_t n = recv(conn_, buffer, size, 0);
        if (n > 0) return static_cast<int>(n);
        if (n == 0) {  // the driver closed its side
            CloseFd(&conn_);
            // With the listener open the link is not gone: 0 is returned and the next Read can
            // take a reconnect.
            return listen_ >= 0 ? 0 : -1;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) {
            CloseFd(&conn_);
            return -1;
        }
        if (attempt > 0 || wait_ms <= 0 || !NetWaitFd(conn_, POLLIN, wait_ms)) return 0;
    }
}

// On false, part of the data may already have gone out. A size of 0 succeeds even without a
// connection.
bool TcpLink::Write(const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        if (conn_ < 0) return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // end the test process.
        ssize_t n = send(conn_, data + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The send buffer is full because the driver is not reading. Each such wait is limited
            // to a second, so a stalled driver cannot hang the simulator.
            if (!NetWaitFd(conn_, POLLOUT, 1000)) return false;
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

void TcpLink::Drop() { CloseFd(&conn_); }

void TcpLink::CloseListener() { CloseFd(&listen_); }

// ---- UdpLink ----

UdpLink::UdpLink() : fd_(-1), port_(0), peer_addr_(0), peer_port_(0) {}

uint16_t UdpLink::PeerPort() const { return ntohs(peer_port_); }

UdpLink::~UdpLink() { Drop(); }

bool UdpLink::Bind() {
    Drop();
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in a = Loopback(0);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        Drop();
        return false;
    }
    port_ = BoundPort(fd_);
    return port_ != 0;
}

int UdpLink::Read(uint8_t* buffer, size_t size, int wait_ms) {
    if (fd_ < 0) return -1;
    for (int attempt = 0;; ++attempt) {
        sockaddr_in from;
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(fd_, buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &len);
        // An empty datagram also returns 0, as a timeout does, but it still sets the peer. A
        // datagram longer than size is cut and its remainder lost.
        if (n >= 0) {
            peer_addr_ = from.sin_addr.s_addr;
            peer_port_ = from.sin_port;
            return static_cast<int>(n);
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return 0;  // e.g. an ICMP error from an earlier send
        if (attempt > 0 || wait_ms <= 0 || !NetWaitFd(fd_, POLLIN, wait_ms)) return 0;
    }
}

bool UdpLink::Write(const uint8_t* data, size_t size) {
    // The peer is known only after Read has taken a datagram, so the driver must speak first.
    if (fd_ < 0 || peer_port_ == 0) return false;
    sockaddr_in to = Loopback(0);
    // Both peer fields are kept in network order as recvfrom gave them, so they are copied without
    // htonl or htons.
    to.sin_addr.s_addr = peer_addr_;
    to.sin_port = peer_port_;
    return sendto(fd_, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(size);
}

bool UdpLink::WriteFromStranger(const uint8_t* data, size_t size) {
    if (peer_port_ == 0) return false;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Port 0 gives this socket a number of its own while fd_ holds port_, so the driver sees the
    // right address with the wrong source port.
    sockaddr_in from = Loopback(0);
    sockaddr_in to = Loopback(0);
    to.sin_addr.s_addr = peer_addr_;
    to.sin_port = peer_port_;
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
              sendto(fd, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                  static_cast<ssize_t>(size);
    close(fd);
    return ok;
}

void UdpLink::Drop() { CloseFd(&fd_); }

}  // namespace sim
