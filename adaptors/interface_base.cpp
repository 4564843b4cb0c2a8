/*
 * Turns a driver's raw send and receive calls into request-and-answer exchanges. A request goes
 * out through RealSendObdiiMessage; a receive call then runs RealReceivePendingObdiiMessages, and
 * the driver delivers through OnMessageReceived into the queue that the receive methods drain. The
 * send and receive times recorded on the way decide when a keep-alive goes out and when a vehicle
 * ping has to ask. Sending empties the queue, so the answers to one request must be collected
 * before the next send. A lost port or a completed answer ends a wait early, but only once the
 * queue is empty.
 */
#include "adaptors/interface_base.h"

#include <cstdio>

#include "adaptors/ports/data_port.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"

namespace {

const uint8_t kLinkLevel = 5;
const double kDefaultKeepAliveMs = 2500.0;

// Shared by all interfaces in the process, not held per driver.
ObdiiInterface::DiagnosticSystemPing g_diagnostic_system_ping = nullptr;

// Unsigned subtraction, so a time later than now gives a huge span rather than a negative one. A
// time of 0, meaning never, gives the whole clock reading: at 60000 ms with a 2500 ms interval it
// counts as long overdue.
uint64_t Since(int64_t now, int64_t then) {
    return static_cast<uint64_t>(now) - static_cast<uint64_t>(then);
}

}  // namespace

ObdiiInterface::ObdiiInterface(const BaseString& name, ObdiiDataPort* port)
    : context_(nullptr),
      port_(port),
      name_(name),
      last_keep_alive_time_(0),
      last_send_time_(0),
      last_receive_time_(0),
      keep_alive_fail_count_(0),
      expected_response_count_(-1) {}

ObdiiInterface::ObdiiInterface(const BaseString& name) : ObdiiInterface(name, nullptr) {}

// A driver's own destructor has already run by now, so it can still use the port there.
ObdiiInterface::~ObdiiInterface() {
    delete port_;
    port_ = nullptr;
}

int64_t ObdiiInterface::NowMs() { return MonotonicTimeMs(); }

void ObdiiInterface::SetDiagnosticSystemPing(DiagnosticSystemPing ping) {
    g_diagnostic_system_ping = ping;
}

void ObdiiInterface::SetDataPort(ObdiiDataPort* port) {
    // Setting the port already held must do nothing: going on would delete it and then store the
    // dangling pointer.
    if (port == port_) return;
    delete port_;
    port_ = port;
}

bool ObdiiInterface::SupportsOpenConnectionEx() { return false; }

ObdiiResultCode ObdiiInterface::OpenConnectionEx(ObdiiProtocolCode) { return kObdiiNotImplemented; }

ObdiiResultCode ObdiiInterface::OpenConnectionExWorker() { return kObdiiNotImplemented; }

ObdiiResultCode ObdiiInterface::GetOpenConnectionExResult() { return kObdiiNotImplemented; }

uint32_t ObdiiInterface::GetInterfaceType() { return kTypeBase; }

// Only -1 looks up the option; without a context the answer is then 0, which means no waiting.
// Other values are cast as they are, so -2 becomes 4294967294 ms.
uint32_t ObdiiInterface::GetResponseTimeout(int32_t timeout_ms) {
    if (timeout_ms != kDefaultTimeout) return static_cast<uint32_t>(timeout_ms);
    uint32_t value = 0;
    if (context_ != nullptr) {
        context_->GetOptions()->GetOptionUint32(ObdiiOptions::kResponseTimeout, &value);
    }
    return value;
}

void ObdiiInterface::LogMessage(const char* title, const ObdiiMessage& message) {
    BaseString line(title);
    // A byte takes four characters and the terminator, as in " $41", so 8 is enough.
    char hex[8];
    for (uint32_t i = 0; i < message.GetHeaderLength(); ++i) {
        snprintf(hex, sizeof hex, " $%02X", message.GetHeaderBytes()[i]);
        line.AppendText(hex);
    }
    for (uint32_t i = 0; i < message.GetDataLength(); ++i) {
        snprintf(hex, sizeof hex, " $%02X", message.GetDataBytes()[i]);
        line.AppendText(hex);
    }
    line.AppendText("\n");
    ObdiiLog(kLinkLevel, "%s", line.c_str());
}

int ObdiiInterface::SendObdiiMessage(ObdiiMessage& message, bool build_header) {
    // Runs before anything of this request is prepared, because a keep-alive is itself a full send
    // and receive that uses the same queue. Its result is ignored: the request is tried even when
    // the keep-alive failed.
    SendIsoKwpKeepAlive();
    // The header is built in the copy, so the caller's message keeps its own header bytes and can
    // be sent again under another protocol.
    ObdiiMessage copy(message);
    const ObdiiProtocolCode protocol = GetCurrentProtocol();
    if (build_header && !copy.GenerateRequestMessageHeaderBytes(protocol)) {
        ObdiiLog(kLinkLevel, "ERROR: Failed to send OBD-II message (invalid header)!\n");
        // Every way out puts the count back to -1, so that a count set for this request does not
        // carry over to the next.
        expected_response_count_ = -1;
        return 0;
    }
    if (ObdiiGetLogLevel() >= kLinkLevel) LogMessage("Sending OBD-II message:", copy);
    if (!IsProtocolTypeInSet(copy.GetValidProtocols(), protocol)) {
        ObdiiLog(kLinkLevel, "ERROR: Failed to send OBD-II message (invalid protocol)!\n");
        expected_response_count_ = -1;
        return 0;
    }
    message.SetProtocol(protocol);
    copy.SetProtocol(protocol);
    receive_queue_.Clear();  // answers to earlier requests are dropped here
    // Cleared before the driver is called, so that an end mark it sets while sending is kept. A
    // mark left from the last request would make the first receive give up at once.
    answer_complete_ = false;
    int sent = RealSendObdiiMessage(copy);
    // A failed send leaves the old time, so it does not count as activity that would put off a
    // keep-alive.
    if (sent != 0) last_send_time_ = NowMs();
    if (ObdiiGetLogLevel() >= kLinkLevel) {
        if (sent != 0) {
            ObdiiLog(240, "OBD-II message sent successfully!\n");
        } else {
            ObdiiLog(kLinkLevel, "Failed to send OBD-II message!\n");
        }
    }
    expected_response_count_ = -1;
    return sent;
}

ObdiiMessage* ObdiiInterface::TakeQueuedMessage(uint32_t timeout_ms) {
    if (NothingMoreToCome()) return nullptr;
    // The driver is asked only when the queue is empty, so messages already delivered are taken
    // without waiting.
    if (receive_queue_.GetCount() == 0 && RealReceivePendingObdiiMessages(timeout_ms) == 0) {
        return nullptr;
    }
    // A driver that reports a delivery it did not make leaves the queue empty: nothing to take.
    ObdiiMessage* message = receive_queue_.TakeFirst();
    if (message != nullptr) message->SetEcuAddressFromHeaderBytes(GetCurrentProtocol());
    return message;
}

int ObdiiInterface::TakeMessage(ObdiiMessage* out, uint32_t timeout_ms) {
    ObdiiMessage* message = TakeQueuedMessage(timeout_ms);
    if (message == nullptr) return 0;
    *out = *message;
    delete message;
    return 1;
}

int ObdiiInterface::ReceiveObdiiMessage(ObdiiMessage* out, int32_t timeout_ms) {
    return TakeMessage(out, GetResponseTimeout(timeout_ms));
}

int ObdiiInterface::ReceiveResponse(const ObdiiMessage& request, ObdiiMessage* out,
                                    int32_t timeout_ms) {
    const uint32_t timeout = GetResponseTimeout(timeout_ms);
    Stopwatch watch;
    watch.Start();
    ObdiiMessage message;
    do {
        // All attempts share one time budget, so unrelated messages do not extend the wait. The
        // loop tests at its end, so even a time-out of 0 makes one attempt. Messages that do not
        // match are dropped, and out is written only on success.
        if (TakeMessage(&message, watch.RemainingMs(timeout)) != 0) {
            if (message.IsNegativeResponse() || message.IsResponseToRequest(request)) {
                *out = message;
                return 1;
            }
            ObdiiLog(kLinkLevel,
                     "The message we received was not a response to our request message.\n");
        }
    } while (watch.ElapsedMs() < timeout && !NothingMoreToCome());
    return 0;
}

int ObdiiInterface::ReceiveResponseFromPrimaryEcu(const ObdiiMessage& request, ObdiiMessage* out,
                                                  int32_t timeout_ms) {
    uint32_t primary = 0;
    if (context_ != nullptr) {
        context_->GetOptions()->GetOptionUint32(ObdiiOptions::kPrimaryEcuAddress, &primary);
    }
    const uint32_t timeout = GetResponseTimeout(timeout_ms);
    if (primary == 0) {
        ObdiiLog(7, "The primary ECU address has not been set. Returning first reply we find...\n");
        // Passes the caller's time-out on unresolved, since ReceiveResponse resolves it itself.
        return ReceiveResponse(request, out, timeout_ms);
    }
    Stopwatch watch;
    watch.Start();
    ObdiiMessage message;
    ObdiiMessage first;
    bool have_first = false;
    for (;;) {
        if (TakeMessage(&message, watch.RemainingMs(timeout)) != 0) {
            const bool answers = message.IsResponseToRequest(request);
            // Keeps the earliest real answer as the fallback; a negative response from another ECU
            // does not qualify. With primary 0x10, an answer from 0x18 after 40 ms is held, and
            // one from 0x10 after 90 ms is returned instead. If 0x10 stays silent, the 0x18 answer
            // is returned when the wait ends.
            if (!have_first && answers) {
                first = message;
                have_first = true;
            }
            if (message.GetEcuAddress() == primary) {
                if (message.IsNegativeResponse() || answers) {
                    *out = message;
                    return 1;
                }
                ObdiiLog(kLinkLevel,
                         "The message we received was not a response to our request message.\n");
            } else {
                ObdiiLog(kLinkLevel,
                         "The message we received had the wrong ECU address (not from the primary "
                         "ECU).\n");
            }
        }
        // Checked after every message too, so that other ECUs' traffic cannot hold the wait open.
        if (watch.ElapsedMs() >= timeout || NothingMoreToCome()) break;
    }
    if (!have_first) return 0;
    *out = first;
    ObdiiLog(kLinkLevel,
             "We did not receive a message from the primary ECU. Returning the first message we "
             "did receive...\n");
    return 1;
}

int ObdiiInterface::ReceiveAllMessages(int32_t timeout_ms) {
    const uint32_t timeout = GetResponseTimeout(timeout_ms);
    int any = 0;
    // Each message moves from the queue to the list as it is.
    while (ObdiiMessage* message = TakeQueuedMessage(timeout)) {
        received_list_.AddOwned(message);
        any = 1;
    }
    return any;
}

// Stores a copy, so the driver keeps its own message. Any message counts as a sign of life,
// whether or not it answers a request: it puts off the next vehicle ping and clears the fail
// count.
void ObdiiInterface::OnMessageReceived(const ObdiiMessage& message) {
    receive_queue_.AddCopy(message);
    last_receive_time_ = NowMs();
    if (keep_alive_fail_count_ != 0) {
        keep_alive_fail_count_ = 0;
        ObdiiLog(kLinkLevel, "We just received a message from the vehicle.\n");
        ObdiiLog(kLinkLevel, "Resetting the ISO/KWP keep alive fail count back to zero.\n");
    }
    if (ObdiiGetLogLevel() >= kLinkLevel) LogMessage("Received OBD-II message:", message);
}

// Goes ahead when either direction has been quiet for the interval, and then waits for the answer.
// Its send clears the receive queue, so answers not yet taken are lost when a keep-alive goes out.
ObdiiResultCode ObdiiInterface::SendIsoKwpKeepAlive() {
    const uint32_t type = GetProtocolType(GetCurrentProtocol());
    if (type != kProtocolTypeIso9141 && type != kProtocolTypeIso14230) return kObdiiSuccess;
    double interval_option = kDefaultKeepAliveMs;
    if (context_ == nullptr ||
        context_->GetOptions()->GetOptionFloat64(ObdiiOptions::kKeepAliveInterval,
                                                 &interval_option) != kObdiiSuccess) {
        interval_option = kDefaultKeepAliveMs;
    }
    // A fraction is cut off, and an option of -1 wraps to the largest 64-bit value, which in
    // effect turns the keep-alive off.
    const uint64_t interval = static_cast<uint64_t>(static_cast<int64_t>(interval_option));
    const int64_t now = NowMs();
    if (Since(now, last_send_time_) < interval && Since(now, last_receive_time_) < interval) {
        return kObdiiSuccess;
    }
    // Limits attempts to one per interval even when they fail. With 2500 ms, sending 1000 ms ago
    // but receiving 3000 ms ago passes the test above, yet still returns here if the last attempt
    // was 2000 ms ago.
    if (Since(now, last_keep_alive_time_) <= interval) return kObdiiSuccess;
    // Stamped before sending, so that the nested call inside SendObdiiMessage returns at once.
    last_keep_alive_time_ = now;
    ObdiiLog(kLinkLevel, "Sending ISO/KWP keep alive message...\n");
    ObdiiJ1979Message request(0x01, 0x00);
    // SendObdiiMessage refuses a message whose valid protocols do not cover the current one, so
    // the list has to cover both types let through above.
    IntArray protocols;
    protocols.Add(static_cast<int32_t>(kProtocolObdiiIso9141SlowInit));
    protocols.Add(static_cast<int32_t>(kProtocolObdiiIso14230SlowInit));
    protocols.Add(static_cast<int32_t>(kProtocolObdiiIso14230FastInit));
    request.SetValidProtocols(protocols);
    if (SendObdiiMessage(request, true) == 0) {
        ++keep_alive_fail_count_;
        ObdiiLog(kLinkLevel, "ISO/KWP keep alive failed. Current fail count is: %d\n",
                 keep_alive_fail_count_);
        return kObdiiInterfaceCommFailure;
    }
    ObdiiMessage response;
    if (ReceiveResponse(request, &response, kDefaultTimeout) == 0) {
        ++keep_alive_fail_count_;
        ObdiiLog(kLinkLevel, "ISO/KWP keep alive failed. Current fail count is: %d\n",
                 keep_alive_fail_count_);
        return kObdiiNoResponse;
    }
    keep_alive_fail_count_ = 0;
    return kObdiiSuccess;
}

bool ObdiiInterface::IsDataPortGone() const {
    if (port_ == nullptr) return UsesDataPort();
    return port_->IsDeviceGone();
}

bool ObdiiInterface::ReopenDataPort() {
    // The old port goes first, so that the device is released before the same name is opened. If
    // opening then fails, the interface is left without a port.
    SetDataPort(nullptr);
    if (port_name_.IsEmpty()) return false;
    ObdiiLog(kLinkLevel, "Opening the data port %s again...\n", port_name_.c_str());
    SetDataPort(CreateObdiiDataPort(port_name_));
    // Nothing has come through the new port yet: the vehicle ping asks before it vouches for
    // the link, so an adaptor that takes the connection but does not answer is no reconnect.
    last_receive_time_ = 0;
    return port_ != nullptr;
}

ObdiiResultCode ObdiiInterface::PingVehicle() {
    // The null driver never receives anything, so without this exit its silence would lead to a
    // real ping.
    if (GetInterfaceType() == kTypeNull) return kObdiiSuccess;
    // A port whose device is gone cannot answer: no need to wait for the quiet time.
    if (IsDataPortGone()) {
        ObdiiLog(3, "Vehicle ping failed: the data port is gone!");
        return kObdiiInterfaceCommFailure;
    }
    const uint64_t quiet = Since(NowMs(), last_receive_time_);
    // Recent traffic is proof enough: 4999 ms of quiet succeeds without sending, 5000 ms goes on
    // to ask.
    if (quiet < kPingQuietMs) return kObdiiSuccess;
    ObdiiLog(kLinkLevel, "ObdiiInterface::PingVehicle() TimeSinceLastReceive = %u",
             static_cast<uint32_t>(quiet));
    ObdiiLog(kLinkLevel, "Pinging vehicle...");
    ObdiiDiagnosticSystem* system = context_ ? context_->GetDiagnosticSystem() : nullptr;
    if (system == nullptr) {
        ObdiiLog(3, "No active diagnostic system!");
        return kObdiiSuccess;
    }
    ObdiiResultCode result =
        g_diagnostic_system_ping ? g_diagnostic_system_ping(system) : kObdiiNotImplemented;
    if (result != kObdiiSuccess) {
        ObdiiLog(3, "Vehicle ping failed!");
        return result;
    }
    ObdiiLog(kLinkLevel, "Vehicle ping successful!");
    return kObdiiSuccess;
}

// Only judges the values and sets nothing up in an adaptor. The ISO 15765 types are refused here
// because they belong to ApplyFlowFilter, which in turn refuses all others.
ObdiiResultCode ObdiiInterface::ApplyPassFilter(uint32_t, uint32_t second) {
    const uint32_t type = GetProtocolType(GetCurrentProtocol());
    if (type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit) {
        return kObdiiInvalidProtocol;
    }
    return second == 0xF1 ? kObdiiSuccess : kObdiiInvalidMessageFilter;
}

ObdiiResultCode ObdiiInterface::ApplyPassMixedModeFilter(uint32_t, uint32_t) {
    return kObdiiInvalidMessageFilter;
}

ObdiiResultCode ObdiiInterface::ApplyFlowFilter(uint32_t first, uint32_t second) {
    const uint32_t type = GetProtocolType(GetCurrentProtocol());
    if (type == kProtocolTypeIso15765_11Bit) {
        // The first id must lie exactly 8 above the second: 0x7E8 with 0x7E0 passes, 0x7E9 with
        // 0x7E0 does not.
        return first == second + 8 ? kObdiiSuccess : kObdiiInvalidMessageFilter;
    }
    if (type == kProtocolTypeIso15765_29Bit) {
        return second == 0xF1 ? kObdiiSuccess : kObdiiInvalidMessageFilter;
    }
    return kObdiiInvalidProtocol;
}

void ObdiiInterface::NotifyConnectionState(uint32_t state) {
    if (context_ != nullptr) context_->GetEventCallbacks()->NotifyConnectionState(1, state);
}
