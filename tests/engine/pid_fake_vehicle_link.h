// A driver for the PID and scan-mode tests: every request it is sent is answered by a function
// (the answers arrive on the next receive), on a fake monotonic clock that a receive with
// nothing to deliver advances by its whole time-out (at least 1 ms), so that waits and
// time-outs take no real time.
#ifndef ORV_TESTS_ENGINE_PID_FAKE_VEHICLE_LINK_H
#define ORV_TESTS_ENGINE_PID_FAKE_VEHICLE_LINK_H

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "adaptors/interface_base.h"
#include "base/clock.h"
#include "engine/core/obdii_message.h"

namespace pidtest {

inline int64_t& Now() {
    static int64_t now = 0;
    return now;
}
inline int64_t FakeMonotonicMs() { return Now(); }

// Installs the fake clock while it lives.
class FakeClock {
public:
    FakeClock() {
        Now() = 1000000;
        SetClockSource(&source_);
    }
    ~FakeClock() { SetClockSource(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

private:
    ClockSource source_ = {nullptr, &FakeMonotonicMs};
};

// An answer from an ECU on ISO 15765 11-bit: the 4-byte header carries its identifier.
inline ObdiiMessage EcuAnswer(uint32_t ecu, std::vector<uint8_t> data) {
    ObdiiMessage m;
    uint8_t header[4] = {static_cast<uint8_t>(ecu >> 24), static_cast<uint8_t>(ecu >> 16),
                         static_cast<uint8_t>(ecu >> 8), static_cast<uint8_t>(ecu)};
    m.SetHeaderBytes(4, header);
    m.SetDataBytes(static_cast<uint32_t>(data.size()), data.data());
    return m;
}

inline std::vector<uint8_t> DataOf(const ObdiiMessage& m) {
    return std::vector<uint8_t>(m.GetDataBytes(), m.GetDataBytes() + m.GetDataLength());
}

class FakeVehicleLink : public ObdiiInterface {
public:
    typedef std::function<std::vector<ObdiiMessage>(const std::vector<uint8_t>& request)> Responder;

    FakeVehicleLink() : ObdiiInterface(BaseString("fake")) {}

    ObdiiResultCode OpenConnection(ObdiiProtocolCode p) override {
        protocol = p;
        return kObdiiSuccess;
    }
    ObdiiResultCode CloseConnection() override { return kObdiiSuccess; }
    ObdiiProtocolCode GetCurrentProtocol() override { return protocol; }
    ObdiiResultCode PingInterface() override { return kObdiiSuccess; }
    ObdiiResultCode ReEstablishVehicleCommunications() override { return kObdiiSuccess; }
    int RealSendObdiiMessage(const ObdiiMessage& m) override {
        sent.push_back(m);
        expected_counts.push_back(GetExpectedResponseCount());
        if (!send_result) return 0;
        if (responder) {
            for (const ObdiiMessage& answer : responder(DataOf(m))) pending.push_back(answer);
        }
        return 1;
    }
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override {
        ++receive_calls;
        if (pending.empty()) {
            Now() += timeout_ms > 0 ? timeout_ms : 1;
            return 0;
        }
        // One message per call, each after the answer delay; in a batch all of them after it.
        Now() += answer_delay_ms;
        do {
            ObdiiMessage m = pending.front();
            pending.pop_front();
            m.SetProtocol(protocol);
            m.SetTimeStamp(static_cast<uint64_t>(Now()));
            OnMessageReceived(m);
        } while (batch && !pending.empty());
        return 1;
    }

    // The data bytes of every request sent, in order.
    std::vector<std::vector<uint8_t>> SentData() const {
        std::vector<std::vector<uint8_t>> out;
        for (const ObdiiMessage& m : sent) out.push_back(DataOf(m));
        return out;
    }

    ObdiiProtocolCode protocol = kProtocolObdiiIso15765_11Bit500;
    Responder responder;
    std::deque<ObdiiMessage> pending;
    std::vector<ObdiiMessage> sent;
    std::vector<int32_t> expected_counts;
    bool send_result = true;
    uint32_t answer_delay_ms = 5;
    // Every pending answer in one receive, as a driver that reads up to the adaptor's prompt.
    bool batch = false;
    int receive_calls = 0;
};

}  // namespace pidtest

#endif  // ORV_TESTS_ENGINE_PID_FAKE_VEHICLE_LINK_H
