// The link layer of ObdiiInterface, driven through a scripted fake driver on a fake monotonic
// clock: sending, the receive queue, response selection (primary ECU included), the ISO/KWP
// keep-alive, the vehicle ping, the filter defaults and the factories.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "adaptors/interface_base.h"
#include "base/clock.h"
#include "tests/adaptors/fake_hid_devices.h"
#include "tests/adaptors/link_host_fixture.h"
#include "engine/core/obdii_options.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_link.h"

namespace {

// Milliseconds that move only when the driver or a test adds to them, so elapsed times can be
// checked to the exact value and no test really sleeps.
int64_t g_now = 0;
int64_t FakeNow() { return g_now; }
const ClockSource kFakeClock = {nullptr, &FakeNow};

// Builds a message with a four-byte header that holds the low 16 bits of the id in its last two
// bytes: 0x7E8 gives 00 00 07 E8. The upper half of a 29-bit id would be lost. No protocol is set
// here; the driver stamps it when it delivers a scripted batch.
ObdiiMessage Answer(uint32_t ecu_id, std::vector<uint8_t> data) {
    ObdiiMessage m;
    uint8_t header[4] = {0, 0, static_cast<uint8_t>(ecu_id >> 8), static_cast<uint8_t>(ecu_id)};
    m.SetHeaderBytes(4, header);
    m.SetDataBytes(static_cast<uint32_t>(data.size()), data.data());
    return m;
}

// Delivers scripted batches of messages, one batch per receive call, each after its delay on
// the fake clock; with the script empty a call waits out its whole time-out and delivers
// nothing. A traffic source, when set, takes the script's place.
class ScriptedDriver : public ObdiiInterface {
public:
    struct Batch {
        uint32_t delay_ms;
        std::vector<ObdiiMessage> messages;
        bool last = false;  // the adaptor marks the end of the answers after this batch
    };

    ScriptedDriver() : ObdiiInterface(BaseString("scripted")) {}

    ObdiiResultCode OpenConnection(ObdiiProtocolCode p) override {
        protocol = p;
        return kObdiiSuccess;
    }
    ObdiiResultCode CloseConnection() override { return kObdiiSuccess; }
    ObdiiProtocolCode GetCurrentProtocol() override { return protocol; }
    ObdiiResultCode PingInterface() override { return kObdiiSuccess; }
    ObdiiResultCode ReEstablishVehicleCommunications() override { return kObdiiSuccess; }
    // The message is recorded before the result is returned, so one refused through send_result
    // still shows up in `sent`. SendRefusals relies on this to tell a refusal by the adaptor from
    // one made before it.
    int RealSendObdiiMessage(const ObdiiMessage& m) override {
        sent.push_back(m);
        return send_result;
    }
    // Stands in for the adaptor's blocking receive: it moves the clock, puts messages in the base
    // class's queue through OnMessageReceived and returns 1 for a delivery. The call is counted
    // first, so a traffic source sees 1 in receive_calls on its first run.
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override {
        ++receive_calls;
        if (traffic) return traffic(timeout_ms) ? 1 : 0;
        // An empty script returns here, before lie_about_delivery is looked at. A test of a false
        // delivery therefore has to queue an empty batch.
        if (script.empty()) {
            g_now += timeout_ms;
            return 0;
        }
        // Copied, because pop_front destroys the element that front refers to.
        Batch batch = script.front();
        script.pop_front();
        // The batch's delay is charged in full, even when it is longer than the time-out that was
        // passed in.
        g_now += batch.delay_ms;
        for (ObdiiMessage& m : batch.messages) {
            // The protocol is stamped at delivery, so a batch follows the protocol in force then,
            // not the one at the time it was scripted.
            m.SetProtocol(protocol);
            OnMessageReceived(m);
        }
        // Set after the messages are queued, so the mark never appears while answers of its own
        // batch are still to come.
        if (batch.last) SetAnswerComplete(true);
        // The condition groups as (lie_about_delivery || not empty) ? 1 : 0, so the flag alone is
        // enough to report a delivery.
        return lie_about_delivery || !batch.messages.empty() ? 1 : 0;
    }

    ObdiiProtocolCode protocol = kProtocolObdiiIso15765_11Bit500;
    std::vector<ObdiiMessage> sent;
    int send_result = 1;
    std::deque<Batch> script;
    std::function<bool(uint32_t)> traffic;
    bool lie_about_delivery = false;
    int receive_calls = 0;
};

class InterfaceBaseTest : public ::testing::Test {
protected:
    // Puts the clock back to the same start for each test. The members are constructed before
    // SetUp runs, so the driver's constructor does not see the fake clock yet.
    void SetUp() override {
        g_now = 1000000;
        SetClockSource(&kFakeClock);
        driver_.SetContext(&context_);
    }
    // The clock source and the ping function are shared by the whole process and outlive the
    // fixture; left in place, they would carry over into the next test.
    void TearDown() override {
        SetClockSource(nullptr);
        ObdiiInterface::SetDiagnosticSystemPing(nullptr);
    }
    // Makes a request that carries the driver's present protocol, for tests that wait for a
    // response without sending first. A test that changes driver_.protocol must do so before it
    // calls this.
    ObdiiJ1979Message Request(uint8_t mode, uint8_t pid) {
        ObdiiJ1979Message m(mode, pid);
        m.SetValidProtocolsFromCode(kProtocolAllObdii);
        m.SetProtocol(driver_.protocol);
        return m;
    }
    // A failed ASSERT in here returns only from this helper; the calling test is marked as failed
    // but goes on.
    void SetPrimary(uint32_t ecu) {
        ASSERT_EQ(kObdiiSuccess,
                  context_.GetOptions()->SetOptionValue(ObdiiOptions::kPrimaryEcuAddress, ecu));
    }

    // Declared before the driver so that it is destroyed after it: the driver is given a pointer
    // to this context in SetUp.
    TestLinkHost context_;
    ScriptedDriver driver_;
};

// Starts from a dirty state, two queued answers and an expected count of 3, to show that a send
// resets both. The caller's request gains the protocol but no header; the header 00 00 07 DF
// exists only on the copy handed to the driver.
TEST_F(InterfaceBaseTest, SendBuildsTheHeaderOnACopyAndClearsTheQueue) {
    driver_.OnMessageReceived(Answer(0x7E8, {0x41, 0x0C, 0x10, 0x00}));
    driver_.OnMessageReceived(Answer(0x7E9, {0x41, 0x0C, 0x10, 0x00}));
    ASSERT_EQ(2u, driver_.GetReceiveQueueCount());
    driver_.SetExpectedResponseCount(3);
    ObdiiJ1979Message request(0x01, 0x0C);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    LogCapture log(5);
    ASSERT_NE(0, driver_.SendObdiiMessage(request, true));
    EXPECT_EQ(0u, driver_.GetReceiveQueueCount());  // earlier answers are dropped
    EXPECT_EQ(-1, driver_.GetExpectedResponseCount());
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, request.GetProtocol());
    EXPECT_EQ(0u, request.GetHeaderLength());  // the caller's message keeps its own header
    ASSERT_EQ(1u, driver_.sent.size());
    const ObdiiMessage& out = driver_.sent[0];
    ASSERT_EQ(4u, out.GetHeaderLength());
    EXPECT_EQ(0x07, out.GetHeaderByte(2));
    EXPECT_EQ(0xDF, out.GetHeaderByte(3));
    EXPECT_TRUE(log.Has("Sending OBD-II message: $00 $00 $07 $DF $01 $0C\n"));
}

// Each row is stopped at a different stage of a send: building the header, matching the protocol,
// and the adaptor itself. All of them must return 0, log their own line and leave the expected
// count at -1.
TEST_F(InterfaceBaseTest, SendRefusals) {
    struct Case {
        ObdiiProtocolCode current;
        ObdiiProtocolCode valid;
        bool build_header;
        int send_result;
        const char* log_line;
    } cases[] = {
        // FORD_UBP has no header: refused before the adaptor sees anything.
        {kProtocolFordUbp, kProtocolAllObdii, true, 1,
         "ERROR: Failed to send OBD-II message (invalid header)!\n"},
        // A CAN link and a message valid on J1850 only.
        {kProtocolObdiiIso15765_11Bit500, kProtocolObdiiJ1850Vpw, false, 1,
         "ERROR: Failed to send OBD-II message (invalid protocol)!\n"},
        // The adaptor refuses the message.
        {kProtocolObdiiIso15765_11Bit500, kProtocolAllObdii, true, 0,
         "Failed to send OBD-II message!\n"},
    };
    for (const Case& c : cases) {
        driver_.protocol = c.current;
        driver_.send_result = c.send_result;
        driver_.sent.clear();
        // A value other than -1, so that the check below proves a reset even when the send is
        // refused.
        driver_.SetExpectedResponseCount(2);
        ObdiiJ1979Message request(0x01, 0x00);
        request.SetValidProtocolsFromCode(c.valid);
        LogCapture log(5);
        EXPECT_EQ(0, driver_.SendObdiiMessage(request, c.build_header)) << c.log_line;
        EXPECT_TRUE(log.Has(c.log_line)) << c.log_line;
        EXPECT_EQ(-1, driver_.GetExpectedResponseCount());
        // Only the row with send_result 0 gets as far as the driver, which records the message and
        // then refuses it; in the other two nothing may reach it.
        EXPECT_EQ(c.send_result == 0 ? 1u : 0u, driver_.sent.size()) << c.log_line;
    }
}

// Covers the order inside a receive: the queue is looked at first, and the driver is called only
// when it is empty. The first take has a time-out of 0 and must leave receive_calls at 0.
TEST_F(InterfaceBaseTest, QueuedMessagesComeFirstAndAreStampedWithTheirEcu) {
    driver_.OnMessageReceived(Answer(0x7E8, {0x41, 0x00}));
    ObdiiMessage m;
    ASSERT_EQ(1, driver_.ReceiveObdiiMessage(&m, 0));
    EXPECT_EQ(0, driver_.receive_calls);
    EXPECT_EQ(0x7E8u, m.GetEcuAddress());
    // Empty queue: the driver is asked, and what it delivered is taken at once.
    driver_.script.push_back({5, {Answer(0x7E9, {0x41, 0x00})}});
    ASSERT_EQ(1, driver_.ReceiveObdiiMessage(&m, 100));
    EXPECT_EQ(0x7E9u, m.GetEcuAddress());
    // A driver that claims a delivery it did not make gives no message.
    driver_.lie_about_delivery = true;
    // The empty batch makes the driver return 1 with nothing queued. The receive has to look at
    // the queue again and not trust the return value.
    driver_.script.push_back({5, {}});
    EXPECT_EQ(0, driver_.ReceiveObdiiMessage(&m, 100));
}

// Passing -1 as the time-out selects the response time-out option, 300 ms by default. The request
// is never sent here, as matching needs only its mode, PID and protocol.
TEST_F(InterfaceBaseTest, ReceiveResponseSkipsNonAnswersAndTakesNegativeOnes) {
    ObdiiJ1979Message request = Request(0x01, 0x0C);
    ObdiiMessage out;
    // A wrong PID is skipped; the matching answer ends the wait.
    driver_.script.push_back({10, {Answer(0x7E8, {0x41, 0x0D, 0x00})}});
    driver_.script.push_back({10, {Answer(0x7E8, {0x41, 0x0C, 0x1A, 0xF8})}});
    {
        LogCapture log(5);
        ASSERT_EQ(1, driver_.ReceiveResponse(request, &out, -1));
        EXPECT_EQ(0x1A, out.GetDataByte(2));
        EXPECT_TRUE(
            log.Has("The message we received was not a response to our request message.\n"));
    }
    // A negative answer from any ECU ends it.
    driver_.script.push_back({10, {Answer(0x7E9, {0x7F, 0x01, 0x12})}});
    ASSERT_EQ(1, driver_.ReceiveResponse(request, &out, -1));
    EXPECT_TRUE(out.IsNegativeResponse());
    // Nothing: 0 once the option's 300 ms have passed.
    int64_t start = g_now;
    EXPECT_EQ(0, driver_.ReceiveResponse(request, &out, -1));
    EXPECT_GE(g_now - start, 300);
}

// Tells apart what ends the wait for the primary ECU and what is only kept as a fallback. An
// answer from another ECU does not end it, but the first such answer is returned if the primary
// stays silent. With a primary address of 0 the first answer wins at once.
TEST_F(InterfaceBaseTest, PrimaryEcuCases) {
    struct Case {
        const char* name;
        uint32_t primary;
        std::vector<ScriptedDriver::Batch> script;
        int result;
        uint32_t ecu;   // of the message returned
        uint8_t byte0;  // its first data byte
        const char* log_line;
    };
    const ObdiiMessage other = Answer(0x7E9, {0x41, 0x0C, 0x0B, 0xB8});
    const ObdiiMessage primary = Answer(0x7E8, {0x41, 0x0C, 0x0F, 0xA0});
    const ObdiiMessage primary_negative = Answer(0x7E8, {0x7F, 0x01, 0x31});
    const ObdiiMessage primary_other_pid = Answer(0x7E8, {0x41, 0x0D, 0x00});
    Case cases[] = {
        {"only other ECUs answer",
         0x7E8,
         {{10, {other}}, {10, {Answer(0x7EA, {0x41, 0x0C, 0, 0})}}},
         1,
         0x7E9,
         0x41,
         "We did not receive a message from the primary ECU. Returning the first message we did "
         "receive...\n"},
        {"a negative answer from the primary ends the wait",
         0x7E8,
         {{10, {other}}, {10, {primary_negative}}},
         1,
         0x7E8,
         0x7F,
         nullptr},
        {"the primary's answer after a non-answer",
         0x7E8,
         {{10, {primary_other_pid}}, {10, {other, primary}}},
         1,
         0x7E8,
         0x41,
         "The message we received had the wrong ECU address (not from the primary ECU).\n"},
        {"a negative answer from another ECU does not end it",
         0x7E8,
         {{10, {Answer(0x7E9, {0x7F, 0x01, 0x12})}}, {10, {primary}}},
         1,
         0x7E8,
         0x41,
         nullptr},
        {"nobody answers", 0x7E8, {}, 0, 0, 0, nullptr},
        {"no primary set: the first answer from anyone",
         0,
         {{10, {other}}},
         1,
         0x7E9,
         0x41,
         "The primary ECU address has not been set. Returning first reply we find...\n"},
    };
    // In the first row 0x7E9 answers after 10 ms and 0x7EA after 20 ms; the script is then empty,
    // the wait runs out, and the result is 0x7E9, the earlier of the two.
    for (const Case& c : cases) {
        SetPrimary(c.primary);
        // Replaces the whole script, so a batch that one row did not use cannot answer the next
        // row's request.
        driver_.script.assign(c.script.begin(), c.script.end());
        LogCapture log(9);
        ObdiiMessage out;
        ASSERT_EQ(c.result, driver_.ReceiveResponseFromPrimaryEcu(Request(0x01, 0x0C), &out, 100))
            << c.name;
        // When nobody answers there is no message to inspect, and the zeros in that row are just
        // fillers.
        if (c.result == 1) {
            EXPECT_EQ(c.ecu, out.GetEcuAddress()) << c.name;
            EXPECT_EQ(c.byte0, out.GetDataByte(0)) << c.name;
        }
        if (c.log_line) {
            EXPECT_TRUE(log.Has(c.log_line)) << c.name;
        }
    }
}

// Steady traffic from other ECUs, a message every 10 ms: the wait still ends at its time-out.
TEST_F(InterfaceBaseTest, PrimaryEcuWaitEndsDespiteSteadyTrafficFromOthers) {
    // The primary, 0x7E8, never speaks in this test; all the traffic comes from 0x7E9. Each
    // message is a valid answer to the request, so a wait that restarted its time-out on every
    // message would not end.
    SetPrimary(0x7E8);
    driver_.traffic = [this](uint32_t) {
        if (driver_.receive_calls > 1000) return false;  // a safety stop for a broken wait
        g_now += 10;
        ObdiiMessage m =
            Answer(0x7E9, {0x41, 0x0C, 0x00, static_cast<uint8_t>(driver_.receive_calls)});
        // A traffic source bypasses the scripted path, so it has to stamp the protocol and queue
        // the message itself.
        m.SetProtocol(driver_.protocol);
        driver_.OnMessageReceived(m);
        return true;
    };
    ObdiiMessage out;
    int64_t start = g_now;
    ASSERT_EQ(1, driver_.ReceiveResponseFromPrimaryEcu(Request(0x01, 0x0C), &out, 100));
    // At 10 ms a message, 100 ms takes about ten calls; the limits of 12 calls and 120 ms leave
    // room for a last round that begins just before the deadline.
    EXPECT_LE(driver_.receive_calls, 12);
    EXPECT_LE(g_now - start, 120);
    // The last data byte carries the number of the receive call, so 1 identifies the very first
    // message among otherwise equal ones.
    EXPECT_EQ(1, out.GetDataByte(3));  // the first answer that came
}

// The first call gathers three messages from two batches and ends when a take finds nothing for 50
// ms. The second gathers none and returns 0, yet the list keeps the earlier three: a caller that
// wants a fresh list must clear it first.
TEST_F(InterfaceBaseTest, ReceiveAllMessagesCollectsUntilATakeFails) {
    driver_.script.push_back({5, {Answer(0x7E8, {0x49, 0x02, 1}), Answer(0x7E9, {0x49, 0x02, 1})}});
    driver_.script.push_back({5, {Answer(0x7EA, {0x49, 0x02, 1})}});
    EXPECT_EQ(1, driver_.ReceiveAllMessages(50));
    EXPECT_EQ(3u, driver_.GetReceivedMessageList()->GetCount());
    EXPECT_EQ(0, driver_.ReceiveAllMessages(50));
    EXPECT_EQ(3u, driver_.GetReceivedMessageList()->GetCount());  // not cleared here
}

// Once the driver has marked the end of the answers, every wait ends when the queue is empty:
// no further receive call, no time spent; the next send clears the mark.
TEST_F(InterfaceBaseTest, MarkedEndOfTheAnswersEndsEveryWait) {
    // The scripted answer comes from 0x7E8, so with 0x7E9 as primary the last case has to fall
    // back to another ECU's message, which is why its result is 1.
    SetPrimary(0x7E9);
    struct Case {
        const char* name;
        std::function<int(ScriptedDriver*, ObdiiMessage*)> wait;
        int result;
    } const kCases[] = {
        {"all", [](ScriptedDriver* d, ObdiiMessage*) { return d->ReceiveAllMessages(300); }, 1},
        {"one",
         [](ScriptedDriver* d, ObdiiMessage* out) { return d->ReceiveObdiiMessage(out, 300); }, 1},
        {"response to another PID",
         [this](ScriptedDriver* d, ObdiiMessage* out) {
             return d->ReceiveResponse(Request(0x01, 0x0D), out, 300);
         },
         0},
        {"primary ECU silent",
         [this](ScriptedDriver* d, ObdiiMessage* out) {
             return d->ReceiveResponseFromPrimaryEcu(Request(0x01, 0x0C), out, 300);
         },
         1},
    };
    for (const Case& c : kCases) {
        ObdiiJ1979Message request = Request(0x01, 0x0C);
        // The send also clears the mark left by the previous case; without that, the wait would
        // end before the driver was asked at all.
        ASSERT_EQ(1, driver_.SendObdiiMessage(request, true)) << c.name;
        EXPECT_FALSE(driver_.IsAnswerComplete()) << c.name;
        // Reset after the send, so that only the calls made by the wait itself are counted.
        driver_.receive_calls = 0;
        driver_.script.push_back({5, {Answer(0x7E8, {0x41, 0x0C, 0x10, 0x00})}, true});
        const int64_t start = g_now;
        ObdiiMessage out;
        EXPECT_EQ(c.result, c.wait(&driver_, &out)) << c.name;
        EXPECT_EQ(1, driver_.receive_calls) << c.name;
        // Exactly the 5 ms delay of the one batch: none of the 300 ms time-out may be spent once
        // the mark is set.
        EXPECT_EQ(5, g_now - start) << c.name;
        EXPECT_TRUE(driver_.IsAnswerComplete()) << c.name;
        // A further receive must return at once, without another driver call, for as long as the
        // mark stands.
        EXPECT_EQ(0, driver_.ReceiveObdiiMessage(&out, 300)) << c.name;
        EXPECT_EQ(1, driver_.receive_calls) << c.name;
    }
    // Without the mark the wait runs to its time-out, as for adaptors that have none.
    ObdiiJ1979Message request = Request(0x01, 0x0C);
    ASSERT_EQ(1, driver_.SendObdiiMessage(request, true));
    driver_.receive_calls = 0;
    driver_.script.push_back({5, {Answer(0x7E8, {0x41, 0x0C, 0x10, 0x00})}});
    const int64_t start = g_now;
    EXPECT_EQ(1, driver_.ReceiveAllMessages(300));
    EXPECT_EQ(2, driver_.receive_calls);
    // 5 ms for the batch plus a full 300 ms for the take that finds nothing. The time-out starts
    // anew for each take; one shared by the whole call would give 300.
    EXPECT_EQ(305, g_now - start);
}

// A time-out of -1 means "use the option", while 25 is taken as it stands. The option is read at
// each call, so a change shows in the next one.
TEST_F(InterfaceBaseTest, ResponseTimeoutOption) {
    EXPECT_EQ(300u, driver_.GetResponseTimeout(-1));
    EXPECT_EQ(25u, driver_.GetResponseTimeout(25));
    ASSERT_EQ(kObdiiSuccess,
              context_.GetOptions()->SetOptionValue(ObdiiOptions::kResponseTimeout, 1000));
    EXPECT_EQ(1000u, driver_.GetResponseTimeout(-1));
}

// Runs the base fixture on an ISO 9141 link, where messages have three header bytes instead of the
// four used for CAN.
class KeepAliveTest : public InterfaceBaseTest {
protected:
    void SetUp() override {
        InterfaceBaseTest::SetUp();
        driver_.protocol = kProtocolObdiiIso9141SlowInit;
    }
    // Scripts one reply 20 ms away. SendIsoKwpKeepAlive waits for a reply and reports success only
    // if one comes, so a test that expects success calls this first.
    void Answers() { driver_.script.push_back({20, {Answer9141({0x41, 0x00, 0xBE, 0x1F})}}); }
    static ObdiiMessage Answer9141(std::vector<uint8_t> data) {
        ObdiiMessage m;
        uint8_t header[3] = {0x48, 0x6B, 0x10};
        m.SetHeaderBytes(3, header);
        m.SetDataBytes(static_cast<uint32_t>(data.size()), data.data());
        return m;
    }
};

// Shows that the keep-alive depends on how long the link has been quiet, not on the age of the
// last keep-alive. The steps place the limit between the 2 s that send nothing and the 2.6 s that
// do.
TEST_F(KeepAliveTest, FirstCheckSendsAtOnceThenTrafficSuppressesIt) {
    Answers();
    ASSERT_EQ(kObdiiSuccess, driver_.SendIsoKwpKeepAlive());
    ASSERT_EQ(1u, driver_.sent.size());
    // The keep-alive is an ordinary request for mode 01, PID 00, under the ISO 9141 header 68 6A
    // F1.
    const ObdiiMessage& ka = driver_.sent[0];
    EXPECT_EQ(0x68, ka.GetHeaderByte(0));
    EXPECT_EQ(0x6A, ka.GetHeaderByte(1));
    EXPECT_EQ(0xF1, ka.GetHeaderByte(2));
    EXPECT_EQ(0x01, ka.GetDataByte(0));
    EXPECT_EQ(0x00, ka.GetDataByte(1));

    // Traffic both ways 1 s later; 2 s after that the keep-alive is 3 s old but the traffic only
    // 2 s: nothing is sent.
    g_now += 1000;
    ObdiiJ1979Message request(0x01, 0x0C);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_NE(0, driver_.SendObdiiMessage(request, true));
    driver_.OnMessageReceived(Answer9141({0x41, 0x0C, 0, 0}));
    g_now += 2000;
    ASSERT_EQ(kObdiiSuccess, driver_.SendIsoKwpKeepAlive());
    // These two are the first keep-alive and the test's own request, so the second check added
    // nothing.
    EXPECT_EQ(2u, driver_.sent.size());
    // 2.6 s of silence: due again.
    g_now += 600;
    Answers();
    ASSERT_EQ(kObdiiSuccess, driver_.SendIsoKwpKeepAlive());
    EXPECT_EQ(3u, driver_.sent.size());
}

// The message received just before the check is fresh, but the last one sent is 2.6 s old. Silence
// in either direction is enough to make a keep-alive due.
TEST_F(KeepAliveTest, TrafficInOneDirectionDoesNotSuppressIt) {
    Answers();
    ASSERT_EQ(kObdiiSuccess, driver_.SendIsoKwpKeepAlive());
    g_now += 2600;
    driver_.OnMessageReceived(Answer9141({0x41, 0x0C, 0, 0}));  // received, nothing sent
    Answers();
    ASSERT_EQ(kObdiiSuccess, driver_.SendIsoKwpKeepAlive());
    EXPECT_EQ(2u, driver_.sent.size());
}

// Both kinds of failure add to the same count: a send the adaptor refuses, and one that goes out
// but gets no reply. They return different codes.
TEST_F(KeepAliveTest, FailuresCountUntilAMessageComes) {
    LogCapture log(5);
    driver_.send_result = 0;
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_.SendIsoKwpKeepAlive());
    EXPECT_EQ(1, driver_.GetKeepAliveFailCount());
    driver_.send_result = 1;
    // Moves past the quiet limit so that the next check is due and really tries to send.
    g_now += 2600;
    EXPECT_EQ(kObdiiNoResponse, driver_.SendIsoKwpKeepAlive());  // sent, never answered
    EXPECT_EQ(2, driver_.GetKeepAliveFailCount());
    EXPECT_TRUE(log.Has("ISO/KWP keep alive failed. Current fail count is: 2\n"));
    // Any received message clears the count, not only a reply to a keep-alive.
    driver_.OnMessageReceived(Answer9141({0x41, 0x0C, 0, 0}));
    EXPECT_EQ(0, driver_.GetKeepAliveFailCount());
    EXPECT_TRUE(log.Has("Resetting the ISO/KWP keep alive fail count back to zero.\n"));
}

// The last part switches to an ISO 14230 link and expects one message, which shows that the
// earlier silence came from the protocol and not from a link that was not yet due.
TEST_F(KeepAliveTest, OtherProtocolsNeverSendOne) {
    const ObdiiProtocolCode others[] = {kProtocolObdiiJ1850Vpw, kProtocolObdiiJ1850Pwm,
                                        kProtocolObdiiIso15765_11Bit500, kProtocolNone};
    for (ObdiiProtocolCode p : others) {
        driver_.protocol = p;
        EXPECT_EQ(kObdiiSuccess, driver_.SendIsoKwpKeepAlive());
    }
    EXPECT_TRUE(driver_.sent.empty());
    driver_.protocol = kProtocolObdiiIso14230FastInit;
    driver_.script.push_back({20, {Answer(0x10, {0x41, 0x00, 0, 0})}});
    driver_.SendIsoKwpKeepAlive();
    EXPECT_EQ(1u, driver_.sent.size());
}

// Neither ping function touches its argument, which lets the test pass a pointer that is no real
// diagnostic system.
ObdiiResultCode PingFails(ObdiiDiagnosticSystem*) { return kObdiiNoResponse; }
ObdiiResultCode PingAnswers(ObdiiDiagnosticSystem*) { return kObdiiSuccess; }

// Rows 1 and 2 fix the limit: at 4999 ms of quiet there is no ping, at 5000 ms one is due. Without
// an active diagnostic system the result is still success, so the installed failing ping cannot
// have been called.
TEST_F(InterfaceBaseTest, VehiclePing) {
    int placeholder = 0;  // stands for a diagnostic system; only the ping function sees it
    ObdiiDiagnosticSystem* system = reinterpret_cast<ObdiiDiagnosticSystem*>(&placeholder);
    struct Case {
        const char* name;
        int64_t quiet_ms;
        bool with_system;
        ObdiiInterface::DiagnosticSystemPing ping;
        ObdiiResultCode result;
        const char* log_line;
    } cases[] = {
        {"recent traffic", 4999, true, &PingFails, kObdiiSuccess, nullptr},
        {"no diagnostic system", 5000, false, &PingFails, kObdiiSuccess,
         "No active diagnostic system!"},
        {"ping fails", 6000, true, &PingFails, kObdiiNoResponse, "Vehicle ping failed!"},
        {"ping answers", 6000, true, &PingAnswers, kObdiiSuccess, "Vehicle ping successful!"},
        {"no ping installed", 6000, true, nullptr, kObdiiNotImplemented, "Vehicle ping failed!"},
    };
    for (const Case& c : cases) {
        // Receiving a message sets the time of the last traffic to now, from which quiet_ms is
        // then counted. The queue is emptied again so messages do not pile up from row to row.
        driver_.OnMessageReceived(Answer(0x7E8, {0x41, 0x00}));
        driver_.ClearReceiveQueue();
        g_now += c.quiet_ms;
        context_.SetDiagnosticSystem(c.with_system ? system : nullptr);
        ObdiiInterface::SetDiagnosticSystemPing(c.ping);
        LogCapture log(5);
        EXPECT_EQ(c.result, driver_.PingVehicle()) << c.name;
        if (c.log_line) {
            EXPECT_TRUE(log.Has(c.log_line)) << c.name;
            EXPECT_TRUE(log.Has("Pinging vehicle...")) << c.name;
        } else {
            // An empty log shows that no ping was even begun; the success result alone could not
            // tell that from a ping that answered.
            EXPECT_TRUE(log.Lines().empty()) << c.name;
        }
    }
    // The context outlives this function, so it must not keep the address of the local
    // placeholder.
    context_.SetDiagnosticSystem(nullptr);
}

// Pass filters are for the J1850 and ISO links, flow filters for CAN, and each kind refuses the
// other's protocols. With the right protocol the addresses still have to fit: on 11-bit CAN 0x7E8
// with 0x7E0, a difference of 8, is accepted, while 0x7E9 with 0x7E0 is not.
TEST_F(InterfaceBaseTest, FilterDefaults) {
    struct Case {
        ObdiiProtocolCode protocol;
        uint32_t first, second;
        ObdiiResultCode pass, flow;
    } cases[] = {
        {kProtocolObdiiJ1850Vpw, 0x6B, 0xF1, kObdiiSuccess, kObdiiInvalidProtocol},
        {kProtocolObdiiJ1850Pwm, 0x6B, 0x10, kObdiiInvalidMessageFilter, kObdiiInvalidProtocol},
        {kProtocolObdiiIso9141SlowInit, 0, 0xF1, kObdiiSuccess, kObdiiInvalidProtocol},
        {kProtocolObdiiIso15765_11Bit500, 0x7E8, 0x7E0, kObdiiInvalidProtocol, kObdiiSuccess},
        {kProtocolFordMsCan, 0x7E9, 0x7E0, kObdiiInvalidProtocol, kObdiiInvalidMessageFilter},
        {kProtocolObdiiIso15765_29Bit500, 0x18DAF110, 0xF1, kObdiiInvalidProtocol, kObdiiSuccess},
        {kProtocolObdiiIso15765_29Bit250, 0x18DAF110, 0x10, kObdiiInvalidProtocol,
         kObdiiInvalidMessageFilter},
    };
    for (const Case& c : cases) {
        driver_.protocol = c.protocol;
        EXPECT_EQ(c.pass, driver_.ApplyPassFilter(c.first, c.second)) << std::hex << c.protocol;
        EXPECT_EQ(c.flow, driver_.ApplyFlowFilter(c.first, c.second)) << std::hex << c.protocol;
        // The base class refuses the mixed-mode filter for every row, whatever the protocol or
        // addresses.
        EXPECT_EQ(kObdiiInvalidMessageFilter, driver_.ApplyPassMixedModeFilter(c.first, c.second));
    }
    // ScriptedDriver overrides none of these, so the checks show what an adaptor gets from the
    // base class when it does not offer the extended open.
    EXPECT_FALSE(driver_.SupportsOpenConnectionEx());
    EXPECT_EQ(kObdiiNotImplemented, driver_.OpenConnectionEx(kProtocolAllObdii));
    EXPECT_EQ(kObdiiNotImplemented, driver_.OpenConnectionExWorker());
    EXPECT_EQ(kObdiiNotImplemented, driver_.GetOpenConnectionExResult());
    EXPECT_EQ(0u, driver_.GetInterfaceType());
}

TEST(InterfaceFactory, RefusalsAndPorts) {
    TestLinkHost context;
    // A pointer that is not null but is no interface either. It must never be used; it only shows
    // whether the factory clears its output on failure.
    ObdiiInterface* out = reinterpret_cast<ObdiiInterface*>(&context);  // must be reset
    {
        LogCapture log(9);
        EXPECT_EQ(kObdiiDataPortOpenFailed,
                  CreateObdiiInterface(BaseString("ELM"), BaseString("ELM327"),
                                       BaseString("/dev/orv-no-such-tty"), &context, &out));
        EXPECT_EQ(nullptr, out);
    }
    {
        // "t16" with port "usb" asks for the T21's USB HID port (only another device here).
        FakeHidList devices({{"/dev/hidraw0", 0x046D, 0xC077, VendorDescriptor(8, 8)}});
        LogCapture log(9);
        EXPECT_EQ(kObdiiDataPortOpenFailed,
                  CreateObdiiInterface(BaseString("t16"), BaseString("T21"), BaseString("usb"),
                                       &context, &out));
        EXPECT_TRUE(log.Has("T21USBHID"));
    }
    // J2534 needs no data port, whatever the port name says.
    EXPECT_NE(kObdiiDataPortOpenFailed,
              CreateObdiiInterface(BaseString("J2534"), BaseString("PassThru"),
                                   BaseString("no such port"), &context, &out));
    // The J2534 check above rules out only a port failure, so the call may or may not have
    // produced an interface; deleting a null pointer does nothing.
    delete out;
    out = nullptr;
    {
        // An unknown type on a port that opens: 112, and the port is not left open.
        sim::PtyLink far;
        ASSERT_TRUE(far.Create());
        LogCapture log(1);
        EXPECT_EQ(kObdiiInvalidInterfaceType,
                  CreateObdiiInterface(BaseString("NoSuchAdaptor"), BaseString("x"),
                                       BaseString(far.DevicePath().c_str()), &context, &out));
        EXPECT_EQ(nullptr, out);
        EXPECT_TRUE(log.Has("ERROR: Unknown interface type!\n"));
    }
    // The automatic variant returns the interface itself and has no result code, so a null pointer
    // and the log line are the only signs of failure.
    LogCapture log(1);
    EXPECT_EQ(nullptr,
              CreateObdiiInterfaceAutoPort(BaseString("NoSuchAdaptor"), BaseString("x"), &context));
    EXPECT_TRUE(log.Has("ERROR: Unknown interface type!\n"));
}

}  // namespace
