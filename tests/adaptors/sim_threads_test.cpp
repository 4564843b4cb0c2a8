// The simulated-adaptor harness the adaptor tests stand on: a simulator thread on a pty or a
// loopback socket answers a real data port, with its faults (garbage, silence, split writes,
// paced writes, a lost link). Run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/ports/data_port.h"
#include "adaptors/ports/serial_port.h"
#include "tests/base/wait_until.h"
#include "tests/sim/sim_adaptor.h"
#include "tests/sim/sim_link.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

bool Send(ObdiiDataPort* port, const std::string& text) {
    return port->WriteBuffer(reinterpret_cast<const uint8_t*>(text.data()),
                             static_cast<uint32_t>(text.size()));
}

// How long a look for bytes that must not come watches the port. A slow machine only makes the
// look stricter; it cannot fail the test.
const int kQuietMs = 100;
const int kAnswerWaitMs = static_cast<int>(testwait::kDeadline.count());

// Reads until the text ends with `end`, or wait_ms pass; also counts the reads that brought
// something.
std::string ReadUntil(ObdiiDataPort* port, const std::string& end, int wait_ms, int* pieces) {
    std::string got;
    auto start = Clock::now();
    *pieces = 0;
    while (MsSince(start) < wait_ms) {
        uint8_t buf[256];
        uint32_t n = 0;
        if (port->ReadBuffer(buf, sizeof buf, &n) && n > 0) {
            got.append(reinterpret_cast<char*>(buf), n);
            ++*pieces;
            if (got.size() >= end.size() &&
                got.compare(got.size() - end.size(), end.size(), end) == 0) {
                break;
            }
        }
    }
    return got;
}

// The same script over each kind of link.
struct Harness {
    std::unique_ptr<sim::Link> link;
    std::unique_ptr<sim::ScriptedAdaptor> adaptor;
    ObdiiDataPort* port = nullptr;
    ~Harness() {
        if (adaptor) adaptor->Stop();
        delete port;
    }
};

enum class Kind { kPty, kTcp, kUdp };

void Build(Kind kind, Harness* h) {
    std::string name;
    if (kind == Kind::kPty) {
        auto pty = std::make_unique<sim::PtyLink>();
        ASSERT_TRUE(pty->Create());
        name = pty->DevicePath();
        h->link = std::move(pty);
    } else if (kind == Kind::kTcp) {
        auto tcp = std::make_unique<sim::TcpLink>();
        ASSERT_TRUE(tcp->Listen());
        name = "tcp://127.0.0.1:" + std::to_string(tcp->Port());
        h->link = std::move(tcp);
    } else {
        auto udp = std::make_unique<sim::UdpLink>();
        ASSERT_TRUE(udp->Bind());
        name = "udp://127.0.0.1:" + std::to_string(udp->Port());
        h->link = std::move(udp);
    }
    h->adaptor = std::make_unique<sim::ScriptedAdaptor>(h->link.get());
    h->adaptor->Answer("ATZ", "\r\rELM327 v1.5\r\r>");
    h->adaptor->Answer("0100", "41 00 BE 3F B8 13 \r\r>");
    h->adaptor->SetDefault("?\r\r>");
    h->adaptor->Start();
    h->port = CreateObdiiDataPort(BaseString(name.c_str()));
    ASSERT_NE(nullptr, h->port) << name;
    if (kind == Kind::kPty) {
        static_cast<ObdiiDataPortRs232*>(h->port)->SetLineSettings(
            38400, 8, ObdiiDataPortRs232::kParityNone, 0, false);
    }
}

class SimHarness : public ::testing::TestWithParam<Kind> {};

TEST_P(SimHarness, ScriptedAnswersAndFaults) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Build(GetParam(), &h));
    int pieces = 0;

    ASSERT_TRUE(Send(h.port, "ATZ\r"));
    EXPECT_EQ("\r\rELM327 v1.5\r\r>", ReadUntil(h.port, ">", kAnswerWaitMs, &pieces));
    EXPECT_TRUE(h.adaptor->WaitReceived("ATZ\r"));

    // Garbage before the next answer.
    h.adaptor->InjectGarbage(std::string("\xFF\x00\x7F", 3));
    ASSERT_TRUE(Send(h.port, "0100\r"));
    EXPECT_EQ(std::string("\xFF\x00\x7F", 3) + "41 00 BE 3F B8 13 \r\r>",
              ReadUntil(h.port, ">", kAnswerWaitMs, &pieces));

    // The prompt in a separate piece, 200 ms after the rest (a slow adaptor; the gap is long so
    // that a reader held up on a busy machine still finds the first piece alone).
    h.adaptor->SetSplitWrites(3, 200);
    ASSERT_TRUE(Send(h.port, "AT@1\r"));
    EXPECT_EQ("?\r\r>", ReadUntil(h.port, ">", kAnswerWaitMs, &pieces));
    EXPECT_EQ(2, pieces);  // "?\r\r" then ">"
    h.adaptor->SetSplitWrites(0, 0);
    ASSERT_TRUE(Send(h.port, "ATI\r"));
    EXPECT_EQ("?\r\r>", ReadUntil(h.port, ">", kAnswerWaitMs, &pieces));
    EXPECT_EQ(1, pieces);

    // Silence: the request arrives, nothing comes back.
    h.adaptor->SetSilent(true);
    h.adaptor->ClearReceived();
    ASSERT_TRUE(Send(h.port, "0100\r"));
    EXPECT_TRUE(h.adaptor->WaitReceived("0100\r"));
    EXPECT_EQ("", ReadUntil(h.port, ">", kQuietMs, &pieces));
    h.adaptor->SetSilent(false);

    std::vector<std::string> lines = h.adaptor->Lines();
    std::vector<std::string> want = {"ATZ", "0100", "AT@1", "ATI", "0100"};
    EXPECT_EQ(want, lines);

    // A lost link: nothing more comes, and the simulator says so.
    h.adaptor->LoseLink();
    EXPECT_TRUE(testwait::WaitUntil([&] { return h.adaptor->LinkLost(); }));
    Send(h.port, "ATZ\r");
    EXPECT_EQ("", ReadUntil(h.port, ">", kQuietMs, &pieces));
}

INSTANTIATE_TEST_SUITE_P(Links, SimHarness, ::testing::Values(Kind::kPty, Kind::kTcp, Kind::kUdp),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::kPty   ? std::string("Pty")
                                    : info.param == Kind::kTcp ? std::string("Tcp")
                                                               : std::string("Udp");
                         });

// Paced replies take at least the time the line rate gives them: 10 bits a character. That they
// take no more than that is a speed figure: bench_adaptors_elm32x_bench's ratio_to_limit
// measures the same pacing against the line rate.
TEST(SimHarnessPacing, RepliesAtTheLineRate) {
    sim::PtyLink pty;
    ASSERT_TRUE(pty.Create());
    sim::ScriptedAdaptor adaptor(&pty);
    const std::string reply(200, 'x');
    adaptor.SetDefault(reply + ">");
    adaptor.SetPaced(true);
    adaptor.Start();
    ObdiiDataPortRs232* port = CreateSerialDataPort(BaseString(pty.DevicePath().c_str()));
    ASSERT_NE(nullptr, port);
    struct Case {
        uint32_t baud;
        double ms;  // 201 characters at baud / 10 per second
    } cases[] = {{9600, 209.4}, {38400, 52.3}};
    for (const Case& c : cases) {
        ASSERT_TRUE(port->SetLineSettings(c.baud, 8, ObdiiDataPortRs232::kParityNone, 0, false));
        sim::LineSettings seen;
        ASSERT_TRUE(adaptor.GetLineSettings(&seen));
        EXPECT_EQ(c.baud, seen.baud);
        int pieces = 0;
        auto start = Clock::now();
        ASSERT_TRUE(Send(port, "0100\r"));
        std::string got = ReadUntil(port, ">", kAnswerWaitMs, &pieces);
        double took = static_cast<double>(MsSince(start));
        EXPECT_EQ(reply + ">", got);
        EXPECT_GE(took, c.ms * 0.9) << c.baud;
    }
    adaptor.Stop();
    delete port;
}

}  // namespace
