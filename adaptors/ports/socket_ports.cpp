/*
 * Carries adaptor traffic over TCP or UDP on a non-blocking Socket, and converts between port
 * names and addresses. TCP is a byte stream: Open() polls the connect up to a time-out, and one
 * Receive() serves both read methods and notices when the peer has gone. UDP has no connection:
 * Refill() fetches a datagram from the target into buffer_, and Take() hands it out in pieces,
 * with pending_ counting the bytes left. Both Open() methods close the old socket first and store
 * the address last, so a failed open keeps the earlier port name.
 */
#include "adaptors/ports/socket_ports.h"

#include <cstring>

#include "base/clock.h"
#include "engine/core/obdii_log.h"

namespace {

const uint8_t kSocketPortLogLevel = 9;
const uint32_t kFlushMs = 49;
// Datagrams from strangers dropped within one read before the read gives up for now.
const int kMaxDroppedPerRead = 16;

SocketAddress ParseSocketPortName(const BaseString& name, int32_t prefix_length) {
    BaseString rest = name.Mid(prefix_length, name.Length());
    BaseString host;
    BaseString port = rest;
    int32_t colon = rest.FindLastChar(':');
    if (colon >= 0) {
        host = rest.Left(colon);
        port = rest.Mid(colon + 1, rest.Length());
    }
    int32_t family = SocketAddress::kFamilyIpv4;
    if (host.StartsWithChar('[') && host.EndsWithChar(']')) {
        host = host.Mid(1, host.Length() - 2);
        family = SocketAddress::kFamilyBracketed;
    }
    return SocketAddress(host, static_cast<uint16_t>(port.ToUnsignedLong(10)), family);
}

BaseString SocketPortName(const char* scheme, const SocketAddress& a) {
    if (a.GetFamily() == SocketAddress::kFamilyBracketed) {
        return BaseString::Formatted("%s://[%s]:%u", scheme, a.GetHost().c_str(), a.GetPort());
    }
    return BaseString::Formatted("%s://%s:%u", scheme, a.GetHost().c_str(), a.GetPort());
}

void LogLocalAddress(Socket* socket) {
    SocketAddress local;
    if (socket->GetLocalAddress(&local) == kSocketOk) {
        ObdiiLog(kSocketPortLogLevel, "Socket local address is %s:%u.\n", local.GetHost().c_str(),
                 local.GetPort());
    } else {
        ObdiiLog(kSocketPortLogLevel, "Failed to get socket local address!\n");
    }
}

bool ConnectionGone(int32_t status) {
    return status == kSocketConnectionReset || status == kSocketConnectionAborted ||
           status == kSocketNotConnected;
}

}  // namespace

SocketAddress ParseTcpPortName(const BaseString& name) { return ParseSocketPortName(name, 6); }

SocketAddress ParseUdpPortName(const BaseString& name) { return ParseSocketPortName(name, 6); }

// ---- TCP ----

ObdiiDataPortTcp::ObdiiDataPortTcp() {}

ObdiiDataPortTcp::~ObdiiDataPortTcp() { Close(); }

BaseString ObdiiDataPortTcp::GetPortName() const { return SocketPortName("tcp", remote_); }

bool ObdiiDataPortTcp::Open(const SocketAddress& address, uint32_t timeout_ms) {
    Close();
    const char* host = address.GetHost().c_str();
    unsigned port = address.GetPort();
    ObdiiLog(kSocketPortLogLevel, "Opening TCP socket connection %s:%u...\n", host, port);
    int32_t status = socket_.Create(Socket::kTypeStream, Socket::kNonBlocking | Socket::kSendAll);
    if (status != kSocketOk) {
        ObdiiLog(kSocketPortLogLevel, "Socket creation failed. Status = %u.\n", status);
        return false;
    }
    // Started without waiting: kSocketOk here only means that no failure was met yet, and the loop
    // below learns the outcome.
    status = socket_.Connect(address, false);
    if (status != kSocketOk) {
        ObdiiLog(kSocketPortLogLevel, "Error initiating socket connection to %s:%u. Status = %u.\n",
                 host, port, status);
        return false;
    }
    Stopwatch watch;
    watch.Start();
    for (;;) {
        status = socket_.GetConnectStatus();
        if (status == kSocketOk) break;
        if (status != kSocketInProgress) {
            ObdiiLog(kSocketPortLogLevel, "Socket connection failed while connecting to %s:%u.\n",
                     host, port);
            return false;
        }
        uint32_t elapsed = watch.ElapsedMs();
        // Past this test elapsed is at most timeout_ms, so the unsigned subtraction below cannot
        // wrap. With 10000 ms allowed and 9995 gone, left is 6 and so is the wait; at 10000 gone
        // the added 1 still gives a wait of 1 ms rather than a busy turn.
        if (elapsed > timeout_ms) {
            ObdiiLog(kSocketPortLogLevel,
                     "Socket connection timed out while connecting to %s:%u.\n", host, port);
            return false;
        }
        // Waits for the connect to finish instead of spinning; wakes at once when it does.
        uint32_t left = timeout_ms - elapsed + 1;
        socket_.WaitWritable(static_cast<int>(left < 10 ? left : 10));
    }
    if (!socket_.SetNoDelay(false)) {  // keep Nagle's algorithm
        ObdiiLog(kSocketPortLogLevel,
                 "Error setting nagle mode on socket connected to %s:%u. Status = %u.\n", host,
                 port, 0u);
        return false;
    }
    ObdiiLog(kSocketPortLogLevel, "Socket successfully connected to %s:%u!\n", host, port);
    LogLocalAddress(&socket_);
    remote_ = address;
    return true;
}

bool ObdiiDataPortTcp::Close() {
    socket_.Close();
    return true;
}

bool ObdiiDataPortTcp::IsConnected() { return socket_.GetConnectStatus() == kSocketOk; }

bool ObdiiDataPortTcp::DoReadByte(uint8_t* byte) {
    uint32_t n = 0;
    // At the end of the stream Receive() succeeds with 0 bytes, so the count has to be tested too.
    return Receive(byte, 1, &n) && n == 1;
}

bool ObdiiDataPortTcp::DoWriteByte(uint8_t byte) { return DoWriteBuffer(&byte, 1); }

bool ObdiiDataPortTcp::DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) {
    return Receive(buffer, size, count);
}

bool ObdiiDataPortTcp::DoWriteBuffer(const uint8_t* buffer, uint32_t size) {
    uint32_t sent = 0;
    const int32_t status = socket_.Send(buffer, size, &sent);
    if (status == kSocketOk && sent == size) return true;
    LogFailure("%s: send() failed. Status = %d.\n", GetTraceName(), status);
    if (ConnectionGone(status)) MarkDeviceGone("the connection was reset");
    return false;
}

// The end of the stream (the peer closed the connection) is a read of 0 bytes that succeeds,
// and marks the port gone, as does a reset; a read with nothing to read is no failure.
bool ObdiiDataPortTcp::Receive(uint8_t* buffer, uint32_t size, uint32_t* count) {
    *count = 0;
    if (!socket_.IsOpen()) return false;
    int32_t status = socket_.Receive(buffer, size, count);
    // An idle socket gets one wait of 1 ms and, if something arrives, one more try, which keeps a
    // polling caller from spinning. Otherwise status stays kSocketWouldBlock and the read returns
    // false below with no log entry.
    if (status == kSocketWouldBlock && socket_.WaitReadable(kIdleReadWaitMs)) {
        status = socket_.Receive(buffer, size, count);
    }
    if (status == kSocketOk) {
        // A read of size 0 also brings 0 bytes; the size test keeps it from being taken for a
        // close.
        if (*count == 0 && size > 0) MarkDeviceGone("the connection was closed by the peer");
        return true;
    }
    if (status == kSocketWouldBlock) return false;
    LogFailure("%s: recv() failed. Status = %d.\n", GetTraceName(), status);
    if (ConnectionGone(status)) MarkDeviceGone("the connection was reset");
    return false;
}

bool ObdiiDataPortTcp::DoHasPendingInput() { return socket_.IsReadable(); }

bool ObdiiDataPortTcp::DoFlush() {
    Stopwatch watch;
    watch.Start();
    // Reads and discards byte by byte. A closed stream polls as readable, so without the n == 0
    // test it would keep the loop busy until the time limit. The clock is checked after each byte,
    // so steady input holds the flush for about 50 ms.
    while (socket_.IsReadable()) {
        uint8_t byte;
        uint32_t n = 0;
        if (socket_.Receive(&byte, 1, &n) != kSocketOk || n == 0) break;
        if (watch.ElapsedMs() > kFlushMs) break;
    }
    return true;
}

ObdiiDataPortTcp* CreateTcpDataPort(const SocketAddress& address, uint32_t timeout_ms) {
    ObdiiDataPortTcp* port = new ObdiiDataPortTcp();
    if (!port->Open(address, timeout_ms)) {
        delete port;
        return nullptr;
    }
    return port;
}

// ---- UDP ----

ObdiiDataPortUdp::ObdiiDataPortUdp() : pending_(0) {}

ObdiiDataPortUdp::~ObdiiDataPortUdp() { Close(); }

BaseString ObdiiDataPortUdp::GetPortName() const { return SocketPortName("udp", target_); }

bool ObdiiDataPortUdp::Open(const SocketAddress& address) {
    Close();
    int32_t status = socket_.Create(Socket::kTypeDatagram, Socket::kNonBlocking | Socket::kSendAll);
    if (status != kSocketOk) {
        ObdiiLog(kSocketPortLogLevel, "Socket creation failed. Status = %u.\n", status);
        return false;
    }
    ObdiiLog(kSocketPortLogLevel, "Successfully created UDP socket for target address %s:%u!\n",
             address.GetHost().c_str(), address.GetPort());
    LogLocalAddress(&socket_);
    target_ = address;
    return true;
}

bool ObdiiDataPortUdp::Close() {
    socket_.Close();
    pending_ = 0;
    return true;
}

void ObdiiDataPortUdp::Refill() {
    // A datagram is fetched only when the last one is used up, since receiving writes over buffer_
    // from the start.
    if (pending_ > 0 || !socket_.IsOpen()) return;
    bool waited = false;
    // The counter moves only on a foreign datagram, so the seventeenth ends the loop with pending_
    // still 0, and a flood of foreign traffic cannot hold the reader. Waiting does not count as a
    // drop: the first empty result waits 1 ms and may retry, a second one returns.
    for (int dropped = 0; dropped <= kMaxDroppedPerRead;) {
        uint32_t n = 0;
        int32_t status = socket_.ReceiveFrom(buffer_, kDatagramSize, &n, &source_);
        if (status == kSocketWouldBlock && !waited) {
            waited = true;
            if (socket_.WaitReadable(kIdleReadWaitMs)) continue;
            return;
        }
        if (status != kSocketOk) return;
        // The socket is not connected, so anyone may send to it: only the target's datagrams count.
        if (!source_.SameEndpoint(target_)) {
            ObdiiLog(kSocketPortLogLevel,
                     "%s: Dropped a %u byte UDP packet from %s:%u (not the target)\n",
                     GetTraceName(), n, source_.GetHost().c_str(), source_.GetPort());
            ++dropped;
            continue;
        }
        ObdiiLog(kSocketPortLogLevel, "%s: Received a %u byte UDP packet from %s:%u\n",
                 GetTraceName(), n, source_.GetHost().c_str(), source_.GetPort());
        pending_ = n;
        return;
    }
}

void ObdiiDataPortUdp::Take(uint8_t* out, uint32_t n) {
    std::memcpy(out, buffer_, n);
    // The regions can overlap, hence memmove. With 10 bytes pending and 4 taken, the last 6 move
    // to the front and pending_ becomes 6. A larger n than pending_ would wrap the subtraction;
    // both callers stay within it.
    std::memmove(buffer_, buffer_ + n, pending_ - n);
    pending_ -= n;
}

bool ObdiiDataPortUdp::DoReadByte(uint8_t* byte) {
    Refill();
    if (pending_ == 0) return false;
    Take(byte, 1);
    return true;
}

bool ObdiiDataPortUdp::DoWriteByte(uint8_t byte) {
    uint32_t sent = 0;
    return socket_.SendTo(&byte, 1, &sent, target_) == kSocketOk && sent == 1;
}

bool ObdiiDataPortUdp::DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) {
    *count = 0;
    Refill();
    if (pending_ == 0) return false;
    // One read never joins two datagrams: of 20 pending bytes a read of 64 returns 20, while a
    // read of 8 returns 8 and leaves 12 for later.
    uint32_t n = size < pending_ ? size : pending_;
    Take(buffer, n);
    *count = n;
    return true;
}

bool ObdiiDataPortUdp::DoWriteBuffer(const uint8_t* buffer, uint32_t size) {
    uint32_t sent = 0;
    return socket_.SendTo(buffer, size, &sent, target_) == kSocketOk && sent == size;
}

// A waiting datagram from a stranger also gives true, so the read that follows may still bring
// nothing.
bool ObdiiDataPortUdp::DoHasPendingInput() { return pending_ > 0 || socket_.IsReadable(); }

bool ObdiiDataPortUdp::DoFlush() {
    Stopwatch watch;
    watch.Start();
    while (socket_.IsReadable()) {
        uint32_t n = 0;
        // buffer_ serves as scratch space here, so pending bytes may be overwritten; pending_ is
        // cleared below to match. The source is not asked for, because everything received is
        // thrown away.
        if (socket_.ReceiveFrom(buffer_, kDatagramSize, &n, nullptr) != kSocketOk || n == 0) break;
        if (watch.ElapsedMs() > kFlushMs) break;
    }
    pending_ = 0;
    return true;
}

ObdiiDataPortUdp* CreateUdpDataPort(const SocketAddress& address) {
    ObdiiDataPortUdp* port = new ObdiiDataPortUdp();
    if (!port->Open(address)) {
        delete port;
        return nullptr;
    }
    return port;
}
