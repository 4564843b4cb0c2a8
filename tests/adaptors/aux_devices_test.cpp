// The auxiliary-input drivers over a pseudo-terminal (and one over UDP on 127.0.0.1): the line
// settings the far end sees, the device streams of each format with their broken cases, the
// bound on an unterminated RAVKO frame, the base's import answers and the driver factory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/aux/aux_devices.h"
#include "adaptors/aux/aux_input.h"
#include "adaptors/ports/data_port.h"
#include "tests/adaptors/aux_streams.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_link.h"

namespace {

using namespace aux_test;

// The test plays the device at the far end while a real driver opens the terminal's path. Tests
// keep their driver in a local variable, so it is destroyed before far_ and host_, which it
// depends on.
class AuxOnPty : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(far_.Create()); }

    // The caller owns the driver. A failed creation is recorded here, and the pointer that comes
    // back is then empty, so the tests check it before use.
    std::unique_ptr<ObdiiAuxInput> Open(uint32_t type) {
        ObdiiAuxInput* input = nullptr;
        EXPECT_EQ(kObdiiSuccess,
                  CreateAuxInputDevice(far_.DevicePath().c_str(), type, &host_, &input));
        return std::unique_ptr<ObdiiAuxInput>(input);
    }
    void Send(const Bytes& bytes) { ASSERT_TRUE(far_.Write(bytes.data(), bytes.size())); }

    sim::PtyLink far_;
    TestLinkHost host_;
};

TEST_F(AuxOnPty, FarEndSeesEachDriversLineSettings) {
    struct Case {
        uint32_t type;
        unsigned baud;
        char parity;
    } cases[] = {
        {ObdiiAuxInput::kTypeLm1, 19200, 'N'},   {ObdiiAuxInput::kTypeTechEdge, 19200, 'N'},
        {ObdiiAuxInput::kTypeAem, 9600, 'N'},    {ObdiiAuxInput::kTypeZeitronix, 9600, 'N'},
        {ObdiiAuxInput::kTypeRavko, 19200, 'N'},
    };
    for (const Case& c : cases) {
        // The driver lives for one pass, so the port is closed before the next driver opens the
        // same terminal, and the settings read below are those of this driver.
        std::unique_ptr<ObdiiAuxInput> input = Open(c.type);
        ASSERT_NE(nullptr, input);
        EXPECT_EQ(c.type, input->GetAuxType());
        sim::LineSettings seen;
        ASSERT_TRUE(far_.GetLineSettings(&seen));
        EXPECT_EQ(c.baud, seen.baud) << c.type;
        EXPECT_EQ(c.parity, seen.parity) << c.type;
        EXPECT_EQ(8, seen.data_bits) << c.type;
        EXPECT_EQ(1, seen.stop_bits) << c.type;
        EXPECT_FALSE(seen.rts_cts) << c.type;
    }
    // The RAVKO download runs at 150000 baud, even parity (through termios2).
    std::unique_ptr<ObdiiAuxInput> ravko = Open(ObdiiAuxInput::kTypeRavko);
    ASSERT_NE(nullptr, ravko);
    // Opening leaves the line at 19200 without parity, as in the table above. The change to the
    // download settings comes with the start of the import.
    ASSERT_EQ(kObdiiSuccess, ravko->StartDataImport(nullptr));
    sim::LineSettings seen;
    ASSERT_TRUE(far_.GetLineSettings(&seen));
    EXPECT_EQ(150000u, seen.baud);
    EXPECT_EQ('E', seen.parity);
}

// Each case sends its stream, runs the worker until the driver has dealt with it, and checks
// what the driver kept.
TEST_F(AuxOnPty, DeviceStreams) {
    typedef std::function<bool(ObdiiAuxInput*, LogCapture&)> Done;
    typedef std::function<void(ObdiiAuxInput*)> Check;
    // A frame time other than 0 marks an accepted frame. Cases whose stream must be refused have
    // no such sign, so they wait for a log line or a buffer count instead, and their checks then
    // expect the frame time to be 0 still.
    auto framed = [](ObdiiAuxInput* in, LogCapture&) { return in->GetFrameTime() != 0; };
    auto logged = [](const char* text) {
        // The text is captured as a pointer, which works because the callers pass string literals;
        // a temporary string would be gone by the time the predicate runs.
        return [text](ObdiiAuxInput*, LogCapture& log) { return log.Has(text); };
    };
    // These casts are unchecked, so a case's check must use the one that matches the type the case
    // opens.
    auto zeitronix = [](ObdiiAuxInput* in) { return static_cast<ObdiiAuxInputZeitronix*>(in); };
    auto ravko = [](ObdiiAuxInput* in) { return static_cast<ObdiiAuxInputRavko*>(in); };
    auto techedge = [](ObdiiAuxInput* in) { return static_cast<ObdiiAuxInputTechEdge*>(in); };
    auto aem = [](ObdiiAuxInput* in) { return static_cast<ObdiiAuxInputAem*>(in); };
    auto lm1 = [](ObdiiAuxInput* in) { return static_cast<ObdiiAuxInputLm1*>(in); };
    const Bytes zframe = ZeitronixFrame(147, 800, 2295, 0x83E8, 42, 128);

    struct Case {
        const char* name;
        uint32_t type;
        Bytes stream;
        Done done;
        Check check;
    } cases[] = {
        {"zeitronix frame", ObdiiAuxInput::kTypeZeitronix, zframe, framed,
         [&](ObdiiAuxInput* in) {
             EXPECT_EQ(147u, zeitronix(in)->GetAfrTimesTen());
             EXPECT_EQ(800u, zeitronix(in)->GetEgt());
             EXPECT_EQ(2295u, zeitronix(in)->GetRpmTimer());
             // 0x83E8 is 0x8000 + 0x3E8, and the getter returns both parts together, without
             // splitting off the top bit.
             EXPECT_EQ(0x83E8u, zeitronix(in)->GetManifold());  // amount 1000, vacuum bit
             EXPECT_EQ(42u, zeitronix(in)->GetThrottle());
             EXPECT_EQ(128u, zeitronix(in)->GetUser1());
             // The whole frame was taken out of the buffer, so nothing is left to disturb the next
             // one.
             EXPECT_EQ(0u, zeitronix(in)->GetBufferedCount());
         }},
        // The first mismatch (00 00) removes two bytes, which takes the frame's own 00.
        {"zeitronix 00 00 01 02 loses the frame", ObdiiAuxInput::kTypeZeitronix,
         Join({{0x00}, zframe}),
         [&](ObdiiAuxInput* in, LogCapture&) { return zeitronix(in)->GetBufferedCount() == 13; },
         [&](ObdiiAuxInput* in) {
             // One stray byte and a frame of 14 make 15; two are removed and 13 stay. That is one
             // short of a frame, so the driver goes on waiting and has no values to show.
             EXPECT_EQ(0u, in->GetFrameTime());
             EXPECT_EQ(0u, zeitronix(in)->GetAfrTimesTen());
         }},
        {"zeitronix 13 bytes wait", ObdiiAuxInput::kTypeZeitronix,
         Bytes(zframe.begin(), zframe.begin() + 13),
         [&](ObdiiAuxInput* in, LogCapture&) { return zeitronix(in)->GetBufferedCount() == 13; },
         [&](ObdiiAuxInput* in) {
             EXPECT_EQ(0u, in->GetFrameTime());
             // The missing byte is sent from within the check, after the incomplete frame was seen
             // to wait. The driver must join it to the 13 bytes it kept rather than start over.
             Send(Bytes(zframe.begin() + 13, zframe.end()));
             ASSERT_TRUE(RunUntil(in, [&] { return in->GetFrameTime() != 0; }));
             EXPECT_EQ(147u, zeitronix(in)->GetAfrTimesTen());
         }},
        {"ravko 12 bytes give two readings", ObdiiAuxInput::kTypeRavko,
         RavkoFrame({{0, 0, 1023}, {3, 0, 77}}), framed,
         [&](ObdiiAuxInput* in) {
             // Start and stop bytes leave 10 of the 12 bytes, five for each reading. An input that
             // was not in the frame, such as (3, 1), reads 0.
             EXPECT_EQ(2u, ravko(in)->GetReadingCount());
             EXPECT_EQ(1023u, ravko(in)->GetValue(0, 0));
             EXPECT_EQ(77u, ravko(in)->GetValue(3, 0));
             EXPECT_EQ(0u, ravko(in)->GetValue(3, 1));
         }},
        {"ravko 8 bytes are invalid", ObdiiAuxInput::kTypeRavko,
         Bytes{0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x40}, logged("Invalid RAVKO data frame!"),
         [&](ObdiiAuxInput* in) {
             // Between the start and stop bytes there are 6 bytes, which is not a whole number of
             // five-byte groups, so no reading is taken, not even from the first five.
             EXPECT_EQ(0u, in->GetFrameTime());
             EXPECT_EQ(0u, ravko(in)->GetReadingCount());
         }},
        {"techedge 2.0 lambda word 0x9000", ObdiiAuxInput::kTypeTechEdge,
         TechEdgeFrame(28, {{6, 0x9000}, {10, 0x8000}}), framed,
         [&](ObdiiAuxInput* in) {
             // The frame type follows the format: the 28-byte frame is type 2 and the 12-byte
             // frame of the next case is type 1.
             EXPECT_EQ(2u, techedge(in)->GetFrameType());
             EXPECT_DOUBLE_EQ(5.0, techedge(in)->GetLambda());
             // The ratio is lambda times 14.7, and 5.0 * 14.7 = 73.5.
             EXPECT_DOUBLE_EQ(73.5, techedge(in)->GetAfr());
             // The low three bits are dropped first: 0x8000 >> 3 = 4096, and 4096 * 5 / 8192 = 2.5
             // V.
             EXPECT_DOUBLE_EQ((0x8000 >> 3) * 5.0 / 8192.0, techedge(in)->GetUserVoltage(1));
         }},
        // 2277 * 5 / 8192 = 1.3898 V, below the tables' first row.
        {"techedge 1.5 at 1.39 V", ObdiiAuxInput::kTypeTechEdge, TechEdgeFrame(12, {{4, 2277}}),
         framed,
         [&](ObdiiAuxInput* in) {
             EXPECT_EQ(1u, techedge(in)->GetFrameType());
             // A voltage below the first table row gives 0 for both values; it is neither
             // extrapolated nor held at the first row. The frame itself is valid and sets its
             // type.
             EXPECT_EQ(0.0, techedge(in)->GetLambda());
             EXPECT_EQ(0.0, techedge(in)->GetAfr());
             EXPECT_EQ(0.0, techedge(in)->GetUserVoltage(3));  // type 1.5 has no third
         }},
        {"techedge broken checksum keeps no frame", ObdiiAuxInput::kTypeTechEdge,
         [] {
             Bytes b = TechEdgeFrame(12, {{4, 4000}});
             // One changed bit in the last of the 12 bytes is enough for the sum to fail. The
             // driver must then refuse the frame as a whole, so its type stays 0.
             b[11] ^= 1;
             return b;
         }(),
         logged("Error: start of frame byte not found."),
         [&](ObdiiAuxInput* in) { EXPECT_EQ(0u, techedge(in)->GetFrameType()); }},
        {"aem 14.7 is AFR, 0.98 lambda", ObdiiAuxInput::kTypeAem, Text("14.7\r\n0.98\r\n"),
         logged("Processing line: 0.98."),
         [&](ObdiiAuxInput* in) {
             // Both values come from the same kind of line, and the size of the number decides
             // which one it is. The case waits for the second line, because a frame time could
             // already be set by the first.
             EXPECT_DOUBLE_EQ(14.7, aem(in)->GetAfr());
             EXPECT_DOUBLE_EQ(0.98, aem(in)->GetLambda());
         }},
        {"aem 14,7 is ignored", ObdiiAuxInput::kTypeAem, Text("14,7\r\n"),
         logged("Aborting!!! Found invalid character: ,."),
         [&](ObdiiAuxInput* in) {
             // The line is dropped as a whole at the comma. Reading just the digits before it
             // would give a believable 14.
             EXPECT_EQ(0u, in->GetFrameTime());
             EXPECT_EQ(0.0, aem(in)->GetAfr());
             EXPECT_EQ(0.0, aem(in)->GetLambda());
         }},
        // Header 0xB282: protocol 2, two words. Word 0: start bit, function 0, multiplier 147
        // (0x13 in bits 0-6, its bit 7 in bit 8); word 1: lambda word 500.
        {"lm-1 protocol 2 packet", ObdiiAuxInput::kTypeLm1, Words({0xB282, 0x8113, 0x0374}), framed,
         [&](ObdiiAuxInput* in) {
             EXPECT_TRUE(lm1(in)->IsProtocol2());
             EXPECT_EQ(2u, lm1(in)->GetPacket().size());
             EXPECT_EQ(0u, lm1(in)->GetLm1().function);
             EXPECT_EQ(147u, lm1(in)->GetLm1().afrMultiplier);
             // The high byte of 0x0374 counts 128 each: 3 * 128 + 0x74 = 384 + 116 = 500.
             EXPECT_EQ(500u, lm1(in)->GetLm1().lambda);
             EXPECT_DOUBLE_EQ(1.0, lm1(in)->GetLm1Lambda());
             // The multiplier is in tenths, so lambda 1.0 with 147 gives 1.0 * 147 / 10 = 14.7.
             EXPECT_DOUBLE_EQ(14.7, lm1(in)->GetLm1Afr());
         }},
        {"lm-1 words without a start word", ObdiiAuxInput::kTypeLm1, Words({0x0113, 0x0374}),
         logged("Error: start of packet word not found."),
         [&](ObdiiAuxInput* in) { EXPECT_EQ(0u, in->GetFrameTime()); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ObdiiAuxInput> input = Open(c.type);
        ASSERT_NE(nullptr, input);
        // The capture begins before the bytes are sent, so a line that a case waits for cannot be
        // missed.
        LogCapture log(7);
        Send(c.stream);
        ASSERT_TRUE(RunUntil(input.get(), [&] { return c.done(input.get(), log); }));
        c.check(input.get());
    }
}

TEST(AuxLm1, HeaderWordCount) {
    EXPECT_EQ(2u, ObdiiAuxInputLm1::HeaderWordCount(0xB282));
    // The low seven bits give 2, and bit 8 adds 128, which makes 130. Bit 7 is set in both headers
    // and is not part of the count.
    EXPECT_EQ(130u, ObdiiAuxInputLm1::HeaderWordCount(0xB382));  // bit 0 of the high byte
}

TEST(AuxLm1, LambdaByFunctionCode) {
    TestLinkHost host;
    struct Case {
        // Every row is fed the same value word, 0x0374 or 500, so the function code alone makes
        // the difference: lambda 1.0 for code 0, a tenth of the word (50.0) for 1 and 4, the word
        // itself for 5 and 6. Code 7 separates the two parts, as the LC-1 answers -1.0 there.
        uint32_t function;
        double lm1;
        double lc1;
    } cases[] = {{0, 1.0, 1.0},     {1, 50.0, 50.0}, {2, 0.0, 0.0},
                 {3, 0.0, 0.0},     {4, 50.0, 50.0}, {5, 500.0, 500.0},
                 {6, 500.0, 500.0}, {7, 50.0, -1.0}, {8, -1.0, -1.0}};
    for (const Case& c : cases) {
        // A new object for each row, so no value carries over from the row before. The packet goes
        // straight into ProcessBatch, so nothing has to arrive on the port.
        ObdiiAuxInputLm1 lm1(&host, CreateObdiiDataPort(BaseString("udp://127.0.0.1:9")));
        // The code sits in bits 10 to 12, which hold 0 to 7. Code 8 becomes 0x2000 and falls just
        // above them; both parts answer -1.0 to it.
        const uint16_t w0 = static_cast<uint16_t>(c.function << 10);
        // A protocol-2 packet of an LM-1 part (2 words) and an LC-1 part (2 words).
        lm1.ProcessBatch(Words({0xB284, static_cast<uint16_t>(0x8000 | w0), 0x0374,
                                static_cast<uint16_t>(0x4200 | w0), 0x0374}));
        EXPECT_DOUBLE_EQ(c.lm1, lm1.GetLm1Lambda()) << c.function;
        EXPECT_DOUBLE_EQ(c.lc1, lm1.GetLc1Lambda()) << c.function;
        if (c.function != 0) {
            // Code 5 makes the lambda getter return 500.0, yet the ratio must stay 0, so that a
            // value of another kind is not turned into an air-fuel ratio.
            EXPECT_EQ(0.0, lm1.GetLm1Afr()) << c.function;
        }
    }
}

// A start byte followed by more than 4096 bytes without a stop byte is dropped: it neither
// grows without bound nor becomes one huge frame when a stop byte finally comes.
TEST_F(AuxOnPty, RavkoFrameWithoutStopIsDroppedAfter4096Bytes) {
    std::unique_ptr<ObdiiAuxInput> input = Open(ObdiiAuxInput::kTypeRavko);
    ASSERT_NE(nullptr, input);
    ObdiiAuxInputRavko* ravko = static_cast<ObdiiAuxInputRavko*>(input.get());
    LogCapture log(7);
    // 1 + 4100 + 1 bytes: a length whose payload is a whole number of groups.
    Bytes runaway(4102, 0x01);
    // The 4100 bytes between start and stop would be 820 groups of five, so the length check on
    // its own would accept them. The refusal has to come from the bound.
    runaway.front() = 0x80;
    runaway.back() = 0x40;
    Send(runaway);
    ASSERT_TRUE(RunUntil(input.get(), [&] { return log.Has("Invalid RAVKO data frame!"); }));
    // One more pass gives any bytes still waiting the chance to turn into a reading before the
    // checks.
    input->Worker();
    EXPECT_EQ(0u, ravko->GetReadingCount());
    EXPECT_EQ(0u, input->GetFrameTime());
    // A good frame afterwards shows that the driver finds its way back to a start byte, and the
    // count of 2 shows that nothing of the dropped frame was added.
    Send(RavkoFrame({{5, 0, 9}, {6, 0, 10}}));
    ASSERT_TRUE(RunUntil(input.get(), [&] { return input->GetFrameTime() != 0; }));
    EXPECT_EQ(2u, ravko->GetReadingCount());
    EXPECT_EQ(10u, ravko->GetValue(6, 0));
}

TEST(AuxOnUdp, ZeitronixFrameOverLoopback) {
    sim::UdpLink far;
    ASSERT_TRUE(far.Bind());
    const std::string name = "udp://127.0.0.1:" + std::to_string(far.Port());
    ObdiiDataPort* port = CreateObdiiDataPort(BaseString(name.c_str()));
    ASSERT_NE(nullptr, port);
    // The far end learns the port's address from its first datagram.
    ASSERT_TRUE(port->WriteBuffer(reinterpret_cast<const uint8_t*>("hi"), 2));
    uint8_t buf[8];
    ASSERT_EQ(2, far.Read(buf, sizeof buf, static_cast<int>(testwait::kDeadline.count())));
    TestLinkHost host;
    ObdiiAuxInputZeitronix input(&host, port);
    const Bytes frame = ZeitronixFrame(130, 0, 0, 0, 0, 0);
    // This must come after the read above, which is where the far end learned where to send.
    ASSERT_TRUE(far.Write(frame.data(), frame.size()));
    ASSERT_TRUE(RunUntil(&input, [&] { return input.GetFrameTime() != 0; }));
    EXPECT_EQ(130u, input.GetAfrTimesTen());
}

TEST_F(AuxOnPty, OnlyRavkoDownloads) {
    for (uint32_t type : {ObdiiAuxInput::kTypeLm1, ObdiiAuxInput::kTypeAem,
                          ObdiiAuxInput::kTypeTechEdge, ObdiiAuxInput::kTypeZeitronix}) {
        std::unique_ptr<ObdiiAuxInput> input = Open(type);
        ASSERT_NE(nullptr, input) << type;
        EXPECT_EQ(kObdiiNotImplemented, input->StartDataImport(nullptr)) << type;
        EXPECT_EQ(kObdiiNotImplemented, input->DataImportStep(nullptr)) << type;
        // A driver without a download reports it as done, so a caller that polls for the end does
        // not wait for ever.
        EXPECT_TRUE(input->IsDataImportDone()) << type;
        EXPECT_EQ(kObdiiNotImplemented, input->EndDataImport()) << type;
        EXPECT_EQ(kObdiiSuccess, input->LoggingStart()) << type;
    }
    std::unique_ptr<ObdiiAuxInput> ravko = Open(ObdiiAuxInput::kTypeRavko);
    ASSERT_NE(nullptr, ravko);
    EXPECT_TRUE(ravko->IsDataImportDone());  // until a download starts
}

TEST(AuxFactory, NamesAndFailures) {
    struct Case {
        const char* name;
        uint32_t type;
    } names[] = {{"LM-1", 1},      {"AEM", 2},  {"TechEdge", 3}, {"RAVKO", 4},
                 {"Zeitronix", 5}, {"lm-1", 0}, {"LM1", 0},      {"LM-1 ", 0},
                 {"techedge", 0},  {"", 0},     {"TempDAQ", 0}};
    // A name must match in full, including case and the hyphen; a trailing space is enough to give
    // 0, the answer for an unknown type.
    for (const Case& c : names) EXPECT_EQ(c.type, ObdiiAuxTypeOfName(c.name)) << c.name;
    EXPECT_EQ(0u, ObdiiAuxTypeOfName(nullptr));

    TestLinkHost host;
    // A pointer that is not null and is never followed. If it is null after the failed call, the
    // factory must have cleared it itself.
    ObdiiAuxInput* input = reinterpret_cast<ObdiiAuxInput*>(&host);
    EXPECT_EQ(kObdiiDataPortOpenFailed,
              CreateAuxInputDevice("/dev/orv-no-such-tty", ObdiiAuxInput::kTypeLm1, &host, &input));
    EXPECT_EQ(nullptr, input);
    sim::PtyLink far;
    ASSERT_TRUE(far.Create());
    // The terminal exists and can be opened, so the failure comes from type 9, outside the known 1
    // to 5. It has its own result code, apart from the one for a port that does not open.
    EXPECT_EQ(kObdiiUnknownAuxInputType,
              CreateAuxInputDevice(far.DevicePath().c_str(), 9, &host, &input));
    EXPECT_EQ(nullptr, input);
}

}  // namespace
