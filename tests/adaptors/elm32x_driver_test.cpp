// The ELM32x driver's AT layer, answer-line classifier, identification, baud detection, port
// search and connection sequence, against the simulated ELM327 on a pseudo-terminal and on
// loopback TCP.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/ports/socket_ports.h"
#include "base/clock.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

using Command = sim::Elm327::Command;

// A wait for a line that is already on its way: only a broken driver reaches it.
const uint32_t kLineWaitMs = static_cast<uint32_t>(testwait::kDeadline.count());

// Filled by the callback below, which is a plain function without access to the rig. Each new rig
// clears it, so a test sees only its own reports.
std::vector<std::pair<uint32_t, uint32_t>> g_driverStates;

// Stores what changed and the new state as one pair: {1, 1} is expected last after a successful
// open and {1, 0} after a failed one.
int32_t DriverRecordState(uint32_t changed, uint32_t state) {
    g_driverStates.push_back({changed, state});
    return 1;
}

// A simulated ELM327 on a pseudo-terminal and the driver on the other end.
class DriverElmRig {
public:
    // Uses EXPECT because Google Test's ASSERT macros return from the function and can't be used
    // in a constructor. The simulator is started before the driver is made, and the callback is
    // registered before a test can open the connection.
    explicit DriverElmRig(const sim::Elm327::Config& config = sim::Elm327::Config()) {
        EXPECT_TRUE(link.Create());
        elm.reset(new sim::Elm327(&link, &vehicle, config));
        elm->Start();
        driver.reset(new ObdiiInterfaceElm32x(
            BaseString("ELM"), CreateSerialDataPort(BaseString(link.DevicePath().c_str()))));
        driver->SetContext(&context);
        g_driverStates.clear();
        SetObdiiCallback(*context.GetEventCallbacks(), ObdiiEventCallbacks::kNotifyConnectionState,
                         &DriverRecordState);
    }
    // The driver is destroyed while the simulator still runs, so anything it sends on its way out
    // meets a live adaptor.
    ~DriverElmRig() {
        driver.reset();
        elm->Stop();
    }
    // Reads the rate actually set on the terminal, independently of what the driver reports
    // through GetDetectedBaudRate(). Settings that can't be read give 0, which matches no expected
    // rate.
    unsigned DriverBaud() {
        sim::LineSettings line;
        return link.GetLineSettings(&line) ? line.baud : 0;
    }

    // The simulator points to the link and the vehicle, and the driver to the context. Declared in
    // this order, the members are destroyed with the users first.
    sim::PtyLink link;
    sim::Vehicle vehicle;
    TestLinkHost context;
    std::unique_ptr<sim::Elm327> elm;
    std::unique_ptr<ObdiiInterfaceElm32x> driver;
};

// The default simulator with only its ATI answer changed, since type, brand and version are all
// derived from that text.
sim::Elm327::Config WithIdentity(const char* identity) {
    sim::Elm327::Config c;
    c.identity = identity;
    return c;
}

// Compares rate, heard flag and text in order and describes the first difference in `why`, which
// is left untouched when the lists agree. An unheard line is shown with a tilde, for example 9600
// ~"ATE1".
bool SameCommands(const std::vector<Command>& got, const std::vector<Command>& want,
                  std::string* why) {
    // Runs to the longer of the two lists, so that a missing or surplus command at the end is
    // reported as "(none)" instead of being overlooked.
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? std::to_string(got[i].baud) + (got[i].heard ? " " : " ~") +
                                             "\"" + got[i].line + "\""
                                       : "(none)";
        std::string w = i < want.size()
                            ? std::to_string(want[i].baud) + (want[i].heard ? " " : " ~") + "\"" +
                                  want[i].line + "\""
                            : "(none)";
        if (g != w) {
            *why = "line " + std::to_string(i) + ": got " + g + ", want " + w;
            return false;
        }
    }
    return true;
}

// ---- Identification ----

TEST(Elm32xIdentification, ClassifiesTypeBrandAndVersion) {
    struct Case {
        const char* text;
        bool known;
        uint32_t type;
        uint32_t brand;
        int major;
        int minor;
    } const kCases[] = {
        {"ELM327 v1.4\r\r", true, kElmIc327, kElmBrandElm, 1, 4},
        {"ELM327 v2.1", true, kElmIc327, kElmBrandElm, 2, 1},
        {"ELM320 v2.0", true, kElmIc320, kElmBrandElm, 2, 0},
        {"ELM322 v1.1", true, kElmIc322, kElmBrandElm, 1, 1},
        {"ELM323 v2.0", true, kElmIc323, kElmBrandElm, 2, 0},
        // "OBDKey" anywhere wins over the ELM327 at the start.
        {"ELM327 v1.5 OBDKey", true, kElmIc327, kElmBrandObdKey, 1, 5},
        {"AGV4000B v2.3", true, kElmIc327, kElmBrandAgv, 0, 0},
        {"AGV2055 v1.0", true, kElmIc323, kElmBrandAgv, 0, 0},
        {"OBDPro v1.1", true, kElmIc327, kElmBrandObdPro, 0, 0},
        // Without the exact version pattern the version stays 0.0.
        {"ELM327", true, kElmIc327, kElmBrandElm, 0, 0},
        {"ELM327v1.5", true, kElmIc327, kElmBrandElm, 0, 0},
        {"ELM327 1.5", true, kElmIc327, kElmBrandElm, 0, 0},
        {"elm327 v1.5", false, kElmIcUnknown, kElmBrandElm, 0, 0},
        {"?", false, kElmIcUnknown, kElmBrandElm, 0, 0},
    };
    // One driver serves all rows, so each row also checks that nothing is left from the one
    // before: the AGV4000B row expects version 0.0 right after a row that gave 1.5.
    ObdiiInterfaceElm32x driver(BaseString("ELM"));
    for (const Case& c : kCases) {
        // Version and type come from two separate calls on the same text, and the getters below
        // need both to have run.
        driver.Elm32xGetElmVersion(c.text);
        // The return value only says whether the chip type was recognised. An unknown text gives
        // false and an unknown type, while the brand still reads as ELM.
        EXPECT_EQ(c.known, driver.Elm32xClassifyElmType(c.text)) << c.text;
        EXPECT_EQ(c.type, driver.GetIcType()) << c.text;
        EXPECT_EQ(c.brand, driver.GetBrand()) << c.text;
        EXPECT_EQ(c.major, driver.GetVersionMajor()) << c.text;
        EXPECT_EQ(c.minor, driver.GetVersionMinor()) << c.text;
    }
}

// Versions compare as one number: v2.0 is newer than v1.2 and v1.3.
TEST(Elm32xIdentification, VersionComparisonTakesMajorAndMinorTogether) {
    // The version of each row is the adaptor's, while major and minor are the least version asked
    // for.
    struct Case {
        const char* text;
        uint8_t major;
        uint8_t minor;
        bool at_least;
    } const kCases[] = {
        {"ELM327 v2.0", 1, 2, true},
        {"ELM327 v2.0", 1, 3, true},
        {"ELM327 v1.3", 1, 3, true},
        {"ELM327 v1.2", 1, 3, false},
        {"ELM327 v1.1", 1, 2, false},
        {"ELM327 v1.9", 2, 0, false},
        {"ELM327 v2.1", 2, 1, true},
        {"ELM327 v0.9", 1, 0, false},
        // Type and brand must match too.
        {"ELM323 v2.0", 1, 2, false},
        {"ELM327 v2.0 OBDKey", 1, 2, false},
    };
    ObdiiInterfaceElm32x driver(BaseString("ELM"));
    for (const Case& c : kCases) {
        driver.Elm32xGetElmVersion(c.text);
        driver.Elm32xClassifyElmType(c.text);
        // Comparing the two parts separately would fail for v2.0 against 1.3, because 0 is less
        // than 3. An ELM323 v2.0 is refused against 1.2 for its type, although its version is high
        // enough.
        EXPECT_EQ(c.at_least, driver.Elm32xIsElmAtLeast(kElmIc327, kElmBrandElm, c.major, c.minor))
            << c.text << " >= " << int(c.major) << "." << int(c.minor);
    }
}

// The three tests look for text inside the answer, so an OK behind an echoed command counts. ERR94
// is both an error and its own case. "NO DATA" is an error here, but the form without the space is
// not.
TEST(Elm32xIdentification, ResponseTests) {
    struct Case {
        const char* text;
        bool ok;
        bool error;
        bool err94;
    } const kCases[] = {
        {"OK\r\r", true, false, false},
        {"ATE1\rOK\r", true, false, false},
        {"NO DATA\r", false, true, false},
        {"NODATA\r", false, false, false},
        {"CAN ERROR\r", false, true, false},
        {"BUS INIT: ...ERROR\r", false, true, false},
        {"UNABLE TO CONNECT\r", false, true, false},
        {"ERR94\r", false, true, true},
        {"41 00 BE 3F B8 13\r", false, false, false},
        {"?\r", false, false, false},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(c.ok, ObdiiInterfaceElm32x::IsOkResponse(c.text)) << c.text;
        EXPECT_EQ(c.error, ObdiiInterfaceElm32x::IsErrorResponse(c.text)) << c.text;
        EXPECT_EQ(c.err94, ObdiiInterfaceElm32x::IsErr94Response(c.text)) << c.text;
    }
}

// ---- The AT layer ----

// A scripted adaptor on a pseudo-terminal (or TCP) with the driver on the other end.
class Elm32xAtLayer : public ::testing::Test {
protected:
    // The scripted adaptor sends back exactly the text a test gives it, which allows wrong echoes
    // and silence that the full simulator wouldn't produce.
    void SetUp() override {
        ASSERT_TRUE(link_.Create());
        adaptor_.reset(new sim::ScriptedAdaptor(&link_));
        adaptor_->Start();
        driver_.reset(new ObdiiInterfaceElm32x(
            BaseString("ELM"), CreateSerialDataPort(BaseString(link_.DevicePath().c_str()))));
    }
    // Same order as in the rig: the driver leaves before the adaptor stops serving the link.
    void TearDown() override {
        driver_.reset();
        adaptor_->Stop();
    }
    sim::PtyLink link_;
    std::unique_ptr<sim::ScriptedAdaptor> adaptor_;
    std::unique_ptr<ObdiiInterfaceElm32x> driver_;
};

// An echo after the end of an earlier answer (carriage returns and a prompt) is accepted.
TEST_F(Elm32xAtLayer, EchoAfterCarriageReturnsAndPromptIsAccepted) {
    adaptor_->Answer("ATI", "\r\r>ATI\rELM327 v1.5\r\r>");
    LogCapture log(7);
    EXPECT_TRUE(driver_->Elm32xIdentify());
    // A single line shows that the echo was accepted at the first attempt, not after a resend.
    EXPECT_EQ(1u, adaptor_->Lines().size());
    EXPECT_FALSE(log.Has("invalid echo"));
}

// A wrong echo means that the adaptor is there but out of step, so the driver flushes and sends
// again. Three attempts have two retries between them, hence the counts 3 and 2.
TEST_F(Elm32xAtLayer, WrongEchoIsTriedThreeTimes) {
    adaptor_->Answer("ATI", "ATX\rELM327 v1.5\r\r>");
    LogCapture log(7);
    EXPECT_FALSE(driver_->WriteString("ATI\r", 200));
    EXPECT_EQ(3u, adaptor_->Lines().size());
    EXPECT_EQ(3u, log.Count("WriteString(): invalid echo: ATX"));
    EXPECT_EQ(2u, log.Count("WriteString(): retrying (after 50ms of flushing...)"));
}

// Silence is treated differently from a wrong echo: after the time-out the write fails at once,
// without flushing or resending.
TEST_F(Elm32xAtLayer, SilenceFailsAfterOneAttempt) {
    adaptor_->SetSilent(true);
    LogCapture log(7);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(driver_->WriteString("ATI\r", 200));
    // The bound lies 10 ms below the 200 ms asked for, which leaves room for rounding while still
    // catching a write that gives up early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_EQ(1u, adaptor_->Lines().size());
    EXPECT_TRUE(log.Has("WriteString(): failed to read back echo"));
    EXPECT_FALSE(log.Has("retrying"));
}

// The driver's monotonic clock, moved only by the test: a wait's time-out then depends on the
// times the test sets, never on how busy the machine is. Readings are counted so that the test
// knows when the driver has looked at a new time.
std::atomic<int64_t> g_set_now{0};
// Atomic like the time itself, because the driver reads the clock on one thread while the writer
// thread sets it on another.
std::atomic<int> g_clock_readings{0};
int64_t SetNow() {
    // Counted before the time is loaded. A reading counted after the test has set a new time is
    // therefore certain to return that time.
    ++g_clock_readings;
    return g_set_now.load();
}
// Only the second entry, the monotonic clock, is replaced; the first is left null.
const ClockSource kSetClock = {nullptr, SetNow};

// Two threads take turns. The writer sends a piece, waits until the log shows that the driver took
// its last byte, and only then moves the clock, so the outcome doesn't depend on scheduling.
TEST_F(Elm32xAtLayer, WaitForPromptDropsNulAndLateBytesBuyTime) {
    adaptor_->Stop();   // the test writes the adaptor's side itself
    LogCapture log(9);  // the port's trace tells when the driver took a byte
    g_set_now = 1000;
    SetClockSource(&kSetClock);
    // A slow adaptor on the set clock: "O\0K" at once, "x" 170 ms into the 200 ms time-out (within
    // its last 50 ms), "y>" at 210 ms, after the time-out the "x" extended.
    std::thread writer([&] {
        // The length is given explicitly, since a string built from the literal alone would end at
        // the NUL.
        link_.Write(std::string("O\0K", 3));
        EXPECT_TRUE(testwait::WaitUntil([&] { return log.Has(": RECV: 0x4B [K]"); }));
        // The wait began at 1000 and would end at 1200, so at 1170 there are 30 ms left and the
        // next byte falls into the stretch that extends it.
        g_set_now = 1170;
        link_.Write(std::string("x"));
        EXPECT_TRUE(testwait::WaitUntil([&] { return log.Has(": RECV: 0x78 [x]"); }));
        // 1210 lies past the original end at 1200. The wait survives it only if the "x" has moved
        // the time-out.
        g_set_now = 1210;
        const int readings = g_clock_readings.load();
        // When a second further reading has begun, the first has already returned 1210 to the
        // driver. Without this wait the "y>" could arrive before the driver had seen the late
        // time, and the extension would go untested.
        EXPECT_TRUE(testwait::WaitUntil([&] { return g_clock_readings.load() >= readings + 2; }));
        link_.Write(std::string("y>"));
    });
    BaseString text;
    EXPECT_TRUE(driver_->WaitForPrompt(&text, 50, 200, '>'));
    writer.join();
    // Taken away before the second wait below, since a time-out could never pass on a clock that
    // stands still.
    SetClockSource(nullptr);
    // The NUL is dropped and the prompt ends the text without becoming part of it.
    EXPECT_STREQ("OKxy", text.c_str());
    EXPECT_TRUE(log.Has("WaitForPrompt(): NULL byte found! Discarding..."));
    EXPECT_FALSE(log.Has("WaitForPrompt(): timeout"));

    // A full buffer is no prompt.
    link_.Write(std::string("ABCDEF>"));
    // With room for four characters the wait ends at "ABCD", before the prompt is reached. It
    // returns false but still hands over what it read.
    EXPECT_FALSE(driver_->WaitForPrompt(&text, 4, kLineWaitMs, '>'));
    EXPECT_STREQ("ABCD", text.c_str());
}

TEST(Elm32xAtLayerTcp, WriteReturnsRightAfterTheWrite) {
    sim::TcpLink link;
    ASSERT_TRUE(link.Listen());
    sim::ScriptedAdaptor adaptor(&link);
    adaptor.SetSilent(true);
    adaptor.Start();
    ObdiiInterfaceElm32x driver(
        BaseString("ELM"),
        CreateTcpDataPort(SocketAddress(BaseString("127.0.0.1"), link.Port(), 1), kLineWaitMs));
    // On TCP the driver doesn't check the echo, so WriteString() has nothing to wait for and can
    // succeed against a silent adaptor.
    EXPECT_FALSE(driver.ExpectsEcho());
    // The adaptor never answers: a write that waited for an echo would fail.
    LogCapture log(7);
    EXPECT_TRUE(driver.WriteString("ATI\r", 500));
    EXPECT_FALSE(log.Has("echo"));
    EXPECT_FALSE(log.Has("WaitForPrompt(): timeout"));
    // The write may return before the adaptor's thread has read the bytes, so their arrival is
    // waited for rather than checked once.
    EXPECT_TRUE(adaptor.WaitReceived("ATI\r"));
    adaptor.Stop();
}

// ---- Answer lines ----

struct LineCase {
    // A line as the adaptor would send it, with its expected class. The bytes are compared only
    // for data lines, so the other rows leave them empty.
    const char* raw;
    ElmLineResult result;
    std::vector<uint8_t> bytes;
};

// Writes each line to the adaptor's side and has the driver read it back. The rows share one
// driver and one link, so a line that wasn't consumed completely would spoil the row after it.
void CheckLines(ObdiiInterfaceElm32x* driver, sim::PtyLink* link,
                const std::vector<LineCase>& cases, const char* setup) {
    for (const LineCase& c : cases) {
        link->Write(std::string(c.raw));
        ElmLineRecord record;
        EXPECT_EQ(c.result, driver->Elm32xReceiveBytesWithTimeout(&record, 1000, kLineWaitMs))
            << setup << ": " << c.raw;
        if (c.result != kElmLineData) continue;
        EXPECT_EQ(std::vector<uint8_t>(record.bytes, record.bytes + record.count), c.bytes)
            << setup << ": " << c.raw;
    }
}

// The driver hasn't been opened, so no protocol is known and digits are simply paired into bytes.
// A prompt and an empty line have results of their own, and text is classified only in the exact
// spellings listed.
TEST(Elm32xLines, ClassifierTableWithoutProtocol) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    ObdiiInterfaceElm32x driver(BaseString("ELM"),
                                CreateSerialDataPort(BaseString(link.DevicePath().c_str())));
    const std::vector<LineCase> cases = {
        {"41 0D 32 \r", kElmLineData, {0x41, 0x0D, 0x32}},
        {"48 6b 10 41 0d 32 f1\r", kElmLineData, {0x48, 0x6B, 0x10, 0x41, 0x0D, 0x32, 0xF1}},
        {"410D32\r", kElmLineData, {0x41, 0x0D, 0x32}},
        {"41 0D 3 \r", kElmLineData, {0x41, 0x0D}},  // a lone digit before a space is dropped
        {">", kElmLinePrompt, {}},
        {"\r", kElmLineNoData, {}},
        {"NODATA\r", kElmLineNoData, {}},
        {"NO DATA\r", kElmLineOther, {}},  // the spaced form is no known line
        {"BUSBUSY\r", kElmLineBusBusy, {}},
        {"DATAERROR\r", kElmLineDataError, {}},
        {"41 0D<DATAERROR\r", kElmLineDataErrorMarked, {}},
        {"41 6B FB ERROR\r", kElmLineFbError, {}},
        {"BUSERROR\r", kElmLineBusError, {}},
        {"BUSINIT: ...ERROR\r", kElmLineBusError, {}},
        {"BUSINIT: ...OK\r", kElmLineBusInitOk, {}},
        {"BUSINIT:OK\r", kElmLineBusInitOk, {}},
        {"?\r", kElmLineUnknownCommand, {}},
        {"BUFFERFULL\r", kElmLineBufferFull, {}},
        {"CANERROR\r", kElmLineCanError, {}},
        {"<RXERROR\r", kElmLineRxError, {}},
        {"SEARCHING...\r", kElmLineSearching, {}},
        {"UNABLETOCONNECT\r", kElmLineUnableToConnect, {}},
        {"STOPPED\r", kElmLineOther, {}},
        {"41 0D 32 OK\r", kElmLineOther, {}},
    };
    CheckLines(&driver, &link, cases, "no protocol");

    // A line longer than any message is refused rather than counted modulo 256.
    std::string longest;
    // Counted in a single byte, 300 would become 44 and the line would pass for a short message.
    for (int i = 0; i < 300; ++i) longest += "00 ";
    link.Write(longest + "\r");
    ElmLineRecord record;
    EXPECT_EQ(kElmLineOther, driver.Elm32xReceiveBytesWithTimeout(&record, 1000, kLineWaitMs));
    // A refused line leaves no bytes behind that a caller could take for data.
    EXPECT_EQ(0u, record.count);
    std::string fits;
    // The other side of the limit: exactly kMaxBytes bytes are still accepted as data.
    for (uint32_t i = 0; i < ElmLineRecord::kMaxBytes; ++i) fits += "01 ";
    link.Write(fits + "\r");
    EXPECT_EQ(kElmLineData, driver.Elm32xReceiveBytesWithTimeout(&record, 1000, kLineWaitMs));
    EXPECT_EQ(ElmLineRecord::kMaxBytes, record.count);
}

// Three waits with the same 100 ms time-out end differently: on silence after 100 ms, after an
// unfinished line only when it has been quiet for 250 ms, and after "BUS INIT" not before the line
// is complete.
TEST(Elm32xLines, TimeOutsAndTheBusInitWait) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    ObdiiInterfaceElm32x driver(BaseString("ELM"),
                                CreateSerialDataPort(BaseString(link.DevicePath().c_str())));
    ElmLineRecord record;
    LogCapture log(7);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kElmLineTimeout, driver.Elm32xReceiveBytesWithTimeout(&record, 1000, 100));
    // Captures `start` by reference, so assigning a new start below restarts the stopwatch.
    auto ms = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    EXPECT_GE(ms(), 98);  // the stopwatch counts whole milliseconds
    EXPECT_TRUE(log.Has("Elm32xReceiveBytesWithTimeout(): timeout"));

    // Bytes that came keep the line open for 250 ms after the last of them.
    start = std::chrono::steady_clock::now();
    link.Write(std::string("41 0D"));
    // Makes sure that the five bytes are waiting before the call, so the time-out is measured
    // against a line that has already begun.
    ASSERT_TRUE(testwait::WaitUntil([&] { return link.BytesToDriver() == 5; }));
    EXPECT_EQ(kElmLineTimeout, driver.Elm32xReceiveBytesWithTimeout(&record, 1000, 100));
    EXPECT_GE(ms(), 248);

    // "BUS INIT" waits past the normal time-out for the rest of its line.
    ASSERT_TRUE(link.Write(std::string("BUS INIT: ...")));
    // The 13 characters must be there first; if the receive began on an empty link, the 100 ms
    // could pass before "BUS INIT" was seen.
    ASSERT_TRUE(testwait::WaitUntil([&] { return link.BytesToDriver() == 13; }));
    std::thread writer([&] {
        // Longer than both the 100 ms time-out and the 250 ms allowance, so neither of them can
        // explain a line that is still received whole.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));  // a slow bus initialisation
        link.Write(std::string(".OK\r"));
    });
    // The spaced spelling with four dots is not one of the known forms, so the class is "other".
    // The log entry below proves that both halves were joined into one line.
    EXPECT_EQ(kElmLineOther, driver.Elm32xReceiveBytesWithTimeout(&record, 1000, 100));
    writer.join();
    EXPECT_TRUE(log.Has("Received line string: BUS INIT: ....OK"));
}

// On 11-bit CAN the three-digit identifier's first digit is a byte of its own, except on the
// OBDKey, which shows the identifier as two bytes.
TEST(Elm32xLines, ElevenBitCanIdentifiers) {
    // Each identity is opened on 11-bit CAN first, because the split of the identifier depends on
    // the current protocol and on the brand. "7E8" becomes 07 E8 on the ELM327, and the OBDKey's
    // "07E8" gives the same two bytes by plain pairing.
    struct Setup {
        const char* identity;
        std::vector<LineCase> cases;
    } const kSetups[] = {
        {"ELM327 v1.5",
         {{"7E8 06 41 00 BE 1F A8 13\r",
           kElmLineData,
           {0x07, 0xE8, 0x06, 0x41, 0x00, 0xBE, 0x1F, 0xA8, 0x13}},
          {"7E9 03 41 0D 32 \r", kElmLineData, {0x07, 0xE9, 0x03, 0x41, 0x0D, 0x32}},
          {"NO DATA\r", kElmLineOther, {}}}},
        {"OBDKey v1.40",
         {{"07E8 06 41 00 BE 1F A8 13\r",
           kElmLineData,
           {0x07, 0xE8, 0x06, 0x41, 0x00, 0xBE, 0x1F, 0xA8, 0x13}},
          {"07 E8 03 41 0D 32\r", kElmLineData, {0x07, 0xE8, 0x03, 0x41, 0x0D, 0x32}}}},
    };
    for (const Setup& s : kSetups) {
        DriverElmRig rig(WithIdentity(s.identity));
        ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500))
            << s.identity;
        rig.elm->Stop();  // the test writes the adaptor's side itself
        CheckLines(rig.driver.get(), &rig.link, s.cases, s.identity);
    }
}

// ---- Connection sequence ----

TEST(Elm32xConnect, PtyAt38400GivesTheWrittenSequenceAndSwitchesTo115200) {
    // Follows one connection from the first unheard command to the reset at the end, and compares
    // the complete list of commands, so an added, dropped or reordered one fails the test.
    DriverElmRig rig;
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, rig.driver->GetCurrentProtocol());
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, rig.driver->GetReconnectProtocol());

    // Option 2 (the response time-out, 300 ms by default) / 4 ms = 0x4B.
    const std::vector<Command> want = {
        {9600, false, "ATE1"},     {9600, false, "ATL0"},  // nothing answers at 9600
        {38400, true, ""},                                 // the carriage return before a new rate
        {38400, true, "ATE1"},     {38400, true, "ATL0"},  {38400, true, "ATI"},
        {38400, true, "ATE1"},     {38400, true, "ATL0"},  {38400, true, "ATI"},
        {38400, true, "ATCAF1"},   {38400, true, "ATH1"},  // the settings the parser relies on
        {38400, true, "ATM0"},     {38400, true, "ATTP6"}, {38400, true, "0100"},
        {38400, true, "ATM1"},     {38400, true, "ATDPN"},  // the protocol
        {38400, true, "ATST4B"},                            // the adaptor's time-out
        {38400, true, "ATBRD 23"}, {115200, true, ""},      // the switch and its confirmation
    };
    std::string why;
    EXPECT_TRUE(SameCommands(rig.elm->Commands(), want, &why)) << why;
    EXPECT_EQ(115200u, rig.driver->GetDetectedBaudRate());
    EXPECT_EQ(115200u, rig.DriverBaud());
    // The divisor in ATBRD is hexadecimal: 23 is 35, and 4000000 / 35 gives 114285 baud. That is
    // within one percent of the 115200 set on the driver's side, close enough for a serial line.
    EXPECT_EQ(4000000u / 35, rig.elm->UartBaud());
    EXPECT_TRUE(log.Has("38400 baud worked!"));
    EXPECT_TRUE(log.Has("Elm32xIsReadyOrNotDevice() Failed to read response!"));
    EXPECT_FALSE(rig.driver->IsReadyOrNot());
    ASSERT_FALSE(g_driverStates.empty());
    // Only the last report is checked here; it must say that the interface is connected.
    EXPECT_EQ(std::make_pair(1u, 1u), g_driverStates.back());
    EXPECT_TRUE(rig.elm->HeadersOn());

    // The link works at the new rate.
    EXPECT_EQ(kObdiiSuccess, rig.driver->PingInterface());
    // Forgets the opening sequence, so the list read after the close holds only what closing sent.
    rig.elm->ClearCommands();
    LogCapture closeLog(7);
    EXPECT_EQ(kObdiiSuccess, rig.driver->CloseConnection());
    // The port follows the chip back to its power-up rate, where the reset banner is read.
    EXPECT_TRUE(closeLog.Has("ELM32x reset completed successfully!"));
    // ATZ puts the chip back to 38400, and a port left at 115200 could not read its banner.
    EXPECT_EQ(38400u, rig.DriverBaud());
    std::vector<std::string> closing = rig.elm->HeardLines();
    ASSERT_EQ(2u, closing.size());
    EXPECT_EQ("ATPC", closing[0]);
    EXPECT_EQ("ATZ", closing[1]);
    // Closing clears both the protocol and the detected rate, so a later open has to detect them
    // again.
    EXPECT_EQ(0u, rig.driver->GetCurrentProtocol());
    EXPECT_EQ(0u, rig.driver->GetDetectedBaudRate());
    EXPECT_EQ(38400u, rig.elm->UartBaud());  // ATZ restores the power-up rate
}

// The blocking open reports the loss once, after the last rate, whereas the stepwise open reports
// it for each rate. An installed port that stays silent gives a communication failure, not the
// "not found" of a search.
TEST(Elm32xConnect, SilentAdaptorGivesCommunicationFailureAndNotConnected) {
    DriverElmRig rig;
    rig.elm->SetSilent(true);
    EXPECT_EQ(kObdiiInterfaceCommFailure, rig.driver->OpenConnection(kProtocolAllObdii));
    ASSERT_EQ(1u, g_driverStates.size());
    EXPECT_EQ(std::make_pair(1u, 0u), g_driverStates[0]);
    EXPECT_EQ(0u, rig.driver->GetCurrentProtocol());
    // Every rate was tried, each with its echo and line-feed commands only.
    EXPECT_EQ(2u + 3u + 3u, rig.elm->Commands().size());
}

// A socket connection turns the echo off with its very first command and never asks for it again.
// No rate is negotiated, so the ATBRD step is left out, and the log names the rate as 0.
TEST(Elm32xConnect, OverTcpEchoIsSwitchedOffAndNeverRead) {
    sim::TcpLink link;
    ASSERT_TRUE(link.Listen());
    sim::Vehicle vehicle;
    sim::Elm327 elm(&link, &vehicle);
    elm.Start();
    ObdiiInterfaceElm32x driver(
        BaseString("ELM"),
        CreateTcpDataPort(SocketAddress(BaseString("127.0.0.1"), link.Port(), 1), kLineWaitMs));
    ASSERT_NE(nullptr, driver.GetDataPort());
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver.OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, driver.GetCurrentProtocol());
    std::vector<std::string> lines = elm.HeardLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("ATE0", lines[0]);
    for (const std::string& line : lines) {
        EXPECT_NE("ATE1", line);
        EXPECT_EQ(std::string::npos, line.find("ATBRD"));  // no rate to switch on a socket
    }
    EXPECT_FALSE(elm.EchoOn());
    EXPECT_FALSE(log.Has("echo"));  // neither a failed nor an invalid echo
    EXPECT_TRUE(log.Has("Trying 0 baud..."));
    EXPECT_EQ(kObdiiSuccess, driver.PingInterface());
    elm.Stop();
}

// With versions compared as one number, a v2.0 chip counts as v1.2 and v1.3 or later.
TEST(Elm32xConnect, Version20SwitchesBaudAndTriesCanFirst) {
    DriverElmRig rig(WithIdentity("ELM327 v2.0"));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
    std::vector<std::string> lines = rig.elm->HeardLines();
    // Looks for a whole line, so "ATTP6" doesn't match a longer command that merely begins with
    // it.
    auto has = [&](const char* l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    EXPECT_TRUE(has("ATTP6"));
    // The vehicle answers on protocol 6, so the search ends there and protocol 2 is never reached.
    EXPECT_FALSE(has("ATTP2"));
    EXPECT_TRUE(has("ATBRD 23"));
    EXPECT_EQ(115200u, rig.DriverBaud());
}

// This version counts as too old for the divisor command, so the switch isn't attempted at all and
// both the port and the recorded rate stay where detection left them.
TEST(Elm32xConnect, Version11StaysAt38400) {
    DriverElmRig rig(WithIdentity("ELM327 v1.1"));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    for (const std::string& line : rig.elm->HeardLines())
        EXPECT_EQ(std::string::npos, line.find("BRD"));
    EXPECT_EQ(38400u, rig.DriverBaud());
    EXPECT_EQ(38400u, rig.driver->GetDetectedBaudRate());
}

// An adaptor that refuses the new rate leaves the link on the old one, which still works.
TEST(Elm32xConnect, RefusedBaudSwitchKeepsTheOldRate) {
    sim::Elm327::Config config;
    // The simulator now rejects the divisor command. The driver has to keep its port at the old
    // rate, or the two ends would no longer understand each other, which the ping at the end
    // checks.
    config.baud_divisor = false;
    DriverElmRig rig(config);
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(38400u, rig.DriverBaud());
    EXPECT_EQ(38400u, rig.driver->GetDetectedBaudRate());
    EXPECT_EQ(kObdiiSuccess, rig.driver->PingInterface());
}

// This brand changes its rate with ATSCS and a code instead of a divisor: code 6 leads to 115200.
// The switch is the last thing the open sends.
TEST(Elm32xConnect, ObdProSwitchesWithAtscs) {
    DriverElmRig rig(WithIdentity("OBDPro v1.1"));
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
    std::vector<std::string> lines = rig.elm->HeardLines();
    EXPECT_EQ("ATSCS 6", lines.back());
    EXPECT_EQ(115200u, rig.DriverBaud());
    // Code 5 is 56600 baud, close enough for the adaptor's 57600.
    EXPECT_TRUE(rig.driver->ObdProSetBaudRate(5));
    // The terminal and the driver's record must agree after a switch by hand as well, and the ping
    // shows that the adaptor followed.
    EXPECT_EQ(56600u, rig.DriverBaud());
    EXPECT_EQ(56600u, rig.driver->GetDetectedBaudRate());
    EXPECT_EQ(kObdiiSuccess, rig.driver->PingInterface());
    // A code outside those the driver knows is refused with false.
    EXPECT_FALSE(rig.driver->ObdProSetBaudRate(8));
}

// The open has already stored 115200, so calling the detection again only sets the port to that
// rate. The empty command list shows that the adaptor isn't bothered.
TEST(Elm32xConnect, SecondDetectionOnlySetsTheKnownRate) {
    DriverElmRig rig;
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    rig.elm->ClearCommands();
    LogCapture log(7);
    EXPECT_EQ(kObdiiSuccess, rig.driver->Elm32xDetectElmBaudRate());
    EXPECT_TRUE(log.Has("Baud rate already detected at 115200 baud..."));
    EXPECT_TRUE(rig.elm->Commands().empty());
}

TEST(Elm32xConnect, JunkAndBannerBeforeTheFirstCommandAreFlushed) {
    sim::Elm327::Config config;
    DriverElmRig rig(config);
    // The text contains a NUL, so its length is passed along; a plain C string would end after two
    // bytes.
    rig.elm->SendUnsolicited(std::string("\xF8\x80\x00\x7Fjunk\r\rELM327 v1.5\r\r>", 21));
    // The junk has to be waiting on the driver's side before the open begins, otherwise it could
    // arrive after the flush and test something else.
    ASSERT_TRUE(testwait::WaitUntil([&] { return rig.link.BytesToDriver() == 21; }));
    EXPECT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
}

TEST(Elm32xConnect, PromptInItsOwnReadIsWaitedFor) {
    DriverElmRig rig;
    rig.elm->SetSplitPrompt(40);
    // An answer whose prompt comes later than its text must not be taken as finished, or that
    // prompt would be read as part of the next answer.
    EXPECT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    EXPECT_EQ(kObdiiSuccess, rig.driver->PingInterface());
}

// The first half re-establishes a working link with the remembered protocol. In the second half
// the link is lost, and the attempt must fail and be counted.
TEST(Elm32xConnect, ReEstablishDetectsAgainAndCountsFailures) {
    DriverElmRig rig;
    ASSERT_EQ(kObdiiSuccess, rig.driver->OpenConnection(kProtocolAllObdii));
    rig.elm->ClearCommands();
    // The adaptor still runs at 115200: detection finds it at the third rate.
    EXPECT_EQ(kObdiiSuccess, rig.driver->ReEstablishVehicleCommunications());
    std::vector<std::string> lines = rig.elm->HeardLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, rig.driver->GetCurrentProtocol());
    // A specific protocol now, the remembered one.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "ATTP6"));
    EXPECT_EQ(0u, rig.driver->GetReconnectFailures());

    rig.elm->LoseLink();
    // Waits until the simulator confirms the loss, so that the next attempt can't still succeed on
    // the old link.
    ASSERT_TRUE(testwait::WaitUntil([&] { return rig.elm->LinkLost(); }));
    EXPECT_NE(kObdiiSuccess, rig.driver->ReEstablishVehicleCommunications());
    EXPECT_EQ(1u, rig.driver->GetReconnectFailures());
    EXPECT_EQ(kObdiiInterfaceCommFailure, rig.driver->PingInterface());
}

// ---- Port search ----

std::string g_search_pty;

// The first port doesn't exist, so the search has to get past a port that can't be opened. The
// second is offered only when a test has set up a simulator.
StringArray ElmSearchPorts() {
    StringArray ports;
    ports.Add(BaseString("/dev/orvanetessold-no-such-port"));
    if (!g_search_pty.empty()) ports.Add(BaseString(g_search_pty.c_str()));
    return ports;
}

class Elm32xSearch : public ::testing::Test {
protected:
    // Points the search at this machine alone. The enumerator and the hosts are static settings,
    // so the hosts in use before are kept for TearDown().
    void SetUp() override {
        ObdiiDataPortRs232::SetPortEnumerator(&ElmSearchPorts);
        for (const char* p :
             {ObdiiInterfaceElm32x::kRavkoWifiPort, ObdiiInterfaceElm32x::kElmCanIIWlanPort,
              ObdiiInterfaceElm32x::kElmCanWlanPort}) {
            saved_.push_back(ObdiiInterfaceElm32x::GetWifiAdaptorHost(p).c_str());
            // Nothing listens on the adaptors' ports here: the connects are refused at once.
            ObdiiInterfaceElm32x::SetWifiAdaptorHost(p, "127.0.0.1");
        }
    }
    void TearDown() override {
        ObdiiDataPortRs232::SetPortEnumerator(nullptr);
        // Must list the ports in the order used by SetUp(), because saved_ is matched to them by
        // index.
        const char* ports[] = {ObdiiInterfaceElm32x::kRavkoWifiPort,
                               ObdiiInterfaceElm32x::kElmCanIIWlanPort,
                               ObdiiInterfaceElm32x::kElmCanWlanPort};
        for (size_t i = 0; i < 3; ++i)
            ObdiiInterfaceElm32x::SetWifiAdaptorHost(ports[i], saved_[i].c_str());
        g_search_pty.clear();
    }
    std::vector<std::string> saved_;
};

TEST_F(Elm32xSearch, CandidatesAreTheSerialPortsThenTheWifiAdaptors) {
    StringArray c = ObdiiInterfaceElm32x::GetSearchCandidates();
    // One serial port, as no simulator is set up here, and three wireless adaptors. The check also
    // guards the indexed reads below.
    ASSERT_EQ(4u, c.Count());
    EXPECT_STREQ(ObdiiInterfaceElm32x::kRavkoWifiPort, c.Item(1)->c_str());
    EXPECT_STREQ(ObdiiInterfaceElm32x::kElmCanIIWlanPort, c.Item(2)->c_str());
    EXPECT_STREQ(ObdiiInterfaceElm32x::kElmCanWlanPort, c.Item(3)->c_str());
    struct {
        const char* name;
        const char* display;
    } const kNames[] = {
        {ObdiiInterfaceElm32x::kRavkoWifiPort, "WiFi"},
        {ObdiiInterfaceElm32x::kElmCanIIWlanPort, "W-LAN"},
        {ObdiiInterfaceElm32x::kElmCanWlanPort, "WLAN"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
    };
    for (const auto& n : kNames) {
        EXPECT_STREQ(n.display,
                     ObdiiInterfaceElm32x::GetPortDisplayName(BaseString(n.name)).c_str());
    }
}

TEST_F(Elm32xSearch, FindsTheAdaptorOnTheSecondCandidate) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    sim::Elm327 elm(&link, &vehicle);
    elm.Start();
    // Set before the open, which asks the enumerator for its candidates.
    g_search_pty = link.DevicePath();
    ObdiiInterfaceElm32x driver(BaseString("ELM"));
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver.OpenConnection(kProtocolAllObdii));
    EXPECT_TRUE(log.Has("Checking /dev/orvanetessold-no-such-port..."));
    EXPECT_TRUE(log.Has("ELM interface not found on /dev/orvanetessold-no-such-port!"));
    EXPECT_TRUE(log.Has("Found ELM interface on " + g_search_pty + "!"));
    ASSERT_NE(nullptr, driver.GetDataPort());
    // The port that worked stays installed in the driver, under the name the enumerator gave.
    EXPECT_STREQ(g_search_pty.c_str(), driver.GetDataPort()->GetPortName().c_str());
    elm.Stop();
}

TEST_F(Elm32xSearch, NoAdaptorAnywhereIsNotFound) {
    ObdiiInterfaceElm32x driver(BaseString("ELM"));
    LogCapture log(1);
    // A search that finds nothing says "not found", while a silent adaptor on an installed port is
    // a communication failure.
    EXPECT_EQ(kObdiiInterfaceNotFound, driver.OpenConnection(kProtocolAllObdii));
    for (const char* display : {"WiFi", "W-LAN", "WLAN"}) {
        EXPECT_TRUE(log.Has(std::string("Checking ") + display + "..."));
        EXPECT_TRUE(log.Has(std::string("ELM interface not found on ") + display + "!"));
    }
    // The ports tried along the way are given up again, so the driver ends without one, as it
    // began.
    EXPECT_EQ(nullptr, driver.GetDataPort());
}

}  // namespace
